// The DLL start-up code of the library, seen from a client through a probe DLL linked with it: the
// image can have its thread notifications switched off, static constructors run at each load and
// destructors at each unload, exceptions are caught inside the module, and unloading leaves no handler
// of the static runtime behind (winpthreads adds a vectored exception handler at process attach).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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
  const char* kinds[] = {"thrown by the module's own code", "thrown inside the C++ runtime",
                         "allocation failure"};
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(catches(kind), 1) << kinds[kind];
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

}  // namespace
