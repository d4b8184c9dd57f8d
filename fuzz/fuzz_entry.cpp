// The connection entry parser and the display text on any text of up to 300 bytes: every field ends
// within its width, nothing is written outside the record, the display text stays within its buffer.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "entry/connection_entry.h"
#include "entry/display_text.h"
#include "fuzz/fuzz_support.h"

namespace {

inline constexpr size_t kMaxInput = 300;  // longer than the 255 characters an entry is taken to

// The record between guard bytes: ASan does not see a field overflowing into the next one.
struct GuardedEntry {
  unsigned char before[fuzz::kGuardSize];
  ConnectionEntry entry;
  unsigned char after[fuzz::kGuardSize];
};

struct GuardedDisplay {
  unsigned char before[fuzz::kGuardSize];
  char text[kDisplayTextSize];
  unsigned char after[fuzz::kGuardSize];
};

void RequireTerminated(const char* field, size_t width, const char* message) {
  fuzz::Require(std::memchr(field, '\0', width) != nullptr, message);
}

void CheckEntry(const GuardedEntry& g) {
  fuzz::CheckGuard(g.before, sizeof g.before, "write before the record");
  fuzz::CheckGuard(g.after, sizeof g.after, "write after the record");
  const ConnectionEntry& e = g.entry;
  RequireTerminated(e.protocol, kProtocolSize, "protocol not terminated within its width");
  RequireTerminated(e.host, kHostSize, "host not terminated within its width");
  RequireTerminated(e.port, kPortSize, "port not terminated within its width");
  RequireTerminated(e.username, kUsernameSize, "username not terminated within its width");
  RequireTerminated(e.password, kPasswordSize, "password not terminated within its width");
  RequireTerminated(e.description, kDescriptionSize, "description not terminated within its width");
  for (const char* p = e.protocol; *p != '\0'; ++p)
    fuzz::Require(*p < 'a' || *p > 'z', "protocol not upper case");
}

void CheckDisplay(const GuardedDisplay& g) {
  fuzz::CheckGuard(g.before, sizeof g.before, "write before the display text");
  fuzz::CheckGuard(g.after, sizeof g.after, "write past the 256-byte display text");
  fuzz::Require(std::memchr(g.text, '\0', kDisplayTextSize) != nullptr, "display text not terminated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at a NUL, as a caller's text is

  GuardedEntry parsed;
  std::memset(&parsed, fuzz::kGuardByte, sizeof parsed);
  ParseConnectionEntry(text.c_str(), &parsed.entry);
  CheckEntry(parsed);

  GuardedDisplay shown;
  std::memset(&shown, fuzz::kGuardByte, sizeof shown);
  GetEntryDisplayText(text.c_str(), shown.text);
  CheckDisplay(shown);
  // The composer on its own, over a record of any field texts up to their full widths.
  GuardedEntry any;
  std::memset(&any, fuzz::kGuardByte, sizeof any);
  std::memset(&any.entry, 0, sizeof any.entry);
  size_t from = 0;
  for (auto [field, width] : {std::pair{any.entry.protocol, kProtocolSize},
                              {any.entry.host, kHostSize},
                              {any.entry.port, kPortSize},
                              {any.entry.username, kUsernameSize},
                              {any.entry.password, kPasswordSize},
                              {any.entry.description, kDescriptionSize}}) {
    const size_t n = std::min(width - 1, size - from);
    std::memcpy(field, data + from, n);
    from += n;
  }
  std::memset(&shown, fuzz::kGuardByte, sizeof shown);
  FormatConnectionEntry(&any.entry, shown.text);
  CheckDisplay(shown);
  return 0;
}
