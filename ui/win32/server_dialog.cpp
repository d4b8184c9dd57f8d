// The server selection dialog (template 101): the application's servers in a drop-down list, the
// selected entry's description with its password masked, OK and Cancel, and the hidden "Edit..." that
// starts the client manager.
#include <windows.h>

#include "entry/display_text.h"
#include "platform/platform.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/string_list.h"
#include "resources/resource_ids.h"
#include "state/module_state.h"
#include "ui/dialogs.h"
#include "ui/offered_servers.h"
#include "ui/server_choice.h"
#include "ui/win32/dialog_colours.h"
#include "ui/win32/resource_module.h"

namespace {

constexpr const char* kClientManager = "VuvAzo.exe";
constexpr size_t kShownApplicationSize = kShownApplicationMax + 1;  // the name as its key uses it, and a NUL

void FillComboBox(HWND dialog, int control, StringList list) {
  SendDlgItemMessageA(dialog, control, CB_RESETCONTENT, 0, 0);
  const int32_t count = GetStringListCount(list);
  for (int32_t i = 0; i < count; ++i) {
    StringListItemText item(list, i);
    SendDlgItemMessageA(dialog, control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text()));
  }
}

// The combo box's text, the selected server's name; the empty text when nothing is selected or the
// name is longer than the name buffer holds, since a name cut to fit would name another server (or
// none) and OK would write it into [Servers].
void ReadSelectedServer(HWND dialog, char (&name)[kServerNameSize]) {
  name[0] = '\0';
  const LRESULT whole = SendDlgItemMessageA(dialog, IDC_SERVER_COMBO, WM_GETTEXTLENGTH, 0, 0);
  if (whole <= 0 || static_cast<size_t>(whole) >= sizeof name) return;
  const LRESULT length =
      SendDlgItemMessageA(dialog, IDC_SERVER_COMBO, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
  if (length <= 0) name[0] = '\0';
}

void ShowServerDescription(HWND dialog) {
  char name[kServerNameSize];
  ReadSelectedServer(dialog, name);
  LoadServerEntry(name);
  char description[kDisplayTextSize];
  GetEntryDisplayText(g_module.exchange, description);
  SetDlgItemTextA(dialog, IDC_SERVER_DESCRIPTION, description);
}

// Rebuilt at every activation, so entries edited meanwhile (by the client manager) show at once.
void FillServerList(HWND dialog) {
  char application[kShownApplicationSize];
  if (GetDlgItemTextA(dialog, IDC_SERVER_APPLICATION, application, sizeof application) == 0) {
    application[0] = '\0';
  }
  StringList list = ListOfferedServers(application);
  FillComboBox(dialog, IDC_SERVER_COMBO, list);
  SendDlgItemMessageA(dialog, IDC_SERVER_COMBO, CB_SETCURSEL, 0, 0);
  ShowServerDescription(dialog);
  FreeStringList(list);
}

void InitServerDialog(HWND dialog) {
  PlaceDialog(dialog, 0.5, 0.5);
  MakeDialogBrush(&g_module.serverDialogBrush);
  SetDlgItemTextA(dialog, IDC_SERVER_APPLICATION, g_module.exchange);
  const uint32_t readonly =
      platform::GetPrivateProfileIntA(kBrontelSection, kReadonlyKey, 0, GetProfilePath());
  EnableWindow(GetDlgItem(dialog, IDC_SERVER_EDIT), readonly == 0);
}

void OnServerCommand(HWND dialog, int id, int code) {
  if (id == IDOK && code == BN_CLICKED) {
    char name[kServerNameSize];
    ReadSelectedServer(dialog, name);
    AcceptServerChoice(name);
    EndDialog(dialog, 1);
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    CancelServerChoice();
    EndDialog(dialog, 2);
  } else if (id == IDC_SERVER_COMBO && code == CBN_SELCHANGE) {
    ShowServerDescription(dialog);
  } else if (id == IDC_SERVER_EDIT && code == BN_CLICKED) {
    WinExec(kClientManager, SW_RESTORE);  // not waited for; the dialog re-reads the file on return
  }
}

INT_PTR CALLBACK ServerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitServerDialog(dialog);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) FillServerList(dialog);
      return FALSE;
    case WM_COMMAND:
      OnServerCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return AnswerControlColour(wParam, g_module.serverDialogBrush);
    case WM_DESTROY:
      ReleaseDialogBrush(&g_module.serverDialogBrush);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int RunServerDialog(void* owner) {
  return RunDialogFromResources(IDD_SERVER_DIALOG, static_cast<HWND>(owner), ServerDialogProc);
}
