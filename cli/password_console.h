// The console a password is typed on, without echo: the controlling terminal on Linux (none for a
// service, a pipeline or a background job, so nothing ever waits), the console on Windows.
#pragma once
#include <cstddef>
#include <memory>

class PasswordConsole {
 public:
  PasswordConsole();
  ~PasswordConsole();
  PasswordConsole(const PasswordConsole&) = delete;
  PasswordConsole& operator=(const PasswordConsole&) = delete;

  // False when there is no console to ask on.
  bool IsOpen() const;
  void Write(const char* text) const;
  // Reads one line into out (at most size - 1 characters and a NUL) without echo, until Enter. False
  // when it was cancelled or the input ended.
  bool ReadHidden(char* out, size_t size) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
