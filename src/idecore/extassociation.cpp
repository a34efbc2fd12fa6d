/*
 * Installs and removes the user's freedesktop association for project files. AssociateFileExt
 * writes a MIME package and a desktop entry under the generic data folder. It then edits
 * mimeapps.list in the config folder through ReadLines and FindDefault, adding a default only when
 * the defaults group names no handler for the type. DeassociateFileExt deletes both files and
 * drops the default line only when it names our desktop file. Both end with RefreshCaches, and the
 * desktop entry's Exec uses ProgramPath, which returns the override from SetProgramPath when it is
 * not empty and the running executable otherwise.
 */
#include "idecore/extassociation.h"

#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Mavorin::Ide {

namespace {

// The function-local static is the one value shared by SetProgramPath and ProgramPath; empty means
// no override.
QString &programPathOverride() {
  static QString path;
  return path;
}

QString ProgramPath() {
  return programPathOverride().isEmpty() ? QCoreApplication::applicationFilePath()
                                         : programPathOverride();
}

QString DataHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Only EFileError becomes false, so callers can combine results and go on after a failed write;
// any other exception still propagates.
bool WriteFile(const QString &path, const QByteArray &bytes) {
  try {
    Mavorin::Shared::WriteFileBytes(path, bytes);
    return true;
  } catch (const Mavorin::Shared::EFileError &) {
    return false;
  }
}

const QLatin1String kDefaultsGroup("[Default Applications]");

// The lines of mimeapps.list; the index of the defaults group header (-1 when none).
QStringList ReadLines(const QString &path) {
  QFile file(path);
  // A missing or unreadable file yields an empty list, so AssociateFileExt then appends a new
  // defaults group.
  if (!Mavorin::Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // A file ending in a newline splits into a trailing empty element ("a\nb\n" gives a, b, empty).
  // Dropping it keeps the join plus newline on rewrite from adding a blank line each time.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// The index of the line "type=..." inside the defaults group; -1 when the type is not named.
int FindDefault(const QStringList &lines, int *groupIndex, int *groupEnd) {
  const QString key = QString::fromLatin1(TExtensionAssociation::kMimeType) + QLatin1Char('=');
  *groupIndex = -1;
  *groupEnd = static_cast<int>(lines.size());
  int found = -1;
  bool inGroup = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    // Any trimmed line starting with '[' is a header; leaving the defaults group records the end
    // at that header.
    if (line.startsWith(QLatin1Char('['))) {
      if (inGroup)
        *groupEnd = i;
      inGroup = line == kDefaultsGroup;
      if (inGroup)
        *groupIndex = i;
      continue;
    }
    // The key is matched only inside the defaults group, and a later match overwrites an earlier
    // one, so the last matching line wins.
    if (inGroup && line.startsWith(key))
      found = i;
  }
  return found;
}

void RefreshCaches() {
  // Tools missing from PATH are skipped, and startDetached does not wait; its result is ignored,
  // so a failed refresh never changes what the callers return.
  const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (!mimeTool.isEmpty())
    QProcess::startDetached(mimeTool, {DataHome() + QStringLiteral("/mime")});
  const QString desktopTool =
      QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  if (!desktopTool.isEmpty())
    QProcess::startDetached(desktopTool, {DataHome() + QStringLiteral("/applications")});
}

} // namespace

QString TExtensionAssociation::MimePackagePath() {
  return DataHome() + QStringLiteral("/mime/packages/quenlix-mavorin.xml");
}

QString TExtensionAssociation::DesktopFilePath() {
  return DataHome() + QStringLiteral("/applications/") + QString::fromLatin1(kDesktopFile);
}

QString TExtensionAssociation::MimeAppsListPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/mimeapps.list");
}

void TExtensionAssociation::SetProgramPath(const QString &path) { programPathOverride() = path; }

// Characters special inside a double-quoted Exec argument get a backslash, then percent signs are
// doubled. For example, /opt/a$b/ide becomes "/opt/a\$b/ide" %f.
QString TExtensionAssociation::ExecLine(const QString &programPath) {
  QString quoted;
  for (QChar c : programPath) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  // Inside a desktop file a literal percent sign is written twice.
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

bool TExtensionAssociation::IsAssociated() {
  return QFileInfo::exists(MimePackagePath()) && QFileInfo::exists(DesktopFilePath());
}

bool TExtensionAssociation::AssociateFileExt(bool force) {
  // With force false and both files present, mimeapps.list is not touched and the caches are not
  // refreshed.
  if (!force && IsAssociated())
    return true;
  bool ok = true;
  const QByteArray mime =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-quenlix-mavorin\">\n"
      "    <comment>Quenlix Mavorin app</comment>\n"
      "    <glob pattern=\"*.mvr\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // WriteFile is called before the && so each write is still attempted after an earlier one
  // failed.
  ok = WriteFile(MimePackagePath(), mime) && ok;
  // Desktop entries escape a backslash in a value as \\ (before the Exec quoting is read).
  QString exec = ExecLine(ProgramPath());
  // Continuing the example, the file then holds "/opt/a\\$b/ide" %f.
  exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  QString icon = Mavorin::Shared::TProgramPaths::ProjectsIconFilePath();
  const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quenlix Mavorin\n"
                                         "Comment=Quenlix Mavorin app\n"
                                         "Exec=%1\n"
                                         "Icon=%2\n"
                                         "MimeType=application/x-quenlix-mavorin;\n"
                                         "Terminal=false\n"
                                         "Categories=Development;IDE;\n")
                              .arg(exec, icon);
  ok = WriteFile(DesktopFilePath(), desktop.toUtf8()) && ok;
  // Our program becomes the default only when no handler is named for the type yet.
  QStringList lines = ReadLines(MimeAppsListPath());
  int group = -1, groupEnd = 0;
  // The initial values of group and groupEnd are always overwritten by FindDefault.
  if (FindDefault(lines, &group, &groupEnd) < 0) {
    const QString entry = QString::fromLatin1(kMimeType) + QLatin1Char('=') +
                          QString::fromLatin1(kDesktopFile) + QLatin1Char(';');
    // With no defaults group, the header and entry go at the end. Otherwise the entry goes before
    // the next header: for lines header, text/plain=x.desktop;, [Added Associations], groupEnd is
    // 2 and the entry lands at index 2.
    if (group < 0) {
      lines.append(kDefaultsGroup);
      lines.append(entry);
    } else {
      lines.insert(groupEnd, entry);
    }
    ok = WriteFile(MimeAppsListPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) && ok;
  }
  RefreshCaches();
  return ok;
}

bool TExtensionAssociation::DeassociateFileExt() {
  bool ok = true;
  // Files that do not exist count as removed.
  for (const QString &path : {MimePackagePath(), DesktopFilePath()})
    if (QFileInfo::exists(path))
      ok = QFile::remove(path) && ok;
  QStringList lines = ReadLines(MimeAppsListPath());
  int group = -1, groupEnd = 0;
  const int index = FindDefault(lines, &group, &groupEnd);
  // The whole line is removed when our desktop file name appears anywhere on it, together with any
  // other handlers listed there; a default naming only another handler is kept.
  if (index >= 0 && lines[index].contains(QString::fromLatin1(kDesktopFile))) {
    lines.removeAt(index);
    ok = WriteFile(MimeAppsListPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) && ok;
  }
  // Caches are refreshed even when nothing changed.
  RefreshCaches();
  return ok;
}

} // namespace Mavorin::Ide
