// The Linux provider's side of the profile outcomes: it keeps the outcome of this thread's last read and
// last write apart, so that its tools can tell a person the true reason rather than guess it from the
// outside. Linux build only, as the provider is.
#pragma once
#include <sys/types.h>

#include <cerrno>

#include "platform/profile_outcome.h"

namespace platform {

// How this thread's last read went (GetPrivateProfileStringA, GetPrivateProfileIntA,
// GetProfileEncoding): kMissing for a read that found no file, kNone for one that read it. Writes
// leave it as it is.
ProfileOutcome LastProfileReadOutcome();

// How this thread's last write went (WritePrivateProfileStringA, MoveProfileKeyLast, RenameProfileKey),
// however many reads came after it.
ProfileOutcome LastProfileWriteOutcome();

}  // namespace platform

namespace platform::provider {

// The failure of the system call that just failed, from errno: no room left is a full disk, a refused
// access is accessCause, anything else a system error with its errno.
ProfileOutcome FailureOfErrno(ProfileCause accessCause = ProfileCause::kSystemError);

// Keeps outcome as this thread's last read's or last write's and returns it: each public profile call
// records the outcome of its steps.
const ProfileOutcome& RecordRead(const ProfileOutcome& outcome);
const ProfileOutcome& RecordWrite(const ProfileOutcome& outcome);

}  // namespace platform::provider
