// WritePrivateProfileStringA on Linux: read, edit in place and replace the file atomically, all under
// the folder lock so that concurrent writers (threads or processes) never lose each other's updates.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/profile_edit.h"
#include "platform/posix/provider/profile_encoding.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"

namespace platform {
namespace {

// A line break inside a name or value would write lines of its own (another key, another section
// header), so such writes are refused instead of injected into the file.
bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  // No section: with no key either it is the "flush" call, which succeeds on Windows; otherwise false.
  if (section == nullptr) return key == nullptr;
  if (HasLineBreak(section) || HasLineBreak(key) || (key != nullptr && HasLineBreak(value))) return false;

  provider::ProfilePath named;
  if (!provider::ResolveProfilePath(file, &named)) return false;
  provider::ProfilePath path = named;
  if (!provider::FollowLink(&path)) return false;

  provider::FolderLock lock(path.folder);
  if (!lock.Held()) return false;
  provider::RemoveStaleTemps(lock.Folder(), path.name);

  std::string bytes;
  struct stat status;
  provider::ReadOutcome read = provider::ReadWholeFile(lock.Folder(), path.name.c_str(), &bytes, &status);
  if (read == provider::ReadOutcome::kFailed) return false;
  const bool missing = read == provider::ReadOutcome::kMissing;
  // A UTF-16LE file is edited as its UTF-8 text and written back in UTF-16LE, as Windows keeps it; only
  // one whose every byte comes back so is written. A UTF-16BE file is never rewritten.
  const provider::ParsedProfile parsed = provider::ParseProfile(std::move(bytes));
  if (!parsed.rewritable) return false;
  // A file the caller may not write stays as it is, as on Windows, though the folder would allow the
  // rename: a read-only profile is how an administrator freezes it.
  if (!missing && provider::Sys().faccessat(lock.Folder(), path.name.c_str(), W_OK, AT_EACCESS) != 0)
    return false;

  provider::ProfileEdit edit{provider::EditKind::kSet, section, key != nullptr ? key : "",
                             value != nullptr ? value : ""};
  if (key == nullptr) {
    edit.kind = provider::EditKind::kDeleteSection;
  } else if (value == nullptr) {
    edit.kind = provider::EditKind::kDeleteKey;
  }
  std::string changed;
  if (!provider::EditProfile(parsed, edit, &changed)) {
    if (!missing) return true;  // nothing to change: the file is not touched
    // A deletion in a missing file leaves an empty file behind, as on Windows.
  }
  if (parsed.encoding == ProfileEncoding::kUtf16Le) {
    // A file of nothing but its mark gains a line break before its first section, as on Windows.
    if (parsed.bytes.empty() && !changed.empty()) changed.insert(0, parsed.eol);
    changed = provider::Utf16LeFile(changed);
  }
  bool ok = provider::ReplaceFile(lock.Folder(), path.name, changed, missing ? nullptr : &status);
  provider::ForgetProfile(named.full);
  provider::ForgetProfile(path.full);
  return ok;
}

}  // namespace platform
