#pragma once
// The console front end: checks the requisites, loads the plug-ins, compiles the project named
// by the first argument that is not a switch (cli/switches.h) into the "compiled" folder beside
// it, optionally minimizes the app's script and style files, and prints timed progress lines. Every
// console line starts with one blank; progress lines read "hh:mm:ss.zzz :: text".
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>
#include "shared/programinfo.h"

namespace Mavorin::Shared {
class TRequisitesModule;
class TAppPluginsModule;
class TCompilerModule;
class TMinimizedFile;
} // namespace Mavorin::Shared

namespace Mavorin::Command {

struct TCommandLine;
using Mavorin::Shared::kProgramVersion;

class TMainModule {
public:
  // Runs the requisites check (a failure is shown on stderr) and, when it passes, loads the
  // installed plug-ins.
  TMainModule();
  ~TMainModule();
  TMainModule(const TMainModule &) = delete;
  TMainModule &operator=(const TMainModule &) = delete;

  bool RequisitesPassed() const { return requisitesPassed_; }

  // The whole run; arguments as the process got them (the program path first). Returns the
  // exit code.
  int Init(const QStringList &arguments);

  void RequisitesError();

private:
  void CompilerError(const QString &msg);
  void CompilerStatus(const QString &msg);
  void WriteLine(const QString &text);
  void WriteTimedLine(const QString &text);
  void WriteBanner();
  void WriteFooter();
  void WriteUsage(const QString &programName);
  int Compile(const QString &appPath, const TCommandLine &line);
  using TMinimizedFiles = std::vector<std::unique_ptr<Shared::TMinimizedFile>>;
  // Minimizes app.js, fixed.css and scaled.css of the output folder into results beside them
  // (`prepared`, the files unchanged), stopping at the first failure, which it reports; returns
  // the minimizer's report of that failure (empty: all minimized).
  QString PrepareMinimizedOutput(const QString &outputDir, TMinimizedFiles &prepared);
  // Puts the prepared results in the files' places, stopping at the first that cannot take its
  // place, and says how it went; returns that failure, else `error` (the preparation's).
  QString CommitMinimizedOutput(TMinimizedFiles &prepared, const QString &error);
  // "Code minimizer error:" naming the file, then the minimizer's report.
  void WriteMinimizerError(const QString &file, const QString &error);

  std::unique_ptr<Shared::TRequisitesModule> requisites_;
  std::unique_ptr<Shared::TAppPluginsModule> plugins_;
  bool requisitesPassed_ = false;
};

} // namespace Mavorin::Command
