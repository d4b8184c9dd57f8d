// The light grey of both dialogs: made at initialisation, answered to the colour messages, and
// released when the dialog is destroyed so no brush outlives its dialog.
#pragma once
#include <windows.h>

#include <cstdint>

// Sets colour to light grey and brush to a new solid brush of it, releasing any brush left over.
void MakeDialogBrush(uint32_t* colour, void** brush);

// The answer to WM_CTLCOLORDLG and WM_CTLCOLORSTATIC: text background in colour, the brush.
INT_PTR AnswerControlColour(WPARAM deviceContext, uint32_t colour, void* brush);

// Deletes the brush and forgets its handle.
void ReleaseDialogBrush(void** brush);
