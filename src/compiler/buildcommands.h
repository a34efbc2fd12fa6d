#pragma once
// Build command lines and the icon copy rule.
#include <QString>
#include <QStringList>

namespace Mavorin::Shared {

// Replaces every "$APP_PATH$" and "$OUTPUT_DIR$" (any letter case) in one pass.
QString ExpandBuildMacros(const QString &text, const QString &appPath, const QString &outputDir);
// The command line split into program and arguments, the macros expanded inside each argument.
QStringList BuildCommandArguments(const QString &command, const QString &appPath,
                                  const QString &outputDir);
// True when target is missing, its modification time differs from source's, or the sizes differ.
bool IconNeedsCopy(const QString &source, const QString &target);

} // namespace Mavorin::Shared
