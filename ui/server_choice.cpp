// The portable half of the server selection: the same profile reads and writes whichever side asks.
#include "ui/server_choice.h"

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/text_routines.h"
#include "state/module_state.h"

namespace {

constexpr size_t kOverlongProbeSize =
    kValueSize + 1;  // one byte more than a value buffer: shows a longer entry

// True when the stored entry of name has more characters than a value buffer holds.
bool EntryIsLongerThanValue(const char* name) {
  char probe[kOverlongProbeSize];
  const uint32_t length =
      platform::GetPrivateProfileStringA(kServersSection, name, "", probe, sizeof probe, GetProfilePath());
  return length >= kValueSize;
}

}  // namespace

void SelectServer(const char* name, char* description) {
  g_module.exchange[0] = '\0';
  if (name[0] != '\0') ReadProfileValue(kServersSection, name, 1, g_module.exchange, kExchangeSize);
  GetEntryDisplayText(g_module.exchange, description);
}

void AcceptServerChoice(const char* name) {
  if (name[0] != '\0' && !EntryIsLongerThanValue(name)) {
    WriteProfileValue(kServersSection, name, g_module.exchange, GetProfilePath());
  }
  SplitComment(g_module.exchange);
}

void CancelServerChoice() { g_module.exchange[0] = '\0'; }
