// A server's connection entry: protocol:host,port:username:password;description, parsed into six
// fixed-width fields. A field text longer than its field is cut to the field's width minus one.
#pragma once
#include <cstddef>

inline constexpr size_t kEntryTextSize = 256;  // entries are read into 256-byte buffers

struct ConnectionEntry {
  char protocol[16];      // upper case after parsing: TCP, PIPE, VXD or any other text
  char host[32];
  char port[16];          // "6001" when a TCP or PIPE entry names no port
  char username[64];
  char password[16];      // exactly as written in the entry
  char description[128];  // everything after the first ';'
};

// Fills every field of entry from text (at most 255 characters are taken); never fails.
void ParseConnectionEntry(const char* text, ConnectionEntry* entry);
