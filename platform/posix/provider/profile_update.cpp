// ProfileUpdate on Linux: the provider's folder lock, held around a read and the write that depends on
// it; the writer shares it instead of locking the folder a second time.
#include <memory>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/profile_source.h"

namespace platform {

ProfileUpdate::ProfileUpdate(const char* file) {
  // The folder the writer would lock for this file: the same resolution, links followed.
  provider::ProfilePath path;
  if (!provider::ResolveProfilePath(file, &path) || provider::FollowLink(&path).Failed()) return;
  auto lock = std::make_unique<provider::FolderLock>(path.folder);
  if (lock->Held()) lock_ = lock.release();
}

ProfileUpdate::~ProfileUpdate() { delete static_cast<provider::FolderLock*>(lock_); }

}  // namespace platform
