#pragma once
// The main window's commands that open the program's own things with the desktop: File >
// Samples (the user samples folder), Help > Program history and Help > Program license; and the
// sample apps a user gets at the first start.
#include <QString>

namespace Mavorin::Ide {

// Copies every sample app of `programSamplesDir` into `userSamplesDir` when that folder holds
// nothing yet. True when it copied; false when the user folder already had something or the
// copy failed.
bool CopySamplesIntoEmptyFolder(const QString &programSamplesDir, const QString &userSamplesDir);

// Registers the three commands with the main window (always enabled).
void InstallProgramCommands();

} // namespace Mavorin::Ide
