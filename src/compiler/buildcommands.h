#pragma once
// Build command lines, the app icon's choice and its copy rule.
#include "compiler/compilecontext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>

namespace Mavorin::Shared {

// Replaces every "$APP_PATH$" and "$OUTPUT_DIR$" (any letter case) in one pass.
QString ExpandBuildMacros(const QString &text, const QString &appPath, const QString &outputDir);
// The command line split into program and arguments, the macros expanded inside each argument.
QStringList BuildCommandArguments(const QString &command, const QString &appPath,
                                  const QString &outputDir);
// PrepareAppIcon, for HTML5 and for Cordova: the app icon to copy. App/Icon (relative to the
// project folder) when it is a file, else the program's default icon; nothing when neither
// exists. The target is www/app/images/icon.png, for Cordova res/icon.png of the output folder.
struct TAppIconCopy {
  QString Source, Target;
  bool IsDefault = false; // the program's default icon stands in for App/Icon
};
std::optional<TAppIconCopy> ChooseAppIcon(pugi::xml_node app, const TCompileContext &ctx,
                                          bool forCordova);
// True when target is missing, its modification time differs from source's, or the sizes differ.
bool IconNeedsCopy(const QString &source, const QString &target);

} // namespace Mavorin::Shared
