// The server choice without its window: reading the selected server's entry, and what OK and Cancel do
// to the exchange buffer and the profile file. The Windows dialog and the terminal chooser share it.
#pragma once
#include <cstddef>

#include "entry/display_text.h"
#include "profile/profile_names.h"

// The application name as the dialog uses it for its key: the prefix, the name and a NUL fit 128 bytes.
inline constexpr size_t kApplicationKeySize = 128;
inline constexpr size_t kShownApplicationMax = kApplicationKeySize - 1 - kApplicationKeyPrefixLength;
inline constexpr size_t kServerNameSize = 256;  // a combo box item: 255 characters and a NUL

// Selection: reads the entry of server name from "Servers", comment kept, into the exchange buffer. An
// empty name, or one without entry, leaves it empty.
void LoadServerEntry(const char* name);

// The display text (password masked) of server name's entry into description (kDisplayTextSize
// bytes), empty for an empty name or one without entry; the exchange buffer is left alone.
void DescribeServer(const char* name, char* description);

// OK: rewrites the entry of name with the exchange buffer's text as the last key of "Servers" (an
// empty name, or one without entry, writes nothing; an entry longer than the exchange buffer is left
// where it stands, since writing back what was read of it would cut it), then cuts the comment off the
// exchange buffer into the comment buffer. False when the entry could not be moved (it is kept); the
// buffers are the same either way.
bool AcceptServerChoice(const char* name);

// Cancel: the exchange buffer becomes the empty text.
void CancelServerChoice();
