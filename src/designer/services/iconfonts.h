#pragma once
// The icon fonts of the program folder's Fonts/ (Font Awesome 5: Regular, Solid and Brands),
// registered for this process only, and pictures drawn from their glyphs.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace Mavorin::Designtime {

enum class TIconSet { Regular, Solid, Brands };

class TIconFonts {
public:
  // Registers the three files of TProgramPaths::GetWinFontAwesomeIconsFontDir (a missing one is
  // skipped); returns how many were registered. Uninstall removes them again.
  static int Install();
  static void Uninstall();
  // The font of a set: "Font Awesome 5 Free" weight 400 (Regular) or 900 (Solid), or
  // "Font Awesome 5 Brands".
  static QFont Font(TIconSet set, int pixelSize);
  static QString Family(TIconSet set);
  // True when the set's font is registered.
  static bool Available(TIconSet set);
  // An icon of one glyph in colour, at 16, 20, 24 and 32 pixels (empty when the font is missing);
  // with a valid disabledColor the disabled state is drawn in it. Drawn once: every later call
  // with the same set, glyph and colours returns that icon, until Uninstall.
  static QIcon Icon(TIconSet set, char16_t glyph, const QColor &color,
                    const QColor &disabledColor = QColor());
};

} // namespace Mavorin::Designtime
