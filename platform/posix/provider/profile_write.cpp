// WritePrivateProfileStringA and MoveProfileKeyLast on Linux: read, edit in place and replace the file
// atomically, all under the writers' lock so that concurrent writers (threads or processes) never lose
// each other's updates.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/provider/locked_profile.h"
#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/profile_text/profile_edit.h"
#include "platform/profile_text/profile_encoding.h"
#include "platform/profile_text/profile_query.h"

namespace platform {
namespace {

// Tries at making a new file while other writers make it too: each lost race finds the file there
// the next time, so a second try is the most a writer normally needs.
constexpr int kCreationTries = 4;

// A line break inside a name or value would write lines of its own (another key, another section
// header), so such writes are refused instead of injected into the file.
bool HasLineBreak(const char* text) { return text != nullptr && provider::HasLineBreak(text); }

// One read, edit and replacement under the lock; *raced: another writer made the file first.
ProfileOutcome EditOnce(const char* file, const provider::ProfileEdit& edit, std::string* written,
                        bool* raced) {
  *raced = false;
  // The lock refuses, before anything is made, a write that may not go through: an unwritable folder,
  // a read-only profile, a FIFO or folder by its name, another owner's file.
  provider::LockedProfile profile(file, provider::WhenMissing::kLock);
  if (profile.Outcome().Failed()) return profile.Outcome();
  *written = profile.Target().full;
  std::string bytes;
  if (profile.Exists()) {
    if (ProfileOutcome read = profile.Read(&bytes); read.Failed()) return read;
  }
  // A UTF-16LE file is edited as its UTF-8 text and written back in UTF-16LE, as Windows keeps it; only
  // one whose every byte comes back so is written. A UTF-16BE file is never rewritten.
  const provider::ParsedProfile parsed = provider::ParseProfile(std::move(bytes));
  if (!parsed.rewritable) return provider::FailedWith(ProfileCause::kUtf16NotRewritable);
  // A name listed twice is not moved: the line moved last would no longer be the one a read gives.
  if (edit.kind == provider::EditKind::kMoveLast && provider::KeyListedTwice(parsed, edit.section, edit.key))
    return provider::FailedWith(ProfileCause::kKeyListedTwice);
  std::string changed;
  if (!provider::EditProfile(parsed, edit, &changed)) {
    // Nothing to change: the file is not touched. A deletion in a missing file leaves an empty file
    // behind, as on Windows; a move has nothing to move and makes nothing.
    if (profile.Exists() || edit.kind == provider::EditKind::kMoveLast) return provider::kDone;
  }
  if (parsed.encoding == ProfileEncoding::kUtf16Le) {
    // A file of nothing but its mark gains a line break before its first section, as on Windows.
    if (parsed.bytes.empty() && !changed.empty()) changed.insert(0, parsed.eol);
    changed = provider::Utf16LeFile(changed);
  }
  return profile.Replace(changed, raced);
}

// Applies one edit to the profile file, whole or not at all, and says why not.
ProfileOutcome WriteEdit(const char* file, const provider::ProfileEdit& edit) {
  ProfileOutcome outcome;
  std::string written;
  bool raced = true;
  for (int tries = 0; raced && tries < kCreationTries; ++tries)
    outcome = EditOnce(file, edit, &written, &raced);
  // Reads know the file by the name given and by the file a link led to.
  provider::ProfilePath named;
  if (provider::ResolveProfilePath(file, &named)) provider::ForgetProfile(named.full);
  if (!written.empty()) provider::ForgetProfile(written);
  return outcome;
}

// The line-break check shared by both writes: such a name or value is refused, not injected.
bool AnyLineBreak(const char* section, const char* key, const char* value) {
  return HasLineBreak(section) || HasLineBreak(key) || (key != nullptr && HasLineBreak(value));
}

}  // namespace

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  // No section: with no key either it is the "flush" call, which succeeds on Windows; otherwise false.
  if (section == nullptr) {
    return !provider::RecordWrite(key == nullptr ? provider::kDone
                                                 : provider::FailedWith(ProfileCause::kSystemError, EINVAL))
                .Failed();
  }
  if (AnyLineBreak(section, key, value))
    return !provider::RecordWrite(provider::FailedWith(ProfileCause::kLineBreak)).Failed();
  provider::ProfileEdit edit{provider::EditKind::kSet, section, key != nullptr ? key : "",
                             value != nullptr ? value : ""};
  if (key == nullptr) {
    edit.kind = provider::EditKind::kDeleteSection;
  } else if (value == nullptr) {
    edit.kind = provider::EditKind::kDeleteKey;
  }
  return !provider::RecordWrite(WriteEdit(file, edit)).Failed();
}

bool MoveProfileKeyLast(const char* section, const char* key, const char* value, const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr)
    return !provider::RecordWrite(provider::FailedWith(ProfileCause::kSystemError, EINVAL)).Failed();
  if (AnyLineBreak(section, key, value))
    return !provider::RecordWrite(provider::FailedWith(ProfileCause::kLineBreak)).Failed();
  return !provider::RecordWrite(WriteEdit(file, {provider::EditKind::kMoveLast, section, key, value}))
              .Failed();
}

}  // namespace platform
