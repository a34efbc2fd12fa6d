// The project's before-build and after-build commands and the copy of the app icon.
#include "compiler/buildcommands.h"
#include "compiler/compilermodule.h"
#include "compiler/outputfiles.h"

#include "shared/format.h"
#include "shared/imageresizer.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace Mavorin::Shared {

QString ExpandBuildMacros(const QString &text, const QString &appPath, const QString &outputDir) {
  static const QRegularExpression re(QStringLiteral("\\$(APP_PATH|OUTPUT_DIR)\\$"),
                                     QRegularExpression::CaseInsensitiveOption);
  QString result;
  qsizetype from = 0;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    result += QStringView(text).mid(from, m.capturedStart() - from);
    result += m.captured(1).compare(QLatin1String("APP_PATH"), Qt::CaseInsensitive) == 0
                  ? appPath
                  : outputDir;
    from = m.capturedEnd();
  }
  result += QStringView(text).mid(from);
  return result;
}

QStringList BuildCommandArguments(const QString &command, const QString &appPath,
                                  const QString &outputDir) {
  QStringList args = QProcess::splitCommand(command.trimmed());
  for (QString &arg : args)
    arg = ExpandBuildMacros(arg, appPath, outputDir);
  return args;
}

QString TCompilerModule::ExpandBuildMacros(const QString &command) const {
  return Mavorin::Shared::ExpandBuildMacros(command, FCtx.AppFilePath, FCtx.OutputDirPath);
}

// The command line is split into program and arguments first and the macros are expanded
// inside each argument, so a path holding blanks or shell characters stays one argument; the
// program is started detached and the compile does not wait for it (it may run on after the
// compile has ended).
void TCompilerModule::RunBuildCommand(const QString &command, const QString &launching) {
  QStringList args = BuildCommandArguments(command, FCtx.AppFilePath, FCtx.OutputDirPath);
  if (args.isEmpty())
    return;
  const QString program = args.takeFirst();
  DoCompilerStatus(mvr::format("%s: %s", launching, program));
  if (!QProcess::startDetached(program, args, FCtx.AppDirPath))
    DoCompilerError(mvr::format(Tr("Can't launch the build command: %s"), program));
}

void TCompilerModule::RunBeforeBuild(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  RunBuildCommand(Xml::ReadText(app, QStringLiteral("BeforeBuild")),
                  Tr("Launching before build configured executable"));
}

void TCompilerModule::RunAfterBuild(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  RunBuildCommand(Xml::ReadText(app, QStringLiteral("AfterBuild")),
                  Tr("Launching after build configured executable"));
}

std::optional<TAppIconCopy> ChooseAppIcon(pugi::xml_node app, const TCompileContext &ctx,
                                          bool forCordova) {
  TAppIconCopy icon;
  icon.Source = TSysUtils::ExpandFileNameRelBaseDir(Xml::ReadText(app, QStringLiteral("Icon")),
                                                    ctx.AppDirPath);
  if (!QFileInfo(icon.Source).isFile()) {
    icon.Source = TProgramPaths::GetAppDefaultIconPath();
    if (!QFileInfo(icon.Source).isFile())
      return std::nullopt;
    icon.IsDefault = true;
  }
  icon.Target = ctx.OutputDirPath + (forCordova ? QStringLiteral("res/icon.png")
                                                : QStringLiteral("www/app/images/icon.png"));
  return icon;
}

void TCompilerModule::PrepareAppIcon(pugi::xml_node app, bool forCordova) {
  const std::optional<TAppIconCopy> icon = ChooseAppIcon(app, FCtx, forCordova);
  if (!icon) {
    DoCompilerStatus(QStringLiteral("Missing default icon. Reinstall Quenlix Mavorin!"));
    return;
  }
  if (icon->IsDefault)
    DoCompilerStatus(Tr("Non existing app icon. Use the default one."));
  if (forCordova) {
    QDir().mkpath(OutputPath(QStringLiteral("res")));
    DoCompilerStatus(icon->IsDefault ? Tr("Prepare the app icon for Phonegap")
                                     : QStringLiteral("Prepare the app icon for Cordova"));
  } else {
    DoCompilerStatus(Tr("Prepare the app icon for HTML5"));
  }
  if (FCtx.AppIconRefused) {
    DropAppIconCopies();
    return;
  }
  if (IconNeedsCopy(icon->Source, icon->Target)) {
    // A file that is no usable image (not an image, empty, more pixels than a source may have)
    // is refused as the generators would refuse it, named as the user chose it, once: no copy
    // of it is left in the output, where it would ship as the app's icon.
    if (IconResizer()->RefuseSource(icon->Source)) {
      FCtx.AppIconRefused = true;
      DropAppIconCopies();
      return;
    }
    if (!CopyOutputFile(icon->Source, icon->Target)) {
      // The images made from the icon read it where the user keeps it, not the copy that could
      // not be written: its one error says why.
      if (!forCordova)
        FCtx.AppIconSource = icon->Source;
      return;
    }
    FCtx.AppIconHasChanged = true;
  }
  if (!forCordova)
    FCtx.AppIconSource = icon->Source;
}

void TCompilerModule::DropAppIconCopies() {
  for (const char *copy : {"www/app/images/icon.png", "res/icon.png"})
    CompilerFiles::RemoveOutputFile(OutputPath(QString::fromLatin1(copy)));
}

QString TCompilerModule::AppIconImage() const {
  return FCtx.AppIconSource.isEmpty()
             ? FCtx.OutputDirPath + QStringLiteral("www/app/images/icon.png")
             : FCtx.AppIconSource;
}

bool IconNeedsCopy(const QString &source, const QString &target) {
  const QFileInfo s(source), t(target);
  if (t.exists() && t.lastModified() != s.lastModified())
    return true;
  const qint64 targetSize = t.exists() ? t.size() : -1;
  return s.size() != targetSize;
}

} // namespace Mavorin::Shared
