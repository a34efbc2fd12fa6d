#pragma once
// The view designer of one view, dialog or frame: the design surface with the designer's tool
// bar, its commands (alignment, z-order, lock, select all, the clipboard family), the insertion
// of the kind armed in the tools palette, the pop-up menu, the designer keys, and what a click
// tells the other panels of the app (the selection for the controls tree, the inspectors, the
// current view). Its edits go through the view, whose announcements repaint the surface.
#include "controls/controlnames.h"

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QToolBar;

namespace Mavorin::Designtime {

class TAppModule;
class TCommandActions;
class TAppViewDesignerModule;
class TDesignControl;
class TDesignSurface;

// The kind armed by the tools palette: a role code (0: nothing armed) and, for the plug-in
// roles, the component's ID.
struct TControlToInsert {
  int ID = 0;
  QString CompID;
};

class TViewDesignerForm : public QWidget {
  Q_OBJECT
public:
  explicit TViewDesignerForm(TAppViewDesignerModule &view, QWidget *parent = nullptr);
  ~TViewDesignerForm() override;

  TAppViewDesignerModule &View() const { return view_; }
  TAppModule *AppModule() const;
  TDesignSurface *Surface() const { return surface_; }
  QToolBar *ToolBar() const { return toolBar_; }
  // The designer's commands by their table id ("AlignLeftAction" ...).
  QAction *Action(const QString &name) const;
  // The pop-up menu while it is open (nullptr otherwise).
  QMenu *PopupMenu() const { return popup_; }

  // ---- the armed kind ----
  const TControlToInsert &ControlToInsert() const { return toInsert_; }
  void Arm(int role, const QString &compId = QString());
  void Disarm();
  bool IsArmed() const { return toInsert_.ID != 0; }

  TControlNames &ControlNames() { return names_; }

  // ---- operations ----
  // Inserts the armed kind at a rectangle of design coordinates (normalised; an empty size gives
  // the kind's default size); the target is the selected container when exactly one container
  // is selected and the kind is visual. Disarms. Returns the new control (nullptr when refused
  // or cancelled).
  TDesignControl *InsertArmedControl(const QRect &designRect);
  // The default size of a kind (frames: the size of their frame; plug-ins: their component's).
  QSize DefaultControlSize(const TDesignControl &control) const;
  // Selects the control with that exact name alone and shows it in the inspectors.
  void SelectControl(const QString &name);
  void SetSelectionLocked(bool locked);
  void SelectAll();
  // The events of the selection (F12, the Events command, a double click).
  void ShowSelectionEvents(bool pointInsideView, bool fromDoubleClick = false);
  // Context help (F1).
  void ShowContextHelp(bool pointInsideView);
  // Re-evaluates the enabling rules of the commands.
  void UpdateActions();

  // ---- the clipboard, deletion and undo ----
  // The selection as clipboard text: "<QuenlixMavorinControls>", each selected control's own
  // element in selection order, the end tag; no declaration, no white space between elements.
  // Empty with nothing selected.
  QString SelectionToXML() const;
  void CopySelectionToClipboard();
  void CutSelectionToClipboard();
  // Deletes the selection (with everything nested in it) and keeps it for Undo.
  void RemoveSelectedControls();
  // Pastes the clipboard: controls, or any other text as a new HTML control.
  void PasteFromClipboard();
  // Pastes clipboard text of controls into the selected container or onto the view; false when
  // the text is not of controls. A paste is whole or nothing: a text that is no XML, an unknown
  // plug-in, a nesting too deep or a kind a frame cannot hold pastes nothing.
  bool PasteControlsFromXML(const QString &text);
  // Restores the newest deletion; the entry stays when its paste was refused.
  void UndoActionExecute();

  // ---- tab index order ----
  // The visual controls that have a tab index (nested ones included, depth first) with their
  // tab index and role, sorted by tab index; collected afresh on every call.
  void FillTabIndexedControls(TTabIndexedControls &list) const;
  // The tab index order dialog: after OK the listed controls get 1, 2, 3 ... in the order the
  // user left (every one 0 after Reset), each through its own property, so the view announces it.
  void EditTabIndexOrder();

  // Picks a frame for a new Frame control among the app's frame names: the chosen name, or an
  // empty text for Cancel. The frame picker dialog by default; tests replace it.
  std::function<QString(const QStringList &frames)> FramePicker;

signals:
  // The armed kind changed (armed, disarmed, consumed by an insertion).
  void insertionChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateActions();
  void Align(int command);
  void ZOrder(bool front);
  // After a gesture (a click, a key, a command that selects): the controls tree and the inspectors
  // show what the surface selected, the first selected control when there are several; with
  // nothing selected the view when the gesture ended inside its area (without a point: when the
  // view is selected), else the app.
  void ShowSelection(const QPoint *designPoint);
  // The surface shows what the app inspects: a control of this view is selected (a selection
  // that holds it stays), the view itself selects the view, anything else selects nothing here.
  void FollowInspected(TPropertyHost *object);
  void ShowPopup(const QPoint &globalPos, const QPoint &designPoint);
  bool PointerInsideView() const;
  void InitialiseNewControl(TDesignControl &control, const QString &name);
  // Why a frame designer cannot hold a kind (empty: it can; always empty in views and dialogs).
  QString FrameRefusal(int role, const QString &compId) const;
  enum class TPasteResult { NotControls, Pasted, Refused };
  // `identities`: the controls the text was deleted as (Undo), who the controls made take over.
  TPasteResult PasteControls(const QString &text,
                             const std::vector<TUndoIdentity> *identities = nullptr);
  void PasteHtml(const QString &html);

  TAppViewDesignerModule &view_;
  TDesignSurface *surface_;
  QToolBar *toolBar_;
  TCommandActions *commands_ = nullptr;
  QPointer<QMenu> popup_;
  TControlToInsert toInsert_;
  TControlNames names_;
};

} // namespace Mavorin::Designtime
