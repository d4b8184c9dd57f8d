// Brush and colour handling shared by the two dialog procedures.
#include "ui/win32/dialog_colours.h"

namespace {
constexpr COLORREF kLightGrey = RGB(192, 192, 192);  // 0x00C0C0C0
}

void MakeDialogBrush(uint32_t* colour, void** brush) {
  ReleaseDialogBrush(brush);
  *colour = kLightGrey;
  *brush = CreateSolidBrush(kLightGrey);
}

INT_PTR AnswerControlColour(WPARAM deviceContext, uint32_t colour, void* brush) {
  SetBkColor(reinterpret_cast<HDC>(deviceContext), colour);
  return reinterpret_cast<INT_PTR>(brush);
}

void ReleaseDialogBrush(void** brush) {
  if (*brush != nullptr) DeleteObject(static_cast<HGDIOBJ>(*brush));
  *brush = nullptr;
}
