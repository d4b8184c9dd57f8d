// Atomic replacement of one file: the temporary that is written with the old file's metadata, flushed
// and renamed over it; temporaries under names nobody can foresee; the clean-up of those left behind.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/provider/profile_outcome.h"

namespace platform::provider {

// The name of a temporary of name: ".<name>.tmp." and the tag as 16 hexadecimal digits.
std::string TempName(std::string_view name, uint64_t tag);

// Makes a new temporary of name in the folder under an unforeseeable name (*temp), exclusively and
// without following a link: a name someone planted is passed over for another. The descriptor, or -1
// with errno.
int MakeTemp(int folder, std::string_view name, int flags, mode_t mode, std::string* temp);

// The names of the temporaries of name in the folder (also ones under which a writer moved a planted
// lock file aside), whatever they are.
std::vector<std::string> TempsIn(int folder, std::string_view name);

// Removes every temporary of name in the folder. Called with the writers' lock held: no other writer
// of the file is writing one then, so any there is left by a writer that was killed. Only names are
// removed, and no file is changed; a folder under such a name goes only where RemoveOwnFolder takes it.
void RemoveStaleTemps(int folder, std::string_view name);

// Removes the folder name in the open folder parent with all it holds, where this writer owns it and,
// in turn, every folder in it; whether it is gone. Nothing is removed from a folder of anyone else's
// (he could put something else in place of what was looked at): it stays, whole, with the folders
// around it. Links in it are removed, never followed.
bool RemoveOwnFolder(int parent, const char* name);

// Writes bytes to a new temporary file in the folder, flushes it, and renames it over name.
// With old (the open file old, with its status) the new file takes the old one's owner, group, mode and
// every extended attribute this writer can see (ACLs and security labels included) and *made is the new
// file, open for reading and writing; an owner or group that cannot be kept fails the write
// (kOwnerNotKept). With no old file (old -1) the new file gets the usual mode for new files and is put
// in place only if still none has that name; *raced then tells that another writer made the file first
// (or took the temporary), so the write must start again. On any failure name is left as it was, no
// temporary is left, and the result says why.
ProfileOutcome ReplaceFile(int folder, const std::string& name, std::string_view bytes, int old,
                           const struct stat* oldStatus, int* made, bool* raced);

}  // namespace platform::provider
