// GetLoginInfo's outputs as a caller passes them: the three text buffers exactly as large as it asks,
// each with sentinels around it, and the signature, which starts at a value no file gives here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/guarded_buffer.h"

inline constexpr size_t kConnectOut = 52;   // GetLoginInfo's connect string buffer
inline constexpr size_t kUsernameOut = 64;  // its username buffer
inline constexpr size_t kPasswordOut = 16;  // its password buffer
inline constexpr uint32_t kSignatureUnset = 0xDEADBEEF;

struct LoginBuffers {
  uint32_t signature = kSignatureUnset;
  GuardedBuffer connect{kConnectOut};
  GuardedBuffer username{kUsernameOut};
  GuardedBuffer password{kPasswordOut};

  bool GuardsIntact() const {
    return connect.GuardsIntact() && username.GuardsIntact() && password.GuardsIntact();
  }
  // "result|connect|username|password|guards"
  std::string Report(int result) const {
    return std::to_string(result) + "|" + connect.Text() + "|" + username.Text() + "|" + password.Text() +
           "|" + (GuardsIntact() ? "intact" : "overwritten");
  }
};
