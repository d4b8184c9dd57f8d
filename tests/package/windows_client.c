/* A Windows client as a deployer builds one from the zip: compiled against sdk/qlogin32.h, linked with
 * sdk/qlogin32.lib, run beside the packaged DLLs. Prints one encoded password and the version resource
 * of each DLL named on the command line, as "FILE FIELD=VALUE" lines, for the checking script. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "qlogin32.h"

static const char* const kFields[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                                      "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};

static int PrintVersion(const char* file) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(file, &handle);
  if (size == 0) {
    printf("%s: no version resource (error %lu)\n", file, (unsigned long)GetLastError());
    return 1;
  }
  void* data = malloc(size);
  if (data == NULL || !GetFileVersionInfoA(file, 0, size, data)) {
    printf("%s: GetFileVersionInfo failed\n", file);
    free(data);
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  if (VerQueryValueA(data, "\\", (void**)&fixed, &length) && fixed != NULL) {
    printf("%s Fixed=%lu.%lu.%lu.%lu\n", file, (unsigned long)HIWORD(fixed->dwFileVersionMS),
           (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS),
           (unsigned long)LOWORD(fixed->dwFileVersionLS));
  }
  for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; i++) {
    char query[80];
    char* value = NULL;
    snprintf(query, sizeof query, "\\StringFileInfo\\040904B0\\%s", kFields[i]);
    if (VerQueryValueA(data, query, (void**)&value, &length) && value != NULL) {
      printf("%s %s=%s\n", file, kFields[i], value);
    }
  }
  free(data);
  return 0;
}

int main(int argc, char** argv) {
  char code[7];
  int failures = 0;
  if (EncryptPswd("abc", code) != 6 || WEP() != 1) failures++;
  printf("EncryptPswd abc=%s\n", code);
  for (int i = 1; i < argc; i++) failures += PrintVersion(argv[i]);
  return failures == 0 ? 0 : 1;
}
