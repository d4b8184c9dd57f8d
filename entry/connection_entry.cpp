// The connection entry parser: one "Servers" value split into its six fields. The order of the steps
// decides what an entry that ends early yields, so it follows the grammar from left to right.
#include "entry/connection_entry.h"

#include <cstring>

#include "base/text_copy.h"
#include "profile/text_routines.h"

namespace {

// Ends text at its first sep and returns what followed, trimmed; the empty text when there is no sep.
// The returned text lies inside text's buffer, so it stays valid as long as the work buffer does.
char* CutAt(char* text, char sep) {
  char* found = std::strchr(text, sep);
  if (found == nullptr) return text + std::strlen(text);
  *found = '\0';
  char* rest = found + 1;
  TrimText(rest);
  return rest;
}

// Trims field in place and copies it into the record's field of size bytes (cut to size - 1).
void StoreField(char* dst, size_t size, char* field) {
  TrimText(field);
  CopyText(dst, size, field);
}

}  // namespace

bool IsTcpOrPipe(const char* protocol) {
  return SameTextIgnoringCase(protocol, "TCP") || SameTextIgnoringCase(protocol, "PIPE");
}

void ParseConnectionEntry(const char* text, ConnectionEntry* entry) {
  std::memset(entry, 0, sizeof(*entry));
  char work[kEntryTextSize];
  CopyText(work, text);
  if (work[0] == '\0') return;

  CopyText(entry->description, SplitComment(work));
  if (work[0] == '\0') return;

  char* rest = CutAt(work, ':');
  StoreField(entry->protocol, kProtocolSize, work);
  UpperCaseText(entry->protocol);
  if (rest[0] == '\0') return;

  char* server = rest;
  rest = CutAt(server, ':');
  TrimText(server);
  char* port = std::strchr(server, ',');
  if (port != nullptr) {
    *port++ = '\0';
    StoreField(entry->port, kPortSize, port);
  } else if (IsTcpOrPipe(entry->protocol)) {
    CopyText(entry->port, kDefaultPort);
  }
  StoreField(entry->host, kHostSize, server);
  if (rest[0] == '\0') return;

  char* username = rest;
  rest = CutAt(username, ':');
  StoreField(entry->username, kUsernameSize, username);
  if (rest[0] == '\0') return;
  CopyText(entry->password, rest);
}
