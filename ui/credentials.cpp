// What the credentials dialog's OK leaves behind, and how the export hands it to its caller.
#include "ui/credentials.h"

#include <cstring>

#include "base/text_copy.h"
#include "ui/dialogs.h"
#include "ui/wipe.h"

// CopyText cuts the username to kCredentialsUsernameMax characters. The returned length puts the
// code just past its NUL, for example "AL" gives length 2 and the code at exchange + 3.
void StoreCredentials(const char* username, char* password, size_t passwordSize) {
  const size_t length = CopyText(g_module.exchange, kCredentialsUsernameMax + 1, username);
  EncodePassword(password, g_module.exchange + length + 1);
  // Wiped only after encoding, so the plain text lives no longer than the encoding needs.
  WipeBuffer(password, passwordSize);
}

int RunInputUsernamePassword(void* owner, const char* prompt, char* username, char* code) {
  CopyText(g_module.exchange, prompt);
  const int result = RunCredentialsDialog(owner);
  if (result == 1) {
    // Bounded by the same maximum as StoreCredentials, so the code's start is found even when the
    // username filled its whole share.
    const size_t length = strnlen(g_module.exchange, kCredentialsUsernameMax);
    if (username != nullptr) CopyText(username, kUsernameOutSize, g_module.exchange);
    if (code != nullptr) CopyText(code, kPasswordCodeSize, g_module.exchange + length + 1);
  }
  return result;
}
