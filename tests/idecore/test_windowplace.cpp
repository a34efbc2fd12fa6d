// A stored window place fitted into a screen's available area: moved in first, then shrunk to
// the area, never below the window's minimum unless that is larger than the area.
#include "idecore/windowplace.h"

#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;

TEST(WindowPlace, FitsAStoredPlaceIntoTheScreensArea) {
  // A screen of 1024 x 700 with a 30 pixel panel at its top; a second one beside a 1600 x 1000.
  const QRect small(0, 30, 1024, 670);
  const QRect right(1600, 0, 1280, 800);
  const struct {
    const char *Name;
    QRect Place;
    QRect Area;
    QSize Minimum;
    QRect Fitted;
  } rows[] = {
      {"within: as it is", {100, 100, 600, 400}, small, {}, {100, 100, 600, 400}},
      {"filling the area exactly", small, small, {}, small},
      {"far off to the right and below", {5000, 5000, 600, 400}, small, {}, {424, 300, 600, 400}},
      {"above and left of the area", {-300, -50, 600, 400}, small, {}, {0, 30, 600, 400}},
      {"under the panel", {200, 10, 600, 400}, small, {}, {200, 30, 600, 400}},
      {"stored on a larger screen", {300, 150, 1280, 800}, small, {}, small},
      {"larger than the screen", {0, 0, 3000, 2000}, {0, 0, 1600, 1000}, {}, {0, 0, 1600, 1000}},
      {"wider only", {500, 100, 1500, 300}, small, {}, {0, 100, 1024, 300}},
      {"a minimum taller than the area", {0, 0, 1280, 800}, small, {500, 720}, small},
      {"a minimum too wide", {-400, 500, 300, 100}, small, {1200, 0}, {0, 500, 1024, 100}},
      {"a minimum of no size", {0, 0, 1280, 800}, small, {0, 0}, small},
      {"on a screen to the right", {4000, -200, 600, 400}, right, {}, {2280, 0, 600, 400}},
      {"no screen known", {5000, 5000, 600, 400}, QRect(), {}, {5000, 5000, 600, 400}},
      {"an empty place", {5000, 5000, 0, 0}, small, {}, {1023, 699, 1, 1}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    const QRect fitted = FitPlaceToArea(row.Place, row.Area, row.Minimum);
    EXPECT_EQ(fitted, row.Fitted) << fitted.x() << "," << fitted.y() << " " << fitted.width()
                                  << "x" << fitted.height();
    if (row.Area.isValid()) {
      EXPECT_TRUE(row.Area.contains(fitted));
    }
  }
}
