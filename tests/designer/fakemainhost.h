#pragma once
// A main window for the designer tests: a document area, the main window's actions of the
// command table with the commands registered for them, the handlers, and the message lines.
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "shared/controltypes.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <memory>
#include <vector>

namespace Mavorin::Test {

class TFakeMainHost : public Mavorin::Designtime::IMainHost {
public:
  TFakeMainHost() {
    site.setObjectName("DockSite");
    // As the main window does: every command run is followed by an update.
    QObject::connect(&commands, &Mavorin::Designtime::TCommandActions::ran, &site,
                     [this] { UpdateActions(); });
    // As the main window does: the rules follow the document registries' announcements.
    QObject::connect(&Mavorin::Designtime::AppsModule(),
                     &Mavorin::Designtime::TAppsModule::documentsChanged, &site,
                     [this] { UpdateActions(); });
    QObject::connect(&Mavorin::Designtime::CodeEditorsModule(),
                     &Mavorin::Designtime::TCodeEditorsModule::documentsChanged, &site,
                     [this] { UpdateActions(); });
    // As the main window does: the page decides in its close event.
    QObject::connect(&site, &QTabWidget::tabCloseRequested, &site, [this](int index) {
      QWidget *page = site.widget(index);
      if (page && page->close() && site.indexOf(page) >= 0)
        site.removeTab(site.indexOf(page));
    });
  }

  QTabWidget site;
  Mavorin::Designtime::TCommandActions commands{Mavorin::IdeCore::TCommandContext::MainWindow,
                                                &site, Qt::WidgetShortcut};
  mutable QMenu recents;
  QStringList infos, errors;
  std::function<void(const QStringList &)> startHandler, openPathsHandler;
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> closeQueries;
  bool running = false;
  int stops = 0;
  // The identities of the running and the compiling app (empty: none).
  QString runningApp, compilingApp;
  // The control-kind images: the built-in kinds' places (blank here), then the images added (the
  // plug-in components' pictures), as the main window keeps them.
  QList<QIcon> toolImages = QList<QIcon>(Mavorin::Shared::TControlTypes::Count);

  bool IsAppRunning() const override { return running; }
  // Called by StopApp (before the run state clears).
  std::function<void()> onStop;

  void StopApp() override {
    ++stops;
    if (onStop)
      onStop();
    running = false;
    runningApp.clear();
  }
  QString RunningAppID() const override { return runningApp; }
  bool IsAppCompiling() const override { return !compilingApp.isEmpty(); }
  QString CompilingAppID() const override { return compilingApp; }
  QTabWidget *DockSite() override { return &site; }
  QMenu *RecentsMenu() const override { return &recents; }
  QIcon ToolImage(int index) const override { return toolImages.value(index); }
  int AddToolImage(const QIcon &icon) override {
    toolImages.append(icon);
    return static_cast<int>(toolImages.size()) - 1;
  }
  QIcon ActionImage(int) const override { return {}; }
  void LogInfo(const QString &text) override { infos << text; }
  void LogError(const QString &text) override { errors << text; }
  void LogCompiler(const QString &) override {}
  QAction *Action(const QString &name) override { return commands.Action(name); }
  void RegisterCommand(const QString &name, std::function<void()> does,
                       std::function<bool()> enabledWhen) override {
    commands.Register(name, std::move(does), std::move(enabledWhen));
  }
  void UpdateActions() { commands.Update(IsAppCompiling()); }
  // No event loop to wait for here: the update comes at once.
  void RequestUpdateActions() override { UpdateActions(); }
  void SetOpenPathsHandler(std::function<void(const QStringList &)> handler) override {
    openPathsHandler = std::move(handler);
  }
  void SetStartHandler(std::function<void(const QStringList &)> handler) override {
    startHandler = std::move(handler);
  }

  void AddCloseQuery(std::function<bool()> ask, std::function<void()> close = {}) override {
    closeQueries.push_back({ask, close});
  }
  // Asks the close queries as the main window's close does, and closes once every one agreed.
  bool CanClose() {
    for (const auto &query : closeQueries)
      if (!query.first())
        return false;
    for (const auto &query : closeQueries)
      if (query.second)
        query.second();
    return true;
  }

  // Runs a command as the menu does: only when its rule allows it.
  bool Run(const QString &name) {
    UpdateActions();
    QAction *action = Action(name);
    if (!action || !action->isEnabled())
      return false;
    action->trigger();
    return true;
  }
  bool Enabled(const QString &name) {
    UpdateActions();
    return Action(name) && Action(name)->isEnabled();
  }
};

// Save dialogs that answer from a list (an empty entry or none cancels).
class TFakeFileDialogs : public Mavorin::Designtime::IFileDialogs {
public:
  QStringList saveAnswers, openAnswers;
  QList<QStringList> openManyAnswers;
  QStringList proposals, saveFilters;
  QStringList openFilters; // of every open dialog, for one file or several, in order
  QStringList acceptLabels, fileNameLabels; // of every open and save dialog, in order
  QString GetOpenFileName(const QString &, const QString &, const QString &filter,
                          const Mavorin::Designtime::TFileDialogLabels &labels) override {
    openFilters << filter;
    acceptLabels << labels.Accept;
    fileNameLabels << labels.FileName;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QStringList GetOpenFileNames(const QString &, const QString &, const QString &filter) override {
    openFilters << filter;
    return openManyAnswers.isEmpty() ? QStringList() : openManyAnswers.takeFirst();
  }
  QString GetSaveFileName(const QString &, const QString &proposed, const QString &filter,
                          const QString &,
                          const Mavorin::Designtime::TFileDialogLabels &labels) override {
    acceptLabels << labels.Accept;
    fileNameLabels << labels.FileName;
    proposals << proposed;
    saveFilters << filter;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  QStringList directoryAnswers;
  QString GetExistingDirectory(const QString &, const QString &) override {
    return directoryAnswers.isEmpty() ? QString() : directoryAnswers.takeFirst();
  }
};

// A help sink installed while it lives (SetHelpSink in the constructor, uninstalled in the
// destructor unless another sink took its place) that keeps every request in order: a topic as
// topic + anchor ("app-options.html#interface-options", the anchor brings its "#"), a plug-in's
// help page as its path, and a plug-in's page at an anchor as its file name, a space and the
// anchor ("index.html gaugeDial-width-variable").
class TRecordingHelp : public Mavorin::Designtime::IHelpSink {
public:
  TRecordingHelp() { Mavorin::Designtime::SetHelpSink(this); }
  ~TRecordingHelp() override {
    if (&Mavorin::Designtime::HelpSink() == this)
      Mavorin::Designtime::SetHelpSink(nullptr);
  }
  TRecordingHelp(const TRecordingHelp &) = delete;
  TRecordingHelp &operator=(const TRecordingHelp &) = delete;

  QStringList Topics;
  void ShowHelpTopic(const QString &topic, const QString &anchor) override {
    Topics << topic + anchor;
  }
  void ShowAppPluginHelp(const QString &path) override { Topics << path; }
  void ShowAppPluginHelpAt(const QString &path, const QString &anchor) override {
    Topics << QFileInfo(path).fileName() + QLatin1Char(' ') + anchor;
  }
};

} // namespace Mavorin::Test
