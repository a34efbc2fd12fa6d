/*
 * Reads the named child elements of a control node and turns them into pieces of generated
 * JavaScript. The reading helpers return text, raw code, booleans, integers and number literals,
 * each with a default. The validators decide whether a value may be written bare into the script.
 * TJsObject collects one data object line by line: Open starts it, the member helpers and Events
 * add to it, and Close ends it. Each handler body starts with binding lines that set `view`,
 * `views`, `frames`, `dialogs` and `self` before the user's code runs.
 */
#include "compiler/gen_common.h"

#include "shared/xmlcodec.h"

#include "shared/format.h"
#include "shared/strutils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace Mavorin::Compiler {

namespace Xml = Shared::Xml;

QString TGeneratorEnv::Suffixed(const QString &name) const {
  return randomSuffix ? randomSuffix(name) : Shared::TStrUtils::GetControlRandomSuffix(name);
}

namespace Gen {

QString Text(const pugi::xml_node &node, const char *name, const QString &def) {
  pugi::xml_node e = node.child(name);
  return e ? Xml::NodeText(e) : def;
}

// Code is read as CDATA when any child of the element is a CDATA section. Otherwise the plain text
// children are joined untrimmed, so the line breaks and indentation of code are kept. A missing
// element gives an empty string.
QString Raw(const pugi::xml_node &node, const char *name) {
  pugi::xml_node e = node.child(name);
  if (!e)
    return QString();
  for (pugi::xml_node n = e.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_cdata)
      return Xml::NodeCData(e);
  QString text;
  for (pugi::xml_node n = e.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_pcdata)
      text += QString::fromUtf8(n.value());
  return text;
}

bool Bool(const pugi::xml_node &node, const char *name, bool def) {
  pugi::xml_node e = node.child(name);
  return e ? Xml::ParseBool(Xml::NodeText(e), def) : def;
}

int Int(const pugi::xml_node &node, const char *name, int def) {
  pugi::xml_node e = node.child(name);
  return e ? Xml::ParseInt(Xml::NodeText(e), def) : def;
}

int Role(const pugi::xml_node &node) {
  pugi::xml_attribute a = node.attribute("Role");
  return a ? Xml::ParseInt(QString::fromUtf8(a.value()), -1) : -1;
}

bool IsJsNumber(const QString &text) {
  // The pattern allows a leading minus, digits with an optional fraction or a fraction after a
  // leading dot, and an optional exponent. "-1.5e3", "2." and ".5" match; "+1", "0x10", " 1" and
  // the empty string do not.
  static const QRegularExpression re(
      QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  return re.match(text).hasMatch();
}

bool IsJsonValue(const QString &text, bool arrayOnly) {
  // Wrapped in an array, so that a bare number, string, true, false or null parses too.
  const QByteArray bytes = arrayOnly ? text.toUtf8() : "[" + text.toUtf8() + "]";
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray())
    return false;
  // The size check rejects a text such as "1, 2", which wraps to the valid "[1, 2]". An empty text
  // wraps to "[]" and is rejected as well. With `arrayOnly`, "{}" already fails the isArray test.
  return arrayOnly || doc.array().size() == 1;
}

QString JsonList(const TGeneratorEnv &env, const pugi::xml_node &node, const char *name,
                 const QString &owner) {
  const QString v = Raw(node, name);
  if (Shared::Xml::Trim(v).isEmpty())
    return QStringLiteral("[]");
  if (IsJsonValue(v, true))
    return v;
  // The rejected text is never written. The error names the element and the control that owns it,
  // and the caller still gets a valid empty array.
  env.Error(mvr::format(env.Tr(QStringLiteral("The %s of \"%s\" is no JSON list and is left out")),
                        QString::fromLatin1(name), owner));
  return QStringLiteral("[]");
}

QString Number(const pugi::xml_node &node, const char *name, const QString &def) {
  const QString v = Text(node, name, def);
  return IsJsNumber(v) ? v : def;
}

QString JsList(const QString &multiline) {
  return Shared::TStrUtils::GetJavascriptArrayFromMultilineString(multiline);
}

QString QuoteRaw(const pugi::xml_node &node, const char *name) {
  return TStrUtils::QuoteJavascript(Raw(node, name));
}

QString BoolText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

void TJsObject::Line(int indent, const QString &text) {
  text_ += QLatin1Char('\r');
  text_ += QString(indent, QLatin1Char(' '));
  text_ += text;
}

QString TJsObject::Close() {
  if (text_.endsWith(QLatin1Char(',')))
    text_.chop(1);
  // Only one comma is chopped, the one ending the last member. Indent 10 matches the "<name>: {"
  // line that Open writes, and the closing "}," lets the next control's object follow in the same
  // literal.
  Line(10, QStringLiteral("},"));
  return text_;
}

void NameMember(TJsObject &js, const TGeneratorEnv &env, const QString &name, bool isFrame) {
  js.Str(QStringLiteral("name"), isFrame ? env.Suffixed(name) : name);
}

void ClassesMember(TJsObject &js, const pugi::xml_node &node, const QString &viewName,
                   const QString &name, bool isFrame) {
  // For a frame, view "Main", control "box" and classes "big" give `classes: "Main-box big"`. On a
  // page the same control gets just "big". Only the user's classes are escaped.
  const QString classes = TStrUtils::QuoteJavascript(Text(node, "Classes"));
  if (isFrame)
    js.Str(QStringLiteral("classes"),
           viewName + QLatin1Char('-') + name + QLatin1Char(' ') + classes);
  else
    js.Str(QStringLiteral("classes"), classes);
}

void TitleMember(TJsObject &js, const pugi::xml_node &node) {
  js.Str(QStringLiteral("title"), TStrUtils::QuoteJavascript(Text(node, "Title")));
}

static QString Pad(int n) {
  return QString(n, QLatin1Char(' '));
}

// A single var statement declares the lookups, joined by commas and ended by the semicolon of the
// `self` line. In a frame, `self` resolves through `window.appFrames.<frameName>`; otherwise it
// resolves through the current view.
QString BindingLines(bool inFrame, const QString &frameName, const QString &controlName,
                     bool withEvent) {
  QString s;
  s += QLatin1Char('\r') + Pad(14) + QStringLiteral("var");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("view = app._getCurrentView(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("views = app._getLoadedViews(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("frames = app._getLoadedFrames(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("dialogs = app._getLoadedDialogs(),");
  if (inFrame)
    s += QLatin1Char('\r') + Pad(16) + QStringLiteral("self = window.appFrames.") + frameName +
         QLatin1Char('.') + controlName + QLatin1Char(';');
  else
    s += QLatin1Char('\r') + Pad(16) + QStringLiteral("self = view.") + controlName +
         QLatin1Char(';');
  if (withEvent)
    s += QLatin1Char('\r') + Pad(14) + QStringLiteral("self.event = event;");
  return s;
}

QString PageBindingLines(const QString &viewName, const QString &controlName) {
  const QString v = TStrUtils::QuoteJavascript(viewName);
  QString s;
  s += QLatin1Char('\r') + Pad(14) + QStringLiteral("var");
  // The page is looked up by its escaped name, first among the loaded views, then among the loaded
  // dialogs, and only as a last resort in the current view. This reaches the control even while
  // another page is showing.
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("view = app._getLoadedViews()[\"") + v +
       QStringLiteral("\"] || app._getLoadedDialogs()[\"") + v +
       QStringLiteral("\"] || app._getCurrentView(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("views = app._getLoadedViews(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("frames = app._getLoadedFrames(),");
  s += QLatin1Char('\r') + Pad(16) + QStringLiteral("dialogs = app._getLoadedDialogs(),");
  s +=
      QLatin1Char('\r') + Pad(16) + QStringLiteral("self = view.") + controlName + QLatin1Char(';');
  return s;
}

QString OwnHandler(const QString &head, bool inFrame, const QString &viewName,
                   const QString &controlName, const QStringList &extra, const QString &code) {
  // Unlike GenerateEventHandler, this always writes the full function with bindings and
  // `self.event`, even when `code` is empty. Extra lines go at indent 14 and the code is added
  // unindented. `viewName` is passed to BindingLines as the frame name.
  QString s = QLatin1Char('\r') + Pad(12) + head;
  s += BindingLines(inFrame, viewName, controlName, true);
  for (const QString &line : extra)
    s += QLatin1Char('\r') + Pad(14) + line;
  s += QLatin1Char('\r') + code;
  s += QLatin1Char('\r') + Pad(12) + QStringLiteral("},");
  return s;
}

QString Open(TJsObject &js, const pugi::xml_node &node) {
  const QString name = Text(node, "Name");
  // The container and frame control generators return early on an empty result, so no members are
  // written without an opening line.
  if (!name.isEmpty())
    js.Line(10, name + QStringLiteral(": {"));
  return name;
}

void StateMembers(TJsObject &js, const pugi::xml_node &node, bool withDisabled) {
  js.Member(QStringLiteral("hidden"), BoolText(Bool(node, "Hidden")));
  if (withDisabled)
    js.Member(QStringLiteral("disabled"), BoolText(Bool(node, "Disabled")));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
}

void Events(TJsObject &js, const pugi::xml_node &node, const QString &viewName, const QString &name,
            bool isFrame, const TEventList &events) {
  // For each pair, the code comes from the element (e.g. `ClickEvent`) and the handler is named
  // after the DOM event (e.g. `clickHandler`). A control without that element gets the empty
  // one-line handler.
  for (const TEventDef &e : events)
    js.Append(GenerateEventHandler(isFrame, viewName, name, Raw(node, e.element),
                                   QString::fromLatin1(e.event)));
}

const TEventList &PointerEvents() {
  static const TEventList list = {
      {"click", "ClickEvent"},           {"dblclick", "DblClickEvent"},
      {"mouseup", "MouseUpEvent"},       {"mousedown", "MouseDownEvent"},
      {"mousemove", "MouseMoveEvent"},   {"mouseenter", "MouseEnterEvent"},
      {"mouseleave", "MouseLeaveEvent"}, {"contextmenu", "ContextMenuEvent"}};
  return list;
}

const TEventList &FocusPointerEvents() {
  // The list is built once, on first use, from the focus pair followed by PointerEvents, giving
  // blur, focus, then the pointer events. Initialising a function-local static is thread-safe.
  static const TEventList list = [] {
    TEventList l = {{"blur", "BlurEvent"}, {"focus", "FocusEvent"}};
    l.insert(l.end(), PointerEvents().begin(), PointerEvents().end());
    return l;
  }();
  return list;
}

const TEventList &ChangeFocusPointerEvents() {
  static const TEventList list = [] {
    TEventList l = {{"change", "ChangeEvent"}};
    l.insert(l.end(), FocusPointerEvents().begin(), FocusPointerEvents().end());
    return l;
  }();
  return list;
}

} // namespace Gen

QString GenerateEventHandler(bool inFrame, const QString &frameName, const QString &controlName,
                             const QString &code, const QString &eventName, const QString &extra) {
  // Blank or whitespace-only code gives the compact form, e.g. `clickHandler: function () {},`,
  // with no bindings.
  if (Xml::Trim(code).isEmpty())
    return QLatin1Char('\r') + Gen::Pad(12) + eventName +
           QStringLiteral("Handler: function () {},");
  QString s(QLatin1Char(0x0d));
  s += QLatin1Char('\r') + Gen::Pad(12) + eventName + QStringLiteral("Handler: function (event) {");
  // The bindings are written without their own event line. `self.event` follows at indent 16, then
  // `extra` and the raw code, each after a CR, and then a blank line before the closing "},".
  s += Gen::BindingLines(inFrame, frameName, controlName, false);
  s += QLatin1Char('\r') + Gen::Pad(16) + QStringLiteral("self.event = event;");
  s += QLatin1Char('\r') + extra;
  s += QLatin1Char('\r') + code;
  s += QLatin1Char('\r');
  s += QLatin1Char('\r') + Gen::Pad(12) + QStringLiteral("},");
  return s;
}

} // namespace Mavorin::Compiler
