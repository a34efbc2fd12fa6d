#pragma once
// GeneratePluginsObjects and GeneratePluginsComponents as passes: the files of the included
// plug-ins (App/Plugins, letter case ignored) that feed the app, in the order of the plug-in
// registry. The stages read them.
#include "compiler/compilecontext.h"

#include <QStringList>
#include <vector>

namespace Mavorin::Shared {

class TAppPluginsModule;

// Each included plug-in's scripts/object.js that exists (a file, or something else standing
// there that the reader then refuses by name).
QStringList PluginObjectFiles(const TCompileContext &ctx, const TAppPluginsModule *plugins);

// The component scripts (scripts/<InsertName>.control.js, for pluginscomps.js) and style sheets
// (styles/<InsertName>.control.css, for pluginscomps.css) that exist (as for the object),
// component by component, each script before its style sheet; a component whose InsertName is
// not a safe file name gives none.
struct TPluginComponentFile {
  QString Path;
  bool IsStyle = false;
};
std::vector<TPluginComponentFile> PluginComponentFiles(const TCompileContext &ctx,
                                                       const TAppPluginsModule *plugins);

} // namespace Mavorin::Shared
