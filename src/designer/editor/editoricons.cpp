/*
 * Builds an editor command's icon from a font glyph: the colour is made opaque and, in the dark
 * theme, lightened, with a theme-dependent grey for the disabled state.
 */
#include "designer/editor/editoricons.h"

#include "designer/services/iconfonts.h"

namespace Mavorin::Designtime {

QIcon EditorCommandIcon(bool solid, char16_t glyph, unsigned rgb, bool dark) {
  QColor c(QRgb(0xff000000 | rgb));
  if (dark)
    c = c.lighter(170);
  const QColor disabled = dark ? QColor(0x5e, 0x64, 0x6d) : QColor(0xb8, 0xb8, 0xb8);
  return TIconFonts::Icon(solid ? TIconSet::Solid : TIconSet::Regular, glyph, c, disabled);
}

} // namespace Mavorin::Designtime
