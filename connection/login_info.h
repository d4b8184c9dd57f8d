// GetLoginInfo's logic, on every platform: the automatic resolution first; when the profile file does
// not settle the server, the server dialog and the connect string of the entry the user chose.
#pragma once
#include <cstddef>
#include <cstdint>

#include "entry/connection_entry.h"

// The whole GetLoginInfo. The texts are assembled in buffers of 52, 64 and 16 bytes and copied out
// whole, cut to those sizes. When the resolution settles a server whose entry gives no connect string
// (no entry, or an unknown protocol), the connect string is the empty text: the caller gets no text
// it could mistake for a connection. Cancel and a dialog that cannot start give three empty texts.
// Null texts read as empty (a null file signs as 0); null outputs are skipped.
// Returns 1 when resolved or chosen, else the dialog's result (2 for Cancel, -1 or 0 on failure).
int RunGetLoginInfo(void* owner, const char* application, const char* file, uint32_t* signature,
                    char* connect, char* username, char* password);
