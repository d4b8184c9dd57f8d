#include "platform/profile_default.h"

namespace platform {

std::string_view ProfileDefaultText(const char* def) {
  std::string_view text = def != nullptr ? def : "";
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace platform
