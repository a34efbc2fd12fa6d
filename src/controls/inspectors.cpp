/*
 * Builds the descriptions the controls fill. AddCategory turns a name list into one category,
 * filtering it against the host's property table when a host is given. AddGroup turns a style
 * group into a caption and its property list.
 */
#include "controls/inspectors.h"

namespace Mavorin::Designtime {

void TInspectorDescription::AddCategory(const QString &caption, const QStringList &names,
                                        const TPropertyHost *host) {
  TInspectorCategory category;
  category.Caption = caption;
  for (const QString &name : names) {
    // Without a host every name is kept unchecked and nothing reaches UnknownNames.
    if (host) {
      const TPropertyInfo *info = host->PropertyTable().Find(name);
      if (!info) {
        UnknownNames << name; // adds no row
        continue;
      }
      // Stores info->Name, the name as the table holds it, rather than the string passed in.
      category.Properties << info->Name;
    } else {
      category.Properties << name;
    }
  }
  Categories.push_back(std::move(category));
}

void TStyleInspectorDescription::AddGroup(TStyleGroup group, const QString &layoutExtra) {
  // Caption and property list both come from the group; layoutExtra goes only to the property
  // list.
  Groups.push_back({StyleGroupCaption(group), StyleGroupProperties(group, layoutExtra)});
}

} // namespace Mavorin::Designtime
