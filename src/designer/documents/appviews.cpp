#include "designer/documents/appviews.h"

#include "controls/controlnames.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

// ---- the current view -----------------------------------------------------------------------

void TAppViews::SetCurrentView(const QString &name, bool updateDocks) {
  TAppViewDesignerModule *view = GetViewByName(name);
  if (!view)
    return;
  current_ = view;
  if (updateDocks)
    owner_.InspectView(view);
  // Docking or showing the tab enters it, which comes back here: the view is current already.
  DockView(view);
  // The list of its kind highlights it and the other lists nothing; the controls panel shows its
  // controls.
  owner_.CurrentViewChanged(view);
}

void TAppViews::DockView(TAppViewDesignerModule *view) {
  if (TAppDockHost *host = owner_.ViewsDockHost(); host && view)
    host->DockAsTabbedDoc(view->DockPanel(), view->Caption());
}

// ---- look-ups -------------------------------------------------------------------------------

TAppViewDesignerModule *TAppViews::GetViewByName(const QString &name) const {
  return static_cast<TAppViewDesignerModule *>(data_.FindView(name));
}

TDesignControl *TAppViews::GetControlByName(const QString &viewName,
                                            const QString &controlName) const {
  TAppViewDesignerModule *view = GetViewByName(viewName);
  return view ? view->GetControlByName(controlName) : nullptr;
}

void TAppViews::GetAppViewControlsNames(const QString &viewName, QStringList &list) const {
  list.clear();
  if (TAppViewDesignerModule *view = GetViewByName(viewName))
    list = view->GetControlsNames();
}

void TAppViews::GetFrameSize(const QString &frameName, int &width, int &height) const {
  width = 200;
  height = 200;
  for (const auto &view : data_.ViewsList) {
    if (view->IsFrame && view->Name == frameName) {
      width = view->FrameWidth;
      height = view->FrameHeight;
      return;
    }
  }
}

void TAppViews::GetFramesNames(QStringList &list) const {
  list.clear();
  for (const auto &view : data_.ViewsList)
    if (view->IsFrame)
      list << view->Name;
}

QStringList TAppViews::ListedViewNames(TViewKind kind) const {
  const TAppDockHost *host = owner_.ViewsDockHost();
  return host ? host->ListedViewNames(kind) : QStringList();
}

QString TAppViews::SelectedViewName(TViewKind kind) const {
  const TAppDockHost *host = owner_.ViewsDockHost();
  return host ? host->SelectedViewName(kind) : QString();
}

QString TAppViews::NewNameProblem(const QString &name, const TAppViewDesignerModule *within,
                                  const TDesignControl *renamed) const {
  const bool renamesView = !renamed;
  if (!TNameScope::IsValidIdentifier(name))
    return mvr::format(Tr("\"%s\" is not a valid identifier."), name);
  if (renamesView ? data_.ViewNameTaken(name, within) : data_.ViewExists(name))
    return mvr::format(Tr("A view with name \"%s\" already exists in the app."), name);
  // A control's name is taken in any letter case, for a view's new name as for a control's.
  const auto holds = [&] {
    const TDesignControl *holder = within->Names().Find(name);
    return holder && holder != renamed;
  };
  if (within && holds())
    return mvr::format(QStringLiteral("A control with name \"%s\" already exists in the current "
                                      "app view."),
                       name);
  return QString();
}

// ---- removing -------------------------------------------------------------------------------

void TAppViews::RemoveSelectedOfKind(TViewKind kind, const char *question) {
  if (ListedViewNames(kind).isEmpty())
    return;
  const QString name = SelectedViewName(kind);
  if (name.isEmpty())
    return;
  if (Confirm(mvr::format(Tr(question), name), false))
    RemoveViewByName(name);
}

void TAppViews::RemoveSelectedView() {
  RemoveSelectedOfKind(TViewKind::Views, "Confirm you want to delete the \"%s\" app view? Be "
                                         "careful! This operation cannot be undo.");
}

void TAppViews::RemoveSelectedDialog() {
  RemoveSelectedOfKind(TViewKind::Dialogs, "Confirm you want to delete the \"%s\" app dialog? "
                                           "Be careful! This operation cannot be undo.");
}

void TAppViews::RemoveSelectedFrame() {
  RemoveSelectedOfKind(TViewKind::Frames, "Confirm you want to delete the \"%s\" app frame? Be "
                                          "careful! This operation cannot be undo.");
}

void TAppViews::RemoveViewByName(const QString &name) {
  auto &list = data_.ViewsList;
  int index = -1;
  for (int i = int(list.size()) - 1; i >= 0; --i) {
    if (list[size_t(i)]->Name == name) {
      index = i;
      break;
    }
  }
  if (index < 0)
    return;
  auto *view = static_cast<TAppViewDesignerModule *>(list[size_t(index)].get());
  const bool wasCurrent = view == current_;
  if (wasCurrent)
    current_ = nullptr;
  // What the inspectors show of the view and its code documents go with it.
  owner_.ViewLeaving(view);
  // Out of the list first: freeing the designer takes its tab away, and the tab that becomes
  // current then looks at the list.
  data_.TakeView(size_t(index)).reset();
  if (wasCurrent)
    current_ = list.empty() ? nullptr : static_cast<TAppViewDesignerModule *>(list.front().get());

  owner_.ViewListsChanged();
  const QStringList shown = ListedViewNames(TViewKind::Views);
  if (!shown.isEmpty())
    SetCurrentView(shown.first(), true);
  owner_.ViewRemoved(name);
  // The project file stops listing the view at once, and the save that writes it removes the
  // view's file then. When the user would not write over files changed outside, nothing is
  // written: the file stays where the project file still lists it, and the next save removes it.
  if (!data_.FilePath.isEmpty())
    data_.Save();
}

// ---- moving ---------------------------------------------------------------------------------

bool TAppViews::CanMoveViewUp() const {
  const TAppDockHost *host = owner_.ViewsDockHost();
  if (!host || host->IsViewListFiltered(TViewKind::Views))
    return false;
  const QStringList names = ListedViewNames(TViewKind::Views);
  const QString selected = SelectedViewName(TViewKind::Views);
  return !selected.isEmpty() && names.indexOf(selected) > 0;
}

bool TAppViews::CanMoveViewDown() const {
  const TAppDockHost *host = owner_.ViewsDockHost();
  if (!host || host->IsViewListFiltered(TViewKind::Views))
    return false;
  const QStringList names = ListedViewNames(TViewKind::Views);
  const QString selected = SelectedViewName(TViewKind::Views);
  const int at = names.indexOf(selected);
  return !selected.isEmpty() && at >= 0 && at < names.size() - 1;
}

void TAppViews::MoveSelectedView(int direction) {
  auto &list = data_.ViewsList;
  const QString selected = SelectedViewName(TViewKind::Views);
  int from = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->IsView() && list[i]->Name == selected)
      from = int(i);
  if (from < 0)
    return;
  int to = from + direction;
  while (to >= 0 && to < int(list.size()) && !list[size_t(to)]->IsView())
    to += direction;
  if (to < 0 || to >= int(list.size()))
    return;
  std::swap(list[size_t(from)], list[size_t(to)]);
  // The order is stored in the project file. The list keeps the moved name selected without
  // making it the current view.
  owner_.ViewMoved(selected);
}

void TAppViews::MoveSelectedViewUp() {
  if (CanMoveViewUp())
    MoveSelectedView(-1);
}

void TAppViews::MoveSelectedViewDown() {
  if (CanMoveViewDown())
    MoveSelectedView(1);
}

// ---- renames --------------------------------------------------------------------------------

void TAppViews::ViewRenamed() {
  // The project file that lists the views is written at once, and with it the view's file under
  // the new name; only then does the save remove the file of the old name, so that the files on
  // disk hold the view under the name the project file lists at every moment. When the user
  // would not write over files changed outside, nothing is written: the next save does it all.
  owner_.ViewNameChanged();
  owner_.ViewListsChanged();
  if (data_.FilePath.isEmpty())
    return;
  guarded([&] { data_.Save(); });
}

} // namespace Mavorin::Designtime
