#include "idecore/appminimizer.h"

#include "shared/codeminimizer.h"
#include "shared/programpaths.h"

#include <QFileInfo>

namespace Mavorin::IdeCore {

using Shared::TProgramPaths;

QStringList AppMinimizerFiles(const QString &outputDir) {
  return {TProgramPaths::GetAppJSFilePath(outputDir),
          TProgramPaths::GetAppLangsJSFilePath(outputDir),
          TProgramPaths::GetAppWebExtContentJSFilePath(outputDir),
          TProgramPaths::GetAppFixedCSSFilePath(outputDir),
          TProgramPaths::GetAppScaledCSSFilePath(outputDir)};
}

TAppMinimizeResult MinimizeAppOutput(const QString &outputDir) {
  for (const QString &path : AppMinimizerFiles(outputDir)) {
    if (!QFileInfo(path).isFile())
      continue;
    const QString output = Shared::TCodeMinimizer::MinimizeFile(path);
    if (!output.isEmpty())
      return {path, output};
  }
  return {};
}

} // namespace Mavorin::IdeCore
