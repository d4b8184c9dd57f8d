// The DLL start-up code of the library, seen from a client through a probe DLL linked with it: the
// image can have its thread notifications switched off, static constructors run at each load and
// destructors at each unload, exceptions are caught inside the module, and unloading leaves nothing of
// the static runtime behind: no exception handler, and no TLS index, handle or memory taken by a load
// or by the threads that threw inside the module.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "process_figures.h"

namespace {

using ProbeConstructedFn = int (*)();
using ProbeCatchesFn = int (*)(int);

constexpr char kProbe[] = "startup_probe.dll";

std::string UnloadMark() {
  char value[8] = "";
  GetEnvironmentVariableA("QL_PROBE_UNLOADED", value, sizeof value);
  return value;
}

// A continuable exception that the client raises itself, and its own last handler for it.
constexpr DWORD kClientException = 0xE0514C31;

LONG CALLBACK ContinueClientException(EXCEPTION_POINTERS* info) {
  return info->ExceptionRecord->ExceptionCode == kClientException ? EXCEPTION_CONTINUE_EXECUTION
                                                                  : EXCEPTION_CONTINUE_SEARCH;
}

// Loads the probe, checks it, makes it throw and catch every kind, and unloads it.
// The three kinds the probe throws and catches.
constexpr const char* kKinds[] = {"thrown by the module's own code", "thrown inside the C++ runtime",
                                  "allocation failure"};

void LoadUseAndUnload() {
  ASSERT_TRUE(SetEnvironmentVariableA("QL_PROBE_UNLOADED", nullptr));
  HMODULE probe = LoadLibraryA(kProbe);
  ASSERT_NE(probe, nullptr) << "error " << GetLastError();
  SetLastError(ERROR_SUCCESS);
  EXPECT_TRUE(DisableThreadLibraryCalls(probe)) << "error " << GetLastError();
  auto constructed = reinterpret_cast<ProbeConstructedFn>(
      reinterpret_cast<void*>(GetProcAddress(probe, "ProbeConstructed")));
  auto catches =
      reinterpret_cast<ProbeCatchesFn>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeCatches")));
  ASSERT_NE(constructed, nullptr);
  ASSERT_NE(catches, nullptr);
  EXPECT_EQ(constructed(), 300) << "the static constructor did not run";
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(catches(kind), 1) << kKinds[kind];
  EXPECT_EQ(UnloadMark(), "") << "destroyed while loaded";
  ASSERT_TRUE(FreeLibrary(probe));
  EXPECT_EQ(UnloadMark(), "1") << "the static destructor did not run at unload";
}

TEST(DllStartup, ConstructsCatchesAndDestroysAtEveryLoad) {
  for (int i = 0; i < 50 && !HasFailure(); ++i) LoadUseAndUnload();
}

// A handler left registered by an unloaded module would be called, in code no longer mapped, for the
// next exception anywhere in the process.
TEST(DllStartup, UnloadLeavesNoExceptionHandlerBehind) {
  LoadUseAndUnload();
  void* handler = AddVectoredExceptionHandler(0, ContinueClientException);
  ASSERT_NE(handler, nullptr);
  RaiseException(kClientException, 0, 0, nullptr);
  RemoveVectoredExceptionHandler(handler);
  SUCCEED() << "the exception came back to the client";
}

DWORD WINAPI ThrowEveryKind(void* catches) {
  DWORD caught = 0;
  for (int kind = 0; kind < 3; ++kind)
    caught += static_cast<DWORD>(reinterpret_cast<ProbeCatchesFn>(catches)(kind));
  return caught;
}

// Each load, two threads throw inside the module and end while it is loaded, and the loading thread
// throws too; a per-load or per-thread record of the runtime that outlived the unload would show here.
TEST(DllStartup, LoadsAndThrowingThreadsLeaveNothingBehind) {
  constexpr int kWarmUp = 3;
  constexpr int kLoads = 300;
  constexpr SIZE_T kPrivateBytesSlack = 64 * 1024;  // the allocator's own; a kept record is far more
  ProcessFigures start{};
  for (int load = 0; load < kWarmUp + kLoads && !HasFailure(); ++load) {
    if (load == kWarmUp) start = TakeProcessFigures();
    HMODULE probe = LoadLibraryA(kProbe);
    ASSERT_NE(probe, nullptr) << "error " << GetLastError();
    void* catches = reinterpret_cast<void*>(GetProcAddress(probe, "ProbeCatches"));
    ASSERT_NE(catches, nullptr);
    for (int thread = 0; thread < 2; ++thread) {
      HANDLE handle = CreateThread(nullptr, 0, ThrowEveryKind, catches, 0, nullptr);
      ASSERT_NE(handle, nullptr);
      WaitForSingleObject(handle, INFINITE);
      DWORD caught = 0;
      GetExitCodeThread(handle, &caught);
      CloseHandle(handle);
      EXPECT_EQ(caught, 3u) << "load " << load;
    }
    EXPECT_EQ(ThrowEveryKind(catches), 3u) << "load " << load;
    ASSERT_TRUE(FreeLibrary(probe));
  }
  const ProcessFigures end = TakeProcessFigures();
  EXPECT_EQ(end.nextTlsIndex, start.nextTlsIndex) << "TLS indexes kept by unloaded copies";
  EXPECT_EQ(end.handles, start.handles) << "handles kept by unloaded copies";
  EXPECT_LE(end.privateBytes, start.privateBytes + kPrivateBytesSlack)
      << "private bytes grew from " << start.privateBytes << " to " << end.privateBytes;
}

}  // namespace
