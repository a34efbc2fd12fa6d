// The design surface: its settings, the painting widget that hands it the events, its geometry,
// the selection and what follows the model's announcements. Painting, the mouse and keyboard
// gestures and the edit commands are in designsurfacepaint.cpp, designsurfacegestures.cpp and
// designsurfaceedits.cpp.
#include "designer/surface/designsurface.h"

#include "controls/containercontrol.h"
#include "controls/controlbase.h"
#include "designer/services/ideservices.h"
#include "designer/surface/designsurfacegeometry.h"
#include "project/viewdesigner.h"
#include "shared/controltypes.h"
#include "shared/graphicutils.h"
#include "shared/programconfig.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace Mavorin::Designtime {

using Shared::TGraphicUtils;
using SurfaceGeometry::ParentRect;

namespace {

// Room kept around the outermost control.
constexpr int ExtentMargin = 40;
// Above this many selected controls a repaint of the selection repaints the whole canvas.
constexpr qsizetype kManyRects = 64;

// The low byte of the packed value is read as red, the next as green and the third as blue.
QColor FromPlatformColor(int value) {
  const int rgb = TGraphicUtils::ColorToRGB(value);
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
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
  // Only 0 to 3 name a grid style; any other stored value falls back to Line.
  s.GridStyle = style >= 0 && style <= 3 ? static_cast<TGridStyle>(style) : TGridStyle::Line;
  s.GridVisible = config.Grid.Visible;
  s.SnapToGrid = config.Grid.SnapToGrid;
  // Grid cells are kept at 2 pixels at least; SetSettings keeps the same floor for values set
  // later.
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
  // The dark theme has its own designer colours and grid.
  return FromConfig(config.GUI.DarkTheme ? config.DarkDesigner : config.Designer);
}

// ---- the painting widget ------------------------------------------------------------------

// The presses of the canvas's window, seen before its widgets get them. Giving the canvas the focus
// ends the typing of an inspector cell before the press reaches the canvas; a value refused there
// shows a modal message, whose window takes the release: the canvas never gets it.
class TWindowPressWatch : public QObject {
public:
  void Watch(QWindow *window) {
    // Returning early keeps the press time and the flag of the window already watched.
    if (window == window_)
      return;
    if (window_)
      window_->removeEventFilter(this);
    window_ = window;
    // The flag belongs to the window that set it, so a newly watched window starts unblocked.
    blocked_ = false;
    if (window_)
      window_->installEventFilter(this);
  }
  // Whether a modal window blocked the window while `press` was on its way to the canvas.
  bool BlockedDuring(const QMouseEvent &press) const {
    // Matching timestamps tie the block to this very press, not to an older one.
    return blocked_ && press.timestamp() == pressTime_;
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != window_)
      return false;
    if (event->type() == QEvent::MouseButtonPress) {
      // Every press on the window starts a fresh record, so a block from before it no longer
      // counts.
      pressTime_ = static_cast<QMouseEvent *>(event)->timestamp();
      blocked_ = false;
    } else if (event->type() == QEvent::WindowBlocked) {
      blocked_ = true;
    }
    // The filter only watches: every event goes on to its receiver.
    return false;
  }

private:
  QPointer<QWindow> window_;
  quint64 pressTime_ = 0;
  bool blocked_ = false;
};

class TDesignCanvas : public QWidget {
public:
  TDesignCanvas(TDesignSurface *surface, QWidget *parent) : QWidget(parent), surface_(surface) {
    // StrongFocus lets the canvas take keys; mouse tracking delivers moves with no button held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Tells Qt that paintEvent covers every pixel it is asked for, so no background is filled in
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter painter(this);
    guarded([&] { surface_->Paint(painter, event->rect()); });
  }
  void showEvent(QShowEvent *event) override {
    QWidget::showEvent(event);
    // The press watch follows the window the canvas is shown in.
    presses_.Watch(window()->windowHandle());
  }
  void mousePressEvent(QMouseEvent *event) override {
    // The focus moves before MousePress, so whatever the focus change sets off has run before the
    // surface reacts to the press.
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    guarded([&] { surface_->MousePress(point, event->button(), event->modifiers()); });
    // A message the focus change showed took this press's release: the press is a whole click
    // at its point, so that the inspectors show what it selected.
    if (presses_.BlockedDuring(*event))
      guarded([&] { surface_->MouseRelease(point, event->button()); });
    // Called again after the press in case the canvas now sits in another window; for the same
    // window it returns at once.
    presses_.Watch(window()->windowHandle());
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
      // The last flag tells a right click apart from a menu asked for by keyboard.
      surface_->ContextMenu(event->pos(), event->globalPos(),
                            event->reason() == QContextMenuEvent::Mouse);
    });
  }

private:
  TDesignSurface *surface_;
  TWindowPressWatch presses_;
};

// ---- construction ------------------------------------------------------------------------

TDesignSurface::TDesignSurface(TViewDesigner *view, QWidget *parent)
    : QScrollArea(parent), view_(view) {
  setFrameShape(QFrame::NoFrame);
  // The canvas keeps the size UpdateExtent gives it, and the scroll area scrolls over it rather
  // than resizing it.
  setWidgetResizable(false);
  canvas_ = new TDesignCanvas(this, this);
  setWidget(canvas_);
  settings_ = TSurfaceSettings::FromProgramConfig();
  // Sizes the canvas for the view and its controls from the start.
  UpdateExtent(false);
}

TDesignSurface::~TDesignSurface() = default;

bool TDesignSurface::focusNextPrevChild(bool next) {
  // QWidget's version is called directly, past QScrollArea's own, so Tab moves the focus as it
  // does for a plain widget.
  return QWidget::focusNextPrevChild(next);
}

QWidget *TDesignSurface::Canvas() const {
  return canvas_;
}

void TDesignSurface::ApplyProgramConfig() {
  SetSettings(TSurfaceSettings::FromProgramConfig());
}

void TDesignSurface::SetSettings(const TSurfaceSettings &settings) {
  settings_ = settings;
  // SetGrid passes sizes through as given, so the floor of 2 is applied here.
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
  // The view's frame in design coordinates, starting at the origin, with negative sizes read as 0.
  return QRect(0, 0, std::max(0, view_->FrameWidth), std::max(0, view_->FrameHeight));
}

QRect TDesignSurface::SurfaceRect() const {
  // offset_ is where the design origin lies on the canvas, so the canvas's top-left is at -offset_
  // in design coordinates.
  return QRect(-offset_, extent_);
}

QRect TDesignSurface::AbsoluteRect(const TDesignControl &control) {
  QRect r = ParentRect(control);
  for (const TDesignControl *p = control.Parent(); p; p = p->Parent())
    r.translate(p->Left(), p->Top());
  return r;
}

QPoint TDesignSurface::MapToParent(const TDesignControl *parent, const QPoint &designPoint) {
  // Without a parent the point stays as it is: top-level controls are placed in design
  // coordinates.
  return parent ? designPoint - AbsoluteRect(*parent).topLeft() : designPoint;
}

namespace {

TDesignControl *HitIn(const std::vector<std::unique_ptr<TDesignControl>> &list, const QPoint &pt) {
  // Later controls in the list are tried first, so where siblings overlap, the later one is hit.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TDesignControl *c = it->get();
    if (!ParentRect(*c).contains(pt))
      continue;
    if (auto *container = dynamic_cast<TContainerControl *>(c)) {
      // The point is moved into the container's coordinates; where no child takes it, the
      // container itself is hit.
      if (TDesignControl *child = HitIn(container->Children(), pt - QPoint(c->Left(), c->Top())))
        return child;
    }
    return c;
  }
  return nullptr;
}

template <class F> void ForEachControl(const std::vector<std::unique_ptr<TDesignControl>> &list, F f) {
  for (const auto &c : list) {
    // Each parent is visited before its children, depth first.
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
  // A null parent, or any parent that is not a container, gives the view's top-level controls.
  if (auto *container = dynamic_cast<const TContainerControl *>(parent))
    return container->Children();
  return view_->Controls();
}

bool TDesignSurface::InModel(const TDesignControl *control) const {
  bool found = false;
  // The walk goes over the whole tree even after a match.
  ForEachControl(view_->Controls(), [&](TDesignControl *c) { found = found || c == control; });
  return found;
}

void TDesignSurface::UpdateExtent(bool growOnly) {
  // The extent is never smaller than the view area, nor than a MinimumExtent square at the origin.
  QRect bounds = ViewArea().united(QRect(0, 0, MinimumExtent, MinimumExtent));
  ForEachControl(view_->Controls(), [&](TDesignControl *c) {
    QRect r = AbsoluteRect(*c);
    if (r.isValid())
      bounds = bounds.united(r);
  });
  // The origin moves only where controls lie left of or above 0, and then to ExtentMargin beyond
  // them. Example: bounds from -30 to 500 give origin -70 and width 500+1+40+70=611.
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
  // Nothing is resized or repainted when neither the offset nor the size changed.
  if (newOffset != offset_ || size != extent_) {
    const QPoint shift = newOffset - offset_;
    offset_ = newOffset;
    extent_ = size;
    canvas_->resize(extent_);
    if (!shift.isNull()) {
      // The scroll bars follow the change of offset, so what is on screen stays in place: an
      // offset grown by 70 scrolls 70 further.
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
      verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
    }
    canvas_->update();
  }
}

// ---- selection -----------------------------------------------------------------------------

bool TDesignSurface::IsSelected(const TDesignControl *control) const {
  // QList::contains takes the list's own pointer type, hence the cast.
  return selection_.contains(const_cast<TDesignControl *>(control));
}

void TDesignSurface::SetSelectionInternal(QList<TDesignControl *> controls, bool viewSelected,
                                          bool oneParent) {
  QList<TDesignControl *> clean;
  QSet<const TDesignControl *> seen;
  seen.reserve(controls.size());
  for (TDesignControl *c : controls) {
    // Null and repeated entries are dropped, and the first occurrence keeps its place.
    if (!c || seen.contains(c))
      continue;
    // With oneParent set, a control whose parent differs from that of the first kept control is
    // dropped.
    if (oneParent && !clean.isEmpty() && c->Parent() != clean.first()->Parent())
      continue;
    seen.insert(c);
    clean.append(c);
  }
  // The view and controls are never selected together: any control unselects the view.
  if (!clean.isEmpty())
    viewSelected = false;
  // An unchanged selection neither repaints nor emits SelectionChanged.
  if (clean == selection_ && viewSelected == viewSelected_)
    return;
  // The old selection is invalidated before the switch and the new one after it, so both places
  // repaint.
  InvalidateSelection();
  selection_ = clean;
  viewSelected_ = viewSelected;
  InvalidateSelection();
  emit SelectionChanged();
}

void TDesignSurface::SelectControl(TDesignControl *control, bool add) {
  if (!control)
    return;
  // Adding joins only a selection whose first control has the same parent; otherwise the control
  // replaces the selection. The check is made here, so oneParent is off for the join.
  if (add && !selection_.isEmpty() && selection_.first()->Parent() == control->Parent()) {
    QList<TDesignControl *> list = selection_;
    list.append(control);
    SetSelectionInternal(list, false, false);
  } else {
    SetSelectionInternal({control}, false);
  }
}

void TDesignSurface::SetSelection(const QList<TDesignControl *> &controls) {
  SetSelectionInternal(controls, false);
}

void TDesignSurface::JoinSelection(const QList<TDesignControl *> &controls) {
  // The view stays selected only when no controls are added. Parents are not checked, so the
  // result may mix levels; OutermostSelection sorts that out.
  SetSelectionInternal(selection_ + controls, viewSelected_ && controls.isEmpty(), false);
}

QList<TDesignControl *> TDesignSurface::OutermostSelection() const {
  // On an empty selection all_of is true without calling the lambda, so first() is never reached.
  const bool oneParent = std::all_of(selection_.cbegin(), selection_.cend(), [&](const auto *c) {
    return c->Parent() == selection_.first()->Parent();
  });
  if (oneParent)
    return selection_;
  QSet<const TDesignControl *> selected;
  for (const TDesignControl *c : selection_)
    selected.insert(c);
  QList<TDesignControl *> outermost;
  for (TDesignControl *c : selection_) {
    bool inside = false;
    // A control with any selected ancestor is left out: with a container and its child both
    // selected, only the container is returned.
    for (const TDesignControl *p = c->Parent(); p && !inside; p = p->Parent())
      inside = selected.contains(p);
    if (!inside)
      outermost.append(c);
  }
  return outermost;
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
  // A single control is looked up by InModel, which needs no set.
  if (selection_.size() > 1)
    ForEachControl(view_->Controls(), [&](TDesignControl *c) { inModel.insert(c); });
  QList<TDesignControl *> kept;
  for (TDesignControl *c : selection_)
    if (selection_.size() > 1 ? inModel.contains(c) : InModel(c))
      kept.append(c);
  // The dropped controls are no longer in the model, so the whole canvas is repainted rather than
  // their rectangles.
  if (kept.size() != selection_.size()) {
    selection_ = kept;
    canvas_->update();
    emit SelectionChanged();
  }
}

void TDesignSurface::ControlAboutToBeRemoved(TDesignControl *control) {
  if (!control)
    return;
  // True for the control itself and for anything nested in it, at any depth.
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
  // The rectangle is invalidated now, while the control and its parents can still give its place.
  InvalidateDesign(ControlPaintRect(*control));
  ForEachNested(*control, [this](TDesignControl &c) { painted_.remove(&c); });
  // A running job that holds the control, or something nested in it, is ended.
  if ((grabbed_ && inside(grabbed_)) || (bandParent_ && inside(bandParent_)))
    FinishJob();
  if (kept.size() != selection_.size()) {
    // The old rectangles are invalidated while selection_ still lists them.
    InvalidateSelection();
    selection_ = kept;
    emit SelectionChanged();
  }
}

void TDesignSurface::ModelChanged() {
  PruneSelection();
  // The recorded rectangles are dropped and the extent is worked out afresh, so it may shrink.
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
  // painted_ holds the rectangle last recorded for the control. Both that rectangle and the new
  // one are invalidated, so a moved or shrunk control leaves nothing behind.
  if (it != painted_.end()) {
    InvalidateDesign(*it);
    *it = now;
  }
  InvalidateDesign(now);
  // Drops what pictures_ keeps under the control's wallpaper path.
  pictures_.remove(control.PreviewLook().WallpaperPath);
  // During a job the extent is left alone; otherwise it only grows here, while ModelChanged lets
  // it shrink.
  if (job_ == TJob::None)
    UpdateExtent(true);
}

void TDesignSurface::InvalidateDesign(const QRect &designRect) {
  // Empty or invalid rectangles are skipped; design coordinates are moved onto the canvas by
  // offset_.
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

} // namespace Mavorin::Designtime
