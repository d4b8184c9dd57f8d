// WritePrivateProfileStringA, MoveProfileKeyLast, RenameProfileKey and ApplyProfileEdits on Linux: read, edit
// in place and replace the file atomically, all under the writers' lock so that concurrent writers (threads
// or processes) never lose each other's updates.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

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

// Why an edit of one existing key (a move or a rename) would make reads give something it does not
// mean, or kDone: with the name listed twice, reads would take the second line once the first is moved
// or renamed; a rename onto another key's name would hide one of the two.
ProfileOutcome KeyEditConflict(const provider::ParsedProfile& parsed, const provider::ProfileEdit& edit) {
  if (edit.kind != provider::EditKind::kMoveLast && edit.kind != provider::EditKind::kRenameKey)
    return provider::kDone;
  const provider::SectionSpan* span = provider::FindSection(parsed, edit.section);
  if (span == nullptr) return provider::kDone;
  const int64_t line = provider::FindKeyLine(parsed, *span, edit.key);
  if (line < 0) return provider::kDone;  // nothing to change
  if (provider::KeyListedTwice(parsed, edit.section, edit.key))
    return provider::FailedWith(ProfileCause::kKeyListedTwice);
  if (edit.kind == provider::EditKind::kRenameKey) {
    const int64_t taken = provider::FindKeyLine(parsed, *span, edit.newKey);
    if (taken >= 0 && taken != line) return provider::FailedWith(ProfileCause::kNewKeyTaken);
  }
  return provider::kDone;
}

bool IsKeyEdit(const provider::ProfileEdit& edit) {
  return edit.kind == provider::EditKind::kMoveLast || edit.kind == provider::EditKind::kRenameKey;
}

// One read, the edits in order, and one replacement under the lock; *raced: another writer made the
// file first. Each edit is judged on the text the ones before it left; the first refused ends the set
// before anything is written.
ProfileOutcome EditOnce(const char* file, std::span<const provider::ProfileEdit> edits, std::string* written,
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
  provider::ParsedProfile parsed = provider::ParseProfile(std::move(bytes));
  if (!parsed.rewritable) return provider::FailedWith(ProfileCause::kUtf16NotRewritable);
  const ProfileEncoding encoding = parsed.encoding;
  const bool wasEmpty = parsed.bytes.empty();
  bool changedAny = false;
  for (const provider::ProfileEdit& edit : edits) {
    if (ProfileOutcome conflict = KeyEditConflict(parsed, edit); conflict.Failed()) return conflict;
    std::string changed;
    if (!provider::EditProfile(parsed, edit, &changed)) continue;
    // The next edit sees this one's text, parsed as the file it becomes (UTF-8 text of a UTF-16LE one).
    parsed = provider::ParseProfile(std::move(changed));
    changedAny = true;
  }
  if (!changedAny) {
    // Nothing to change: the file is not touched. A deletion in a missing file leaves an empty file
    // behind, as on Windows; a move or rename has no key to change and makes nothing.
    if (profile.Exists() || std::all_of(edits.begin(), edits.end(), IsKeyEdit)) return provider::kDone;
  }
  std::string text = std::move(parsed.bytes);
  if (encoding == ProfileEncoding::kUtf16Le) {
    // A file of nothing but its mark gains a line break before its first section, as on Windows.
    if (wasEmpty && !text.empty()) text.insert(0, parsed.eol);
    text = provider::Utf16LeFile(text);
  }
  return profile.Replace(text, raced);
}

// Applies the edits to the profile file, all of them or none, and says why not.
ProfileOutcome WriteEdits(const char* file, std::span<const provider::ProfileEdit> edits) {
  ProfileOutcome outcome;
  std::string written;
  bool raced = true;
  for (int tries = 0; raced && tries < kCreationTries; ++tries)
    outcome = EditOnce(file, edits, &written, &raced);
  // Reads know the file by the name given and by the file a link led to.
  provider::ProfilePath named;
  if (provider::ResolveProfilePath(file, &named)) provider::ForgetProfile(named.full);
  if (!written.empty()) provider::ForgetProfile(written);
  return outcome;
}

ProfileOutcome WriteEdit(const char* file, const provider::ProfileEdit& edit) {
  return WriteEdits(file, std::span(&edit, 1));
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

namespace {

// The provider's edit for one of a set, or why the single call would refuse it before reading the file.
ProfileOutcome ToProviderEdit(const ProfileKeyEdit& given, provider::ProfileEdit* edit) {
  const bool named = given.section != nullptr && given.key != nullptr;
  switch (given.kind) {
    case ProfileKeyEdit::Kind::kWrite:
    case ProfileKeyEdit::Kind::kDelete: {
      const bool write = given.kind == ProfileKeyEdit::Kind::kWrite;
      if (!named || (write && given.text == nullptr))
        return provider::FailedWith(ProfileCause::kSystemError, EINVAL);
      if (AnyLineBreak(given.section, given.key, write ? given.text : nullptr))
        return provider::FailedWith(ProfileCause::kLineBreak);
      *edit = {write ? provider::EditKind::kSet : provider::EditKind::kDeleteKey, given.section, given.key,
               write ? given.text : ""};
      return provider::kDone;
    }
    case ProfileKeyEdit::Kind::kRename:
      if (!named || given.text == nullptr || provider::TrimCallerName(given.text).empty())
        return provider::FailedWith(ProfileCause::kSystemError, EINVAL);
      if (AnyLineBreak(given.section, given.key, given.text))
        return provider::FailedWith(ProfileCause::kLineBreak);
      // The new name must read back as itself, or the entry would be lost under another name.
      if (ProfileOutcome names = CheckNamesReadBack(given.section, given.text); names.Failed()) return names;
      *edit = {provider::EditKind::kRenameKey, given.section, given.key, {}, given.text};
      return provider::kDone;
  }
  return provider::FailedWith(ProfileCause::kSystemError, EINVAL);
}

}  // namespace

bool ApplyProfileEdits(const ProfileKeyEdit* edits, size_t count, const char* file) {
  if (edits == nullptr && count > 0)
    return !provider::RecordWrite(provider::FailedWith(ProfileCause::kSystemError, EINVAL)).Failed();
  std::vector<provider::ProfileEdit> changes(count,
                                             provider::ProfileEdit{provider::EditKind::kSet, {}, {}, {}});
  for (size_t i = 0; i < count; ++i) {
    if (const ProfileOutcome refused = ToProviderEdit(edits[i], &changes[i]); refused.Failed())
      return !provider::RecordWrite(refused).Failed();
  }
  if (changes.empty()) return !provider::RecordWrite(provider::kDone).Failed();
  return !provider::RecordWrite(WriteEdits(file, changes)).Failed();
}

bool RenameProfileKey(const char* section, const char* key, const char* new_key, const char* file) {
  const ProfileKeyEdit rename{ProfileKeyEdit::Kind::kRename, section, key, new_key};
  return ApplyProfileEdits(&rename, 1, file);
}

}  // namespace platform
