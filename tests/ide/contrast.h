#pragma once
// Contrast measured on pictures of widgets: the contrast ratio of two colours as the web's
// accessibility guidelines define it, the ground a part of a picture is drawn on, and the
// strongest contrast against it. The contrast tests of the themes share them.
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Mavorin::Test {

// Relative luminance of a colour.
inline double Luminance(QRgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

inline double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `r` have: the ground a control is drawn on.
inline QRgb Ground(const QImage &image, const QRect &r) {
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      ++counts[image.pixel(x, y) | 0xff000000];
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  return best;
}

// The strongest contrast against `ground` of the pixels of `r` that `take` accepts.
inline double Strongest(const QImage &image, const QRect &r, QRgb ground,
                        const std::function<bool(int x, int y)> &take = nullptr) {
  double best = 1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (!take || take(x, y))
        best = std::max(best, Contrast(image.pixel(x, y), ground));
  return best;
}

} // namespace Mavorin::Test
