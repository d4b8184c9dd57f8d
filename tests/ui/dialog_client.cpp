// A client as the users of the library are: it loads qlogin32.dll by name, takes GetLoginInfo and
// InputUsernamePassword by ordinal and calls one of them, while a watcher thread writes what the open
// dialog shows (title, items, selection, description, the hidden button, the resource module in use,
// where the window stands, the colours it answers for its background and texts, whether it is the
// active window) to the report, and after the call which resource modules are still loaded, so a test
// that types into the window can check what a person would have seen. Like a desktop with a taskbar,
// the client's work area is smaller than the screen.
//   dialog_client REPORT login APP FILE [other-window]
//   dialog_client REPORT credentials PROMPT [other-window]
// With other-window a second top-level window of the client stands in the screen's top-left corner,
// for the test to switch to and back.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/dialog_window.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/library_exports.h"

namespace {

constexpr char kUntouched[] = "untouched";
constexpr DWORD kPollMs = 40;
constexpr size_t kControlTextSize = 512;         // any control text of the two dialogs
constexpr UINT kAnswerLimitMs = 2000;            // a dialog that does not answer a colour message is hung
constexpr COLORREF kUnsetColour = RGB(1, 2, 3);  // a text background no dialog sets
constexpr int kTaskbarBand = 48;                 // what the work area leaves out at the left and bottom

FILE* g_report = nullptr;
CRITICAL_SECTION g_reportLock;
DWORD g_mainThread = 0;
volatile LONG g_done = 0;

void Report(const std::string& line) {
  EnterCriticalSection(&g_reportLock);
  std::fprintf(g_report, "%s\n", line.c_str());
  std::fflush(g_report);
  LeaveCriticalSection(&g_reportLock);
}

std::string ControlText(HWND dialog, int id) {
  char text[kControlTextSize] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string ComboItems(HWND dialog) {
  std::string items;
  const LRESULT count = SendDlgItemMessageA(dialog, 1000, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char item[kControlTextSize] = "";
    if (SendDlgItemMessageA(dialog, 1000, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof item))
      continue;
    SendDlgItemMessageA(dialog, 1000, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    if (i > 0) items += '|';
    items += item;
  }
  return items;
}

std::string ResourceModules() {
  std::string modules;
  for (const char* name : {"qlogin32dea.dll", "qlogin32deu.dll"}) {
    if (GetModuleHandleA(name) != nullptr) modules += std::string(modules.empty() ? "" : ",") + name;
  }
  return modules.empty() ? "own" : modules;
}

std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(colour));
  return text;
}

// What the dialog answers to a colour message for control, as the system sends it while painting: the
// text background it sets and the colour of the brush it returns ("background/brush"), or "system"
// when both are the system's window colour, as the system's own dialog handling answers.
std::string ColourAnswer(HWND dialog, UINT message, HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetBkColor(dc, kUnsetColour);
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control),
                      SMTO_NORMAL, kAnswerLimitMs, &answer);
  const COLORREF background = GetBkColor(dc);
  DeleteDC(dc);
  LOGBRUSH brush{};
  if (answer == 0 || GetObjectA(reinterpret_cast<HGDIOBJ>(answer), sizeof brush, &brush) != sizeof brush)
    return "none";
  if (background == kUnsetColour) return "brush-only/" + Hex(brush.lbColor);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  if (background == window && brush.lbColor == window) return "system";
  return Hex(background) + "/" + Hex(brush.lbColor);
}

// The answers for the dialog itself, each kind of control (all its controls must agree, else "mixed").
std::string Colours(HWND dialog) {
  std::string statics, edits;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = "";
    GetClassNameA(child, className, sizeof className);
    std::string* kind = _stricmp(className, "Static") == 0 ? &statics
                        : _stricmp(className, "Edit") == 0 ? &edits
                                                           : nullptr;
    if (kind == nullptr) continue;
    const std::string answer =
        ColourAnswer(dialog, kind == &statics ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, child);
    *kind = kind->empty() || *kind == answer ? answer : "mixed";
  }
  std::string line = " colours=dialog:" + ColourAnswer(dialog, WM_CTLCOLORDLG, dialog) + ",static:" + statics;
  if (!edits.empty()) line += ",edit:" + edits;
  return line;
}

std::string Placement(HWND dialog) {
  RECT window{};
  GetWindowRect(dialog, &window);
  return " at=" + std::to_string(window.left) + "," + std::to_string(window.top) +
         " size=" + std::to_string(window.right - window.left) + "," +
         std::to_string(window.bottom - window.top) +
         " screen=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," +
         std::to_string(GetSystemMetrics(SM_CYSCREEN));
}

std::string Snapshot(HWND dialog) {
  char title[kControlTextSize] = "";
  GetWindowTextA(dialog, title, sizeof title);
  std::string line = std::string("dialog title=") + title + " module=" + ResourceModules();
  HWND edit = GetDlgItem(dialog, 1001);
  if (edit != nullptr) {
    line += " application=" + ControlText(dialog, 1005) + " items=" + ComboItems(dialog) +
            " selected=" + ControlText(dialog, 1000) + " description=" + ControlText(dialog, 1006) +
            " edit=" + (IsWindowVisible(edit) ? "visible" : "hidden") + "," +
            (IsWindowEnabled(edit) ? "enabled" : "disabled");
  } else {
    line += " prompt=" + ControlText(dialog, 1010);
  }
  return line + Placement(dialog) + Colours(dialog) +
         " active=" + (GetForegroundWindow() == dialog ? "yes" : "no");
}

// The server dialog's hidden "Edit..." pressed as its button would (the test cannot click a hidden
// button): the report tells whether the dialog is still open a moment later.
void PressEdit(HWND dialog) {
  HWND edit = GetDlgItem(dialog, 1001);
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), reinterpret_cast<LPARAM>(edit),
                      SMTO_NORMAL, kAnswerLimitMs, &answer);
  Sleep(500);
  Report(std::string("after-edit=") + (IsWindow(dialog) && IsWindowVisible(dialog) ? "open" : "closed"));
}

DWORD WINAPI WatchDialogs(void*) {
  std::string last;
  bool pressEdit = GetEnvironmentVariableA("QL_PRESS_EDIT", nullptr, 0) != 0;
  while (InterlockedCompareExchange(&g_done, 0, 0) == 0) {
    HWND dialog = FindVisibleDialog(g_mainThread);
    if (dialog != nullptr) {
      const std::string line = Snapshot(dialog);
      if (line != last) Report(line);
      last = line;
      if (pressEdit && GetDlgItem(dialog, 1001) != nullptr) {
        pressEdit = false;
        PressEdit(dialog);
      }
    }
    Sleep(kPollMs);
  }
  return 0;
}

std::string GuardLine(const char* name, const GuardedBuffer& buffer) {
  return std::string(name) + "=" + buffer.Text() + (buffer.GuardsIntact() ? "" : " OVERRUN");
}

// A plain top-level window of the client in the screen's top-left corner, clear of the centred dialog.
HWND ShowOtherWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "QloginOtherWindow";
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(0, windowClass.lpszClassName, "Other window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      200, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
  Report(std::string("other-window=") + (window != nullptr ? "shown" : "failed"));
  return window;
}

// Leaves a band at the left and the bottom out of the work area, as a taskbar does, so that a dialog
// centred on the work area would stand elsewhere than one centred on the screen. Gives the old area.
RECT NarrowWorkArea() {
  RECT old{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &old, 0);
  RECT narrowed = old;
  narrowed.left += kTaskbarBand;
  narrowed.bottom -= kTaskbarBand;
  SystemParametersInfoA(SPI_SETWORKAREA, 0, &narrowed, 0);
  RECT now{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &now, 0);
  Report("workarea=" + std::to_string(now.left) + "," + std::to_string(now.top) + "," +
         std::to_string(now.right) + "," + std::to_string(now.bottom));
  return old;
}

int RunLogin(HMODULE library, const char* application, const char* file) {
  auto getLoginInfo = ExportAt<GetLoginInfoFn>(library, 3);
  if (getLoginInfo == nullptr) return 3;
  uint32_t signature = 0xDEADBEEF;
  GuardedBuffer connect(52, kUntouched), username(64, kUntouched), password(16, kUntouched);
  const int result =
      getLoginInfo(nullptr, application, file, &signature, connect.data(), username.data(), password.data());
  Report("result=" + std::to_string(result));
  Report("modules-after=" + ResourceModules());
  Report("signature=" + std::to_string(signature));
  Report(GuardLine("connect", connect));
  Report(GuardLine("username", username));
  Report(GuardLine("password", password));
  return 0;
}

int RunCredentials(HMODULE library, const char* prompt) {
  auto input = ExportAt<InputUsernamePasswordFn>(library, 7);
  if (input == nullptr) return 3;
  GuardedBuffer username(256, kUntouched), code(7, kUntouched);
  const int result = input(nullptr, prompt, username.data(), code.data());
  Report("result=" + std::to_string(result));
  Report("modules-after=" + ResourceModules());
  Report(GuardLine("username", username));
  Report(GuardLine("code", code));
  return 0;
}

}  // namespace

// Started as "VuvAzo.exe" (a copy beside the library), the program stands in for the client manager
// that the server dialog's "Edit..." starts: it leaves a mark beside itself and ends.
bool StandInForTheClientManager() {
  char path[MAX_PATH] = "";
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string self(path, length);
  const size_t slash = self.find_last_of('\\');
  if (_stricmp(self.c_str() + slash + 1, "VuvAzo.exe") != 0) return false;
  FILE* mark = std::fopen((self.substr(0, slash + 1) + "client-manager-started").c_str(), "wb");
  if (mark != nullptr) std::fclose(mark);
  return true;
}

int main(int argc, char** argv) {
  if (StandInForTheClientManager()) return 0;
  if (argc < 4) return 2;
  g_report = std::fopen(argv[1], "wb");  // "\n" line ends, as the checks read them
  if (g_report == nullptr) return 2;
  InitializeCriticalSection(&g_reportLock);
  g_mainThread = GetCurrentThreadId();
  HMODULE library = LoadLibraryA(kLibraryFile);
  if (library == nullptr) {
    Report("error=qlogin32.dll not loaded");
    return 3;
  }
  HANDLE watcher = CreateThread(nullptr, 0, WatchDialogs, nullptr, 0, nullptr);
  const std::string command = argv[2];
  int rc = 2;
  const RECT workArea = NarrowWorkArea();
  HWND other = nullptr;
  const int lastArgument = command == "login" ? 5 : 4;  // other-window comes after the command's own
  if (argc > lastArgument && std::string(argv[lastArgument]) == "other-window") other = ShowOtherWindow();
  if (command == "login" && argc >= 5) rc = RunLogin(library, argv[3], argv[4]);
  if (command == "credentials") rc = RunCredentials(library, argv[3]);
  InterlockedExchange(&g_done, 1);
  WaitForSingleObject(watcher, INFINITE);
  if (other != nullptr) DestroyWindow(other);
  SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<RECT*>(&workArea), 0);
  CloseHandle(watcher);
  Report("done");
  std::fclose(g_report);
  FreeLibrary(library);
  return rc;
}
