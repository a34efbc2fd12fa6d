#pragma once
// The CSS of one control state (normal, hover, focus): 81 named properties, written as and read
// from a "name: value; " declaration text in one fixed order.
#include "controls/properties.h"
#include "controls/valuelists.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

// The one owner of a style (the control that holds it), told of each edit before the style's
// listeners, without a listener of its own: thousands of controls hold a style.
class TStyleOwner {
public:
  // `property` is the name the owner gave the style ("NormalStyle", ...).
  virtual void StyleChanged(const char *property) = 0;

protected:
  ~TStyleOwner() = default;
};

class TControlStyle : public TPropertyHost, private TValueListOwner {
  MAVORIN_PROPERTIES
public:
  static constexpr int PropertyCount = 81;

  TControlStyle();
  ~TControlStyle() override;
  TControlStyle(const TControlStyle &) = delete;
  TControlStyle &operator=(const TControlStyle &) = delete;

  // The declaration text: "%s: %s; " for every property whose text is not blank, in the fixed
  // CSS order; the value untrimmed. Empty when every property is blank.
  QString GetAsString() const;
  // Takes the declarations found in `value`; properties not found keep their values. Matching
  // ignores letter case; a value runs to the first ";" that is outside a pair of quotes or
  // parentheses (a quote or parenthesis that never closes does not protect); "color" is taken
  // only at the very start of the text. Values are trimmed; value lists are set through their
  // Value setter.
  void SetFromString(const QString &value);

  // Any of the 81 properties by its property name ("FontSize", "Cursor"); Get gives "" and Set
  // does nothing for an unknown name.
  QString Get(const QString &propertyName) const;
  void Set(const QString &propertyName, const QString &value);

  // The ten value lists. They are made, with the values set so far, when one is first asked
  // for (a pick list, a listener): until then a style keeps their values with its texts, since
  // thousands of controls hold a style whose lists nobody looks at.
  TCursorProperty &Cursor();
  TFontFamilyProperty &FontFamily();
  TFontStyleProperty &FontStyle();
  TFontWeightProperty &FontWeight();
  TTextAlignStyleProperty &TextAlign();
  TOverflowProperty &Overflow();
  TOverflowProperty &OverflowX();
  TOverflowProperty &OverflowY();
  TResizeProperty &Resize();
  TObjectFitStyleProperty &ObjectFitStyle();

  // A style with nothing set, for a state whose style was never made.
  static const TControlStyle &Empty();

  // Property names in declaration order, and property name / CSS name pairs in writing order.
  static const QStringList &DeclarationOrder();
  struct TCssEntry {
    QString Property;
    QString Css;
  };
  static const std::array<TCssEntry, PropertyCount> &CssOrder();

  // After each edit that changed the style: one property through the property table, a value
  // list set directly, Set, or SetFromString (once for the whole text). The owner hears it
  // first, with the name it gave the style.
  TListeners<> OnChanged;
  void SetOwner(TStyleOwner *owner, const char *property) {
    owner_ = owner;
    ownerProperty_ = property;
  }

protected:
  void ApplyPropertyChange(const TPropertyInfo &info, const std::function<void()> &apply) override;

private:
  friend struct TControlStyleAccess;
  // A value list set directly (the inspector's pick list) is an edit of the style.
  void ValueListChanged(TStringsProperty *list) override;
  // Runs `edit`; announces OnChanged once afterwards when the declaration text changed (or, with
  // `force`, always), unless a wider edit is running.
  void Edit(const std::function<void()> &edit, bool force);
  // Get and Set by declaration index (0 .. PropertyCount - 1).
  const QString &GetAt(int index) const;
  void SetAt(int index, const QString &value);
  // Stores the value of property `index` without announcing it (the edit around it does).
  void StoreAt(int index, const QString &value);
  int editDepth_ = 0;
  TStyleOwner *owner_ = nullptr;
  const char *ownerProperty_ = nullptr;
  struct TLists;
  TLists &Lists();
  // The texts that were ever set, as (declaration index, text), value lists included while
  // `lists_` is not made; a style sets only a few, and thousands of controls hold a style.
  std::vector<std::pair<int, QString>> texts_;
  std::unique_ptr<TLists> lists_;
};

// Makes the three styles of a view or an app (NormalStyle, HoverStyle, FocusStyle) and every
// value list `host`'s table publishes report a direct edit (a panel holding them) to `announce`,
// with the name of their property. The listeners live as long as the styles and lists.
void WatchStylesAndLists(TPropertyHost &host, TControlStyle &normal, TControlStyle &hover,
                         TControlStyle &focus,
                         const std::function<void(const QString &property)> &announce);

// The groups in which the style inspectors show a style's properties.
enum class TStyleGroup {
  Animation,
  Color,
  Interface,
  Font,
  Text,
  Background,
  Border,
  BoxFull,  // caption "Box": overflow, padding, z-index
  BoxShort, // caption "Box": padding, z-index
  Layout    // margins, min/max sizes (+ an optional extra member)
};
// The group's category caption ("Animation", ..., "Box", "Layout").
QString StyleGroupCaption(TStyleGroup group);
// The group's property names; `layoutExtra` ("LineHeight", "ObjectPosition" or "") is appended
// to Layout only.
QStringList StyleGroupProperties(TStyleGroup group, const QString &layoutExtra = QString());

} // namespace Mavorin::Designtime
