#pragma once
// Small geometry helpers the files of the design surface share (designsurface*.cpp).
#include "controls/controlbase.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mavorin::Designtime::SurfaceGeometry {

// The nearest multiple of step (a step of 1 or less keeps the value).
inline int RoundToMultiple(int value, int step) {
  if (step <= 1)
    return value;
  return static_cast<int>(std::lround(static_cast<double>(value) / step)) * step;
}

// The rectangle two corners span, whichever way round they are.
inline QRect Normalised(const QPoint &a, const QPoint &b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// A control's rectangle in its parent's coordinates.
inline QRect ParentRect(const TDesignControl &c) {
  return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

} // namespace Mavorin::Designtime::SurfaceGeometry
