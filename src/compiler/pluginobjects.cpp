// GeneratePluginsObjects and GeneratePluginsComponents: the object code of the included plug-ins
// into the app script, and their component scripts and style sheets into pluginscomps.js and
// pluginscomps.css.
#include "compiler/pluginobjects.h"
#include "compiler/compilermodule.h"
#include "shared/appplugins.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

namespace Mavorin::Shared {

namespace {

bool IsIncluded(const QStringList &included, const QString &id) {
  return included.contains(id, Qt::CaseInsensitive);
}

// A plug-in file is optional, but something standing at its place is read: a folder, a pipe or a
// socket there is named by the reader and fails the compile instead of leaving the app without
// the file's code.
bool IsPresent(const QString &path) {
  return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

QStringList PluginObjectFiles(const TCompileContext &ctx, const TAppPluginsModule *plugins) {
  QStringList files;
  if (!plugins)
    return files;
  for (const auto &plugin : plugins->Plugins) {
    if (!IsIncluded(ctx.IncludedAppPlugins, plugin->ID))
      continue;
    const QString path = plugin->ResolveFile(QStringLiteral("scripts/object.js"));
    if (!IsPresent(path))
      continue;
    files << path;
  }
  return files;
}

std::vector<TPluginComponentFile> PluginComponentFiles(const TCompileContext &ctx,
                                                       const TAppPluginsModule *plugins) {
  std::vector<TPluginComponentFile> files;
  if (!plugins)
    return files;
  for (const auto &plugin : plugins->Plugins) {
    if (!IsIncluded(ctx.IncludedAppPlugins, plugin->ID))
      continue;
    for (const auto &comp : plugin->Components) {
      if (!TSysUtils::IsSafePathSegment(comp->InsertName))
        continue;
      const QString script = plugin->ResolveFile(QStringLiteral("scripts/") + comp->InsertName +
                                                 QStringLiteral(".control.js"));
      if (IsPresent(script))
        files.push_back({script, false});
      const QString style = plugin->ResolveFile(QStringLiteral("styles/") + comp->InsertName +
                                                QStringLiteral(".control.css"));
      if (IsPresent(style))
        files.push_back({style, true});
    }
  }
  return files;
}

void TCompilerModule::GeneratePluginsObjects(pugi::xml_node) {
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing app plugins objects"));
  QString objects;
  for (const QString &path : PluginObjectFiles(FCtx, AppPluginsModule))
    objects += Xml::Trim(ReadTextFile(path)) + QStringLiteral("\r\r");
  ReplaceCIInPlace(FCtx.AppJavascript, QStringLiteral("//__APP_PLUGINS_OBJECTS__"), objects);
}

void TCompilerModule::GeneratePluginsComponents(pugi::xml_node) {
  DoCompilerStatus(QStringLiteral("Preparing app plugins controls"));
  // Start from the template's copies, so the files never grow from one compile to the next.
  const QString jsRel = QStringLiteral("www/app/scripts/pluginscomps.js");
  const QString cssRel = QStringLiteral("www/app/styles/pluginscomps.css");
  auto templateText = [this](const QString &rel) {
    const QString path = FCtx.TemplateDirPath + rel;
    return QFileInfo(path).isFile() ? ReadTextFile(path) : QString();
  };
  QString js = templateText(jsRel);
  QString css = templateText(cssRel);
  for (const TPluginComponentFile &file : PluginComponentFiles(FCtx, AppPluginsModule))
    (file.IsStyle ? css : js) += ReadTextFile(file.Path);
  WriteOutputFile(jsRel, js);
  WriteOutputFile(cssRel, css);
}

} // namespace Mavorin::Shared
