// Where a write goes: the profile's folder, opened once, and the file's name in it. Every later step of
// the write works relative to that folder, so no step can be sent elsewhere between a check and its use.
#pragma once
#include <string>

#include "platform/posix/provider/profile_outcome.h"

namespace platform::provider {

struct WriteTarget {
  WriteTarget() = default;
  ~WriteTarget();
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;

  int folder = -1;   // the folder the file lies in, open
  std::string name;  // the file's own name in it
  std::string full;  // a path of the file, by which reads know it (the link's target, where one was followed)
};

// Resolves file as a write does and opens its folder. A symbolic link at the name is followed only
// where the kernel's protected_symlinks rule would follow it, whatever that setting says: not in a
// sticky folder that others may write, unless the link is the folder owner's or the writer's own
// (kForeignLink with the link's owner). A link that leads to no file, or loops, is kBadLink.
ProfileOutcome OpenWriteTarget(const char* file, WriteTarget* target);

}  // namespace platform::provider
