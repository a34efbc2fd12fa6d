/*
 * Runs the start-up requisites check: two program files must exist, then the user template and
 * theme folders are restored when missing. The checks run in a fixed order and stop at the first
 * failure. OnRequisiteError fires only when a check fails.
 */
#include "shared/requisites.h"

#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QDir>
#include <QFileInfo>

namespace Mavorin::Shared {

namespace {

bool DirExists(const QString &path) {
  return QFileInfo(path).isDir();
}

// Restores a missing user folder from the program folder's copy of the same name.
bool EnsureUserFolder(const QString &userDir, const QString &programDir) {
  if (DirExists(userDir))
    return true;
  // Copies into the user documents folder, not into userDir. Success is then judged by whether
  // userDir exists afterwards, not by the copy's result alone.
  if (!TSysUtils::CopyDirectory(programDir, TProgramPaths::GetUserDocumentsFolder()))
    return false;
  return DirExists(userDir);
}

} // namespace

bool TRequisitesModule::CheckRequisites() {
  // The && chain stops at the first failing check, so a missing command-line program means no
  // folder is copied.
  const bool ok = QFileInfo(TProgramPaths::GetProgramCLIPath()).isFile() &&
                  QFileInfo(TProgramPaths::ProjectsIconFilePath()).isFile() &&
                  EnsureUserFolder(TProgramPaths::GetAppTemplateDir(),
                                   TProgramPaths::GetDefaultAppTemplateDirPath()) &&
                  EnsureUserFolder(TProgramPaths::GetUserThemesDirPath(),
                                   TProgramPaths::GetDefaultAppThemesDirPath());
  // An unset callback leaves the return value as the only failure signal.
  if (!ok && OnRequisiteError)
    OnRequisiteError(this);
  return ok;
}

} // namespace Mavorin::Shared
