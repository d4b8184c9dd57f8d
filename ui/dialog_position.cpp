// The placement arithmetic: free space times a factor, truncated toward zero.
#include "ui/dialog_position.h"

#include <climits>
#include <cmath>

namespace {

double EffectiveFactor(double factor) { return (factor == 0.0 || std::isnan(factor)) ? 0.5 : factor; }

// Converting a double outside the int range is undefined, and a huge factor makes one: hold the ends.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;  // no free space times an infinite factor
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

int Place(int desktopExtent, int windowExtent, double factor) {
  const double space = static_cast<double>(desktopExtent) - static_cast<double>(windowExtent);
  return TruncateToInt(space * EffectiveFactor(factor));
}

}  // namespace

DialogPosition ComputeDialogPosition(int desktopWidth, int desktopHeight, int windowWidth, int windowHeight,
                                     double fx, double fy) {
  return {Place(desktopWidth, windowWidth, fx), Place(desktopHeight, windowHeight, fy)};
}
