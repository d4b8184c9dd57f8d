// The password console on Windows: the process's console, opened by name so that redirected standard
// handles do not matter, read a line at a time with echo off and its mode restored afterwards.
#include "cli/password_console.h"

#include <windows.h>

#include <cstring>

#include "ui/wipe.h"

struct PasswordConsole::State {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD savedMode = 0;
  bool restore = false;
};

PasswordConsole::PasswordConsole() : state_(std::make_unique<State>()) {
  state_->input = ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  state_->output = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  if (state_->input != INVALID_HANDLE_VALUE && ::GetConsoleMode(state_->input, &state_->savedMode) != FALSE)
    state_->restore = ::SetConsoleMode(state_->input, ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) != FALSE;
}

PasswordConsole::~PasswordConsole() {
  if (state_->restore) ::SetConsoleMode(state_->input, state_->savedMode);
  if (state_->input != INVALID_HANDLE_VALUE) ::CloseHandle(state_->input);
  if (state_->output != INVALID_HANDLE_VALUE) ::CloseHandle(state_->output);
}

bool PasswordConsole::IsOpen() const { return state_->restore && state_->output != INVALID_HANDLE_VALUE; }

void PasswordConsole::Write(const char* text) const {
  DWORD written = 0;
  ::WriteConsoleA(state_->output, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

bool PasswordConsole::ReadHidden(char* out, size_t size) const {
  size_t length = 0;
  char block[64];
  for (;;) {
    DWORD got = 0;
    if (::ReadConsoleA(state_->input, block, sizeof block, &got, nullptr) == FALSE || got == 0) break;
    for (DWORD i = 0; i < got; ++i) {
      if (block[i] == '\r' || block[i] == '\n') {
        out[length] = '\0';
        WipeBuffer(block, sizeof block);
        return true;
      }
      if (length + 1 < size) out[length++] = block[i];
    }
  }
  out[length] = '\0';
  WipeBuffer(block, sizeof block);
  return false;
}
