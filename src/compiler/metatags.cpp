// The meta tags of index.html (GenerateMetaTags) and the project's own style sheet
// (GenerateAppStyle).
#include "compiler/metatags.h"
#include "compiler/appscript.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "shared/format.h"
#include "shared/textfile.h"

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

// The generator tag always comes first. The App values are escaped before the Metadata test, and a
// missing Metadata element still yields nothing.
std::optional<QString> MetaTagsText(pugi::xml_node app) {
  // Values go into HTML attributes: escaped (ordinary text stays as it is).
  auto attr = [&app](const char *name, const QString &def) {
    return Gen::Text(app, name, def).toHtmlEscaped();
  };
  const QString name = attr("Name", QStringLiteral("New App"));
  const QString description = attr("Description", QString());
  const QString authorUrl = attr("AuthorUrl", QString::fromLatin1(kMakerUrl));
  const QString authorEmail = attr("AuthorEmail", QString::fromLatin1(kMakerEmail));
  const QString authorName = attr("AuthorName", QStringLiteral("Mavorin"));
  QString text = mvr::format("<meta name=\"generator\" content=\"Quenlix Mavorin %s - %s\" />",
                             kProgramVersion, QString::fromLatin1(kMakerUrl));
  const pugi::xml_node metadata = app.child("Metadata");
  if (!metadata)
    return std::nullopt;
  // Info defaults to on. With no Description the tag content becomes "New App - ", the name
  // followed by an empty part.
  if (Gen::Bool(metadata, "Info", true)) {
    text += QStringLiteral("\r   ") +
            mvr::format("<meta name=\"description\" content=\"%s - %s\" />", name, description);
    text +=
        QStringLiteral("\r   ") + mvr::format("<meta name=\"author\" content=\"%s - %s - %s\" />",
                                              authorName, authorEmail, authorUrl);
  }
  // Custom is taken raw and not escaped. Each of its lines is added on its own line after CR and
  // three blanks.
  const QString custom = Gen::Raw(metadata, "Custom");
  if (!custom.isEmpty()) {
    for (const QString &line : SplitLines(custom))
      text += QStringLiteral("\r   ") + line;
  }
  return text;
}

QString AppStyleText(pugi::xml_node app) {
  const QString style = Gen::Raw(app, "Style");
  // With no Style the result is empty, so appending it to the shared style changes nothing.
  return style.isEmpty() ? QString() : QStringLiteral("\r/* App style */\r") + style;
}

void TCompilerModule::GenerateMetaTags(pugi::xml_node app) {
  DoCompilerStatus(Tr("Preparing app index.html HTML metatags"));
  const std::optional<QString> text = MetaTagsText(app);
  // With no Metadata element the "<!-- USER_METATAGS -->" marker is left in index.html as it is.
  if (!text) {
    DoCompilerStatus(QStringLiteral("Invalid information for index.html metadata"));
    return;
  }
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- USER_METATAGS -->"),
                      *text);
}

void TCompilerModule::GenerateAppStyle(pugi::xml_node app) {
  FCtx.AppSharedStyle += AppStyleText(app);
}

} // namespace Mavorin::Shared
