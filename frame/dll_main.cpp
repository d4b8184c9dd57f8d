// The DLL entry point: switch off thread notifications on attach, and nothing else. All module state
// is filled on first use, and nothing is released or saved on detach.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
