/*
 * Builds the about panel. Its browser starts at the program's about index page, and Home loads
 * that page again. The facts it answers to the page add two things to the base facts: the release
 * date for the interface language, and the operating system's name and kernel version.
 */
#include "ide/programaboutform.h"

#include "shared/programpaths.h"

#include <QSysInfo>

namespace Mavorin::Ide {

TProgramAboutDockForm::TProgramAboutDockForm(QWidget *parent)
    : TProgramBrowserPanel(IdeCore::TBridgeHost::About, QStringLiteral("ProgramAboutDockPanel"),
                           "About Quenlix Mavorin", "Home", "Go to the about page", parent) {
  BrowserForm()->SetStartPageURL(AboutUrl());
}

QUrl TProgramAboutDockForm::AboutUrl() {
  // Computed again on each call from the about index file and the current page folders.
  return IdeCore::PageUrlOfFile(Shared::TProgramPaths::GetAboutIndexHtml(),
                                Designtime::TBrowserForm::CurrentPageFolders());
}

void TProgramAboutDockForm::LoadAboutInfo() { Load(AboutUrl()); }

IdeCore::TBridgeFacts TProgramAboutDockForm::Facts() const {
  IdeCore::TBridgeFacts facts = TProgramBrowserPanel::Facts();
  facts.ReleaseDate = IdeCore::AboutReleaseDate(Shared::TProgramPaths::InterfaceLanguage());
  facts.SystemText =
      IdeCore::AboutSystemText(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QString());
  return facts;
}

} // namespace Mavorin::Ide
