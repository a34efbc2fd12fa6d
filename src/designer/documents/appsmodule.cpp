#include "designer/documents/appsmodule.h"

#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"
#include "designer/documents/ideapphost.h"
#include "designer/services/ideservices.h"
#include "designer/services/pendingedits.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

namespace Mavorin::Designtime {

using Mavorin::Shared::EFileError;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

TAppsModule *gAppsModule = nullptr;

// The property named exactly `name` (the table's own look-up ignores case).
const TPropertyInfo *ExactProperty(const TPropertyHost &host, const QString &name) {
  for (const TPropertyInfo *info : host.PropertyTable().All())
    if (info->Name == name)
      return info;
  return nullptr;
}

QString ReadCode(const TPropertyHost *host, const QString &name) {
  const TPropertyInfo *info = host ? ExactProperty(*host, name) : nullptr;
  return info ? info->Get(*host).toString() : QString();
}

// An edit of the host's property (announced by its document, which marks what it makes stale);
// the same code changes nothing.
void WriteCode(TPropertyHost *host, const QString &name, const QString &code) {
  if (const TPropertyInfo *info = host ? ExactProperty(*host, name) : nullptr)
    host->SetPropValue(info->Name, code);
}

QString CanonicalOf(const QString &path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

TAppsModule &AppsModule() {
  if (!gAppsModule)
    gAppsModule = new TAppsModule();
  return *gAppsModule;
}

void FreeAppsModule() {
  delete gAppsModule;
  gAppsModule = nullptr;
}

TAppsModule::TAppsModule() {
  ideHost_ = std::make_unique<TIdeAppHost>();
  host_ = ideHost_.get();
}

TAppsModule::~TAppsModule() {
  currentApp_ = nullptr;
  while (!apps_.empty()) {
    std::unique_ptr<TAppModule> app = std::move(apps_.back());
    apps_.pop_back();
  }
}

void TAppsModule::SetAppHost(IAppHost *host) { host_ = host ? host : ideHost_.get(); }

void TAppsModule::WatchDockSite() {
  QTabWidget *site = MainHost().DockSite();
  if (!site || site == watchedSite_)
    return;
  watchedSite_ = site;
  connect(site, &QTabWidget::currentChanged, this, [this, site](int index) {
    guarded([&] {
      QWidget *page = index >= 0 ? site->widget(index) : nullptr;
      if (TAppModule *app = AppOfDocumentPanel(page)) {
        app->DockPanelEnter();
      } else if (page) {
        // A file editor or a program panel is active: no app is current.
        SetCurrentAppDirect(nullptr);
        emit documentsChanged();
      }
    });
  });
}

TAppModule *TAppsModule::AppOfDocumentPanel(const QWidget *page) const {
  if (!page)
    return nullptr;
  for (const auto &app : apps_)
    if (app->DockPanel() == page)
      return app.get();
  return nullptr;
}

bool TAppsModule::IsShown(const TAppModule *app) const {
  const QTabWidget *site = MainHost().DockSite();
  return !site || site->currentWidget() == app->DockPanel();
}

TAppModule *TAppsModule::AppByGUID(const QString &appGUID) const {
  for (const auto &app : apps_)
    if (app->GUIDText() == appGUID)
      return app.get();
  return nullptr;
}

QString TAppsModule::GetNewAppName() {
  QStringList names;
  for (const auto &app : apps_)
    names << app->AppName.toLower();
  QString name;
  do {
    ++appCreationCount_;
    name = mvr::format(Tr("New App %d"), appCreationCount_);
  } while (names.contains(name.toLower()));
  return name;
}

QString TAppsModule::NameOf(const TAppModule *app) const {
  if (!app)
    return QString();
  if (app->FilePath.isEmpty())
    return app->AppName;
  for (const auto &other : apps_)
    if (other.get() != app && other->AppName.compare(app->AppName, Qt::CaseInsensitive) == 0)
      return NameWithFolder(app->AppName, app->FilePath);
  return app->AppName;
}

QString NameWithFolder(const QString &name, const QString &filePath) {
  return mvr::format(QStringLiteral("%s (%s)"), name,
                     QDir::toNativeSeparators(QFileInfo(filePath).absolutePath()));
}

void TAppsModule::Adopt(TAppModule *app) {
  app->SetNameTeller([this](const TAppModule &named) { return NameOf(&named); });
  connect(app, &TAppModule::entered, this, [this, app] {
    SetCurrentApp(app);
    emit appActivated(app);
  });
  // A designer or code tab entered inside the app makes it current only while its own tab is the
  // one shown: the tabs of an app in the background move too (its preview closed as its run
  // stops, a document of it closed), and the commands must go on acting on the app shown.
  connect(app, &TAppModule::designEntered, this, [this, app] {
    if (IsShown(app))
      SetCurrentAppDirect(app);
  });
  connect(app, &TAppModule::codeDocumentEntered, this, [this, app] {
    if (IsShown(app))
      SetCurrentApp(app);
  });
  connect(app, &TAppModule::closing, this, [this, app] {
    emit appClosing(app);
    if (currentApp_ == app)
      SetCurrentAppDirect(nullptr);
    RemoveApp(app); // frees the app
    UpdateAppInfo();
    emit documentsChanged();
  });
  // An app's mark is the registry's news too: the main window's Save reads it.
  connect(app, &TAppModule::modifiedChanged, this, &TAppsModule::documentsChanged);
}

TAppModule *TAppsModule::CreateApp(int width, int height) {
  WatchDockSite();
  auto created = std::make_unique<TAppModule>(host_);
  TAppModule *app = created.get();
  Adopt(app);
  app->Initialise(width, height, GetNewAppName());
  currentApp_ = app;
  apps_.push_back(std::move(created));
  app->ShowDockPanel();
  app->CreateNewView(false, false);
  emit documentsChanged();
  return app;
}

TAppModule *TAppsModule::OpenApp(const QString &filePath) {
  // A folder or a pipe of that name is named as the CLI names it (and a pipe is never opened: the
  // read would wait for a writer).
  if (const Shared::TMessage notAFile = Shared::ProjectNotAFile(filePath); !notAFile.IsEmpty())
    throw EFileError(notAFile);
  if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
    throw EFileError(mvr::format(Tr("Sorry, the %s file do not exists."), filePath));
  WatchDockSite();
  const QString canonical = CanonicalOf(filePath);
  for (const auto &app : apps_) {
    if (!app->FilePath.isEmpty() && CanonicalOf(app->FilePath) == canonical) {
      // The app shown is the current one, also when its tab was showing already.
      app->ShowDockPanel();
      currentApp_ = app.get();
      UpdateAppInfo();
      return app.get();
    }
  }
  // The app joins the open apps, as the current one with its tab, once it is loaded: until then
  // the app current before stays current and shown, also while a failure is told, and a failed
  // or cancelled load leaves nothing behind.
  auto created = std::make_unique<TAppModule>(host_);
  TAppModule *app = created.get();
  bool loaded = false;
  try {
    loaded = app->LoadFromFile(filePath);
  } catch (...) {
    app->ClearInspectors();
    throw;
  }
  if (!loaded) {
    app->ClearInspectors();
    return nullptr;
  }
  Adopt(app);
  apps_.push_back(std::move(created));
  currentApp_ = app;
  app->UpdateCaptions();
  app->ShowDockPanel();
  UpdateAppInfo();
  ProgramConfig().RecentFiles.AddToRecents(app->FilePath);
  emit documentsChanged();
  return app;
}

void TAppsModule::OpenApp() {
  const QString path = FileDialogs().GetOpenFileName(
      Tr("Open app"), QString(), Tr("App files") + QStringLiteral(" (*.mvr)"), Tr("Open app"));
  if (!path.isEmpty())
    OpenApp(path);
}

void TAppsModule::SaveAll() {
  // One app that cannot be written is reported; the others are still saved.
  for (size_t i = 0; i < apps_.size(); ++i) {
    TAppModule *app = apps_[i].get();
    guarded([app] { app->Save(); });
  }
  emit documentsChanged();
}

bool TAppsModule::CloseAll() {
  const TCloseAnswers answers = AskToCloseAll(false);
  if (!answers.Stopped)
    answers.CloseAgreed();
  emit documentsChanged();
  return !answers.Stopped && !answers.KeepsSome;
}

TCloseAnswers TAppsModule::AskToCloseAll(bool everyOneMust) {
  TCloseAnswers answers;
  int buttons = mbYes | mbNo | mbCancel | mbNoToAll;
  // No to all: the changes of every app not asked about yet go without a question.
  bool noToAll = false;
  // Apps that stay open, busy: No to all is offered while another app would be left to close.
  int kept = 0;
  for (int i = int(apps_.size()) - 1; i >= 0; --i) {
    if (i >= int(apps_.size()))
      continue;
    TAppModule *app = apps_[size_t(i)].get();
    const QString busy = mvr::format(Tr("%s app is busy searching for some text..."), NameOf(app));
    const bool asked = app->IsModified() && !noToAll;
    if (app->InTextSearch) {
      ShowWarning(busy);
      if (asked || everyOneMust) {
        answers.Stopped = true;
        break;
      }
      answers.KeepsSome = true;
      ++kept;
      continue;
    }
    if (asked) {
      if (i + 1 + kept == 1)
        buttons &= ~mbNoToAll;
      app->ShowDockPanel();
      const TSaveAnswer answer = AskToSaveChanges(NameOf(app), buttons, [app] {
        return app->FilePath.isEmpty() ? app->Save() : app->SaveToFile(app->FilePath);
      });
      if (answer == TSaveAnswer::Stop) {
        answers.Stopped = true;
        break;
      }
      noToAll = answer == TSaveAnswer::NoToAll;
    }
    // Closed once every question was answered; its changes, when the answer was No, go then.
    answers.Closes.push_back([app = QPointer<TAppModule>(app)] {
      if (!app)
        return;
      app->SetIsModified(false);
      app->CloseWithoutQuery();
    });
  }
  return answers;
}

void TAppsModule::SetCurrentApp(TAppModule *app) {
  if (app == currentApp_)
    return;
  currentApp_ = app;
  if (app)
    app->ShowDockPanel();
  UpdateAppInfo();
}

void TAppsModule::SetCurrentAppDirect(TAppModule *app) { currentApp_ = app; }

void TAppsModule::UpdateAppInfo() {
  if (apps_.empty()) {
    appCreationCount_ = 0;
  } else if (TAppModule *app = currentApp_) {
    app->UpdateCaptions();
    app->UpdateViewLists();
    // The inspectors show the app, unless a cell of the app's panels holds typed text (left there
    // when another document came to the front): it stays, typed, where it was.
    if (!app->DockPanel() || !HasPendingEdits(app->DockPanel()))
      app->ShowInInspectors(app);
  }
  emit documentsChanged();
}

void TAppsModule::RemoveApp(TAppModule *app) {
  // What the app tells while it is freed (its events editor closing brings its designer tab to
  // the front, which enters it) makes it current no more.
  disconnect(app, nullptr, this, nullptr);
  if (currentApp_ == app)
    currentApp_ = nullptr;
  for (auto it = apps_.begin(); it != apps_.end(); ++it) {
    if (it->get() == app) {
      std::unique_ptr<TAppModule> taken = std::move(*it);
      apps_.erase(it);
      taken.reset();
      return;
    }
  }
}

// ---- code by identity -----------------------------------------------------------------------

QString TAppsModule::GetAppEventCode(const QString &appGUID, const QString &eventName) const {
  return ReadCode(AppByGUID(appGUID), eventName);
}

void TAppsModule::SetAppEventCode(const QString &appGUID, const QString &eventName,
                                  const QString &newCode) {
  WriteCode(AppByGUID(appGUID), eventName, newCode);
}

QString TAppsModule::GetAppViewEventCode(const QString &appGUID, const QString &viewName,
                                         const QString &eventName) const {
  TAppModule *app = AppByGUID(appGUID);
  return ReadCode(app ? app->GetViewByName(viewName) : nullptr, eventName);
}

void TAppsModule::SetAppViewEventCode(const QString &appGUID, const QString &viewName,
                                      const QString &eventName, const QString &newCode) {
  TAppModule *app = AppByGUID(appGUID);
  WriteCode(app ? app->GetViewByName(viewName) : nullptr, eventName, newCode);
}

QString TAppsModule::GetControlEventCode(const QString &appGUID, const QString &viewName,
                                         const QString &controlName,
                                         const QString &eventName) const {
  TAppModule *app = AppByGUID(appGUID);
  return ReadCode(app ? app->GetControlByName(viewName, controlName) : nullptr, eventName);
}

void TAppsModule::SetControlEventCode(const QString &appGUID, const QString &viewName,
                                      const QString &controlName, const QString &eventName,
                                      const QString &newCode) {
  TAppModule *app = AppByGUID(appGUID);
  WriteCode(app ? app->GetControlByName(viewName, controlName) : nullptr, eventName, newCode);
}

QString TAppsModule::GetUserFunctionCode(const QString &appGUID,
                                         const QString &functionName) const {
  if (TAppModule *app = AppByGUID(appGUID))
    for (const auto &function : app->AppFunctions)
      if (function->Name == functionName)
        return function->Code;
  return QString();
}

void TAppsModule::SetUserFunctionCode(const QString &appGUID, const QString &functionName,
                                      const QString &newCode) {
  TAppModule *app = AppByGUID(appGUID);
  if (!app)
    return;
  app->EditAppData({TAppDataPart::Functions, functionName, {}, {}}, [&] {
    for (const auto &function : app->AppFunctions) {
      if (function->Name == functionName) {
        if (function->Code == newCode)
          return false;
        function->Code = newCode;
        return true;
      }
    }
    return false;
  });
}

// ---- help -----------------------------------------------------------------------------------

QString TAppsModule::HelpTopicFor(THelpCaller caller, const TPropertyHost *object) {
  if (dynamic_cast<const TAppModule *>(object))
    return QString::fromLatin1(caller == THelpCaller::CodeEditor ? "app-events.html"
                                                                 : "app-options.html");
  if (auto view = dynamic_cast<const TAppViewDesignerModule *>(object)) {
    if (view->IsDialog)
      return QStringLiteral("app-dialog.html");
    if (view->IsFrame && caller != THelpCaller::StyleInspector)
      return QStringLiteral("app-frame.html");
    return QStringLiteral("app-view.html");
  }
  if (auto control = dynamic_cast<const TDesignControl *>(object))
    return TControlsUtils::HelpTopicByControlRole(control->Role());
  return QString();
}

void TAppsModule::ShowHelp(THelpCaller caller, const TPropertyHost *object,
                           const QString &anchor) {
  if (dynamic_cast<const TPluginControl *>(object)) {
    ShowAppPluginControlHelp(object, caller == THelpCaller::StyleInspector ? QString() : anchor);
    return;
  }
  HelpSink().ShowHelpTopic(HelpTopicFor(caller, object),
                           caller == THelpCaller::StyleInspector ? QStringLiteral("#style-options")
                                                                 : anchor);
}

void TAppsModule::ShowControlHelp(const TPropertyHost *object, const QString &tabEventText) {
  ShowHelp(THelpCaller::Inspector, object, tabEventText);
}

void TAppsModule::ShowCodeEditorControlHelp(const TPropertyHost *object,
                                            const QString &tabEventText) {
  ShowHelp(THelpCaller::CodeEditor, object, tabEventText);
}

void TAppsModule::ShowControlHelpFromStyleInspector(const TPropertyHost *object) {
  ShowHelp(THelpCaller::StyleInspector, object, QString());
}

void TAppsModule::ShowAppPluginControlHelp(const TPropertyHost *object, const QString &anchor) {
  auto plugin = dynamic_cast<const TPluginControl *>(object);
  if (!plugin)
    return;
  const Shared::TAppPluginComponent *component =
      Shared::AppPluginsModule ? Shared::AppPluginsModule->GetPluginComponentByID(plugin->ID())
                               : nullptr;
  if (!component)
    throw EControlError(Tr("We cannot locate the plugin component by the provided ID"));
  const QString page = Shared::AppPluginsModule->GetPluginComponentHelpIndexPathByID(plugin->ID());
  const QString anchorText =
      anchor.isEmpty() ? component->InsertName : component->InsertName + QLatin1Char('-') + anchor;
  HelpSink().ShowAppPluginHelpAt(page, anchorText);
}

} // namespace Mavorin::Designtime
