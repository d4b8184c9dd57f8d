// Where PlaceDialog puts a window: free space times the factor, truncated toward zero.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ui/dialog_position.h"

namespace {

// Each row's x is (1024 − windowWidth) × fx truncated toward zero, and y is the same with 768. For
// example, 400 × 200 centred gives 624 × 0.5 = 312 and 568 × 0.5 = 284. A 401 × 201 window gives
// 311.5 and 283.5, kept as 311 and 283. A 1025-wide window gives −0.5, kept as 0.
TEST(ComputeDialogPosition, FreeSpaceTimesFactor) {
  struct Row {
    const char* label;
    int windowWidth;
    int windowHeight;
    double fx;
    double fy;
    int x;
    int y;
  };
  // NaN, like zero of either sign, yields the centred 312, 284. Huge factors are held at INT_MAX
  // and INT_MIN.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Desktop 1024 x 768 in every row.
  const Row rows[] = {
      {"centred", 400, 200, 0.5, 0.5, 312, 284},
      {"zero counts as centred", 400, 200, 0.0, -0.0, 312, 284},
      {"not a number counts as centred", 400, 200, kNaN, kNaN, 312, 284},
      {"factor 1 against the right and bottom edges", 400, 200, 1.0, 1.0, 624, 568},
      {"negative factor partly off screen", 400, 200, -0.25, -0.5, -156, -284},
      {"odd free space truncated", 401, 201, 0.5, 0.5, 311, 283},
      {"wider than the desktop: negative, truncated toward zero", 1025, 769, 0.5, 0.5, 0, 0},
      {"much wider than the desktop", 1100, 800, 0.5, 0.5, -38, -16},
      {"above 1 used as it is", 24, 68, 2.0, 1.5, 2000, 1050},
      {"huge factor held at the int range", 0, 0, 1e300, -1e300, INT_MAX, INT_MIN},
      {"infinite factor with no free space", 1024, 768, INFINITY, INFINITY, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const DialogPosition position =
        ComputeDialogPosition(1024, 768, row.windowWidth, row.windowHeight, row.fx, row.fy);
    EXPECT_EQ(position.x, row.x);
    EXPECT_EQ(position.y, row.y);
  }
}

}  // namespace
