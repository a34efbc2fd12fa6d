// The design surface's edit commands on the selection: move and resize to given rectangles (with
// the guides), move and resize by a step, align, bring to front and send to back. Each goes to the
// model, which announces it.
#include "designer/surface/designsurface.h"

#include "controls/containercontrol.h"
#include "controls/controlbase.h"
#include "designer/surface/designsurfacegeometry.h"
#include "project/viewdesigner.h"

#include <QSet>

#include <algorithm>

namespace Mavorin::Designtime {

using SurfaceGeometry::ParentRect;
using SurfaceGeometry::RoundToMultiple;

// Takes one rectangle per selected control, in selection order, and returns false on a count
// mismatch, an empty selection or a veto. During a drag it edits only the controls that share the
// grabbed control's parent; otherwise it edits the outermost ones. The veto sees just the filtered
// lists.
bool TDesignSurface::ApplyRects(const QList<QRect> &rects, bool resize) {
  if (rects.size() != selection_.size() || selection_.isEmpty())
    return false;
  // What the step edits: during a drag, the selected controls beside the one dragged; else those
  // in no selected container. A control inside a selected container goes with it.
  QList<TDesignControl *> controls;
  QList<QRect> edited;
  const bool dragging = (job_ == TJob::Move || job_ == TJob::Resize) && grabbed_;
  const QList<TDesignControl *> outermost = dragging ? QList<TDesignControl *>() : OutermostSelection();
  // When every selected control is outermost, each one is edited and no lookup set is built.
  const bool all = !dragging && outermost.size() == selection_.size();
  QSet<const TDesignControl *> outer;
  if (!dragging && !all)
    for (const TDesignControl *c : outermost)
      outer.insert(c);
  for (int i = 0; i < selection_.size(); ++i) {
    TDesignControl *c = selection_[i];
    if (all || (dragging ? c->Parent() == grabbed_->Parent() : outer.contains(c))) {
      controls.append(c);
      edited.append(rects[i]);
    }
  }
  const TSelectionVeto &veto = resize ? onResizeSelection_ : onMoveSelection_;
  if (veto && !veto(controls, edited))
    return false;
  for (int i = 0; i < controls.size(); ++i) {
    TDesignControl *c = controls[i];
    // Invalidating both before and after SetBounds repaints the area the control leaves as well as
    // the one it enters.
    InvalidateDesign(ControlPaintRect(*c));
    c->SetBounds(edited[i].left(), edited[i].top(), edited[i].width(), edited[i].height());
    InvalidateDesign(ControlPaintRect(*c));
  }
  // While dragging, the extent only grows; MouseRelease and the step commands recompute it with
  // growOnly false once the edit ends.
  if (job_ == TJob::Move || job_ == TJob::Resize) {
    UpdateGuides();
    UpdateExtent(true);
  }
  return true;
}

// Guides are the x (or y) edges of selected controls that coincide with an edge of an unselected
// sibling. For example, a control at left 16 with width 40 offers x 16 and 56; a sibling starting
// at 56 yields a guide at x 56.
void TDesignSurface::UpdateGuides() {
  QList<int> xs, ys;
  // The grabbed control's parent during a drag, else the first selected control's parent; nullptr
  // stands for the view's top level.
  const TDesignControl *parent =
      grabbed_ ? grabbed_->Parent() : (selection_.isEmpty() ? nullptr : selection_.first()->Parent());
  QList<QRect> neighbours;
  for (const auto &c : Siblings(parent))
    if (!IsSelected(c.get()))
      neighbours.append(AbsoluteRect(*c));
  for (TDesignControl *c : selection_) {
    if (c->Parent() != parent)
      continue;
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
  // Only a changed guide set repaints: 3-pixel strips across the whole surface, first for the old
  // lines to erase them, then for the new ones.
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

// Pruning first drops controls no longer in the model; a zero step returns false without asking
// the veto or signalling.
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
    // Sizes are clamped to at least 1. A width of 1 with dw -1 stays 1, so if nothing changes the
    // step returns false without a veto.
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
  // In design coordinates, so that controls of several parents line up where they are painted.
  QList<QRect> rects;
  // Rectangles start in design coordinates so that controls of different parents line up where
  // they are painted.
  for (const TDesignControl *c : selection_)
    rects.append(AbsoluteRect(*c));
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
      // Integer halves: a reference at left 10 with width 41 has its centre at 30, so a control of
      // width 21 moves to left 20.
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
    case TAlignCommand::ToGrid:
      // The grid lies in design coordinates: a child is aligned where it is painted.
      r.moveTopLeft(QPoint(RoundToMultiple(r.left(), settings_.ColumnSize),
                           RoundToMultiple(r.top(), settings_.RowSize)));
      break;
    }
  }
  for (int i = 0; i < rects.size(); ++i)
    rects[i].translate(MapToParent(selection_[i]->Parent(), QPoint(0, 0)));
  // If the alignment changes nothing, it returns false without a veto or signal.
  if (rects == ParentRects(selection_))
    return false;
  // Size commands go through the resize veto, position commands through the move veto.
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
  // The front is the last index among the siblings. The parent's kind decides whether the
  // container or the view reorders them.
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

} // namespace Mavorin::Designtime
