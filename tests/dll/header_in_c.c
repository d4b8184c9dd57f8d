/* The public header as a C client sees it: it compiles as strict C99, and a program built against it
 * links with the library (the import library of QLOGIN32.dll, or libqlogin32.so) and gets answers. */
#include <stdio.h>

#include "qlogin32.h"

int main(void) {
  char code[7]; /* six code characters and the NUL */
  int failures = 0;
  if (WEP() != 1) {
    puts("FAIL: WEP() did not return 1");
    failures++;
  }
  if (EncryptPswd("abc", code) != 6) {
    puts("FAIL: EncryptPswd(\"abc\") did not return 6");
    failures++;
  }
  return failures == 0 ? 0 : 1;
}
