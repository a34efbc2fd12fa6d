#include "cli/mainmodule.h"

#include "cli/switches.h"

#include "shared/appplugins.h"
#include "shared/codeminimizer.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/interruptsignals.h"
#include "shared/programpaths.h"
#include "shared/requisites.h"
#include "shared/textfile.h"

#include "compiler/compilermodule.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>

namespace Mavorin::Command {

using namespace Mavorin::Shared;

namespace {

QString Hyphens(const QString &text) {
  return QString(text.size(), QLatin1Char('-'));
}

QString FormatElapsed(qint64 ms) {
  return QString::asprintf("%02lld:%02lld:%02lld.%03lld", ms / 3600000, (ms / 60000) % 60,
                           (ms / 1000) % 60, ms % 1000);
}

QStringList TextLines(const QString &text) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(breaks);
  // A text that ends with a line break has no empty line after it.
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

} // namespace

TMainModule::TMainModule() : requisites_(new TRequisitesModule) {
  requisites_->OnRequisiteError = [this](TRequisitesModule *) { RequisitesError(); };
  requisitesPassed_ = requisites_->CheckRequisites();
  if (!requisitesPassed_)
    return;
  plugins_ = std::make_unique<TAppPluginsModule>();
  AppPluginsModule = plugins_.get();
}

TMainModule::~TMainModule() {
  if (AppPluginsModule == plugins_.get())
    AppPluginsModule = nullptr;
  plugins_.reset();
  requisites_.reset();
}

void TMainModule::RequisitesError() {
  // A console program has no message box: the failure goes to stderr, stdout stays empty.
  const QString text = Tr("Fatal error") + QStringLiteral(": ") +
                       Tr("Quenlix Mavorin detect a problem with the program requisites and cannot "
                          "solve it. Please, reinstall Mavorin. The program cannot continue and "
                          "must be terminated now.");
  std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  std::fflush(stderr);
}

void TMainModule::WriteLine(const QString &text) {
  QByteArray out;
  for (const QString &line : TextLines(text))
    out += ' ' + line.toUtf8() + '\n';
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  std::fflush(stdout);
}

void TMainModule::WriteTimedLine(const QString &text) {
  WriteLine(
      mvr::format("%s :: %s", QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")), text));
}

void TMainModule::CompilerError(const QString &msg) {
  WriteTimedLine(msg);
}
void TMainModule::CompilerStatus(const QString &msg) {
  WriteTimedLine(msg);
}

void TMainModule::WriteBanner() {
  const QString title = mvr::format("Quenlix Mavorin CLI %s", kProgramVersion);
  WriteLine(QString());
  WriteLine(Hyphens(title));
  WriteLine(title);
  WriteLine(Hyphens(title));
  WriteLine(QString());
  WriteLine(QString());
}

void TMainModule::WriteFooter() {
  const QString notice = Tr("Thank you for using Quenlix Mavorin.");
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(Hyphens(notice));
  WriteLine(notice);
  WriteLine(Hyphens(notice));
  WriteLine(QString());
}

void TMainModule::WriteUsage(const QString &programName) {
  WriteLine(Tr("Usage:"));
  WriteLine(QString());
  WriteLine(mvr::format(Tr("%s \"app-path\" [/debug] [/minimize] "), programName));
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(Tr("app-path: Mandatory. The app project (*.mvr) file path."));
  WriteLine(QString());
  WriteLine(Tr("/debug: Optional. Use to include debug information."));
  WriteLine(QString());
  WriteLine(Tr("/minimize: Optional. Use to minimize the app JS and CSS."));
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(Tr("Abstract:"));
  WriteLine(QString());
  WriteLine(Tr("The Mavorin's CLI version can compile your apps in a batch way."));
  WriteLine(Tr("The compile configuration as well other options are directly taken from"));
  WriteLine(Tr("the provided app project file, which is the only required argument."));
}

int TMainModule::Init(const QStringList &arguments) {
  const TCommandLine line = ParseCommandLine(arguments);
  if (line.Version) {
    WriteLine(mvr::format("Quenlix Mavorin CLI %s", kProgramVersion));
    return 0;
  }
  const QFileInfo info(line.AppPath);
  const bool compile = !line.AppPath.isEmpty() && !line.Help && info.isFile();
  if (!compile && !line.AppPath.isEmpty() && !line.Help) {
    // Says why before the usage: a path that names nothing, or a folder, FIFO or device.
    const Shared::TMessage notAFile = Shared::ProjectNotAFile(line.AppPath);
    const QString reason = info.exists() ? Tr("Not a project file: %s") : Tr("File not found: %s");
    const QString said = notAFile.IsEmpty() ? mvr::format(reason, line.AppPath)
                                            : notAFile.Translated();
    std::fprintf(stderr, "%s\n", said.toUtf8().constData());
    std::fflush(stderr);
  }
  WriteBanner();
  // Ignored, as any other argument after the project path is, but said.
  for (const QString &unknown : line.Unknown)
    WriteLine(mvr::format(Tr("Unknown switch ignored: %s"), unknown));
  if (compile)
    return Compile(line.AppPath, line);
  const QString programName =
      QFileInfo(arguments.isEmpty() ? QStringLiteral("MavorinCLI") : arguments[0]).fileName();
  WriteUsage(programName);
  WriteFooter();
  // Only a person at a terminal can press Enter; scripts, CI and a request for help never wait.
  if (!line.Help && isatty(STDIN_FILENO)) {
    std::string input;
    std::getline(std::cin, input);
  }
  // Arguments without a project file are an error for a build script; no argument or a request
  // for help is not.
  return arguments.size() > 1 && !line.Help ? 1 : 0;
}

#ifdef MAVORIN_TEST_HOOKS
namespace {
// The command-line tests stop the code minimizer once it has minimized the first file: with the
// variable set to a file path, the program makes that file and waits there until it is told to
// end (at most ten minutes, however slowly the test runs).
void HoldForTests() {
  const QString announce = qEnvironmentVariable("MAVORIN_TEST_PAUSE_IN_MINIMIZE");
  if (announce.isEmpty() || QFileInfo::exists(announce))
    return;
  QFile mark(announce);
  if (!mark.open(QIODevice::WriteOnly))
    return;
  mark.close();
  for (int i = 0; i < 60000 && TInterruptScope::Received() == 0; ++i)
    QThread::msleep(10);
}
} // namespace
#endif

QString TMainModule::PrepareMinimizedOutput(const QString &outputDir, TMinimizedFiles &prepared) {
  WriteTimedLine(Tr("Preparing to minimize app CSS and JS code."));
  const QString files[] = {TProgramPaths::GetAppJSFilePath(outputDir),
                           TProgramPaths::GetAppFixedCSSFilePath(outputDir),
                           TProgramPaths::GetAppScaledCSSFilePath(outputDir)};
  for (const QString &file : files) {
    auto minimized = std::make_unique<TMinimizedFile>(file);
    const QString error = minimized->Report();
    if (!error.isEmpty()) {
      WriteMinimizerError(file, error);
      return error;
    }
    prepared.push_back(std::move(minimized));
#ifdef MAVORIN_TEST_HOOKS
    HoldForTests();
#endif
  }
  return QString();
}

QString TMainModule::CommitMinimizedOutput(TMinimizedFiles &prepared, const QString &error) {
  TMinimizedFiles files = std::move(prepared);
  for (const auto &file : files) {
    const QString failed = file->Commit();
    if (!failed.isEmpty()) {
      WriteMinimizerError(file->Path(), failed);
      return failed;
    }
  }
  if (error.isEmpty())
    WriteTimedLine(Tr("App CSS and JS code has been minimized."));
  return error;
}

void TMainModule::WriteMinimizerError(const QString &file, const QString &error) {
  // The tool's report may be only a stack trace (a full disk, say): the line names the file.
  WriteTimedLine(mvr::format("%s %s", Tr("Code minimizer error:"), file));
  WriteLine(QString());
  WriteLine(error);
}

int TMainModule::Compile(const QString &appPath, const TCommandLine &line) {
  const QFileInfo appFile(appPath);
  const QString outputDir = appFile.absolutePath() + QStringLiteral("/compiled/");
  QElapsedTimer elapsed;
  elapsed.start();
  WriteTimedLine(QStringLiteral("Compilation starts."));

  bool success = false;
  bool appInPlace = false;
  QString minimizeError;
  TMinimizedFiles prepared;
  // TERM, INT and HUP (kill, Ctrl+C, a closed terminal) stop the compile as a cancel does: it
  // puts the previous app back and lets the output folder go before the program ends.
  TInterruptScope interrupts;
  try {
    TCompilerModule compiler;
    compiler.SetInDebugMode(line.Debug);
    compiler.OnCompilerError = [this](TCompilerModule *, const QString &msg) {
      CompilerError(msg);
    };
    compiler.OnCompilerStatus = [this](TCompilerModule *, const QString &msg, bool &) {
      CompilerStatus(msg);
    };
    // The minimizer rewrites the compiled files while the compile still holds the output folder:
    // a compile started meanwhile is refused as it is during the compile. Its results take the
    // files' places while the previous app is still aside: a compile ended while the minimizer
    // runs, or killed between two of its files, leaves the previous app.
    if (line.Minimize) {
      compiler.OnCompiled = [this, &outputDir, &minimizeError, &prepared](TCompilerModule *) {
        minimizeError = PrepareMinimizedOutput(outputDir, prepared);
      };
      compiler.OnPutInPlace = [this, &minimizeError, &prepared](TCompilerModule *) {
        minimizeError = CommitMinimizedOutput(prepared, minimizeError);
      };
    }
    compiler.SetInCommandLineMode(true);
    compiler.CompileFromFile(appFile.absoluteFilePath(), outputDir);
    prepared.clear(); // results that were not put in place
    // Every stage ran and none of them reported an error.
    success = compiler.Success() && compiler.ErrorCount() == 0;
    appInPlace = compiler.AppInPlace();
  } catch (const std::exception &e) {
    success = false;
    WriteTimedLine(QString::fromUtf8(e.what()));
  } catch (...) {
    success = false;
  }

  const int interrupted = TInterruptScope::Received();
  if (interrupted != 0) {
    WriteTimedLine(mvr::format(Tr("Interrupted by %s."),
                               QString::fromLatin1(TInterruptScope::Name(interrupted))));
    // The verdict says which app is on disk: a signal that came once the new app stood took
    // nothing back.
    if (appInPlace)
      WriteTimedLine(Tr("The signal came after the new app was in place: the new app is kept."));
  }
  const bool failed =
      !success || !minimizeError.isEmpty() || (interrupted != 0 && !appInPlace);
  WriteLine(QString());
  WriteTimedLine(failed ? Tr("Failed.") : Tr("Success."));
  WriteLine(QString());
  WriteLine(mvr::format(Tr("Elapsed time: %s"), FormatElapsed(elapsed.elapsed())));
  WriteFooter();
  return failed ? 1 : 0;
}

} // namespace Mavorin::Command
