#include "shared/graphicutils.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Mavorin::Shared {

namespace {

std::mutex resolverLock;
std::function<TColor(int)> &resolver() {
  static std::function<TColor(int)> r;
  return r;
}

// Light-theme values of the system colours (index -> 0x00BBGGRR).
TColor fixedSystemColor(int index) {
  static const TColor table[] = {
      0xC8D0D4, // 0 scroll bar
      0x984E00, // 1 background
      0xD1B499, // 2 active caption
      0xDBCDBF, // 3 inactive caption
      0xF0F0F0, // 4 menu
      0xFFFFFF, // 5 window
      0x646464, // 6 window frame
      0x000000, // 7 menu text
      0x000000, // 8 window text
      0x000000, // 9 caption text
      0xB4B4B4, // 10 active border
      0xFCF7F4, // 11 inactive border
      0xABABAB, // 12 app workspace
      0xD77800, // 13 highlight
      0xFFFFFF, // 14 highlight text
      0xF0F0F0, // 15 button face
      0xA0A0A0, // 16 button shadow
      0x6D6D6D, // 17 gray text
      0x000000, // 18 button text
      0x000000, // 19 inactive caption text
      0xFFFFFF, // 20 button highlight
      0x696969, // 21 3D dark shadow
      0xE3E3E3, // 22 3D light
      0x000000, // 23 info text
      0xE1FFFF, // 24 info background
      0x000000, // 25 (unused)
      0xCC6600, // 26 hot light
      0xEAD1B9, // 27 gradient active caption
      0xF2E4D7, // 28 gradient inactive caption
      0xFF9933, // 29 menu highlight
      0xF0F0F0, // 30 menu bar
  };
  if (index >= 0 && index < static_cast<int>(sizeof table / sizeof table[0]))
    return table[index];
  return 0;
}

} // namespace

void TGraphicUtils::SetSystemColorResolver(std::function<TColor(int)> r) {
  std::lock_guard g(resolverLock);
  resolver() = std::move(r);
}

TColor TGraphicUtils::ColorToRGB(TColor color) {
  if (color < 0) {
    int index = color & 0xFF;
    std::function<TColor(int)> r;
    {
      std::lock_guard g(resolverLock);
      r = resolver();
    }
    return (r ? r(index) : fixedSystemColor(index)) & 0xFFFFFF;
  }
  return color & 0xFFFFFF;
}

QString TGraphicUtils::ColorToHtml(TColor color) {
  TColor rgb = ColorToRGB(color);
  int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return QStringLiteral("#%1%2%3")
      .arg(r, 2, 16, QLatin1Char('0'))
      .arg(g, 2, 16, QLatin1Char('0'))
      .arg(b, 2, 16, QLatin1Char('0'));
}

TColor TGraphicUtils::HtmlToColor(const QString &value, TColor def) {
  QString v = value.trimmed();
  if (!v.startsWith(QLatin1Char('#')))
    return def;
  QString hex = v.mid(1);
  if (hex.size() == 3)
    hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
  // Six hexadecimal digits and nothing else: no sign, no blank, no "0x" inside.
  const auto hexDigit = [](QChar c) { return c.unicode() < 0x80 && std::isxdigit(c.unicode()); };
  if (hex.size() != 6 || !std::all_of(hex.cbegin(), hex.cend(), hexDigit))
    return def;
  bool ok = false;
  int rgb = hex.toInt(&ok, 16);
  if (!ok)
    return def;
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r | (g << 8) | (b << 16);
}

} // namespace Mavorin::Shared
