/*
 * Gathers small helpers shared by the control kinds. The field helpers read and write a property
 * host's XML through its property table, covering either every own property that passes an
 * optional filter or a named set. ReadTranslations builds one language entry per coded Language
 * element. The rest are text and color conversions: a JavaScript array literal built from lines, a
 * real turned into text, kind colors turned from BGR to RGB, "#rrggbb" in both directions, and a
 * size keyword mapped to a font size.
 */
#include "controls/ctl_common.h"

#include "controls/controlbase.h"
#include "shared/controltypes.h"
#include "shared/strutils.h"

#include "shared/xmlcodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mavorin::Designtime::Kinds {

namespace Xml = Mavorin::Shared::Xml;


// A thin forwarder; the per-type XML encoding is left to WriteDeclaredField.
void WriteField(const TPropertyHost &host, const TPropertyInfo &info, pugi::xml_node element) {
  WriteDeclaredField(host, info, element);
}

void ReadField(TPropertyHost &host, const TPropertyInfo &info, const pugi::xml_node &element) {
  ReadDeclaredField(host, info, element);
}

// A null include writes every own property; otherwise only the properties it accepts are written,
// in table order.
void WriteOwnFields(const TPropertyHost &host, pugi::xml_node element,
                    const std::function<bool(const TPropertyInfo &)> &include) {
  for (const TPropertyInfo &info : host.PropertyTable().Own())
    if (!include || include(info))
      WriteField(host, info, element);
}

// Reads exactly the listed names, in list order.
void ReadFields(TPropertyHost &host, const pugi::xml_node &element, const QStringList &names) {
  for (const QString &name : names)
    ReadField(host, host.Info(name), element);
}

void ReadOwnFields(TPropertyHost &host, const pugi::xml_node &element,
                   const std::function<bool(const TPropertyInfo &)> &include) {
  for (const TPropertyInfo &info : host.PropertyTable().Own())
    if (!include || include(info))
      ReadField(host, info, element);
}

void ReadTranslations(TOwnedList<TAppLanguageDefinition> &languages, const pugi::xml_node &element,
                      const QStringList &keys) {
  pugi::xml_node langs = Xml::Child(element, QStringLiteral("Languages"));
  for (pugi::xml_node l = langs.child("Language"); l; l = l.next_sibling("Language")) {
    const QString code = Xml::ReadAttr(l, QStringLiteral("Code"));
    // A Language element without a Code is skipped entirely. A key missing from an element reads
    // as an empty resource.
    if (code.isEmpty())
      continue;
    auto entry = std::make_unique<TAppLanguageDefinition>();
    entry->Code = code;
    KeepUnreadOf(l, entry->Unknown, [&] {
      for (const QString &key : keys)
        entry->Resources.AddOrSetValue(key, Xml::ReadCData(l, key, QString()));
    });
    languages.push_back(std::move(entry));
  }
}

// Example: "a\n\nb" gives ["a", "b"] and empty input gives []. Empty lines are dropped before Trim
// runs, so a line that trims to nothing still gives an item.
QString JsArrayOfLines(const QString &value) {
  QStringList items;
  for (const QString &line : value.split(QLatin1Char('\n'))) {
    if (line.isEmpty())
      continue;
    items.append(QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(Shared::Xml::Trim(line)) +
                 QLatin1Char('"'));
  }
  return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString FormatReal(double value) { return RealToText(value); }

namespace {
// Swaps the low and high bytes and drops the top byte: 0x00332211 becomes 0x112233.
unsigned BgrToRgb(Shared::TColor c) {
  const unsigned v = unsigned(c) & 0xffffff;
  return ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
}
} // namespace

unsigned KindBgColor(const QString &kind) { return BgrToRgb(Shared::TControlTypes::KindToBgColor(kind)); }

unsigned KindFgColor(const QString &kind) { return BgrToRgb(Shared::TControlTypes::KindToFgColor(kind)); }

QString RgbToHtml(unsigned rgb) {
  // Always six lower-case hex digits, with bits above 24 masked off; 0xff gives "#0000ff".
  return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0')).toLower();
}

// Accepts only "#" followed by six hex digits. When it returns false, rgb is left unchanged.
bool HtmlToRgb(const QString &html, unsigned &rgb) {
  if (html.size() != 7 || html.at(0) != QLatin1Char('#'))
    return false;
  bool ok = false;
  const unsigned v = html.mid(1).toUInt(&ok, 16);
  if (!ok)
    return false;
  // Each of the six characters must also be a hex digit, whatever toUInt accepted.
  for (int i = 1; i < 7; ++i)
    if (!isxdigit(html.at(i).toLatin1()))
      return false;
  rgb = v;
  return true;
}

// Keywords match exactly and case-sensitively; any other size, including empty, keeps current.
int FontSizeForSize(const QString &size, int current, int sm, int md, int lg) {
  if (size == QLatin1String("sm"))
    return sm;
  if (size == QLatin1String("md"))
    return md;
  if (size == QLatin1String("lg"))
    return lg;
  return current;
}

} // namespace Mavorin::Designtime::Kinds
