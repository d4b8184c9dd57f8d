// Walks the thread's top-level windows for the first visible one of the dialog box class.
#include "tests/support/dialog_window.h"

#include <cstring>

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kClassNameSize = 16;  // the dialog class and room to tell it from longer names

BOOL CALLBACK TakeDialog(HWND window, LPARAM found) {
  char className[kClassNameSize] = "";
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, kDialogClass) != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND FindVisibleDialog(DWORD thread) {
  HWND dialog = nullptr;
  EnumThreadWindows(thread, TakeDialog, reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}
