/* A program built against the installed development package: the header from the include folder, the
 * library found through pkg-config or find_package(qlogin32). Prints one encoded password. */
#include <qlogin32.h>
#include <stdio.h>

int main(void) {
  char code[7];
  if (EncryptPswd("abc", code) != 6 || WEP() != 1) return 1;
  printf("%s\n", code);
  return 0;
}
