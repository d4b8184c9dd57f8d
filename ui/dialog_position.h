// Where a dialog goes on the screen: the arithmetic of PlaceDialog, apart from the window services.
#pragma once

struct DialogPosition {
  int x;
  int y;
};

// x = (desktop width - window width) * fx and y likewise, truncated toward zero; the desktop's own
// origin is not added. A factor equal to zero, or not a number, counts as 0.5 (centred); others,
// negative or above 1, are used as they are. Results beyond the int range are held at its ends.
DialogPosition ComputeDialogPosition(int desktopWidth, int desktopHeight, int windowWidth, int windowHeight,
                                     double fx, double fy);
