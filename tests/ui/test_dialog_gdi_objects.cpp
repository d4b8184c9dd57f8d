// Both dialogs opened and cancelled 100 times each through qlogin32.dll, as a client calls them, with
// no GDI object left behind. A watcher thread finds each dialog as it shows, asks it for the brush it
// paints with (WM_CTLCOLORDLG, WM_CTLCOLORSTATIC) and cancels it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/dialog_window.h"
#include "tests/support/library_exports.h"
#include "tests/support/profile_folder.h"

namespace {

constexpr int kRounds = 100;
constexpr DWORD kPollMs = 5;
constexpr UINT kAnswerLimitMs = 5000;  // a dialog that does not answer a colour message within 5 s is hung
constexpr int kDescriptionId = 1006;   // a static control of the server dialog
constexpr int kPromptId = 1010;        // a static control of the credentials dialog
constexpr size_t kConnectSize = 52;
constexpr size_t kUsernameSize = 256;
constexpr size_t kPasswordSize = 16;
constexpr size_t kCodeSize = 7;  // six code characters and a NUL

// What the watcher saw of the dialog of the current round, under g_seenLock.
struct Seen {
  HWND dialog = nullptr;
  HGDIOBJ dialogBrush = nullptr;
  HGDIOBJ staticBrush = nullptr;
  DWORD dialogBrushType = 0;
};
Seen g_seen;
CRITICAL_SECTION g_seenLock;
DWORD g_testThread = 0;
volatile LONG g_stop = 0;

// The dialog's answer to a colour message, sent as the system sends it while painting.
HGDIOBJ ColourAnswer(HWND dialog, UINT message, HDC dc, HWND control) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control),
                      SMTO_NORMAL, kAnswerLimitMs, &answer);
  return reinterpret_cast<HGDIOBJ>(answer);
}

// Each shown dialog of the test thread, once: its brushes asked for, then cancelled as by its button.
// Window handles carry a generation count, so a new dialog never has the last one's handle.
DWORD WINAPI WatchDialogs(void*) {
  HWND last = nullptr;
  while (InterlockedCompareExchange(&g_stop, 0, 0) == 0) {
    HWND dialog = FindVisibleDialog(g_testThread);
    if (dialog != nullptr && dialog != last) {
      last = dialog;
      HWND label = GetDlgItem(dialog, kDescriptionId);
      if (label == nullptr) label = GetDlgItem(dialog, kPromptId);
      HDC dc = GetDC(dialog);
      Seen seen;
      seen.dialog = dialog;
      seen.dialogBrush = ColourAnswer(dialog, WM_CTLCOLORDLG, dc, dialog);
      seen.staticBrush = ColourAnswer(dialog, WM_CTLCOLORSTATIC, dc, label);
      seen.dialogBrushType = GetObjectType(seen.dialogBrush);
      ReleaseDC(dialog, dc);
      EnterCriticalSection(&g_seenLock);
      g_seen = seen;
      LeaveCriticalSection(&g_seenLock);
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    }
    Sleep(kPollMs);
  }
  return 0;
}

Seen TakeSeen() {
  EnterCriticalSection(&g_seenLock);
  const Seen seen = g_seen;
  g_seen = Seen{};
  LeaveCriticalSection(&g_seenLock);
  return seen;
}

// The process's count of GDI objects, or -1 where the system does not keep one (Wine 8 does not).
long GdiObjectCount() {
  SetLastError(ERROR_SUCCESS);
  const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  return count == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED ? -1 : static_cast<long>(count);
}

// A profile whose servers no rule settles, so GetLoginInfo always asks.
constexpr char kUnsettledProfile[] =
    "[Servers]\r\nA=TCP:hosta,1972:usera:pwa\r\nB=PIPE:hostb:userb:secret\r\n";

class DialogGdiObjects : public testing::Test {
 public:  // the test body takes the open functions by member pointer
  void SetUp() override {
    WriteProfile(kUnsettledProfile);
    library_ = LoadLibraryA(kLibraryFile);
    ASSERT_NE(library_, nullptr);
    getLoginInfo_ = ExportAt<GetLoginInfoFn>(library_, 3);
    inputUsernamePassword_ = ExportAt<InputUsernamePasswordFn>(library_, 7);
    ASSERT_NE(getLoginInfo_, nullptr);
    ASSERT_NE(inputUsernamePassword_, nullptr);
    InitializeCriticalSection(&g_seenLock);
    g_testThread = GetCurrentThreadId();
    InterlockedExchange(&g_stop, 0);
    watcher_ = CreateThread(nullptr, 0, WatchDialogs, nullptr, 0, nullptr);
    ASSERT_NE(watcher_, nullptr);
  }
  void TearDown() override {
    if (watcher_ != nullptr) {
      InterlockedExchange(&g_stop, 1);
      WaitForSingleObject(watcher_, INFINITE);
      CloseHandle(watcher_);
      DeleteCriticalSection(&g_seenLock);
    }
    if (library_ != nullptr) FreeLibrary(library_);
  }

  int OpenServerDialog() {
    uint32_t signature = 0;
    char connect[kConnectSize], username[kUsernameSize], password[kPasswordSize];
    return getLoginInfo_(nullptr, "Ledger", "x", &signature, connect, username, password);
  }
  int OpenCredentialsDialog() {
    char username[kUsernameSize] = "", code[kCodeSize] = "";
    return inputUsernamePassword_(nullptr, "Sign in", username, code);
  }

  HMODULE library_ = nullptr;
  GetLoginInfoFn getLoginInfo_ = nullptr;
  InputUsernamePasswordFn inputUsernamePassword_ = nullptr;
  HANDLE watcher_ = nullptr;
};

TEST_F(DialogGdiObjects, OpeningAndCancellingLeavesNoBrushAndNoObjectBehind) {
  struct Dialog {
    const char* label;
    int (DialogGdiObjects::*open)();
  };
  const Dialog dialogs[] = {
      {"server dialog", &DialogGdiObjects::OpenServerDialog},
      {"credentials dialog", &DialogGdiObjects::OpenCredentialsDialog},
  };
  // One round of each first: the system's own first-use objects (fonts, classes) stay for the process.
  for (const Dialog& dialog : dialogs) {
    ASSERT_EQ((this->*dialog.open)(), 2) << dialog.label;
    TakeSeen();
  }
  const long before = GdiObjectCount();
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.label);
    for (int round = 0; round < kRounds; ++round) {
      ASSERT_EQ((this->*dialog.open)(), 2) << "round " << round;
      const Seen seen = TakeSeen();
      ASSERT_NE(seen.dialog, nullptr) << "round " << round;
      // Open, the dialog painted with a live brush of its own, the same for its static controls.
      ASSERT_EQ(seen.dialogBrushType, static_cast<DWORD>(OBJ_BRUSH)) << "round " << round;
      ASSERT_EQ(seen.staticBrush, seen.dialogBrush) << "round " << round;
      // Closed, that brush is gone (Wine and Windows give a deleted handle no type, even if reused).
      ASSERT_EQ(GetObjectType(seen.dialogBrush), 0u) << "round " << round;
    }
  }
  const long after = GdiObjectCount();
  if (before < 0) {
    std::printf("GetGuiResources is not implemented here: the brush probe alone shows the leaks\n");
  } else {
    EXPECT_EQ(after, before) << "GDI objects of the process after " << kRounds << " rounds of each dialog";
  }
}

}  // namespace
