#pragma once
// The views, dialogs and frames of an app document as the IDE works with them: the current view,
// look-ups by name, the names the list panels show and select, removing a view with its file,
// moving views in the order the project stores, a rename's view file and the rules for a new
// name. The list itself (TAppData::ViewsList) and its reading and writing belong to the project;
// the app document owns one TAppViews and reaches its panels only through the owner interface.
#include "designer/documents/appdockhost.h"
#include "project/appdata.h"

#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

class TAppViewDesignerModule;
class TDesignControl;

// What the views ask of the app document that owns them.
class IAppViewsOwner {
public:
  virtual ~IAppViewsOwner() = default;
  // The app's dock host (nullptr once the main window freed it).
  virtual TAppDockHost *ViewsDockHost() const = 0;
  // The inspectors show `view` (a view made current with its docks updated).
  virtual void InspectView(TAppViewDesignerModule *view) = 0;
  // `view` became the current view: its list highlights it (the others nothing), the controls
  // panel shows its controls.
  virtual void CurrentViewChanged(TAppViewDesignerModule *view) = 0;
  // `view` is about to leave the app: what shows it or its controls lets go of it.
  virtual void ViewLeaving(TAppViewDesignerModule *view) = 0;
  // The lists of views show the app's views again.
  virtual void ViewListsChanged() = 0;
  // A view was removed / moved by the user: edits of the app, announced.
  virtual void ViewRemoved(const QString &name) = 0;
  virtual void ViewMoved(const QString &name) = 0;
  // A view's name changed: the captions that show it follow.
  virtual void ViewNameChanged() = 0;
};

class TAppViews {
public:
  TAppViews(TAppData &data, IAppViewsOwner &owner) : data_(data), owner_(owner) {}
  TAppViews(const TAppViews &) = delete;
  TAppViews &operator=(const TAppViews &) = delete;

  // ---- the current view ----
  TAppViewDesignerModule *Current() const { return current_; }
  // Makes the view of that exact name current (nothing for a name no view has): the inspectors
  // show it when `updateDocks`, its tab is docked or shown and its list selects it.
  void SetCurrentView(const QString &name, bool updateDocks);
  // Forgets the current view without announcing anything (the document goes).
  void ForgetCurrent() { current_ = nullptr; }

  // ---- look-ups by exact name ----
  TAppViewDesignerModule *GetViewByName(const QString &name) const;
  TDesignControl *GetControlByName(const QString &viewName, const QString &controlName) const;
  void GetAppViewControlsNames(const QString &viewName, QStringList &list) const;
  // 200 x 200 when no frame has that name.
  void GetFrameSize(const QString &frameName, int &width, int &height) const;
  void GetFramesNames(QStringList &list) const;
  // The names the list panel of a kind shows and the one selected there.
  QStringList ListedViewNames(TViewKind kind) const;
  QString SelectedViewName(TViewKind kind) const;
  // The first rule a proposed new view or control name breaks (an identifier, unique among the
  // views and the controls of `within`), or an empty text when it may be stored. `within` is the
  // view the name is typed for, whichever view is current meanwhile: the view being renamed
  // (`renamed` nullptr) or the view the control `renamed` lies on. A view's, dialog's or frame's
  // name is unique among the others with letter case ignored, as the compile asks; a control's
  // name only differs from every view's, and from the names of the other controls of its view
  // with letter case ignored, as the view's names and the compile ask (the control may change the
  // letter case of its own name).
  QString NewNameProblem(const QString &name, const TAppViewDesignerModule *within,
                         const TDesignControl *renamed) const;

  // ---- removing and moving ----
  // Ask, then remove the view selected in the list of the kind.
  void RemoveSelectedView();
  void RemoveSelectedDialog();
  void RemoveSelectedFrame();
  // Removes the last view of that exact name; a saved app is saved at once, and that save
  // removes the view file.
  void RemoveViewByName(const QString &name);
  // Moves the selected view one place among the views (dialogs and frames keep their places);
  // not while the views list is filtered.
  bool CanMoveViewUp() const;
  bool CanMoveViewDown() const;
  void MoveSelectedViewUp();
  void MoveSelectedViewDown();

  // ---- renames ----
  // A view was renamed (through its Name property): the lists and captions follow, and the app
  // is saved (its view file takes the new name with the save).
  void ViewRenamed();

private:
  void DockView(TAppViewDesignerModule *view);
  void RemoveSelectedOfKind(TViewKind kind, const char *question);
  void MoveSelectedView(int direction);

  TAppData &data_;
  IAppViewsOwner &owner_;
  TAppViewDesignerModule *current_ = nullptr;
};

} // namespace Mavorin::Designtime
