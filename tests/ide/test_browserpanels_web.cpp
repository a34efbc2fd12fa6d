// The browser panels with real pages (QtWebEngine on an X display): the page bridge, the shipped
// pages, the page scheme's limits, and the help topics the IDE opens.
#include "designer/browser/browserform.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "ide/browserpanels.h"
#include "ide/programaboutform.h"
#include "ide/programhelpform.h"
#include "ide/programwebbrowserform.h"
#include "ide/programwelcomeform.h"
#include "idecore/commandtable.h"
#include "idecore/helptopics.h"
#include "shared/appplugins.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QWheelEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Mavorin;
using namespace Mavorin::Ide;
using Designtime::TBrowserForm;
namespace MT = Mavorin::Test;

namespace {

// The main window as far as the panels see it: a document area and the command registry.
class TFakeHost : public Designtime::IMainHost {
public:
  QTabWidget Tabs;
  QHash<QString, std::function<void()>> Commands;
  QStringList Errors, Infos;

  bool IsAppRunning() const override { return false; }
  void StopApp() override {}
  QTabWidget *DockSite() override { return &Tabs; }
  QIcon ToolImage(int) const override { return {}; }
  QIcon ActionImage(int) const override { return {}; }
  void LogInfo(const QString &text) override { Infos << text; }
  void LogError(const QString &text) override { Errors << text; }
  void LogCompiler(const QString &) override {}
  QAction *Action(const QString &) override { return nullptr; }
  void RegisterCommand(const QString &name, std::function<void()> does,
                       std::function<bool()>) override {
    Commands.insert(name, std::move(does));
  }
  void SetOpenPathsHandler(std::function<void(const QStringList &)>) override {}
  void SetStartHandler(std::function<void(const QStringList &)>) override {}
};

// Runs the event loop until `done` holds (false when it never does, as long as a hang allows).
bool waitFor(const std::function<bool()> &done, int ms = MT::kHangGuardMs) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// The value of a script in the page (a promise's value is stored in window.__result first).
QVariant evaluate(QWebEnginePage *page, const QString &script) {
  bool done = false;
  QVariant value;
  page->runJavaScript(script, [&](const QVariant &v) {
    value = v;
    done = true;
  });
  if (!waitFor([&] { return done; }))
    ADD_FAILURE() << "no result from: " << script.toStdString();
  return value;
}

// The settled value of a promise, as JSON text ("rejected" when it was rejected).
QVariant awaitPromise(QWebEnginePage *page, const QString &promise) {
  evaluate(page, QStringLiteral("window.__done = false; window.__result = undefined;"
                                " (%1).then(function (v) {"
                                " window.__result = JSON.stringify(v); window.__done = true; },"
                                " function (e) { window.__result = 'rejected'; window.__done = true; });"
                                " true")
                     .arg(promise));
  if (!waitFor([&] { return evaluate(page, "window.__done === true").toBool(); })) {
    ADD_FAILURE() << "never settled: " << promise.toStdString();
    return QVariant();
  }
  return evaluate(page, "window.__result");
}

QJsonObject jsonObject(const QVariant &text) {
  return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

bool waitForLoad(TBrowserForm *form, const std::function<void()> &start, bool *ok = nullptr) {
  bool finished = false;
  const auto connection = QObject::connect(form, &TBrowserForm::NavigationCompleted, form,
                                           [&](bool result) {
                                             finished = true;
                                             if (ok)
                                               *ok = result;
                                           });
  start();
  const bool done = waitFor([&] { return finished; });
  QObject::disconnect(connection);
  return done;
}

class BrowserPanels : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    home_ = new MT::TempHome;
    Shared::TProgramPaths::SetProgramDir(MT::BinDir());
  }
  static void TearDownTestSuite() {
    delete home_;
    home_ = nullptr;
  }

  void SetUp() override {
    Designtime::SetMainHost(&host_);
    host_.Tabs.resize(1000, 700);
    host_.Tabs.show();
    Shared::ProgramConfig().GUI.DarkTheme = false;
    Shared::ProgramConfig().Behaviour.ExecCount = 0;
    Shared::TProgramPaths::SetLanguageProvider([] { return QStringLiteral("en-US"); });
  }
  void TearDown() override {
    panels_.reset();
    Shared::AppPluginsModule = nullptr;
    plugins_.reset();
    Designtime::SetMainHost(nullptr);
    Shared::TProgramPaths::SetLanguageProvider({});
  }

  TBrowserPanels &Panels() {
    if (!panels_) {
      panels_ = std::make_unique<TBrowserPanels>();
      Designtime::SetHelpSink(panels_.get());
      panels_->RegisterCommands();
    }
    return *panels_;
  }

  // One installed plug-in whose name holds quotation marks and markup.
  void InstallPlugin() {
    const QString dir = pluginsDir_.Path() + "Acme/Widgets/";
    MT::WriteBytes(dir + "plugin.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AppPlugin><Name>Say &quot;hi&quot; "
                     "&lt;b&gt;bye</Name><Vendor>Acme</Vendor></AppPlugin>");
    MT::WriteBytes(dir + "help/en-US/index.html",
                     "<!DOCTYPE html><html><head><title>Widgets help</title></head>"
                     "<body><h1 id=\"widgets\">Widgets help</h1></body></html>");
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(dir + "help/en-US/pixel.png"));
    plugins_ = std::make_unique<Shared::TAppPluginsModule>(pluginsDir_.Path());
    ASSERT_EQ(plugins_->Plugins.size(), 1u);
    Shared::AppPluginsModule = plugins_.get();
  }

  TFakeHost host_;
  std::unique_ptr<TBrowserPanels> panels_;
  std::unique_ptr<Shared::TAppPluginsModule> plugins_;
  MT::TempDir pluginsDir_;
  static MT::TempHome *home_;
};

MT::TempHome *BrowserPanels::home_ = nullptr;

} // namespace

TEST_F(BrowserPanels, ConcurrentCallsResolveIndependently) {
  InstallPlugin();
  Shared::ProgramConfig().GUI.DarkTheme = true;
  TProgramHelpDockForm *help = Panels().Help();
  ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] { host_.Commands["ProgramHelpAction"](); }));
  EXPECT_EQ(host_.Tabs.currentWidget(), help);
  EXPECT_TRUE(help->BrowserForm()->FirstNavigationDone());
  QWebEnginePage *page = help->BrowserForm()->Page();

  // Two calls in flight at once, and one nobody answers: each resolves with its own reply.
  const QJsonObject both = jsonObject(awaitPromise(
      page, "(function () { var never = window.mvr.call(12345); window.__never = 'pending';"
            " never.then(function () { window.__never = 'resolved'; });"
            " return Promise.all([window.mvr.call(10002), window.mvr.call(10001)])"
            ".then(function (r) { return {plugins: r[0].plugins, theme: r[1].dark_theme}; }); })()"));
  EXPECT_EQ(both.value("theme").toString(), "1");
  ASSERT_EQ(both.value("plugins").toArray().size(), 1);
  const QJsonObject plugin = both.value("plugins").toArray().first().toObject();
  EXPECT_EQ(plugin.value("name").toString(), R"(Say "hi" <b>bye)");
  EXPECT_EQ(plugin.value("index").toString(),
            "mavorin://plugin-help/" + plugins_->Plugins.front()->ID + "/en-US/index.html");
  EXPECT_EQ(evaluate(page, "window.__never").toString(), "pending");

  // The shipped index lists the plug-in's help, and its link opens in the panel.
  ASSERT_TRUE(waitFor([&] {
    return evaluate(page, "document.querySelector('#plugin-list a') ? "
                          "document.querySelector('#plugin-list a').textContent : ''")
               .toString() == R"(Say "hi" <b>bye)";
  }));
  EXPECT_TRUE(evaluate(page, "document.body.classList.contains('dark')").toBool());
  bool ok = false;
  ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] {
    evaluate(page, "document.querySelector('#plugin-list a').click(); true");
  }, &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(evaluate(page, "document.title").toString(), "Widgets help");
  EXPECT_TRUE(help->GoBackAction()->isEnabled());

  // The plug-in's page may ask too: it is the help panel's.
  EXPECT_EQ(jsonObject(awaitPromise(page, "window.mvr.call(10001)")).value("dark_theme").toString(),
            "1");

  // Its pictures load in the help panel, but a page of the web browser panel cannot pull them.
  const QString pixel = "mavorin://plugin-help/" + plugins_->Plugins.front()->ID + "/en-US/pixel.png";
  const QString loadImage =
      "new Promise(function (resolve) { var i = new Image();"
      " i.onload = function () { resolve('loaded'); };"
      " i.onerror = function () { resolve('refused'); }; i.src = '%1'; })";
  EXPECT_EQ(awaitPromise(page, loadImage.arg(pixel)).toString(), "\"loaded\"");
  TProgramWebBrowserDockForm *web = Panels().WebBrowser();
  web->ShowPanel();
  ASSERT_TRUE(waitForLoad(web->BrowserForm(), [&] {
    web->BrowserForm()->Navigate(QUrl("data:text/html,<!DOCTYPE html><p>elsewhere</p>"));
  }));
  EXPECT_EQ(awaitPromise(web->BrowserForm()->Page(), loadImage.arg(pixel)).toString(),
            "\"refused\"");
}

TEST_F(BrowserPanels, WelcomeAndAboutRenderTheBridgeAnswers) {
  Shared::ProgramConfig().Behaviour.ExecCount = 41;
  Shared::ProgramConfig().Behaviour.ShowWelcomePage = true;
  TProgramWelcomeDockForm *welcome = Panels().Welcome();
  ASSERT_TRUE(waitForLoad(welcome->BrowserForm(), [&] { Panels().AfterLayout(); }));
  QWebEnginePage *page = welcome->BrowserForm()->Page();
  EXPECT_EQ(host_.Tabs.tabText(host_.Tabs.indexOf(welcome)), "Welcome Page");
  ASSERT_TRUE(waitFor([&] {
    return evaluate(page, "document.getElementById('version').textContent").toString() ==
           "2021.41";
  }));
  EXPECT_TRUE(evaluate(page, "document.getElementById('runs').textContent").toString().contains("41"));
  EXPECT_FALSE(evaluate(page, "document.body.classList.contains('dark')").toBool());

  // Ctrl+wheel does not zoom the page: it never reaches the page. A plain wheel sent after it
  // does, and the page gets its wheels in the order they came: once that one is in, the others
  // would be too.
  ASSERT_TRUE(evaluate(page, "window.__wheels = []; window.addEventListener('wheel', function (e) "
                             "{ window.__wheels.push(e.ctrlKey); }, { passive: true }); true")
                  .toBool());
  QWidget *surface = welcome->BrowserForm()->WebView()->focusProxy();
  ASSERT_NE(surface, nullptr);
  for (const Qt::KeyboardModifiers modifiers :
       {Qt::ControlModifier, Qt::ControlModifier, Qt::ControlModifier, Qt::NoModifier}) {
    QWheelEvent wheel(QPointF(200, 200), surface->mapToGlobal(QPointF(200, 200)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
  }
  ASSERT_TRUE(waitFor([&] { return evaluate(page, "window.__wheels.length").toInt() > 0; }));
  EXPECT_EQ(evaluate(page, "window.__wheels.indexOf(true)").toInt(), -1)
      << "a Ctrl+wheel reached the page";
  EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.0);

  // After the options are saved with the dark theme, the page loads again and renders dark.
  Shared::ProgramConfig().GUI.DarkTheme = true;
  ASSERT_TRUE(waitForLoad(welcome->BrowserForm(), [&] { Panels().AfterProgramOptionsSaved(); }));
  EXPECT_TRUE(waitFor([&] {
    return evaluate(page, "document.body.classList.contains('dark')").toBool();
  }));

  // Help > About this program twice: one tab.
  TProgramAboutDockForm *about = Panels().About();
  ASSERT_TRUE(waitForLoad(about->BrowserForm(), [&] { host_.Commands["ProgramAboutAction"](); }));
  ASSERT_TRUE(waitForLoad(about->BrowserForm(), [&] { host_.Commands["ProgramAboutAction"](); }));
  int aboutTabs = 0;
  for (int i = 0; i < host_.Tabs.count(); ++i)
    aboutTabs += host_.Tabs.tabText(i) == "About Quenlix Mavorin";
  EXPECT_EQ(aboutTabs, 1);
  QWebEnginePage *aboutPage = about->BrowserForm()->Page();
  ASSERT_TRUE(waitFor([&] {
    return evaluate(aboutPage, "document.getElementById('release-date').textContent").toString() ==
           "5/10/21";
  }));
  EXPECT_TRUE(evaluate(aboutPage, "document.getElementById('system').textContent")
                  .toString()
                  .startsWith("Operating system: "));
  EXPECT_EQ(evaluate(aboutPage, "document.querySelectorAll('#system strong').length").toInt(), 1);

  // Pages of one panel get no answers from another panel's kind of request. The requests are
  // answered in the order they came: once the page has the answer to its own panel's request
  // made after it, an answer to the other would have come first.
  EXPECT_EQ(evaluate(aboutPage, "window.__late = 'pending'; window.mvr.call(10002).then("
                                "function () { window.__late = 'answered'; }); true")
                .toBool(),
            true);
  EXPECT_NE(awaitPromise(aboutPage, "window.mvr.call(10001)").toString(), "rejected");
  EXPECT_EQ(evaluate(aboutPage, "window.__late").toString(), "pending");

  Panels().BeforeLayoutSave();
  EXPECT_EQ(host_.Tabs.indexOf(about), -1);
  EXPECT_NE(host_.Tabs.indexOf(welcome), -1);
}

TEST_F(BrowserPanels, EveryHelpTopicOpensWithItsAnchor) {
  TProgramHelpDockForm *help = Panels().Help();
  QString previous;
  for (const IdeCore::THelpTopic &topic : IdeCore::HelpTopics()) {
    // Another anchor of the page already shown only scrolls it and loads nothing: show another
    // page first so that each entry is a full load.
    if (previous == QLatin1String(topic.Topic)) {
      ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] {
        help->ShowHelpTopic(previous == QLatin1String("index.html") ? "app-view.html" : "index.html");
      }));
    }
    previous = QString::fromUtf8(topic.Topic);
    bool ok = false;
    ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] {
      Designtime::HelpSink().ShowHelpTopic(topic.Topic, topic.Anchor);
    }, &ok)) << topic.Topic;
    EXPECT_TRUE(ok) << topic.Topic;
    QWebEnginePage *page = help->BrowserForm()->Page();
    EXPECT_TRUE(evaluate(page, "document.body.textContent.length > 0").toBool()) << topic.Topic;
    if (*topic.Anchor) {
      EXPECT_TRUE(evaluate(page, QStringLiteral("!!document.getElementById('%1')")
                                     .arg(QString::fromUtf8(topic.Anchor)))
                      .toBool())
          << topic.Topic << "#" << topic.Anchor;
    }
  }
  // An empty topic opens the index without the anchor; a topic leaving the folder is refused,
  // and the messages panel notes it among the notices (nothing was compiled).
  ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] { help->ShowHelpTopic("", "#events"); }));
  EXPECT_EQ(help->BrowserForm()->Url().toString(), "mavorin://help/en-US/index.html");
  EXPECT_FALSE(help->ShowHelpTopic("../About/en-US/index.html"));
  EXPECT_TRUE(host_.Infos.contains("The help topic \"../About/en-US/index.html\" cannot be shown."))
      << host_.Infos.join('\n').toStdString();
  EXPECT_TRUE(host_.Errors.isEmpty()) << host_.Errors.join('\n').toStdString();
}

TEST_F(BrowserPanels, LanguageWithoutHelpFallsBackToEnUs) {
  Shared::TProgramPaths::SetLanguageProvider([] { return QStringLiteral("es-ES"); });
  EXPECT_EQ(TProgramHelpDockForm::HelpTopicUrl("index.html").toString(),
            "mavorin://help/en-US/index.html");
  EXPECT_EQ(TProgramWelcomeDockForm::WelcomeUrl().toString(),
            "mavorin://welcome/en-US/index.html");
  TProgramHelpDockForm *help = Panels().Help();
  bool ok = false;
  ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] { help->ShowHelpTopic("index.html"); }, &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(evaluate(help->BrowserForm()->Page(), "document.title").toString(),
            "Quenlix Mavorin help");
}

TEST_F(BrowserPanels, ProgramPagesReachNothingElse) {
  TProgramHelpDockForm *help = Panels().Help();
  QWebEnginePage *page = help->BrowserForm()->Page();
  ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] { help->ShowHelpTopic("index.html"); }));

  // Another scheme, another host of the page scheme, a path out of the folder: all refused.
  const char *refused[] = {"file:///etc/hostname", "mavorin://welcome/en-US/index.html",
                           "mavorin://help/en-US/%2e%2e/%2e%2e/About/en-US/index.html",
                           "mavorin://help/en-US/..%2f..%2fAbout/en-US/index.html"};
  for (const char *url : refused) {
    bool ok = true;
    ASSERT_TRUE(waitForLoad(help->BrowserForm(), [&] { help->BrowserForm()->Navigate(QUrl(url)); },
                            &ok));
    EXPECT_FALSE(ok) << url;
    EXPECT_FALSE(evaluate(page, "document.body ? document.body.textContent : ''")
                     .toString()
                     .contains("About Quenlix Mavorin"))
        << url;
  }
  // The same welcome page loads in its own panel.
  bool welcomeOk = false;
  ASSERT_TRUE(waitForLoad(Panels().Welcome()->BrowserForm(), [&] {
    Panels().Welcome()->BrowserForm()->Navigate(QUrl("mavorin://welcome/en-US/index.html"));
  }, &welcomeOk));
  EXPECT_TRUE(welcomeOk);

  // The web browser panel's pages get no answers.
  TProgramWebBrowserDockForm *web = Panels().WebBrowser();
  web->ShowPanel();
  const QString local = pluginsDir_.File("page.html");
  MT::WriteBytes(local, "<!DOCTYPE html><html><body>local</body></html>");
  ASSERT_TRUE(waitForLoad(web->BrowserForm(), [&] {
    web->BrowserForm()->Navigate(QUrl::fromLocalFile(local));
  }));
  QWebEnginePage *webPage = web->BrowserForm()->Page();
  evaluate(webPage, "window.__late = 'pending'; window.mvr.call(10001).then("
                    "function () { window.__late = 'answered'; }); true");

  // A click in its page brings the web browser panel forward. The page's messages are handled
  // in the order they came: once the click is, the request before it has been, and an answer to
  // it would have reached the page before the page's next task.
  help->ShowPanel();
  ASSERT_EQ(host_.Tabs.currentWidget(), help);
  evaluate(webPage, "document.body.click(); true");
  EXPECT_TRUE(waitFor([&] { return host_.Tabs.currentWidget() == web; }));
  awaitPromise(webPage, "new Promise(function (settled) { setTimeout(settled, 0); })");
  EXPECT_EQ(evaluate(webPage, "window.__late").toString(), "pending");
}

TEST_F(BrowserPanels, ForumAndWebsiteLoadTheWebBrowserTabWithTheThemeQuery) {
  QStringList opened;
  Designtime::TShellUtils::SetHooks({[&](const QString &target) {
                                       opened << target;
                                       return true;
                                     },
                                     {}});
  TProgramWebBrowserDockForm *web = Panels().WebBrowser();
  struct TCase {
    const char *Command;
    bool Dark;
    const char *Url;
  } cases[] = {
      {"SupportForumAction", false, "https://www.quenlix.com/support/?theme=light"},
      {"SupportForumAction", true, "https://www.quenlix.com/support/?theme=dark"},
      {"QuenlixWebsiteAction", false, "https://www.quenlix.com/?theme=light"},
      {"QuenlixWebsiteAction", true, "https://www.quenlix.com/?theme=dark"},
  };
  for (const TCase &c : cases) {
    web->ClosePanel();
    Panels().Help()->ShowPanel();
    Shared::ProgramConfig().GUI.DarkTheme = c.Dark;
    host_.Commands.value(c.Command)();
    EXPECT_EQ(host_.Tabs.currentWidget(), web) << c.Command;
    EXPECT_EQ(host_.Tabs.tabText(host_.Tabs.indexOf(web)), "Web Browser");
    EXPECT_TRUE(waitFor([&] { return web->BrowserForm()->Url() == QUrl(c.Url); }))
        << c.Url << " shows " << web->BrowserForm()->Url().toString().toStdString();
  }
  EXPECT_TRUE(opened.isEmpty()) << "nothing goes to the desktop";
  EXPECT_TRUE(host_.Infos.isEmpty());

  // Without the engine's sandbox the desktop's browser opens the page, with one line saying so.
  Shared::ProgramConfig().GUI.DarkTheme = false;
  web->ClosePanel();
  panels_ = std::make_unique<TBrowserPanels>(nullptr, true);
  panels_->RegisterCommands();
  host_.Commands.value("SupportForumAction")();
  EXPECT_EQ(opened, QStringList{"https://www.quenlix.com/support/?theme=light"});
  ASSERT_EQ(host_.Infos.size(), 1);
  EXPECT_EQ(host_.Infos[0], "The embedded browser runs without its sandbox: "
                            "https://www.quenlix.com/support/?theme=light opens in the desktop's "
                            "browser.");
  EXPECT_LT(host_.Tabs.indexOf(panels_->WebBrowser()), 0);
  Designtime::TShellUtils::SetHooks({});
}

// The developer tools open by the command table's key with the focus in the page, only in a
// browser that allows them; elsewhere the key is left to the page.
TEST(BrowserForm, TheDevToolsKeyIsTheTablesAndOpensThemOnlyWhereAllowed) {
  MT::TempHome home;
  const IdeCore::TCommandInfo *row =
      IdeCore::FindCommand(IdeCore::TCommandContext::Browser, u"DevToolsAction");
  ASSERT_NE(row, nullptr);
  const QKeyCombination key =
      QKeySequence::fromString(row->Shortcuts.Texts().value(0), QKeySequence::PortableText)[0];
  const auto devTools = [] {
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<QWebEngineView *>(w) && w->isVisible() &&
          w->windowTitle() == QLatin1String("Developer tools"))
        ++shown;
    return shown;
  };
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    TBrowserForm form;
    form.SetAllowDebug(allowed);
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(waitForLoad(&form, [&] {
      form.Navigate(QUrl("data:text/html,<!DOCTYPE html><input id=i autofocus><script>"
                         "window.__keys = []; document.addEventListener('keydown', function (e) "
                         "{ window.__keys.push(e.key); });</script>"));
    }));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, Mavorin::Test::kHangGuardMs));
    QWidget *surface = form.WebView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    surface->setFocus();
    QTest::keyClick(surface, key.key(), key.keyboardModifiers());
    if (allowed) {
      EXPECT_TRUE(waitFor([&] { return devTools() == 1; }));
    } else {
      // The key is left to the page: the tools are not opened by the time the page has it.
      EXPECT_TRUE(waitFor([&] { return evaluate(form.Page(), "window.__keys.length").toInt() > 0; }));
      EXPECT_EQ(evaluate(form.Page(), "window.__keys.join()").toString(), "F12");
      EXPECT_EQ(devTools(), 0);
    }
  }
}

TEST(BrowserForm, InjectedScriptAndSettings) {
  MT::TempHome home;
  {
    TBrowserForm form;
    EXPECT_FALSE(form.AllowDebug());
    EXPECT_EQ(form.WebView()->contextMenuPolicy(), Qt::NoContextMenu);
    ASSERT_NE(TBrowserForm::Profile(), nullptr);
    EXPECT_EQ(form.Page()->profile(), TBrowserForm::Profile());
    const QString script = TBrowserForm::BridgeScript();
    EXPECT_TRUE(script.contains("QWebChannel = function")) << "qwebchannel.js is injected";
    const QStringList parts = script.split('\r');
    ASSERT_GE(parts.size(), 4);
    EXPECT_EQ(parts.at(parts.size() - 3),
              "window.addEventListener(\"dragover\", function(e){e.preventDefault();},false);");
    EXPECT_EQ(parts.at(parts.size() - 2),
              "window.addEventListener(\"drop\", function(e){e.preventDefault();}, false);");
    EXPECT_EQ(parts.last(), "window.addEventListener(\"click\", function () "
                            "{window.chrome.webview.postMessage(\"mvr-webbrowser-clicked\");});");
  }
  // The profile goes with the last form, after its page.
  EXPECT_EQ(TBrowserForm::Profile(), nullptr);
}

TEST(BrowserForm, TheEngineStartsWithTheFirstPageNotWithTheForm) {
  MT::TempHome home;
  QWidget window;
  window.resize(400, 300);
  auto *hidden = new TBrowserForm(&window);
  hidden->SetStartPageURL(QUrl("about:blank"));
  hidden->hide();
  auto *moment = new TBrowserForm(&window);
  moment->SetStartPageURL(QUrl("about:blank"));
  window.show();
  // Shown for a moment only: gone before the event loop ran (a start document opening over it).
  moment->hide();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(TBrowserForm::Profile(), nullptr) << "forms never on screen start no engine";
  EXPECT_FALSE(hidden->Started());
  EXPECT_FALSE(moment->Started());
  // Asking about the page of a form nobody showed is no start either.
  EXPECT_TRUE(hidden->Url().isEmpty());
  EXPECT_FALSE(hidden->CanGoBack());
  hidden->PostWebMessageAsJson("{}");
  EXPECT_EQ(TBrowserForm::Profile(), nullptr);

  // On screen, the start page loads.
  QSignalSpy done(moment, &TBrowserForm::NavigationCompleted);
  moment->show();
  ASSERT_TRUE(done.wait(MT::kHangGuardMs));
  EXPECT_TRUE(moment->Started());
  EXPECT_EQ(moment->Url(), QUrl("about:blank"));
  ASSERT_NE(TBrowserForm::Profile(), nullptr);
  // A navigation starts the page of a hidden form at once.
  hidden->Navigate(QUrl("about:blank"));
  EXPECT_TRUE(hidden->Started());
  EXPECT_EQ(hidden->Page()->profile(), TBrowserForm::Profile());
}
