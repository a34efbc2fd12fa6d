#include "designer/surface/designsurface.h"

#include "controls/containercontrol.h"
#include "controls/controlbase.h"
#include "controls/ctl_inputs.h"
#include "designer/services/ideservices.h"
#include "designer/surface/kindglyphs.h"
#include "project/viewdesigner.h"
#include "shared/controltypes.h"
#include "shared/graphicutils.h"
#include "shared/programconfig.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Mavorin::Designtime {

using Shared::TGraphicUtils;

namespace {

// A drag starts once the pointer left the press point by this many pixels.
constexpr int DragThreshold = 3;
// Room kept around the outermost control.
constexpr int ExtentMargin = 40;
// Above this many selected controls a repaint of the selection repaints the whole canvas.
constexpr qsizetype kManyRects = 64;

QColor FromPlatformColor(int value) {
  const int rgb = TGraphicUtils::ColorToRGB(value);
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

// Perceived brightness 0..255, good enough to pick a readable ink.
int Luminance(const QColor &c) {
  return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

bool IsDark(const QColor &c) {
  return Luminance(c) < 128;
}

int RoundToMultiple(int value, int step) {
  if (step <= 1)
    return value;
  return static_cast<int>(std::lround(static_cast<double>(value) / step)) * step;
}

QRect Normalised(const QPoint &a, const QPoint &b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QRect ParentRect(const TDesignControl &c) {
  return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

} // namespace

// ---- settings -----------------------------------------------------------------------------

TSurfaceSettings TSurfaceSettings::FromConfig(const Shared::TDesignerConfig &config) {
  TSurfaceSettings s;
  s.ViewColor = FromPlatformColor(config.ViewColor);
  s.DesignerColor = FromPlatformColor(config.DesignerColor);
  s.GuidesColor = FromPlatformColor(config.GuidesColor);
  s.GridColor = FromPlatformColor(config.Grid.Color);
  const int style = config.Grid.Style;
  s.GridStyle = style >= 0 && style <= 3 ? static_cast<TGridStyle>(style) : TGridStyle::Line;
  s.GridVisible = config.Grid.Visible;
  s.SnapToGrid = config.Grid.SnapToGrid;
  s.RowSize = std::max(2, config.Grid.RowSize);
  s.ColumnSize = std::max(2, config.Grid.ColumnSize);
  s.SinglePenColor = FromPlatformColor(config.HandlingControl.PenColor);
  s.SingleBrushColor = FromPlatformColor(config.HandlingControl.BrushColor);
  s.MultiPenColor = FromPlatformColor(config.HandlingControls.PenColor);
  s.MultiBrushColor = FromPlatformColor(config.HandlingControls.BrushColor);
  return s;
}

TSurfaceSettings TSurfaceSettings::FromProgramConfig() {
  const Shared::TProgramConfig &config = Shared::ProgramConfig();
  return FromConfig(config.GUI.DarkTheme ? config.DarkDesigner : config.Designer);
}

// ---- the painting widget ------------------------------------------------------------------

class TDesignCanvas : public QWidget {
public:
  TDesignCanvas(TDesignSurface *surface, QWidget *parent) : QWidget(parent), surface_(surface) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter painter(this);
    guarded([&] { surface_->Paint(painter, event->rect()); });
  }
  void mousePressEvent(QMouseEvent *event) override {
    setFocus(Qt::MouseFocusReason);
    guarded([&] {
      surface_->MousePress(event->position().toPoint(), event->button(), event->modifiers());
    });
  }
  void mouseMoveEvent(QMouseEvent *event) override {
    guarded([&] { surface_->MouseMove(event->position().toPoint(), event->buttons()); });
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    guarded([&] { surface_->MouseRelease(event->position().toPoint(), event->button()); });
  }
  void mouseDoubleClickEvent(QMouseEvent *event) override {
    guarded([&] { surface_->MouseDoubleClick(event->position().toPoint(), event->button()); });
  }
  void keyPressEvent(QKeyEvent *event) override {
    bool handled = false;
    guarded([&] { handled = surface_->KeyPress(event->key(), event->modifiers()); });
    if (!handled)
      QWidget::keyPressEvent(event); // the view document's keys
  }
  void contextMenuEvent(QContextMenuEvent *event) override {
    guarded([&] {
      surface_->ContextMenu(event->pos(), event->globalPos(),
                            event->reason() == QContextMenuEvent::Mouse);
    });
  }

private:
  TDesignSurface *surface_;
};

// ---- construction ------------------------------------------------------------------------

TDesignSurface::TDesignSurface(TViewDesigner *view, QWidget *parent)
    : QScrollArea(parent), view_(view) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  canvas_ = new TDesignCanvas(this, this);
  setWidget(canvas_);
  settings_ = TSurfaceSettings::FromProgramConfig();
  UpdateExtent(false);
}

TDesignSurface::~TDesignSurface() = default;

QWidget *TDesignSurface::Canvas() const {
  return canvas_;
}

void TDesignSurface::ApplyProgramConfig() {
  SetSettings(TSurfaceSettings::FromProgramConfig());
}

void TDesignSurface::SetSettings(const TSurfaceSettings &settings) {
  settings_ = settings;
  settings_.RowSize = std::max(2, settings_.RowSize);
  settings_.ColumnSize = std::max(2, settings_.ColumnSize);
  canvas_->update();
}

void TDesignSurface::SetGrid(bool visible, bool snapToGrid, int columnSize, int rowSize) {
  TSurfaceSettings s = settings_;
  s.GridVisible = visible;
  s.SnapToGrid = snapToGrid;
  s.ColumnSize = columnSize;
  s.RowSize = rowSize;
  SetSettings(s);
}

// ---- geometry ------------------------------------------------------------------------------

QRect TDesignSurface::ViewArea() const {
  return QRect(0, 0, std::max(0, view_->FrameWidth), std::max(0, view_->FrameHeight));
}

QRect TDesignSurface::SurfaceRect() const {
  return QRect(-offset_, extent_);
}

QRect TDesignSurface::AbsoluteRect(const TDesignControl &control) {
  QRect r = ParentRect(control);
  for (const TDesignControl *p = control.Parent(); p; p = p->Parent())
    r.translate(p->Left(), p->Top());
  return r;
}

QPoint TDesignSurface::MapToParent(const TDesignControl *parent, const QPoint &designPoint) {
  return parent ? designPoint - AbsoluteRect(*parent).topLeft() : designPoint;
}

namespace {

TDesignControl *HitIn(const std::vector<std::unique_ptr<TDesignControl>> &list, const QPoint &pt) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TDesignControl *c = it->get();
    if (!ParentRect(*c).contains(pt))
      continue;
    if (auto *container = dynamic_cast<TContainerControl *>(c)) {
      if (TDesignControl *child = HitIn(container->Children(), pt - QPoint(c->Left(), c->Top())))
        return child;
    }
    return c;
  }
  return nullptr;
}

template <class F> void ForEachControl(const std::vector<std::unique_ptr<TDesignControl>> &list, F f) {
  for (const auto &c : list) {
    f(c.get());
    if (auto *container = dynamic_cast<TContainerControl *>(c.get()))
      ForEachControl(container->Children(), f);
  }
}

} // namespace

TDesignControl *TDesignSurface::ControlAt(const QPoint &designPoint) const {
  return HitIn(view_->Controls(), designPoint);
}

QPoint TDesignSurface::CanvasPoint(const QPoint &designPoint) const {
  return designPoint + offset_;
}

QPoint TDesignSurface::DesignPoint(const QPoint &canvasPoint) const {
  return canvasPoint - offset_;
}

const std::vector<std::unique_ptr<TDesignControl>> &
TDesignSurface::Siblings(const TDesignControl *parent) const {
  if (auto *container = dynamic_cast<const TContainerControl *>(parent))
    return container->Children();
  return view_->Controls();
}

bool TDesignSurface::InModel(const TDesignControl *control) const {
  bool found = false;
  ForEachControl(view_->Controls(), [&](TDesignControl *c) { found = found || c == control; });
  return found;
}

void TDesignSurface::UpdateExtent(bool growOnly) {
  QRect bounds = ViewArea().united(QRect(0, 0, MinimumExtent, MinimumExtent));
  ForEachControl(view_->Controls(), [&](TDesignControl *c) {
    QRect r = AbsoluteRect(*c);
    if (r.isValid())
      bounds = bounds.united(r);
  });
  QPoint origin(std::min(0, bounds.left() - (bounds.left() < 0 ? ExtentMargin : 0)),
                std::min(0, bounds.top() - (bounds.top() < 0 ? ExtentMargin : 0)));
  QSize size(bounds.right() + 1 + ExtentMargin - origin.x(),
             bounds.bottom() + 1 + ExtentMargin - origin.y());
  size = size.expandedTo(QSize(MinimumExtent, MinimumExtent));
  if (growOnly) {
    // During a drag the origin stays put so nothing jumps under the pointer.
    origin = -offset_;
    size = size.expandedTo(extent_);
  }
  const QPoint newOffset = -origin;
  if (newOffset != offset_ || size != extent_) {
    const QPoint shift = newOffset - offset_;
    offset_ = newOffset;
    extent_ = size;
    canvas_->resize(extent_);
    if (!shift.isNull()) {
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
      verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
    }
    canvas_->update();
  }
}

// ---- selection -----------------------------------------------------------------------------

bool TDesignSurface::IsSelected(const TDesignControl *control) const {
  return selection_.contains(const_cast<TDesignControl *>(control));
}

void TDesignSurface::SetSelectionInternal(QList<TDesignControl *> controls, bool viewSelected) {
  QList<TDesignControl *> clean;
  QSet<const TDesignControl *> seen;
  seen.reserve(controls.size());
  for (TDesignControl *c : controls) {
    if (!c || seen.contains(c))
      continue;
    if (!clean.isEmpty() && c->Parent() != clean.first()->Parent())
      continue;
    seen.insert(c);
    clean.append(c);
  }
  if (!clean.isEmpty())
    viewSelected = false;
  if (clean == selection_ && viewSelected == viewSelected_)
    return;
  InvalidateSelection();
  selection_ = clean;
  viewSelected_ = viewSelected;
  InvalidateSelection();
  emit SelectionChanged();
}

void TDesignSurface::SelectControl(TDesignControl *control, bool add) {
  if (!control)
    return;
  if (add && !selection_.isEmpty() && selection_.first()->Parent() == control->Parent()) {
    QList<TDesignControl *> list = selection_;
    list.append(control);
    SetSelectionInternal(list, false);
  } else {
    SetSelectionInternal({control}, false);
  }
}

void TDesignSurface::SetSelection(const QList<TDesignControl *> &controls) {
  SetSelectionInternal(controls, false);
}

void TDesignSurface::ClearSelection() {
  SetSelectionInternal({}, false);
}

void TDesignSurface::SelectView() {
  SetSelectionInternal({}, true);
}

void TDesignSurface::PruneSelection() {
  if (selection_.isEmpty())
    return;
  // One walk over the model, whatever the size of the selection.
  QSet<const TDesignControl *> inModel;
  if (selection_.size() > 1)
    ForEachControl(view_->Controls(), [&](TDesignControl *c) { inModel.insert(c); });
  QList<TDesignControl *> kept;
  for (TDesignControl *c : selection_)
    if (selection_.size() > 1 ? inModel.contains(c) : InModel(c))
      kept.append(c);
  if (kept.size() != selection_.size()) {
    selection_ = kept;
    canvas_->update();
    emit SelectionChanged();
  }
}

void TDesignSurface::ControlAboutToBeRemoved(TDesignControl *control) {
  if (!control)
    return;
  auto inside = [control](const TDesignControl *c) {
    for (; c; c = c->Parent())
      if (c == control)
        return true;
    return false;
  };
  // Every handle of the control or of what is nested in it lets go: the selection, the grabbed
  // control of a running job, the parent of a band and the painted rectangles.
  QList<TDesignControl *> kept;
  for (TDesignControl *c : selection_)
    if (!inside(c))
      kept.append(c);
  InvalidateDesign(ControlPaintRect(*control));
  ForEachNested(*control, [this](TDesignControl &c) { painted_.remove(&c); });
  if ((grabbed_ && inside(grabbed_)) || (bandParent_ && inside(bandParent_)))
    FinishJob();
  if (kept.size() != selection_.size()) {
    InvalidateSelection();
    selection_ = kept;
    emit SelectionChanged();
  }
}

void TDesignSurface::ModelChanged() {
  PruneSelection();
  painted_.clear();
  UpdateExtent(false);
  canvas_->update();
}

// ---- model notifications ---------------------------------------------------------------

QRect TDesignSurface::ControlPaintRect(const TDesignControl &control) const {
  // The handles stick out by half their size.
  const int m = HandleSize / 2 + 1;
  return AbsoluteRect(control).adjusted(-m, -m, m, m);
}

// The one place where the model's change notification reaches the surface.
void TDesignSurface::ControlChanged(TDesignControl &control) {
  const QRect now = ControlPaintRect(control);
  auto it = painted_.find(&control);
  if (it != painted_.end()) {
    InvalidateDesign(*it);
    *it = now;
  }
  InvalidateDesign(now);
  pictures_.remove(control.PreviewLook().WallpaperPath);
  if (job_ == TJob::None)
    UpdateExtent(true);
}

void TDesignSurface::InvalidateDesign(const QRect &designRect) {
  if (designRect.isValid())
    canvas_->update(designRect.translated(offset_));
}

void TDesignSurface::InvalidateSelection() {
  // A region of thousands of rectangles costs more to build than painting what is visible.
  if (selection_.size() > kManyRects) {
    canvas_->update();
    return;
  }
  for (TDesignControl *c : selection_)
    InvalidateDesign(ControlPaintRect(*c));
  if (viewSelected_)
    InvalidateDesign(ViewArea().adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize));
}

// ---- painting ----------------------------------------------------------------------------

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
    it = pictures_.insert(path, QFileInfo::exists(path) ? QImage(path) : QImage());
  return *it;
}

namespace {

// The caption's lines after wrapping and cutting to the height, with the ellipsis.
QStringList CaptionLines(const QString &caption, const QFont &font, int width, int height,
                         bool wrap, bool ellipsis) {
  const QFontMetrics fm(font);
  QStringList lines;
  const QStringList paragraphs = QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (const QString &par : paragraphs) {
    if (!wrap || width <= 0) {
      lines.append(par);
      continue;
    }
    QTextLayout layout(par, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines.append(par.mid(line.textStart(), line.textLength()).trimmed());
      any = true;
    }
    layout.endLayout();
    if (!any)
      lines.append(QString());
  }
  const int lineHeight = std::max(1, fm.height());
  const int fit = std::max(1, height / lineHeight);
  if (lines.size() > fit) {
    const QString rest = lines.mid(fit - 1).join(QLatin1Char(' '));
    lines = lines.mid(0, fit - 1);
    lines.append(ellipsis ? fm.elidedText(rest, Qt::ElideRight, std::max(0, width)) : rest);
  }
  if (ellipsis)
    for (QString &line : lines)
      if (fm.horizontalAdvance(line) > width)
        line = fm.elidedText(line, Qt::ElideRight, std::max(0, width));
  return lines;
}

void DrawCaption(QPainter &p, const QRect &rect, const TPreviewLook &look, const QFont &font,
                 const QColor &color, TPreviewLook::TVLayout layout) {
  if (look.Caption.trimmed().isEmpty() || rect.width() <= 0 || rect.height() <= 0)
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
  // A caption colour too close to its ground (a style colour meant for the app's own page)
  // gives way to a readable one.
  const QColor readable = IsDark(ground) ? QColor(0xF8, 0xF8, 0xF8) : QColor(0x1F, 0x1F, 0x1F);
  QColor ink = look.FontColor.isValid() ? look.FontColor : readable;
  if (std::abs(Luminance(ink) - Luminance(ground)) < 60)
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
  const bool hasCaption = !isContainer && !look.Caption.trimmed().isEmpty();
  QFont font = canvas_->font();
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

// ---- mouse ----------------------------------------------------------------------------------

TDesignSurface::THandle TDesignSurface::HandleAt(const QPoint &pt, TDesignControl **owner) const {
  // Later selected controls' handles lie above.
  for (auto it = selection_.crbegin(); it != selection_.crend(); ++it) {
    const QList<QRect> rects = HandleRects(AbsoluteRect(**it));
    for (int i = 0; i < rects.size(); ++i) {
      if (rects[i].contains(pt)) {
        if (owner)
          *owner = *it;
        return static_cast<THandle>(i);
      }
    }
  }
  return hNone;
}

QList<QRect> TDesignSurface::ParentRects(const QList<TDesignControl *> &controls) const {
  QList<QRect> rects;
  for (TDesignControl *c : controls)
    rects.append(ParentRect(*c));
  return rects;
}

void TDesignSurface::MousePress(const QPoint &canvasPoint, Qt::MouseButton button,
                                Qt::KeyboardModifiers mods) {
  // A press is a new click: a double click whose release went elsewhere (its handler took the
  // surface away) swallows nothing more.
  fromDoubleClick_ = false;
  PruneSelection();
  const QPoint pt = DesignPoint(canvasPoint);
  if (button == Qt::RightButton) {
    // Ends whatever the left button began; selects what is under the pointer unless it belongs
    // to the selection already.
    FinishJob();
    if (armed_)
      return;
    TDesignControl *c = ControlAt(pt);
    if (c && !IsSelected(c))
      SelectControl(c);
    return;
  }
  if (button != Qt::LeftButton)
    return;
  FinishJob();
  pressPoint_ = currentPoint_ = pt;
  if (armed_) {
    // A press on a control selects it alone (so a container becomes the insertion target); a
    // press on empty area keeps the selection.
    if (TDesignControl *c = ControlAt(pt))
      SelectControl(c);
    job_ = TJob::Range;
    return;
  }
  TDesignControl *owner = nullptr;
  const THandle handle = HandleAt(pt, &owner);
  if (handle != hNone) {
    grabbed_ = owner;
    handle_ = handle;
    startRects_ = ParentRects(selection_);
    job_ = TJob::Pending;
    pendingJob_ = TJob::Resize;
    return;
  }
  TDesignControl *c = ControlAt(pt);
  if (mods & Qt::ControlModifier) {
    // A band among the children of the container under the pointer (or among the control's
    // siblings).
    bandParent_ = c ? (dynamic_cast<TContainerControl *>(c) ? c : c->Parent()) : nullptr;
    bandAdds_ = mods & Qt::ShiftModifier;
    job_ = TJob::Pending;
    pendingJob_ = TJob::Band;
    return;
  }
  if (!c) {
    bandParent_ = nullptr;
    bandAdds_ = mods & Qt::ShiftModifier;
    if (!bandAdds_)
      SetSelectionInternal({}, ViewArea().contains(pt));
    job_ = TJob::Pending;
    pendingJob_ = TJob::Band;
    return;
  }
  if (mods & Qt::ShiftModifier) {
    if (IsSelected(c)) {
      QList<TDesignControl *> list = selection_;
      list.removeAll(c);
      SetSelectionInternal(list, false);
      return; // a deselected control is not dragged
    }
    SelectControl(c, true);
  } else if (!IsSelected(c)) {
    SelectControl(c);
  }
  grabbed_ = c;
  startRects_ = ParentRects(selection_);
  job_ = TJob::Pending;
  pendingJob_ = TJob::Move;
}

int TDesignSurface::SnapX(int x) const {
  return settings_.SnapToGrid ? RoundToMultiple(x, settings_.ColumnSize) : x;
}

int TDesignSurface::SnapY(int y) const {
  return settings_.SnapToGrid ? RoundToMultiple(y, settings_.RowSize) : y;
}

void TDesignSurface::MouseMove(const QPoint &canvasPoint, Qt::MouseButtons buttons) {
  const QPoint pt = DesignPoint(canvasPoint);
  if (job_ == TJob::None) {
    // Hover: the resize cursor over a handle.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const THandle h = HandleAt(pt, nullptr);
    if (h == hNone)
      canvas_->unsetCursor();
    else
      canvas_->setCursor(shapes[h]);
    return;
  }
  if (!(buttons & Qt::LeftButton))
    return;
  if (job_ == TJob::Pending) {
    if ((pt - pressPoint_).manhattanLength() < DragThreshold)
      return;
    job_ = pendingJob_;
    appliedDelta_ = QPoint();
    appliedEdges_ = QRect();
  }
  const QPoint oldPoint = currentPoint_;
  currentPoint_ = pt;
  switch (job_) {
  case TJob::Band:
  case TJob::Range:
    InvalidateDesign(Normalised(pressPoint_, oldPoint).adjusted(-2, -2, 2, 2));
    InvalidateDesign(Normalised(pressPoint_, pt).adjusted(-2, -2, 2, 2));
    break;
  case TJob::Move: {
    const int index = static_cast<int>(selection_.indexOf(grabbed_));
    if (index < 0 || startRects_.size() != selection_.size())
      break;
    const QPoint parentOrigin = MapToParent(grabbed_->Parent(), QPoint(0, 0)) * -1;
    const QRect start = startRects_[index];
    const QPoint raw = pt - pressPoint_;
    // An axis the pointer did not move along keeps its place, on the grid or not.
    const int x = raw.x() == 0 ? start.left()
                               : SnapX(parentOrigin.x() + start.left() + raw.x()) - parentOrigin.x();
    const int y = raw.y() == 0 ? start.top()
                               : SnapY(parentOrigin.y() + start.top() + raw.y()) - parentOrigin.y();
    const QPoint delta(x - start.left(), y - start.top());
    if (delta == appliedDelta_)
      break;
    QList<QRect> rects;
    for (const QRect &r : startRects_)
      rects.append(r.translated(delta));
    if (ApplyRects(rects, false))
      appliedDelta_ = delta;
    break;
  }
  case TJob::Resize: {
    const int index = static_cast<int>(selection_.indexOf(grabbed_));
    if (index < 0 || startRects_.size() != selection_.size())
      break;
    const QPoint parentOrigin = MapToParent(grabbed_->Parent(), QPoint(0, 0)) * -1;
    const QRect start = startRects_[index];
    const QPoint raw = pt - pressPoint_;
    const bool left = handle_ == hTopLeft || handle_ == hLeft || handle_ == hBottomLeft;
    const bool right = handle_ == hTopRight || handle_ == hRight || handle_ == hBottomRight;
    const bool top = handle_ == hTopLeft || handle_ == hTop || handle_ == hTopRight;
    const bool bottom = handle_ == hBottomLeft || handle_ == hBottom || handle_ == hBottomRight;
    int dl = 0, dt = 0, dr = 0, db = 0;
    const int ax = parentOrigin.x(), ay = parentOrigin.y();
    if (left)
      dl = SnapX(ax + start.left() + raw.x()) - ax - start.left();
    if (right)
      dr = SnapX(ax + start.left() + start.width() + raw.x()) - ax - start.left() - start.width();
    if (top)
      dt = SnapY(ay + start.top() + raw.y()) - ay - start.top();
    if (bottom)
      db = SnapY(ay + start.top() + start.height() + raw.y()) - ay - start.top() - start.height();
    const QRect edges(dl, dt, dr, db);
    if (edges == appliedEdges_)
      break;
    QList<QRect> rects;
    for (const QRect &r : startRects_) {
      int l = r.left() + dl, t = r.top() + dt;
      int w = r.width() + dr - dl, h = r.height() + db - dt;
      // A control keeps at least one pixel; the opposite edge stays where it is.
      if (w < 1) {
        if (left)
          l = r.left() + r.width() - 1;
        w = 1;
      }
      if (h < 1) {
        if (top)
          t = r.top() + r.height() - 1;
        h = 1;
      }
      rects.append(QRect(l, t, w, h));
    }
    if (ApplyRects(rects, true))
      appliedEdges_ = edges;
    break;
  }
  default:
    break;
  }
}

void TDesignSurface::MouseRelease(const QPoint &canvasPoint, Qt::MouseButton button) {
  if (fromDoubleClick_) {
    // The double click did its work; its release selects nothing again.
    fromDoubleClick_ = false;
    return;
  }
  const QPoint pt = DesignPoint(canvasPoint);
  if (button == Qt::LeftButton) {
    const TJob job = job_;
    const QRect band = Normalised(pressPoint_, job == TJob::Pending ? pressPoint_ : pt);
    const bool moved = job == TJob::Move && !appliedDelta_.isNull();
    const bool resized = job == TJob::Resize && appliedEdges_ != QRect(0, 0, 0, 0) &&
                         appliedEdges_ != QRect();
    const TJob pending = pendingJob_;
    const TDesignControl *parent = bandParent_;
    const bool adds = bandAdds_;
    const bool wasRange = job == TJob::Range;
    FinishJob();
    if (wasRange) {
      armed_ = false;
      emit InsertionRequested(band);
    } else if (job == TJob::Band) {
      QList<TDesignControl *> hits = adds ? selection_ : QList<TDesignControl *>();
      if (!hits.isEmpty() && hits.first()->Parent() != parent)
        hits.clear();
      for (const auto &c : Siblings(parent))
        if (AbsoluteRect(*c).intersects(band) && !hits.contains(c.get()))
          hits.append(c.get());
      SetSelectionInternal(hits, hits.isEmpty() && viewSelected_);
    } else if (job == TJob::Pending && pending == TJob::Band && parent) {
      // A Ctrl click inside a container selects what is under the pointer.
      if (TDesignControl *c = ControlAt(pt))
        SelectControl(c, adds);
    }
    if (moved) {
      UpdateExtent(false);
      emit SelectionMoved();
    }
    if (resized) {
      UpdateExtent(false);
      emit SelectionResized();
    }
  }
  emit Released(pt, button);
}

void TDesignSurface::MouseDoubleClick(const QPoint &canvasPoint, Qt::MouseButton button) {
  if (button != Qt::LeftButton)
    return;
  const QPoint pt = DesignPoint(canvasPoint);
  FinishJob();
  fromDoubleClick_ = true;
  if (armed_)
    return;
  TDesignControl *c = ControlAt(pt);
  if (c) {
    if (!IsSelected(c))
      SelectControl(c);
  } else {
    SetSelectionInternal({}, ViewArea().contains(pt));
  }
  emit DoubleClicked(c, pt);
}

void TDesignSurface::ContextMenu(const QPoint &canvasPoint, const QPoint &globalPos,
                                 bool fromMouse) {
  QPoint pt = DesignPoint(canvasPoint);
  if (!fromMouse) {
    // From the keyboard: at the first selected control, else at the view's corner.
    pt = selection_.isEmpty() ? QPoint(10, 10) : AbsoluteRect(*selection_.first()).center();
    emit ContextMenuRequested(canvas_->mapToGlobal(CanvasPoint(pt)), pt);
    return;
  }
  emit ContextMenuRequested(globalPos, pt);
}

void TDesignSurface::FinishJob() {
  if (job_ == TJob::Band || job_ == TJob::Range)
    InvalidateDesign(Normalised(pressPoint_, currentPoint_).adjusted(-2, -2, 2, 2));
  if (!guideXs_.isEmpty() || !guideYs_.isEmpty())
    canvas_->update();
  guideXs_.clear();
  guideYs_.clear();
  job_ = TJob::None;
  pendingJob_ = TJob::None;
  grabbed_ = nullptr;
  handle_ = hNone;
  bandParent_ = nullptr;
  bandAdds_ = false;
}

// ---- edits ------------------------------------------------------------------------------

bool TDesignSurface::ApplyRects(const QList<QRect> &rects, bool resize) {
  if (rects.size() != selection_.size() || selection_.isEmpty())
    return false;
  const TSelectionVeto &veto = resize ? onResizeSelection_ : onMoveSelection_;
  if (veto && !veto(selection_, rects))
    return false;
  for (int i = 0; i < selection_.size(); ++i) {
    TDesignControl *c = selection_[i];
    InvalidateDesign(ControlPaintRect(*c));
    c->SetBounds(rects[i].left(), rects[i].top(), rects[i].width(), rects[i].height());
    InvalidateDesign(ControlPaintRect(*c));
  }
  if (job_ == TJob::Move || job_ == TJob::Resize) {
    UpdateGuides();
    UpdateExtent(true);
  }
  return true;
}

void TDesignSurface::UpdateGuides() {
  QList<int> xs, ys;
  const TDesignControl *parent = selection_.isEmpty() ? nullptr : selection_.first()->Parent();
  QList<QRect> neighbours;
  for (const auto &c : Siblings(parent))
    if (!IsSelected(c.get()))
      neighbours.append(AbsoluteRect(*c));
  for (TDesignControl *c : selection_) {
    const QRect r = AbsoluteRect(*c);
    const int myXs[] = {r.left(), r.left() + r.width()};
    const int myYs[] = {r.top(), r.top() + r.height()};
    for (const QRect &n : neighbours) {
      for (int x : myXs)
        if ((x == n.left() || x == n.left() + n.width()) && !xs.contains(x))
          xs.append(x);
      for (int y : myYs)
        if ((y == n.top() || y == n.top() + n.height()) && !ys.contains(y))
          ys.append(y);
    }
  }
  if (xs != guideXs_ || ys != guideYs_) {
    auto invalidateLines = [this](const QList<int> &vx, const QList<int> &hy) {
      const QRect all = SurfaceRect();
      for (int x : vx)
        InvalidateDesign(QRect(x - 1, all.top(), 3, all.height()));
      for (int y : hy)
        InvalidateDesign(QRect(all.left(), y - 1, all.width(), 3));
    };
    invalidateLines(guideXs_, guideYs_);
    guideXs_ = xs;
    guideYs_ = ys;
    invalidateLines(guideXs_, guideYs_);
  }
}

bool TDesignSurface::MoveSelectionBy(int dx, int dy) {
  PruneSelection();
  if (selection_.isEmpty() || (dx == 0 && dy == 0))
    return false;
  QList<QRect> rects = ParentRects(selection_);
  for (QRect &r : rects)
    r.translate(dx, dy);
  if (!ApplyRects(rects, false))
    return false;
  UpdateExtent(false);
  emit SelectionMoved();
  return true;
}

bool TDesignSurface::ResizeSelectionBy(int dw, int dh) {
  PruneSelection();
  if (selection_.isEmpty() || (dw == 0 && dh == 0))
    return false;
  QList<QRect> rects = ParentRects(selection_);
  bool change = false;
  for (QRect &r : rects) {
    const QSize size(std::max(1, r.width() + dw), std::max(1, r.height() + dh));
    change = change || size != r.size();
    r.setSize(size);
  }
  if (!change || !ApplyRects(rects, true))
    return false;
  UpdateExtent(false);
  emit SelectionResized();
  return true;
}

bool TDesignSurface::AlignSelection(TAlignCommand command) {
  PruneSelection();
  const int needed = command == TAlignCommand::ToGrid ? 1 : 2;
  if (selection_.size() < needed)
    return false;
  QList<QRect> rects = ParentRects(selection_);
  const QRect ref = rects.first();
  bool sizing = false;
  for (int i = 0; i < rects.size(); ++i) {
    QRect &r = rects[i];
    switch (command) {
    case TAlignCommand::Lefts:
      r.moveLeft(ref.left());
      break;
    case TAlignCommand::Rights:
      r.moveLeft(ref.left() + ref.width() - r.width());
      break;
    case TAlignCommand::Tops:
      r.moveTop(ref.top());
      break;
    case TAlignCommand::Bottoms:
      r.moveTop(ref.top() + ref.height() - r.height());
      break;
    case TAlignCommand::HorizontalCentres:
      r.moveLeft(ref.left() + ref.width() / 2 - r.width() / 2);
      break;
    case TAlignCommand::VerticalCentres:
      r.moveTop(ref.top() + ref.height() / 2 - r.height() / 2);
      break;
    case TAlignCommand::SameWidth:
      r.setWidth(ref.width());
      sizing = true;
      break;
    case TAlignCommand::SameHeight:
      r.setHeight(ref.height());
      sizing = true;
      break;
    case TAlignCommand::SameSize:
      r.setSize(ref.size());
      sizing = true;
      break;
    case TAlignCommand::ToGrid: {
      // The grid lies in design coordinates: a child is aligned where it is painted.
      const QPoint origin = MapToParent(selection_[i]->Parent(), QPoint(0, 0)) * -1;
      r.moveTopLeft(QPoint(RoundToMultiple(origin.x() + r.left(), settings_.ColumnSize),
                           RoundToMultiple(origin.y() + r.top(), settings_.RowSize)) -
                    origin);
      break;
    }
    }
  }
  if (rects == ParentRects(selection_))
    return false;
  if (!ApplyRects(rects, sizing))
    return false;
  UpdateExtent(false);
  if (sizing)
    emit SelectionResized();
  else
    emit SelectionMoved();
  return true;
}

bool TDesignSurface::BringToFront() {
  PruneSelection();
  if (selection_.size() != 1)
    return false;
  TDesignControl *c = selection_.first();
  const int last = static_cast<int>(Siblings(c->Parent()).size()) - 1;
  // The model announces the new order; the surface repaints from that (ModelChanged).
  if (auto *container = dynamic_cast<TContainerControl *>(c->Parent()))
    return container->MoveControl(c, last);
  return view_->MoveControl(c, last);
}

bool TDesignSurface::SendToBack() {
  PruneSelection();
  if (selection_.size() != 1)
    return false;
  TDesignControl *c = selection_.first();
  if (auto *container = dynamic_cast<TContainerControl *>(c->Parent()))
    return container->MoveControl(c, 0);
  return view_->MoveControl(c, 0);
}

// ---- insertion ---------------------------------------------------------------------------

void TDesignSurface::ArmInsertion() {
  FinishJob();
  armed_ = true;
}

void TDesignSurface::DisarmInsertion() {
  if (job_ == TJob::Range)
    FinishJob();
  armed_ = false;
}

// ---- keyboard ----------------------------------------------------------------------------

bool TDesignSurface::KeyPress(int key, Qt::KeyboardModifiers mods) {
  int dx = 0, dy = 0;
  switch (key) {
  case Qt::Key_Left:
    dx = -1;
    break;
  case Qt::Key_Right:
    dx = 1;
    break;
  case Qt::Key_Up:
    dy = -1;
    break;
  case Qt::Key_Down:
    dy = 1;
    break;
  case Qt::Key_Escape:
    if (job_ != TJob::None) {
      FinishJob();
      return true;
    }
    if (selection_.isEmpty() && !viewSelected_)
      return false;
    ClearSelection();
    return true;
  default:
    return false;
  }
  if (selection_.isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  if (mods & Qt::ShiftModifier)
    ResizeSelectionBy(dx, dy);
  else
    MoveSelectionBy(dx, dy);
  return true;
}

} // namespace Mavorin::Designtime
