// Names that the writer stores as given but that the provider's own parser reads back as something
// else: the line is composed by the writer's editor and looked up again by the reader's lookups.
#include <string>
#include <string_view>

#include "platform/profile_outcome.h"
#include "platform/profile_text/profile_edit.h"
#include "platform/profile_text/profile_lines.h"
#include "platform/profile_text/profile_query.h"

namespace platform {

ProfileOutcome CheckNamesReadBack(const char* section, const char* key) {
  const std::string_view sectionName = section != nullptr ? section : "";
  const std::string_view keyName = key != nullptr ? key : "";
  if (provider::HasLineBreak(sectionName) || provider::HasLineBreak(keyName))
    return provider::FailedWith(ProfileCause::kLineBreak);
  std::string written;
  provider::EditProfile(provider::ParseProfile(""), {provider::EditKind::kSet, sectionName, keyName, "v"},
                        &written);
  const provider::ParsedProfile parsed = provider::ParseProfile(std::move(written));
  const provider::SectionSpan* span = provider::FindSection(parsed, sectionName);
  if (span == nullptr) return provider::FailedWith(ProfileCause::kSectionWithClose);
  if (provider::FindKeyLine(parsed, *span, keyName) >= 0) return provider::kDone;
  // What the key's line reads back as instead.
  switch (parsed.lines[span->header + 1].kind) {
    case provider::LineKind::kComment:
      return provider::FailedWith(ProfileCause::kKeyLikeComment);
    case provider::LineKind::kHeader:
      return provider::FailedWith(ProfileCause::kKeyLikeHeader);
    default:
      return provider::FailedWith(ProfileCause::kKeyWithEquals);
  }
}

}  // namespace platform
