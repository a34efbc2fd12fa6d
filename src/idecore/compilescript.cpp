/*
 * Builds the text of a POSIX sh script that runs the command-line compiler on one project, then
 * writes it and sets its run bits. Both paths and the translated prompt pass through ShellQuote,
 * and the comment lines pass through the translator.
 */
#include "idecore/compilescript.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/textfile.h"

#include <QFile>
#include <QStringList>

namespace Mavorin::IdeCore {

using Shared::Tr;

// Inside single quotes sh expands nothing, so $, blanks and backslashes stay literal. Each '
// closes the quotes, adds an escaped quote and reopens them: "a'b" becomes 'a'\''b'.
QString ShellQuote(const QString &text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString CompileScriptText(const TCompileScriptOptions &options) {
  // The double-quoted variables keep a path with blanks as one argument.
  QString call = QStringLiteral("\"$COMPILER\" \"$APP\"");
  if (options.Debug)
    call += QLatin1String(" /debug");
  if (options.Minimize)
    call += QLatin1String(" /minimize");
  QStringList lines{
      QStringLiteral("#!/bin/sh"),
      QStringLiteral("# ") + mvr::format(Tr("Created by Quenlix Mavorin %s"),
                                         QString::fromLatin1(Shared::kProgramVersion)),
      QStringLiteral("# ") + mvr::format(Tr("More information at %s"),
                                         QString::fromLatin1(Shared::kMakerUrl)),
      QString(),
      // Clears the terminal; a run without one (output to a file or a pipe) stays quiet.
      QStringLiteral("if [ -t 1 ]; then clear; fi"),
      QString(),
      QStringLiteral("# ") + Tr("Set our app file in APP variable"),
      QStringLiteral("APP=") + ShellQuote(options.ProjectPath),
      QString(),
      QStringLiteral("# ") + Tr("Set Quenlix Mavorin CLI path"),
      QStringLiteral("COMPILER=") + ShellQuote(options.CompilerPath),
      QString(),
      QStringLiteral("# ") + Tr("Call the compiler with the app file"),
      call,
      QStringLiteral("RESULT=$?"),
      QString(),
  };
  // printf '%s' prints the translated prompt without reading % or backslashes in it, and read -r
  // waits for one line.
  if (options.Pause)
    lines << QStringLiteral("# ") + Tr("Pause the script execution to see the results")
          << QStringLiteral("printf '%s' ") + ShellQuote(Tr("Press Enter to continue . . . "))
          << QStringLiteral("read -r _") << QString();
  // The script's exit status is the compiler's, saved in RESULT right after the call.
  lines << QStringLiteral("exit $RESULT");
  return Shared::JoinLines(lines, QStringLiteral("\n"));
}

void WriteCompileScript(const QString &path, const TCompileScriptOptions &options) {
  Shared::TextWriteOptions write;
  // Without a byte-order mark the file begins with "#!", so the system finds the interpreter.
  write.bom = false;
  write.splitLines = false; // the text is joined with LF; a path may hold any character
  Shared::WriteTextFile(path, CompileScriptText(options), write);
  // Whoever may read the script may run it.
  QFile file(path);
  // The owner always gets the run bit; group and others get it only where they already have read
  // permission.
  QFileDevice::Permissions permissions = file.permissions() | QFileDevice::ExeOwner |
                                         QFileDevice::ExeUser;
  if (permissions & QFileDevice::ReadGroup)
    permissions |= QFileDevice::ExeGroup;
  if (permissions & QFileDevice::ReadOther)
    permissions |= QFileDevice::ExeOther;
  file.setPermissions(permissions);
}

} // namespace Mavorin::IdeCore
