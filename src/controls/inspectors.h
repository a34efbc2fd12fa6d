#pragma once
// What a control wants the inspectors to show. FillPropsInspectors / FillStyleInspectors fill
// these descriptions; the designer builds the inspector widgets from them.
#include "controls/controlstyle.h"
#include "controls/properties.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace Mavorin::Designtime {

struct TInspectorCategory {
  QString Caption;        // "Designtime", "Runtime", "Animation" ...
  QStringList Properties; // published property names, in the order given
};

// A key/value row of the plug-in control property list.
struct TValueListRow {
  enum class TEditKind {
    FreeText, // editable text
    PickList, // read-only, pick one of PickList
    Ellipsis  // an editor opens through the ellipsis button (EditorType says which)
  };
  QString Key;
  QString Value;
  TEditKind Kind = TEditKind::FreeText;
  QStringList PickList;
  QString EditorType; // "array", "json", "icon" or "color" (lower case) for Ellipsis rows
};

// The property inspector of one selected object.
class TInspectorDescription {
public:
  // Adds a new category (each call adds one, also with a caption already used) holding those of
  // `names` that `host` publishes, in the given order; without a host nothing is filtered. A
  // name the host does not publish shows no row and is recorded in UnknownNames (a misspelt
  // name would otherwise hide its row without a trace; the kinds' tests require the list empty).
  void AddCategory(const QString &caption, const QStringList &names,
                   const TPropertyHost *host = nullptr);
  std::vector<TInspectorCategory> Categories;
  QStringList UnknownNames;
  // Plug-in controls fill this list instead of categories.
  std::vector<TValueListRow> Rows;
};

// The three style inspectors: the same groups for the normal, hover and focus styles.
class TStyleInspectorDescription {
public:
  void AddGroup(TStyleGroup group, const QString &layoutExtra = QString());
  std::vector<TInspectorCategory> Groups;
  TControlStyle *NormalStyle = nullptr;
  TControlStyle *HoverStyle = nullptr;
  TControlStyle *FocusStyle = nullptr;
  bool IsEmpty() const { return Groups.empty(); }
};

} // namespace Mavorin::Designtime
