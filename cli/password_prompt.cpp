// The password asked twice on the console, each copy wiped once compared.
#include "cli/password_prompt.h"

#include <cstring>

#include "cli/output.h"
#include "cli/password_console.h"
#include "entry/connection_entry.h"
#include "ui/wipe.h"

std::string AskPassword() {
  const PasswordConsole console;
  if (!console.IsOpen()) Fail("no terminal to ask for the password on", kExitNoTerminal);
  // Room for more than a password holds, so that a longer one is refused with the entry's other
  // over-long fields rather than cut (and two that share their first characters are told apart).
  char first[kEntryTextSize] = {};
  char second[kEntryTextSize] = {};
  console.Write("Password: ");
  bool accepted = console.ReadHidden(first, sizeof first);
  if (accepted) {
    console.Write("\nPassword again: ");
    accepted = console.ReadHidden(second, sizeof second);
  }
  console.Write("\n");
  const bool same = accepted && std::strcmp(first, second) == 0;
  std::string password = same ? first : "";
  WipeBuffer(first, sizeof first);
  WipeBuffer(second, sizeof second);
  if (!accepted) Fail("cancelled: nothing written", kExitCancelled);
  if (!same) Fail("the two passwords differ: nothing written");
  return password;
}
