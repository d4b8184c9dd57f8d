// The display text of the server dialog: an entry with a password is recomposed with the password
// masked; an entry without one is shown as stored. A composed text that does not fit is cut at the end.
#include "entry/display_text.h"

#include <cstring>

#include "base/text_copy.h"

namespace {

inline constexpr char kDescriptionSeparator[] = "   ; ";  // sets the description apart from the fields

}  // namespace

void GetEntryDisplayText(const char* text, char* out) {
  ConnectionEntry entry;
  ParseConnectionEntry(text, &entry);
  if (entry.password[0] == '\0') {
    CopyText(out, kDisplayTextSize, text);
    return;
  }
  std::memset(entry.password, '*', std::strlen(entry.password));
  FormatConnectionEntry(&entry, out);
}

void FormatConnectionEntry(const ConnectionEntry* entry, char* out) {
  CopyText(out, kDisplayTextSize, entry->protocol);
  if (IsTcpOrPipe(entry->protocol)) {
    AppendText(out, kDisplayTextSize, ":");
    AppendText(out, kDisplayTextSize, entry->host);
    AppendText(out, kDisplayTextSize, ",");
    AppendText(out, kDisplayTextSize, entry->port[0] != '\0' ? entry->port : kDefaultPort);
  } else if (entry->username[0] != '\0') {
    AppendText(out, kDisplayTextSize, ":");  // other protocols show an empty server field
  }
  if (entry->username[0] != '\0') {
    AppendText(out, kDisplayTextSize, ":");
    AppendText(out, kDisplayTextSize, entry->username);
    if (entry->password[0] != '\0') {
      AppendText(out, kDisplayTextSize, ":");
      AppendText(out, kDisplayTextSize, entry->password);
    }
  }
  if (entry->description[0] != '\0') {
    AppendText(out, kDisplayTextSize, kDescriptionSeparator);
    AppendText(out, kDisplayTextSize, entry->description);
  }
}
