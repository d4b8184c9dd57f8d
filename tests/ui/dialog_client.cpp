// A client as the users of the library are: it loads qlogin32.dll by name, takes GetLoginInfo and
// InputUsernamePassword by ordinal and calls one of them, while a watcher thread writes what the open
// dialog shows (title, items, selection, description, the hidden button, the resource module in use)
// to the report, so a test that types into the window can check what a person would have seen.
//   dialog_client REPORT login APP FILE
//   dialog_client REPORT credentials PROMPT
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/dialog_window.h"
#include "tests/support/guarded_buffer.h"

namespace {

using GetLoginInfoFn = int(__stdcall*)(void*, const char*, const char*, uint32_t*, char*, char*, char*);
using InputUsernamePasswordFn = int(__stdcall*)(void*, const char*, char*, char*);

constexpr char kUntouched[] = "untouched";
constexpr DWORD kPollMs = 40;
constexpr size_t kControlTextSize = 512;  // any control text of the two dialogs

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

// An export by ordinal, as the library's clients import it.
template <typename Function>
Function ExportAt(HMODULE library, int ordinal) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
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
  return line;
}

DWORD WINAPI WatchDialogs(void*) {
  std::string last;
  while (InterlockedCompareExchange(&g_done, 0, 0) == 0) {
    HWND dialog = FindVisibleDialog(g_mainThread);
    if (dialog != nullptr) {
      const std::string line = Snapshot(dialog);
      if (line != last) Report(line);
      last = line;
    }
    Sleep(kPollMs);
  }
  return 0;
}

std::string GuardLine(const char* name, const GuardedBuffer& buffer) {
  return std::string(name) + "=" + buffer.Text() + (buffer.GuardsIntact() ? "" : " OVERRUN");
}

int RunLogin(HMODULE library, const char* application, const char* file) {
  auto getLoginInfo = ExportAt<GetLoginInfoFn>(library, 3);
  if (getLoginInfo == nullptr) return 3;
  uint32_t signature = 0xDEADBEEF;
  GuardedBuffer connect(52, kUntouched), username(64, kUntouched), password(16, kUntouched);
  const int result =
      getLoginInfo(nullptr, application, file, &signature, connect.data(), username.data(), password.data());
  Report("result=" + std::to_string(result));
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
  Report(GuardLine("username", username));
  Report(GuardLine("code", code));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  g_report = std::fopen(argv[1], "wb");  // "\n" line ends, as the checks read them
  if (g_report == nullptr) return 2;
  InitializeCriticalSection(&g_reportLock);
  g_mainThread = GetCurrentThreadId();
  HMODULE library = LoadLibraryA("qlogin32.dll");
  if (library == nullptr) {
    Report("error=qlogin32.dll not loaded");
    return 3;
  }
  HANDLE watcher = CreateThread(nullptr, 0, WatchDialogs, nullptr, 0, nullptr);
  const std::string command = argv[2];
  int rc = 2;
  if (command == "login" && argc >= 5) rc = RunLogin(library, argv[3], argv[4]);
  if (command == "credentials") rc = RunCredentials(library, argv[3]);
  InterlockedExchange(&g_done, 1);
  WaitForSingleObject(watcher, INFINITE);
  CloseHandle(watcher);
  Report("done");
  std::fclose(g_report);
  FreeLibrary(library);
  return rc;
}
