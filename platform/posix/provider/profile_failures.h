// How the provider's steps say why they failed: each returns a ProfileFailure (kNone when it went
// through), and each public profile call records the outcome of its steps for LastProfileFailure.
#pragma once
#include <cerrno>

#include "platform/profile_failure.h"

namespace platform::provider {

inline constexpr ProfileFailure kDone{};

inline ProfileFailure FailedWith(ProfileCause cause, int error = 0) { return {cause, error}; }

// The failure of the system call that just failed, from errno: no room left is a full disk, a refused
// access is accessCause, anything else a system error with its errno.
ProfileFailure FailureOfErrno(ProfileCause accessCause = ProfileCause::kSystemError);

// Keeps failure as this thread's last outcome (see LastProfileFailure) and returns it; a write's
// outcome is kept as the last write's too.
enum class ProfileCall { kRead, kWrite };
const ProfileFailure& Record(const ProfileFailure& failure, ProfileCall call = ProfileCall::kRead);

}  // namespace platform::provider
