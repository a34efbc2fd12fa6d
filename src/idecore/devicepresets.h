#pragma once
// The device sizes the preview panel and the app options offer: 58 presets of phones, tablets
// and music players, each a size in CSS pixels ("390x844") and a device name. Several devices
// share a size.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace Mavorin::IdeCore {

struct TScreenSize {
  const char *Size; // width "x" height, CSS pixels
  const char *Name;
};

// The table, in its fixed order.
std::span<const TScreenSize> ScreenSizes();
// Each size once, in table order (14 entries).
QStringList DistinctScreenSizes();
// The device names in table order.
QStringList ScreenNames();
// The size of the first device whose name equals `name` exactly; empty when none does.
QString ScreenSizeOfName(const QString &name);

// The sizes the preview panel shows: each side from kLeastPreviewSide to kMostPreviewSide CSS
// pixels. Larger would ask the browser for a page of gigabytes; smaller shows no app.
constexpr int kLeastPreviewSide = 120;
constexpr int kMostPreviewSide = 4096;
// The size a text typed into the preview's size box asks for: two whole numbers joined by a
// lower-case "x" ("700x250", blanks around either number allowed), both within the limits above;
// none for any other text ("abc", "0x0", "-5x300", "99999x99999", "700x250x3").
std::optional<QSize> PreviewSizeOfText(const QString &text);
// `size` with each side held within the limits above (a stored or an app's size).
QSize HeldPreviewSize(const QSize &size);

// Zoom of the preview browser: `factor` + `step`, kept within 0.25 .. 5 and rounded to two
// decimals (so ten steps of 0.1 land exactly on 2.0).
double SteppedZoomFactor(double factor, double step);
// A stored zoom factor made usable: within 0.25 .. 5, two decimals; 1.0 for nonsense (NaN,
// infinities).
double SanitizedZoomFactor(double factor);

} // namespace Mavorin::IdeCore
