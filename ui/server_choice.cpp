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

// The stored entry of server name, comment kept; empty for an empty name or one without entry.
void ReadServerEntry(const char* name, char* entry, size_t size) {
  entry[0] = '\0';
  if (name[0] != '\0') ReadProfileValue(kServersSection, name, 1, entry, static_cast<int>(size));
}

}  // namespace

void LoadServerEntry(const char* name) { ReadServerEntry(name, g_module.exchange, kExchangeSize); }

void DescribeServer(const char* name, char* description) {
  char entry[kValueSize];
  ReadServerEntry(name, entry, sizeof entry);
  GetEntryDisplayText(entry, description);
}

bool AcceptServerChoice(const char* name) {
  bool moved = true;
  if (name[0] != '\0' && !EntryIsLongerThanValue(name)) {
    moved = MoveProfileValueLast(kServersSection, name, g_module.exchange, GetProfilePath());
  }
  SplitComment(g_module.exchange);
  return moved;
}

void CancelServerChoice() { g_module.exchange[0] = '\0'; }
