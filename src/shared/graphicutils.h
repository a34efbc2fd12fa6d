#pragma once
// Conversion between HTML colour text and the platform colour value (TColor: red in the lowest
// byte, then green, then blue; a system colour has the high byte FF and its index in the low byte).
#include <QString>
#include <functional>

namespace Mavorin::Shared {

using TColor = int;

// A few system colours the configuration's defaults use.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);

class TGraphicUtils {
public:
  // "#rrggbb" in lower case; system colours resolved first.
  static QString ColorToHtml(TColor color);
  // Trimmed text: "#rrggbb", or "#rgb" meaning "#rrggbb"; anything else gives def.
  static TColor HtmlToColor(const QString &value, TColor def);
  // The RGB colour (as TColor) of a colour value: system colours through the resolver.
  static TColor ColorToRGB(TColor color);
  // The IDE replaces the fixed system-colour table with its palette.
  static void SetSystemColorResolver(std::function<TColor(int index)> resolver);
};

} // namespace Mavorin::Shared
