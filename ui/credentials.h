// The credentials dialog's outcome: what its OK stores in the exchange buffer (shared by the Windows
// dialog and the terminal prompt), and the copy out to the caller of InputUsernamePassword.
#pragma once
#include <cstddef>

#include "codec/password_code.h"
#include "state/module_state.h"

// The longest username kept: it, its NUL, the code and the code's NUL fill the exchange buffer exactly
// (256 - 1 - 7 = 248). Longer input is cut to this length, never written past the buffer.
inline constexpr size_t kCredentialsUsernameMax = kExchangeSize - 1 - kPasswordCodeSize;
inline constexpr size_t kPlainPasswordSize = 256;  // the password field's text: 255 characters and a NUL
inline constexpr size_t kUsernameOutSize = 256;    // the caller's username buffer holds any username
inline constexpr size_t kPromptMax = kExchangeSize - 1;  // longer prompts are cut to the exchange buffer

// OK: writes username (cut to kCredentialsUsernameMax), a NUL, the code of password and a NUL into
// the exchange buffer, then wipes the plain password (passwordSize bytes).
void StoreCredentials(const char* username, char* password, size_t passwordSize);

// The whole InputUsernamePassword: the prompt (null reads as empty) into the exchange buffer, the
// credentials dialog, and on OK the username into username (kUsernameOutSize bytes) and the code into
// code (kPasswordCodeSize bytes). Any other result leaves both buffers untouched. Returns the result.
int RunInputUsernamePassword(void* owner, const char* prompt, char* username, char* code);
