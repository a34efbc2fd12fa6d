// MavorinCLI start-up and shut-down: the configuration first, then translation, then the main
// module; at exit the reverse, and the configuration is written back with its run counter one
// higher on every path (a failed requisites check included), because main always returns.
#include "cli/mainmodule.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/interruptsignals.h"
#include "shared/programconfig.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

using namespace Mavorin::Shared;
using Mavorin::Command::TMainModule;

namespace {

void ReportConfigErrors(const QStringList &errors) {
  if (errors.isEmpty())
    return;
  QString text = mvr::format(Tr("The configuration file %s has values that cannot be read; their "
                                "defaults are used:"),
                             TProgramConfig::ConfigFilePath());
  for (const QString &e : errors)
    text += QStringLiteral("\n  ") + e;
  std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

int Run(const QStringList &arguments) {
  // Taken once the run has its verdict, until the configuration is written as the session ends:
  // TERM, INT or HUP meanwhile no longer end the process by the signal, so the exit code stays
  // the verdict the run printed. (Made before the session, it goes after it.)
  std::optional<TInterruptScope> ending;
  // The command-line compiler changes no setting but the run counter (and a first-run language),
  // so at exit it keeps whatever the IDE saved meanwhile.
  TConfigSession config(TConfigSession::SaveMode::ExecCountOnly);
  TI18nModule i18n(config.Config());
  ReportConfigErrors(config.LoadErrors());
  TMainModule module;
  const int code = module.RequisitesPassed() ? module.Init(arguments) : 1;
  ending.emplace();
  return code;
}

} // namespace

int main(int argc, char **argv) {
  // A reader that goes away (MavorinCLI ... | head) must not kill the run before the
  // configuration is written; the lost lines are simply not shown.
  std::signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  try {
    return Run(QCoreApplication::arguments());
  } catch (const std::exception &e) {
    std::fprintf(stdout, " Failed.\n");
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stdout, " Failed.\n");
  }
  return 1;
}
