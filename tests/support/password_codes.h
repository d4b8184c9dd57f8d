// The six-character code the library hands out in place of a password, for tests to compare with.
#pragma once
#include <string>

#include "codec/password_code.h"

inline std::string CodeOf(const std::string& password) {
  char code[kPasswordCodeSize];
  EncodePassword(password.c_str(), code);
  return code;
}
