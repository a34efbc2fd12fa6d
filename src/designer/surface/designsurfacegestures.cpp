// The design surface's gestures: the mouse (select, move, resize, band-select, insert, the pop-up
// menu) and the keyboard (move and resize by a pixel, Escape).
#include "designer/surface/designsurface.h"

#include "controls/containercontrol.h"
#include "controls/controlbase.h"
#include "designer/surface/designsurfacegeometry.h"
#include "project/viewdesigner.h"

#include <algorithm>

namespace Mavorin::Designtime {

using SurfaceGeometry::Normalised;
using SurfaceGeometry::ParentRect;
using SurfaceGeometry::RoundToMultiple;

namespace {

// A drag starts once the pointer left the press point by this many pixels.
constexpr int DragThreshold = 3;

} // namespace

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
    if (!armed_) {
      TDesignControl *c = ControlAt(pt);
      if (c && !IsSelected(c))
        SelectControl(c);
    }
    // The menu takes the release: the gesture ends here, the panels showing what the menu acts on.
    emit GestureEnded(pt, true);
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
      SetSelectionInternal(list, false, false);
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
      Canvas()->unsetCursor();
    else
      Canvas()->setCursor(shapes[h]);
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
  if (button != Qt::RightButton)
    emit GestureEnded(pt, true);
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
  emit GestureEnded(pt, true);
  emit DoubleClicked(c, pt);
}

void TDesignSurface::ContextMenu(const QPoint &canvasPoint, const QPoint &globalPos,
                                 bool fromMouse) {
  QPoint pt = DesignPoint(canvasPoint);
  if (!fromMouse) {
    // From the keyboard: at the first selected control, else at the view's corner.
    pt = selection_.isEmpty() ? QPoint(10, 10) : AbsoluteRect(*selection_.first()).center();
    emit ContextMenuRequested(Canvas()->mapToGlobal(CanvasPoint(pt)), pt);
    return;
  }
  emit ContextMenuRequested(globalPos, pt);
}

void TDesignSurface::FinishJob() {
  if (job_ == TJob::Band || job_ == TJob::Range)
    InvalidateDesign(Normalised(pressPoint_, currentPoint_).adjusted(-2, -2, 2, 2));
  if (!guideXs_.isEmpty() || !guideYs_.isEmpty())
    Canvas()->update();
  guideXs_.clear();
  guideYs_.clear();
  job_ = TJob::None;
  pendingJob_ = TJob::None;
  grabbed_ = nullptr;
  handle_ = hNone;
  bandParent_ = nullptr;
  bandAdds_ = false;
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
    emit GestureEnded(QPoint(), false);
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
  emit GestureEnded(QPoint(), false);
  return true;
}

} // namespace Mavorin::Designtime
