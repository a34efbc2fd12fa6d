#include "designer/documents/appmodule.h"

#include "designer/documents/appviewdesigner.h"
#include "designer/services/ideservices.h"
#include "designer/services/pendingedits.h"
#include "designer/services/scrollingpage.h"
#include "project/apptranslations.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;
using A = TAppModule;

// ---- the document tab -----------------------------------------------------------------------

TAppDocumentPanel::TAppDocumentPanel(TAppModule *app) : app_(app) {
  setObjectName(QStringLiteral("AppDocumentPanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void TAppDocumentPanel::closeEvent(QCloseEvent *event) {
  if (!app_) {
    event->accept();
    return;
  }
  bool allowed = false;
  TAppModule *app = app_;
  guarded([&] { allowed = app->DockPanelCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  event->accept();
  guarded([&] { app->DockPanelClose(); }); // the app is gone afterwards
}

// ---- creation -------------------------------------------------------------------------------

TAppModule::TAppModule(IAppHost *host) : TAppData(host) {
  dockPanel_ = new TAppDocumentPanel(this);

  // Styles and value lists edited directly (by a panel holding them) are edits of the app too.
  WatchStylesAndLists(*this, NormalStyle, HoverStyle, FocusStyle, [this](const QString &property) {
    AnnounceAppChange(TControlChange::Property(property));
  });
  // The one slot that turns the app's announcements into marks and cache deletions.
  connect(this, &A::appChanged, this, [this](const TControlChange &change) { MarkEdited(change); });
  // The app's open documents follow its edits, wherever they were made.
  connect(this, &A::appChanged, this,
          [this](const TControlChange &change) { codeDocuments_.ObjectChanged(this, change); });
  connect(&inspected_, &TGuardedHost::lost, this, [this] { emit inspectedObjectChanged(nullptr); });
  // Entering a code document's tab makes the app current, out of the design view.
  connect(&codeDocuments_, &TAppCodeDocuments::documentEntered, this, [this] {
    emit codeDocumentEntered();
    InDesignView = false;
  });

  // The dock host makes the panels; the built-in arrangement is in place, a remembered one goes
  // over it. The tab asks the main window for no room of its own: where it is smaller than the
  // panels need, the host keeps their size and scrolls within it.
  dockPanel_->layout()->addWidget(ScrollingDockHost(dockPanel_, [this](QWidget *in) {
    dockForm_ = CreateAppDockHost(*this, in);
    return static_cast<QWidget *>(dockForm_.data());
  }));

  ShowInInspectors(this);
  // The tab in the main window's document area comes with ShowDockPanel: an app being opened
  // gets it once it is loaded.
}

TAppModule::~TAppModule() {
  closing_ = true;
  codeDocuments_.CloseAll();
  views_.ForgetCurrent();
  inspected_.Clear();
  if (dockForm_)
    dockForm_->DetachDocument();
  // The designers go with the views list; their tabs leave the dock host with them.
  ViewsList.clear();
  if (dockPanel_) {
    dockPanel_->Detach();
    dockPanel_->hide();
    dockPanel_->setParent(nullptr); // leaves the main window's document area
    dockPanel_->deleteLater();      // may be inside its own close event
  }
}

std::function<TCodeCompletionLists()> TAppModule::CodeCompletionWhenAsked() {
  return [app = QPointer<TAppModule>(this)] {
    TCodeCompletionLists lists;
    if (app) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
      app->GetControlsCodeCompletion(lists);
    }
    return lists;
  };
}

QString TAppModule::GUIDText() const { return GUID.toString(); }

QString TAppModule::NameToTell() const {
  return nameTeller_ ? nameTeller_(*this) : AppName;
}

void TAppModule::ShowDockPanel() {
  QTabWidget *site = MainHost().DockSite();
  if (!site || !dockPanel_)
    return;
  int index = site->indexOf(dockPanel_);
  if (index < 0)
    index = site->addTab(dockPanel_, MainHost().ActionImage(0), AppName);
  site->setCurrentIndex(index);
}

void TAppModule::SetCompiling(bool compiling) {
  if (compiling_ == compiling)
    return;
  compiling_ = compiling;
  QWidget *host = dockForm_.data();
  if (!host)
    return;
  if (compiling) {
    QWidget *focus = QApplication::focusWidget();
    focusBeforeCompile_ = focus && host->isAncestorOf(focus) ? focus : nullptr;
  }
  // Off as a whole: every child is off with it, the floated panels too (they stay its
  // children), and each keeps its own enabled state for the end of the compile.
  host->setEnabled(!compiling);
  if (compiling) {
    focusDuringCompile_ = QApplication::focusWidget(); // where the focus went from the app
    return;
  }
  // The focus goes back where it was, unless the user put it elsewhere meanwhile.
  if (focusBeforeCompile_ && focusBeforeCompile_->isVisible() &&
      QApplication::focusWidget() == focusDuringCompile_.data())
    focusBeforeCompile_->setFocus();
  focusBeforeCompile_ = nullptr;
  focusDuringCompile_ = nullptr;
}

// ---- document tab handlers ------------------------------------------------------------------

void TAppModule::DockPanelEnter() {
  emit entered();
}

bool TAppModule::DockPanelCloseQuery() {
  // The panels keep showing the selection while the user is asked, and after a refusal.
  if (InTextSearch) {
    ShowWarning(mvr::format(Tr("%s app is busy searching for some text..."), NameToTell()));
    return false;
  }
  // A compile reads the project on its own thread: no save prompt, no close meanwhile. Other
  // apps close as usual.
  if (MainHost().CompilingAppID() == GUIDText()) {
    ShowWarning(mvr::format(
        Tr("%s is being compiled. Wait for the compile to end before closing it."), NameToTell()));
    return false;
  }
  // Text typed into the app's panels and not stored yet is stored first, as leaving its cell
  // does, so that the question counts it; a value refused there keeps the app open.
  if (dockPanel_ && !CommitPendingEdits(dockPanel_))
    return false;
  if (!IsModified())
    return true;
  // The question comes with the app's tab in front (a close of several, the close button of a
  // tab behind).
  ShowDockPanel();
  const int answer = Show(
      mvr::format(Tr("The %s app is modified. Do you want to save the changes?"), NameToTell()),
      TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
  if (answer == mrNo)
    return true;
  if (answer != mrYes)
    return false;
  bool saved = false;
  const bool ok = guarded([&] {
    if (!FilePath.isEmpty()) {
      saved = SaveToFile(FilePath);
    } else {
      saved = Save();
    }
  });
  return ok && saved;
}

void TAppModule::DockPanelClose() {
  // A running app stops first: the preview server lets its folder go and Run and Compile are
  // free for the other apps.
  if (MainHost().RunningAppID() == GUIDText())
    MainHost().StopApp();
  // The open apps take the app out and free it (with the documents showing its compiled files).
  emit closing(); // deletes this
}

bool TAppModule::Close() {
  if (!DockPanelCloseQuery())
    return false;
  DockPanelClose();
  return true;
}

void TAppModule::CloseWithoutQuery() {
  ClearInspectors();
  DockPanelClose();
}

// ---- modified state, size and name -----------------------------------------------------------

void TAppModule::OnModifiedChanged() {
  emit modifiedChanged(IsModified());
}

void TAppModule::Initialise(int width, int height, const QString &name) {
  const QScopedValueRollback<int> quiet(quiet_, quiet_ + 1);
  SetWidth(width);
  SetHeight(height);
  SetAppName(name);
  ShortName = name;
}

void TAppModule::SetWidth(int value) {
  if (value == Width)
    return;
  Width = value;
  for (const auto &view : ViewsList)
    if (!view->IsFrame)
      static_cast<TAppViewDesignerModule *>(view.get())->SetFrameWidth(value);
  AnnounceAppChange(TControlChange::Property(QStringLiteral("Width")));
}

void TAppModule::SetHeight(int value) {
  if (value == Height)
    return;
  Height = value;
  for (const auto &view : ViewsList)
    if (!view->IsFrame)
      static_cast<TAppViewDesignerModule *>(view.get())->SetFrameHeight(value);
  AnnounceAppChange(TControlChange::Property(QStringLiteral("Height")));
}

void TAppModule::SetAppName(const QString &value) {
  if (value == AppName)
    return;
  AppName = value;
  UpdateCaptions();
  AnnounceAppChange(TControlChange::Property(QStringLiteral("AppName")));
}

void TAppModule::UpdateCaptions() {
  if (QTabWidget *site = MainHost().DockSite()) {
    const int index = dockPanel_ ? site->indexOf(dockPanel_) : -1;
    if (index >= 0)
      site->setTabText(index, AppName);
  }
  // The code documents name the app and their object.
  codeDocuments_.UpdateCaptions();
  emit captionsChanged();
}

QString TAppModule::AppDataPartName(TAppDataPart part) {
  switch (part) {
  case TAppDataPart::Functions:
    return QStringLiteral("Functions");
  case TAppDataPart::Resources:
    return QStringLiteral("Resources");
  case TAppDataPart::Files:
    return QStringLiteral("Files");
  case TAppDataPart::Translations:
    return QStringLiteral("Translations");
  case TAppDataPart::Options:
    return QStringLiteral("Options");
  case TAppDataPart::Views:
    return QStringLiteral("Views");
  }
  return QString();
}

void TAppModule::EditAppData(const TAppDataEdit &what, const std::function<bool()> &edit) {
  bool changed = false;
  {
    const QScopedValueRollback<int> quiet(quiet_, quiet_ + 1);
    changed = edit && edit();
  }
  if (changed)
    AnnounceAppChange(
        TControlChange::Data(AppDataPartName(what.Part), what.Item, what.Language, what.OldName));
}

bool TAppModule::RaiseBuildNumber() {
  if (!AutoincrementBuild || closing_)
    return false;
  ++BuildNumber;
  emit appUpdated();
  return true;
}

// ---- announcements --------------------------------------------------------------------------

void TAppModule::ApplyPropertyChange(const TPropertyInfo &info,
                                     const std::function<void()> &apply) {
  {
    const QScopedValueRollback<int> quiet(quiet_, quiet_ + 1);
    apply();
  }
  AnnounceAppChange(TControlChange::Property(info.Name));
}

void TAppModule::AnnounceAppChange(const TControlChange &change) {
  if (quiet_ == 0 && !Loading() && !closing_)
    emit appChanged(change);
}

void TAppModule::MarkEdited(const TControlChange &change) {
  SetIsModified(true);
  if (change.Kind == TControlChange::TKind::Data &&
      change.Name == AppDataPartName(TAppDataPart::Views)) {
    // A view that went takes every generated file of its name with it.
    if (!change.Item.isEmpty() && !ViewExists(change.Item))
      RemoveAllViewCache(change.Item);
    return;
  }
  // User functions, resources and the options (Cordova and installed plug-ins) feed the
  // app-level completion entries.
  if (change.Kind == TControlChange::TKind::Data &&
      change.Name != AppDataPartName(TAppDataPart::Files) &&
      change.Name != AppDataPartName(TAppDataPart::Translations))
    SetReloadCodeCompletion(false);
  if (change.Kind == TControlChange::TKind::Property &&
      (change.Name == QLatin1String("Width") || change.Name == QLatin1String("Height"))) {
    // The scaled style sheets of every view and control depend on the app's size.
    RemoveEveryViewCache();
    return;
  }
  if (TAppViewDesignerModule *view = CurrentView())
    RemoveViewCache(view->Name);
  if (change.Kind == TControlChange::TKind::Data)
    RemoveDataCache(change);
}

void TAppModule::RemoveDataCache(const TControlChange &change) {
  const auto language = [this](const QString &code) {
    if (Shared::TStrUtils::IsLanguageCode(code))
      RemoveLanguageCache(code);
  };
  if (change.Name == AppDataPartName(TAppDataPart::Functions)) {
    // Only names reach the file system.
    for (const QString &name : {change.Item, change.OldName})
      if (Shared::TStrUtils::IsIdentifier(name))
        RemoveFunctionCache(name);
  } else if (change.Name == AppDataPartName(TAppDataPart::Resources)) {
    if (!change.Language.isEmpty()) {
      language(change.Language);
      return;
    }
    language(Language);
    for (const auto &translation : Translations.Languages)
      language(translation->Code);
  } else if (change.Name == AppDataPartName(TAppDataPart::Translations)) {
    language(change.Language);
    language(change.OldName);
  }
}

// ---- views ----------------------------------------------------------------------------------

std::unique_ptr<TViewDesigner> TAppModule::CreateViewDesigner(const QString &name, int width,
                                                              int height, bool isFrame,
                                                              bool isDialog) {
  auto view =
      std::make_unique<TAppViewDesignerModule>(this, name, width, height, isFrame, isDialog);
  TAppViewDesignerModule *made = view.get();
  made->appModule_ = this;
  connect(made, &TAppViewDesignerModule::panelEntered, this,
          [this, made] { ViewPanelEntered(made); });
  connect(made, &TAppViewDesignerModule::panelClosed, this,
          [this, made] { ViewPanelClosed(made); });
  // The documents of a control and of everything nested in it go with it.
  connect(made, &TAppViewDesignerModule::controlAboutToBeRemoved, this,
          [this](TDesignControl *control) { codeDocuments_.CloseOfControl(control); });
  // The open documents of a control or view follow its edits, wherever they were made.
  connect(made, &TAppViewDesignerModule::controlChanged, this,
          [this](TDesignControl *control, const TControlChange &change) {
            codeDocuments_.ObjectChanged(control, change);
            if (change.IsRename())
              UpdateCaptions();
          });
  connect(made, &TAppViewDesignerModule::controlAdded, this,
          [this](TDesignControl *control) { emit controlsPlaced({control}); });
  connect(made, &TAppViewDesignerModule::controlsAdded, this,
          [this](const QList<TDesignControl *> &controls) { emit controlsPlaced(controls); });
  connect(made, &TAppViewDesignerModule::viewChanged, this,
          [this, made](const TControlChange &change) {
            if (change.IsRename())
              views_.ViewRenamed();
            codeDocuments_.ObjectChanged(made, change);
          });
  return view;
}

void TAppModule::ViewsEdited(TViewsEdit edit, const QString &name, bool marks) {
  (void)edit;
  if (marks)
    AnnounceAppChange(TControlChange::Data(AppDataPartName(TAppDataPart::Views), name));
  emit viewsChanged();
}

void TAppModule::SetCurrentView(TViewDesigner *view) {
  if (view)
    SetCurrentView(view->Name, true);
}

void TAppModule::UpdateViewLists() {
  emit viewsChanged();
}

void TAppModule::ViewPanelEntered(TAppViewDesignerModule *view) {
  emit designEntered();
  InDesignView = true;
  if (view != CurrentView() || InspectedObject() != view)
    SetCurrentView(view->Name, true);
}

void TAppModule::ViewPanelClosed(TAppViewDesignerModule *view) {
  // Another designer's tab that took the place of the closed one is current already and keeps
  // what the panels show of it.
  const bool wasCurrent = view == CurrentView();
  if (wasCurrent)
    InDesignView = false;
  emit viewPanelClosed(view);
  if (wasCurrent)
    ShowInInspectors(this);
}

void TAppModule::DocumentPanelEntered(const QString &panelName) {
  static const QStringList leaveDesign = {
      "AppFilesDockPanel",     "AppOptionsDockPanel",  "AppSearchDockPanel",
      "AppDebuggerDockPanel", "AppFunctionsDockPanel", "AppLanguagesDockPanel"};
  if (leaveDesign.contains(panelName))
    InDesignView = false;
}

// What the views ask of the document.

TAppDockHost *TAppModule::ViewsDockHost() const { return dockForm_; }

void TAppModule::InspectView(TAppViewDesignerModule *view) { ShowInInspectors(view); }

void TAppModule::CurrentViewChanged(TAppViewDesignerModule *view) {
  emit currentViewChanged(view);
}

void TAppModule::ViewLeaving(TAppViewDesignerModule *view) {
  // What the inspectors show of the view goes with it, and so does the text typed for it: the
  // user removes the view (a name typed for it would move the file being removed).
  const TDesignControl *inspectedControl = inspected_.Control();
  if (InspectedObject() == view || (inspectedControl && view->HoldsControl(inspectedControl)))
    Inspect(this);
  codeDocuments_.CloseOfView(view);
}

void TAppModule::ViewListsChanged() { emit viewsChanged(); }

void TAppModule::ViewRemoved(const QString &name) { ViewsEdited(TViewsEdit::Removed, name, true); }

void TAppModule::ViewMoved(const QString &name) { ViewsEdited(TViewsEdit::Moved, name, true); }

void TAppModule::ViewNameChanged() { UpdateCaptions(); }

// ---- cache ----------------------------------------------------------------------------------

QString TAppModule::GetOutputDir() const { return RootDirPath + QStringLiteral("compiled"); }

// ---- misc -----------------------------------------------------------------------------------

void TAppModule::ShowAppOptionsHelp(const QString &optionName) {
  HelpSink().ShowHelpTopic(QStringLiteral("app-options.html"),
                           mvr::format(QStringLiteral("#%s-option"), optionName));
}

// ---- inspectors -----------------------------------------------------------------------------

void TAppModule::ShowInInspectors(TPropertyHost *object) {
  // Whatever the road (a designer tab, a list, the surface with the panel floated, a new view),
  // the typed text reaches the object it was typed for before the cells make way. A store that
  // shows another object on its way stores nothing twice.
  if (object != InspectedObject() && dockPanel_ && !storingTyped_) {
    const QScopedValueRollback<bool> storing(storingTyped_, true);
    CommitTypedCells(dockPanel_);
  }
  Inspect(object);
}

void TAppModule::Inspect(TPropertyHost *object) {
  inspected_.Set(object);
  emit inspectedObjectChanged(inspected_.Get());
}

void TAppModule::ClearInspectors() { Inspect(nullptr); }

} // namespace Mavorin::Designtime
