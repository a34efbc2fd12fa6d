/*
 * Builds a dock panel with a filter box over a list of the app's views of one kind (views, dialogs
 * or frames). It keeps the list, the app's current view and the main window's command states in
 * step. The app's viewsChanged signal and filter edits rebuild the list through UpdateData, while
 * currentViewChanged and viewPanelClosed only rehighlight it through SelectCurrent. User
 * selections go the other way, through FollowSelection and ClickName into SetCurrentView. Two
 * flags keep the two directions from feeding each other: updating_ is set during a rebuild and
 * following_ while a selection is applied or acted on, and the selection signals raised meanwhile
 * are ignored.
 */
#include "designer/panels/appviewslistdockform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// IsDialog is tested first, so a designer with both flags set counts as a dialog.
TViewKind KindOf(const TViewDesigner &view) {
  return view.IsDialog ? TViewKind::Dialogs : (view.IsFrame ? TViewKind::Frames : TViewKind::Views);
}

} // namespace

TAppViewsListDockForm::TAppViewsListDockForm(TAppModule &app, TKind kind, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app), kind_(kind) {
  const char *name = kind == TKind::Views     ? "AppViewsListDockForm"
                     : kind == TKind::Dialogs ? "AppDialogsListDockForm"
                                              : "AppFramesListDockForm";
  setObjectName(QString::fromLatin1(name));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("FilterEdit"));
  filter_->setPlaceholderText(Tr("Search"));
  filter_->setToolTip(kind == TKind::Views     ? Tr("Write here to filter the app views")
                      : kind == TKind::Dialogs ? Tr("Write here to filter the app dialogs")
                                               : Tr("Write here to filter the app frames"));
  // The clear button sits at the edit's right end and stays hidden until FilterChanged sees
  // non-blank text.
  clearAction_ = filter_->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                    QLineEdit::TrailingPosition);
  clearAction_->setToolTip(Tr("Click here or press Escape to clear the current filter"));
  clearAction_->setVisible(false);
  // Clearing emits textChanged, which rebuilds the list and hides this button through
  // FilterChanged; only the views list then calls UpdateData once more.
  connect(clearAction_, &QAction::triggered, this, [this] {
    guarded([this] {
      filter_->clear();
      if (kind_ == TKind::Views)
        UpdateData();
    });
  });
  // Every change of the text reaches FilterChanged, including the clears made by the button and by
  // Escape.
  connect(filter_, &QLineEdit::textChanged, this, [this] { guarded([this] { FilterChanged(); }); });
  // Lets eventFilter see the edit's key releases, so Escape can clear a non-blank filter.
  filter_->installEventFilter(this);
  layout->addWidget(filter_);

  list_ = new QListWidget(this);
  const char *listName = kind == TKind::Views     ? "ViewsListBox"
                         : kind == TKind::Dialogs ? "DialogsListBox"
                                                  : "FramesListBox";
  list_->setObjectName(QString::fromLatin1(listName));
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The name is copied first, so nothing after the call reads item, which a rebuild of the list
  // would delete.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    const QString text = item->text();
    guarded([&] { ClickName(text); });
  });
  // The keyboard and a right click move the selection without a click.
  connect(list_, &QListWidget::itemSelectionChanged, this,
          [this] { guarded([this] { FollowSelection(); }); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    const QString text = item->text();
    guarded([&] { DoubleClickName(text); });
  });
  // The custom policy routes right clicks to ShowPopup, with the position in viewport coordinates.
  connect(list_, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { guarded([&] { ShowPopup(pos); }); });
  layout->addWidget(list_, 1);
  // The main window's Remove and Move commands read the selection and the filter.
  const auto ruleInputChanged = [] { MainHost().RequestUpdateActions(); };
  // This is connected after FollowSelection's handler, so for a direct connection it runs second
  // and the commands are reconsidered after the current view may have changed.
  connect(list_, &QListWidget::itemSelectionChanged, this, ruleInputChanged);
  connect(filter_, &QLineEdit::textChanged, this, ruleInputChanged);

  // The list highlights the app's current object when it is of the list's kind, else nothing:
  // it follows the document's announcements, never another list.
  connect(&app, &TAppModule::viewsChanged, this, [this] { guarded([this] { UpdateData(); }); });
  // Only the highlight changes here; the entries are rebuilt only on viewsChanged or a filter
  // change.
  connect(&app, &TAppModule::currentViewChanged, this,
          [this] { guarded([this] { SelectCurrent(); }); });
  // A closed designer tab makes CurrentName empty, so the list drops its highlight.
  connect(&app, &TAppModule::viewPanelClosed, this,
          [this] { guarded([this] { SelectCurrent(); }); });
}

// Gives a name only if the app still exists, its current view is of this list's kind and that
// view's panel is docked in the app's dock host; otherwise it gives empty, which SelectName turns
// into no selection.
QString TAppViewsListDockForm::CurrentName() const {
  const TAppModule *app = AppModuleRef;
  const TAppViewDesignerModule *view = app ? app->CurrentView() : nullptr;
  if (!view || KindOf(*view) != kind_)
    return QString();
  // A view whose designer tab was closed is no longer what the user works on.
  const TAppDockHost *host = app->DockForm();
  return host && host->IsDocked(view->DockPanel()) ? view->Name : QString();
}

// Passes follow = false, so highlighting the current view never asks the app to make it current
// again.
void TAppViewsListDockForm::SelectCurrent() { SelectName(CurrentName(), false); }

void TAppViewsListDockForm::UpdateData() {
  // updating_ stays set for the whole rebuild, so the selection changes caused by clear() and
  // SelectCurrent reach FollowSelection and ClickName as no-ops.
  updating_ = true;
  list_->clear();
  TAppModule *app = AppModuleRef;
  // With no current view the list stays empty, even if the app has views of this kind.
  if (!app || !app->CurrentView()) {
    updating_ = false;
    return;
  }
  // Matching is a case-insensitive substring test on the trimmed filter: " Log" becomes "log" and
  // keeps both "LoginView" and "Catalog".
  const QString filter = filter_->text().trimmed().toLower();
  for (const auto &view : app->ViewsList)
    if (KindOf(*view) == kind_ && (filter.isEmpty() || view->Name.toLower().contains(filter)))
      list_->addItem(view->Name);
  // A current view that the filter leaves out ends with nothing selected.
  SelectCurrent();
  updating_ = false;
}

QStringList TAppViewsListDockForm::Names() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i)
    names << list_->item(i)->text();
  return names;
}

// An item counts only while it is both current and selected, so a current row without a selection
// gives empty.
QString TAppViewsListDockForm::SelectedName() const {
  QListWidgetItem *item = list_->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void TAppViewsListDockForm::SelectName(const QString &name, bool follow) {
  // following_ is set for the call when follow is false, or kept when already set. The rollback
  // restores the old value on return, so the selection signals raised here are ignored unless
  // following was asked for.
  const QScopedValueRollback<bool> quiet(following_, following_ || !follow);
  int row = -1;
  // Takes the first row whose text matches exactly, case-sensitive; an empty or unlisted name
  // gives -1.
  for (int i = 0; i < list_->count() && row < 0; ++i)
    if (list_->item(i)->text() == name)
      row = i;
  // setCurrentRow(-1) drops the current item; the clearSelection below then removes any selection
  // left over.
  list_->setCurrentRow(row);
  if (row < 0)
    list_->clearSelection();
}

void TAppViewsListDockForm::FollowSelection() {
  // Ignores selections made during a rebuild or while a selection is being applied or followed.
  if (!AppModuleRef || updating_ || following_)
    return;
  // A name the list highlights already is the current object; any other one (a closed
  // designer's too) is made current, which opens its tab again.
  const QString name = SelectedName();
  if (name.isEmpty() || name == CurrentName())
    return;
  // Set while the app switches views, so selection changes caused by the switch don't re-enter
  // here.
  const QScopedValueRollback<bool> following(following_, true);
  AppModuleRef->SetCurrentView(name, true);
}

QString TAppViewsListDockForm::FilterText() const { return filter_->text(); }
void TAppViewsListDockForm::SetFilterText(const QString &text) { filter_->setText(text); }

void TAppViewsListDockForm::FilterChanged() {
  UpdateData();
  // The button shows only for non-blank text: typing spaces filters nothing and shows no button.
  clearAction_->setVisible(!filter_->text().trimmed().isEmpty());
}

bool TAppViewsListDockForm::eventFilter(QObject *watched, QEvent *event) {
  // Escape clears only a non-blank filter, and its release is consumed; with a blank filter the
  // key passes on as usual.
  if (watched == filter_ && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
      !filter_->text().trimmed().isEmpty()) {
    filter_->clear();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

IdeCore::TCommandBar TAppViewsListDockForm::PopupBar() const {
  switch (kind_) {
  case TKind::Views:
    return IdeCore::TCommandBar::ViewsListMenu;
  case TKind::Dialogs:
    return IdeCore::TCommandBar::DialogsListMenu;
  case TKind::Frames:
    return IdeCore::TCommandBar::FramesListMenu;
  }
  // Reached only for a value outside the three enumerators.
  return IdeCore::TCommandBar::None;
}

void TAppViewsListDockForm::ShowPopup(const QPoint &pos) {
  // Right-clicking an entry first makes it the current item, so the menu's commands act on it; a
  // right click on empty space keeps the selection.
  if (QListWidgetItem *item = list_->itemAt(pos))
    list_->setCurrentItem(item);
  QMenu menu(this);
  // The selection just made is announced like any other (the update runs as the menu opens).
  FillCommandBar(&menu, PopupBar(), [](const QString &id) { return MainHost().Action(id); });
  // The menu is empty when the bar lists no command with an action, and then nothing shows.
  if (!menu.isEmpty())
    menu.exec(list_->viewport()->mapToGlobal(pos));
}

void TAppViewsListDockForm::ClickName(const QString &name) {
  // Clicks during a rebuild are ignored. Otherwise the clicked name is made current even when it
  // already is, with the same flag FollowSelection passes.
  if (AppModuleRef && !updating_)
    AppModuleRef->SetCurrentView(name, true);
}

// Frames get a message instead of events. Views and dialogs first become current through
// ClickName, then the app shows the code of its current view.
void TAppViewsListDockForm::DoubleClickName(const QString &name) {
  if (!AppModuleRef)
    return;
  if (kind_ == TKind::Frames) {
    Show(Tr("App frames do not have events. You can use the Frame control events instead."),
         TMsgDlgType::mtInformation, mbOK);
    return;
  }
  ClickName(name);
  // The click made the view current: its (or the dialog's) events open.
  AppModuleRef->ShowControlCode(AppModuleRef->CurrentView());
}

} // namespace Mavorin::Designtime
