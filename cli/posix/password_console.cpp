// The password console on Linux: the dialogs' own terminal session, keys read one at a time.
#include "cli/password_console.h"

#include "ui/posix/terminal.h"

struct PasswordConsole::State {
  TerminalSession terminal;
};

PasswordConsole::PasswordConsole() : state_(std::make_unique<State>()) {}
PasswordConsole::~PasswordConsole() = default;

bool PasswordConsole::IsOpen() const { return state_->terminal.IsOpen(); }

void PasswordConsole::Write(const char* text) const { state_->terminal.Write(text); }

bool PasswordConsole::ReadHidden(char* out, size_t size) const {
  return ReadField(state_->terminal, out, size, Echo::kHidden) == FieldEnd::kAccepted;
}
