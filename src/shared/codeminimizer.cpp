#include "shared/codeminimizer.h"

#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <atomic>

namespace Mavorin::Shared {

namespace {
std::atomic<int> timeoutMs{5 * 60 * 1000};
}

void TCodeMinimizer::SetTimeoutMs(int ms) {
  timeoutMs = ms;
}

QString TCodeMinimizer::MinimizeFile(const QString &path) {
  const TProcessResult r =
      TSysUtils::GetDosOutput(QStringLiteral("java"),
                              {QStringLiteral("-jar"), TProgramPaths::GetAppMinimizerPath(), path,
                               QStringLiteral("-o"), path},
                              QString(), timeoutMs.load());
  if (!r.started)
    return r.output.isEmpty() ? QStringLiteral("The Java runtime (java) cannot be started.")
                              : r.output;
  if (r.timedOut)
    return mvr::format("The code minimizer did not end within %d seconds.",
                       timeoutMs.load() / 1000) +
           (r.output.isEmpty() ? QString() : QStringLiteral("\n") + r.output);
  if (!r.output.isEmpty())
    return r.output;
  if (r.exitCode != 0)
    return mvr::format("The code minimizer ended with exit code %d.", r.exitCode);
  return QString();
}

} // namespace Mavorin::Shared
