// WritePrivateProfileStringA and MoveProfileKeyLast on Linux: read, edit in place and replace the file
// atomically, all under the writers' lock so that concurrent writers (threads or processes) never lose
// each other's updates.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/profile_edit.h"
#include "platform/posix/provider/profile_encoding.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"
#include "platform/posix/provider/writer_lock.h"

namespace platform {
namespace {

using provider::Sys;

// Tries at making a new file while other writers make it too: each lost race finds the file there
// the next time, so a second try is the most a writer normally needs.
constexpr int kCreationTries = 4;

// Permission bits any of which makes a file or folder writable for someone.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// A line break inside a name or value would write lines of its own (another key, another section
// header), so such writes are refused instead of injected into the file.
bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

// Why an existing file may not be rewritten, as an errno; 0 when it may. A file or folder without any
// write permission bit is read-only for everyone, root included, as an administrator's read-only
// profile is on Windows. A file with other hard links is refused: the rename would cut it off from
// its other names, which keep the old text, and writing it in place would give up atomicity.
int RefusalOf(const struct stat& file, const struct stat& folder) {
  if ((file.st_mode & kWriteBits) == 0 || (folder.st_mode & kWriteBits) == 0) return EACCES;
  if (file.st_nlink > 1) return EMLINK;
  return 0;
}

enum class Attempt { kDone, kFailed, kAgain };

// One read, edit and replacement under the lock. kAgain: another writer made the file first.
Attempt EditOnce(int folder, const std::string& name, const provider::ProfileEdit& edit) {
  provider::WriterLock lock(folder, name.c_str());
  if (lock.Outcome() == provider::LockOutcome::kFailed) return Attempt::kFailed;
  const bool missing = lock.Outcome() == provider::LockOutcome::kMissing;
  std::string bytes;
  struct stat status {};
  if (!missing) {
    provider::RemoveStaleTemps(folder, name);
    if (provider::ReadOpenFile(lock.File(), &bytes, &status) != provider::ReadOutcome::kRead)
      return Attempt::kFailed;
  }
  struct stat folderStatus;
  if (Sys().fstat(folder, &folderStatus) != 0) return Attempt::kFailed;
  if (int refusal = missing ? ((folderStatus.st_mode & kWriteBits) == 0 ? EACCES : 0)
                            : RefusalOf(status, folderStatus)) {
    errno = refusal;
    return Attempt::kFailed;
  }
  // A UTF-16LE file is edited as its UTF-8 text and written back in UTF-16LE, as Windows keeps it; only
  // one whose every byte comes back so is written. A UTF-16BE file is never rewritten.
  const provider::ParsedProfile parsed = provider::ParseProfile(std::move(bytes));
  if (!parsed.rewritable) {
    errno = EILSEQ;
    return Attempt::kFailed;
  }
  std::string changed;
  if (!provider::EditProfile(parsed, edit, &changed)) {
    // Nothing to change: the file is not touched. A deletion in a missing file leaves an empty file
    // behind, as on Windows; a move has nothing to move and makes nothing.
    if (!missing || edit.kind == provider::EditKind::kMoveLast) return Attempt::kDone;
  }
  if (parsed.encoding == ProfileEncoding::kUtf16Le) {
    // A file of nothing but its mark gains a line break before its first section, as on Windows.
    if (parsed.bytes.empty() && !changed.empty()) changed.insert(0, parsed.eol);
    changed = provider::Utf16LeFile(changed);
  }
  switch (provider::ReplaceFile(folder, name, changed, missing ? nullptr : &lock, &status)) {
    case provider::ReplaceOutcome::kReplaced:
      return Attempt::kDone;
    case provider::ReplaceOutcome::kRaced:
      return Attempt::kAgain;
    case provider::ReplaceOutcome::kFailed:
      break;
  }
  return Attempt::kFailed;
}

// Applies one edit to the profile file, whole or not at all.
bool WriteEdit(const char* file, const provider::ProfileEdit& edit) {
  provider::ProfilePath named;
  if (!provider::ResolveProfilePath(file, &named)) return false;
  provider::ProfilePath path = named;
  if (!provider::FollowLink(&path)) return false;
  const int folder = Sys().openat(AT_FDCWD, path.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder < 0) return false;
  Attempt attempt = Attempt::kAgain;
  for (int tries = 0; attempt == Attempt::kAgain && tries < kCreationTries; ++tries) {
    attempt = EditOnce(folder, path.name, edit);
  }
  const int error = errno;
  Sys().close(folder);
  provider::ForgetProfile(named.full);
  provider::ForgetProfile(path.full);
  errno = error;
  return attempt == Attempt::kDone;
}

}  // namespace

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  // No section: with no key either it is the "flush" call, which succeeds on Windows; otherwise false.
  if (section == nullptr) return key == nullptr;
  if (HasLineBreak(section) || HasLineBreak(key) || (key != nullptr && HasLineBreak(value))) return false;
  provider::ProfileEdit edit{provider::EditKind::kSet, section, key != nullptr ? key : "",
                             value != nullptr ? value : ""};
  if (key == nullptr) {
    edit.kind = provider::EditKind::kDeleteSection;
  } else if (value == nullptr) {
    edit.kind = provider::EditKind::kDeleteKey;
  }
  return WriteEdit(file, edit);
}

bool MoveProfileKeyLast(const char* section, const char* key, const char* value, const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr) return false;
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  return WriteEdit(file, {provider::EditKind::kMoveLast, section, key, value});
}

}  // namespace platform
