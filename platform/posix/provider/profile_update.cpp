// ProfileUpdate on Linux: the writers' lock of the profile file, held around a read and the write that
// depends on it; the writes inside share it instead of locking the file a second time.
#include <memory>

#include "platform/platform.h"
#include "platform/posix/provider/locked_profile.h"
#include "platform/posix/provider/profile_source.h"

namespace platform {

ProfileUpdate::ProfileUpdate(const char* file) {
  // The reads under the lock decide a write: they take the file as the last writer left it.
  struct DropOnReturn {
    ~DropOnReturn() { provider::DropSnapshot(); }
  } dropped;
  // The file the writer would lock, resolved as a write resolves it. A missing file is not locked, nor a
  // lock file made for it; the writes inside then make it as they would alone.
  auto profile = std::make_unique<provider::LockedProfile>(file, provider::WhenMissing::kLeave);
  if (profile->Held()) lock_ = profile.release();
}

ProfileUpdate::~ProfileUpdate() { delete static_cast<provider::LockedProfile*>(lock_); }

}  // namespace platform
