/*
 * Copies the program's sample apps into an empty user folder. It also registers three main-window
 * commands that open, with the desktop shell, the user samples folder, the program history file
 * and the license file.
 */
#include "ide/programcommands.h"

#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QDir>

namespace Mavorin::Ide {

using Designtime::RegisterMainCommand;
using Designtime::TShellUtils;
using Shared::TProgramPaths;

bool CopySamplesIntoEmptyFolder(const QString &programSamplesDir, const QString &userSamplesDir) {
  const QDir user(userSamplesDir);
  // Any entry, hidden ones included, makes the user folder count as used. A folder that does not
  // exist counts as empty.
  if (user.exists() && !user.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    return false;
  const QDir samples(programSamplesDir);
  const QStringList names = samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  if (names.isEmpty())
    return false;
  bool copied = true;
  for (const QString &name : names)
    copied = Shared::TSysUtils::CopyDirectory(samples.filePath(name), userSamplesDir) && copied;
  return copied;
}

void InstallProgramCommands() {
  RegisterMainCommand("OpenSampleAction",
                      [] { TShellUtils::ShellOpen(TProgramPaths::GetUserSamplesDirPath()); });
  RegisterMainCommand("ProgramHistoryAction",
                      [] { TShellUtils::ShellOpen(TProgramPaths::GetProgramHistoryPath()); });
  RegisterMainCommand("ProgramLicenseAction",
                      [] { TShellUtils::ShellOpen(TProgramPaths::GetProgramLicensePath()); });
}

} // namespace Mavorin::Ide
