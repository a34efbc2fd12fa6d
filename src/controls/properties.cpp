/*
 * Describes a control's properties by name and converts them to and from text. Property tables are
 * chained, each derived table linked to its base, and hold TPropertyInfo entries. The text
 * conversions always use "." as the decimal sign, whatever the locale. TPropertyHost's accessors
 * find an entry, convert a value to its type, and skip any set that would not change it. The
 * declared-XML functions walk the same table: they write each field under its element with the
 * field's encoding, and read it back through SetPropValue, so loading takes the same conversion
 * and change path as an edit.
 */
#include "controls/properties.h"
#include <cstdio>

#include "controls/valuelists.h"
#include "shared/format.h"
#include "shared/translate.h"
#include "shared/xmlcodec.h"

#include <QLocale>
#include <cmath>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

// Maps each type to a fixed type name; a value outside the enum gives "".
QString PropTypeName(TPropType type) {
  switch (type) {
  case TPropType::String:
    return QStringLiteral("TStringProperty");
  case TPropType::Translatable:
    return QStringLiteral("TTranslatableProperty");
  case TPropType::Color:
    return QStringLiteral("TColorProperty");
  case TPropType::Icon:
    return QStringLiteral("TIconProperty");
  case TPropType::Image:
    return QStringLiteral("TImageProperty");
  case TPropType::Html:
    return QStringLiteral("THtmlProperty");
  case TPropType::Css:
    return QStringLiteral("TCssProperty");
  case TPropType::Array:
    return QStringLiteral("TArrayProperty");
  case TPropType::MultilineText:
    return QStringLiteral("TMultilineTextProperty");
  case TPropType::MediaSources:
    return QStringLiteral("TMediaSourcesProperty");
  case TPropType::CarouselSources:
    return QStringLiteral("TCarouselSourcesProperty");
  case TPropType::DropdownItems:
    return QStringLiteral("TDropdownItemsProperty");
  case TPropType::NavbarItems:
    return QStringLiteral("TNavbarItemsProperty");
  case TPropType::SidebarItems:
    return QStringLiteral("TSidebarItemsProperty");
  case TPropType::FrameView:
    return QStringLiteral("TFrameViewProperty");
  case TPropType::ValueList:
    return QStringLiteral("TStringsProperty");
  case TPropType::Integer:
    return QStringLiteral("Integer");
  case TPropType::Int64:
    return QStringLiteral("Int64");
  case TPropType::Real:
    return QStringLiteral("Double");
  case TPropType::Boolean:
    return QStringLiteral("Boolean");
  }
  return QString();
}

// Only the four scalar types are non-text. Every other type, including Color and ValueList, keeps
// its value as a string.
bool IsTextType(TPropType type) {
  switch (type) {
  case TPropType::Integer:
  case TPropType::Int64:
  case TPropType::Real:
  case TPropType::Boolean:
    return false;
  default:
    return true;
  }
}

bool TPropertyInfo::IsEvent() const {
  // The length test needs at least one character after the seven-character prefix, so a property
  // named just "EventOn" is not an event.
  return Name.startsWith(QLatin1String("EventOn")) && Name.size() > 7;
}

// ---- table --------------------------------------------------------------------------------

TPropertyTable::TPropertyTable(const TPropertyTable *base, std::vector<TPropertyInfo> own)
    : base_(base), own_(std::move(own)) {}

// Base entries come first, then this table's own. A name redeclared in a derived table therefore
// appears twice here, and twice in Names().
std::vector<const TPropertyInfo *> TPropertyTable::All() const {
  std::vector<const TPropertyInfo *> result;
  if (base_)
    result = base_->All();
  for (const auto &info : own_)
    result.push_back(&info);
  return result;
}

QStringList TPropertyTable::Names() const {
  QStringList names;
  for (const auto *info : All())
    names << info->Name;
  return names;
}

const TPropertyInfo *TPropertyTable::Find(const QString &name) const {
  // The most derived declaration wins, as a redeclared property hides the base one.
  for (const auto &info : own_)
    if (info.Name.compare(name, Qt::CaseInsensitive) == 0)
      return &info;
  return base_ ? base_->Find(name) : nullptr;
}

// ---- conversions --------------------------------------------------------------------------

int TextToInt(const QString &text) {
  bool ok = false;
  // Only decimal is accepted after trimming, so "0x10" and "12abc" throw.
  const int v = Xml::Trim(text).toInt(&ok, 10);
  if (!ok)
    throw EConvertError(mvr::format(Shared::Tr("'%s' is not a valid integer value"), text));
  return v;
}

qint64 TextToInt64(const QString &text) {
  bool ok = false;
  const qint64 v = Xml::Trim(text).toLongLong(&ok, 10);
  if (!ok)
    throw EConvertError(mvr::format(Shared::Tr("'%s' is not a valid integer value"), text));
  return v;
}

double TextToReal(const QString &text) {
  bool ok = false;
  // Uses the C locale, so "1.5" parses the same for every user. Infinities and NaN throw as well.
  const double v = QLocale::c().toDouble(Xml::Trim(text), &ok);
  if (!ok || !std::isfinite(v))
    throw EConvertError(mvr::format(Shared::Tr("'%s' is not a valid floating point value"), text));
  return v;
}

bool TextToBool(const QString &text) {
  const QString t = Xml::Trim(text);
  // Only "true" or "false" in any case, and "1" or "0", are accepted; "yes" and "2" throw.
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
    return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
    return false;
  throw EConvertError(mvr::format(Shared::Tr("'%s' is not a valid boolean value"), text));
}

QString RealToText(double value) {
  // Up to 15 significant digits, "." whatever the locale, trailing zeros dropped; the
  // scientific form d[.ddd]E[-]n for values from 1E15 up or below 0.00001.
  if (!std::isfinite(value) || value == 0)
    return QStringLiteral("0");
  char buf[64];
  // Gives a fixed layout of sign, one digit, a point, 14 digits, "e" and the exponent; for
  // example, 1234.5 gives "1.23450000000000e+03".
  std::snprintf(buf, sizeof buf, "%.14e", value);
  QString s = QString::fromLatin1(buf);
  const bool negative = s.startsWith(QLatin1Char('-'));
  if (negative)
    s.remove(0, 1);
  const qsizetype e = s.indexOf(QLatin1Char('e'));
  const int exponent = s.mid(e + 1).toInt();
  QString digits = s.left(e);
  // Leaves the mantissa digits without the point and with trailing zeros dropped; for example,
  // 1234.5 leaves "12345" with exponent 3.
  digits.remove(QLatin1Char('.'));
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
    digits.chop(1);
  QString out;
  // For example, 1e20 gives "1E20" and 0.000001 gives "1E-6".
  if (exponent >= 15 || std::fabs(value) < 0.00001) {
    out = digits.left(1);
    if (digits.size() > 1)
      out += QLatin1Char('.') + digits.mid(1);
    out += QLatin1Char('E') + QString::number(exponent);
  } else if (exponent >= 0) {
    // The integer part is the first exponent + 1 digits, padded with zeros. For example, 1234.5
    // gives "1234" and then ".5", and 100 gives "1" padded to "100".
    QString whole = digits.left(exponent + 1);
    while (whole.size() < exponent + 1)
      whole += QLatin1Char('0');
    out = whole;
    if (digits.size() > exponent + 1)
      out += QLatin1Char('.') + digits.mid(exponent + 1);
  } else {
    // Puts one fewer zero after the point than the exponent's magnitude; for example, 0.00012
    // (exponent -4) gives "0." + "000" + "12".
    out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
  }
  return negative ? QLatin1Char('-') + out : out;
}

namespace {

// `value` converted to the property's type; texts convert like SetPropText.
QVariant Convert(const TPropertyInfo &info, const QVariant &value) {
  // Strings go through the same parsers as SetPropText and throw their messages. Other variants
  // are used if QVariant can convert them; otherwise the generic error after the switch is thrown.
  // Text types accept any value through toString.
  const bool isText = value.typeId() == QMetaType::QString;
  switch (info.Type) {
  case TPropType::Integer:
    if (isText)
      return TextToInt(value.toString());
    if (value.canConvert<int>())
      return value.toInt();
    break;
  case TPropType::Int64:
    if (isText)
      return TextToInt64(value.toString());
    if (value.canConvert<qint64>())
      return value.toLongLong();
    break;
  case TPropType::Real:
    if (isText)
      return TextToReal(value.toString());
    if (value.canConvert<double>())
      return value.toDouble();
    break;
  case TPropType::Boolean:
    if (isText)
      return TextToBool(value.toString());
    if (value.canConvert<bool>())
      return value.toBool();
    break;
  default:
    return value.toString();
  }
  throw EConvertError(mvr::format(Shared::Tr("Invalid value for property %s"), info.Name));
}

// Compares in the property's own type, so for an Integer the int 5 and the string "5" are the
// same. Text types compare exactly, so "Abc" and "abc" differ.
bool SameValue(const TPropertyInfo &info, const QVariant &a, const QVariant &b) {
  switch (info.Type) {
  case TPropType::Integer:
    return a.toInt() == b.toInt();
  case TPropType::Int64:
    return a.toLongLong() == b.toLongLong();
  case TPropType::Real:
    return a.toDouble() == b.toDouble();
  case TPropType::Boolean:
    return a.toBool() == b.toBool();
  default:
    return a.toString() == b.toString(); // exact, case-sensitive
  }
}

} // namespace

// ---- host ---------------------------------------------------------------------------------

const TPropertyInfo &TPropertyHost::Info(const QString &name) const {
  // Looks the name up through the whole chain without regard to case. An unknown name throws
  // EPropertyError rather than giving a default.
  const TPropertyInfo *info = PropertyTable().Find(name);
  if (!info)
    throw EPropertyError(mvr::format(Shared::Tr("Property %s does not exist"), name));
  return *info;
}

bool TPropertyHost::HasProperty(const QString &name) const {
  return PropertyTable().Find(name) != nullptr;
}

QVariant TPropertyHost::GetPropValue(const QString &name) const {
  return Info(name).Get(*this);
}

void TPropertyHost::SetPropValue(const QString &name, const QVariant &value) {
  const TPropertyInfo &info = Info(name);
  // Converting before comparing makes a bad value throw without touching the host. A value that is
  // equal after conversion returns without calling the setter or OnChange; for example, the text "
  // 7 " for an Integer holding 7.
  const QVariant converted = Convert(info, value);
  if (SameValue(info, info.Get(*this), converted))
    return;
  // The setter and OnChange run inside the callback passed to ApplyPropertyChange, with OnChange
  // after the new value is in place.
  ApplyPropertyChange(info, [&] {
    info.Set(*this, converted);
    if (info.OnChange)
      info.OnChange(*this);
  });
}

QString TPropertyHost::GetPropText(const QString &name) const {
  const TPropertyInfo &info = Info(name);
  const QVariant v = info.Get(*this);
  // Booleans come out as "True" or "False", which TextToBool accepts back; Reals take RealToText's
  // form.
  switch (info.Type) {
  case TPropType::Integer:
    return QString::number(v.toInt());
  case TPropType::Int64:
    return QString::number(v.toLongLong());
  case TPropType::Real:
    return RealToText(v.toDouble());
  case TPropType::Boolean:
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  default:
    return v.toString();
  }
}

void TPropertyHost::SetPropText(const QString &name, const QString &text) {
  SetPropValue(name, QVariant(text));
}

TStringsProperty *TPropertyHost::GetPropList(const QString &name) {
  const TPropertyInfo &info = Info(name);
  // Gives nullptr for a property that declares no List accessor.
  return info.List ? info.List(*this) : nullptr;
}

// Keeps only names that pass IsEvent; a redeclared event is listed once per declaration.
QStringList TPropertyHost::EventPropNames() const {
  QStringList names;
  for (const auto *info : PropertyTable().All())
    if (info->IsEvent())
      names << info->Name;
  return names;
}

// ---- declarative XML ----------------------------------------------------------------------

void WriteDeclaredField(const TPropertyHost &host, const TPropertyInfo &field, pugi::xml_node element) {
  const TPropertyInfo *info = &field;
  {
    const TXmlField &x = info->Xml;
    // A field with no element name, or with encoding None, is never written.
    if (x.Element.isEmpty() || x.Encoding == TXmlEncoding::None)
      return;
    const QVariant value = info->Get(host);
    TXmlWrite when = x.When;
    // Auto picks NotEmpty for Text and CData fields other than ValueList, and NotDefault for the
    // rest. For example, an Integer field with default 0 and value 0 writes nothing.
    if (when == TXmlWrite::Auto) {
      const bool textual =
          (x.Encoding == TXmlEncoding::Text || x.Encoding == TXmlEncoding::CData) &&
          info->Type != TPropType::ValueList;
      when = textual ? TXmlWrite::NotEmpty : TXmlWrite::NotDefault;
    }
    if (when == TXmlWrite::NotEmpty && value.toString().isEmpty())
      return;
    // When there is no valid Default, NotDefault writes every value.
    if (when == TXmlWrite::NotDefault && x.Default.isValid() && SameValue(*info, value, x.Default))
      return;
    switch (x.Encoding) {
    case TXmlEncoding::Text:
      Xml::SetText(element, x.Element,
                   IsTextType(info->Type) ? value.toString() : host.GetPropText(info->Name));
      break;
    case TXmlEncoding::CData:
      Xml::SetCData(element, x.Element, value.toString());
      break;
    case TXmlEncoding::Boolean:
      Xml::SetBool(element, x.Element, value.toBool());
      break;
    case TXmlEncoding::Integer:
      Xml::SetInt(element, x.Element, value.toLongLong());
      break;
    case TXmlEncoding::Real:
      Xml::SetText(element, x.Element, RealToText(value.toDouble()));
      break;
    case TXmlEncoding::None:
      break;
    }
  }
}

void ReadDeclaredField(TPropertyHost &host, const TPropertyInfo &field, const pugi::xml_node &element) {
  const TPropertyInfo *info = &field;
  {
    const TXmlField &x = info->Xml;
    // Uses the same skip as writing, so such fields keep their current value on load.
    if (x.Element.isEmpty() || x.Encoding == TXmlEncoding::None)
      return;
    QVariant value;
    switch (x.Encoding) {
    case TXmlEncoding::Text:
      if (IsTextType(info->Type)) {
        value = Xml::ReadText(element, x.Element, x.Default.toString());
      } else {
        // A scalar stored as text: a value that does not convert gives the default.
        const QString text = Xml::ReadText(element, x.Element, QString());
        // A missing element and text that does not convert both give the default; for example,
        // "abc" for an Integer field gives the declared default, and the conversion error is
        // swallowed.
        value = x.Default;
        if (Xml::Child(element, x.Element)) {
          try {
            value = Convert(*info, QVariant(text));
          } catch (const EConvertError &) {
          }
        }
      }
      break;
    case TXmlEncoding::CData:
      value = Xml::ReadCData(element, x.Element, x.Default.toString());
      break;
    case TXmlEncoding::Boolean:
      value = Xml::ReadBool(element, x.Element, x.Default.toBool());
      break;
    case TXmlEncoding::Integer:
      // Int64 fields use the 64-bit reader; all other fields use the int reader.
      if (info->Type == TPropType::Int64)
        value = Xml::ReadInt64(element, x.Element, x.Default.toLongLong());
      else
        value = Xml::ReadInt(element, x.Element, x.Default.toInt());
      break;
    case TXmlEncoding::Real: {
      value = x.Default;
      const pugi::xml_node child = Xml::Child(element, x.Element);
      if (child) {
        bool ok = false;
        // Parsed in the C locale, like TextToReal. Text that does not parse, or is not finite,
        // leaves the default.
        const double d = QLocale::c().toDouble(Xml::NodeText(child), &ok);
        if (ok && std::isfinite(d))
          value = d;
      }
      break;
    }
    case TXmlEncoding::None:
      break;
    }
    // Every declared field is set whether its element is present or not, so a missing element
    // resets the field to its default. The set goes through conversion, the same-value check and
    // ApplyPropertyChange.
    host.SetPropValue(info->Name, value);
  }
}

void WriteDeclaredFields(const TPropertyHost &host, pugi::xml_node element) {
  // Base fields come before derived ones, so element order follows declaration order down the
  // chain.
  for (const TPropertyInfo *info : host.PropertyTable().All())
    WriteDeclaredField(host, *info, element);
}

void ReadDeclaredFields(TPropertyHost &host, const pugi::xml_node &element) {
  // Fields are read in the same order, so when a field's OnChange runs, the fields declared before
  // it are already set.
  for (const TPropertyInfo *info : host.PropertyTable().All())
    ReadDeclaredField(host, *info, element);
}

} // namespace Mavorin::Designtime
