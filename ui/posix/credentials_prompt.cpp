// The credentials on the terminal: the prompt, the username (shown in upper case as typed), then the
// password with echo off. The plain password is encoded at once and wiped on every path.
#include "ui/credentials.h"
#include "ui/dialogs.h"
#include "ui/posix/terminal.h"
#include "ui/wipe.h"

int RunCredentialsDialog(void*) {
  TerminalSession terminal;
  if (!terminal.IsOpen()) return -1;
  terminal.Write("Korva Direct\n");
  terminal.Write(g_module.exchange);
  terminal.Write("\nUsername: ");
  char username[kCredentialsUsernameMax + 1];
  if (ReadField(terminal, username, sizeof username, Echo::kUpperCase) != FieldEnd::kAccepted) {
    terminal.Write("\n");
    return 2;  // the exchange buffer keeps the prompt
  }
  terminal.Write("\nPassword: ");
  char password[kPlainPasswordSize];
  const FieldEnd end = ReadField(terminal, password, sizeof password, Echo::kHidden);
  terminal.Write("\n");
  if (end != FieldEnd::kAccepted) {
    WipeBuffer(password, sizeof password);
    return 2;
  }
  StoreCredentials(username, password, sizeof password);
  return 1;
}
