/* A client linked by an MSVC-compatible linker (lld-link) against sdk/qlogin32.lib, with no C runtime:
 * its entry point's result is the process's exit status, 10 * EncryptPswd's length + WEP's 1. */
#include "qlogin32.h"

int __stdcall ClientEntry(void) {
  char code[7];
  return EncryptPswd("abc", code) * 10 + WEP();
}
