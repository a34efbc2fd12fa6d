// The name checks of a compile: identifiers and language codes, reserved names and the names
// shared by the views, dialogs and frames, controls named like a dialog or like the rows of a
// frame's table, dialog element names; each bad name is reported once per compile.
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "compiler/gen_roles.h"

#include "shared/format.h"
#include "shared/limits.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QHash>
#include <QSet>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

bool TCompilerModule::IsValidName(const QString &name) {
  return TStrUtils::IsIdentifier(name);
}

bool TCompilerModule::IsValidLanguageCode(const QString &code) {
  return TStrUtils::IsLanguageCode(code);
}

// The report key joins the kind and the name, such as "View:1ab". The same bad name is therefore
// reported once for each kind it appears as.
bool TCompilerModule::CheckName(const QString &name, const char *what) {
  if (IsValidName(name))
    return true;
  ReportNameOnce(QString::fromLatin1(what) + QChar(':') + name,
                 mvr::format(Tr("Invalid %s name: \"%s\""), Tr(what), name));
  return false;
}

// The key leaves out `place`, so a name reserved in several places is reported only once per
// compile.
bool TCompilerModule::CheckNotReserved(const QString &name, TNamePlace place) {
  if (!TStrUtils::IsReservedName(name, place))
    return true;
  ReportNameOnce(QStringLiteral("reserved:") + name,
                 mvr::format(Tr("\"%s\" is a reserved name."), name));
  return false;
}

// The first report of a key counts an error through DoCompilerError. Later reports neither count
// nor raise the event; they only add the message to the open error captures.
void TCompilerModule::ReportNameOnce(const QString &key, const QString &msg) {
  if (FCtx.ReportedNames.contains(key)) {
    // Reported once per compile, but kept by every cached part that holds the name.
    for (QStringList *capture : FCtx.ErrorCaptures)
      *capture << msg;
    return;
  }
  FCtx.ReportedNames.insert(key, true);
  DoCompilerError(msg);
}

// Walks the views, dialogs and frames in that order. An entry is skipped when its valid name is
// reserved, or when its PageNameKey matches an earlier entry of any of the three lists; the first
// one stays. Skipped entries are keyed as section and index, such as "Dialogs/2".
void TCompilerModule::CheckEntryNames() {
  FCtx.SkippedEntries.clear();
  QHash<QString, QString> seen; // PageNameKey -> the name that came first
  const struct {
    const char *section, *entry;
    TNamePlace place;
  } lists[] = {{"Views", "View", TNamePlace::View},
               {"Dialogs", "Dialog", TNamePlace::Dialog},
               {"Frames", "Frame", TNamePlace::Frame}};
  for (const auto &[section, entry, place] : lists) {
    const QStringList names = EntryNames(section, entry);
    for (int i = 0; i < names.size(); ++i) {
      // Only valid names are tested for being reserved. Invalid names are not reported here and
      // still go through the duplicate test.
      if (IsValidName(names[i]) && !CheckNotReserved(names[i], place)) {
        FCtx.SkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') +
                                   QString::number(i));
        // A reserved name is not entered in `seen`, so a later entry with the same key is not
        // called a duplicate of it.
        continue;
      }
      const QString key = TStrUtils::PageNameKey(names[i]);
      const auto first = seen.constFind(key);
      if (first == seen.constEnd()) {
        seen.insert(key, names[i]);
        continue;
      }
      // Duplicates go straight to DoCompilerError, so every duplicate entry is reported, not just
      // the first.
      DoCompilerError(mvr::format(
          Tr("The name \"%s\" is already used by \"%s\" (letter case ignored); the later one is "
             "skipped"),
          names[i], *first));
      FCtx.SkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') +
                                 QString::number(i));
    }
  }
}

bool TCompilerModule::CheckLanguageCode(const QString &code) {
  if (IsValidLanguageCode(code))
    return true;
  const QString msg = mvr::format(Tr("Invalid language code: \"%s\""), code);
  // Follows the ReportNameOnce scheme under a "language:" key: counted once per compile, and only
  // captured on later calls.
  if (FCtx.ReportedNames.contains(QStringLiteral("language:") + code)) {
    for (QStringList *capture : FCtx.ErrorCaptures)
      *capture << msg;
    return false;
  }
  FCtx.ReportedNames.insert(QStringLiteral("language:") + code, true);
  DoCompilerError(msg);
  return false;
}

// ---- Control and element names -------------------------------------------------------------

bool TCompilerModule::CollidesWithDialog(const QString &name, TNamePlace place) const {
  // Only controls on views and dialogs can clash with a dialog name; any dialog of that name
  // counts.
  if (place != TNamePlace::ViewControl && place != TNamePlace::DialogControl)
    return false;
  return EntryNames("Dialogs", "Dialog").contains(name);
}

// Searches a control tree for a table. It recurses into container controls and into the view shown
// by a frame control, the latter only when the frame name is valid, listed under Frames and
// readable. `depth` counts both kinds of nesting, so frames showing each other stop at
// kMaxControlNesting.
bool TCompilerModule::HoldsTable(const pugi::xml_node &controls, int depth) {
  if (depth >= kMaxControlNesting)
    return false;
  for (pugi::xml_node c = controls.child("Control"); c; c = c.next_sibling("Control")) {
    const int role = Gen::Role(c);
    if (role == Roles::Table)
      return true;
    if (TControlTypes::IsContainerControl(role) && HoldsTable(c.child("Controls"), depth + 1))
      return true;
    if (role == Roles::Frame) {
      const QString frame = Gen::Text(c, "FrameView");
      if (IsValidName(frame) && EntryNames("Frames", "Frame").contains(frame) &&
          ViewFileIsReadable(frame) && HoldsTable(LoadView(frame).child("Controls"), depth + 1))
        return true;
    }
  }
  return false;
}

bool TCompilerModule::CollidesWithRowNames(const QString &name, TNamePlace place, int role,
                                           const pugi::xml_node &control) {
  // The rows of a table shown by a frame control on a page are written as
  // v-for="(record, index) in <frame control>.frameView.<table>.data", their handlers called
  // on "<frame control>.frameView.<table>": a frame control so named is shadowed by the row.
  if (role != Roles::Frame ||
      (place != TNamePlace::ViewControl && place != TNamePlace::DialogControl))
    return false;
  // Only the two row variable names can be shadowed.
  if (name != QLatin1String("record") && name != QLatin1String("index"))
    return false;
  const QString frame = Gen::Text(control, "FrameView");
  return IsValidName(frame) && EntryNames("Frames", "Frame").contains(frame) &&
         ViewFileIsReadable(frame) && HoldsTable(LoadView(frame).child("Controls"), 0);
}

bool TCompilerModule::CheckControlNotReserved(const QString &name, TNamePlace place, int role,
                                              const pugi::xml_node &control) {
  // A clash with a dialog or with the row names is reported as a reserved name. It uses the same
  // "reserved:" key as CheckNotReserved, so it shares the once-per-compile report.
  if (!TStrUtils::IsReservedControlName(name, place, role) && !CollidesWithDialog(name, place) &&
      !CollidesWithRowNames(name, place, role, control))
    return true;
  ReportNameOnce(QStringLiteral("reserved:") + name,
                 mvr::format(Tr("\"%s\" is a reserved name."), name));
  return false;
}

bool TCompilerModule::IsReservedElementName(const QString &kebabName) {
  // The set is built once, on the first call, through the static local.
  static const QSet<QString> names = [] {
    QSet<QString> s;
    for (const char *n : {"a",          "abbr",
                          "address",    "area",
                          "article",    "aside",
                          "audio",      "b",
                          "base",       "bdi",
                          "bdo",        "blockquote",
                          "body",       "br",
                          "button",     "canvas",
                          "caption",    "cite",
                          "code",       "col",
                          "colgroup",   "data",
                          "datalist",   "dd",
                          "del",        "details",
                          "dfn",        "dialog",
                          "div",        "dl",
                          "dt",         "em",
                          "embed",      "fieldset",
                          "figcaption", "figure",
                          "footer",     "form",
                          "h1",         "h2",
                          "h3",         "h4",
                          "h5",         "h6",
                          "head",       "header",
                          "hgroup",     "hr",
                          "html",       "i",
                          "iframe",     "img",
                          "input",      "ins",
                          "kbd",        "label",
                          "legend",     "li",
                          "link",       "main",
                          "map",        "mark",
                          "menu",       "meta",
                          "meter",      "nav",
                          "noscript",   "object",
                          "ol",         "optgroup",
                          "option",     "output",
                          "p",          "param",
                          "picture",    "pre",
                          "progress",   "q",
                          "rp",         "rt",
                          "ruby",       "s",
                          "samp",       "script",
                          "search",     "section",
                          "select",     "slot",
                          "small",      "source",
                          "span",       "strong",
                          "style",      "sub",
                          "summary",    "sup",
                          "table",      "tbody",
                          "td",         "template",
                          "textarea",   "tfoot",
                          "th",         "thead",
                          "time",       "title",
                          "tr",         "track",
                          "u",          "ul",
                          "var",        "video",
                          "wbr",        "svg",
                          "math",       "component",
                          "transition", "transition-group",
                          "keep-alive", "router-view",
                          "router-link",
                          // the other tags Vue keeps for HTML and SVG elements
                          "rtc",        "menuitem",
                          "content",    "element",
                          "shadow",     "animate",
                          "circle",     "clippath",
                          "cursor",     "defs",
                          "desc",       "ellipse",
                          "filter",     "font-face",
                          "foreignobject", "g",
                          "glyph",      "image",
                          "line",       "marker",
                          "mask",       "missing-glyph",
                          "path",       "pattern",
                          "polygon",    "polyline",
                          "rect",       "switch",
                          "symbol",     "text",
                          "textpath",   "tspan",
                          "use",        "view"})
      s.insert(QString::fromLatin1(n));
    return s;
  }();
  // The lookup is exact and case-sensitive, so the caller must pass the kebab-case form.
  // "mvr-button" is reserved by its prefix, "my-button" is not, and "Button" does not match
  // "button".
  return names.contains(kebabName) || kebabName.startsWith(QLatin1String("mvr-"));
}

} // namespace Mavorin::Shared
