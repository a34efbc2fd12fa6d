// The compiler's output operations: its three events, the cancel check, and the text files of
// the output folder (read as UTF-8, written as UTF-8 with a byte-order mark and CR LF).
#include "compiler/appsplice.h"
#include "compiler/compilermodule.h"
#include "compiler/outputfiles.h"

#include "shared/format.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Mavorin::Shared {

// ---- Events ---------------------------------------------------------------------------------

// A handler cancels by setting its flag; a cancel already asked for (by Cancel() from another
// thread, or a signal that told the process to end) is never taken back by a handler that leaves
// the flag false.
void TCompilerModule::DoCompilerStatus(const QString &msg) {
  if (!OnCompilerStatus)
    return;
  bool cancel = Cancelled();
  OnCompilerStatus(this, msg, cancel);
  if (cancel)
    FCancelled.store(true);
}

void TCompilerModule::DoCompilerStatusEx(const QString &msg) {
  if (!OnCompilerStatusEx)
    return;
  bool cancel = Cancelled();
  OnCompilerStatusEx(this, msg, cancel);
  if (cancel)
    FCancelled.store(true);
}

void TCompilerModule::DoAppFileError(const QString &msg) {
  FCtx.AppFilesIncomplete = true;
  // A file that fails again in the same way is named once: www/index.html, which every stage
  // with a marker in it reads and writes again, on a full disk.
  if (FCtx.ReportedErrors.contains(msg))
    return;
  // Not kept with a cached part: a file that cannot be read is found again by the next compile.
  const std::vector<QStringList *> captures = std::move(FCtx.ErrorCaptures);
  FCtx.ErrorCaptures.clear();
  DoCompilerError(msg);
  FCtx.ErrorCaptures = captures;
}

void TCompilerModule::DoCompilerError(const QString &msg) {
  ++FCtx.ErrorCount;
  FCtx.ReportedErrors.insert(msg);
  for (QStringList *capture : FCtx.ErrorCaptures)
    *capture << msg;
  if (OnCompilerError)
    OnCompilerError(this, msg);
}

bool TCompilerModule::CheckCancelled() {
  const bool cancelled = Cancelled();
  if (cancelled && !FCtx.OutputDirPath.isEmpty()) {
    for (const char *name :
         {"res/icon.png", "res/icon_bg.png", "res/icon_fg.png", "res/splash.png"}) {
      CompilerFiles::RemoveOutputFile(OutputPath(QString::fromLatin1(name)));
    }
  }
  return cancelled;
}

// ---- Output files -----------------------------------------------------------------------------

QString TCompilerModule::MissingAppFileText(const QString &path) {
  const TMessage reason = NotAFileReason(path);
  if (reason.IsEmpty())
    return mvr::format(Tr("Fatal error. Missing app file: %s"), path);
  // Said in one language, as the pattern around it.
  return mvr::format(Tr("Fatal error. The app file %s cannot be read. %s"), path,
                     reason.Translated());
}

QString TCompilerModule::OutputWriteErrorText(const QString &path, const QString &why) {
  if (const TMessage inTheWay = NotAFileWriteError(path); !inTheWay.IsEmpty())
    return inTheWay.Translated();
  return TMessage("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path), why).Translated();
}

bool TCompilerModule::CopyOutputFile(const QString &source, const QString &target) {
  QString why;
  if (TSysUtils::CopyFile(source, target, &why))
    return true;
  const QByteArray from = QFile::encodeName(source);
  if (::access(from.constData(), R_OK) != 0) {
    const int err = errno;
    DoAppFileError(TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(source),
                            QString::fromLocal8Bit(std::strerror(err)))
                       .Translated());
  } else {
    DoAppFileError(OutputWriteErrorText(target, why));
  }
  return false;
}

QString TCompilerModule::ReadTextFile(const QString &fullPath) {
  try {
    return NormalizeLineBreaks(Mavorin::Shared::ReadTextFile(fullPath));
  } catch (const EFileError &e) {
    DoAppFileError(e.What());
  }
  return QString();
}

QString TCompilerModule::ReadAppJavascript() {
  const QString path = OutputPath(QStringLiteral("www/app/scripts/app.js"));
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(MissingAppFileText(path));
    return QString();
  }
  return ReadTextFile(path);
}

QString TCompilerModule::ReadAppLangsJavascript() {
  // The previous file left in place by the template refresh: the template's copy is the start.
  const QString path = Splice().langsFileKept
                           ? FCtx.TemplateDirPath + QStringLiteral("www/app/scripts/applangs.js")
                           : OutputPath(QStringLiteral("www/app/scripts/applangs.js"));
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(MissingAppFileText(path));
    return QString();
  }
  return ReadTextFile(path);
}

std::function<bool(const QString &)> &TCompilerModule::WriteFailureHook() {
  static std::function<bool(const QString &)> hook;
  return hook;
}

void TCompilerModule::WriteOutputFile(const QString &relPath, const QString &text) {
  static const QString pages = QStringLiteral("www/app/views/html/");
  if (relPath.startsWith(pages) && relPath.endsWith(QLatin1String(".html")))
    FCtx.WrittenPages << relPath.mid(pages.size()).chopped(5);
  if (WriteFailureHook() && WriteFailureHook()(relPath)) {
    DoAppFileError(mvr::format("Cannot create file \"%s\". No space left on device", OutputPath(relPath)));
    return;
  }
  const QString path = OutputFileAt(relPath);
  try {
    // Output files are made again by the next compile: replaced atomically, not synced.
    TextWriteOptions options;
    options.durable = false;
    WriteTextFile(path, text, options);
  } catch (const EFileError &e) {
    DoAppFileError(NamedAsOutput(e.What(), path, OutputPath(relPath)));
  }
}

QString TCompilerModule::NamedAsOutput(const QString &text, const QString &at,
                                       const QString &output) {
  if (at == output)
    return text;
  QString named = text;
  named.replace(QDir::toNativeSeparators(at), QDir::toNativeSeparators(output));
  return named;
}

namespace {
// Reads an output file (made at `path`, named `shown`) for a change in place; a file that exists
// but cannot be read is reported and left alone (never written back empty).
bool ReadForUpdate(TCompilerModule &module, const QString &path, const QString &shown,
                   QString &text) {
  try {
    text = NormalizeLineBreaks(Mavorin::Shared::ReadTextFile(path));
    return true;
  } catch (const EFileError &e) {
    module.DoAppFileError(TCompilerModule::NamedAsOutput(e.What(), path, shown));
    return false;
  }
}
} // namespace

void TCompilerModule::AppendOutputFile(const QString &relPath, const QString &text) {
  const QString path = OutputFileAt(relPath);
  if (!QFileInfo(path).isFile()) {
    WriteOutputFile(relPath, text);
    return;
  }
  QString current;
  if (ReadForUpdate(*this, path, OutputPath(relPath), current))
    WriteOutputFile(relPath, current + text);
}

void TCompilerModule::ReplaceInOutputFile(const QString &relPath, const QString &marker,
                                          const QString &replacement) {
  const QString path = OutputFileAt(relPath);
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(MissingAppFileText(OutputPath(relPath)));
    return;
  }
  QString text;
  if (!ReadForUpdate(*this, path, OutputPath(relPath), text))
    return;
  if (!marker.isEmpty())
    text.replace(marker, replacement, Qt::CaseSensitive);
  WriteOutputFile(relPath, text);
}

} // namespace Mavorin::Shared
