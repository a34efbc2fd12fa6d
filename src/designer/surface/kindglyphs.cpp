/*
 * Draws a small line drawing of each control kind into a box. DrawKindGlyph saves the painter,
 * turns on antialiasing and builds a TPen24, which maps a 24 x 24 drawing space onto the largest
 * square centred in the box and sets a round-capped ink pen with no brush. It then picks the
 * drawing by role and restores the painter. TPen24's outlines use that pen, while Fill, Dot and a
 * filled Poly paint with the accent colour inside their own save and restore, so the ink pen holds
 * for the strokes after them. InputBox and Picture are shapes that several roles share, and roles
 * not listed get a framed question mark.
 */
#include "designer/surface/kindglyphs.h"

#include "shared/controltypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Mavorin::Designtime {

namespace R = Mavorin::Shared::Roles;

namespace {

// The box as a 24 x 24 drawing space.
class TPen24 {
public:
  // Only the shorter side counts, so the drawing stays square. Example: a 40 x 30 box gives side
  // 30, scale 1.25 and an origin 15 left of and 15 above the centre. The pen is 1.6 drawing units
  // wide but never under one pixel: at scale 1/3 that is 0.53, raised to 1.
  TPen24(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent)
      : p_(p), ink_(ink), accent_(accent) {
    const qreal side = qMin(box.width(), box.height());
    scale_ = side / 24.0;
    origin_ = QPointF(box.center().x() - side / 2, box.center().y() - side / 2);
    QPen pen(ink, qMax<qreal>(1.0, 1.6 * scale_));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
  }
  // Example at scale 1.25: P(12, 12) is origin plus (15, 15), the centre of the square.
  QPointF P(qreal x, qreal y) const { return origin_ + QPointF(x * scale_, y * scale_); }
  QRectF Rc(qreal x, qreal y, qreal w, qreal h) const {
    return QRectF(P(x, y), QSizeF(w * scale_, h * scale_));
  }
  void Line(qreal x1, qreal y1, qreal x2, qreal y2) { p_.drawLine(P(x1, y1), P(x2, y2)); }
  // The corner radius is scaled like the sides, so rounded shapes keep their proportions in any
  // box size.
  void Rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0) {
    p_.drawRoundedRect(Rc(x, y, w, h), radius * scale_, radius * scale_);
  }
  // With no pen, the accent area gets no ink outline; the outline, if wanted, comes from a
  // separate Rect call.
  void Fill(qreal x, qreal y, qreal w, qreal h, qreal radius = 0) {
    p_.save();
    p_.setBrush(accent_);
    p_.setPen(Qt::NoPen);
    p_.drawRoundedRect(Rc(x, y, w, h), radius * scale_, radius * scale_);
    p_.restore();
  }
  void Ellipse(qreal cx, qreal cy, qreal r) {
    p_.drawEllipse(P(cx, cy), r * scale_, r * scale_);
  }
  void Dot(qreal cx, qreal cy, qreal r) {
    p_.save();
    p_.setBrush(accent_);
    p_.setPen(Qt::NoPen);
    p_.drawEllipse(P(cx, cy), r * scale_, r * scale_);
    p_.restore();
  }
  // The polygon is always outlined in ink; `filled` only adds the accent brush, and restore puts
  // the brush back to none.
  void Poly(std::initializer_list<QPointF> points, bool filled) {
    QPolygonF poly;
    for (const QPointF &pt : points)
      poly << P(pt.x(), pt.y());
    p_.save();
    if (filled)
      p_.setBrush(accent_);
    p_.drawPolygon(poly);
    p_.restore();
  }
  void Polyline(std::initializer_list<QPointF> points) {
    QPolygonF poly;
    for (const QPointF &pt : points)
      poly << P(pt.x(), pt.y());
    p_.drawPolyline(poly);
  }
  // The pixel size is 80% of the text box's height on screen, at least 6. Example: h 10 at scale 1
  // gives 8 px; at scale 0.5 it gives 4, raised to 6.
  void Text(qreal x, qreal y, qreal w, qreal h, const QString &text, bool bold = true) {
    p_.save();
    QFont f = p_.font();
    f.setPixelSize(qMax(6, qRound(h * scale_ * 0.8)));
    f.setBold(bold);
    p_.setFont(f);
    p_.drawText(Rc(x, y, w, h), Qt::AlignCenter, text);
    p_.restore();
  }
  // QPainter takes angles in sixteenths of a degree, counted from three o'clock, with positive
  // spans running counter-clockwise on screen.
  void Arc(qreal cx, qreal cy, qreal r, int startDeg, int spanDeg) {
    p_.drawArc(QRectF(P(cx - r, cy - r), QSizeF(2 * r * scale_, 2 * r * scale_)), startDeg * 16,
               spanDeg * 16);
  }

private:
  QPainter &p_;
  QColor ink_, accent_;
  qreal scale_ = 1;
  QPointF origin_;
};

// An input box with a marker in it.
void InputBox(TPen24 &g, const QString &marker) {
  // An empty marker shows a text caret instead of text.
  g.Rect(1, 6, 22, 12, 2);
  if (marker.isEmpty()) {
    g.Line(5, 9, 5, 15); // caret
  } else {
    g.Text(3, 7, 18, 10, marker);
  }
}

void Picture(TPen24 &g, qreal x, qreal y, qreal w, qreal h) {
  g.Rect(x, y, w, h, 1);
  // A mountain line with a sun dot whose radius is a tenth of the picture's height.
  g.Polyline({{x + 1, y + h - 1}, {x + w * 0.4, y + h * 0.45}, {x + w * 0.65, y + h * 0.7},
              {x + w * 0.8, y + h * 0.55}, {x + w - 1, y + h - 1}});
  g.Dot(x + w * 0.72, y + h * 0.28, h * 0.1);
}

} // namespace

void DrawKindGlyph(QPainter &painter, const QRectF &box, int role, const QColor &ink,
                   const QColor &accent) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The constructor sets the pen on the painter, so any case that changes the pen must do so after
  // this line.
  TPen24 g(painter, box, ink, accent);
  switch (role) {
  case R::Container:
    // The dashed pen keeps the width TPen24 chose and stays in force for the frame drawn next.
    painter.setPen(QPen(ink, painter.pen().widthF(), Qt::DashLine));
    g.Rect(2, 2, 20, 20);
    break;
  case R::Frame:
    g.Rect(2, 2, 20, 20);
    g.Rect(6, 6, 12, 12);
    break;
  case R::Html:
    g.Polyline({{8, 6}, {2, 12}, {8, 18}});
    g.Polyline({{16, 6}, {22, 12}, {16, 18}});
    g.Line(14, 5, 10, 19);
    break;
  case R::Progress:
    g.Rect(1, 8, 22, 8, 2);
    g.Fill(2.5, 9.5, 12, 5, 1);
    break;
  case R::IFrame:
    g.Rect(2, 3, 20, 18, 1);
    g.Line(2, 8, 22, 8);
    g.Dot(5, 5.5, 1);
    g.Dot(8, 5.5, 1);
    break;
  case R::Table:
    g.Rect(2, 4, 20, 16);
    g.Line(2, 9.3, 22, 9.3);
    g.Line(2, 14.6, 22, 14.6);
    g.Line(8.7, 4, 8.7, 20);
    g.Line(15.3, 4, 15.3, 20);
    break;
  case R::Image:
    Picture(g, 2, 4, 20, 16);
    break;
  case R::Figure:
    Picture(g, 3, 2, 18, 13);
    g.Line(5, 19, 19, 19);
    g.Line(8, 22, 16, 22);
    break;
  case R::Carousel:
    g.Rect(6, 5, 12, 14, 1);
    g.Rect(1, 7, 3, 10);
    g.Rect(20, 7, 3, 10);
    g.Dot(10, 21.5, 1);
    g.Dot(14, 21.5, 1);
    break;
  case R::Label:
    g.Text(2, 3, 20, 18, QStringLiteral("A"));
    break;
  case R::Navbar:
    g.Rect(1, 6, 22, 12, 1);
    g.Line(4, 9.5, 9, 9.5);
    g.Line(4, 12, 9, 12);
    g.Line(4, 14.5, 9, 14.5);
    g.Line(12, 12, 20, 12);
    break;
  case R::VideoPlayer:
    g.Rect(1, 4, 22, 16, 2);
    g.Poly({{9, 8}, {9, 16}, {16, 12}}, true);
    break;
  case R::AudioPlayer:
    g.Poly({{3, 9}, {7, 9}, {12, 5}, {12, 19}, {7, 15}, {3, 15}}, true);
    // Arcs from -50 spanning 100 degrees are centred on three o'clock, so both sound waves open to
    // the right of the speaker.
    g.Arc(13, 12, 4, -50, 100);
    g.Arc(13, 12, 8, -50, 100);
    break;
  case R::Push:
    g.Rect(1, 6, 22, 12, 4);
    g.Line(7, 12, 17, 12);
    break;
  case R::Dropdown:
    g.Rect(1, 6, 22, 12, 4);
    g.Poly({{14, 10.5}, {20, 10.5}, {17, 14}}, true);
    g.Line(4, 12, 11, 12);
    break;
  case R::ImagePush:
    g.Rect(1, 3, 22, 18, 4);
    Picture(g, 6, 7, 12, 10);
    break;
  case R::TextInput:
    InputBox(g, QString());
    break;
  case R::NumberInput:
    InputBox(g, QStringLiteral("123"));
    break;
  case R::PasswordInput:
    InputBox(g, QStringLiteral("***"));
    break;
  case R::SearchInput:
    g.Rect(1, 6, 22, 12, 2);
    g.Ellipse(15, 11, 3);
    g.Line(17, 13, 20, 16);
    break;
  case R::EmailInput:
    InputBox(g, QStringLiteral("@"));
    break;
  case R::ColorInput:
    g.Rect(1, 6, 22, 12, 2);
    g.Fill(4, 8.5, 16, 7, 1);
    break;
  case R::PhoneInput:
    InputBox(g, QStringLiteral("#"));
    break;
  case R::DateInput:
    g.Rect(3, 4, 18, 17, 1);
    g.Line(3, 9, 21, 9);
    g.Line(8, 2, 8, 6);
    g.Line(16, 2, 16, 6);
    g.Fill(6, 12, 4, 3);
    g.Fill(13, 12, 4, 3);
    break;
  case R::TimeInput:
    g.Ellipse(12, 12, 9);
    g.Line(12, 12, 12, 6);
    g.Line(12, 12, 16, 14);
    break;
  case R::Timer: // a stopwatch
    g.Ellipse(12, 13.5, 8.5);
    g.Line(12, 13.5, 12, 8.5);
    g.Line(10, 2, 14, 2);
    g.Line(12, 2, 12, 5);
    g.Line(19, 5.5, 20.5, 7);
    break;
  case R::File:
    g.Polyline({{5, 2}, {14, 2}, {19, 7}, {19, 22}, {5, 22}, {5, 2}});
    g.Polyline({{14, 2}, {14, 7}, {19, 7}});
    g.Line(12, 19, 12, 11);
    g.Polyline({{9, 14}, {12, 11}, {15, 14}});
    break;
  case R::Select:
    g.Rect(1, 6, 22, 12, 2);
    g.Line(16, 6, 16, 18);
    g.Poly({{17.5, 10.5}, {21.5, 10.5}, {19.5, 13.5}}, true);
    break;
  case R::MultiSelect:
    g.Rect(2, 2, 20, 20, 1);
    g.Fill(4, 5, 16, 4);
    g.Line(5, 12, 19, 12);
    g.Line(5, 17, 19, 17);
    break;
  case R::Textarea:
    g.Rect(2, 3, 20, 18, 1);
    g.Line(5, 7, 19, 7);
    g.Line(5, 11, 19, 11);
    g.Line(5, 15, 14, 15);
    g.Line(19, 17, 17, 19);
    break;
  case R::Checkbox:
    g.Rect(4, 4, 16, 16, 2);
    g.Polyline({{7.5, 12}, {10.5, 15.5}, {16.5, 8.5}});
    break;
  case R::Switch:
    g.Rect(1, 6, 22, 12, 6);
    g.Dot(17, 12, 4);
    break;
  case R::Range:
    g.Line(2, 12, 22, 12);
    g.Dot(9, 12, 4);
    break;
  case R::Radio:
    g.Ellipse(12, 12, 8);
    g.Dot(12, 12, 4);
    break;
  case R::Http:
    g.Ellipse(12, 12, 9);
    g.Line(3, 12, 21, 12);
    // Drawn directly on the painter, with its corners mapped through P: a narrow upright ellipse
    // that stands as the globe's meridian.
    painter.drawEllipse(QRectF(g.P(8, 3), g.P(16, 21)));
    break;
  case R::Websocket:
    g.Line(3, 9, 20, 9);
    g.Polyline({{16, 5}, {20, 9}, {16, 13}});
    g.Line(21, 15, 4, 15);
    g.Polyline({{8, 11}, {4, 15}, {8, 19}});
    break;
  case R::Comment:
    g.Poly({{2, 3}, {22, 3}, {22, 16}, {10, 16}, {5, 21}, {6, 16}, {2, 16}}, false);
    g.Line(6, 7.5, 18, 7.5);
    g.Line(6, 11.5, 14, 11.5);
    break;
  case R::PluginVisual:
  case R::PluginNonVisual:
    // A puzzle piece.
    g.Polyline({{3, 7}, {9, 7}, {9, 5}});
    g.Arc(11.5, 4.5, 2.5, 180, -180);
    g.Polyline({{14, 5}, {14, 7}, {20, 7}, {20, 12}, {18, 12}});
    g.Arc(18, 14.5, 2.5, 90, -180);
    g.Polyline({{18, 17}, {20, 17}, {20, 21}, {3, 21}, {3, 7}});
    break;
  default:
    g.Rect(3, 3, 18, 18, 2);
    g.Text(3, 3, 18, 18, QStringLiteral("?"));
    break;
  }
  // Undoes the antialiasing and the pen and brush that TPen24 set, so the caller's painter state
  // is untouched.
  painter.restore();
}

} // namespace Mavorin::Designtime
