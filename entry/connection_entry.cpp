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

const char kNoField[] = "";

}  // namespace

bool IsTcpOrPipe(const char* protocol) {
  return SameTextIgnoringCase(protocol, "TCP") || SameTextIgnoringCase(protocol, "PIPE");
}

void SplitConnectionEntry(const char* text, char* work, EntryFields* fields) {
  *fields = EntryFields{kNoField, kNoField, nullptr, kNoField, kNoField, kNoField, false};
  CopyText(work, kEntryTextSize, text);
  if (work[0] == '\0') return;

  fields->description = SplitComment(work);
  if (work[0] == '\0') return;

  char* rest = CutAt(work, ':');
  TrimText(work);
  fields->protocol = work;
  if (rest[0] == '\0') return;

  char* server = rest;
  rest = CutAt(server, ':');
  fields->serverReached = true;
  if (char* comma = std::strchr(server, ',')) {
    *comma = '\0';
    TrimText(comma + 1);
    fields->port = comma + 1;
  }
  TrimText(server);
  fields->host = server;
  if (rest[0] == '\0') return;

  char* username = rest;
  rest = CutAt(username, ':');
  TrimText(username);
  fields->username = username;
  fields->password = rest;
}

void ParseConnectionEntry(const char* text, ConnectionEntry* entry) {
  char work[kEntryTextSize];
  EntryFields fields;
  SplitConnectionEntry(text, work, &fields);
  std::memset(entry, 0, sizeof(*entry));  // every byte of the record defined, not only the texts
  CopyText(entry->protocol, fields.protocol);
  UpperCaseText(entry->protocol);
  CopyText(entry->host, fields.host);
  if (fields.port != nullptr) {
    CopyText(entry->port, fields.port);
  } else {
    CopyText(entry->port, fields.serverReached && IsTcpOrPipe(entry->protocol) ? kDefaultPort : "");
  }
  CopyText(entry->username, fields.username);
  CopyText(entry->password, fields.password);
  CopyText(entry->description, fields.description);
}
