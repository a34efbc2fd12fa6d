#pragma once
// Pictures of the code editor's commands, drawn from the icon fonts.
#include <QIcon>

namespace Mavorin::Designtime {

// `solid` picks the solid set, else the regular one; `rgb` is the light theme's colour.
QIcon EditorCommandIcon(bool solid, char16_t glyph, unsigned rgb, bool dark);

} // namespace Mavorin::Designtime
