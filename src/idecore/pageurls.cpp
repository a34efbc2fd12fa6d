/*
 * Maps page-scheme addresses to files inside the configured page folders, and files back to
 * addresses. ResolvePageFile checks the scheme, user info and port, then picks a folder by host.
 * For plug-in help, the first path part is the plug-in ID. fileInside then confirms that the file
 * exists and that its real path stays under the folder's real path. PageUrlOfFile does the
 * reverse, choosing the longest folder that holds the file. IsSafeRelativePath guards both
 * directions.
 */
#include "idecore/pageurls.h"

#include <QDir>
#include <QFileInfo>

namespace Mavorin::IdeCore {

namespace {

// The trailing '/' makes prefix tests match whole names: "/p/Help" would otherwise be a prefix of
// "/p/Helper/x".
QString withSlash(const QString &dir) {
  if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
    return dir;
  return dir + QLatin1Char('/');
}

// The file `relative` inside `folder`, provided it exists and its real path (links followed)
// stays inside the folder's real path.
QString fileInside(const QString &folder, const QString &relative) {
  if (folder.isEmpty() || !IsSafeRelativePath(relative))
    return QString();
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty())
    return QString();
  const QFileInfo file(withSlash(folder) + relative);
  const QString real = file.canonicalFilePath();
  // The prefix is the real root plus '/', so a link leading out to "/p/Help2/x" fails against
  // "/p/Help/".
  if (real.isEmpty() || !file.isFile() || !real.startsWith(withSlash(root)))
    return QString();
  return real;
}

} // namespace

bool IsSafeRelativePath(const QString &path) {
  if (path.isEmpty())
    return false;
  for (QChar c : path) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f || u == '\\' || u == ':' || u == '?' || u == '#' || u == '%')
      return false;
  }
  // Splitting "a//b", "/a" or "a/" yields an empty part, so all of these are refused.
  const QStringList parts = path.split(QLatin1Char('/'));
  for (const QString &part : parts)
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
      return false;
  return true;
}

QString ResolvePageFile(const QUrl &url, const TPageFolders &folders) {
  if (!url.isValid() || url.scheme() != QLatin1String(kPageScheme) || !url.userInfo().isEmpty() ||
      url.port() != -1)
    return QString();
  // The path is decoded first, so "%2e%2e" arrives as ".." and fails the safety check.
  QString path = url.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/')))
    return QString();
  path.remove(0, 1);
  const QString host = url.host();
  if (host == QLatin1String(kHelpPagesHost))
    return fileInside(folders.Help, path);
  if (host == QLatin1String(kWelcomePagesHost))
    return fileInside(folders.Welcome, path);
  if (host == QLatin1String(kAboutPagesHost))
    return fileInside(folders.About, path);
  if (host == QLatin1String(kPluginHelpPagesHost)) {
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    // For "ext/a.html" the ID is "ext" and the file is "a.html"; a path with no slash, or one
    // starting with '/', is refused.
    if (slash <= 0)
      return QString();
    const auto it = folders.PluginHelp.constFind(path.left(slash));
    if (it == folders.PluginHelp.constEnd())
      return QString();
    return fileInside(*it, path.mid(slash + 1));
  }
  return QString();
}

QUrl PageUrlOfFile(const QString &filePath, const TPageFolders &folders) {
  const QString file = QDir::cleanPath(QDir::fromNativeSeparators(filePath));
  QString bestHost, bestPrefix, bestFolder;
  auto consider = [&](const QString &host, const QString &prefix, const QString &folder) {
    const QString dir = withSlash(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    // The strict '>' keeps the earlier folder on a tie. A plug-in folder "/p/Help/ext/" beats Help
    // "/p/Help/" for files under it.
    if (folder.isEmpty() || !file.startsWith(dir) || dir.size() <= bestFolder.size())
      return;
    bestHost = host;
    bestPrefix = prefix;
    bestFolder = dir;
  };
  consider(QLatin1String(kHelpPagesHost), QString(), folders.Help);
  consider(QLatin1String(kWelcomePagesHost), QString(), folders.Welcome);
  consider(QLatin1String(kAboutPagesHost), QString(), folders.About);
  for (auto it = folders.PluginHelp.constBegin(); it != folders.PluginHelp.constEnd(); ++it)
    consider(QLatin1String(kPluginHelpPagesHost), it.key() + QLatin1Char('/'), it.value());
  if (bestHost.isEmpty())
    return QUrl();
  // A file equal to the folder leaves an empty rest, which is refused.
  const QString relative = file.mid(bestFolder.size());
  if (!IsSafeRelativePath(relative))
    return QUrl();
  QUrl url;
  url.setScheme(QLatin1String(kPageScheme));
  url.setHost(bestHost);
  url.setPath(QLatin1Char('/') + bestPrefix + relative, QUrl::DecodedMode);
  return url;
}

QStringList PageHostsOf(TBridgeHost host) {
  switch (host) {
  case TBridgeHost::Help:
    return {QLatin1String(kHelpPagesHost), QLatin1String(kPluginHelpPagesHost)};
  case TBridgeHost::Welcome:
    return {QLatin1String(kWelcomePagesHost)};
  case TBridgeHost::About:
    return {QLatin1String(kAboutPagesHost)};
  case TBridgeHost::WebBrowser:
    return {};
  }
  // Reached only for a value outside the listed cases.
  return {};
}

bool PanelOwnsPage(TBridgeHost host, const QUrl &url) {
  return url.isValid() && url.scheme() == QLatin1String(kPageScheme) &&
         url.userInfo().isEmpty() && url.port() == -1 && PageHostsOf(host).contains(url.host());
}

} // namespace Mavorin::IdeCore
