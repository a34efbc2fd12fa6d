/*
 * Keeps the 81 CSS properties of one control style and converts them to and from a "name: value; "
 * declaration text. Properties are addressed by a declaration index taken from the inspector
 * groups' order, while text is written and read in a separate CSS order that is resolved once into
 * slots; names reach indices through an exact and a lower-cased hash table. Plain properties live
 * in a sparse vector of (index, text) pairs, and the ten value-list properties stay there too
 * until a list is first requested, when they move into list objects made on demand. Every change
 * runs through Edit, which nests and announces to the owner and then to OnChanged only when the
 * outermost edit ends. The file also builds the shared property table, the inspector group
 * captions and members, and a helper that forwards style and list edits to one callback.
 */
#include "controls/controlstyle.h"

#include "shared/xmlcodec.h"

#include <QHash>

namespace Mavorin::Designtime {

namespace {

// The style properties of each inspector group; the declaration order is made of them.
const QStringList kAnimationGroup = {
    "Animation",         "AnimationDelay",     "AnimationDirection",
    "AnimationDuration", "AnimationFillMode",  "AnimationIterationCount",
    "AnimationName",     "AnimationPlayState", "AnimationTimingFunction",
};
const QStringList kColorGroup = {
    "Color",
    "Opacity",
};
const QStringList kInterfaceGroup = {
    "Cursor",
};
const QStringList kFontGroup = {
    "Font", "FontFamily", "FontSize", "FontStyle", "FontWeight",
};
const QStringList kTextGroup = {
    "TextAlign",
};
const QStringList kBackgroundGroup = {
    "Background",       "BackgroundColor",    "BackgroundClip",
    "BackgroundSize",   "BackgroundImage",    "BackgroundRepeat",
    "BackgroundOrigin", "BackgroundPosition", "BackgroundAttachment",
};
const QStringList kBorderGroup = {
    "Border",
    "BorderBottom",
    "BorderBottomColor",
    "BorderBottomStyle",
    "BorderBottomWidth",
    "BorderBottomLeftRadius",
    "BorderColor",
    "BorderImage",
    "BorderImageOutset",
    "BorderImageRepeat",
    "BorderImageSlice",
    "BorderImageSource",
    "BorderImageWidth",
    "BorderLeft",
    "BorderLeftColor",
    "BorderLeftStyle",
    "BorderLeftWidth",
    "BorderRadius",
    "BorderRight",
    "BorderRightColor",
    "BorderRightStyle",
    "BorderRightWidth",
    "BorderStyle",
    "BorderTop",
    "BorderTopColor",
    "BorderTopLeftRadius",
    "BorderTopRightRadius",
    "BorderTopStyle",
    "BorderTopWidth",
    "BorderWidth",
    "BoxDecorationBreak",
    "BoxShadow",
};
const QStringList kOverflow = {
    "Overflow",
    "OverflowX",
    "OverflowY",
};
const QStringList kPadding = {
    "Padding", "PaddingTop", "PaddingRight", "PaddingBottom", "PaddingLeft",
};
const QStringList kLayoutGroup = {
    "Margin",    "MarginBottom", "MarginLeft", "MarginRight", "MarginTop",
    "MaxHeight", "MaxWidth",     "MinHeight",  "MinWidth",
};

// Positions in this list are the declaration indices used everywhere below: Color is 0, Cursor 2,
// FontSize 5, Resize 17, Background 19, ObjectFitStyle 71, AnimationTimingFunction 80. TLists::At
// and IsList hard-code the list positions, so any reordering of a group here has to be matched
// there.
const QStringList kDeclarationOrder =
    kColorGroup + kInterfaceGroup + kFontGroup + kTextGroup + kOverflow + kPadding +
    QStringList{"Resize", "ZIndex"} + kBackgroundGroup + kBorderGroup + kLayoutGroup +
    QStringList{"LineHeight", "ObjectPosition", "ObjectFitStyle"} + kAnimationGroup;

// Writing order for GetAsString and search order for SetFromString. It differs from the
// declaration order: Background and Border come after their longhands, and ObjectFitStyle comes
// before ObjectPosition. It holds exactly PropertyCount entries, and every Property is a name
// found in kDeclarationOrder.
const std::array<TControlStyle::TCssEntry, TControlStyle::PropertyCount> kCssOrder = {{
    {"Color", "color"},
    {"Opacity", "opacity"},
    {"Cursor", "cursor"},
    {"Font", "font"},
    {"FontFamily", "font-family"},
    {"FontSize", "font-size"},
    {"FontStyle", "font-style"},
    {"FontWeight", "font-weight"},
    {"TextAlign", "text-align"},
    {"BackgroundColor", "background-color"},
    {"BackgroundClip", "background-clip"},
    {"BackgroundSize", "background-size"},
    {"BackgroundImage", "background-image"},
    {"BackgroundRepeat", "background-repeat"},
    {"BackgroundOrigin", "background-origin"},
    {"BackgroundPosition", "background-position"},
    {"BackgroundAttachment", "background-attachment"},
    {"Background", "background"},
    {"BorderBottom", "border-bottom"},
    {"BorderBottomColor", "border-bottom-color"},
    {"BorderBottomStyle", "border-bottom-style"},
    {"BorderBottomWidth", "border-bottom-width"},
    {"BorderBottomLeftRadius", "border-bottom-left-radius"},
    {"BorderColor", "border-color"},
    {"BorderImage", "border-image"},
    {"BorderImageOutset", "border-image-outset"},
    {"BorderImageRepeat", "border-image-repeat"},
    {"BorderImageSlice", "border-image-slice"},
    {"BorderImageSource", "border-image-source"},
    {"BorderImageWidth", "border-image-width"},
    {"BorderLeft", "border-left"},
    {"BorderLeftColor", "border-left-color"},
    {"BorderLeftStyle", "border-left-style"},
    {"BorderLeftWidth", "border-left-width"},
    {"BorderRadius", "border-radius"},
    {"BorderRight", "border-right"},
    {"BorderRightColor", "border-right-color"},
    {"BorderRightStyle", "border-right-style"},
    {"BorderRightWidth", "border-right-width"},
    {"BorderStyle", "border-style"},
    {"BorderTop", "border-top"},
    {"BorderTopColor", "border-top-color"},
    {"BorderTopLeftRadius", "border-top-left-radius"},
    {"BorderTopRightRadius", "border-top-right-radius"},
    {"BorderTopStyle", "border-top-style"},
    {"BorderTopWidth", "border-top-width"},
    {"BorderWidth", "border-width"},
    {"Border", "border"},
    {"BoxDecorationBreak", "box-decoration-break"},
    {"BoxShadow", "box-shadow"},
    {"Overflow", "overflow"},
    {"OverflowX", "overflow-x"},
    {"OverflowY", "overflow-y"},
    {"Padding", "padding"},
    {"PaddingTop", "padding-top"},
    {"PaddingRight", "padding-right"},
    {"PaddingBottom", "padding-bottom"},
    {"PaddingLeft", "padding-left"},
    {"Resize", "resize"},
    {"ZIndex", "z-index"},
    {"Margin", "margin"},
    {"MarginBottom", "margin-bottom"},
    {"MarginLeft", "margin-left"},
    {"MarginRight", "margin-right"},
    {"MarginTop", "margin-top"},
    {"MaxHeight", "max-height"},
    {"MaxWidth", "max-width"},
    {"MinHeight", "min-height"},
    {"MinWidth", "min-width"},
    {"LineHeight", "line-height"},
    {"ObjectFitStyle", "object-fit"},
    {"ObjectPosition", "object-position"},
    {"Animation", "animation"},
    {"AnimationDelay", "animation-delay"},
    {"AnimationDirection", "animation-direction"},
    {"AnimationDuration", "animation-duration"},
    {"AnimationFillMode", "animation-fill-mode"},
    {"AnimationIterationCount", "animation-iteration-count"},
    {"AnimationName", "animation-name"},
    {"AnimationPlayState", "animation-play-state"},
    {"AnimationTimingFunction", "animation-timing-function"},
}};

// Text properties named here get TPropType::Color in the property table; every other text property
// is TPropType::String.
const QStringList kColorProperties = {
    "Color",           "BackgroundColor",  "BorderColor",   "BorderBottomColor",
    "BorderLeftColor", "BorderRightColor", "BorderTopColor"};

// Property name -> declaration index, for the exact spelling and for any case (lower-cased key).
struct TDeclarationIndex {
  // Both tables map to the same index: Exact is keyed by the declared spelling and Lower by its
  // lower-cased form.
  QHash<QString, int> Exact, Lower;
};
// Built once, on the first call, from kDeclarationOrder.
const TDeclarationIndex &DeclarationIndex() {
  static const TDeclarationIndex index = [] {
    TDeclarationIndex h;
    for (int i = 0; i < kDeclarationOrder.size(); ++i) {
      h.Exact.insert(kDeclarationOrder[i], i);
      h.Lower.insert(kDeclarationOrder[i].toLower(), i);
    }
    return h;
  }();
  return index;
}

// Example: "FontSize" hits Exact and gives 5; "fontsize" or "FONTSIZE" misses Exact and is found
// in Lower, also 5; "Width" gives -1, which Get and Set treat as unknown.
int IndexOf(const QString &propertyName) {
  const TDeclarationIndex &index = DeclarationIndex();
  // The usual caller spells the name as declared: no lower-cased copy needed.
  const auto exact = index.Exact.constFind(propertyName);
  if (exact != index.Exact.cend())
    return exact.value();
  return index.Lower.value(propertyName.toLower(), -1);
}

// The CSS order resolved once: each entry's declaration index and the "css-name:" text the
// reader searches for.
struct TCssSlot {
  int Index;
  QString Key;
  bool Anchored; // "color" is only taken at the very start of the text
};
// Slot k pairs kCssOrder[k] with its declaration index; for example, the "background" entry gets
// Key "background:" and Index 19.
const std::array<TCssSlot, TControlStyle::PropertyCount> &CssSlots() {
  static const std::array<TCssSlot, TControlStyle::PropertyCount> table = [] {
    std::array<TCssSlot, TControlStyle::PropertyCount> a;
    for (size_t k = 0; k < a.size(); ++k)
      a[k] = {IndexOf(kCssOrder[k].Property), kCssOrder[k].Css + QLatin1Char(':'),
              kCssOrder[k].Property == QLatin1String("Color")};
    return a;
  }();
  return table;
}

// End of the value that starts at `from`: the first ";" outside a pair of quotes or
// parentheses that closes before the end of the text; -1 when there is none.
int ProtectedValueEnd(const QString &text, int from) {
  const int n = int(text.size());
  // Position of the character closing the pair opened at `i`, or -1 when it never closes.
  auto closing = [&](int i, auto &self) -> int {
    const QChar open = text[i];
    // A quote closes at the next identical quote, with no escapes, and parentheses inside quotes
    // are not counted.
    if (open == QLatin1Char('"') || open == QLatin1Char('\''))
      return int(text.indexOf(open, i + 1));
    // Parentheses nest by depth, so in "calc((1+2)*3)" the outer pair closes only at the last ")".
    int depth = 1;
    for (int j = i + 1; j < n; ++j) {
      const QChar c = text[j];
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        // The lambda receives itself as `self` so it can recurse. A quote inside parentheses is
        // skipped whole when it closes, so the ")" in url(")") does not end the pair; a quote that
        // never closes counts as an ordinary character.
        const int k = self(j, self);
        if (k >= 0)
          j = k;
      } else if (c == QLatin1Char('(')) {
        ++depth;
      } else if (c == QLatin1Char(')')) {
        if (--depth == 0)
          return j;
      }
    }
    return -1;
  };
  // Example: in ` url("a;b") no-repeat; x` the "(" of url is met first, closing jumps to its ")",
  // so the ";" inside the quotes is passed over and the result is the ";" after no-repeat.
  for (int i = from; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char(';'))
      return i;
    if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('(')) {
      const int k = closing(i, closing);
      // A pair that never closes protects nothing: scanning resumes at the next character, so an
      // unmatched "(" before a ";" still lets that ";" end the value.
      if (k >= 0)
        i = k;
    }
  }
  return -1;
}

// The value of the declaration whose "css-name:" is `key` in `text`, as the style reader takes
// it; false when the declaration is not found.
bool FindDeclaration(const QString &text, const QString &key, bool anchored, QString &value) {
  int pos;
  // A free search takes the first match, so when a declaration appears twice the first one wins.
  if (anchored)
    pos = text.startsWith(key, Qt::CaseInsensitive) ? 0 : -1;
  else
    pos = int(text.indexOf(key, 0, Qt::CaseInsensitive));
  if (pos < 0)
    return false;
  const int start = pos + int(key.size());
  // A declaration counts only when some ";" follows its colon, so a last declaration without its
  // ";" is not read at all.
  const int plain = int(text.indexOf(QLatin1Char(';'), start));
  if (plain < 0)
    return false;
  int end = ProtectedValueEnd(text, start);
  // Every ";" after the value may sit inside closed pairs; in that case the first plain ";" ends
  // the value.
  if (end < 0)
    end = plain;
  // Example: for "color: red; " start is 6, end is 10, and the trimmed value is "red".
  value = Shared::Xml::Trim(text.mid(start, end - start));
  return true;
}

} // namespace

// Holds the ten value-list properties. All lists them for SetOwner, while At and IsList map
// declaration indices 2, 4, 6 to 11, 17 and 71 onto them.
struct TControlStyle::TLists {
  std::array<TStringsProperty *, 10> All() {
    return {&cursor,   &fontFamily, &fontStyle, &fontWeight, &textAlign,
            &overflow, &overflowX,  &overflowY, &resize,     &objectFitStyle};
  }
  // The list of declaration index `index`; null for a text property.
  TStringsProperty *At(int index) {
    switch (index) {
    case 2:
      return &cursor;
    case 4:
      return &fontFamily;
    case 6:
      return &fontStyle;
    case 7:
      return &fontWeight;
    case 8:
      return &textAlign;
    case 9:
      return &overflow;
    case 10:
      return &overflowX;
    case 11:
      return &overflowY;
    case 17:
      return &resize;
    case 71:
      return &objectFitStyle;
    default:
      return nullptr;
    }
  }
  // Static, so the property table can tell list indices apart without any style's lists being
  // made.
  static bool IsList(int index) {
    switch (index) {
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 17:
    case 71:
      return true;
    default:
      return false;
    }
  }
  TCursorProperty cursor;
  TFontFamilyProperty fontFamily;
  TFontStyleProperty fontStyle;
  TFontWeightProperty fontWeight;
  TTextAlignStyleProperty textAlign;
  TOverflowProperty overflow;
  TOverflowProperty overflowX;
  TOverflowProperty overflowY;
  TResizeProperty resize;
  TObjectFitStyleProperty objectFitStyle;
};

// A friend of TControlStyle that gives the property table lambdas access to texts_ and to the
// on-demand lists.
struct TControlStyleAccess {
  // The value list of declaration index `index` (made with the style's lists); null for a text.
  static TStringsProperty *List(TControlStyle &s, int index) {
    // Asking for a list index calls Lists(), which makes the style's lists and moves their pending
    // texts into them.
    return TControlStyle::TLists::IsList(index) ? s.Lists().At(index) : nullptr;
  }
  static bool IsList(int index) { return TControlStyle::TLists::IsList(index); }
  // The text of property `index`, added (empty) on first use. The reference lasts until the
  // next text is added.
  static QString &Text(TControlStyle &s, int index) {
    // Once added, an entry stays in texts_ even after it is set back to empty; GetAsString skips
    // blank texts.
    for (auto &text : s.texts_)
      if (text.first == index)
        return text.second;
    // emplace_back may reallocate texts_, which is why a reference taken earlier dies when a new
    // text is added.
    return s.texts_.emplace_back(index, QString()).second;
  }
  static const QString &Text(const TControlStyle &s, int index) {
    for (const auto &text : s.texts_)
      if (text.first == index)
        return text.second;
    // An unset property reads as one shared empty string, so a const lookup never adds an entry.
    static const QString unset;
    return unset;
  }
};

TControlStyle::TControlStyle() = default;
TControlStyle::~TControlStyle() = default;

TControlStyle::TLists &TControlStyle::Lists() {
  if (!lists_) {
    auto lists = std::make_unique<TLists>();
    // The values set so far move into their lists, before anyone can listen to them.
    std::erase_if(texts_, [&](const std::pair<int, QString> &text) {
      // At gives null for text indices, and those entries stay in texts_. List entries are erased
      // so that once lists_ is set, the list holds the only copy.
      TStringsProperty *list = lists->At(text.first);
      if (list)
        list->SetValue(text.second);
      return list != nullptr;
    });
    for (TStringsProperty *list : lists->All())
      list->SetOwner(this);
    // lists_ is assigned last; until then GetAt and StoreAt keep using texts_.
    lists_ = std::move(lists);
  }
  return *lists_;
}

// Each of these accessors makes the lists on first use, after which texts_ holds no list values.
TCursorProperty &TControlStyle::Cursor() {
  return Lists().cursor;
}
TFontFamilyProperty &TControlStyle::FontFamily() {
  return Lists().fontFamily;
}
TFontStyleProperty &TControlStyle::FontStyle() {
  return Lists().fontStyle;
}
TFontWeightProperty &TControlStyle::FontWeight() {
  return Lists().fontWeight;
}
TTextAlignStyleProperty &TControlStyle::TextAlign() {
  return Lists().textAlign;
}
TOverflowProperty &TControlStyle::Overflow() {
  return Lists().overflow;
}
TOverflowProperty &TControlStyle::OverflowX() {
  return Lists().overflowX;
}
TOverflowProperty &TControlStyle::OverflowY() {
  return Lists().overflowY;
}
TResizeProperty &TControlStyle::Resize() {
  return Lists().resize;
}
TObjectFitStyleProperty &TControlStyle::ObjectFitStyle() {
  return Lists().objectFitStyle;
}

// Forced, because the list has already changed. While an Edit is running (a depth above zero),
// this call announces nothing, and the surrounding edit announces once.
void TControlStyle::ValueListChanged(TStringsProperty *) {
  Edit({}, true);
}

void TControlStyle::Edit(const std::function<void()> &edit, bool force) {
  // A forced edit skips building the before text, which would be a full GetAsString.
  const QString before = force ? QString() : GetAsString();
  ++editDepth_;
  // An edit that throws leaves the depth balanced and announces nothing.
  try {
    if (edit)
      edit();
  } catch (...) {
    --editDepth_;
    throw;
  }
  --editDepth_;
  // Only the outermost edit announces. SetFromString runs at depth 1 and each SetAt inside it at
  // depth 2, so a whole text yields at most one announcement, and only when the declaration text
  // differs.
  if (editDepth_ == 0 && (force || GetAsString() != before)) {
    // The owner hears first, with the name it gave the style, and then the OnChanged listeners.
    if (owner_)
      owner_->StyleChanged(ownerProperty_);
    OnChanged();
  }
}

void TControlStyle::ApplyPropertyChange(const TPropertyInfo &, const std::function<void()> &apply) {
  Edit(apply, true); // SetPropValue calls here only for a value that differs
}

// Built on the first call; it is const, so nothing is ever set on it.
const TControlStyle &TControlStyle::Empty() {
  static const TControlStyle empty;
  return empty;
}

const QStringList &TControlStyle::DeclarationOrder() {
  return kDeclarationOrder;
}

const std::array<TControlStyle::TCssEntry, TControlStyle::PropertyCount> &
TControlStyle::CssOrder() {
  return kCssOrder;
}

const TPropertyTable &TControlStyle::StaticPropertyTable() {
  // One table shared by all styles, with one entry per declaration index in kDeclarationOrder;
  // each lambda captures its own index i.
  static const TPropertyTable table(nullptr, [] {
    std::vector<TPropertyInfo> list;
    for (int i = 0; i < kDeclarationOrder.size(); ++i) {
      TPropertyInfo info;
      info.Name = kDeclarationOrder[i];
      if (TControlStyleAccess::IsList(i)) {
        info.Type = TPropType::ValueList;
        // List properties read through GetAt, which follows the lists once they exist. They write
        // through StoreAt without announcing, leaving the announcement to the Edit that
        // ApplyPropertyChange wraps around the change.
        info.Get = [i](const TPropertyHost &h) {
          return QVariant(static_cast<const TControlStyle &>(h).GetAt(i));
        };
        info.Set = [i](TPropertyHost &h, const QVariant &v) {
          static_cast<TControlStyle &>(h).StoreAt(i, v.toString());
        };
        // Calling List makes this style's lists if they do not exist yet.
        info.List = [i](TPropertyHost &h) {
          return TControlStyleAccess::List(static_cast<TControlStyle &>(h), i);
        };
      } else {
        info.Type = kColorProperties.contains(info.Name) ? TPropType::Color : TPropType::String;
        // Text properties read and write texts_ directly; a Get on an unset text adds nothing.
        info.Get = [i](const TPropertyHost &h) {
          return QVariant(TControlStyleAccess::Text(static_cast<const TControlStyle &>(h), i));
        };
        info.Set = [i](TPropertyHost &h, const QVariant &v) {
          TControlStyleAccess::Text(static_cast<TControlStyle &>(h), i) = v.toString();
        };
      }
      list.push_back(std::move(info));
    }
    return list;
  }());
  return table;
}

// Example: index 2 (Cursor) reads the cursor list once the lists exist and its pending text before
// that; index 5 (FontSize) always reads texts_.
const QString &TControlStyle::GetAt(int i) const {
  if (lists_)
    if (const TStringsProperty *list = lists_->At(i))
      return list->Value();
  return TControlStyleAccess::Text(*this, i);
}

QString TControlStyle::Get(const QString &propertyName) const {
  const int i = IndexOf(propertyName);
  if (i < 0)
    return QString();
  return GetAt(i);
}

void TControlStyle::Set(const QString &propertyName, const QString &value) {
  const int i = IndexOf(propertyName);
  if (i >= 0)
    SetAt(i, value);
}

void TControlStyle::SetAt(int i, const QString &value) {
  // An equal value returns before Edit, so setting the current value announces nothing.
  if (GetAt(i) == value)
    return;
  Edit([&] { StoreAt(i, value); }, true);
}

void TControlStyle::StoreAt(int i, const QString &value) {
  // A list nobody asked for yet keeps its value with the texts: no one listens to it.
  if (TStringsProperty *list = lists_ ? lists_->At(i) : nullptr)
    list->SetValue(value);
  else
    TControlStyleAccess::Text(*this, i) = value;
}

// Example: Color "red" and FontSize "12px" give "color: red; font-size: 12px; ", and every
// declaration, including the last, ends with "; ".
QString TControlStyle::GetAsString() const {
  QString result;
  const auto &cssSlots = CssSlots();
  for (size_t k = 0; k < cssSlots.size(); ++k) {
    const QString &value = GetAt(cssSlots[k].Index);
    // Whitespace-only values count as unset and are left out, while values that are kept are
    // written untrimmed.
    if (value.isEmpty() || Shared::Xml::Trim(value).isEmpty())
      continue;
    result += kCssOrder[k].Css;
    result += QLatin1String(": ");
    result += value;
    result += QLatin1String("; ");
  }
  return result;
}

void TControlStyle::SetFromString(const QString &value) {
  // An empty text returns without an Edit, so nothing is announced. No text ever clears a property
  // it does not mention.
  if (value.isEmpty())
    return;
  // Not forced: the outer edit announces only if the declaration text differs afterwards.
  Edit(
      [&] {
        // Every declaration is searched in the unchanged text, so the order does not matter.
        for (const TCssSlot &slot : CssSlots()) {
          QString found;
          // Found values go through SetAt, which skips unchanged values and sends a list value to
          // its list once the lists exist.
          if (FindDeclaration(value, slot.Key, slot.Anchored, found))
            SetAt(slot.Index, found);
        }
      },
      false);
}

// ---- style groups -------------------------------------------------------------------------

QString StyleGroupCaption(TStyleGroup group) {
  // BoxFull and BoxShort share the caption "Box"; a value outside the enum gives an empty caption.
  switch (group) {
  case TStyleGroup::Animation:
    return QStringLiteral("Animation");
  case TStyleGroup::Color:
    return QStringLiteral("Color");
  case TStyleGroup::Interface:
    return QStringLiteral("Interface");
  case TStyleGroup::Font:
    return QStringLiteral("Font");
  case TStyleGroup::Text:
    return QStringLiteral("Text");
  case TStyleGroup::Background:
    return QStringLiteral("Background");
  case TStyleGroup::Border:
    return QStringLiteral("Border");
  case TStyleGroup::BoxFull:
  case TStyleGroup::BoxShort:
    return QStringLiteral("Box");
  case TStyleGroup::Layout:
    return QStringLiteral("Layout");
  }
  return QString();
}

QStringList StyleGroupProperties(TStyleGroup group, const QString &layoutExtra) {
  switch (group) {
  case TStyleGroup::Animation:
    return kAnimationGroup;
  case TStyleGroup::Color:
    return kColorGroup;
  case TStyleGroup::Interface:
    return kInterfaceGroup;
  case TStyleGroup::Font:
    return kFontGroup;
  case TStyleGroup::Text:
    return kTextGroup;
  case TStyleGroup::Background:
    return kBackgroundGroup;
  case TStyleGroup::Border:
    return kBorderGroup;
  case TStyleGroup::BoxFull:
    // BoxFull puts the overflow properties before padding; neither Box group includes Resize.
    return kOverflow + kPadding + QStringList{"ZIndex"};
  case TStyleGroup::BoxShort:
    return kPadding + QStringList{"ZIndex"};
  case TStyleGroup::Layout: {
    QStringList list = kLayoutGroup;
    // layoutExtra is appended without checking that it names a property; an empty string adds
    // nothing.
    if (!layoutExtra.isEmpty())
      list << layoutExtra;
    return list;
  }
  }
  return {};
}

void WatchStylesAndLists(TPropertyHost &host, TControlStyle &normal, TControlStyle &hover,
                         TControlStyle &focus,
                         const std::function<void(const QString &property)> &announce) {
  // The names passed to announce are fixed here and do not depend on the name given through
  // SetOwner.
  const std::pair<TControlStyle *, const char *> styles[] = {
      {&normal, "NormalStyle"}, {&hover, "HoverStyle"}, {&focus, "FocusStyle"}};
  for (const auto &[style, property] : styles) {
    const QString name = QString::fromLatin1(property);
    // announce is copied into each listener, so the caller's function object need not outlive this
    // call.
    style->OnChanged.Add([announce, name] { announce(name); });
  }
  // Only entries that supply a List are watched. Calling List here makes the list on a host that
  // makes its lists on demand, as a style does.
  for (const TPropertyInfo *info : host.PropertyTable().All()) {
    if (!info->List)
      continue;
    const QString name = info->Name;
    // The listener is hooked to OnSelectedChange, so an announcement follows a selection made in
    // the list.
    info->List(host)->OnSelectedChange.Add(
        [announce, name](TStringsProperty *) { announce(name); });
  }
}

} // namespace Mavorin::Designtime
