/*
 * Keeps a window rectangle inside an area, such as a screen's available geometry: it leaves the
 * rectangle alone if it already fits, and otherwise fits each axis separately with FitSpan.
 */
#include "idecore/windowplace.h"

#include <algorithm>

namespace Mavorin::IdeCore {

namespace {

// One axis: the start and length of a span fitted into [areaStart, areaStart + areaLength).
void FitSpan(int &start, int &length, int areaStart, int areaLength, int minimum) {
  // The length is at least the minimum (and at least 1) and at most the area's length. The span is
  // then moved left or up to end inside the area, but never before its start: area 0..1000 with
  // place 900+300 gives start 700.
  length = std::min(std::max(length, std::max(minimum, 1)), std::max(areaLength, 1));
  if (start + length > areaStart + areaLength)
    start = areaStart + areaLength - length;
  start = std::max(start, areaStart);
}

} // namespace

QRect FitPlaceToArea(const QRect &place, const QRect &area, const QSize &minimum) {
  if (area.isEmpty() || area.contains(place))
    return place;
  int x = place.x(), y = place.y(), width = place.width(), height = place.height();
  FitSpan(x, width, area.x(), area.width(), minimum.isValid() ? minimum.width() : 0);
  FitSpan(y, height, area.y(), area.height(), minimum.isValid() ? minimum.height() : 0);
  return QRect(x, y, width, height);
}

} // namespace Mavorin::IdeCore
