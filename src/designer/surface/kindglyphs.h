#pragma once
// Small line drawings of the control kinds, drawn where the tools image list has no picture
// (no main window, or an index without an image), so every kind stays recognisable.
#include <QColor>
#include <QRectF>

class QPainter;

namespace Mavorin::Designtime {

// Draws the drawing of `role` (a built-in role code or a plug-in role) into `box` with the ink
// colour; `accent` fills the small marks (a tick, a knob, a bar).
void DrawKindGlyph(QPainter &painter, const QRectF &box, int role, const QColor &ink,
                   const QColor &accent);

} // namespace Mavorin::Designtime
