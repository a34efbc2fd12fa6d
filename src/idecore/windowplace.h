#pragma once
// Where a window whose place was stored opens: the stored rectangle fitted into the available
// area of the screen it opens on (a screen smaller than the one it was stored on, a place edited
// by hand), so that no window opens off the screen or larger than it.
#include <QRect>
#include <QSize>

namespace Mavorin::IdeCore {

// `place` moved into `area` and, where it is still larger, shrunk to the area's size, never below
// `minimum` unless the area itself is smaller: a window whose minimum is larger than the area is
// made as large as the area (smaller than that minimum) rather than put partly off it. A place
// already within the area, or an empty area (no screen known), stays as it is.
QRect FitPlaceToArea(const QRect &place, const QRect &area, const QSize &minimum = QSize());

} // namespace Mavorin::IdeCore
