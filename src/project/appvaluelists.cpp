/*
 * Builds the fixed value lists of the app's settings. The theme list is read again from the user
 * themes folder each time a TThemeProperty is made.
 */
#include "project/appvaluelists.h"

#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QFileInfo>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::TStrUtils;
using Mavorin::Shared::TSysUtils;

TTextDirectionProperty::TTextDirectionProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES(QStringLiteral("ltr"), QStringLiteral("rtl")),
                       MAVORIN_SHARED_TEXT("ltr")) {}

THeaderAlignProperty::THeaderAlignProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES(QStringLiteral("left"), QStringLiteral("right"),
                                            QStringLiteral("center")),
                       MAVORIN_SHARED_TEXT("left")) {}

TSidebarDirectionProperty::TSidebarDirectionProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES(QStringLiteral("left"), QStringLiteral("right")),
                       MAVORIN_SHARED_TEXT("left")) {}

TThemeProperty::TThemeProperty()
    : TStringsProperty(ThemeNames(TProgramPaths::GetUserThemesDirPath()),
                       QStringLiteral("Default")) {}

QStringList TThemeProperty::ThemeNames(const QString &themesDir) {
  QStringList names;
  // An empty path returns an empty list without listing anything.
  if (themesDir.isEmpty())
    return names;
  for (const QString &file : TSysUtils::GetDirectoryFiles(themesDir, false)) {
    const QFileInfo info(file);
    // Folders and other entries that are not regular files are skipped.
    if (!info.isFile())
      continue;
    QString name = info.fileName();
    // Only the last extension is cut: "ocean.dark.css" becomes "ocean.dark" before capitalizing. A
    // file named ".css" gives an empty name, which is still appended.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
      name.truncate(dot);
    names.append(TStrUtils::Capitalize(name));
  }
  return names;
}

} // namespace Mavorin::Designtime
