/*
 * Maps help requests to page addresses for the help panel. A topic becomes a file in the interface
 * language's help folder, then a page URL with an optional fragment. Plug-in help is accepted only
 * when its URL lands on the plug-in help host. The facts sent to the pages list each installed
 * plug-in with its help index address. Showing docks the panel and then loads the URL; a refused
 * topic logs a message and shows nothing.
 */
#include "ide/programhelpform.h"

#include "designer/services/ideservices.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"

namespace Mavorin::Ide {

using Shared::TProgramPaths;

TProgramHelpDockForm::TProgramHelpDockForm(QWidget *parent)
    : TProgramBrowserPanel(IdeCore::TBridgeHost::Help, QStringLiteral("ProgramHelpDockPanel"),
                           "Program Help", "Index", "Go to the help index", parent) {
  BrowserForm()->SetStartPageURL(HelpTopicUrl(QStringLiteral("index.html")));
}

QUrl TProgramHelpDockForm::HelpTopicUrl(const QString &topic, const QString &anchor) {
  const QString page = topic.isEmpty() ? QStringLiteral("index.html") : topic;
  // The topic is checked before it is joined to the help folder, so a path that would leave the
  // folder gives an empty URL.
  if (!IdeCore::IsSafeRelativePath(page))
    return QUrl();
  const QString path =
      TProgramPaths::GetProgramHelpFilePath(TProgramPaths::InterfaceLanguage(), page);
  QUrl url = IdeCore::PageUrlOfFile(path, Designtime::TBrowserForm::CurrentPageFolders());
  // An empty topic drops the anchor. Both "#events" and "events" end as the fragment "events".
  QString fragment = topic.isEmpty() ? QString() : anchor;
  if (fragment.startsWith(QLatin1Char('#')))
    fragment.remove(0, 1);
  // The fragment is set only on a non-empty URL, so a refused page stays empty.
  if (!url.isEmpty() && !fragment.isEmpty())
    url.setFragment(fragment);
  return url;
}

bool TProgramHelpDockForm::ShowHelpTopic(const QString &topic, const QString &anchor) {
  const QUrl url = HelpTopicUrl(topic, anchor);
  if (url.isEmpty()) {
    Designtime::MainHost().LogInfo(
        mvr::format(Shared::Tr("The help topic \"%s\" cannot be shown."), topic));
    return false;
  }
  ShowPanel();
  Load(url);
  return true;
}

bool TProgramHelpDockForm::ShowAppPluginHelp(const QString &indexFilePath) {
  const IdeCore::TPageFolders folders = Designtime::TBrowserForm::CurrentPageFolders();
  const QUrl url = IdeCore::PageUrlOfFile(indexFilePath, folders);
  // The host test limits this to plug-in help folders. A file anywhere else maps to another host
  // or to an empty URL and is refused.
  if (url.isEmpty() || url.host() != QLatin1String(IdeCore::kPluginHelpPagesHost)) {
    Designtime::MainHost().LogInfo(
        mvr::format(Shared::Tr("The help topic \"%s\" cannot be shown."), indexFilePath));
    return false;
  }
  ShowPanel();
  Load(url);
  return true;
}

IdeCore::TBridgeFacts TProgramHelpDockForm::Facts() const {
  IdeCore::TBridgeFacts facts = TProgramBrowserPanel::Facts();
  // Without the plug-ins module the answer carries only the base facts.
  if (!Shared::AppPluginsModule)
    return facts;
  const IdeCore::TPageFolders folders = Designtime::TBrowserForm::CurrentPageFolders();
  for (const auto &plugin : Shared::AppPluginsModule->Plugins) {
    const QString index = Shared::AppPluginsModule->GetPluginHelpIndexPath(plugin->ID);
    // Each plug-in's help index is turned into a page URL; one that cannot be mapped is listed
    // with an empty address.
    facts.Plugins.append({plugin->Name, IdeCore::PageUrlOfFile(index, folders).toString()});
  }
  return facts;
}

void TProgramHelpDockForm::GoHome() { ShowHelpTopic(QStringLiteral("index.html")); }

} // namespace Mavorin::Ide
