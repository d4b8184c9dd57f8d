// Shows a ProfileOutcome in a failed expectation as its cause's text, errno, owner and file.
#pragma once
#include <ostream>

#include "platform/posix/provider/profile_outcome.h"

namespace platform {

inline void PrintTo(const ProfileOutcome& failure, std::ostream* out) {
  *out << '{' << ProfileCauseText(failure.cause) << ", errno " << failure.error;
  if (failure.owner >= 0) *out << ", owner " << failure.owner;
  if (!failure.file.empty()) *out << ", " << failure.file;
  *out << '}';
}

}  // namespace platform
