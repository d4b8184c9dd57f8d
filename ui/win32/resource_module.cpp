// Finding, loading and releasing the localized resource module, running a dialog from it, and placing
// the dialog on the screen. The order and the arithmetic live in the portable ui/ files.
#include "ui/win32/resource_module.h"

#include "profile/profile_limits.h"
#include "ui/dialog_position.h"
#include "ui/resource_locale.h"
#include "ui/win32/window_station.h"

namespace {

constexpr UINT kPlaceFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr int kDialogNotCreated = -1;  // DialogBoxParamA's value for a dialog it cannot create

HMODULE OwnModule() { return GetModuleHandleA(kLibraryFileName); }

}  // namespace

HMODULE LoadResourceModule() {
  char directory[kPathSize];
  const DWORD length = GetModuleFileNameA(OwnModule(), directory, sizeof directory);
  // A path cut at the buffer would name some other directory: then no localized module at all.
  if (length == 0 || length >= sizeof directory) return nullptr;
  directory[length] = '\0';
  KeepDirectory(directory);

  const LocaleSequence sequence = BuildLocaleSequence(GetUserDefaultLCID());
  for (uint32_t locale : sequence.locales) {
    char abbreviation[kAbbreviationSize] = {};
    // Without an abbreviation the candidate would be the library's own file name: skip the attempt.
    if (GetLocaleInfoA(locale, LOCALE_SABBREVLANGNAME, abbreviation, sizeof abbreviation) == 0) continue;
    char candidate[kPathSize];
    if (!ComposeCandidateName(directory, kResourceModulePattern, abbreviation, candidate, sizeof candidate))
      continue;
    HMODULE module = LoadLibraryExA(candidate, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module != nullptr) return module;
  }
  return nullptr;
}

void FreeResourceModule(HMODULE module) {
  if (module == nullptr || module == OwnModule()) return;
  FreeLibrary(module);
}

int RunDialogFromResources(int templateId, HWND owner, DLGPROC proc) {
  // Nobody could answer it: the call ends as when the dialog cannot be created, at once.
  if (!WindowStationIsVisible()) return kDialogNotCreated;
  HMODULE module = LoadResourceModule();
  if (module == nullptr) module = OwnModule();
  const INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), owner, proc, 0);
  FreeResourceModule(module);
  return static_cast<int>(result);
}

void PlaceDialog(HWND dialog, double fx, double fy) {
  RECT desktop;
  RECT window;
  if (!GetWindowRect(GetDesktopWindow(), &desktop) || !GetWindowRect(dialog, &window)) return;
  const DialogPosition position =
      ComputeDialogPosition(desktop.right - desktop.left, desktop.bottom - desktop.top,
                            window.right - window.left, window.bottom - window.top, fx, fy);
  SetWindowPos(dialog, nullptr, position.x, position.y, 0, 0, kPlaceFlags);
}
