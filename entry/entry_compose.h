// Writing a connection entry: the fields joined in the grammar the parser reads, checked by reading the
// text back, so that the parser stays the one statement of the grammar.
#pragma once

#include "entry/connection_entry.h"

// The fields of an entry to write, as the user gave them; an empty port of a TCP or PIPE entry is
// written as none (the default port then applies).
struct EntryTexts {
  const char* protocol;
  const char* host;
  const char* port;
  const char* username;
  const char* password;
  const char* description;
};

// Why an entry was not composed: the first field that would not read back as given ("protocol",
// "host", ..., or "entry" for the whole text), and the most characters it may have when it is too long
// (0 when it holds a separator the grammar would split it at, or blanks at its ends, which reading
// trims). field is null when the entry was composed.
struct EntryRefusal {
  const char* field = nullptr;
  size_t maxLength = 0;
};

// Composes protocol:host,port:username:password ; description into out (kEntryTextSize bytes), leaving
// out the parts that are empty at the end, when the text reads back as exactly these fields and fits
// the 255 characters a read takes; otherwise out is empty and the refusal says why.
EntryRefusal ComposeConnectionEntry(const EntryTexts& fields, char* out);
