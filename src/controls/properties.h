#pragma once
// The property system of the control model: every class that the inspectors edit (controls,
// styles) has a static, ordered table of its published properties chained to the table of its
// base class. A property has a name, a type tag, a getter and a setter (with conversion errors
// for text input), the value-list object when it is one, an optional change hook that runs only
// when the value really changed, and an optional XML field description used by the declarative
// writer and reader of the control elements.
//
// Look-up by name ignores letter case; iteration gives the base class's properties first, then
// each class's own in declaration order.
#include "shared/errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace Mavorin::Designtime {

class TStringsProperty;

// ---- errors -------------------------------------------------------------------------------

// Base of every error the control model raises; What() is the user-readable message.
class EControlError : public Shared::EMavorinError {
public:
  using EMavorinError::EMavorinError;
};
// A text that does not convert to the property's type ("'abc' is not a valid integer value").
class EConvertError : public EControlError {
public:
  using EControlError::EControlError;
};
// A property name that the object does not publish.
class EPropertyError : public EControlError {
public:
  using EControlError::EControlError;
};

// ---- type tags ----------------------------------------------------------------------------

// The text types are tags on a QString: they carry no behaviour, they choose the inspector's
// editor. ValueList is a TStringsProperty (its Value is the text).
enum class TPropType {
  String,          // TStringProperty
  Translatable,    // TTranslatableProperty
  Color,           // TColorProperty
  Icon,            // TIconProperty
  Image,           // TImageProperty
  Html,            // THtmlProperty
  Css,             // TCssProperty
  Array,           // TArrayProperty
  MultilineText,   // TMultilineTextProperty
  MediaSources,    // TMediaSourcesProperty
  CarouselSources, // TCarouselSourcesProperty
  DropdownItems,   // TDropdownItemsProperty
  NavbarItems,     // TNavbarItemsProperty
  SidebarItems,    // TSidebarItemsProperty
  FrameView,       // TFrameViewProperty
  ValueList,       // TStringsProperty (pick list with free text)
  Integer,         // int
  Int64,           // qint64
  Real,            // double
  Boolean          // bool
};
// "TStringProperty", "TColorProperty", ..., "TStringsProperty", "Integer", "Int64", "Double",
// "Boolean": the name the inspector's item-class registry is keyed by.
QString PropTypeName(TPropType type);
// True for the QString-valued tags (String .. FrameView) and ValueList.
bool IsTextType(TPropType type);

// ---- XML field description ----------------------------------------------------------------

enum class TXmlEncoding {
  None,    // not stored by the declarative writer/reader
  Text,    // text element, read trimmed
  CData,   // CDATA element, read untrimmed
  Boolean, // "1"/"0"
  Integer, // decimal
  Real     // up to 15 significant digits, "." as decimal separator
};
enum class TXmlWrite {
  Auto,       // Text/CData: NotEmpty; Boolean/Integer/Real and value lists: NotDefault
  NotEmpty,   // only when the text is not empty
  NotDefault, // only when the value differs from Default
  Always
};
struct TXmlField {
  QString Element; // empty: the property is not part of the declarative element
  TXmlEncoding Encoding = TXmlEncoding::None;
  TXmlWrite When = TXmlWrite::Auto;
  QVariant Default; // read for a missing/unparsable element; compared by NotDefault
};

// ---- property descriptions ----------------------------------------------------------------

class TPropertyHost;

struct TPropertyInfo {
  QString Name;
  TPropType Type = TPropType::String;
  // Value of the property: QString for text types and value lists, int, qint64, double, bool.
  std::function<QVariant(const TPropertyHost &)> Get;
  // Stores a value already converted to the property's type (no hook, no comparison).
  std::function<void(TPropertyHost &, const QVariant &)> Set;
  // The value-list object (ValueList only).
  std::function<TStringsProperty *(TPropertyHost &)> List;
  // Runs after SetPropValue/SetPropText changed the value.
  std::function<void(TPropertyHost &)> OnChange;
  TXmlField Xml;

  bool IsEvent() const;      // the name starts with "EventOn"
};

class TPropertyTable {
public:
  TPropertyTable(const TPropertyTable *base, std::vector<TPropertyInfo> own);
  const TPropertyTable *Base() const { return base_; }
  const std::vector<TPropertyInfo> &Own() const { return own_; }
  // Base first, then declaration order.
  std::vector<const TPropertyInfo *> All() const;
  QStringList Names() const;
  // Case-insensitive; nullptr when not published.
  const TPropertyInfo *Find(const QString &name) const;

private:
  const TPropertyTable *base_;
  std::vector<TPropertyInfo> own_;
};

// An object with published properties (the role of TPersistent).
class TPropertyHost {
public:
  virtual ~TPropertyHost() = default;
  virtual const TPropertyTable &PropertyTable() const = 0;

  bool HasProperty(const QString &name) const;
  // Throws EPropertyError for an unknown name.
  QVariant GetPropValue(const QString &name) const;
  // Converts `value` to the property's type (a text for a number converts like SetPropText;
  // EConvertError when it does not); stores it and runs the change hook only when it differs.
  void SetPropValue(const QString &name, const QVariant &value);
  // Text form: texts as they are, integers in decimal, reals with up to 15 significant digits
  // and ".", Booleans "True"/"False".
  QString GetPropText(const QString &name) const;
  // From text: integers (decimal, surrounding blanks ignored), reals ("." separator) and
  // Booleans ("true"/"false" in any letter case, or "1"/"0"); anything else raises
  // EConvertError and changes nothing.
  void SetPropText(const QString &name, const QString &text);
  // The value-list object of a ValueList property; nullptr for other types.
  TStringsProperty *GetPropList(const QString &name);
  // Names of the published events ("EventOnClick" ...), in table order.
  QStringList EventPropNames() const;

  const TPropertyInfo &Info(const QString &name) const; // throws EPropertyError

protected:
  // Runs one change made through SetPropValue/SetPropText: `apply` stores the value and runs the
  // property's change hook. Hosts that announce their edits override it (apply, then announce);
  // when `apply` throws nothing changed and nothing is announced.
  virtual void ApplyPropertyChange(const TPropertyInfo &info, const std::function<void()> &apply) {
    (void)info;
    apply();
  }
};

// Conversions used by SetPropText (throw EConvertError).
int TextToInt(const QString &text);
qint64 TextToInt64(const QString &text);
double TextToReal(const QString &text);
bool TextToBool(const QString &text);
QString RealToText(double value); // up to 15 significant digits, "."

// ---- declarative XML of the control elements ------------------------------------------------

// Writes, in table order (base first), every property of `host` that has an Xml element, by its
// encoding and write rule. Value lists write their Value as a text element.
void WriteDeclaredFields(const TPropertyHost &host, pugi::xml_node element);
// Reads the same fields back, each with its Default when missing or malformed, through the
// property setters (change hooks run when a value changes).
void ReadDeclaredFields(TPropertyHost &host, const pugi::xml_node &element);
// The same for one declared field (kinds that choose fields by role or read in their own order).
void WriteDeclaredField(const TPropertyHost &host, const TPropertyInfo &info, pugi::xml_node element);
void ReadDeclaredField(TPropertyHost &host, const TPropertyInfo &info, const pugi::xml_node &element);

// ---- building tables ----------------------------------------------------------------------

// Collects the own properties of class T:
//
//   const TPropertyTable &TLabelControl::StaticPropertyTable() {
//     static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
//       TPropertyTableBuilder<TLabelControl> b;
//       b.Text("Text", TPropType::MultilineText, &TLabelControl::FText).CData().OnChange(
//           &TLabelControl::RenderHtml);
//       b.List("Kind", &TLabelControl::FKind).Xml().Default("primary");
//       b.Integer("TabIndex", &TLabelControl::FTabIndex).Xml();
//       b.Event("Click", &TLabelControl::FEventOnClick); // EventOnClick <-> <ClickEvent> CDATA
//       return b.Take();
//     }());
//     return table;
//   }
template <class T> class TPropertyTableBuilder {
public:
  class Decl {
  public:
    Decl(std::vector<TPropertyInfo> *list, size_t index) : list_(list), index_(index) {}
    TPropertyInfo &Info() { return (*list_)[index_]; }
    // Stored as an element named `element` (default: the property name), encoded by type.
    Decl &Xml(const QString &element = QString()) {
      auto &i = Info();
      i.Xml.Element = element.isEmpty() ? i.Name : element;
      if (i.Xml.Encoding == TXmlEncoding::None)
        i.Xml.Encoding = DefaultEncoding(i.Type);
      if (!i.Xml.Default.isValid())
        i.Xml.Default = DefaultValue(i.Type);
      return *this;
    }
    // Stored as a CDATA element (long texts, JSON, code).
    Decl &CData(const QString &element = QString()) {
      Xml(element);
      Info().Xml.Encoding = TXmlEncoding::CData;
      return *this;
    }
    Decl &Default(const QVariant &value) {
      Info().Xml.Default = value;
      return *this;
    }
    Decl &WriteWhen(TXmlWrite when) {
      Info().Xml.When = when;
      return *this;
    }
    Decl &OnChange(void (T::*method)()) {
      Info().OnChange = [method](TPropertyHost &h) { (static_cast<T &>(h).*method)(); };
      return *this;
    }
    Decl &OnChange(std::function<void(T &)> hook) {
      Info().OnChange = [hook](TPropertyHost &h) { hook(static_cast<T &>(h)); };
      return *this;
    }

  private:
    std::vector<TPropertyInfo> *list_;
    size_t index_;
  };

  // A text property (any text tag) on a QString member.
  Decl Text(const QString &name, TPropType type, QString T::*field) {
    TPropertyInfo i;
    i.Name = name;
    i.Type = type;
    i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const T &>(h).*field); };
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<T &>(h).*field = v.toString();
    };
    return Add(std::move(i));
  }
  // A text property through a getter and a setter.
  Decl Text(const QString &name, TPropType type, QString (T::*getter)() const,
            void (T::*setter)(const QString &)) {
    TPropertyInfo i;
    i.Name = name;
    i.Type = type;
    i.Get = [getter](const TPropertyHost &h) {
      return QVariant((static_cast<const T &>(h).*getter)());
    };
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<T &>(h).*setter)(v.toString());
    };
    return Add(std::move(i));
  }
  Decl Integer(const QString &name, int T::*field) {
    return Scalar<int>(name, TPropType::Integer, field);
  }
  Decl Int64(const QString &name, qint64 T::*field) {
    return Scalar<qint64>(name, TPropType::Int64, field);
  }
  Decl Real(const QString &name, double T::*field) {
    return Scalar<double>(name, TPropType::Real, field);
  }
  Decl Boolean(const QString &name, bool T::*field) {
    return Scalar<bool>(name, TPropType::Boolean, field);
  }
  // Scalars through a getter and a setter.
  template <class V>
  Decl Scalar(const QString &name, TPropType type, V (T::*getter)() const, void (T::*setter)(V)) {
    TPropertyInfo i;
    i.Name = name;
    i.Type = type;
    i.Get = [getter](const TPropertyHost &h) {
      return QVariant::fromValue((static_cast<const T &>(h).*getter)());
    };
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<T &>(h).*setter)(v.value<V>());
    };
    return Add(std::move(i));
  }
  // A value list held by value as a member of T (any TStringsProperty subclass).
  template <class L> Decl List(const QString &name, L T::*field) {
    TPropertyInfo i;
    i.Name = name;
    i.Type = TPropType::ValueList;
    i.Get = [field](const TPropertyHost &h) {
      return QVariant((static_cast<const T &>(h).*field).Value());
    };
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      (static_cast<T &>(h).*field).SetValue(v.toString());
    };
    i.List = [field](TPropertyHost &h) -> TStringsProperty * {
      return &(static_cast<T &>(h).*field);
    };
    return Add(std::move(i));
  }
  // An event: property "EventOn<name>" (String), stored as CDATA element "<name>Event".
  Decl Event(const QString &eventName, QString T::*field) {
    auto d = Text(QStringLiteral("EventOn") + eventName, TPropType::String, field);
    d.CData(eventName + QStringLiteral("Event"));
    return d;
  }
  // Anything else, described by hand.
  Decl Add(TPropertyInfo info) {
    list_.push_back(std::move(info));
    return Decl(&list_, list_.size() - 1);
  }
  std::vector<TPropertyInfo> Take() { return std::move(list_); }

  static TXmlEncoding DefaultEncoding(TPropType type) {
    switch (type) {
    case TPropType::Boolean:
      return TXmlEncoding::Boolean;
    case TPropType::Integer:
    case TPropType::Int64:
      return TXmlEncoding::Integer;
    case TPropType::Real:
      return TXmlEncoding::Real;
    default:
      return TXmlEncoding::Text;
    }
  }
  static QVariant DefaultValue(TPropType type) {
    switch (type) {
    case TPropType::Boolean:
      return QVariant(false);
    case TPropType::Integer:
      return QVariant(0);
    case TPropType::Int64:
      return QVariant(qint64(0));
    case TPropType::Real:
      return QVariant(0.0);
    default:
      return QVariant(QString());
    }
  }

private:
  template <class V> Decl Scalar(const QString &name, TPropType type, V T::*field) {
    TPropertyInfo i;
    i.Name = name;
    i.Type = type;
    i.Get = [field](const TPropertyHost &h) {
      return QVariant::fromValue(static_cast<const T &>(h).*field);
    };
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<T &>(h).*field = v.value<V>();
    };
    return Add(std::move(i));
  }

  std::vector<TPropertyInfo> list_;
};

} // namespace Mavorin::Designtime

// In a class body: declares the class's static table and overrides PropertyTable(). Leaves the
// access at public.
#define MAVORIN_PROPERTIES                                                                         \
public:                                                                                            \
  static const ::Mavorin::Designtime::TPropertyTable &StaticPropertyTable();                       \
  const ::Mavorin::Designtime::TPropertyTable &PropertyTable() const override {                    \
    return StaticPropertyTable();                                                                  \
  }
