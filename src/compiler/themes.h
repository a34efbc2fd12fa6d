#pragma once
// PrepareThemes as a pass: which theme style sheets an app uses and how index.html names them. The
// stage copies the sheets the choice names.
#include "compiler/compilecontext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>

namespace Mavorin::Shared {

struct TThemeChoice {
  QString Theme; // App/Theme in lower case; "default" when it was not a safe file name
  std::optional<QString> InvalidTheme; // the unsafe App/Theme that was replaced
  // App/Themes in lower case and file order, without empty pieces and without Theme; not
  // checked (the copy reports an unsafe name).
  QStringList Extra;
};

TThemeChoice ChooseThemes(pugi::xml_node app);
// The name that replaces "APP_STYLE" in index.html: "scaled" or "fixed" (App/Scale).
QString AppStyleName(const TCompileContext &ctx);

} // namespace Mavorin::Shared
