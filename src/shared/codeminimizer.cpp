#include "shared/codeminimizer.h"

#include "shared/format.h"
#include "shared/javaenvironment.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

namespace {
std::atomic<int> timeoutMs{5 * 60 * 1000};

// A Java stack trace below its first line: frames ("\tat pkg.Class.method(File.java:12)"),
// frames left out ("\t... 5 more") and the exceptions behind it ("Caused by: ...").
const QRegularExpression &FrameLine() {
  static const QRegularExpression frame(QStringLiteral(R"(^\s+at \S+\(.*\)\r?$)"));
  return frame;
}
bool IsTraceLine(const QString &line) {
  static const QRegularExpression more(
      QStringLiteral(R"(^\s+\.\.\. \d+ more\r?$|^\s*(Caused by|Suppressed): )"));
  return FrameLine().match(line).hasMatch() || more.match(line).hasMatch();
}

// A script the compressor cannot parse gets its own report, "[ERROR] in <file>" and
// "<line>:<column>:<reason>" for each error, followed by the stack trace of the exception it
// stops with, whose first line repeats the last reason. The report is kept, each trace (from the
// line before its first frame) is left out. An output that is nothing but a trace (Java failed
// before the tool could say anything) is kept whole: it is the only reason there is.
QString WithoutJavaTrace(const QString &output) {
  const QStringList lines = output.split(QLatin1Char('\n'));
  QStringList kept;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size() && FrameLine().match(lines[i + 1]).hasMatch()) {
      while (i + 1 < lines.size() && IsTraceLine(lines[i + 1]))
        ++i;
      continue;
    }
    kept << lines[i];
  }
  const QString report = kept.join(QLatin1Char('\n'));
  return report.trimmed().isEmpty() ? output : report;
}

// The tool's outcome: the empty text when it ended well and said nothing.
QString ToolReport(const TProcessResult &r) {
  if (!r.started)
    return r.output.isEmpty() ? QStringLiteral("The Java runtime (java) cannot be started.")
                              : r.output;
  const QString more = r.output.isEmpty() ? QString() : QStringLiteral("\n") + r.output;
  if (r.interrupted)
    return QStringLiteral("The code minimizer was stopped: the program was told to end.");
  if (r.timedOut)
    return mvr::format("The code minimizer did not end within %d seconds.",
                       timeoutMs.load() / 1000) +
           more;
  if (r.signal != 0)
    return mvr::format("The code minimizer was ended by signal %d.", r.signal) + more;
  if (!r.output.isEmpty())
    return WithoutJavaTrace(r.output);
  if (r.exitCode != 0)
    return mvr::format("The code minimizer ended with exit code %d.", r.exitCode);
  return QString();
}

// Puts the tool's new file in the place of `path`, with the permission bits the file had.
QString ReplaceWithResult(const QString &result, const QString &path) {
  const QByteArray from = QFile::encodeName(result);
  const QByteArray to = QFile::encodeName(path);
  struct stat info {};
  if (::stat(to.constData(), &info) == 0 && S_ISREG(info.st_mode))
    ::chmod(from.constData(), info.st_mode & 07777);
  if (std::rename(from.constData(), to.constData()) == 0)
    return QString();
  const int err = errno;
  ::unlink(from.constData());
  return RenameOverError(path, err).English();
}

} // namespace

void TCodeMinimizer::SetTimeoutMs(int ms) {
  timeoutMs = ms;
}

TMinimizedFile::TMinimizedFile(const QString &path) : path_(path) {
  // Named as every reader names it; the tool is not started on a folder, a pipe or nothing.
  if (const TMessage why = FileOpenError(path); !why.IsEmpty()) {
    report_ = why.English();
    return;
  }
  static std::atomic<unsigned> serial{0};
  const QFileInfo info(path);
  result_ = info.absoluteDir().filePath(
      TemporaryFileName(info.fileName(), qint64(::getpid()), serial.fetch_add(1)));
  // Whatever stands at that name (left by an earlier process of the same number) is not the
  // tool's output.
  ::unlink(QFile::encodeName(result_).constData());
  const TProcessResult r =
      TSysUtils::GetDosOutput(QStringLiteral("java"),
                              {QStringLiteral("-jar"), TProgramPaths::GetAppMinimizerPath(), path,
                               QStringLiteral("-o"), result_},
                              QString(), timeoutMs.load(), JavaEnvironment());
  report_ = ToolReport(r);
}

TMinimizedFile::~TMinimizedFile() {
  ::unlink(QFile::encodeName(result_).constData());
}

QString TMinimizedFile::Commit() {
  if (!report_.isEmpty() || !QFileInfo::exists(result_))
    return report_;
  return ReplaceWithResult(result_, path_);
}

QString TCodeMinimizer::MinimizeFile(const QString &path) {
  TMinimizedFile minimized(path);
  return minimized.Commit();
}

} // namespace Mavorin::Shared
