// The design surface's painting: the view area, the grid, every control from its preview look
// and the selection handles.
#include "designer/surface/designsurface.h"

#include "controls/containercontrol.h"
#include "controls/controlbase.h"
#include "controls/ctl_image.h"
#include "controls/ctl_inputs.h"
#include "designer/services/ideservices.h"
#include "designer/surface/designsurfacegeometry.h"
#include "designer/surface/kindglyphs.h"
#include "project/viewdesigner.h"
#include "shared/controltypes.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Mavorin::Designtime {

using SurfaceGeometry::Normalised;

namespace {

// Perceived brightness 0..255, good enough to pick a readable ink.
int Luminance(const QColor &c) {
  return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

bool IsDark(const QColor &c) {
  return Luminance(c) < 128;
}

} // namespace

QImage TDesignSurface::Render(const QRect &designRect) const {
  const QRect area = designRect.isValid() ? designRect : SurfaceRect();
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate(-area.topLeft() - offset_);
  Paint(painter, area.translated(offset_));
  return image;
}

void TDesignSurface::Paint(QPainter &p, const QRect &canvasRect) const {
  p.save();
  p.translate(offset_);
  const QRect clip = canvasRect.translated(-offset_);
  p.fillRect(clip, settings_.DesignerColor);
  p.fillRect(clip.intersected(ViewArea()), settings_.ViewColor);
  if (settings_.GridVisible)
    PaintGrid(p, clip);
  for (const auto &c : view_->Controls())
    PaintControl(p, *c, clip);

  // Guide lines of a running move or resize.
  if (!guideXs_.isEmpty() || !guideYs_.isEmpty()) {
    QPen pen(settings_.GuidesColor, 1, Qt::DashLine);
    p.setPen(pen);
    for (int x : guideXs_)
      p.drawLine(x, clip.top(), x, clip.bottom());
    for (int y : guideYs_)
      p.drawLine(clip.left(), y, clip.right(), y);
  }

  // The band of a band selection or of a range job.
  if ((job_ == TJob::Band || job_ == TJob::Range) && currentPoint_ != pressPoint_) {
    const QRect band = Normalised(pressPoint_, currentPoint_);
    QColor fill = settings_.SinglePenColor;
    fill.setAlpha(40);
    p.setPen(QPen(settings_.SinglePenColor, 1, Qt::DotLine));
    p.setBrush(fill);
    p.drawRect(band);
    p.setBrush(Qt::NoBrush);
  }

  // Handles on top of everything (a child's handles are not clipped by its container).
  if (viewSelected_) {
    const QRect area = ViewArea();
    PaintHandles(p, QRect(area.topLeft() + QPoint(5, 5), area.bottomRight()), false);
  }
  const bool multiple = selection_.size() > 1;
  const int m = HandleSize / 2 + 1;
  for (TDesignControl *c : selection_) {
    const QRect rect = AbsoluteRect(*c);
    if (rect.adjusted(-m, -m, m, m).intersects(clip))
      PaintHandles(p, rect, multiple);
  }
  p.restore();
}

void TDesignSurface::PaintGrid(QPainter &p, const QRect &clip) const {
  const int cw = settings_.ColumnSize, rh = settings_.RowSize;
  const int x0 = static_cast<int>(std::floor(static_cast<double>(clip.left()) / cw)) * cw;
  const int y0 = static_cast<int>(std::floor(static_cast<double>(clip.top()) / rh)) * rh;
  p.setPen(QPen(settings_.GridColor, 0));
  using S = TSurfaceSettings::TGridStyle;
  switch (settings_.GridStyle) {
  case S::Dot: {
    QList<QPoint> points;
    for (int y = y0; y <= clip.bottom(); y += rh)
      for (int x = x0; x <= clip.right(); x += cw)
        points.append(QPoint(x, y));
    p.drawPoints(points.constData(), static_cast<int>(points.size()));
    break;
  }
  case S::Line:
  case S::HorizontalLine:
  case S::VerticalLine:
    if (settings_.GridStyle != S::HorizontalLine)
      for (int x = x0; x <= clip.right(); x += cw)
        p.drawLine(x, clip.top(), x, clip.bottom());
    if (settings_.GridStyle != S::VerticalLine)
      for (int y = y0; y <= clip.bottom(); y += rh)
        p.drawLine(clip.left(), y, clip.right(), y);
    break;
  }
}

QImage TDesignSurface::Picture(const QString &path) const {
  if (path.isEmpty())
    return QImage();
  auto it = pictures_.find(path);
  if (it == pictures_.end())
    it = pictures_.insert(path, ReadPictureFile(path));
  return *it;
}

namespace {

qint64 captionCharacters = 0;

// Whether the caption has something other than white space to show (trimmed() would copy it).
bool HasVisibleText(const QString &caption) {
  return std::any_of(caption.cbegin(), caption.cend(), [](QChar c) { return !c.isSpace(); });
}

// The first `count` characters of `text` at most, a character kept whole.
QStringView Prefix(QStringView text, qsizetype count) {
  if (text.size() <= count)
    return text;
  return text.first(count > 0 && text.at(count - 1).isHighSurrogate() ? count - 1 : count);
}

// The caption's lines after wrapping and cutting to the height, with the ellipsis. Only what the
// box can show is read and laid out: its rows, and of a line wider than the box its start, so
// that a caption of a whole page (a comment, a text area's value) costs what the box shows.
QStringList CaptionLines(const QString &caption, const QFont &font, int width, int height,
                         bool wrap, bool ellipsis) {
  const QFontMetrics fm(font);
  const int lineHeight = std::max(1, fm.height());
  const int fit = std::max(1, height / lineHeight);
  // Wider than the box, each character being a quarter of a pixel wide at least.
  const qsizetype wide = 4 * qsizetype(std::max(0, width)) + 256;
  QStringList lines;
  // The characters of the lines from the last row on, which that row shows joined.
  qsizetype lastRow = 0;
  const auto add = [&](QString line) {
    if (lines.size() >= fit - 1)
      lastRow += line.size() + 1;
    lines.append(std::move(line));
  };
  const auto enough = [&] { return lines.size() >= fit && lastRow > wide; };
  qsizetype from = 0;
  while (from <= caption.size() && !enough()) {
    qsizetype end = caption.indexOf(QLatin1Char('\n'), from);
    if (end < 0)
      end = caption.size();
    // A CR LF ends a paragraph as a LF does.
    QStringView par = QStringView(caption).mid(from, end - from);
    if (end < caption.size() && par.endsWith(QLatin1Char('\r')))
      par.chop(1);
    from = end + 1;
    if (!wrap || width <= 0) {
      const QStringView shown = Prefix(par, wide);
      captionCharacters += shown.size();
      add(shown.toString());
      continue;
    }
    // Laid out as far as the rows still to fill reach, and the last row's width after them.
    const qsizetype rowsLeft = std::max<qsizetype>(0, fit - lines.size());
    const QString laid = Prefix(par, (rowsLeft + 2) * wide).toString();
    const bool cut = laid.size() < par.size();
    captionCharacters += laid.size();
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    QString last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (any)
        add(last);
      last = laid.mid(line.textStart(), line.textLength()).trimmed();
      any = true;
      if (enough())
        break;
    }
    layout.endLayout();
    // The line the cut ends could break elsewhere in the whole text: it is left out.
    if (!any || !cut)
      add(last);
    if (cut)
      break;
  }
  if (lines.size() > fit) {
    const QString rest = lines.mid(fit - 1).join(QLatin1Char(' '));
    lines = lines.mid(0, fit - 1);
    lines.append(ellipsis ? fm.elidedText(rest, Qt::ElideRight, std::max(0, width))
                          : Prefix(rest, wide).toString());
  }
  if (ellipsis)
    for (QString &line : lines)
      if (fm.horizontalAdvance(line) > width)
        line = fm.elidedText(line, Qt::ElideRight, std::max(0, width));
  return lines;
}

void DrawCaption(QPainter &p, const QRect &rect, const TPreviewLook &look, const QFont &font,
                 const QColor &color, TPreviewLook::TVLayout layout) {
  if (!HasVisibleText(look.Caption) || rect.width() <= 0 || rect.height() <= 0)
    return;
  const QStringList lines =
      CaptionLines(look.Caption, font, rect.width(), rect.height(), look.WordWrap, look.EndEllipsis);
  const QFontMetrics fm(font);
  const int lineHeight = fm.height();
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = rect.top();
  if (layout == TPreviewLook::TVLayout::Center)
    y = rect.top() + (rect.height() - total) / 2;
  else if (layout == TPreviewLook::TVLayout::Bottom)
    y = rect.bottom() + 1 - total;
  Qt::Alignment h = Qt::AlignLeft;
  if (look.CaptionAlignment == TPreviewLook::THAlign::Center)
    h = Qt::AlignHCenter;
  else if (look.CaptionAlignment == TPreviewLook::THAlign::Right)
    h = Qt::AlignRight;
  p.save();
  p.setFont(font);
  p.setPen(color);
  p.setClipRect(rect, Qt::IntersectClip);
  for (const QString &line : lines) {
    p.drawText(QRect(rect.left(), y, rect.width(), lineHeight), int(h | Qt::AlignVCenter), line);
    y += lineHeight;
  }
  p.restore();
}

} // namespace

qint64 TDesignSurface::CaptionCharacters() { return captionCharacters; }

void TDesignSurface::PaintControl(QPainter &p, const TDesignControl &control,
                                  const QRect &clip) const {
  const QRect r = AbsoluteRect(control);
  painted_.insert(&control, ControlPaintRect(control));
  if (r.width() <= 0 || r.height() <= 0 || !r.intersects(clip))
    return;
  const TPreviewLook &look = control.PreviewLook();
  p.save();
  p.setClipRect(r, Qt::IntersectClip);

  const auto *range = dynamic_cast<const TRangeInputControl *>(&control);
  const bool vertical = range && range->VerticalPreview();
  const bool horizontalGradient = range && !vertical;

  // Background: the gradient, unless transparent.
  if (!look.Transparent && look.FromColor.isValid()) {
    const QColor to = look.ToColor.isValid() ? look.ToColor : look.FromColor;
    if (to == look.FromColor) {
      p.fillRect(r, look.FromColor);
    } else {
      QLinearGradient g(r.topLeft(), horizontalGradient ? r.topRight() : r.bottomLeft());
      g.setColorAt(0, look.FromColor);
      g.setColorAt(1, to);
      p.fillRect(r, g);
    }
  }
  // The colour the caption and drawings are read against.
  const QColor ground = !look.Transparent && look.FromColor.isValid() ? look.FromColor
                                                                      : settings_.ViewColor;
  // The control's own caption colour is painted as it is, in either theme. A default colour too
  // close to its ground (the theme's text on a plug-in's own fill, the label's black on the dark
  // view) gives way to a readable one.
  const QColor readable = IsDark(ground) ? QColor(0xF8, 0xF8, 0xF8) : QColor(0x1F, 0x1F, 0x1F);
  QColor ink = look.FontColor.isValid() ? look.FontColor : readable;
  if (!(look.OwnFontColor && look.FontColor.isValid()) &&
      std::abs(Luminance(ink) - Luminance(ground)) < 60)
    ink = readable;
  const int bw = look.Bevel ? std::max(0, look.BevelWidth) : 0;
  const QRect inner = r.adjusted(bw, bw, -bw, -bw);

  // Wallpaper picture.
  bool pictureShown = false;
  if (!look.WallpaperPath.isEmpty()) {
    const QImage picture = Picture(look.WallpaperPath);
    if (!picture.isNull()) {
      pictureShown = true;
      if (look.WallpaperStretch) {
        p.drawImage(inner, picture);
      } else {
        QRect target(QPoint(0, 0), picture.size());
        target.moveCenter(inner.center());
        p.drawImage(target, picture);
      }
    }
  }

  // The glyph: the tools image list's picture, else the kind's drawing. An image kind without
  // its picture shows the picture drawing.
  const int role = control.Role();
  const bool pictureKind = role == Shared::Roles::Image || role == Shared::Roles::Figure;
  const bool wantsGlyph = look.GlyphIndex >= 0 || (pictureKind && !pictureShown);
  const int m = std::max(0, look.Margin), s = std::max(0, look.Spacing);
  // A vertical preview lays glyph and caption out along the height, turned by a quarter.
  QRect content = inner;
  p.save();
  if (vertical) {
    p.translate(inner.left() + inner.width() / 2.0, inner.top() + inner.height() / 2.0);
    p.rotate(-90);
    content = QRect(-inner.height() / 2, -inner.width() / 2, inner.height(), inner.width());
  }
  int g = std::min({24, content.height() - 4, content.width() - 4});
  if (pictureKind && look.GlyphIndex < 0)
    g = std::min({48, content.height() / 2, content.width() / 2});
  const bool hasGlyph = wantsGlyph && g >= 8;
  // A container is a framed panel without caption, whatever its name left in the look.
  const bool isContainer = dynamic_cast<const TContainerControl *>(&control) != nullptr;
  const bool hasCaption = !isContainer && HasVisibleText(look.Caption);
  QFont font = Canvas()->font();
  font.setPointSize(std::max(1, look.FontSize));
  font.setBold(look.FontBold);
  const int lineHeight = QFontMetrics(font).height();

  QRect glyphRect;
  QRect textRect = content.adjusted(m, 2, -m, -2);
  TPreviewLook::TVLayout textLayout = look.CaptionLayout;
  if (hasGlyph) {
    const QPoint c = content.center();
    auto glyphLayout = look.GlyphLayout;
    if (pictureKind && look.GlyphIndex < 0)
      glyphLayout = TPreviewLook::TGlyphLayout::Center;
    // A tile too low for the glyph above a line of its caption (a timer or a player at its usual
    // height) shows the caption beside the glyph, where it is wide enough for it.
    if (glyphLayout == TPreviewLook::TGlyphLayout::Center && hasCaption &&
        content.height() - 4 < g + s + lineHeight &&
        content.width() - (2 * m + g + s) >= 2 * lineHeight)
      glyphLayout = TPreviewLook::TGlyphLayout::Left;
    switch (glyphLayout) {
    case TPreviewLook::TGlyphLayout::Left:
      glyphRect = QRect(content.left() + m, c.y() - g / 2, g, g);
      textRect = content.adjusted(m + g + s, 2, -m, -2);
      break;
    case TPreviewLook::TGlyphLayout::Right:
      glyphRect = QRect(content.right() - m - g + 1, c.y() - g / 2, g, g);
      textRect = content.adjusted(m, 2, -(m + g + s), -2);
      break;
    case TPreviewLook::TGlyphLayout::Top:
      glyphRect = QRect(c.x() - g / 2, content.top() + m, g, g);
      textRect = content.adjusted(m, m + g + s, -m, -m);
      break;
    case TPreviewLook::TGlyphLayout::Bottom:
      glyphRect = QRect(c.x() - g / 2, content.bottom() - m - g + 1, g, g);
      textRect = content.adjusted(m, m, -m, -(m + g + s));
      break;
    case TPreviewLook::TGlyphLayout::Center:
      if (!hasCaption) {
        glyphRect = QRect(c.x() - g / 2, c.y() - g / 2, g, g);
      } else {
        // The glyph with the caption's first line below it, as one centred block.
        const int block = g + s + lineHeight;
        const int top = std::max(content.top() + 2, c.y() - block / 2);
        glyphRect = QRect(c.x() - g / 2, top, g, g);
        textRect = QRect(content.left() + m, top + g + s, content.width() - 2 * m,
                         content.bottom() - (top + g + s) - 1);
        textLayout = TPreviewLook::TVLayout::Top;
      }
      break;
    }
    const QIcon icon = look.GlyphIndex >= 0 ? MainHost().ToolImage(look.GlyphIndex) : QIcon();
    if (!icon.isNull()) {
      icon.paint(&p, glyphRect);
    } else {
      QColor accent = settings_.SinglePenColor;
      if (accent == ground || IsDark(accent) == IsDark(ground))
        accent = ink;
      QColor glyphInk = ink;
      if (pictureKind)
        glyphInk.setAlpha(150);
      DrawKindGlyph(p, glyphRect, role, glyphInk, accent);
    }
  }

  if (hasCaption)
    DrawCaption(p, textRect, look, font, ink, textLayout);
  p.restore();

  // Bevel: shadow on the top and left edges, highlight on the bottom and right (lowered).
  if (bw > 0) {
    const QColor shadow = look.BevelShadowColor.isValid() ? look.BevelShadowColor : ink;
    const QColor light = look.BevelHighlightColor.isValid() ? look.BevelHighlightColor : shadow;
    p.fillRect(QRect(r.left(), r.top(), r.width(), bw), shadow);
    p.fillRect(QRect(r.left(), r.top(), bw, r.height()), shadow);
    p.fillRect(QRect(r.left(), r.bottom() - bw + 1, r.width(), bw), light);
    p.fillRect(QRect(r.right() - bw + 1, r.top(), bw, r.height()), light);
  }

  // Children inside the container, clipped to it.
  if (auto *container = dynamic_cast<const TContainerControl *>(&control)) {
    const QRect childClip = clip.intersected(r);
    for (const auto &child : container->Children())
      PaintControl(p, *child, childClip);
  }
  p.restore();
}

QList<QRect> TDesignSurface::HandleRects(const QRect &r) const {
  const int h = HandleSize;
  auto at = [h](int x, int y) { return QRect(x - h / 2, y - h / 2, h, h); };
  const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
  const int cx = l + r.width() / 2, cy = t + r.height() / 2;
  // Order of THandle.
  return {at(l, t), at(cx, t), at(rr, t), at(rr, cy), at(rr, b), at(cx, b), at(l, b), at(l, cy)};
}

void TDesignSurface::PaintHandles(QPainter &p, const QRect &rect, bool multiple) const {
  const QColor pen = multiple ? settings_.MultiPenColor : settings_.SinglePenColor;
  const QColor brush = multiple ? settings_.MultiBrushColor : settings_.SingleBrushColor;
  for (const QRect &h : HandleRects(rect)) {
    QLinearGradient g(h.topLeft(), h.bottomRight());
    g.setColorAt(0, brush.lighter(150));
    g.setColorAt(1, brush);
    p.fillRect(h, g);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(h.adjusted(0, 0, -1, -1));
  }
}

} // namespace Mavorin::Designtime
