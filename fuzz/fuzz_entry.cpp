// The connection entry parser and the display text on any text of up to 300 bytes: every field ends
// within its width, nothing is written outside the record, the display text stays within its buffer.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "entry/connection_entry.h"
#include "entry/display_text.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/guarded_buffer.h"

namespace {

inline constexpr size_t kMaxInput = 300;  // longer than the 255 characters an entry is taken to

// The record in a guarded buffer of its size (it holds only characters): ASan does not see a field
// overflowing into the next one, nor past the record inside the buffer's block; the guards do.
static_assert(alignof(ConnectionEntry) == 1);
ConnectionEntry* RecordIn(GuardedBuffer& buffer) { return reinterpret_cast<ConnectionEntry*>(buffer.data()); }

void RequireTerminated(const char* field, size_t width, const char* message) {
  fuzz::Require(std::memchr(field, '\0', width) != nullptr, message);
}

void CheckEntry(GuardedBuffer& g) {
  fuzz::Require(g.GuardsIntact(), "write outside the record");
  const ConnectionEntry& e = *RecordIn(g);
  RequireTerminated(e.protocol, kProtocolSize, "protocol not terminated within its width");
  RequireTerminated(e.host, kHostSize, "host not terminated within its width");
  RequireTerminated(e.port, kPortSize, "port not terminated within its width");
  RequireTerminated(e.username, kUsernameSize, "username not terminated within its width");
  RequireTerminated(e.password, kPasswordSize, "password not terminated within its width");
  RequireTerminated(e.description, kDescriptionSize, "description not terminated within its width");
  for (const char* p = e.protocol; *p != '\0'; ++p)
    fuzz::Require(*p < 'a' || *p > 'z', "protocol not upper case");
}

void CheckDisplay(const GuardedBuffer& g) {
  fuzz::Require(g.GuardsIntact(), "write outside the 256-byte display text");
  fuzz::Require(std::memchr(g.data(), '\0', kDisplayTextSize) != nullptr, "display text not terminated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at a NUL, as a caller's text is

  GuardedBuffer parsed(sizeof(ConnectionEntry));
  ParseConnectionEntry(text.c_str(), RecordIn(parsed));
  CheckEntry(parsed);

  GuardedBuffer shown(kDisplayTextSize);
  GetEntryDisplayText(text.c_str(), shown.data());
  CheckDisplay(shown);
  // The composer on its own, over a record of any field texts up to their full widths.
  GuardedBuffer anyRecord(sizeof(ConnectionEntry), '\0');
  ConnectionEntry& any = *RecordIn(anyRecord);
  size_t from = 0;
  for (auto [field, width] : {std::pair{any.protocol, kProtocolSize},
                              {any.host, kHostSize},
                              {any.port, kPortSize},
                              {any.username, kUsernameSize},
                              {any.password, kPasswordSize},
                              {any.description, kDescriptionSize}}) {
    const size_t n = std::min(width - 1, size - from);
    std::memcpy(field, data + from, n);
    from += n;
  }
  GuardedBuffer composed(kDisplayTextSize);
  FormatConnectionEntry(&any, composed.data());
  CheckDisplay(composed);
  return 0;
}
