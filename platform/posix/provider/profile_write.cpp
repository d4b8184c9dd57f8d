// WritePrivateProfileStringA on Linux: read, edit in place and replace the file atomically, all under
// the folder lock so that concurrent writers (threads or processes) never lose each other's updates.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/profile_edit.h"
#include "platform/posix/provider/profile_encoding.h"
#include "platform/posix/provider/profile_failures.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"

namespace platform {
namespace {

// A line break inside a name or value would write lines of its own (another key, another section
// header), so such writes are refused instead of injected into the file.
bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

// The write, step by step, each step saying why it failed.
ProfileFailure WriteProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (HasLineBreak(section) || HasLineBreak(key) || (key != nullptr && HasLineBreak(value)))
    return provider::FailedWith(ProfileCause::kLineBreak);

  provider::ProfilePath named;
  if (!provider::ResolveProfilePath(file, &named)) return provider::FailedWith(ProfileCause::kNoFileName);
  provider::ProfilePath path = named;
  if (ProfileFailure link = provider::FollowLink(&path); link.Failed()) return link;

  provider::FolderLock lock(path.folder);
  if (!lock.Held()) return lock.Failure();
  provider::RemoveStaleTemps(lock.Folder(), path.name);

  std::string bytes;
  struct stat status;
  const ProfileFailure read = provider::ReadWholeFile(lock.Folder(), path.name.c_str(), &bytes, &status);
  if (read.Failed()) return read;
  const bool missing = read.cause == ProfileCause::kMissing;
  // A UTF-16LE file is edited as its UTF-8 text and written back in UTF-16LE, as Windows keeps it; only
  // one whose every byte comes back so is written. A UTF-16BE file is never rewritten.
  const provider::ParsedProfile parsed = provider::ParseProfile(std::move(bytes));
  if (!parsed.rewritable) return provider::FailedWith(ProfileCause::kUtf16NotRewritable);
  // A file the caller may not write stays as it is, as on Windows, though the folder would allow the
  // rename: a read-only profile is how an administrator freezes it.
  if (!missing && provider::Sys().faccessat(lock.Folder(), path.name.c_str(), W_OK, AT_EACCESS) != 0)
    return provider::FailureOfErrno(ProfileCause::kReadOnly);

  provider::ProfileEdit edit{provider::EditKind::kSet, section, key != nullptr ? key : "",
                             value != nullptr ? value : ""};
  if (key == nullptr) {
    edit.kind = provider::EditKind::kDeleteSection;
  } else if (value == nullptr) {
    edit.kind = provider::EditKind::kDeleteKey;
  }
  std::string changed;
  if (!provider::EditProfile(parsed, edit, &changed)) {
    if (!missing) return provider::kDone;  // nothing to change: the file is not touched
    // A deletion in a missing file leaves an empty file behind, as on Windows.
  }
  if (parsed.encoding == ProfileEncoding::kUtf16Le) {
    // A file of nothing but its mark gains a line break before its first section, as on Windows.
    if (parsed.bytes.empty() && !changed.empty()) changed.insert(0, parsed.eol);
    changed = provider::Utf16LeFile(changed);
  }
  const ProfileFailure replaced =
      provider::ReplaceFile(lock.Folder(), path.name, changed, missing ? nullptr : &status);
  provider::ForgetProfile(named.full);
  provider::ForgetProfile(path.full);
  return replaced;
}

}  // namespace

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  // No section: with no key either it is the "flush" call, which succeeds on Windows; otherwise false.
  if (section == nullptr) {
    provider::Record(key == nullptr ? provider::kDone
                                    : provider::FailedWith(ProfileCause::kSystemError, EINVAL));
    return key == nullptr;
  }
  return !provider::Record(WriteProfileString(section, key, value, file), provider::ProfileCall::kWrite)
              .Failed();
}

}  // namespace platform
