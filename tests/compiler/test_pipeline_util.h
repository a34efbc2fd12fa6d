#pragma once
// Helpers of the compiler tests: fixture projects copied into a temporary folder, a compile
// that records every event, and an App element parsed from a snippet.
#include "compiler/compilermodule.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace Mavorin::Shared {
// The compile context of a module, for tests that run one stage on a prepared context.
struct TCompilerModuleProbe {
  TCompilerModule &m;
#define MAVORIN_PROBE_FIELD(name, member)                                                          \
  auto &name() { return m.member; }
  MAVORIN_PROBE_FIELD(FAppDirPath, FCtx.AppDirPath)
  MAVORIN_PROBE_FIELD(FAppFilePath, FCtx.AppFilePath)
  MAVORIN_PROBE_FIELD(FAppHeight, FCtx.AppHeight)
  MAVORIN_PROBE_FIELD(FAppWidth, FCtx.AppWidth)
  MAVORIN_PROBE_FIELD(FAppJavascript, FCtx.AppJavascript)
  MAVORIN_PROBE_FIELD(FAppLangsJavascript, FCtx.AppLangsJavascript)
  MAVORIN_PROBE_FIELD(FAppViewsDirPath, FCtx.AppViewsDirPath)
  MAVORIN_PROBE_FIELD(FCacheDir, FCtx.CacheDir)
  MAVORIN_PROBE_FIELD(FOutputDirPath, FCtx.OutputDirPath)
  MAVORIN_PROBE_FIELD(FTemplateDirPath, FCtx.TemplateDirPath)
  MAVORIN_PROBE_FIELD(FViewFixedStyle, FCtx.ViewFixedStyle)
  MAVORIN_PROBE_FIELD(FViewScaledStyle, FCtx.ViewScaledStyle)
  MAVORIN_PROBE_FIELD(FXMLDoc, FXMLDoc)
  MAVORIN_PROBE_FIELD(FViewDocs, FCtx.ViewDocs)
  MAVORIN_PROBE_FIELD(FViewLoadFailed, FCtx.ViewLoadFailed)
  MAVORIN_PROBE_FIELD(FReportedErrors, FCtx.ReportedErrors)
#undef MAVORIN_PROBE_FIELD
};
} // namespace Mavorin::Shared

namespace Mavorin::Test {

inline Shared::TCompilerModuleProbe Probe(Shared::TCompilerModule &m) {
  return Shared::TCompilerModuleProbe{m};
}

using Shared::TCompilerModule;

// Copies tests/fixtures/compiler/projects/<name> into <dir>/<name>/ and returns the project file.
inline QString CopyProject(const TempDir &dir, const QString &name, const QString &file) {
  const QString target = dir.Path() + name;
  EXPECT_TRUE(Shared::TSysUtils::CopyDirectoryContents(
      FixturePath(QStringLiteral("compiler/projects/") + name), target));
  return target + QChar('/') + file;
}

inline QString TestTemplate() {
  return FixturePath(QStringLiteral("compiler/template"));
}

struct TCompileRun {
  QStringList statuses, details, errors;
  bool success = false, cancelled = false;
};

struct TCompileOptions {
  bool debug = false;
  bool commandLine = false;
  QString templateDir;                           // empty: the fixture template
  std::function<bool(const QString &)> cancelOn; // true: cancel in that status line
};

inline TCompileRun Compile(const QString &project, const QString &output,
                           const TCompileOptions &options = {}) {
  TCompileRun run;
  TCompilerModule m;
  m.SetInDebugMode(options.debug);
  m.SetInCommandLineMode(options.commandLine);
  m.SetTemplateDir(options.templateDir.isEmpty() ? TestTemplate() : options.templateDir);
  m.OnCompilerError = [&](TCompilerModule *, const QString &e) { run.errors << e; };
  m.OnCompilerStatus = [&](TCompilerModule *, const QString &s, bool &cancel) {
    run.statuses << s;
    if (options.cancelOn && options.cancelOn(s))
      cancel = true;
  };
  m.OnCompilerStatusEx = [&](TCompilerModule *, const QString &s, bool &) { run.details << s; };
  m.CompileFromFile(project, output);
  run.success = m.Success();
  run.cancelled = m.Cancelled();
  return run;
}

// Text of a written output file (BOM dropped, CR LF kept).
inline QString ReadOut(const QString &path) {
  QByteArray b = ReadBytes(path);
  if (b.startsWith("\xEF\xBB\xBF"))
    b.remove(0, 3);
  return QString::fromUtf8(b);
}

// `node --check` on a script; returns the checker's message, empty when it passes.
inline QString NodeCheck(const QString &path) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("node"), {QStringLiteral("--check"), path});
  if (!p.waitForFinished(Mavorin::Test::kHangGuardMs))
    return QStringLiteral("node did not finish");
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QString::fromUtf8(p.readAll()) + QStringLiteral(" (exit code ") +
           QString::number(p.exitCode()) + QChar(')');
  return QString();
}

// A project document held for stage tests: Load("<App>...</App>") parses the snippet inside
// a Mavorin root into the module's document and returns the App element.
inline pugi::xml_node LoadApp(TCompilerModule &m, const QString &appXml) {
  const QByteArray bytes = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin>") +
                            appXml + QStringLiteral("</Mavorin>"))
                               .toUtf8();
  QString error;
  EXPECT_TRUE(Shared::Xml::ParseBytes(Probe(m).FXMLDoc(), bytes, &error)) << error.toStdString();
  return m.AppNode();
}

} // namespace Mavorin::Test
