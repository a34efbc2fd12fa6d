/*
 * Owns the four browser dock panels and routes the IDE's help requests and menu commands to them.
 * The constructor creates the panels and registers each with the main window. InstallBrowserPanels
 * then makes the object the global instance and the help sink, registers its commands and defers
 * AfterLayout to the event loop. The panels are held through guarded pointers, so each entry point
 * checks for a panel already destroyed elsewhere, and the destructor deletes only those still
 * alive. The maker's pages carry a theme query read from the configuration when the URL is built.
 */
#include "ide/browserpanels.h"

#include "ide/programaboutform.h"
#include "ide/programhelpform.h"
#include "ide/programwebbrowserform.h"
#include "ide/programwelcomeform.h"
#include "designer/services/qtservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programinfo.h"

#include <QTimer>
#include <QUrl>

namespace Mavorin::Ide {

using Designtime::MainHost;
using Shared::Tr;

namespace {

// A guarded pointer, so BrowserPanels() returns null once the installed object has been destroyed.
QPointer<TBrowserPanels> gPanels;

// setQuery replaces any existing query: ".../support/" with the dark theme becomes
// ".../support/?theme=dark".
QUrl withTheme(QUrl url) {
  url.setQuery(Shared::ProgramConfig().GUI.DarkTheme ? QStringLiteral("theme=dark")
                                                     : QStringLiteral("theme=light"));
  return url;
}

} // namespace

TBrowserPanels::TBrowserPanels(QObject *parent, bool remotePagesOutside)
    : QObject(parent), remotePagesOutside_(remotePagesOutside) {
  // The panels are created without a parent, which is why the destructor deletes them itself.
  help_ = new TProgramHelpDockForm;
  welcome_ = new TProgramWelcomeDockForm;
  webBrowser_ = new TProgramWebBrowserDockForm;
  about_ = new TProgramAboutDockForm;
  // The main window restores them from its layout and closes the about and web browser panels
  // before saving it.
  MainHost().RegisterProgramPanel(help_);
  MainHost().RegisterProgramPanel(welcome_);
  MainHost().RegisterProgramPanel(webBrowser_);
  MainHost().RegisterProgramPanel(about_);
}

TBrowserPanels::~TBrowserPanels() {
  // Unhooks the help sink only when it is still this object, so a sink installed by anyone else
  // stays in place.
  if (&Designtime::HelpSink() == static_cast<Designtime::IHelpSink *>(this))
    Designtime::SetHelpSink(nullptr);
  // A panel may already be gone with the document area that held it.
  delete help_.data();
  delete about_.data();
  delete webBrowser_.data();
  delete welcome_.data();
}

TProgramBrowserPanel *TBrowserPanels::PanelByName(const QString &name) const {
  // Checked in the order help, welcome, about, web browser; destroyed panels are skipped and the
  // first name match wins.
  for (TProgramBrowserPanel *panel : std::initializer_list<TProgramBrowserPanel *>{
           help_.data(), welcome_.data(), about_.data(), webBrowser_.data()})
    if (panel && panel->objectName() == name)
      return panel;
  return nullptr;
}

void TBrowserPanels::ShowHelpTopic(const QString &topic, const QString &anchor) {
  if (help_)
    help_->ShowHelpTopic(topic, anchor);
}

void TBrowserPanels::ShowAppPluginHelp(const QString &helpFilePath) {
  if (help_)
    help_->ShowAppPluginHelp(helpFilePath);
}

QUrl TBrowserPanels::SupportForumUrl() {
  return withTheme(QUrl(QString::fromLatin1(Shared::kMakerUrl) + QStringLiteral("/support/")));
}

QUrl TBrowserPanels::MakerWebsiteUrl() {
  return withTheme(QUrl(QString::fromLatin1(Shared::kMakerUrl) + QLatin1Char('/')));
}

void TBrowserPanels::RegisterCommands() {
  Designtime::IMainHost &host = MainHost();
  host.RegisterCommand(QStringLiteral("ProgramHelpAction"),
                       [this] { ShowHelpTopic(QStringLiteral("index.html")); });
  host.RegisterCommand(QStringLiteral("ProgramAboutAction"), [this] {
    if (!about_)
      return;
    about_->ShowPanel();
    about_->LoadAboutInfo();
  });
  host.RegisterCommand(QStringLiteral("WelcomeDockViewAction"), [this] {
    if (!welcome_)
      return;
    welcome_->LoadWelcome();
    welcome_->ShowPanel();
  });
  host.RegisterCommand(QStringLiteral("SupportForumAction"),
                       [this] { ShowMakerPage(SupportForumUrl()); });
  host.RegisterCommand(QStringLiteral("QuenlixWebsiteAction"),
                       [this] { ShowMakerPage(MakerWebsiteUrl()); });
}

void TBrowserPanels::ShowMakerPage(const QUrl &url) {
  // The desktop's browser is also the fallback when the web browser panel is gone, and the log
  // message is written in that case too.
  if (remotePagesOutside_ || !webBrowser_) {
    Designtime::TShellUtils::ShellOpen(url.toString());
    MainHost().LogInfo(mvr::format(
        Tr("The embedded browser runs without its sandbox: %s opens in the desktop's browser."),
        url.toString()));
    return;
  }
  webBrowser_->SetCaption("Web Browser");
  webBrowser_->ShowPanel();
  webBrowser_->Load(url);
}

void TBrowserPanels::AfterLayout() {
  // Opens the welcome panel only when the option is set and the restored layout did not already
  // show it.
  if (welcome_ && Shared::ProgramConfig().Behaviour.ShowWelcomePage && !welcome_->IsShowing())
    welcome_->ShowPanel();
  // A help panel the layout restored as showing gets the index page.
  if (help_ && help_->IsShowing())
    help_->ShowHelpTopic(QStringLiteral("index.html"));
  // A welcome page not shown yet opens with its start page, the welcome page, when first shown.
  if (welcome_ && welcome_->IsShowing() && welcome_->BrowserForm()->Started())
    welcome_->LoadWelcome();
}

void TBrowserPanels::AfterProgramOptionsSaved() {
  if (welcome_)
    welcome_->LoadWelcome();
}

void TBrowserPanels::BeforeLayoutSave() {
  if (about_)
    about_->ClosePanel();
  if (webBrowser_)
    webBrowser_->ClosePanel();
}

TBrowserPanels *BrowserPanels() { return gPanels.data(); }

// The global and the help sink are set before the commands are registered. AfterLayout is queued
// with a zero timer, so it runs once the caller returns to the event loop. The timer's context
// object is panels, so the call is dropped if the panels are deleted first.
TBrowserPanels *InstallBrowserPanels(QObject *owner, bool remotePagesOutside) {
  auto *panels = new TBrowserPanels(owner, remotePagesOutside);
  gPanels = panels;
  Designtime::SetHelpSink(panels);
  panels->RegisterCommands();
  QTimer::singleShot(0, panels, [panels] { Designtime::guarded([panels] { panels->AfterLayout(); }); });
  return panels;
}

} // namespace Mavorin::Ide
