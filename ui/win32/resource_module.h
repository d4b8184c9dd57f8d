// The localized resource module and the dialog call sequence around it, on Windows.
#pragma once
#include <windows.h>

// Loads the first resource module beside the library (qlogin32<LNG>.dll, LNG the locale's abbreviated
// language name) for the user's locale, its language's default locale and the neutral locale, in that
// order. Null when none loads: the caller then uses the library's own templates.
HMODULE LoadResourceModule();

// Releases a module that LoadResourceModule gave; null and the library itself are left alone.
void FreeResourceModule(HMODULE module);

// The dialog call sequence: resource module (or the library itself), the modal dialog templateId with
// proc owned by owner, the module released whatever the result. The exchange buffer is the caller's.
// Returns DialogBoxParamA's result; -1 (as for a dialog that cannot be created) without trying when
// the process's window station is not visible.
int RunDialogFromResources(int templateId, HWND owner, DLGPROC proc);

// Moves dialog to (free space) * factor on the primary screen, without resizing or activating it.
void PlaceDialog(HWND dialog, double fx, double fy);
