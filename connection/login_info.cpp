// GetLoginInfo: automatic resolution, else the server dialog, then the copies out to the caller.
#include "connection/login_info.h"

#include "base/text_copy.h"
#include "codec/file_signature.h"
#include "connection/connect_string.h"
#include "connection/resolve.h"
#include "platform/platform.h"
#include "state/module_state.h"
#include "ui/dialogs.h"
#include "ui/wipe.h"

int RunGetLoginInfo(void* owner, const char* application, const char* file, uint32_t* signature,
                    char* connect, char* username, char* password) {
  // The whole call sees one state of the profile file (a choice saved on the way is read back as saved).
  const platform::ProfileSnapshot snapshot;
  const char* name = application != nullptr ? application : "";
  const char* path = file != nullptr ? file : "";
  uint32_t unwanted = 0;
  uint32_t* signatureOut = signature != nullptr ? signature : &unwanted;
  char ownConnect[kConnectSize] = "";
  char ownUsername[kUsernameSize] = "";
  char ownPassword[kPasswordSize] = "";

  int result = ResolveLoginFromProfile(name, path, signatureOut, ownConnect, ownUsername, ownPassword);
  if (result != 1) {
    CopyText(g_module.exchange, name);
    result = RunServerDialog(owner);
    if (result == 1) {
      *signatureOut = ComputeFileSignature(path);
      ConnectionEntry entry;
      ParseConnectionEntry(g_module.exchange, &entry);
      BuildConnectString(entry, kInteractiveRules, ownConnect, sizeof ownConnect, nullptr);
      CopyText(ownUsername, entry.username);
      CopyText(ownPassword, entry.password);
      WipeBuffer(entry.password, sizeof entry.password);
    } else {
      ownConnect[0] = ownUsername[0] = ownPassword[0] = '\0';
    }
  }
  if (connect != nullptr) CopyText(connect, kConnectSize, ownConnect);
  if (username != nullptr) CopyText(username, kUsernameSize, ownUsername);
  if (password != nullptr) CopyText(password, kPasswordSize, ownPassword);
  WipeBuffer(ownPassword, sizeof ownPassword);
  return result;
}
