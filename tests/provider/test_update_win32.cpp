// The update lock on Windows: a session mutex that orders this library's instances, held by the
// thread that made it (also nested), and the profile functions inside it left as Windows has them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr char kMutexName[] = "Local\\qlogin32.ProfileUpdate";

// Whether another thread (as another instance would) could take the update lock right now.
bool FreeForOthers() {
  bool free = false;
  std::thread other([&free] {
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, kMutexName);
    if (mutex == nullptr) {
      free = true;  // no one holds or waits: the mutex is gone with its last handle
      return;
    }
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    free = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (free) ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
  });
  other.join();
  return free;
}

TEST(ProfileUpdateWin32, HoldsOtherInstancesOffAndNestsOnItsThread) {
  const TempFolder folder;
  const std::string file = folder.PathOf("KORVA.INI");
  {
    platform::ProfileUpdate update(file.c_str());
    ASSERT_TRUE(update.Held());
    EXPECT_FALSE(FreeForOthers());
    {
      platform::ProfileUpdate inner(file.c_str());
      EXPECT_TRUE(inner.Held());
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer..", "once", file.c_str()));
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer..", nullptr, file.c_str()));
    }
    EXPECT_FALSE(FreeForOthers()) << "an inner update must not end the outer one";
  }
  EXPECT_TRUE(FreeForOthers());
}

}  // namespace
