// PrepareThemes: the theme and layout names in index.html and the theme style sheets in the output.
#include "compiler/themes.h"
#include "compiler/appfiles.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

// Copies one theme's CSS to www/app/styles/<theme>.css when the source has changed. An unsafe name
// or a missing source is reported and skipped. detailCopyLine sends the copy line to the detailed
// status instead.
void TCompilerModule::CopyThemeFile(const QString &theme, bool detailCopyLine) {
  // The name becomes part of both the source and the output path, so it is checked before either
  // is built.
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
  // Makes the styles folder first, so the copy has a place to go.
  QDir().mkpath(QFileInfo(dest).absolutePath());
  CopyOutputFile(source, dest);
}

// For App/Theme "Dark" and App/Themes "dark,,Light": Theme is "dark" and Extra is ["light"].
TThemeChoice ChooseThemes(pugi::xml_node app) {
  TThemeChoice choice;
  choice.Theme = Gen::Text(app, "Theme", QStringLiteral("default")).toLower();
  if (!TSysUtils::IsSafePathSegment(choice.Theme)) {
    choice.InvalidTheme = choice.Theme;
    choice.Theme = QStringLiteral("default");
  }
  for (const QString &piece :
       TStrUtils::ExplodeStrings(QStringLiteral(","), Gen::Text(app, "Themes").toLower())) {
    // Duplicates among the extra themes are kept, and each is copied in turn (an unchanged one is
    // then skipped).
    if (piece.isEmpty() || piece == choice.Theme)
      continue;
    choice.Extra << piece;
  }
  return choice;
}

QString AppStyleName(const TCompileContext &ctx) {
  return ctx.Scale ? QStringLiteral("scaled") : QStringLiteral("fixed");
}

void TCompilerModule::PrepareThemes(pugi::xml_node app) {
  DoCompilerStatus(Tr("Preparing the default and included app themes"));
  const TThemeChoice choice = ChooseThemes(app);
  // The unsafe name is reported, and the "default" theme takes its place in index.html and in the
  // copy.
  if (choice.InvalidTheme)
    DoCompilerError(mvr::format(Tr("Invalid theme name: \"%s\""), *choice.InvalidTheme));
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("APP_THEME"),
                      choice.Theme.toHtmlEscaped());
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("APP_STYLE"),
                      AppStyleName(FCtx));
  // The main theme is copied first; cancellation is checked before each extra theme.
  CopyThemeFile(choice.Theme, false);
  if (CheckCancelled())
    return;
  for (const QString &piece : choice.Extra) {
    if (CheckCancelled())
      return;
    CopyThemeFile(piece, true);
  }
}

} // namespace Mavorin::Shared
