#pragma once
// The design surface of one view, dialog or frame: a scrollable painting widget that draws the
// view area, the grid and every control of the view from the control's preview look, and lets
// the user select, move, resize, band-select and align controls. Controls are data of the model
// (TViewDesigner and its containers); the surface keeps no control state of its own besides the
// selection, and every edit goes to the model's geometry after the veto callbacks agreed.
//
// Coordinates: "design coordinates" have their origin at the top-left corner of the view area;
// a control's Left and Top are relative to its parent (a container) or to that origin.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

namespace Mavorin::Shared {
class TDesignerConfig;
}

namespace Mavorin::Designtime {

class TDesignControl;
class TViewDesigner;
class TDesignCanvas;

// The colours (RGB) and grid of a surface.
struct TSurfaceSettings {
  // The order of the configuration's grid style setting.
  enum class TGridStyle { Dot, Line, HorizontalLine, VerticalLine };

  QColor ViewColor;
  QColor DesignerColor;
  QColor GuidesColor;
  QColor GridColor;
  TGridStyle GridStyle = TGridStyle::Line;
  bool GridVisible = true;
  bool SnapToGrid = true;
  int RowSize = 8;    // vertical distance of grid lines
  int ColumnSize = 8; // horizontal distance of grid lines
  QColor SinglePenColor, SingleBrushColor; // handles of a single selection (and of the view)
  QColor MultiPenColor, MultiBrushColor;   // handles of a multiple selection

  // One designer colour set of the program configuration (colours converted from the stored
  // platform values; grid sizes below 2 count as 2).
  static TSurfaceSettings FromConfig(const Shared::TDesignerConfig &config);
  // The set of the current theme: DarkDesigner when GUI.DarkTheme is on, else Designer.
  static TSurfaceSettings FromProgramConfig();
};

// Alignment and sizing of the selection; the first selected control is the reference.
enum class TAlignCommand {
  Lefts,
  Rights,
  Tops,
  Bottoms,
  HorizontalCentres, // centres on one vertical line (same horizontal centre)
  VerticalCentres,   // centres on one horizontal line (same vertical centre)
  SameWidth,
  SameHeight,
  SameSize,
  ToGrid // every selected control's top-left corner to the nearest grid point
};

class TDesignSurface : public QScrollArea {
  Q_OBJECT
public:
  // Asked before a move or resize step is applied, with the controls and the rectangles they
  // would get (relative to their parent). Returning false refuses the step: nothing changes.
  using TSelectionVeto =
      std::function<bool(const QList<TDesignControl *> &controls, const QList<QRect> &rects)>;

  // The smallest size of the scrollable area.
  static constexpr int MinimumExtent = 3000;
  // Side of a selection handle.
  static constexpr int HandleSize = 10;

  // `view` must outlive the surface. The colours come from the program configuration.
  TDesignSurface(TViewDesigner *view, QWidget *parent = nullptr);
  ~TDesignSurface() override;

  TViewDesigner *View() const { return view_; }
  // The painting widget (the one that takes mouse and keyboard input).
  QWidget *Canvas() const;

  // ---- settings ----
  // Reads the colours and grid of the current theme from the program configuration again.
  void ApplyProgramConfig();
  void SetSettings(const TSurfaceSettings &settings);
  const TSurfaceSettings &Settings() const { return settings_; }
  void SetGrid(bool visible, bool snapToGrid, int columnSize, int rowSize);

  // How many characters of the controls' captions the painting has laid out, since the program
  // started.
  static qint64 CaptionCharacters();

  // ---- geometry ----
  // The view area: (0, 0, FrameWidth, FrameHeight).
  QRect ViewArea() const;
  // The whole scrollable area in design coordinates (covers the view area, every control and
  // at least MinimumExtent x MinimumExtent).
  QRect SurfaceRect() const;
  // A control's rectangle in design coordinates, through all of its parents.
  static QRect AbsoluteRect(const TDesignControl &control);
  // A design-coordinate point relative to `parent` (through all of its parents); the point
  // itself for nullptr (the view's surface).
  static QPoint MapToParent(const TDesignControl *parent, const QPoint &designPoint);
  // The deepest control under a design point, later siblings first (they lie above); nullptr on
  // empty area. A child counts only inside its container's rectangle.
  TDesignControl *ControlAt(const QPoint &designPoint) const;
  // Design point <-> canvas point.
  QPoint CanvasPoint(const QPoint &designPoint) const;
  QPoint DesignPoint(const QPoint &canvasPoint) const;

  // ---- selection ----
  // The selected controls in selection order. A click or a band selects controls of one parent;
  // a control an insertion placed joins whatever is selected (JoinSelection), so the selection
  // may then hold controls of several parents, a container together with what it holds.
  QList<TDesignControl *> Selection() const { return selection_; }
  // The selected controls that lie in no selected container, in selection order: what a copy,
  // a removal, a move or a resize acts on (a control inside a selected container goes with it).
  QList<TDesignControl *> OutermostSelection() const;
  bool IsSelected(const TDesignControl *control) const;
  // True after a click on the empty view area: the view's own handles are shown.
  bool IsViewSelected() const { return viewSelected_; }
  // Selects `control` alone, or (add) adds it when it has the parent of the selection (a control
  // of another parent is then selected alone).
  void SelectControl(TDesignControl *control, bool add = false);
  // Controls with another parent than the first one are left out; duplicates count once.
  void SetSelection(const QList<TDesignControl *> &controls);
  // Adds controls to the selection, whatever their parents.
  void JoinSelection(const QList<TDesignControl *> &controls);
  void ClearSelection();
  void SelectView();

  // ---- edits (each asks the veto and tells the moved/resized signal) ----
  bool MoveSelectionBy(int dx, int dy);
  // Moves the right and bottom edges.
  bool ResizeSelectionBy(int dw, int dh);
  // Two or more selected controls (one or more for ToGrid).
  bool AlignSelection(TAlignCommand command);
  // Z-order of the first selected control among its siblings (exactly one selected), through
  // the model, which announces the new order.
  bool BringToFront();
  bool SendToBack();

  void SetOnMoveSelection(TSelectionVeto veto) { onMoveSelection_ = std::move(veto); }
  void SetOnResizeSelection(TSelectionVeto veto) { onResizeSelection_ = std::move(veto); }

  // ---- insertion (the range job) ----
  // While armed, a drag only draws the band and the release reports it (InsertionRequested);
  // the release disarms.
  void ArmInsertion();
  void DisarmInsertion();
  bool IsInsertionArmed() const { return armed_; }

  // ---- model notifications ----
  // The owner of the surface passes the view's announcements on; the surface repaints from
  // them and from nothing else.
  // A control's preview or geometry changed: repaints what it covers now and covered before.
  void ControlChanged(TDesignControl &control);
  // Before a control leaves the model: the surface's handles of it and of everything nested in
  // it (selection, the grabbed control, the band's parent, painted rectangles) let go.
  void ControlAboutToBeRemoved(TDesignControl *control);
  // Controls were added, removed or reordered, or the view size changed: drops selected controls
  // that are gone, recomputes the extent and repaints.
  void ModelChanged();

  // The surface as painted, a rectangle in design coordinates (the whole surface by default).
  QImage Render(const QRect &designRect = QRect()) const;

signals:
  void SelectionChanged();
  void SelectionMoved();
  void SelectionResized();
  // A double click; `control` is the control under the pointer, nullptr on empty area.
  void DoubleClicked(TDesignControl *control, const QPoint &designPoint);
  void ContextMenuRequested(const QPoint &globalPos, const QPoint &designPoint);
  // The range job's result in design coordinates, normalised; a click gives an empty size.
  void InsertionRequested(const QRect &rect);
  // A gesture ended, what it selected settled: a release of a button other than the right one
  // (not the release that ends a double click), a right press (before its menu opens), a double
  // click, a key the surface handled. `atPoint`: the gesture ended at `designPoint` (a key has no
  // point).
  void GestureEnded(const QPoint &designPoint, bool atPoint);

protected:
  // Tab and Shift+Tab move the focus on without scrolling: the scroll area would bring the
  // canvas, far bigger than its viewport, into view by scrolling to its middle.
  bool focusNextPrevChild(bool next) override;

private:
  friend class TDesignCanvas;
  enum class TJob { None, Pending, Move, Resize, Band, Range };
  enum THandle { hNone = -1, hTopLeft, hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft };

  // Events from the canvas (canvas coordinates).
  void Paint(QPainter &painter, const QRect &canvasRect) const;
  void MousePress(const QPoint &canvasPoint, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void MouseMove(const QPoint &canvasPoint, Qt::MouseButtons buttons);
  void MouseRelease(const QPoint &canvasPoint, Qt::MouseButton button);
  void MouseDoubleClick(const QPoint &canvasPoint, Qt::MouseButton button);
  bool KeyPress(int key, Qt::KeyboardModifiers mods);
  void ContextMenu(const QPoint &canvasPoint, const QPoint &globalPos, bool fromMouse);

  // Painting parts.
  void PaintGrid(QPainter &p, const QRect &clip) const;
  void PaintControl(QPainter &p, const TDesignControl &control, const QRect &clip) const;
  void PaintHandles(QPainter &p, const QRect &rect, bool multiple) const;
  QImage Picture(const QString &path) const;

  // Selection helpers.
  // `oneParent`: controls with another parent than the first one are left out.
  void SetSelectionInternal(QList<TDesignControl *> controls, bool viewSelected,
                            bool oneParent = true);
  void PruneSelection();
  bool InModel(const TDesignControl *control) const;
  THandle HandleAt(const QPoint &designPoint, TDesignControl **owner) const;
  QList<QRect> HandleRects(const QRect &rect) const;
  QList<QRect> ParentRects(const QList<TDesignControl *> &controls) const;
  const std::vector<std::unique_ptr<TDesignControl>> &Siblings(const TDesignControl *parent) const;

  // Applies rectangles (parent-relative) to the selection after the veto.
  bool ApplyRects(const QList<QRect> &rects, bool resize);
  int SnapX(int absoluteX) const;
  int SnapY(int absoluteY) const;
  void UpdateGuides();
  void UpdateExtent(bool growOnly);
  void InvalidateDesign(const QRect &designRect);
  void InvalidateSelection();
  QRect ControlPaintRect(const TDesignControl &control) const;
  void FinishJob();

  TViewDesigner *view_;
  TDesignCanvas *canvas_;
  TSurfaceSettings settings_;
  QList<TDesignControl *> selection_;
  bool viewSelected_ = false;
  bool armed_ = false;
  bool fromDoubleClick_ = false; // the next release ends a double click and is swallowed
  TSelectionVeto onMoveSelection_;
  TSelectionVeto onResizeSelection_;

  // The mouse job.
  TJob job_ = TJob::None;
  TJob pendingJob_ = TJob::None; // what a drag past the threshold starts
  QPoint pressPoint_;            // design coordinates
  QPoint currentPoint_;
  TDesignControl *grabbed_ = nullptr;
  THandle handle_ = hNone;
  QList<QRect> startRects_; // parent-relative rectangles of the selection at the press
  QPoint appliedDelta_;
  QRect appliedEdges_; // resize: applied left/top/right/bottom deltas as (l, t, r, b)
  TDesignControl *bandParent_ = nullptr;
  bool bandAdds_ = false;
  QList<int> guideXs_, guideYs_;

  QPoint offset_;  // canvas point = design point + offset_
  QSize extent_;   // canvas size
  mutable QHash<const TDesignControl *, QRect> painted_; // last painted design rectangles
  mutable QHash<QString, QImage> pictures_;
};

} // namespace Mavorin::Designtime
