// Atomic replacement of one file: the temporary that is written with the old file's metadata, flushed
// and renamed over it, and the clean-up of temporaries left behind.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/posix/provider/writer_lock.h"

namespace platform::provider {

// The name of the n-th temporary file of this process for name: ".<name>.tmp.<pid>.<n>".
std::string TempName(std::string_view name, long pid, unsigned long n);

// Removes every temporary of name in the folder. Called with the writers' lock held: no other writer
// of the file is writing one then, so any there is left by a writer that was killed, whatever its
// process id (one killed and not yet reaped, or one whose id is in use again, included).
void RemoveStaleTemps(int folder, std::string_view name);

// Writes bytes to a new temporary file in the folder, flushes it, and renames it over name.
// With lock held on name (old: its status), the new file takes the old one's owner (where allowed),
// mode and every extended attribute (ACLs and security labels included), and the lock holds it from now on.
// With a null lock no file has that name: the new file gets the usual mode for new files and is put
// in place only if still none has; *raced then tells that another writer made the file first (or took
// the temporary), so the write must start again. On any failure name is left as it was, no temporary
// is left, and the result says why (kNone when the file was replaced).
ProfileOutcome ReplaceFile(int folder, const std::string& name, std::string_view bytes, WriterLock* lock,
                           const struct stat* old, bool* raced);

}  // namespace platform::provider
