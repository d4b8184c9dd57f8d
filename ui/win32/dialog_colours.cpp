// Brush and colour handling shared by the two dialog procedures.
#include "ui/win32/dialog_colours.h"

namespace {
constexpr COLORREF kLightGrey = RGB(192, 192, 192);  // 0x00C0C0C0
}

void MakeDialogBrush(void** brush) {
  ReleaseDialogBrush(brush);
  *brush = CreateSolidBrush(kLightGrey);
}

INT_PTR AnswerControlColour(WPARAM deviceContext, void* brush) {
  SetBkColor(reinterpret_cast<HDC>(deviceContext), kLightGrey);
  return reinterpret_cast<INT_PTR>(brush);
}

void ReleaseDialogBrush(void** brush) {
  if (*brush != nullptr) DeleteObject(static_cast<HGDIOBJ>(*brush));
  *brush = nullptr;
}
