// ProfileUpdate on Linux: the writers' lock of the profile file, held around a read and the write that
// depends on it; the writes inside share it instead of locking the file a second time.
#include <fcntl.h>

#include <memory>

#include "platform/platform.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"
#include "platform/posix/provider/writer_lock.h"

namespace platform {

ProfileUpdate::ProfileUpdate(const char* file) {
  // The reads under the lock decide a write: they take the file as the last writer left it.
  struct DropOnReturn {
    ~DropOnReturn() { provider::DropSnapshot(); }
  } dropped;
  // The file the writer would lock: the same resolution, links followed. A missing file is not locked,
  // nor a lock file made for it; the writes inside then make it as they would alone.
  provider::ProfilePath path;
  if (!provider::ResolveProfilePath(file, &path) || provider::FollowLink(&path).Failed()) return;
  const int folder =
      provider::Sys().openat(AT_FDCWD, path.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder < 0) return;
  auto lock =
      std::make_unique<provider::WriterLock>(folder, path.name.c_str(), provider::WhenMissing::kLeave);
  provider::Sys().close(folder);
  if (lock->Outcome() == provider::LockOutcome::kHeld) lock_ = lock.release();
}

ProfileUpdate::~ProfileUpdate() { delete static_cast<provider::WriterLock*>(lock_); }

}  // namespace platform
