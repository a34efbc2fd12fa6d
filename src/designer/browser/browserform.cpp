#include "designer/browser/browserform.h"

#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "idecore/bridgeanswers.h"
#include "shared/appplugins.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QApplication>
#include <QBuffer>
#include <QChildEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWheelEvent>

namespace Mavorin::Designtime {

using Shared::Tr;

// The object the page talks to over the web channel: postMessage() carries the page's messages
// to the form, message() carries replies to the page. A page can reach deleteLater() of a
// channel object; the channel refuses it for registered objects, and this one ignores a deferred
// delete anyway (the form deletes it, or the page it is handed to with the page).
class TBridgeRelay : public QObject {
  Q_OBJECT
public:
  std::function<void(const QString &)> Received;

  Q_INVOKABLE void postMessage(const QString &message) {
    if (Received)
      Received(message);
  }

signals:
  void message(const QString &json);

protected:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::DeferredDelete)
      return true;
    return QObject::event(e);
  }
};

// Refuses every request of a page but those of the page scheme on the allowed hosts.
class TPageRequestGuard : public QWebEngineUrlRequestInterceptor {
public:
  QStringList Hosts;

  void interceptRequest(QWebEngineUrlRequestInfo &info) override {
    const QUrl url = info.requestUrl();
    const bool allowed = url.scheme() == QLatin1String(IdeCore::kPageScheme) &&
                         url.userInfo().isEmpty() && url.port() == -1 &&
                         Hosts.contains(url.host());
    if (!allowed)
      info.block(true);
  }
};

namespace {

constexpr const char *kBridgeObjectName = "mvrBridge";

// Offers the page the postMessage / "message" listener pair of the bridge on top of the web
// channel. Posts made before the channel is up wait in a queue.
constexpr const char *kMessageShim = R"JS(
(function () {
  if (window.chrome && window.chrome.webview && window.chrome.webview.__mvrShim) return;
  var listeners = [], queue = [], host = null;
  function deliver(text) {
    var data;
    try { data = JSON.parse(text); } catch (e) { return; }
    listeners.slice().forEach(function (listener) {
      try { listener.call(window, { data: data }); }
      catch (e) { setTimeout(function () { throw e; }, 0); }
    });
  }
  function post(message) {
    var text;
    try { text = JSON.stringify(message); } catch (e) { return; }
    if (typeof text !== "string") return;
    if (host) host.postMessage(text); else queue.push(text);
  }
  function connect(tries) {
    if (window.qt && window.qt.webChannelTransport && typeof QWebChannel === "function") {
      new QWebChannel(window.qt.webChannelTransport, function (channel) {
        var relay = channel.objects.mvrBridge;
        if (!relay) return;
        relay.message.connect(deliver);
        host = relay;
        var waiting = queue;
        queue = [];
        waiting.forEach(function (text) { relay.postMessage(text); });
      });
    } else if (tries < 2000) {
      setTimeout(function () { connect(tries + 1); }, 5);
    }
  }
  window.chrome = window.chrome || {};
  window.chrome.webview = {
    __mvrShim: true,
    postMessage: post,
    addEventListener: function (type, listener) {
      if (type === "message" && typeof listener === "function" && listeners.indexOf(listener) < 0)
        listeners.push(listener);
    },
    removeEventListener: function (type, listener) {
      var i = listeners.indexOf(listener);
      if (type === "message" && i >= 0) listeners.splice(i, 1);
    }
  };
  connect(0);
})();
)JS";

// The bridge every page gets: window.mvr.call(funcID, args) posts {id, uuid, data} and resolves
// with the result of the reply carrying the same uuid (rejects when its success is false).
constexpr const char *kMvrExternalJavascript = R"JS(/*
 * Quenlix Mavorin - the page bridge of the IDE's embedded browser.
 * Copyright (c) Quenlix. Part of Quenlix Mavorin; pages call window.mvr.call(funcID, args).
 */
window.mvr = {
  call: function (funcID, args) {
    var uuid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
      var r = Math.random() * 16 | 0;
      return (c === "x" ? r : (r & 0x3 | 0x8)).toString(16);
    });
    return new Promise(function (resolve, reject) {
      var listener = function (e) {
        var reply = e.data;
        if (!reply || reply.uuid !== uuid) return;
        window.chrome.webview.removeEventListener("message", listener);
        if (reply.success === true) resolve(reply.result); else reject(reply.result);
      };
      window.chrome.webview.addEventListener("message", listener);
      window.chrome.webview.postMessage({ id: funcID, uuid: uuid, data: args });
    });
  }
};)JS";

constexpr const char *kDragOverGuard =
    "window.addEventListener(\"dragover\", function(e){e.preventDefault();},false);";
constexpr const char *kDropGuard =
    "window.addEventListener(\"drop\", function(e){e.preventDefault();}, false);";
constexpr const char *kClickNotifier =
    "window.addEventListener(\"click\", function () "
    "{window.chrome.webview.postMessage(\"mvr-webbrowser-clicked\");});";

// Serves the page scheme from the folders of CurrentPageFolders(); nothing else.
class TPageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob *job) override {
    // Only the program's own pages (and navigations the IDE starts) may read these files: a
    // remote page must not pull them in.
    const QUrl initiator = job->initiator();
    if (job->requestMethod() != "GET" ||
        (!initiator.isEmpty() && initiator.scheme() != QLatin1String(IdeCore::kPageScheme))) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
    const QString path =
        IdeCore::ResolvePageFile(job->requestUrl(), TBrowserForm::CurrentPageFolders());
    QFile file(path);
    if (path.isEmpty() || !Shared::OpenRegularFile(file, QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    static const QMimeDatabase mimes;
    QByteArray mime = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
    if (mime.startsWith("text/") || mime == "application/javascript" || mime == "application/json")
      mime += ";charset=utf-8";
    job->reply(mime, buffer);
  }
};

// The shared profile, alive while at least one form is.
struct TSharedProfile {
  QWebEngineProfile *profile = nullptr;
  int users = 0;
};

TSharedProfile &sharedProfile() {
  static TSharedProfile shared;
  return shared;
}

QWebEngineProfile *acquireProfile() {
  TSharedProfile &shared = sharedProfile();
  if (!shared.profile) {
    TBrowserForm::RegisterPageScheme();
    auto *profile = new QWebEngineProfile(QStringLiteral("Mavorin"));
    const QString base =
        Shared::TProgramPaths::IncludeTrailingSlash(
            Shared::TProgramPaths::GetLocalAppDataDirPathForEdgeWebView()) +
        QStringLiteral("WebEngine/");
    profile->setPersistentStoragePath(base + QStringLiteral("Storage"));
    profile->setCachePath(base + QStringLiteral("Cache"));
    profile->installUrlSchemeHandler(IdeCore::kPageScheme, new TPageSchemeHandler(profile));
    shared.profile = profile;
  }
  ++shared.users;
  return shared.profile;
}

void releaseProfile() {
  TSharedProfile &shared = sharedProfile();
  if (--shared.users == 0) {
    delete shared.profile;
    shared.profile = nullptr;
  }
}

// The page of a panel inside a tab widget or a dock widget is brought forward.
void bringForward(QWidget *panel) {
  for (QWidget *w = panel; w; w = w->parentWidget()) {
    QWidget *parent = w->parentWidget();
    if (parent && qobject_cast<QStackedWidget *>(parent)) {
      if (auto *tabs = qobject_cast<QTabWidget *>(parent->parentWidget())) {
        if (tabs->indexOf(w) >= 0 && tabs->currentWidget() != w)
          tabs->setCurrentWidget(w);
      }
    }
    if (auto *dock = qobject_cast<QDockWidget *>(w))
      dock->raise();
  }
}

} // namespace

TBrowserForm::TBrowserForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BrowserForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  busyBar_ = new QProgressBar(this);
  busyBar_->setRange(0, 0);
  busyBar_->setTextVisible(false);
  busyBar_->setFixedHeight(4);
  busyBar_->raise();

  // The developer tools' key is the command table's; while they are not allowed the key is left
  // to the page.
  commands_ = new TCommandActions(IdeCore::TCommandContext::Browser, this,
                                  Qt::WidgetWithChildrenShortcut);
  commands_->Register(QStringLiteral("DevToolsAction"), [this] { OpenDevTools(); },
                      [this] { return allowDebug_; });
  for (const QString &id : commands_->Ids())
    addAction(commands_->Action(id));
  commands_->Update();
}

void TBrowserForm::EnsurePage() {
  // The browser engine (its profile, its helper processes) starts with the first page a form
  // shows or is asked about, not with the form: most panels are never opened in a session.
  if (page_)
    return;
  if (!profile_)
    profile_ = acquireProfile();

  page_ = new QWebEnginePage(profile_);
  QWebEngineSettings *settings = page_->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);

  QWebEngineScript script;
  script.setName(QStringLiteral("mvr-bridge"));
  script.setSourceCode(BridgeScript());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page_->scripts().insert(script);

  relay_ = new TBridgeRelay;
  relay_->Received = [this](const QString &message) { OnMessage(message); };
  channel_ = new QWebChannel(page_);
  channel_->registerObject(QLatin1String(kBridgeObjectName), relay_);
  page_->setWebChannel(channel_, QWebEngineScript::MainWorld);
  if (guard_)
    page_->setUrlRequestInterceptor(guard_.get());

  view_ = new QWebEngineView(this);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  view_->installEventFilter(this);
  layout()->addWidget(view_);
  busyBar_->raise();

  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) { OnLoadFinished(ok); });
  connect(page_, &QWebEnginePage::urlChanged, this, [this] { emit HistoryChanged(); });
}

TBrowserForm::~TBrowserForm() {
  // Everything that holds a page goes first, then the page, then (when this form was its last
  // user) the profile.
  for (const QPointer<QObject> &left : std::as_const(leftPages_))
    delete left.data();
  delete devTools_.data();
  delete view_;
  delete page_; // the web channel is the page's child
  delete relay_;
  guard_.reset();
  if (profile_)
    releaseProfile();
}

void TBrowserForm::SetStartPageURL(const QUrl &url) { startPageUrl_ = url; }

void TBrowserForm::SetAllowDebug(bool allow) {
  allowDebug_ = allow;
  commands_->Update();
  if (!allow && devTools_)
    devTools_->close();
}

void TBrowserForm::SetMessageHandler(TMessageHandler handler) { handler_ = std::move(handler); }

void TBrowserForm::SetAllowedPageHosts(const QStringList &hosts) {
  if (hosts.isEmpty()) {
    if (page_)
      page_->setUrlRequestInterceptor(nullptr);
    guard_.reset();
    return;
  }
  if (!guard_) {
    guard_ = std::make_unique<TPageRequestGuard>();
    if (page_)
      page_->setUrlRequestInterceptor(guard_.get());
  }
  guard_->Hosts = hosts;
}

void TBrowserForm::PostWebMessageAsJson(const QString &json) {
  // Without a page there is nobody to tell.
  if (relay_)
    emit relay_->message(json);
}

void TBrowserForm::Navigate(const QUrl &url) {
  EnsurePage();
  started_ = true; // a page given now replaces the start page
  page_->load(url);
}

void TBrowserForm::NavigateInNewPage(const QUrl &url) {
  if (page_) {
    // The page before tells nothing more, and goes once the event that asked for this has ended
    // (it may be one its own view is handling: Index in the pop-up menu over the page).
    delete devTools_.data();
    page_->disconnect(this);
    relay_->Received = nullptr;
    relay_->setParent(page_); // goes with the page, after its channel
    relay_ = nullptr;
    channel_ = nullptr;
    view_->hide();
    leftPages_.removeIf([](const QPointer<QObject> &left) { return left.isNull(); });
    for (QObject *left : {static_cast<QObject *>(view_), static_cast<QObject *>(page_)}) {
      left->deleteLater();
      leftPages_.append(left);
    }
    view_ = nullptr;
    page_ = nullptr;
  }
  Navigate(url);
  emit HistoryChanged(); // nothing to go back or forward to
}

QUrl TBrowserForm::Url() const { return page_ ? page_->url() : QUrl(); }
bool TBrowserForm::CanGoBack() const { return page_ && page_->history()->canGoBack(); }
bool TBrowserForm::CanGoForward() const { return page_ && page_->history()->canGoForward(); }
void TBrowserForm::GoBack() {
  if (page_)
    page_->history()->back();
}
void TBrowserForm::GoForward() {
  if (page_)
    page_->history()->forward();
}

void TBrowserForm::FocusHostPanel() {
  QWidget *panel = hostPanel_ ? hostPanel_.data() : parentWidget();
  if (!panel)
    return;
  bringForward(panel);
  QWidget *focused = QApplication::focusWidget();
  if ((!focused || !panel->isAncestorOf(focused)) && view_)
    view_->setFocus(Qt::MouseFocusReason);
}

QString TBrowserForm::BridgeScript() {
  static const QString script = [] {
    QString channelJs;
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (file.open(QIODevice::ReadOnly))
      channelJs = QString::fromUtf8(file.readAll());
    const QString cr(QLatin1Char('\r'));
    return QStringList{channelJs, QString::fromUtf8(kMessageShim),
                       QString::fromUtf8(kMvrExternalJavascript), QString::fromUtf8(kDragOverGuard),
                       QString::fromUtf8(kDropGuard), QString::fromUtf8(kClickNotifier)}
        .join(cr);
  }();
  return script;
}

QWebEngineProfile *TBrowserForm::Profile() { return sharedProfile().profile; }

void TBrowserForm::RegisterPageScheme() {
  const QByteArray name(IdeCore::kPageScheme);
  if (QWebEngineUrlScheme::schemeByName(name).name() == name)
    return;
  QWebEngineUrlScheme scheme(name);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

IdeCore::TPageFolders TBrowserForm::CurrentPageFolders() {
  using Shared::TProgramPaths;
  IdeCore::TPageFolders folders;
  const QString program = TProgramPaths::GetProgramDir();
  folders.Help = program + QStringLiteral("Help/");
  folders.Welcome = program + QStringLiteral("Welcome/");
  folders.About = program + QStringLiteral("About/");
  if (Shared::AppPluginsModule) {
    for (const auto &plugin : Shared::AppPluginsModule->Plugins) {
      const QString help = plugin->ResolveFile(QStringLiteral("help"));
      if (!help.isEmpty() && QFileInfo(help).isDir())
        folders.PluginHelp.insert(plugin->ID, TProgramPaths::IncludeTrailingSlash(help));
    }
  }
  return folders;
}

void TBrowserForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  PlaceBusyBar();
  if (!started_ && !startQueued_) {
    // Once the window got its frame: the engine's start does not hold up the first paint, and a
    // form shown only for a moment (a start document opening over it) starts nothing.
    startQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      startQueued_ = false;
      if (!started_ && isVisible())
        StartPage();
    });
  }
}

void TBrowserForm::StartPage() {
  started_ = true;
  EnsurePage();
  if (!startPageUrl_.isEmpty())
    page_->load(startPageUrl_);
}

void TBrowserForm::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  PlaceBusyBar();
}

bool TBrowserForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ChildAdded && watched == view_) {
    // The view draws the page in a child widget it creates later; zoom is filtered there too.
    if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
      child->installEventFilter(this);
  } else if (event->type() == QEvent::Wheel) {
    if (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier)
      return true; // no Ctrl+wheel zoom
  }
  return QWidget::eventFilter(watched, event);
}

void TBrowserForm::OnMessage(const QString &message) {
  guarded([&] {
    if (handler_) {
      handler_(message);
      return;
    }
    if (IdeCore::answer(IdeCore::TBridgeHost::WebBrowser, message, {}).Kind ==
        IdeCore::TBridgeOutcome::TKind::Click)
      FocusHostPanel();
  });
}

void TBrowserForm::OnLoadFinished(bool ok) {
  if (!firstNavigationDone_) {
    firstNavigationDone_ = true;
    busyBar_->hide(); // never shown again
  }
  emit HistoryChanged();
  emit NavigationCompleted(ok);
}

void TBrowserForm::OpenDevTools() {
  if (!allowDebug_)
    return;
  EnsurePage();
  if (!devTools_) {
    devTools_ = new QWebEngineView;
    devTools_->setWindowTitle(Tr("Developer tools"));
    auto *devPage = new QWebEnginePage(profile_, devTools_.data());
    devTools_->setPage(devPage);
    page_->setDevToolsPage(devPage);
    devTools_->resize(900, 600);
  }
  devTools_->show();
  devTools_->raise();
}

void TBrowserForm::PlaceBusyBar() {
  busyBar_->setGeometry(0, height() - busyBar_->height(), width(), busyBar_->height());
  busyBar_->raise();
}

} // namespace Mavorin::Designtime

#include "browserform.moc"
