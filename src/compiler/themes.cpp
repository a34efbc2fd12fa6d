// Stage 6: the theme and layout names in index.html and the theme style sheets in the output.
#include "compiler/appfiles.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QDir>
#include <QFileInfo>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

void TCompilerModule::CopyThemeFile(const QString &theme, bool detailCopyLine) {
  if (!TSysUtils::IsSafePathSegment(theme)) {
    DoCompilerError(mvr::format(Tr("Invalid theme name: \"%s\""), theme));
    return;
  }
  const QString source = TProgramPaths::GetAppInputThemeFilePath(theme);
  const QString dest =
      OutputPath(QStringLiteral("www/app/styles/") + theme + QStringLiteral(".css"));
  if (!QFileInfo(source).isFile()) {
    DoCompilerError(mvr::format(Tr("Missing the \"%s\" theme CSS file: %s"), theme, source));
    return;
  }
  if (!FileCopy::FileChanged(source, dest)) {
    DoCompilerStatus(mvr::format("Skipping the unmodified \"%s\" theme CSS file.", theme));
    return;
  }
  const QString line = mvr::format("Copying the \"%s\" theme CSS file.", theme);
  if (detailCopyLine)
    DoCompilerStatusEx(line);
  else
    DoCompilerStatus(line);
  QDir().mkpath(QFileInfo(dest).absolutePath());
  if (!TSysUtils::CopyFile(source, dest))
    DoAppFileError(mvr::format(Tr("Error copying \"%s\" file"), source));
}

void TCompilerModule::PrepareThemes(pugi::xml_node app) {
  DoCompilerStatus(Tr("Preparing the default and included app themes"));
  QString theme = Gen::Text(app, "Theme", QStringLiteral("default")).toLower();
  if (!TSysUtils::IsSafePathSegment(theme)) {
    DoCompilerError(mvr::format(Tr("Invalid theme name: \"%s\""), theme));
    theme = QStringLiteral("default");
  }
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("APP_THEME"),
                      theme.toHtmlEscaped());
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("APP_STYLE"),
                      FCtx.Scale ? QStringLiteral("scaled") : QStringLiteral("fixed"));
  CopyThemeFile(theme, false);
  if (CheckCancelled())
    return;
  for (const QString &piece :
       TStrUtils::ExplodeStrings(QStringLiteral(","), Gen::Text(app, "Themes").toLower())) {
    if (CheckCancelled())
      return;
    if (piece.isEmpty() || piece == theme)
      continue;
    CopyThemeFile(piece, true);
  }
}

} // namespace Mavorin::Shared
