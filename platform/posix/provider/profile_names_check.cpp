// Names that the writer stores as given but that the line grammar reads back as something else.
#include <algorithm>
#include <string_view>

#include "platform/posix/provider/profile_lines.h"
#include "platform/posix/provider/profile_outcome.h"

namespace platform {

ProfileOutcome CheckNamesReadBack(const char* section, const char* key) {
  const std::string_view sectionName = section != nullptr ? section : "";
  const std::string_view keyName = key != nullptr ? key : "";
  if (sectionName.find_first_of("\r\n") != std::string_view::npos ||
      keyName.find_first_of("\r\n") != std::string_view::npos)
    return provider::FailedWith(ProfileCause::kLineBreak);
  // A header's name runs to its first ']'.
  if (sectionName.find(']') != std::string_view::npos)
    return provider::FailedWith(ProfileCause::kSectionWithClose);
  // A key line's name runs to its first '='; its first non-blank character decides its kind.
  if (keyName.find('=') != std::string_view::npos) return provider::FailedWith(ProfileCause::kKeyWithEquals);
  const auto first = std::find_if_not(keyName.begin(), keyName.end(), provider::IsLineBlank);
  if (first != keyName.end() && *first == ';') return provider::FailedWith(ProfileCause::kKeyLikeComment);
  if (first != keyName.end() && *first == '[') return provider::FailedWith(ProfileCause::kKeyLikeHeader);
  return provider::kDone;
}

}  // namespace platform
