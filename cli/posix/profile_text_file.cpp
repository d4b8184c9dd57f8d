// The check's parse on Linux: the provider's own, through its path rules and refusals (a FIFO is never
// opened, a link planted by another user never followed).
#include "cli/profile_text_file.h"

#include "platform/posix/provider/profile_source.h"

std::shared_ptr<const platform::provider::ParsedProfile> LoadProfileText(const std::string& path,
                                                                         platform::ProfileOutcome* why) {
  platform::provider::ProfilePath where;
  if (!platform::provider::ResolveProfilePath(path.c_str(), &where)) {
    *why = platform::ProfileCause::kNoFileName;
    return nullptr;
  }
  return platform::provider::LoadProfile(where, why);
}
