#pragma once
// Addresses of the pages that ship with the program (help, welcome, about) and of installed
// plug-ins' help. They are served through one URL scheme whose hosts map to exactly these
// folders, so a local page can read nothing else:
//   mavorin://help/<language>/<topic>          <program folder>/Help/...
//   mavorin://welcome/<language>/index.html    <program folder>/Welcome/...
//   mavorin://about/<language>/index.html      <program folder>/About/...
//   mavorin://plugin-help/<plug-in ID>/<file>  <plug-in folder>/help/...
#include "idecore/bridgeanswers.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Mavorin::IdeCore {

inline constexpr const char *kPageScheme = "mavorin";
inline constexpr const char *kHelpPagesHost = "help";
inline constexpr const char *kWelcomePagesHost = "welcome";
inline constexpr const char *kAboutPagesHost = "about";
inline constexpr const char *kPluginHelpPagesHost = "plugin-help";

// The folders behind the hosts, each ending with '/' (empty: the host serves nothing).
struct TPageFolders {
  QString Help;
  QString Welcome;
  QString About;
  QHash<QString, QString> PluginHelp; // plug-in ID -> its help folder
};

// A relative path that stays where it is put: not empty, '/'-separated parts that are not empty,
// "." or "..", without '\\', ':', '?', '#', '%' or control characters.
bool IsSafeRelativePath(const QString &path);

// The file behind a page address: empty when the address is not of the page scheme, its host or
// plug-in is unknown, its path is not a safe relative path, the file does not exist, or the file
// (links followed) lies outside its folder.
QString ResolvePageFile(const QUrl &url, const TPageFolders &folders);

// The page address of a file inside one of the folders (the longest folder that holds it); an
// empty URL when the file is in none or its relative path is not safe.
QUrl PageUrlOfFile(const QString &filePath, const TPageFolders &folders);

// The hosts a panel's pages come from: help -> help and plug-in help; welcome and about -> their
// own; every other host -> none.
QStringList PageHostsOf(TBridgeHost host);

// True when `url` is a page of the page scheme on one of the panel's own hosts: the only
// requests the help, welcome and about panels let through, and the only pages they answer.
bool PanelOwnsPage(TBridgeHost host, const QUrl &url);

} // namespace Mavorin::IdeCore
