// Finding the dialog a thread shows, for tests that answer the library's dialogs in-process.
#pragma once
#include <windows.h>

// The first visible dialog box (window class "#32770") of the thread, or null when it shows none.
HWND FindVisibleDialog(DWORD thread);
