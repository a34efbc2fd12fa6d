/*
 * Holds the fixed preset table and turns texts and sizes into preview sizes and zoom factors. The
 * list functions walk the table in its order. Preview sizes are held within
 * kLeastPreviewSide..kMostPreviewSide, and zoom factors are rounded to hundredths and held within
 * kMinZoom..kMaxZoom.
 */
#include "idecore/devicepresets.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace Mavorin::IdeCore {

namespace {

// A double quote after a screen diagonal is the inch mark and part of the name.
constexpr std::array<TScreenSize, 58> kScreenSizes{{
    {"390x844", "iPhone 12"},
    {"360x780", "iPhone 12 mini"},
    {"428x926", "iPhone 12 Pro Max"},
    {"390x844", "iPhone 12 Pro"},
    {"375x667", "iPhone SE 2nd gen"},
    {"414x896", "iPhone 11 Pro Max"},
    {"375x812", "iPhone 11 Pro"},
    {"414x896", "iPhone 11"},
    {"414x896", "iPhone XR"},
    {"414x896", "iPhone XS Max"},
    {"375x812", "iPhone XS"},
    {"375x812", "iPhone X"},
    {"414x736", "iPhone 8 Plus"},
    {"375x667", "iPhone 8"},
    {"414x736", "iPhone 7 Plus"},
    {"375x667", "iPhone 7"},
    {"320x568", "iPhone SE 1st gen"},
    {"414x736", "iPhone 6s Plus"},
    {"375x667", "iPhone 6s"},
    {"414x736", "iPhone 6 Plus"},
    {"375x667", "iPhone 6"},
    {"320x568", "iPhone 5c"},
    {"320x568", "iPhone 5s"},
    {"320x568", "iPhone 5"},
    {"320x480", "iPhone 4S"},
    {"320x480", "iPhone 4"},
    {"320x480", "iPhone 3GS"},
    {"320x480", "iPhone 3G"},
    {"320x480", "iPhone 1st gen"},
    {"1024x1366", "iPad Pro (4th gen 12.9\")"},
    {"834x1194", "iPad Pro (4th gen 11\")"},
    {"810x1080", "iPad 7th gen"},
    {"768x1024", "iPad Mini (5th gen)"},
    {"834x1112", "iPad Air (3rd gen)"},
    {"1024x1366", "iPad Pro (3rd gen 12.9\")"},
    {"834x1194", "iPad Pro (3rd gen 11\")"},
    {"768x1024", "iPad 6th gen"},
    {"1024x1366", "iPad Pro (2nd gen 12.9\")"},
    {"834x1112", "iPad Pro (2nd gen 10.5\")"},
    {"768x1024", "iPad 5th gen"},
    {"768x1024", "iPad Pro (1st gen 9.7\")"},
    {"1024x1366", "iPad Pro (1st gen 12.9\")"},
    {"768x1024", "iPad mini 4"},
    {"768x1024", "iPad Air 2"},
    {"768x1024", "iPad mini 3"},
    {"768x1024", "iPad mini 2"},
    {"768x1024", "iPad Air"},
    {"768x1024", "iPad 4th gen"},
    {"768x1024", "iPad mini"},
    {"768x1024", "iPad 3rd gen"},
    {"768x1024", "iPad 2"},
    {"768x1024", "iPad 1st gen"},
    {"320x568", "iPod touch 6th gen"},
    {"320x568", "iPod touch 5th gen"},
    {"320x568", "iPod touch 4th gen"},
    {"320x568", "iPod touch 3rd gen"},
    {"320x568", "iPod touch 2nd gen"},
    {"320x568", "iPod touch 1st gen"},
}};

// The bounds of SanitizedZoomFactor, both inclusive.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 5.0;

} // namespace

std::span<const TScreenSize> ScreenSizes() {
  return kScreenSizes;
}

// A size is kept only the first time it appears, so the list follows the table order of first
// appearances.
QStringList DistinctScreenSizes() {
  QStringList sizes;
  for (const TScreenSize &entry : kScreenSizes) {
    // Sizes hold only digits and "x" and are read as Latin-1; names are read as UTF-8.
    const QString size = QString::fromLatin1(entry.Size);
    if (!sizes.contains(size))
      sizes.append(size);
  }
  return sizes;
}

QStringList ScreenNames() {
  QStringList names;
  names.reserve(static_cast<qsizetype>(kScreenSizes.size()));
  for (const TScreenSize &entry : kScreenSizes)
    names.append(QString::fromUtf8(entry.Name));
  return names;
}

// The comparison is exact and case-sensitive. The first matching row wins, and an empty QString
// comes back when none matches.
QString ScreenSizeOfName(const QString &name) {
  for (const TScreenSize &entry : kScreenSizes) {
    if (name == QString::fromUtf8(entry.Name))
      return QString::fromLatin1(entry.Size);
  }
  return QString();
}

std::optional<QSize> PreviewSizeOfText(const QString &text) {
  // Built once for all calls. At most nine digits a side, so toInt cannot overflow: 999,999,999
  // fits an int. "99999x99999" parses but fails the range check, and "-5x300" fails the pattern.
  static const QRegularExpression form(
      QStringLiteral("^\\s*([0-9]{1,9})\\s*x\\s*([0-9]{1,9})\\s*$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch())
    return std::nullopt;
  const int width = match.captured(1).toInt();
  const int height = match.captured(2).toInt();
  // Both ends count as within: 120 and 4096 are accepted, 119 and 4097 are not.
  const auto within = [](int side) {
    return side >= kLeastPreviewSide && side <= kMostPreviewSide;
  };
  if (!within(width) || !within(height))
    return std::nullopt;
  return QSize(width, height);
}

// Each side is clamped on its own: (50, 5000) becomes (120, 4096).
QSize HeldPreviewSize(const QSize &size) {
  return QSize(std::clamp(size.width(), kLeastPreviewSide, kMostPreviewSide),
               std::clamp(size.height(), kLeastPreviewSide, kMostPreviewSide));
}

double SanitizedZoomFactor(double factor) {
  // NaN and the infinities would survive rounding and clamping unpredictably, so they fall back to
  // 1.0 first.
  if (!std::isfinite(factor))
    return 1.0;
  // Rounded to hundredths before clamping: 1.234 becomes 1.23, 7 becomes 5.0 and 0.1 becomes 0.25.
  const double rounded = std::round(factor * 100.0) / 100.0;
  return std::clamp(rounded, kMinZoom, kMaxZoom);
}

double SteppedZoomFactor(double factor, double step) {
  // The input is sanitized first, so a stored nonsense factor restarts from 1.0. The sum is
  // sanitized again: 0.7 + 0.1 gives 0.7999999999999999, which rounds to 0.8.
  return SanitizedZoomFactor(SanitizedZoomFactor(factor) + step);
}

} // namespace Mavorin::IdeCore
