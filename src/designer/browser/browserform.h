#pragma once
// TBrowserForm: every embedded browser of the IDE (the help, welcome, about and web browser
// panels, the device preview). One web view on the shared "Mavorin" profile with one fixed set of
// settings: no context menu, no Ctrl+wheel zoom, developer tools only when the host allows them, a
// thin busy bar until the first page has loaded. Every page gets the bridge script, which offers
//   window.mvr.call(funcID, args) -> Promise
// (a request {"id", "uuid", "data"} to the host, resolved by the reply with the same uuid), tells
// the host about every click ("mvr-webbrowser-clicked") and keeps dropped files from being opened.
//
// The host answers requests through its message handler; without one, a click focuses the panel
// that holds the form and every other message is ignored. Hosts showing the program's own pages
// also restrict the page to those pages (SetAllowedPageHosts).
#include "idecore/pageurls.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QProgressBar;
class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace Mavorin::Designtime {

class TBridgeRelay;
class TCommandActions;
class TPageRequestGuard;

class TBrowserForm : public QWidget {
  Q_OBJECT
public:
  explicit TBrowserForm(QWidget *parent = nullptr);
  ~TBrowserForm() override;

  // The address shown as soon as the form is first shown (empty: none).
  void SetStartPageURL(const QUrl &url);
  // Developer tools (DevToolsAction, by its key) are offered only while this is set; off after
  // creation.
  void SetAllowDebug(bool allow);
  bool AllowDebug() const { return allowDebug_; }
  // The panel a click in the page brings forward (default: the parent widget).
  void SetHostPanel(QWidget *panel) { hostPanel_ = panel; }

  // Replaces the default message handler. A message is the JSON text of what the page posted: a
  // posted string arrives as a JSON string, a window.mvr.call request as an object.
  using TMessageHandler = std::function<void(const QString &message)>;
  void SetMessageHandler(TMessageHandler handler);
  // Lets the page reach only these hosts of the page scheme (every other scheme and host is
  // refused); an empty list lifts the restriction.
  void SetAllowedPageHosts(const QStringList &hosts);

  // Posts JSON text to the page: its "message" listeners get it parsed as event.data.
  void PostWebMessageAsJson(const QString &json);
  // Shows `url` (the start page is replaced by it).
  void Navigate(const QUrl &url);
  // Shows `url` in a new page: its history, its state and the developer tools start anew, and
  // what the page before it held goes with that page.
  void NavigateInNewPage(const QUrl &url);
  // The address the page shows.
  QUrl Url() const;
  bool CanGoBack() const;
  bool CanGoForward() const;
  void GoBack();
  void GoForward();

  // Brings the host panel forward (its tab current) and gives the page the focus.
  void FocusHostPanel();
  // True once a page was asked for: the start page on the first show, or any Navigate.
  bool Started() const { return started_; }
  // True once the first navigation has completed (the busy bar is then hidden for good).
  bool FirstNavigationDone() const { return firstNavigationDone_; }

  // Opens the developer tools window of the page (only while developer tools are allowed).
  void OpenDevTools();

  // The web view and its page, made (and the engine started) on first use.
  QWebEngineView *WebView() {
    EnsurePage();
    return view_;
  }
  QWebEnginePage *Page() {
    EnsurePage();
    return page_;
  }

  // The text injected into every page, in order: qwebchannel.js, the message shim, the bridge,
  // the two drop guards and the click notification, joined with CR.
  static QString BridgeScript();
  // The shared profile while at least one form has its page (nullptr otherwise).
  static QWebEngineProfile *Profile();
  // Registers the page scheme with the web engine; must run before the first web engine object
  // exists (the first form calls it too).
  static void RegisterPageScheme();
  // The folders the page scheme serves now: the program's Help, Welcome and About folders and
  // the help folders of the installed plug-ins.
  static IdeCore::TPageFolders CurrentPageFolders();

signals:
  // Every navigation that completed (ok false: the page failed to load).
  void NavigationCompleted(bool ok);
  // The history moved (update back and forward buttons).
  void HistoryChanged();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void EnsurePage();
  void StartPage();
  void OnMessage(const QString &message);
  void OnLoadFinished(bool ok);
  void PlaceBusyBar();

  QUrl startPageUrl_;
  bool allowDebug_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool firstNavigationDone_ = false;
  QPointer<QWidget> hostPanel_;
  TMessageHandler handler_;
  QWebEngineProfile *profile_ = nullptr; // shared, released after the page is gone
  QWebEnginePage *page_ = nullptr;
  QWebEngineView *view_ = nullptr;
  QWebChannel *channel_ = nullptr;
  TBridgeRelay *relay_ = nullptr;
  std::unique_ptr<TPageRequestGuard> guard_;
  QProgressBar *busyBar_ = nullptr;
  QPointer<QWebEngineView> devTools_;
  // Views and pages replaced by NavigateInNewPage until their deferred deletion (views first).
  QList<QPointer<QObject>> leftPages_;
  TCommandActions *commands_ = nullptr;
};

} // namespace Mavorin::Designtime
