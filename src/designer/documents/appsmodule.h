#pragma once
// The open apps of the IDE: creating, opening, saving and closing them with the unsaved-changes
// prompts, the current app, event and function code by the app's run-time identity, and the help
// page of whatever the inspectors or an events editor show.
#include "designer/documents/document.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QTabWidget;

namespace Mavorin::Designtime {

class IAppHost;
class TAppModule;
class TDesignControl;
class TPropertyHost;

class TAppsModule : public QObject {
  Q_OBJECT
public:
  TAppsModule();
  ~TAppsModule() override;

  // The open apps in the order they were created or opened.
  const std::vector<std::unique_ptr<TAppModule>> &AppsList() const { return apps_; }
  TAppModule *CurrentApp() const { return currentApp_; }

  // The host new apps use (the IDE's dialogs unless a test installs its own; nullptr restores
  // the IDE's).
  void SetAppHost(IAppHost *host);

  // A new app of that design size with one view becomes the current app.
  TAppModule *CreateApp(int width, int height);
  // Opens a project file, or shows the app already open on it (the same file through any path).
  // Throws EFileError for a missing file. nullptr when the load failed or was cancelled.
  TAppModule *OpenApp(const QString &filePath);
  // Asks for a project file ("Open app") and opens it.
  void OpenApp();
  void SaveAll();
  // Closes every app, asking about unsaved changes; false when one stays open. Every question is
  // asked before any app closes: an answer that stops the close leaves every app open.
  bool CloseAll();
  // The questions of CloseAll, from the last app to the first, closing none: a modified app is
  // asked about (Yes saves it at once), an app busy searching is named and stays open. With
  // `everyOneMust` a busy app stops the close too (the main window's close: all or nothing).
  TCloseAnswers AskToCloseAll(bool everyOneMust);

  void SetCurrentApp(TAppModule *app);
  // Sets the current app without showing or refreshing anything (panel enter hooks).
  void SetCurrentAppDirect(TAppModule *app);
  void UpdateAppInfo();
  QString GetNewAppName();

  // The app whose document tab is `page` (nullptr when none).
  TAppModule *AppOfDocumentPanel(const QWidget *page) const;
  TAppModule *AppByGUID(const QString &appGUID) const;
  // The app as the questions and warnings about it name it: its name, and after it its project
  // folder when another open app has the same name (letter case aside), so that two apps of one
  // name are told apart.
  QString NameOf(const TAppModule *app) const;
  // The app's tab is the one the document area shows (always so without a document area).
  bool IsShown(const TAppModule *app) const;

  // Code by the app's run-time identity; "" / nothing when not found.
  QString GetAppEventCode(const QString &appGUID, const QString &eventName) const;
  void SetAppEventCode(const QString &appGUID, const QString &eventName, const QString &newCode);
  QString GetAppViewEventCode(const QString &appGUID, const QString &viewName,
                              const QString &eventName) const;
  void SetAppViewEventCode(const QString &appGUID, const QString &viewName,
                           const QString &eventName, const QString &newCode);
  QString GetControlEventCode(const QString &appGUID, const QString &viewName,
                              const QString &controlName, const QString &eventName) const;
  void SetControlEventCode(const QString &appGUID, const QString &viewName,
                           const QString &controlName, const QString &eventName,
                           const QString &newCode);
  QString GetUserFunctionCode(const QString &appGUID, const QString &functionName) const;
  void SetUserFunctionCode(const QString &appGUID, const QString &functionName,
                           const QString &newCode);

  // Help of the object shown in the property inspector, an events editor or the style inspector
  // (the app, a view document or a control), and of a plug-in control.
  void ShowControlHelp(const TPropertyHost *object, const QString &tabEventText);
  void ShowCodeEditorControlHelp(const TPropertyHost *object, const QString &tabEventText);
  void ShowControlHelpFromStyleInspector(const TPropertyHost *object);
  void ShowAppPluginControlHelp(const TPropertyHost *object, const QString &anchor);

  // The help page chosen for an object ("": the help index).
  enum class THelpCaller { Inspector, CodeEditor, StyleInspector };
  static QString HelpTopicFor(THelpCaller caller, const TPropertyHost *object);

  // Removes (and frees) an app; its document's close handler calls it.
  void RemoveApp(TAppModule *app);

signals:
  // An app's tab was entered and it became the current app.
  void appActivated(Mavorin::Designtime::TAppModule *app);
  // An app closes; it is freed right after.
  void appClosing(Mavorin::Designtime::TAppModule *app);
  // An app was created, opened, saved, closed, marked or unmarked, or another became current:
  // what the main window's enabling rules read changed.
  void documentsChanged();

private:
  void WatchDockSite();
  // Listens to a new app document: entering it, entering its designers, its closing.
  void Adopt(TAppModule *app);
  void ShowHelp(THelpCaller caller, const TPropertyHost *object, const QString &anchor);

  std::vector<std::unique_ptr<TAppModule>> apps_;
  TAppModule *currentApp_ = nullptr;
  qint64 appCreationCount_ = 0;
  IAppHost *host_ = nullptr;
  std::unique_ptr<IAppHost> ideHost_;
  QPointer<QTabWidget> watchedSite_;
};

// The process-wide registry, created on first use.
TAppsModule &AppsModule();
// Frees the registry and every app still open (the program's shut-down; tests between cases).
void FreeAppsModule();

// `name` followed by the folder of `filePath`: how a question names one of two open documents of
// one name (two apps, two files).
QString NameWithFolder(const QString &name, const QString &filePath);

} // namespace Mavorin::Designtime
