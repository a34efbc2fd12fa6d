#pragma once
// The value lists of the app's own settings: text direction, sidebar header alignment, sidebar
// direction and theme. Their constructors store the initial Value directly, so no notification
// fires while they are made.
#include "controls/valuelists.h"

namespace Mavorin::Designtime {

// "ltr", "rtl"; Value "ltr".
class TTextDirectionProperty : public TStringsProperty {
public:
  TTextDirectionProperty();
};

// "left", "right", "center"; Value "left".
class THeaderAlignProperty : public TStringsProperty {
public:
  THeaderAlignProperty();
};

// "left", "right"; Value "left".
class TSidebarDirectionProperty : public TStringsProperty {
public:
  TSidebarDirectionProperty();
};

// The theme names found in the user themes folder (each file name without its last extension,
// first letter upper-cased, in listing order); Value "Default", the built-in theme.
class TThemeProperty : public TStringsProperty {
public:
  TThemeProperty();
  // The lines made from the files directly in `themesDir` (empty for a missing folder).
  static QStringList ThemeNames(const QString &themesDir);
};

} // namespace Mavorin::Designtime
