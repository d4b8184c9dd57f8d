// The Win32 dialogs' widths, driven in-process: the test calls the DLL's exports (taken by ordinal)
// while a timer on the same thread finds the dialog, sets its controls' texts as a program can (past
// what the fields would take by typing, since they do not scroll) and presses OK.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

#include "codec/password_code.h"
#include "import_watch.h"
#include "login_limits.h"
#include "profile/profile_limits.h"
#include "resources/resource_ids.h"
#include "tests/support/dialog_window.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/library_exports.h"
#include "tests/support/profile_folder.h"

namespace {

constexpr UINT kTimerMs = 50;              // how often the timer looks for the dialog
constexpr size_t kControlTextSize = 1024;  // more than any control text here

// What the timer does once it finds the dialog; it then stops.
std::function<void(HWND)> g_script;
UINT_PTR g_timer = 0;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindVisibleDialog(GetCurrentThreadId());
  if (dialog == nullptr || !g_script) return;
  KillTimer(nullptr, g_timer);
  auto script = std::move(g_script);
  g_script = nullptr;
  script(dialog);
}

// Runs call with script applied to the dialog it shows.
template <typename Call>
int WithDialog(std::function<void(HWND)> script, Call call) {
  g_script = std::move(script);
  g_timer = SetTimer(nullptr, 0, kTimerMs, OnTimer);
  const int result = call();
  KillTimer(nullptr, g_timer);
  g_script = nullptr;
  return result;
}

void PressOk(HWND dialog) { SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); }

// Selects the first offered server as a person does, which the dialog answers with its description.
void ChooseFirstServer(HWND dialog) {
  SendDlgItemMessageA(dialog, IDC_SERVER_COMBO, CB_SETCURSEL, 0, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SERVER_COMBO, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_SERVER_COMBO)));
  PressOk(dialog);
}

class DialogLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadLibraryA(kLibraryFile);
    ASSERT_NE(library_, nullptr);
  }
  static void TearDownTestSuite() { FreeLibrary(library_); }

  template <typename Fn>
  static Fn Export(WORD ordinal) {
    return ExportAt<Fn>(library_, ordinal);
  }

  std::string ChooseFirst(const std::string& application) {
    LoginBuffers out;
    uint32_t signature = 0;
    const int result = WithDialog(ChooseFirstServer, [&] {
      return Export<GetLoginInfoFn>(3)(nullptr, application.c_str(), nullptr, &signature, out.connect.data(),
                                       out.username.data(), out.password.data());
    });
    return out.Report(result);
  }

  static HMODULE library_;
};

HMODULE DialogLimits::library_ = nullptr;

}  // namespace

TEST_F(DialogLimits, InteractivePathCutsEachTextToTheCallersBuffer) {
  ExpectEachTextCutToItsBuffer([this](const std::string& application) { return ChooseFirst(application); });
}

TEST_F(DialogLimits, ServerDialogKeysTheApplicationByItsFirst119Characters) {
  ExpectApplicationKeyedByItsFirst119Characters(
      [this](const std::string& application) { return ChooseFirst(application); });
}

// A server name is read from the list into 256 bytes: one longer is taken as no choice, never cut to a
// name that OK would write into [Servers] as a key of its own.
TEST_F(DialogLimits, ServerNamesLongerThanTheirBufferAreNeverWritten) {
  for (size_t length : {254, 255, 256, 300}) {
    SCOPED_TRACE("server name of " + std::to_string(length) + " characters");
    const std::string profile = "[Servers]\r\nA=TCP:ha:ua\r\n" + Pattern(length) + "=TCP:hl:ul\r\n";
    WriteProfile(profile);  // the long name comes last, so it is offered first
    const bool fits = length < kValueSize;
    EXPECT_EQ(ChooseFirst("App"), fits ? "1|CN_IPTCP:hl[6001]|ul||intact" : "1||||intact");
    EXPECT_EQ(ReadProfile(), profile);
  }
}

TEST_F(DialogLimits, CredentialsKeepAtMost248UsernameCharactersAndA255CharacterPrompt) {
  char secretCode[kPasswordCodeSize];
  Export<EncryptFn>(1)("secret", secretCode);
  struct Row {
    size_t username;
    size_t prompt;
  } rows[] = {{247, 254}, {248, 255}, {249, 256}, {250, 257}, {1000, 1000}};
  for (const Row& row : rows) {
    SCOPED_TRACE("username " + std::to_string(row.username) + ", prompt " + std::to_string(row.prompt));
    std::string name = Pattern(row.username);
    for (char& c : name) c = static_cast<char>(c - 'a' + 'A');  // as the upper-case field keeps it
    const std::string prompt = Pattern(row.prompt, 'p');
    std::string shownPrompt;
    GuardedBuffer username(256);
    GuardedBuffer code(kPasswordCodeSize);
    const int result = WithDialog(
        [&](HWND dialog) {
          char text[kControlTextSize] = "";
          GetDlgItemTextA(dialog, IDC_CREDENTIALS_PROMPT, text, sizeof text);
          shownPrompt = text;
          SetDlgItemTextA(dialog, IDC_CREDENTIALS_USERNAME, name.c_str());
          SetDlgItemTextA(dialog, IDC_CREDENTIALS_PASSWORD, "secret");
          PressOk(dialog);
        },
        [&] {
          return Export<InputUsernamePasswordFn>(7)(nullptr, prompt.c_str(), username.data(), code.data());
        });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(username.Text(), name.substr(0, 248));
    EXPECT_EQ(code.Text(), std::string(secretCode));
    EXPECT_TRUE(username.GuardsIntact());
    EXPECT_TRUE(code.GuardsIntact());
    EXPECT_EQ(shownPrompt, prompt.substr(0, 255));
  }
}

// A profile folder too long for the 260-byte path leaves the library without a profile file. Then no
// profile call may reach Windows at all, whatever Windows makes of an empty file name: a session of
// settings reads and GetLoginInfo, whose dialog has nothing to offer and ends with OK, gives the
// defaults and the empty texts, and nothing is read or written anywhere.
TEST(UnreachableProfile, NoProfileCallReachesWindows) {
  const std::string folder = ProfileFolder() + "\\" + std::string(kPathSize, 'd');
  SetVariable("KORVAINI", folder.c_str());
  ASSERT_EQ(GetModuleHandleA(kLibraryFile), nullptr) << "the profile path is found once per load";
  HMODULE library = LoadLibraryA(kLibraryFile);
  ASSERT_NE(library, nullptr);
  auto exported = [library](WORD ordinal) { return ExportAt<void*>(library, ordinal); };
  {
    const ProfileCallWatch watch(library);
    ASSERT_TRUE(watch.Installed());
    GuardedBuffer text(16);
    EXPECT_EQ(
        reinterpret_cast<GetTarvoProfileStringFn>(exported(8))("Servers", "A", "dflt  ", text.data(), 16), 4);
    EXPECT_EQ(text.Text(), "dflt");
    EXPECT_EQ(reinterpret_cast<GetTarvoProfileIntFn>(exported(5))("Brontel", "Timeout", 7), 7);
    EXPECT_EQ(reinterpret_cast<NoArgumentFn>(exported(9))(), 0);
    GuardedBuffer map(64);
    EXPECT_EQ(reinterpret_cast<GetNamespaceMapFn>(exported(4))(map.data(), 64), 0);
    LoginBuffers out;
    uint32_t signature = 0;
    const int result = WithDialog(PressOk, [&] {
      return reinterpret_cast<GetLoginInfoFn>(exported(3))(nullptr, "Ledger", nullptr, &signature,
                                                           out.connect.data(), out.username.data(),
                                                           out.password.data());
    });
    EXPECT_EQ(out.Report(result), "1||||intact");
    std::string calls;
    for (const std::string& call : ProfileCallWatch::Calls()) calls += call + " ";
    EXPECT_EQ(calls, "") << "profile calls that reached Windows";
  }
  FreeLibrary(library);
  SetVariable("KORVAINI", ProfileFolder().c_str());
}
