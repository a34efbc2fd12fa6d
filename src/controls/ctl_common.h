#pragma once
// Helpers shared by the concrete control kinds: writing and reading single declared fields (so a
// kind can pick fields by role or read in its own order), JavaScript literals of translation
// values, the designer colours of Bootstrap kinds and the preview font size of Bootstrap sizes.
#include "controls/appdefinitions.h"
#include "controls/properties.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

namespace Mavorin::Designtime::Kinds {

// Event code of a kind, by event name ("Click"), published as the properties "EventOn<name>".
struct TEventStore {
  TStringDictionary FEventCode;
  QString EventCode(const QString &eventName) const { return FEventCode.Value(eventName); }
};

// Declares the events of kind T (derived from TEventStore) in write order: each a String
// property "EventOn<name>" stored as the CDATA element "<name>Event" when not empty.
template <class T> void DeclareEvents(TPropertyTableBuilder<T> &b, const QStringList &names) {
  for (const QString &n : names) {
    TPropertyInfo i;
    i.Name = QStringLiteral("EventOn") + n;
    i.Type = TPropType::String;
    i.Get = [n](const TPropertyHost &h) {
      return QVariant(static_cast<const T &>(h).FEventCode.Value(n));
    };
    i.Set = [n](TPropertyHost &h, const QVariant &v) {
      static_cast<T &>(h).FEventCode.AddOrSetValue(n, v.toString());
    };
    b.Add(std::move(i)).CData(n + QStringLiteral("Event"));
  }
}

// Appends one translation entry per Languages/Language child whose trimmed Code is not empty,
// holding the CDATA of each key ("" when missing), in the order of `keys`.
void ReadTranslations(TOwnedList<TAppLanguageDefinition> &languages, const pugi::xml_node &element,
                      const QStringList &keys);

// Writes one declared field of `host` under `element` by its encoding and write rule; a property
// without an Xml element writes nothing.
void WriteField(const TPropertyHost &host, const TPropertyInfo &info, pugi::xml_node element);
// Reads one declared field (its Default when missing or malformed) through the property setter,
// so the property's change hook runs when the value changes.
void ReadField(TPropertyHost &host, const TPropertyInfo &info, const pugi::xml_node &element);

// Writes the class's own declared fields (not the base's) in declaration order; `include`, when
// given, decides per property.
void WriteOwnFields(const TPropertyHost &host, pugi::xml_node element,
                    const std::function<bool(const TPropertyInfo &)> &include = {});
// Reads the named properties in the given order (names of properties with an Xml element).
void ReadFields(TPropertyHost &host, const pugi::xml_node &element, const QStringList &names);
// Reads the class's own declared fields in declaration order, filtered like WriteOwnFields.
void ReadOwnFields(TPropertyHost &host, const pugi::xml_node &element,
                   const std::function<bool(const TPropertyInfo &)> &include = {});

// "[" + the quoted, trimmed non-empty lines of `value` (split at LF) joined by ", " + "]".
QString JsArrayOfLines(const QString &value);

// Real numbers of the control elements: "0" for zero; up to 15 significant digits with trailing
// zeros dropped and "." as the separator; "d[.ddd]E[-]n" from 1E15 up and below 0.00001.
QString FormatReal(double value);

// Designer colours (as 0xRRGGBB) of a Bootstrap kind, compared with exact letter case.
unsigned KindBgColor(const QString &kind);
unsigned KindFgColor(const QString &kind);
// "#rrggbb" of a 0xRRGGBB colour.
QString RgbToHtml(unsigned rgb);
// "#rrggbb" (six hex digits) to 0xRRGGBB; false for any other text.
bool HtmlToRgb(const QString &html, unsigned &rgb);

// Preview font size of a Bootstrap size: `table` gives the sizes of "sm", "md" and "lg"; any
// other text keeps `current`.
int FontSizeForSize(const QString &size, int current, int sm, int md, int lg);

} // namespace Mavorin::Designtime::Kinds
