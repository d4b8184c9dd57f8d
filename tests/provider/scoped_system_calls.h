// Swaps the provider's system calls for the life of one test, so a test can make any call fail.
#pragma once
#include "platform/posix/provider/system_calls.h"

class ScopedSystemCalls {
 public:
  ScopedSystemCalls() = default;
  ~ScopedSystemCalls() { platform::provider::Sys() = platform::provider::RealSystemCalls(); }
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

  platform::provider::SystemCalls& operator*() { return platform::provider::Sys(); }
  platform::provider::SystemCalls* operator->() { return &platform::provider::Sys(); }
};
