// The static C++ runtime (libstdc++, libgcc) assumes it lives as long as the process and keeps three
// things for good: the emergency pool for exceptions thrown when memory runs out, the semaphores of
// its locks (the unwinder's frame table lock, taken when the module's frames are registered at each
// load, and the locks of function-local statics), and each thread's record of the exceptions it is
// handling (kept in emulated thread-local storage: a TLS index per load, a block per thread, freed only
// through thread notifications, which the library switches off). Loaded and freed a thousand times by
// one client, that is a TLS index, handles and memory a thousand times. Here the module gives them back.
#include "frame/runtime_release.h"

#include <windows.h>

#include <exception>

namespace __gnu_cxx {
void __freeres() noexcept;  // libstdc++: frees the emergency exception pool
}

namespace {

// The runtime's lock semaphores: every CreateSemaphoreW of the module's code goes through
// CreateTrackedSemaphore (below), which notes the handle so that it can be closed at unload. The
// runtime creates a handful per load; one past the table stays open, as without this.
constexpr LONG kTrackedSemaphores = 32;
HANDLE trackedSemaphores[kTrackedSemaphores];
volatile LONG semaphoreCount = 0;

HANDLE WINAPI CreateTrackedSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                                     LPCWSTR name) {
  HANDLE semaphore =
      CreateSemaphoreExW(attributes, initialCount, maximumCount, name, 0, SEMAPHORE_ALL_ACCESS);
  if (semaphore != nullptr) {
    const LONG slot = InterlockedIncrement(&semaphoreCount) - 1;
    if (slot < kTrackedSemaphores) trackedSemaphores[slot] = semaphore;
  }
  return semaphore;
}

void CloseTrackedSemaphores() {
  const LONG count = semaphoreCount < kTrackedSemaphores ? semaphoreCount : kTrackedSemaphores;
  for (LONG i = 0; i < count; ++i) CloseHandle(trackedSemaphores[i]);
  semaphoreCount = 0;
}

// Each thread's record of the exceptions it is handling (the runtime's __cxa_eh_globals: the caught
// exceptions' stack and the count of uncaught ones), in a fiber-local slot whose callback frees the
// record when the thread ends, and every remaining one when the slot is freed at unload.
struct ExceptionRecord {
  void* caughtExceptions;
  unsigned int uncaughtExceptions;
};
DWORD exceptionRecordSlot = FLS_OUT_OF_INDEXES;
// For the one case that has no slot (FlsAlloc failed at load): a record shared by all threads.
ExceptionRecord sharedExceptionRecord;

void WINAPI FreeExceptionRecord(void* record) { HeapFree(GetProcessHeap(), 0, record); }

ExceptionRecord* ThisThreadsExceptionRecord() {
  if (exceptionRecordSlot == FLS_OUT_OF_INDEXES) return &sharedExceptionRecord;
  auto* record = static_cast<ExceptionRecord*>(FlsGetValue(exceptionRecordSlot));
  if (record == nullptr) {
    record =
        static_cast<ExceptionRecord*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ExceptionRecord)));
    // The runtime cannot throw or catch without it: as when its own thread-local record fails.
    if (record == nullptr || !FlsSetValue(exceptionRecordSlot, record)) std::terminate();
  }
  return record;
}

}  // namespace

// The module's code calls CreateSemaphoreW through this pointer in place of its import entry.
#if defined(_WIN64)
extern "C" decltype(&CreateSemaphoreW) createSemaphoreEntry asm("__imp_CreateSemaphoreW");
#else
extern "C" decltype(&CreateSemaphoreW) createSemaphoreEntry asm("__imp__CreateSemaphoreW@16");
#endif
decltype(&CreateSemaphoreW) createSemaphoreEntry = CreateTrackedSemaphore;

// In place of libstdc++'s (kept in emulated thread-local storage).
extern "C" void* __cxa_get_globals() noexcept { return ThisThreadsExceptionRecord(); }
extern "C" void* __cxa_get_globals_fast() noexcept { return ThisThreadsExceptionRecord(); }

bool StartThreadExceptionRecords() {
  exceptionRecordSlot = FlsAlloc(FreeExceptionRecord);
  return exceptionRecordSlot != FLS_OUT_OF_INDEXES;
}

void ReleaseRuntimeResources() {
  if (exceptionRecordSlot != FLS_OUT_OF_INDEXES) FlsFree(exceptionRecordSlot);
  exceptionRecordSlot = FLS_OUT_OF_INDEXES;
  __gnu_cxx::__freeres();
  CloseTrackedSemaphores();
}
