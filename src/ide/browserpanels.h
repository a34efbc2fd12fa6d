#pragma once
// The four browser panels of the main window (help, welcome, about, web browser), the help sink
// they give the IDE, and the commands that show them. The main window calls
// InstallBrowserPanels() once after its window is shown and its layout is restored; it then
// calls the hooks below at the moments they name.
#include "designer/services/ideservices.h"
#include "ide/programaboutform.h"
#include "ide/programhelpform.h"
#include "ide/programwebbrowserform.h"
#include "ide/programwelcomeform.h"

#include <QObject>
#include <QPointer>

namespace Mavorin::Ide {

class TBrowserPanels : public QObject, public Designtime::IHelpSink {
  Q_OBJECT
public:
  // `remotePagesOutside`: the maker's pages go to the desktop's browser instead of the web browser
  // panel (set when the IDE runs as root, where the embedded engine has no sandbox).
  explicit TBrowserPanels(QObject *parent = nullptr, bool remotePagesOutside = false);
  ~TBrowserPanels() override;

  TProgramHelpDockForm *Help() const { return help_; }
  TProgramWelcomeDockForm *Welcome() const { return welcome_; }
  TProgramAboutDockForm *About() const { return about_; }
  TProgramWebBrowserDockForm *WebBrowser() const { return webBrowser_; }
  // The panel with this object name ("ProgramHelpDockPanel" ...), for the layout; else null.
  TProgramBrowserPanel *PanelByName(const QString &name) const;

  // IHelpSink: the help panel at the topic.
  void ShowHelpTopic(const QString &topic, const QString &anchor = QString()) override;
  void ShowAppPluginHelp(const QString &helpFilePath) override;

  // Registers Help > Program help, Help > About this program, View > Welcome page,
  // Help > Support forum and Help > Quenlix website with the main window.
  void RegisterCommands();
  // Start-up, after the layout: the welcome page shows when Behaviour.ShowWelcomePage is set;
  // a showing help panel loads the index, a showing welcome panel its page.
  void AfterLayout();
  // After the program options were saved: the welcome page loads again.
  void AfterProgramOptionsSaved();
  // Before the layout is saved: the about and web browser panels close (they start closed).
  void BeforeLayoutSave();

  // The maker's pages opened by the two web commands, with the theme query.
  static QUrl SupportForumUrl();
  static QUrl MakerWebsiteUrl();
  // Help > Support forum and Help > Quenlix website: the web browser panel, captioned "Web
  // Browser", docks as a tab of the document area and loads `url`; with remotePagesOutside the
  // desktop's browser opens it and the messages panel says so.
  void ShowMakerPage(const QUrl &url);

private:
  QPointer<TProgramHelpDockForm> help_;
  QPointer<TProgramWelcomeDockForm> welcome_;
  QPointer<TProgramAboutDockForm> about_;
  QPointer<TProgramWebBrowserDockForm> webBrowser_;
  bool remotePagesOutside_ = false;
};

// The installed panels (null before InstallBrowserPanels and after they are gone).
TBrowserPanels *BrowserPanels();
// Creates the panels (owned by `owner`), installs the help sink, registers the commands and runs
// AfterLayout once control returns to the event loop.
TBrowserPanels *InstallBrowserPanels(QObject *owner, bool remotePagesOutside = false);

} // namespace Mavorin::Ide
