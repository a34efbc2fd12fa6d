#include "ide/theme.h"

#include "shared/graphicutils.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace Mavorin::Ide {

using Mavorin::Shared::TColor;
using Mavorin::Shared::TGraphicUtils;

QPalette LightPalette() {
  QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  QPalette p = fusion ? fusion->standardPalette() : QPalette();
  delete fusion;
  return p;
}

QPalette DarkPalette() {
  const QColor window(0x2d, 0x32, 0x3a), base(0x22, 0x26, 0x2c), text(0xe4, 0xe7, 0xeb),
      button(0x38, 0x3e, 0x47), disabled(0x80, 0x86, 0x8f), highlight(0x3d, 0x7a, 0xb8);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, button);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
  p.setColor(QPalette::Light, button.lighter(140));
  p.setColor(QPalette::Midlight, button.lighter(115));
  p.setColor(QPalette::Mid, window.darker(120));
  p.setColor(QPalette::Dark, window.darker(150));
  p.setColor(QPalette::Shadow, QColor(0x10, 0x12, 0x15));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  p.setColor(QPalette::LinkVisited, QColor(0xb3, 0x9d, 0xff));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  p.setColor(QPalette::Disabled, QPalette::Highlight, window.lighter(130));
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

namespace {

TColor ToTColor(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The platform's system colour indexes, answered from the palette.
TColor SystemColor(const QPalette &p, int index) {
  switch (index) {
  case 0: return ToTColor(p.color(QPalette::Mid));            // scroll bar
  case 1: case 12: return ToTColor(p.color(QPalette::Dark));   // desktop, workspace
  case 2: case 27: case 13: case 29: return ToTColor(p.color(QPalette::Highlight));
  case 3: case 28: case 10: case 11: return ToTColor(p.color(QPalette::Mid));
  case 4: case 30: case 15: return ToTColor(p.color(QPalette::Button));
  case 5: return ToTColor(p.color(QPalette::Base));
  case 6: case 21: return ToTColor(p.color(QPalette::Shadow));
  case 7: case 9: case 19: return ToTColor(p.color(QPalette::WindowText));
  case 8: return ToTColor(p.color(QPalette::Text));
  case 14: return ToTColor(p.color(QPalette::HighlightedText));
  case 16: return ToTColor(p.color(QPalette::Dark));
  case 17: return ToTColor(p.color(QPalette::Disabled, QPalette::Text));
  case 18: return ToTColor(p.color(QPalette::ButtonText));
  case 20: return ToTColor(p.color(QPalette::Light));
  case 22: return ToTColor(p.color(QPalette::Midlight));
  case 23: return ToTColor(p.color(QPalette::ToolTipText));
  case 24: return ToTColor(p.color(QPalette::ToolTipBase));
  case 26: return ToTColor(p.color(QPalette::Link));
  default: return ToTColor(p.color(QPalette::Window));
  }
}

} // namespace

namespace {

bool gDarkInterface = false;

// Two chevrons pointing where the folded entries of a bar are: after the bar's end (right, or left
// from right to left), or below it for a vertical bar. Drawn at the size asked (the fold buttons
// are narrow: a picture made larger and scaled down is a blur), in the palette's button text.
class TChevronsIconEngine : public QIconEngine {
public:
  TChevronsIconEngine(const QPalette &palette, bool vertical, bool rightToLeft)
      : palette_(palette), vertical_(vertical), rightToLeft_(rightToLeft) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
      return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(QRectF(rect).center());
    if (vertical_)
      painter->rotate(90);
    else if (rightToLeft_)
      painter->scale(-1, 1);
    const QPalette::ColorGroup group =
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    QPen pen(palette_.color(group, QPalette::ButtonText), std::max(1.2, side / 7.0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    // Each chevron a quarter of the side wide, the two with a fifth of it between them.
    const double high = 0.34 * side, wide = 0.24 * side, gap = 0.2 * side;
    for (const double left : {-(wide + gap / 2), gap / 2}) {
      const QPointF chevron[] = {{left, -high}, {left + wide, 0}, {left, high}};
      painter->drawPolyline(chevron, 3);
    }
    painter->restore();
  }

  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  QIconEngine *clone() const override {
    return new TChevronsIconEngine(palette_, vertical_, rightToLeft_);
  }

private:
  QPalette palette_;
  bool vertical_, rightToLeft_;
};

// Fusion with the theme's palette as its own (its standard palette, and what it makes of the
// platform's palette) rather than a palette set on the application: Qt gives every widget a copy
// of its own of a palette set there, each under a key of its own, and the style keeps the pictures
// it caches (the frames of buttons, the arrows of tab bars ...) under the palette's key: again for
// every widget ever shown, for those of documents closed long ago too. The style's palette is one,
// shared by every widget that sets none.
class TThemeStyle : public QProxyStyle {
public:
  explicit TThemeStyle(const QPalette &palette)
      : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), palette_(palette) {}

  QPalette standardPalette() const override { return palette_; }
  void polish(QPalette &palette) override { palette = palette_; }
  using QProxyStyle::polish;

  // The "»" of the buttons where the menu bar and the tool bars fold away what does not fit:
  // Fusion's own are dark grey pictures, all but lost on the dark window. These are drawn in the
  // theme's button text colour.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                     const QWidget *widget) const override {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    return ExtensionIcon(icon == SP_ToolBarVerticalExtensionButton, direction == Qt::RightToLeft);
  }

private:
  QIcon ExtensionIcon(bool vertical, bool rightToLeft) const {
    return QIcon(new TChevronsIconEngine(palette_, vertical, rightToLeft));
  }

  QPalette palette_;
};

// Fusion draws the rims of radio buttons and check boxes and a slider's tick marks a shade darker
// than the window colour: on the dark window they all but vanish. The dark theme hands Fusion a
// light window colour for just those parts, so that its shades of it stand out (3:1 or more)
// against the window and the fields.
class TDarkStyle : public TThemeStyle {
public:
  TDarkStyle() : TThemeStyle(DarkPalette()) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
    if (option && (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox)) {
      // Copied as what it is: Fusion reads the button's or the item's own fields too.
      if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
        QStyleOptionButton copy(*button);
        LightenRims(copy.palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
      } else if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option)) {
        QStyleOptionViewItem copy(*item);
        LightenRims(copy.palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
      } else {
        QStyleOption copy(*option);
        LightenRims(copy.palette);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
      }
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                          QPainter *painter, const QWidget *widget) const override {
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider || !(slider->subControls & SC_SliderTickmarks)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // The groove and the handle as they are; the tick marks in the light shade.
    QStyleOptionSlider rest(*slider);
    rest.subControls &= ~SC_SliderTickmarks;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    QStyleOptionSlider ticks(*slider);
    ticks.subControls = SC_SliderTickmarks;
    LightenRims(ticks.palette);
    QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
  }

private:
  // A window colour whose shades Fusion draws the rims and ticks with (from two thirds of its
  // brightness up) are light enough on the dark window.
  static void LightenRims(QPalette &palette) {
    palette.setColor(QPalette::Window, QColor(0x8e, 0x95, 0x9f).lighter(150));
  }
};

} // namespace

bool InterfaceThemeIsDark() { return gDarkInterface; }

void ApplyInterfaceTheme(bool dark) {
  gDarkInterface = dark;
  const QPalette palette = dark ? DarkPalette() : LightPalette();
  if (dark)
    QApplication::setStyle(new TDarkStyle);
  else
    QApplication::setStyle(new TThemeStyle(palette));
  // The application's palette follows the style; the widgets there already take it as they would
  // a palette set on the application.
  QEvent changed(QEvent::ApplicationPaletteChange);
  for (QWidget *widget : QApplication::allWidgets())
    QCoreApplication::sendEvent(widget, &changed);
  TGraphicUtils::SetSystemColorResolver([palette](int index) { return SystemColor(palette, index); });
}

} // namespace Mavorin::Ide
