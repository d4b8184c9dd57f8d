// The DLL's own start-up code, linked in place of the C runtime's DLL start-up object. That object
// always brings the runtime's static TLS support (the _tls_used directory of tlssup), and Windows
// refuses DisableThreadLibraryCalls for a module whose image has a TLS directory, so every thread of a
// client would still run through the library. This entry point does for the library what the runtime's
// did: fix up pseudo relocations, run the TLS callbacks of the static runtime for process attach and
// detach (winpthreads adds a vectored exception handler at attach and must remove it at detach), run
// the static constructors (gcc lists them in .ctors; __main runs them, the unwinder's frame table
// registration among them, and registers the destructors with atexit), and at unload run what was
// registered with atexit, in reverse order, and give back what the static runtime keeps for good
// (runtime_release.cpp). Thread attach and detach are switched off by DllMain, so
// nothing runs per thread.
#include <windows.h>
// After windows.h, which defines what it needs.
#include <corecrt_startup.h>

#include <cstdint>

#include "frame/runtime_release.h"

extern "C" {
void __main(void);                              // the runtime's constructor runner (libmingw32)
void _pei386_runtime_relocator(void);           // the runtime's pseudo-relocation fix-up (libmingw32)
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);  // the module's own (the library's: dll_main.cpp)
}

namespace {

// Bounds of the TLS callback table: the linker sorts the .CRT$XL* sections by name, so the static
// runtime's callbacks (.CRT$XLB to .CRT$XLY) fall between these two.
__attribute__((section(".CRT$XLA"), used)) PIMAGE_TLS_CALLBACK tlsCallbacksBegin = nullptr;
__attribute__((section(".CRT$XLZ"), used)) PIMAGE_TLS_CALLBACK tlsCallbacksEnd = nullptr;

void RunTlsCallbacks(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  // Addresses as numbers: the table spans several objects, which pointer arithmetic may not cross.
  const uintptr_t end = reinterpret_cast<uintptr_t>(&tlsCallbacksEnd);
  for (uintptr_t at = reinterpret_cast<uintptr_t>(&tlsCallbacksBegin) + sizeof(PIMAGE_TLS_CALLBACK); at < end;
       at += sizeof(PIMAGE_TLS_CALLBACK)) {
    const PIMAGE_TLS_CALLBACK callback = *reinterpret_cast<const volatile PIMAGE_TLS_CALLBACK*>(at);
    if (callback != nullptr) callback(instance, reason, reserved);
  }
}

// Functions registered with atexit by this module: its static destructors and the unwinder's frame
// table release. They run when the module is unloaded, not at the process's exit.
_onexit_table_t exitFunctions;

}  // namespace

// The one atexit of this module: the runtime's (msvcrt's) would run these functions at the process's
// exit, after the module may have been unloaded.
extern "C" int __cdecl atexit(_PVFV function) {
  return _register_onexit_function(&exitFunctions, reinterpret_cast<_onexit_t>(function));
}

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    _pei386_runtime_relocator();
    _initialize_onexit_table(&exitFunctions);
    StartThreadExceptionRecords();
    RunTlsCallbacks(instance, reason, reserved);
    __main();
  }
  DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH) {
    _execute_onexit_table(&exitFunctions);
    RunTlsCallbacks(instance, reason, reserved);
    ReleaseRuntimeResources();
  }
  return TRUE;
}
