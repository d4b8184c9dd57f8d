// Shows a ProfileFailure in a failed expectation as its cause's text and errno.
#pragma once
#include <ostream>

#include "platform/profile_failure.h"

namespace platform {

inline void PrintTo(const ProfileFailure& failure, std::ostream* out) {
  *out << '{' << ProfileCauseText(failure.cause) << ", errno " << failure.error << '}';
}

}  // namespace platform
