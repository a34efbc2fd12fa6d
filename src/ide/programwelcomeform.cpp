/*
 * Builds the welcome dock panel on the shared browser panel, turns off debugging in its browser
 * form and makes the welcome index page its start page.
 */
#include "ide/programwelcomeform.h"

#include "shared/programpaths.h"

namespace Mavorin::Ide {

TProgramWelcomeDockForm::TProgramWelcomeDockForm(QWidget *parent)
    : TProgramBrowserPanel(IdeCore::TBridgeHost::Welcome,
                           QStringLiteral("ProgramWelcomeDockPanel"), "Welcome Page", "Home",
                           "Go to the home page", parent) {
  BrowserForm()->SetAllowDebug(false);
  BrowserForm()->SetStartPageURL(WelcomeUrl());
}

QUrl TProgramWelcomeDockForm::WelcomeUrl() {
  // Worked out again on each call from the current page folders, so LoadWelcome follows any change
  // to them.
  return IdeCore::PageUrlOfFile(Shared::TProgramPaths::GetWelcomeIndexHtml(),
                                Designtime::TBrowserForm::CurrentPageFolders());
}

void TProgramWelcomeDockForm::LoadWelcome() { Load(WelcomeUrl()); }

} // namespace Mavorin::Ide
