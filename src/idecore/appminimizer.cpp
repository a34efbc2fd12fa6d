#include "idecore/appminimizer.h"

#include "shared/codeminimizer.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/interruptsignals.h"
#include "shared/outputfolderlock.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace Mavorin::IdeCore {

using Shared::TProgramPaths;

bool HoldsCode(const QString &text) {
  // Reading left to right, the first character outside a comment is code whatever follows it.
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    if (text[i].isSpace()) {
      ++i;
    } else if (text.mid(i, 2) == QLatin1String("/*")) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0)
        return false;
      i = end + 2;
    } else if (text.mid(i, 2) == QLatin1String("//")) {
      const qsizetype end = text.indexOf(QLatin1Char('\n'), i + 2);
      if (end < 0)
        return false;
      i = end + 1;
    } else {
      return true;
    }
  }
  return false;
}

QString NoWholeAppText() {
  return Shared::Tr("The last compile did not end and there is no previous app to run: compile "
                    "the app first");
}

QStringList AppMinimizerFiles(const QString &outputDir) {
  return {TProgramPaths::GetAppJSFilePath(outputDir),
          TProgramPaths::GetAppLangsJSFilePath(outputDir),
          TProgramPaths::GetAppWebExtContentJSFilePath(outputDir),
          TProgramPaths::GetAppFixedCSSFilePath(outputDir),
          TProgramPaths::GetAppScaledCSSFilePath(outputDir)};
}

TAppMinimizeResult MinimizeAppOutput(const QString &outputDir) {
  // The files are rewritten under the output folder's lock, as a compile writes them: a compile
  // running there is not mixed with, and one started meanwhile is refused. A folder that is not
  // there has no file to minimize: the first one is reported missing below.
  Shared::TOutputFolderLock lock;
  const QStringList files = AppMinimizerFiles(outputDir);
  if (QFileInfo(outputDir).isDir()) {
    if (const auto locked = lock.TryLock(outputDir);
        locked != Shared::TOutputFolderLock::TResult::Locked)
      return {outputDir, lock.Problem(locked, QDir::toNativeSeparators(outputDir))};
    // What the minimizer of a program that was killed left behind goes, as a compile removes it.
    QStringList folders;
    for (const QString &path : files)
      if (const QString folder = QFileInfo(path).path(); !folders.contains(folder))
        folders << folder;
    // A compile that did not end left no app: nothing of it is rewritten as one.
    if (Shared::TUnfinishedCompileMark::Stands(outputDir))
      return {outputDir, NoWholeAppText()};
    for (const QString &folder : folders)
      Shared::RemoveLeftOverTemporaryFiles(folder, 0);
  }
  // Each result waits beside its file until every file is done: a run ended by a signal changes
  // no file, one that ends well puts all results in place at once. A file the minimizer fails on
  // keeps the results before it, as a run that stops there.
  std::vector<std::unique_ptr<Shared::TMinimizedFile>> results;
  TAppMinimizeResult outcome;
  for (const QString &path : files) {
    if (const Shared::TMessage why = Shared::FileOpenError(path); !why.IsEmpty()) {
      outcome = {path, why.Translated()};
      break;
    }
    // Nothing to minimize: the minimizer fails on a file without code.
    if (!HoldsCode(Shared::DecodeText(Shared::ReadFileBytes(path))))
      continue;
    auto result = std::make_unique<Shared::TMinimizedFile>(path);
    if (!result->Report().isEmpty()) {
      outcome = {path, result->Report()};
      break;
    }
    results.push_back(std::move(result));
  }
  if (Shared::TInterruptScope::Received() != 0) {
    if (!outcome.Failed())
      outcome = {files.first(),
                 QStringLiteral("The code minimizer was stopped: the program was told to end.")};
    return outcome;
  }
  for (const auto &result : results)
    if (const QString error = result->Commit(); !error.isEmpty())
      return {result->Path(), error};
  return outcome;
}

} // namespace Mavorin::IdeCore
