/* A client as the old database programs are: it links nothing of the library, loads qlogin32.dll by
 * name from wherever Windows finds it, and calls it by ordinal. Prints where the module was found and
 * the encoded password of "abc" (EncryptPswd, ordinal 2), as "FIELD=VALUE" lines; exits 1 when the
 * library or the ordinal cannot be found. */
#include <stdio.h>
#include <windows.h>

typedef int(WINAPI* TextToTextFn)(const char*, char*);
typedef void (*AnyFn)(void);

int main(void) {
  HMODULE library = LoadLibraryA("qlogin32.dll");
  if (library == NULL) {
    printf("LoadLibrary=error %lu\n", (unsigned long)GetLastError());
    return 1;
  }
  char path[MAX_PATH];
  if (GetModuleFileNameA(library, path, sizeof path) == 0) path[0] = '\0';
  printf("Module=%s\n", path);
  /* Through a generic function type: FARPROC's return type differs between x86 and x64. */
  TextToTextFn encrypt_pswd = (TextToTextFn)(AnyFn)GetProcAddress(library, MAKEINTRESOURCEA(2));
  if (encrypt_pswd == NULL) {
    printf("Ordinal2=missing\n");
    return 1;
  }
  char code[7];
  printf("Length=%d\n", encrypt_pswd("abc", code));
  printf("EncryptPswd abc=%s\n", code);
  FreeLibrary(library);
  return 0;
}
