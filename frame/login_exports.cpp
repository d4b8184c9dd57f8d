// Exports that settle a connection and ask for credentials. Both may show a dialog; no exception may
// cross into a caller that knows none, so each catches at its edge and answers like a failed dialog.
#include "connection/login_info.h"
#include "qlogin32.h"
#include "ui/credentials.h"

namespace {
constexpr int kDialogFailed = -1;  // what the dialog service answers when a dialog cannot be created
}

/* GetLoginInfo (QLOGIN32.3) */
extern "C" int QLOGIN_API GetLoginInfo(void* owner, const char* application, const char* file,
                                       uint32_t* signature, char* connect, char* username, char* password) {
  try {
    return RunGetLoginInfo(owner, application, file, signature, connect, username, password);
  } catch (...) {
    return kDialogFailed;
  }
}

/* InputUsernamePassword (QLOGIN32.7) */
extern "C" int QLOGIN_API InputUsernamePassword(void* owner, const char* prompt, char* username, char* code) {
  try {
    return RunInputUsernamePassword(owner, prompt, username, code);
  } catch (...) {
    return kDialogFailed;
  }
}
