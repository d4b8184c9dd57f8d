// A client whose window station nobody sees (a service, a scheduled task): its process's station has no
// WSF_VISIBLE, so a dialog there would wait for ever for keys that never come. GetLoginInfo and
// InputUsernamePassword, loaded by name and called by ordinal, return at once with the value and the
// outputs of a dialog that cannot be created.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/guarded_buffer.h"
#include "tests/support/library_exports.h"
#include "tests/support/login_buffers.h"
#include "tests/support/profile_folder.h"

namespace {

// A dialog shown where nobody sees it never ends: the call counts as hung after this long.
constexpr DWORD kReturnLimitMs = 15000;
constexpr int kDialogFailed = -1;  // DialogBoxParamA's value for a dialog that cannot be created

constexpr char kDesktop[] = "Default";  // of the hidden station

bool StationIsVisible(HWINSTA station) {
  USEROBJECTFLAGS flags{};
  return GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE) != 0;
}

DWORD WINAPI CallOnThread(void* call) {
  // A handle of the thread's own: Wine closes a thread's desktop handle when the thread ends.
  HDESK desktop = OpenDesktopA(kDesktop, 0, FALSE, GENERIC_ALL);
  if (desktop == nullptr || !SetThreadDesktop(desktop)) return 1;
  (*static_cast<const std::function<void()>*>(call))();
  return 0;
}

// Runs call on a thread of the hidden station's desktop. False when it has not returned within the
// limit; the thread then stays blocked and the library stays loaded until the process ends.
bool CallOnHiddenDesktop(const std::function<void()>& call) {
  HANDLE thread =
      CreateThread(nullptr, 0, CallOnThread, const_cast<std::function<void()>*>(&call), 0, nullptr);
  if (thread == nullptr) return false;
  const bool returned = WaitForSingleObject(thread, kReturnLimitMs) == WAIT_OBJECT_0;
  DWORD exitCode = 1;
  if (returned) GetExitCodeThread(thread, &exitCode);
  CloseHandle(thread);
  return returned && exitCode == 0;
}

class HiddenStation : public ::testing::Test {
 protected:
  // The process moves to a station and desktop of its own, as a service's process has them.
  static void SetUpTestSuite() {
    HWINSTA station = CreateWindowStationA("QloginHiddenStation", 0, WINSTA_ALL_ACCESS, nullptr);
    ASSERT_NE(station, nullptr) << "error " << GetLastError();
    ASSERT_FALSE(StationIsVisible(station)) << "a new station should not be visible";
    ASSERT_TRUE(StationIsVisible(GetProcessWindowStation())) << "the client's own station should be";
    ASSERT_TRUE(SetProcessWindowStation(station)) << "error " << GetLastError();
    ASSERT_NE(CreateDesktopA(kDesktop, nullptr, nullptr, 0, GENERIC_ALL, nullptr), nullptr)
        << "error " << GetLastError();
    // Never freed: a call that did not return may still be inside.
    library_ = LoadLibraryA(kLibraryFile);
    ASSERT_NE(library_, nullptr) << "error " << GetLastError();
  }

  static inline HMODULE library_ = nullptr;
};

TEST_F(HiddenStation, GetLoginInfoEndsAsForADialogThatCannotStart) {
  struct Row {
    const char* label;
    const char* profile;
    bool signed_;  // the "Brontel" section has a key: the file's signature is written as for Cancel
  };
  const Row rows[] = {
      {"no Brontel section", "[Servers]\r\nA=TCP:db1,1972:dbuser:pw\r\n", false},
      {"a list of servers", "[Brontel]\r\nMServer=A,B\r\n[Servers]\r\nA=TCP:db1:u:p\r\nB=VXD:h\r\n", true},
  };
  auto getLoginInfo = ExportAt<GetLoginInfoFn>(library_, 3);
  ASSERT_NE(getLoginInfo, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(row.profile);
    LoginBuffers out;
    int result = 0;
    ASSERT_TRUE(CallOnHiddenDesktop([&] {
      result = getLoginInfo(nullptr, "Ledger", ProfileFile().c_str(), &out.signature, out.connect.data(),
                            out.username.data(), out.password.data());
    })) << "GetLoginInfo did not return";
    EXPECT_EQ(out.Report(result), std::to_string(kDialogFailed) + "||||intact");
    EXPECT_EQ(out.signature != kSignatureUnset, row.signed_);
  }
}

TEST_F(HiddenStation, InputUsernamePasswordLeavesTheOutputsAlone) {
  auto inputUsernamePassword = ExportAt<InputUsernamePasswordFn>(library_, 7);
  ASSERT_NE(inputUsernamePassword, nullptr);
  GuardedBuffer username(64, "previous");
  GuardedBuffer code(7, "ABCDEF");
  int result = 0;
  ASSERT_TRUE(CallOnHiddenDesktop([&] {
    result = inputUsernamePassword(nullptr, "Password for Ledger", username.data(), code.data());
  })) << "InputUsernamePassword did not return";
  EXPECT_EQ(result, kDialogFailed);
  EXPECT_TRUE(username.Untouched());
  EXPECT_TRUE(code.Untouched());
}

}  // namespace
