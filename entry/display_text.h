// The one-line form of a connection entry shown in the server dialog, with the password masked.
#pragma once
#include <cstddef>

#include "entry/connection_entry.h"

inline constexpr size_t kDisplayTextSize = 256;  // the dialog's description buffer: 255 characters and a NUL

// The display text of an entry text into out (kDisplayTextSize bytes).
void GetEntryDisplayText(const char* text, char* out);

// Composes the display text of an already masked entry into out (kDisplayTextSize bytes).
void FormatConnectionEntry(const ConnectionEntry* entry, char* out);
