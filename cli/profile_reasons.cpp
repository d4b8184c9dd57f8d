// The provider's reasons for a failed read or write, as the tool prints them.
#include "cli/profile_reasons.h"

#include "cli/output.h"
#include "platform/platform.h"
#include "platform/profile_outcome.h"
#include "platform/profile_text/profile_encoding.h"
#include "platform/profile_text/profile_lines.h"
#include "profile/profile_path.h"

void RequireProfileRead(MissingProfile missing) {
  const platform::ProfileOutcome read = platform::ProfileReadOutcome(GetProfilePath());
  const bool isMissing = read.cause == platform::ProfileCause::kMissing;
  if (isMissing && missing == MissingProfile::kNoted)
    Note(std::string(GetProfilePath()) + " does not exist: read as an empty profile");
  if (!read.Failed() && !(isMissing && missing == MissingProfile::kFails)) return;
  Fail(std::string("cannot read ") + GetProfilePath() + ": " + platform::DescribeProfileOutcome(read));
}

void NoteProfileFailures() {
  const std::string path = GetProfilePath();
  if (const platform::ProfileOutcome read = platform::ProfileReadOutcome(path.c_str()); read.Failed())
    Note("the library could not read " + path + ": " + platform::DescribeProfileOutcome(read));
  if (const platform::ProfileOutcome write = platform::ProfileWriteOutcome(path.c_str()); write.Failed())
    Note("the library could not write " + path + ": " + platform::DescribeProfileOutcome(write));
}

namespace {

// Ends the command with why a write of path failed.
[[noreturn]] void FailWrite(const std::string& path, const platform::ProfileOutcome& why,
                            const std::string& after) {
  std::string message = "cannot write " + path + ": " + platform::DescribeProfileOutcome(why);
  if (!after.empty()) message.append(" (").append(after).append(")");
  Fail(message);
}

}  // namespace

void WriteProfileKey(const std::string& path, const std::string& section, const std::string& key,
                     const char* value, const std::string& after) {
  // A line break would write lines of its own: Linux's provider refuses it, Windows' own writer stores
  // it as it is, so the tool refuses it before either is asked.
  if (value != nullptr && platform::provider::HasLineBreak(value))
    FailWrite(path, platform::ProfileCause::kLineBreak, after);
  if (platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value, path.c_str())) return;
  FailWrite(path, platform::ProfileWriteOutcome(path.c_str()), after);
}

void WriteProfileEdits(const std::string& path, const std::vector<platform::ProfileKeyEdit>& edits,
                       const std::string& after) {
  // Refused before either platform is asked, as a single write's value is.
  for (const platform::ProfileKeyEdit& edit : edits) {
    if (edit.kind == platform::ProfileKeyEdit::Kind::kWrite && edit.text != nullptr &&
        platform::provider::HasLineBreak(edit.text))
      FailWrite(path, platform::ProfileCause::kLineBreak, after);
  }
  if (platform::ApplyProfileEdits(edits.data(), edits.size(), path.c_str())) return;
  FailWrite(path, platform::ProfileWriteOutcome(path.c_str()), after);
}

void RequireNamesReadBack(const std::string& section, const std::string& key) {
  const platform::ProfileOutcome names = platform::CheckNamesReadBack(section.c_str(), key.c_str());
  if (names.Failed()) Fail(platform::DescribeProfileOutcome(names));
}

void RequireStorableText(const std::string& path, const std::string& what, const std::string& text) {
  if (platform::GetProfileEncoding(path.c_str()) != platform::ProfileEncoding::kUtf16Le) return;
  if (platform::provider::Utf16LeToUtf8(platform::provider::Utf8ToUtf16Le(text)) == text) return;
  Fail("cannot write " + path + ": the file is UTF-16, and " + what +
       " is not UTF-8 text: its other bytes would be stored as '?' (nothing written)");
}
