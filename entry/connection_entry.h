// A server's connection entry: protocol:host,port:username:password;description, parsed into six
// fixed-width fields. A field text longer than its field is cut to the field's width minus one.
#pragma once
#include <cstddef>

inline constexpr size_t kEntryTextSize = 256;   // entries are read into 256-byte buffers
inline constexpr char kDefaultPort[] = "6001";  // the port of a TCP or PIPE entry that names none

// Field widths, terminator included: what the stored entries and the callers' buffers were sized for.
inline constexpr size_t kProtocolSize = 16;      // "TCP", "PIPE", "VXD" or another name up to 15
inline constexpr size_t kHostSize = 32;          // a host name of up to 31 characters
inline constexpr size_t kPortSize = 16;          // a port text of up to 15 characters
inline constexpr size_t kUsernameSize = 64;      // an account name of up to 63 characters
inline constexpr size_t kPasswordSize = 16;      // a password of up to 15 characters
inline constexpr size_t kDescriptionSize = 128;  // a description of up to 127 characters

struct ConnectionEntry {
  char protocol[kProtocolSize];  // upper case after parsing: TCP, PIPE, VXD or any other text
  char host[kHostSize];
  char port[kPortSize];  // "6001" when a TCP or PIPE entry names no port
  char username[kUsernameSize];
  char password[kPasswordSize];        // exactly as written in the entry
  char description[kDescriptionSize];  // everything after the first ';'
};

// True for the protocols that carry a host and port: "TCP" and "PIPE", letter case ignored.
bool IsTcpOrPipe(const char* protocol);

// The fields of an entry text, whole and trimmed, before they are fitted into a ConnectionEntry.
struct EntryFields {
  const char* protocol;  // as written, not yet upper case
  const char* host;
  const char* port;  // null when the server part holds no ','
  const char* username;
  const char* password;
  const char* description;  // the module's comment buffer, or the empty text
  bool serverReached;       // the text has a server part, so a TCP or PIPE entry gets the default port
};

// Splits text (at most 255 characters are taken) into fields that lie in work (kEntryTextSize bytes)
// or the comment buffer; a field the text does not reach is the empty text. The one reading of the
// grammar: ParseConnectionEntry fits these fields into the record, and the profile check measures them.
void SplitConnectionEntry(const char* text, char* work, EntryFields* fields);

// Fills every field of entry from text (at most 255 characters are taken); never fails. Parsing a
// non-empty text leaves its description in the module's comment buffer, so it is not re-entrant.
void ParseConnectionEntry(const char* text, ConnectionEntry* entry);
