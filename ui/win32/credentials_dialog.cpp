// The credentials dialog (template 102): a prompt, an upper-case username field and a password field
// echoing '*'. The plain password is encoded at once and wiped; only its code leaves the dialog.
#include <windows.h>

#include "resources/resource_ids.h"
#include "state/module_state.h"
#include "ui/credentials.h"
#include "ui/dialogs.h"
#include "ui/win32/dialog_colours.h"
#include "ui/win32/resource_module.h"

namespace {

constexpr size_t kUsernameFieldSize = kCredentialsUsernameMax + 1;  // the longest kept username and a NUL

void InitCredentialsDialog(HWND dialog) {
  PlaceDialog(dialog, 0.5, 0.5);
  MakeDialogBrush(&g_module.credentialsDialogBrush);
  SetDlgItemTextA(dialog, IDC_CREDENTIALS_PROMPT, g_module.exchange);
  SendDlgItemMessageA(dialog, IDC_CREDENTIALS_PASSWORD, EM_SETPASSWORDCHAR, '*', 0);
}

void AcceptCredentials(HWND dialog) {
  char password[kPlainPasswordSize];
  if (GetDlgItemTextA(dialog, IDC_CREDENTIALS_PASSWORD, password, sizeof password) == 0) password[0] = '\0';
  char username[kUsernameFieldSize];
  if (GetDlgItemTextA(dialog, IDC_CREDENTIALS_USERNAME, username, sizeof username) == 0) username[0] = '\0';
  StoreCredentials(username, password, sizeof password);
}

INT_PTR CALLBACK CredentialsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitCredentialsDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
        AcceptCredentials(dialog);
        EndDialog(dialog, 1);
      } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);  // the exchange buffer keeps the prompt
      }
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return AnswerControlColour(wParam, g_module.credentialsDialogBrush);
    case WM_DESTROY:
      ReleaseDialogBrush(&g_module.credentialsDialogBrush);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int RunCredentialsDialog(void* owner) {
  return RunDialogFromResources(IDD_CREDENTIALS_DIALOG, static_cast<HWND>(owner), CredentialsDialogProc);
}
