// The library in a client that loads it for each login and frees it after: thousands of loads in one
// process leave no TLS index, handle or memory behind, whether the calls ran on the loading thread or
// on threads that ended before the unload.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "process_figures.h"
#include "tests/support/library_exports.h"

namespace {

constexpr int kCycles = 2000;
// Loads before the first figures are taken: what the process itself sets up once for the first load
// of any module (the loader's and the C runtime's own tables) is not the library's to give back.
constexpr int kWarmUpCycles = 3;
// Heap growth that the process's allocator may keep for itself over all the cycles; a record kept for
// each load (a few hundred bytes) would pass it several times over.
constexpr SIZE_T kPrivateBytesSlack = 128 * 1024;

// One call of encrypt through its ordinal; true when it gave the code of a known password.
bool EncryptOnce(HMODULE library) {
  auto encryptFn = ExportAt<EncryptFn>(library, 1);
  if (encryptFn == nullptr) return false;
  char code[7] = "";
  return encryptFn("secret", code) == 0 && std::strlen(code) == 6;
}

DWORD WINAPI EncryptOnThread(void* library) { return EncryptOnce(static_cast<HMODULE>(library)) ? 0 : 1; }

// Load, call (on this thread, or on a thread of its own that ends before the unload), free.
::testing::AssertionResult Cycle(bool onOwnThread) {
  HMODULE library = LoadLibraryA(kLibraryFile);
  if (library == nullptr) return ::testing::AssertionFailure() << "LoadLibraryA: error " << GetLastError();
  bool called = false;
  if (onOwnThread) {
    HANDLE thread = CreateThread(nullptr, 0, EncryptOnThread, library, 0, nullptr);
    DWORD exitCode = 1;
    if (thread != nullptr) {
      WaitForSingleObject(thread, INFINITE);
      GetExitCodeThread(thread, &exitCode);
      CloseHandle(thread);
    }
    called = exitCode == 0;
  } else {
    called = EncryptOnce(library);
  }
  if (!FreeLibrary(library)) return ::testing::AssertionFailure() << "FreeLibrary: error " << GetLastError();
  if (!called) return ::testing::AssertionFailure() << "encrypt gave no code";
  return ::testing::AssertionSuccess();
}

class DllLifetime : public ::testing::TestWithParam<bool> {};

TEST_P(DllLifetime, LoadsAndFreesLeaveNothingBehind) {
  const bool onOwnThread = GetParam();
  for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_TRUE(Cycle(onOwnThread));
  const ProcessFigures start = TakeProcessFigures();
  for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(Cycle(onOwnThread)) << "cycle " << i;
  const ProcessFigures end = TakeProcessFigures();
  EXPECT_EQ(end.nextTlsIndex, start.nextTlsIndex) << "TLS indexes kept by freed copies of the library";
  EXPECT_EQ(end.handles, start.handles) << "handles kept by freed copies of the library";
  EXPECT_LE(end.privateBytes, start.privateBytes + kPrivateBytesSlack)
      << "private bytes grew from " << start.privateBytes << " to " << end.privateBytes;
}

INSTANTIATE_TEST_SUITE_P(CallingThread, DllLifetime, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "OnThreadsThatEnd" : "OnTheLoadingThread";
                         });

}  // namespace
