#include "designer/documents/appmodule.h"

#include "designer/documents/appviewdesigner.h"
#include "designer/services/ideservices.h"
#include "project/apptranslations.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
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

// ---- properties -----------------------------------------------------------------------------

namespace {

TPropertyInfo AppText(const char *name, TPropType type, QString TAppData::*field,
                      void (A::*setter)(const QString &) = nullptr) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = type;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  if (setter)
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<A &>(h).*setter)(v.toString());
    };
  else
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<A &>(h).*field = v.toString();
    };
  return i;
}

TPropertyInfo AppInt(const char *name, int TAppData::*field, void (A::*setter)(int) = nullptr) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::Integer;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  if (setter)
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<A &>(h).*setter)(v.toInt());
    };
  else
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<A &>(h).*field = v.toInt();
    };
  return i;
}

TPropertyInfo AppBool(const char *name, bool TAppData::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::Boolean;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  i.Set = [field](TPropertyHost &h, const QVariant &v) {
    static_cast<A &>(h).*field = v.toBool();
  };
  return i;
}

template <class L> TPropertyInfo AppList(const char *name, L TAppData::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::ValueList;
  i.Get = [field](const TPropertyHost &h) {
    return QVariant((static_cast<const A &>(h).*field).Value());
  };
  i.Set = [field](TPropertyHost &h, const QVariant &v) {
    (static_cast<A &>(h).*field).SetValue(v.toString());
  };
  i.List = [field](TPropertyHost &h) -> TStringsProperty * { return &(static_cast<A &>(h).*field); };
  return i;
}

const char *const kGeneralProps[] = {"ID",       "AppName",   "ShortName", "Description",
                                     "Scale",    "Theme",     "Width",     "Height",
                                     "MaxWidth", "MaxHeight", "Style",     "Metatags",
                                     "TextDirection", "Language", "LanguageName"};
const char *const kSidebarProps[] = {"SidebarDirection",  "SidebarImageUrl",   "SidebarHeader",
                                     "SidebarHeaderKind", "SidebarHeaderAlign", "SidebarItems"};

QStringList Names(const char *const *names, size_t count) {
  QStringList list;
  for (size_t i = 0; i < count; ++i)
    list << QString::fromLatin1(names[i]);
  return list;
}

} // namespace

const TPropertyTable &A::StaticPropertyTable() {
  static const TPropertyTable table(nullptr, [] {
    std::vector<TPropertyInfo> p;
    p.push_back(AppText("ID", TPropType::String, &TAppData::ID));
    p.push_back(AppText("AppName", TPropType::String, &TAppData::AppName, &A::SetAppName));
    p.push_back(AppText("ShortName", TPropType::String, &TAppData::ShortName));
    p.push_back(AppText("Description", TPropType::String, &TAppData::Description));
    p.push_back(AppBool("Scale", &TAppData::Scale));
    p.push_back(AppList("Theme", &TAppData::Theme));
    p.push_back(AppInt("Width", &TAppData::Width, &A::SetWidth));
    p.push_back(AppInt("Height", &TAppData::Height, &A::SetHeight));
    p.push_back(AppInt("MaxWidth", &TAppData::MaxWidth));
    p.push_back(AppInt("MaxHeight", &TAppData::MaxHeight));
    p.push_back(AppText("Style", TPropType::Css, &TAppData::Style));
    p.push_back(AppText("Metatags", TPropType::Html, &TAppData::Metatags));
    p.push_back(AppList("TextDirection", &TAppData::TextDirection));
    p.push_back(AppText("Language", TPropType::String, &TAppData::Language));
    p.push_back(AppText("LanguageName", TPropType::String, &TAppData::LanguageName));
    p.push_back(AppList("SidebarDirection", &TAppData::SidebarDirection));
    p.push_back(AppText("SidebarImageUrl", TPropType::String, &TAppData::SidebarImageUrl));
    p.push_back(AppText("SidebarHeader", TPropType::String, &TAppData::SidebarHeader));
    p.push_back(AppList("SidebarHeaderKind", &TAppData::SidebarHeaderKind));
    p.push_back(AppList("SidebarHeaderAlign", &TAppData::SidebarHeaderAlign));
    p.push_back(AppText("SidebarItems", TPropType::SidebarItems, &TAppData::SidebarItems));
    for (const auto &event : TAppData::AppEvents())
      p.push_back(AppText(event.Property, TPropType::String, event.Member));
    return p;
  }());
  return table;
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
  connect(&inspected_, &TGuardedHost::lost, this, [this] { emit inspectedObjectChanged(nullptr); });

  // The dock host makes the panels; the built-in arrangement is in place, a remembered one goes
  // over it.
  dockForm_ = CreateAppDockHost(*this, dockPanel_);
  dockPanel_->layout()->addWidget(dockForm_);

  ShowInInspectors(this);

  if (QTabWidget *site = MainHost().DockSite())
    site->addTab(dockPanel_, MainHost().ActionImage(0), AppName);
}

TAppModule::~TAppModule() {
  closing_ = true;
  CloseCodeDocuments([](const TAppCodeDocument &) { return true; });
  currentView_ = nullptr;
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

QString TAppModule::GUIDText() const { return GUID.toString(); }

void TAppModule::ShowDockPanel() {
  QTabWidget *site = MainHost().DockSite();
  if (!site || !dockPanel_)
    return;
  int index = site->indexOf(dockPanel_);
  if (index < 0)
    index = site->addTab(dockPanel_, MainHost().ActionImage(0), AppName);
  site->setCurrentIndex(index);
}

// ---- document tab handlers ------------------------------------------------------------------

void TAppModule::DockPanelEnter() {
  emit entered();
}

bool TAppModule::DockPanelCloseQuery() {
  TPropertyHost *wasInspected = InspectedObject();
  ClearInspectors();
  auto refuse = [&] {
    ShowInInspectors(wasInspected ? wasInspected : this);
    return false;
  };
  if (InTextSearch) {
    ShowWarning(mvr::format(Tr("%s app is busy searching for some text..."), AppName));
    return refuse();
  }
  // A compile reads the project on its own thread: no save prompt, no close meanwhile. Other
  // apps close as usual.
  if (MainHost().CompilingAppID() == GUIDText()) {
    ShowWarning(mvr::format(
        Tr("%s is being compiled. Wait for the compile to end before closing it."), AppName));
    return refuse();
  }
  if (!IsModified())
    return true;
  const int answer =
      Show(mvr::format(Tr("The %s app is modified. Do you want to save the changes?"), AppName),
           TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
  if (answer == mrNo)
    return true;
  if (answer != mrYes)
    return refuse();
  bool saved = false;
  const bool ok = guarded([&] {
    if (!FilePath.isEmpty()) {
      SaveToFile(FilePath);
      saved = true;
    } else {
      saved = Save();
    }
  });
  return ok && saved ? true : refuse();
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
  MainHost().RequestUpdateActions(); // Save follows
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
  if (dockForm_)
    for (TAppCodeDocument *document : ControlEventsModules() + ControlPropsModules()) {
      const int index = dockForm_->AppDockSite()->indexOf(document);
      if (index >= 0)
        dockForm_->AppDockSite()->setTabText(index, document->Caption());
    }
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
  if (currentView_)
    RemoveViewCache(currentView_->Name);
  if (change.Kind == TControlChange::TKind::Data)
    RemoveDataCache(change);
}

void TAppModule::RemoveDataCache(const TControlChange &change) {
  const auto language = [this](const QString &code) {
    if (Shared::TStrUtils::IsLanguageCode(code))
      RemoveLanguageCache(*this, code);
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
  connect(made, &TAppViewDesignerModule::controlAboutToBeRemoved, this,
          [this](TDesignControl *control) {
            // The documents of the control and of everything nested in it go with it.
            CloseCodeDocuments([control](const TAppCodeDocument &document) {
              for (auto *c = dynamic_cast<TDesignControl *>(document.Control()); c;
                   c = c->Parent())
                if (c == control)
                  return true;
              return false;
            });
          });
  connect(made, &TAppViewDesignerModule::controlChanged, this,
          [this](TDesignControl *, const TControlChange &change) {
            if (change.IsRename())
              UpdateCaptions();
          });
  connect(made, &TAppViewDesignerModule::viewChanged, this,
          [this, made](const TControlChange &change) {
            if (change.IsRename())
              ViewRenamed(made, change.OldName);
          });
  return view;
}

void TAppModule::ViewsEdited(TViewsEdit edit, const QString &name, bool marks) {
  (void)edit;
  if (marks)
    AnnounceAppChange(TControlChange::Data(AppDataPartName(TAppDataPart::Views), name));
  emit viewsChanged();
}

QString TAppModule::NewNameProblem(const QString &name) const {
  if (!TNameScope::IsValidIdentifier(name))
    return mvr::format(Tr("\"%s\" is not a valid identifier."), name);
  if (ViewExists(name))
    return mvr::format(Tr("A view with name \"%s\" already exists in the app."), name);
  if (currentView_ && currentView_->GetControlByName(name))
    return mvr::format(QStringLiteral("A control with name \"%s\" already exists in the current "
                                      "app view."),
                       name);
  return QString();
}

void TAppModule::ViewRenamed(TAppViewDesignerModule *view, const QString &oldName) {
  // The view file follows the name inside the views folder, and the project file that lists the
  // views is written at once so that the two agree on disk. Only names reach the file system.
  if (!ProjectViewsDirPath.isEmpty() && TNameScope::IsValidIdentifier(oldName)) {
    const QString from = ViewFilePath(oldName);
    const QString to = ViewFilePath(view->Name);
    if (IsInsideProject(from) && QFile::exists(from) && !QFile::rename(from, to))
      ShowError(mvr::format(Tr("Cannot move the file \"%s\"."), from));
  }
  UpdateCaptions();
  emit viewsChanged();
  if (!FilePath.isEmpty())
    guarded([this] { Save(); });
}

void TAppModule::DockView(TAppViewDesignerModule *view) {
  if (dockForm_ && view)
    dockForm_->DockAsTabbedDoc(view->DockPanel(), view->Caption());
}

void TAppModule::SetCurrentView(TViewDesigner *view) {
  if (view)
    SetCurrentView(view->Name, true);
}

void TAppModule::SetCurrentView(const QString &name, bool updateDocks) {
  TAppViewDesignerModule *view = GetViewByName(name);
  if (!view)
    return;
  currentView_ = view;
  if (updateDocks)
    ShowInInspectors(view);
  // Docking or showing the tab enters it, which comes back here: the view is current already.
  DockView(view);
  // The list of its kind selects it (the other lists keep their own selection); the controls
  // panel shows its controls.
  emit currentViewChanged(view);
}

TAppViewDesignerModule *TAppModule::GetViewByName(const QString &name) const {
  return static_cast<TAppViewDesignerModule *>(FindView(name));
}

TDesignControl *TAppModule::GetControlByName(const QString &viewName,
                                             const QString &controlName) const {
  TAppViewDesignerModule *view = GetViewByName(viewName);
  return view ? view->GetControlByName(controlName) : nullptr;
}

void TAppModule::GetAppViewControlsNames(const QString &viewName, QStringList &list) const {
  list.clear();
  if (TAppViewDesignerModule *view = GetViewByName(viewName))
    list = view->GetControlsNames();
}

void TAppModule::GetFrameSize(const QString &frameName, int &width, int &height) const {
  width = 200;
  height = 200;
  for (const auto &view : ViewsList) {
    if (view->IsFrame && view->Name == frameName) {
      width = view->FrameWidth;
      height = view->FrameHeight;
      return;
    }
  }
}

void TAppModule::GetFramesNames(QStringList &list) const {
  list.clear();
  for (const auto &view : ViewsList)
    if (view->IsFrame)
      list << view->Name;
}

QStringList TAppModule::ListedViewNames(TViewKind kind) const {
  return dockForm_ ? dockForm_->ListedViewNames(kind) : QStringList();
}

QString TAppModule::SelectedViewName(TViewKind kind) const {
  return dockForm_ ? dockForm_->SelectedViewName(kind) : QString();
}

void TAppModule::RemoveSelectedOfKind(TViewKind kind, const char *question) {
  if (ListedViewNames(kind).isEmpty())
    return;
  const QString name = SelectedViewName(kind);
  if (name.isEmpty())
    return;
  if (Confirm(mvr::format(Tr(question), name), false))
    RemoveViewByName(name);
}

void TAppModule::RemoveSelectedView() {
  RemoveSelectedOfKind(TViewKind::Views, "Confirm you want to delete the \"%s\" app view? Be "
                                         "careful! This operation cannot be undo.");
}

void TAppModule::RemoveSelectedDialog() {
  RemoveSelectedOfKind(TViewKind::Dialogs, "Confirm you want to delete the \"%s\" app dialog? "
                                           "Be careful! This operation cannot be undo.");
}

void TAppModule::RemoveSelectedFrame() {
  RemoveSelectedOfKind(TViewKind::Frames, "Confirm you want to delete the \"%s\" app frame? Be "
                                          "careful! This operation cannot be undo.");
}

void TAppModule::RemoveViewByName(const QString &name) {
  int index = -1;
  for (int i = int(ViewsList.size()) - 1; i >= 0; --i) {
    if (ViewsList[size_t(i)]->Name == name) {
      index = i;
      break;
    }
  }
  if (index < 0)
    return;
  auto *view = static_cast<TAppViewDesignerModule *>(ViewsList[size_t(index)].get());
  const bool wasCurrent = view == currentView_;
  // What the inspectors show of the view goes with it.
  const TDesignControl *inspectedControl = inspected_.Control();
  if (InspectedObject() == view || (inspectedControl && view->HoldsControl(inspectedControl)))
    ShowInInspectors(this);
  if (wasCurrent)
    currentView_ = nullptr;
  CloseViewCodeDocuments(view);
  // Out of the list first: freeing the designer takes its tab away, and the tab that becomes
  // current then looks at the list.
  std::unique_ptr<TViewDesigner> taken = std::move(ViewsList[size_t(index)]);
  ViewsList.erase(ViewsList.begin() + index);
  taken.reset();
  if (wasCurrent)
    currentView_ = ViewsList.empty() ? nullptr
                                     : static_cast<TAppViewDesignerModule *>(ViewsList.front().get());

  emit viewsChanged();
  // Only names, never paths, reach the file system; the file must lie in the project.
  if (!ProjectViewsDirPath.isEmpty() && TNameScope::IsValidIdentifier(name)) {
    const QString file = ViewFilePath(name);
    if (IsInsideProject(file) && QFileInfo::exists(file))
      QFile::remove(file);
  }
  const QStringList shown = ListedViewNames(TViewKind::Views);
  if (!shown.isEmpty())
    SetCurrentView(shown.first(), true);
  ViewsEdited(TViewsEdit::Removed, name, true);
  if (!FilePath.isEmpty())
    Save();
}

bool TAppModule::CanMoveViewUp() const {
  if (!dockForm_ || dockForm_->IsViewListFiltered(TViewKind::Views))
    return false;
  const QStringList names = ListedViewNames(TViewKind::Views);
  const QString selected = SelectedViewName(TViewKind::Views);
  return !selected.isEmpty() && names.indexOf(selected) > 0;
}

bool TAppModule::CanMoveViewDown() const {
  if (!dockForm_ || dockForm_->IsViewListFiltered(TViewKind::Views))
    return false;
  const QStringList names = ListedViewNames(TViewKind::Views);
  const QString selected = SelectedViewName(TViewKind::Views);
  const int at = names.indexOf(selected);
  return !selected.isEmpty() && at >= 0 && at < names.size() - 1;
}

void TAppModule::MoveSelectedView(int direction) {
  const QString selected = SelectedViewName(TViewKind::Views);
  int from = -1;
  for (size_t i = 0; i < ViewsList.size(); ++i)
    if (ViewsList[i]->IsView() && ViewsList[i]->Name == selected)
      from = int(i);
  if (from < 0)
    return;
  int to = from + direction;
  while (to >= 0 && to < int(ViewsList.size()) && !ViewsList[size_t(to)]->IsView())
    to += direction;
  if (to < 0 || to >= int(ViewsList.size()))
    return;
  std::swap(ViewsList[size_t(from)], ViewsList[size_t(to)]);
  // The order is stored in the project file. The list keeps the moved name selected without
  // making it the current view.
  ViewsEdited(TViewsEdit::Moved, selected, true);
}

void TAppModule::MoveSelectedViewUp() {
  if (CanMoveViewUp())
    MoveSelectedView(-1);
}

void TAppModule::MoveSelectedViewDown() {
  if (CanMoveViewDown())
    MoveSelectedView(1);
}

void TAppModule::UpdateViewLists() {
  emit viewsChanged();
}

void TAppModule::ViewPanelEntered(TAppViewDesignerModule *view) {
  emit designEntered();
  InDesignView = true;
  if (view != currentView_ || InspectedObject() != view)
    SetCurrentView(view->Name, true);
}

void TAppModule::ViewPanelClosed(TAppViewDesignerModule *view) {
  InDesignView = false;
  emit viewPanelClosed(view);
  ShowInInspectors(this);
}

void TAppModule::DocumentPanelEntered(const QString &panelName) {
  static const QStringList leaveDesign = {
      "AppFilesDockPanel",     "AppOptionsDockPanel",  "AppSearchDockPanel",
      "AppDebuggerDockPanel", "AppFunctionsDockPanel", "AppLanguagesDockPanel"};
  if (leaveDesign.contains(panelName))
    InDesignView = false;
}

// ---- code documents -------------------------------------------------------------------------

void TAppModule::ShowControlCode(TPropertyHost *control) {
  if (!control)
    return;
  for (TAppCodeDocument *document : ControlEventsModules())
    if (document->Control() == control) {
      DockCodeDocument(document);
      document->BringToFront();
      return;
    }
  TAppCodeDocument *document = CreateControlEventsDocument(*this, control);
  document->AppViewRef = currentView_;
  eventsDocuments_.append(document);
  AdoptCodeDocument(document);
  DockCodeDocument(document);
  document->BringToFront();
}

void TAppModule::ShowControlProp(TPropertyHost *control, const QString &propName,
                                 TEditorKind kind) {
  if (!control)
    return;
  for (TAppCodeDocument *document : ControlPropsModules())
    if (document->Control() == control && document->PropName() == propName) {
      DockCodeDocument(document);
      document->BringToFront();
      return;
    }
  TAppCodeDocument *document = CreateControlPropsDocument(*this, control, propName, kind);
  document->AppViewRef = currentView_;
  propsDocuments_.append(document);
  AdoptCodeDocument(document);
  DockCodeDocument(document);
  document->BringToFront();
}

namespace {

QList<TAppCodeDocument *> Alive(const QList<QPointer<TAppCodeDocument>> &documents) {
  QList<TAppCodeDocument *> list;
  for (const auto &document : documents)
    if (document)
      list.append(document);
  return list;
}

} // namespace

QList<TAppCodeDocument *> TAppModule::ControlEventsModules() const {
  return Alive(eventsDocuments_);
}

QList<TAppCodeDocument *> TAppModule::ControlPropsModules() const {
  return Alive(propsDocuments_);
}

void TAppModule::AdoptCodeDocument(TAppCodeDocument *document) {
  connect(document, &TAppCodeDocument::documentEntered, this, [this] {
    emit codeDocumentEntered();
    InDesignView = false;
  });
  connect(document, &TAppCodeDocument::documentClosed, this,
          [this](TAppCodeDocument *closed) { CodeDocumentClosed(closed); });
}

void TAppModule::DockCodeDocument(TAppCodeDocument *document) {
  if (dockForm_)
    dockForm_->DockAsTabbedDoc(document, document->Caption());
}

void TAppModule::CodeDocumentClosed(TAppCodeDocument *document) {
  eventsDocuments_.removeAll(document);
  propsDocuments_.removeAll(document);
  document->deleteLater();
}

void TAppModule::CloseCodeDocuments(const std::function<bool(const TAppCodeDocument &)> &which) {
  QList<TAppCodeDocument *> going;
  for (TAppCodeDocument *document : ControlEventsModules() + ControlPropsModules())
    if (which(*document))
      going.append(document);
  for (TAppCodeDocument *document : going) {
    eventsDocuments_.removeAll(document);
    propsDocuments_.removeAll(document);
    if (dockForm_) {
      const int index = dockForm_->AppDockSite()->indexOf(document);
      if (index >= 0)
        dockForm_->AppDockSite()->removeTab(index);
    }
    document->hide();
    document->setParent(nullptr);
    document->deleteLater();
  }
}

void TAppModule::CloseViewCodeDocuments(TAppViewDesignerModule *view) {
  CloseCodeDocuments([view](const TAppCodeDocument &document) {
    auto *control = dynamic_cast<const TDesignControl *>(document.Control());
    return document.AppViewRef == view || document.Control() == view ||
           (control && view->HoldsControl(control));
  });
}

// ---- cache ----------------------------------------------------------------------------------

QString TAppModule::GetOutputDir() const { return RootDirPath + QStringLiteral("compiled"); }

// ---- misc -----------------------------------------------------------------------------------

void TAppModule::ShowAppOptionsHelp(const QString &optionName) {
  HelpSink().ShowHelpTopic(QStringLiteral("app-options.html"),
                           mvr::format(QStringLiteral("#%s-option"), optionName));
}

QString TAppModule::GetTranslationLanguageCodeFromName(const QString &name) const {
  for (const auto &language : Translations.Languages)
    if (language->Name == name)
      return language->Code;
  return QString();
}

// ---- inspectors -----------------------------------------------------------------------------

void TAppModule::FillPropsInspectors(TInspectorDescription &inspector) const {
  inspector.AddCategory(QStringLiteral("General"),
                        Names(kGeneralProps, std::size(kGeneralProps)), this);
  inspector.AddCategory(QStringLiteral("Sidebar"),
                        Names(kSidebarProps, std::size(kSidebarProps)), this);
}

void TAppModule::FillStyleInspectors(TStyleInspectorDescription &styles) {
  styles.NormalStyle = &NormalStyle;
  styles.HoverStyle = &HoverStyle;
  styles.FocusStyle = &FocusStyle;
  for (TStyleGroup group : {TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
                            TStyleGroup::Background})
    styles.AddGroup(group);
  // The app's border list has no box effects.
  QStringList border = StyleGroupProperties(TStyleGroup::Border);
  border.removeAll(QStringLiteral("BoxDecorationBreak"));
  border.removeAll(QStringLiteral("BoxShadow"));
  styles.Groups.push_back({StyleGroupCaption(TStyleGroup::Border), border});
}

void TAppModule::ShowInInspectors(TPropertyHost *object) {
  inspected_.Set(object);
  emit inspectedObjectChanged(object);
}

void TAppModule::ClearInspectors() { ShowInInspectors(nullptr); }

} // namespace Mavorin::Designtime
