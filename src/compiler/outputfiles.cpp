// The compiler's file helpers: copies that keep the source's modification time.
#include "compiler/outputfiles.h"

#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

namespace CompilerFiles {

bool CopyFileKeepTime(const QString &source, const QString &target, QString *error) {
  return TSysUtils::CopyFile(source, target, error);
}

// A copy keeps its source's modification time, so a target of the same size and time is the
// copy made by an earlier compile (anything written to it since has a later time): copying the
// template again on every compile would rewrite megabytes of unchanged files.
static bool IsUnchangedCopy(const QFileInfo &source, const QString &target) {
  const QFileInfo existing(target);
  return existing.isFile() && existing.size() == source.size() &&
         existing.lastModified() == source.lastModified();
}

bool CopyFolderContents(const QString &source, const QString &target, const QStringList &keep,
                        QString *error, QString *failedTarget) {
  // The template keeps its empty folders with a ".gitkeep" placeholder: the folders are copied,
  // the placeholders are not, and neither are our temporary files (a write into the template
  // that is under way or was killed).
  const QDir from(source);
  if (!from.exists())
    return false;
  // The first failure names its reason: a full disk or a read-only folder says so.
  bool first = true;
  const auto failed = [&](const QString &at, const QString &why) {
    if (first) {
      if (error)
        *error = why;
      if (failedTarget)
        *failedTarget = at;
      first = false;
    }
    return false;
  };
  if (!QDir().mkpath(target))
    return failed(target, TSysUtils::FolderError(target));
  bool ok = true;
  QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString rel = from.relativeFilePath(info.absoluteFilePath());
    const QString dest = QDir(target).filePath(rel);
    if (info.isDir()) {
      if (!QDir().mkpath(dest))
        ok = failed(dest, TSysUtils::FolderError(dest));
    } else if (info.fileName() != QLatin1String(".gitkeep") && !keep.contains(rel) &&
               !IsTemporaryFileName(info.fileName()) && !IsUnchangedCopy(info, dest)) {
      QString why;
      if (!TSysUtils::CopyFile(info.absoluteFilePath(), dest, &why))
        ok = failed(dest, why);
    }
  }
  return ok;
}

QString WithSlash(const QString &path) {
  // Folders are real paths: a backslash in one is part of a name, never a separator.
  QString p = path;
  if (!p.endsWith('/'))
    p += '/';
  return p;
}

void RemoveOutputFile(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info;
  if (!name.isEmpty() && ::lstat(name.constData(), &info) == 0 &&
      (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
    ::unlink(name.constData());
}

} // namespace CompilerFiles

} // namespace Mavorin::Shared
