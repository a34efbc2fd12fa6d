#include "shared/codeminimizer.h"

#include "shared/format.h"
#include "shared/javaenvironment.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QRegularExpression>
#include <atomic>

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
} // namespace

void TCodeMinimizer::SetTimeoutMs(int ms) {
  timeoutMs = ms;
}

QString TCodeMinimizer::MinimizeFile(const QString &path) {
  const TProcessResult r =
      TSysUtils::GetDosOutput(QStringLiteral("java"),
                              {QStringLiteral("-jar"), TProgramPaths::GetAppMinimizerPath(), path,
                               QStringLiteral("-o"), path},
                              QString(), timeoutMs.load(), JavaEnvironment());
  if (!r.started)
    return r.output.isEmpty() ? QStringLiteral("The Java runtime (java) cannot be started.")
                              : r.output;
  if (r.timedOut)
    return mvr::format("The code minimizer did not end within %d seconds.",
                       timeoutMs.load() / 1000) +
           (r.output.isEmpty() ? QString() : QStringLiteral("\n") + r.output);
  if (!r.output.isEmpty())
    return WithoutJavaTrace(r.output);
  if (r.exitCode != 0)
    return mvr::format("The code minimizer ended with exit code %d.", r.exitCode);
  return QString();
}

} // namespace Mavorin::Shared
