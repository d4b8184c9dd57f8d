// The differential runner in the win32 build checks kernel32: under Wine it expects Wine's answers
// where they are known to differ, on Windows the Windows answers.
#include <windows.h>

#include "tests/provider/diff_host.h"

const char* HostName() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr ? "wine" : "windows";
}
