// The light grey of both dialogs: made at initialisation, answered to the colour messages, and
// released when the dialog is destroyed so no brush outlives its dialog.
#pragma once
#include <windows.h>

// Sets brush to a new solid light grey brush, releasing any brush left over.
void MakeDialogBrush(void** brush);

// The answer to WM_CTLCOLORDLG and WM_CTLCOLORSTATIC: text background light grey, the brush.
INT_PTR AnswerControlColour(WPARAM deviceContext, void* brush);

// Deletes the brush and forgets its handle.
void ReleaseDialogBrush(void** brush);
