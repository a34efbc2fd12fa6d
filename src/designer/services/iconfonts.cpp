#include "designer/services/iconfonts.h"

#include "shared/programpaths.h"

#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace Mavorin::Designtime {

namespace {

struct TFontFile {
  TIconSet set;
  const char *file;
};
constexpr TFontFile kFiles[] = {{TIconSet::Brands, "fa-brands-400.ttf"},
                                {TIconSet::Regular, "fa-regular-400.ttf"},
                                {TIconSet::Solid, "fa-solid-900.ttf"}};

QList<int> &installedIds() {
  static QList<int> ids;
  return ids;
}

bool &installed(TIconSet set) {
  static bool flags[3] = {false, false, false};
  return flags[static_cast<int>(set)];
}

// The icons drawn so far, by set, glyph and colours. Every caller of one picture gets the same
// icon: Qt's pixmap cache keeps what it paints under each pixmap's own key, so an icon drawn anew
// for every window that shows it (each editor's tool bar, each events document's tabs) would
// leave one more set of pictures in that cache for every window opened, until the cache is full.
struct TIconKey {
  TIconSet Set;
  char16_t Glyph;
  QRgb Color;
  QRgb Disabled;
  bool HasDisabled;
  bool operator==(const TIconKey &) const = default;
};

size_t qHash(const TIconKey &key, size_t seed = 0) {
  return qHashMulti(seed, int(key.Set), key.Glyph, key.Color, key.Disabled, key.HasDisabled);
}

// Made on first use and freed with the fonts (Uninstall), before the application object goes.
QHash<TIconKey, QIcon> *&drawnIcons() {
  static QHash<TIconKey, QIcon> *icons = nullptr;
  return icons;
}

} // namespace

int TIconFonts::Install() {
  const QString dir = Mavorin::Shared::TProgramPaths::GetWinFontAwesomeIconsFontDir();
  int count = 0;
  for (const TFontFile &f : kFiles) {
    if (installed(f.set)) {
      ++count;
      continue;
    }
    const int id = QFontDatabase::addApplicationFont(dir + QString::fromLatin1(f.file));
    if (id < 0)
      continue;
    installedIds().append(id);
    installed(f.set) = true;
    ++count;
  }
  return count;
}

void TIconFonts::Uninstall() {
  for (int id : installedIds())
    QFontDatabase::removeApplicationFont(id);
  installedIds().clear();
  delete drawnIcons();
  drawnIcons() = nullptr;
  for (const TFontFile &f : kFiles)
    installed(f.set) = false;
}

QString TIconFonts::Family(TIconSet set) {
  return set == TIconSet::Brands ? QStringLiteral("Font Awesome 5 Brands")
                                 : QStringLiteral("Font Awesome 5 Free");
}

bool TIconFonts::Available(TIconSet set) { return installed(set); }

QFont TIconFonts::Font(TIconSet set, int pixelSize) {
  QFont font(Family(set));
  font.setPixelSize(pixelSize);
  font.setWeight(set == TIconSet::Solid ? QFont::Black : QFont::Normal);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QIcon TIconFonts::Icon(TIconSet set, char16_t glyph, const QColor &color, const QColor &disabledColor) {
  if (!Available(set))
    return {};
  const TIconKey key{set, glyph, color.rgba(), disabledColor.rgba(), disabledColor.isValid()};
  if (!drawnIcons())
    drawnIcons() = new QHash<TIconKey, QIcon>;
  if (const auto found = drawnIcons()->constFind(key); found != drawnIcons()->cend())
    return found.value();
  QIcon icon;
  auto draw = [&](int size, const QColor &c) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Font(set, size * 13 / 16));
    painter.setPen(c);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    painter.end();
    return pixmap;
  };
  for (int size : {16, 20, 24, 32}) {
    icon.addPixmap(draw(size, color), QIcon::Normal);
    if (disabledColor.isValid())
      icon.addPixmap(draw(size, disabledColor), QIcon::Disabled);
  }
  drawnIcons()->insert(key, icon);
  return icon;
}

} // namespace Mavorin::Designtime
