// The Cordova signing and Electron JSON files and the batch and shell scripts that drive the
// Apache Cordova tools.
#include "compiler/appscript.h"
#include "compiler/compilermodule.h"
#include "compiler/cordova.h"
#include "compiler/outputfiles.h"

#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QFile>
#include <QFileInfo>

namespace Mavorin::Shared {

namespace {

// The version printed in the script headers.
const char *const kVersion = kProgramVersion;

// Routes text through the compiler's translation.
QString Tr(const char *text) {
  return TCompilerModule::Tr(text);
}

} // namespace

// `secret` makes the file readable by its owner only. A file error is reported through
// DoAppFileError and not rethrown, so one failing file does not stop the remaining files or
// scripts.
void TCordovaBuilder::WriteJson(const QString &name, const QStringList &lines, bool secret,
                                const QString &lineEnd) {
  TextWriteOptions options;
  options.lineEnd = lineEnd;
  options.ownerOnly = secret;
  try {
    WriteTextFile(m.OutputPath(name), lines.join(lineEnd), options);
  } catch (const EFileError &e) {
    m.DoAppFileError(e.What());
  }
}

// ---- Signing and Electron files -------------------------------------------------------------

void TCordovaBuilder::GenerateAndroidSignJson() {
  // When both keystore paths are empty this returns before the removal below, so an
  // android_sign.json from an earlier compile is not removed. WriteBatchFile later tests whether
  // that file exists.
  const QString debugPath = Text("Cordova/Android/DebugSignKeystorePath");
  const QString releasePath = Text("Cordova/Android/ReleaseSignKeystorePath");
  if (debugPath.isEmpty() && releasePath.isEmpty())
    return;
  CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("android_sign.json")));
  m.DoCompilerStatus(Tr("Writing the Cordova's signing JSON for Android"));
  // Reads a setting and escapes it for use inside a JSON string.
  auto v = [&](const char *path) { return JsonEscape(Text(path)); };
  // The keystore path is expanded before escaping. The last member has no trailing comma, so the
  // block can close the object directly.
  auto block = [&](const QString &path, const char *pass, const char *alias, const char *keyPass) {
    return QStringList{
        mvr::format("      \"keystore\": \"%s\",", JsonEscape(ExpandPath(path))),
        mvr::format("      \"storePassword\": \"%s\",", v(pass)),
        mvr::format("      \"alias\": \"%s\",", v(alias)),
        mvr::format("      \"password\": \"%s\"", v(keyPass)),
    };
  };
  // The JSON is built line by line with its commas placed by hand. The debug object closes with
  // "}," because the release object always follows.
  QStringList lines{"{", "  \"android\": {", "    \"debug\": {"};
  lines << block(debugPath, "Cordova/Android/DebugSignKeystorePass",
                 "Cordova/Android/DebugSignPrivateKeyAlias",
                 "Cordova/Android/DebugSignPrivateKeyPass");
  lines << "    },"
        << "    \"release\": {";
  lines << block(releasePath, "Cordova/Android/ReleaseSignKeystorePass",
                 "Cordova/Android/ReleaseSignPrivateKeyAlias",
                 "Cordova/Android/ReleaseSignPrivateKeyPass");
  lines << "    }"
        << "  }"
        << "}";
  // Signing passwords are written, so the file is kept owner-only.
  WriteJson(QStringLiteral("android_sign.json"), lines, true);
}

void TCordovaBuilder::GenerateIosSignJson() {
  // Unlike the Android file, the old file is removed before the early return, so ios_sign.json
  // exists only when this compile writes it.
  CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("ios_sign.json")));
  const QString identity = Text("Cordova/IOS/DebugSignCodeIdentity");
  if (identity.isEmpty())
    return;
  m.DoCompilerStatus(Tr("Writing the Cordova's signing JSON for iOS"));
  // Each build-flag line becomes one array string, and every one but the last gets a comma. Flags
  // "a" and "b" on two lines give "a", then "b".
  auto block = [](const QString &codeIdentity, const QString &team, const QString &packageType,
                  const QString &flags) {
    QStringList lines{
        mvr::format("      \"codeSignIdentity\": \"%s\",", JsonEscape(codeIdentity)),
        mvr::format("      \"developmentTeam\": \"%s\",", JsonEscape(team)),
        mvr::format("      \"packageType\": \"%s\",", JsonEscape(packageType)),
        QStringLiteral("      \"buildFlag\": ["),
    };
    const QStringList flagLines = SplitLines(flags);
    for (qsizetype i = 0; i < flagLines.size(); ++i)
      lines << mvr::format(i + 1 < flagLines.size() ? "        \"%s\"," : "        \"%s\"",
                           JsonEscape(flagLines[i]));
    lines << QStringLiteral("      ]");
    return lines;
  };
  QStringList lines{"{", "  \"ios\": {", "    \"debug\": {"};
  lines << block(identity, Text("Cordova/IOS/DebugSignDevTeam"),
                 Text("Cordova/IOS/DebugSignPackageType"),
                 CData("Cordova/IOS/DebugSignBuildFlags"));
  lines << "    },"
        << "    \"release\": {";
  lines << block(Text("Cordova/IOS/ReleaseSignCodeIdentity"),
                 Text("Cordova/IOS/ReleaseSignDevTeam"), Text("Cordova/IOS/ReleaseSignBuildFlags"),
                 CData("Cordova/IOS/ReleaseSignCodeIdentity"));
  lines << "    }"
        << "  }"
        << "}";
  // Uses the same ShellEOL setting as the shell scripts: 0 gives LF, any other value CR.
  const int eol = Xml::ReadInt(cordova_.child("Config"), QStringLiteral("ShellEOL"), 0);
  WriteJson(QStringLiteral("ios_sign.json"), lines, true,
            eol == 0 ? QStringLiteral("\n") : QStringLiteral("\r"));
}

void TCordovaBuilder::GenerateElectronSettingsJson() {
  CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("electron_settings.json")));
  m.DoCompilerStatus(QStringLiteral("Writing the Cordova settings file for Electron"));
  // The stored settings are split and joined again so their line ends are uniform.
  QString settings = JoinLines(SplitLines(CData("Cordova/Electron/Settings")));
  // Only when the stored settings are blank is the default settings file read. If that file is
  // missing too, the blank text is written as it is.
  if (Xml::Trim(settings).isEmpty()) {
    const QString fallback = TProgramPaths::GetDefaultElectronSettingJsonPath();
    if (QFileInfo(fallback).isFile())
      settings = m.ReadTextFile(fallback);
  }
  m.WriteOutputFile(QStringLiteral("electron_settings.json"), settings);
}

void TCordovaBuilder::GenerateElectronWinBuildJson() {
  CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("electron_win_build.json")));
  // Paths are expanded before the isFile checks, so a certificate is only signed with when the
  // expanded path names an existing file.
  const QString debugPath = ExpandPath(Text("Cordova/Electron/DebugWindowsSignCertFilePath"));
  const QString releasePath = ExpandPath(Text("Cordova/Electron/ReleaseWindowsSignCertFilePath"));
  m.DoCompilerStatus(QStringLiteral("Writing the Cordova's Electron build JSON for Windows"));
  const bool dw = QFileInfo(debugPath).isFile(), rw = QFileInfo(releasePath).isFile();
  QStringList lines{"{", "  \"electron\": {", "    \"windows\": {",
                    "      \"package\": [\"nsis\"],"};
  // The arch line gets a trailing comma only when a signing object follows it.
  lines << (dw || rw ? QStringLiteral("      \"arch\": [\"x64\", \"ia32\"],")
                     : QStringLiteral("      \"arch\": [\"x64\", \"ia32\"]"));
  if (dw || rw) {
    lines << "      \"signing\": {";
    if (dw) {
      lines << "        \"debug\": {"
            << mvr::format("          \"certificateFile\": \"%s\",", JsonEscape(debugPath))
            << mvr::format("          \"certificatePassword\": \"%s\"",
                           JsonEscape(Text("Cordova/Electron/DebugWindowsSignCertPassword")))
            << (rw ? "        }," : "        }");
    }
    if (rw) {
      lines << "        \"release\": {"
            << mvr::format("          \"certificateFile\": \"%s\",", JsonEscape(releasePath))
            << mvr::format("          \"certificatePassword\": \"%s\"",
                           JsonEscape(Text("Cordova/Electron/ReleaseWindowsSignCertPassword")))
            << "        }";
    }
    lines << "      }";
  }
  lines << "    }"
        << "  }"
        << "}";
  WriteJson(QStringLiteral("electron_win_build.json"), lines, true);
}

void TCordovaBuilder::GenerateElectronMacBuildJson() {
  CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("electron_mac_build.json")));
  m.DoCompilerStatus(QStringLiteral("Writing the Cordova's Electron build JSON for Mac OS"));
  // Builds the setting name from its parts. For example "Debug" and "Entitlements" read
  // Cordova/Electron/SignMacDebugEntitlements.
  auto v = [&](const QString &kind, const char *what) {
    return JsonEscape(Text(("Cordova/Electron/SignMac" + kind + what).toLatin1().constData()));
  };
  // A kind gets a signing object only when its escaped entitlements are non-empty.
  const bool md = !v("Debug", "Entitlements").isEmpty();
  const bool mr = !v("Release", "Entitlements").isEmpty();
  const bool ms = !v("Store", "Entitlements").isEmpty();
  const bool any = md || mr || ms;
  QStringList lines{"{", "  \"electron\": {", "    \"mac\": {"};
  lines << (any ? QStringLiteral("      \"package\": [\"dmg\", \"mas\", \"mas-dev\"],")
                : QStringLiteral("      \"package\": [\"dmg\", \"mas\", \"mas-dev\"]"));
  // `more` decides the comma after the object. With only debug and store set, debug gets "},"
  // because mr || ms is true, and store gets "}". The store object has no requirements line.
  auto block = [&](const QString &kind, const char *key, bool requirements, bool more) {
    lines << mvr::format("        \"%s\": {", QString::fromLatin1(key))
          << mvr::format("          \"entitlements\": \"%s\",", v(kind, "Entitlements"))
          << mvr::format("          \"entitlementsInherit\": \"%s\",",
                         v(kind, "EntitlementsInherit"))
          << mvr::format("          \"identity\": \"%s\",", v(kind, "Identity"));
    if (requirements)
      lines << mvr::format("          \"requirements\": \"%s\",", v(kind, "Requirements"));
    lines << mvr::format("          \"provisioningProfile\": \"%s\"", v(kind, "Provisioning"))
          << (more ? "        }," : "        }");
  };
  if (any) {
    lines << "      \"signing\": {";
    if (md)
      block("Debug", "debug", true, mr || ms);
    if (mr)
      block("Release", "release", true, ms);
    if (ms)
      block("Store", "store", false, false);
    lines << "      }";
  }
  lines << "    }"
        << "  }"
        << "}";
  WriteJson(QStringLiteral("electron_mac_build.json"), lines, true);
}

// ---- Batch files ----------------------------------------------------------------------------

void TCordovaBuilder::GenerateBatchFiles() {
  // Every platform flag defaults to false; with none set, no JSON file or batch file is written.
  const bool ios = Bool("Cordova/Platforms/IOS", false);
  const bool electron = Bool("Cordova/Platforms/Electron", false);
  const bool android = Bool("Cordova/Platforms/Android", false);
  const bool windows = Bool("Cordova/Platforms/Windows", false);
  const bool browser = Bool("Cordova/Platforms/Browser", false);
  if (!ios && !electron && !android && !windows && !browser)
    return;
  // The JSON files are written before the scripts because WriteBatchFile and WriteShellFile test
  // whether android_sign.json and ios_sign.json exist when choosing their build commands.
  if (android)
    GenerateAndroidSignJson();
  if (electron) {
    GenerateElectronSettingsJson();
    GenerateElectronWinBuildJson();
    GenerateElectronMacBuildJson();
  }
  if (ios)
    GenerateIosSignJson();
  m.DoCompilerStatus(Tr("Preparing the batch files for Cordova"));
  // iOS gets one batch file, built with k 1; its name does not depend on k. Windows gets only
  // debug and release, and Electron gets no simulate file.
  if (ios)
    WriteBatchFile("ios", "iOS", 1);
  if (electron)
    for (int k : {0, 1, 2})
      WriteBatchFile("electron", "Electron", k);
  if (android)
    for (int k : {0, 1, 2, 3})
      WriteBatchFile("android", "Android", k);
  if (windows)
    for (int k : {1, 2})
      WriteBatchFile("windows", "Windows", k);
  if (browser)
    for (int k : {0, 1, 2, 3})
      WriteBatchFile("browser", "Browser", k);
}

void TCordovaBuilder::WriteBatchFile(const QString &p, const QString &d, int k) {
  // A cancel returns without a status or file, and each later call does the same.
  if (m.CheckCancelled())
    return;
  QString fileName;
  if (p == QLatin1String("ios")) {
    // The %s is filled with p at the end, giving cordova_ios.bat.
    fileName = QStringLiteral("cordova_%s.bat");
    m.DoCompilerStatus(mvr::format(Tr("Prepare batch file for %s"), d));
  } else {
    static const char *const names[] = {"cordova_%s_run.bat", "cordova_%s_debug.bat",
                                        "cordova_%s_release.bat", "cordova_%s_simulate.bat"};
    // k must be 0 to 3 to index this table.
    fileName = QString::fromLatin1(names[k]);
    switch (k) {
    case 0:
      m.DoCompilerStatus(mvr::format(Tr("Prepare batch file (run) for %s"), d));
      break;
    case 1:
      m.DoCompilerStatus(mvr::format(Tr("Prepare batch file (debug) for %s"), d));
      break;
    case 2:
      m.DoCompilerStatus(mvr::format(Tr("Prepare batch file (release) for %s"), d));
      break;
    default:
      m.DoCompilerStatus(mvr::format(QStringLiteral("Prepare batch file (simulate) for %s"), d));
    }
  }
  const QString url = QString::fromLatin1(kMakerUrl);
  QStringList l;
  l << "" << mvr::format(Tr("REM Created with Quenlix Mavorin v%s"), kVersion)
    << mvr::format(Tr("REM More information at %s"), url) << ""
    << "@ECHO OFF"
    << "CLS"
    << ""
    << "REM Set this directory as the current one"
    << "CD %~dp0"
    << ""
    << "ECHO." << mvr::format(Tr("ECHO Created with Quenlix Mavorin v%s"), kVersion) << "ECHO."
    << mvr::format(Tr("ECHO More information at %s"), url) << "ECHO.";
  // Ensures a trailing backslash so the appended "bin\" forms a path. For example "C:\ant" becomes
  // "C:\ant\" and PATH gains "C:\ant\bin\".
  auto withBackslash = [](const QString &v) { return v.endsWith('\\') ? v : v + QChar('\\'); };
  const QString ant = Text("Cordova/Paths/AntHome"), java = Text("Cordova/Paths/JavaHome"),
                androidHome = Text("Cordova/Paths/AndroidHome");
  if (!ant.isEmpty())
    l << "" << Tr("REM Set your provided Ant home path variable")
      << mvr::format("SET ANT_HOME=%s", withBackslash(ant)) << "SET PATH=%PATH%;%ANT_HOME%bin\\";
  if (!java.isEmpty())
    l << "" << Tr("REM Set your provided Java home path variable")
      << mvr::format("SET JAVA_HOME=%s", withBackslash(java)) << "SET PATH=%PATH%;%JAVA_HOME%bin\\";
  if (!androidHome.isEmpty())
    l << "" << Tr("REM Set your provided Android home path variable")
      << mvr::format("SET ANDROID_HOME=%s", withBackslash(androidHome))
      << "SET PATH=%PATH%;%ANDROID_HOME%platform-tools\\";
  // The user's commands are inserted as one text, without the splitting and trimming the shell
  // version applies; an empty setting adds nothing.
  auto userBlock = [&](const char *path, const char *comment) {
    const QString text = CData(path);
    if (!text.isEmpty())
      l << "" << Tr(comment) << text;
  };
  userBlock("Cordova/Config/BatchStart", "REM Adding your Batch start commands to be executed");
  // The Electron CLI reads build.json, so the Windows build file is copied under that name; errors
  // from COPY are discarded.
  if (p == QLatin1String("electron"))
    l << ""
      << "REM Rename electron_win_build.json to build.json for Electron"
      << "COPY electron_win_build.json build.json > nul 2> nul";
  l << "" << mvr::format(Tr("REM Add the %s platform for our app"), d);
  // A version is read only for Android and iOS. Electron always gets @latest, and an empty version
  // adds the platform unpinned.
  QString version;
  if (p == QLatin1String("android"))
    version = Text("Cordova/Android/CordovaVersion");
  else if (p == QLatin1String("ios"))
    version = Text("Cordova/IOS/CordovaVersion");
  if (p == QLatin1String("electron"))
    l << mvr::format("CALL cordova platform add %s@latest", p);
  else if (!version.isEmpty())
    l << mvr::format("CALL cordova platform add %s@%s", p, version);
  else
    l << mvr::format("CALL cordova platform add %s", p);
  userBlock("Cordova/Config/BatchAfter", "REM Adding your Batch after commands to be executed");
  // Plug-ins.
  for (const QString &line : CustomPluginLines(CData("Cordova/Plugins/Custom")))
    l << "" << mvr::format(Tr("REM Add the custom \"%s\" plugin for our app"), line)
      << mvr::format("CALL cordova plugin add %s", line);
  if (p == QLatin1String("android") || p == QLatin1String("electron") ||
      p == QLatin1String("amazon-fireos"))
    l << "" << Tr("REM Add the Whitelist plugin for our app")
      << "CALL cordova plugin add cordova-plugin-whitelist";
  // Only plug-ins whose flag is set are added. `translated` decides whether the comment goes
  // through translation; the package name never does.
  for (const TCordovaPluginDef &def : CordovaScriptPlugins()) {
    if (!Bool(("Cordova/Plugins/" + QString::fromLatin1(def.flag)).toLatin1().constData(), false))
      continue;
    const QString comment =
        mvr::format("REM Add the %s plugin for our app", QString::fromLatin1(def.name));
    l << "" << (def.translated ? TCompilerModule::Tr(comment.toUtf8().constData()) : comment)
      << mvr::format("CALL cordova plugin add %s", QString::fromLatin1(def.package));
  }
  if (p == QLatin1String("android") || p == QLatin1String("blackberry10") ||
      p == QLatin1String("windows") || p == QLatin1String("wp8"))
    l << "" << Tr("REM Add the Splashscreen plugin for our app")
      << "CALL cordova plugin add cordova-plugin-splashscreen";
  // Only the non-iOS files get run, build or simulate steps; the iOS batch file ends after its
  // plug-ins.
  if (p != QLatin1String("ios")) {
    l << "";
    const QString signFile = m.OutputPath(QStringLiteral("android_sign.json"));
    // The signing config is passed only for Android, and only when android_sign.json exists in the
    // output folder at this moment.
    const bool s = p == QLatin1String("android") && QFileInfo::exists(signFile);
    const QString debugBuild =
        s ? mvr::format("CALL cordova build %s --buildConfig \"%s\"", p, signFile)
          : mvr::format("CALL cordova build %s", p);
    switch (k) {
    case 0:
      l << mvr::format(Tr("REM Run our app for the %s platform"), d);
      if (s)
        l << mvr::format("CALL cordova run %s --buildConfig \"%s\"", p, signFile);
      else if (p == QLatin1String("electron"))
        l << mvr::format("CALL cordova run %s --nobuild", p);
      else
        l << mvr::format("CALL cordova run %s", p);
      // The logcat lines follow the run command for every platform except Electron and the
      // browser.
      if (p != QLatin1String("electron") && p != QLatin1String("browser"))
        l << "" << Tr("REM Prepare the debug console to receive information")
          << "CALL adb logcat -c"
          << "CALL adb logcat | findstr \"Web Console\"";
      break;
    case 1:
      l << mvr::format(Tr("REM Debug our app for the %s platform"), d) << debugBuild;
      break;
    case 2:
      // The Windows release build takes the architecture setting, with x86 when it is empty.
      if (p == QLatin1String("windows"))
        l << mvr::format("CALL cordova build %s --release --arch=%s", p,
                         Text("Cordova/Windows/ArchitectureType", QStringLiteral("x86")));
      else if (s)
        l << mvr::format("CALL cordova build %s --release --buildConfig \"%s\"", p, signFile);
      else
        l << mvr::format("CALL cordova build %s --release", p);
      break;
    default:
      l << mvr::format(Tr("REM Simulate our app for the %s platform"), d) << debugBuild << ""
        << "REM Run Apache Cordova simulate (install if needed: npm install -g cordova-simulate)"
        << mvr::format("CALL simulate %s", p);
    }
  }
  userBlock("Cordova/Config/BatchEnd", "REM Adding your Batch end commands to be executed");
  l << "" << Tr("REM Pause the script execution, so we can view the script results") << "PAUSE";
  // The lines are joined with CR and written under the name formatted with p, for example
  // cordova_android_debug.bat.
  m.WriteOutputFile(mvr::format(fileName, p), l.join(QChar('\r')));
}

// ---- Shell files ----------------------------------------------------------------------------

void TCordovaBuilder::GenerateShellFiles() {
  const bool ios = Bool("Cordova/Platforms/IOS", false);
  const bool electron = Bool("Cordova/Platforms/Electron", false);
  if (!ios && !electron)
    return;
  const int eolSetting = Xml::ReadInt(cordova_.child("Config"), QStringLiteral("ShellEOL"), 0);
  // ShellEOL 0 selects LF, any other value CR. The same rule is used for ios_sign.json.
  const QString eol = eolSetting == 0 ? QStringLiteral("\n") : QStringLiteral("\r");
  if (ios) {
    m.DoCompilerStatus(QStringLiteral("Preparing the shell files for iOS"));
    // iOS gets only debug and release shell files; Electron gets run, debug and release.
    for (int k : {1, 2})
      WriteShellFile("ios", "iOS", k, eol);
  }
  if (electron) {
    m.DoCompilerStatus(QStringLiteral("Preparing the shell files for Electron"));
    for (int k : {0, 1, 2})
      WriteShellFile("electron", "Electron", k, eol);
  }
}

void TCordovaBuilder::WriteShellFile(const QString &p, const QString &d, int k,
                                     const QString &eol) {
  // k indexes both tables, so it must be 0 to 3.
  static const char *const names[] = {"cordova_%s_run.sh", "cordova_%s_debug.sh",
                                      "cordova_%s_release.sh", "cordova_%s_simulate.sh"};
  static const char *const statuses[] = {
      "Prepare shell file (run) for %s", "Prepare shell file (debug) for %s",
      "Prepare shell file (release) for %s", "Prepare shell file (simulate) for %s"};
  const QString fileName = mvr::format(QString::fromLatin1(names[k]), p);
  m.DoCompilerStatus(mvr::format(QString::fromLatin1(statuses[k]), d));
  const QString url = QString::fromLatin1(kMakerUrl);
  QStringList l;
  l << "#!/bin/sh"
    << "" << mvr::format("# Created with Quenlix Mavorin v%s", kVersion)
    << mvr::format(Tr("# More information at %s"), url) << ""
    << mvr::format("# Maybe you need to set exec permissions to this script with \"chmod +x %s\"",
                   fileName)
    << ""
    << "echo \"\"" << mvr::format("echo \"Created with Quenlix Mavorin v%s\"", kVersion)
    << "echo \"\"" << mvr::format(Tr("echo \"More information at %s\""), url) << "echo \"\"";
  // Unlike the batch version, the user's text is split into lines and each line is trimmed before
  // it is added.
  auto userBlock = [&](const char *path, const char *comment) {
    const QString text = CData(path);
    if (text.isEmpty())
      return;
    l << "" << QString::fromLatin1(comment);
    for (const QString &line : SplitLines(text))
      l << Xml::Trim(line);
  };
  userBlock("Cordova/Config/ShellStart", "# Adding your Shell start commands to be executed");
  const bool ios = p == QLatin1String("ios");
  if (ios) {
    const QString version = Text("Cordova/IOS/CordovaVersion");
    l << "" << Tr("# Add the iOS platform for our app")
      << (version.isEmpty() ? QStringLiteral("cordova platform add ios")
                            : mvr::format("cordova platform add ios@%s", version));
  } else {
    // The Electron CLI reads build.json, so the Mac build file is copied under that name, with
    // errors silenced.
    l << ""
      << "# Rename electron_mac_build.json to build.json for Electron"
      << "cp electron_mac_build.json build.json 2>/dev/null"
      << ""
      << "# Add the Electron platform for our app"
      << "cordova platform add electron@latest";
  }
  userBlock("Cordova/Config/ShellAfter", "# Adding your Shell after commands to be executed");
  // Custom plug-ins are added without a comment line before each one.
  for (const QString &line : CustomPluginLines(CData("Cordova/Plugins/Custom")))
    l << QStringLiteral("cordova plugin add ") + line;
  for (const TCordovaPluginDef &def : CordovaScriptPlugins()) {
    if (!Bool(("Cordova/Plugins/" + QString::fromLatin1(def.flag)).toLatin1().constData(), false))
      continue;
    const QString comment =
        mvr::format("# Add the %s plugin for our app", QString::fromLatin1(def.name));
    l << "" << (def.translated ? TCompilerModule::Tr(comment.toUtf8().constData()) : comment)
      << mvr::format("cordova plugin add %s", QString::fromLatin1(def.package));
  }
  if (ios)
    l << "" << Tr("# Add the Splashscreen plugin for our app")
      << "cordova plugin add cordova-plugin-splashscreen";
  l << "" << mvr::format("# Build our app for the %s platform", d);
  if (ios) {
    // The signing config is used only when ios_sign.json exists in the output folder.
    // GenerateIosSignJson removes that file first and writes it only when a debug code identity is
    // set.
    const bool j = QFileInfo::exists(m.OutputPath(QStringLiteral("ios_sign.json")));
    const QString debugBuild =
        j ? QStringLiteral("cordova build ios --buildConfig \"ios_sign.json\"")
          : QStringLiteral("cordova build ios");
    switch (k) {
    case 0:
      l << (j ? QStringLiteral("cordova run ios --buildConfig \"ios_sign.json\"")
              : QStringLiteral("cordova run ios"));
      break;
    case 1:
      l << debugBuild;
      break;
    case 2:
      l << (j ? QStringLiteral("cordova build ios --release --buildConfig \"ios_sign.json\"")
              : QStringLiteral("cordova build ios --release"));
      break;
    default:
      l << debugBuild << ""
        << "# Run Apache Cordova simulate (install if needed: npm install -g cordova-simulate)"
        << "simulate ios";
    }
  } else {
    // k 0 to 2 select run, build and release; any other k falls back to the build line.
    static const char *const lines[] = {"cordova run electron --nobuild", "cordova build electron",
                                        "cordova build electron --release"};
    l << QString::fromLatin1(lines[k < 3 ? k : 1]);
  }
  userBlock("Cordova/Config/ShellEnd", "# Adding your Shell end commands to be executed");
  l << "" << Tr("# Pause the script execution, so we can view the results")
    << Tr("READ -p \"Paused...\"");
  TextWriteOptions options;
  // No BOM is written, because bytes before "#!" would stop the shell from seeing the interpreter
  // line.
  options.bom = false;
  options.lineEnd = eol;
  const QString path = m.OutputPath(fileName);
  try {
    WriteTextFile(path, l.join(QChar('\r')), options);
    // The execute bits for owner, group and others are added only after a successful write; a
    // write error skips straight to the report.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
  } catch (const EFileError &e) {
    m.DoAppFileError(e.What());
  }
}

} // namespace Mavorin::Shared
