// Watches the profile calls that a loaded module makes to kernel32, by replacing the entries of its
// import table: each call is counted (with the file name it names) and passed on to the system.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ProfileCallWatch {
 public:
  // Replaces module's imports of the three private-profile functions; Installed() says whether all
  // three were found.
  explicit ProfileCallWatch(HMODULE module);
  ~ProfileCallWatch();  // puts the system's entries back
  ProfileCallWatch(const ProfileCallWatch&) = delete;
  ProfileCallWatch& operator=(const ProfileCallWatch&) = delete;

  bool Installed() const { return installed_ == 3; }
  // "Function(file)" for each call seen since the watch began, in order.
  static const std::vector<std::string>& Calls();

 private:
  struct Slot {
    void** entry;
    void* original;
  };
  std::vector<Slot> slots_;
  int installed_ = 0;
};
