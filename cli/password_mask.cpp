// Passwords hidden in the tool's output. The password comes from the entry's own split and parse, and
// the display text from the dialog's own composer, never from a second reading of the grammar.
#include "cli/password_mask.h"

#include "base/text_copy.h"
#include "entry/connection_entry.h"
#include "entry/display_text.h"

std::string MaskedPassword(const char* password, bool show) {
  if (show || password[0] == '\0') return password;
  return kPasswordMask;
}

std::string MaskedEntryText(const std::string& text) {
  char work[kEntryTextSize];
  EntryFields fields;
  SplitConnectionEntry(text.c_str(), work, &fields);
  const std::string password = fields.password;
  if (password.empty()) return text;
  // A value read without its comment and trimmed ends with its password, the entry's last field.
  if (text.size() >= password.size() &&
      text.compare(text.size() - password.size(), password.size(), password) == 0)
    return text.substr(0, text.size() - password.size()) + kPasswordMask;
  return MaskedDisplayText(text);  // a value whose password is not last: shown as the dialog shows it
}

std::string MaskedDisplayText(const std::string& text) {
  char display[kDisplayTextSize];
  ConnectionEntry entry;
  ParseConnectionEntry(text.c_str(), &entry);
  if (entry.password[0] == '\0') {
    GetEntryDisplayText(text.c_str(), display);
  } else {
    CopyText(entry.password, kPasswordMask);
    FormatConnectionEntry(&entry, display);
  }
  return display;
}
