#pragma once
// Shared pieces of the control generators: how a `Control` element is read, how the lines of a
// data object are written, and the environment (output folder, project, plug-ins, status
// events, random suffix) that a few generators need besides the element itself.
//
// Generated code is built with a lone CR before every line and blanks for indentation.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "shared/strutils.h"
#include <vector>

namespace Mavorin::Shared {
class TAppPluginsModule;
}

namespace Mavorin::Compiler {

// User text inside a JavaScript string literal goes through TStrUtils::QuoteJavascript.
using Shared::TStrUtils;

// What the generators need of the compile besides the control element.
struct TGeneratorEnv {
  QString outputDir;      // the output folder, ending with '/'
  QString appFilePath;    // the project file
  QString projectDirPath; // the project's "__project" folder, ending with '/'
  pugi::xml_node appNode; // the `App` element of the loaded project document
  const Shared::TAppPluginsModule *plugins = nullptr;

  // The name, a hyphen and 10 random characters; tests inject a fixed suffix.
  std::function<QString(const QString &)> randomSuffix;
  std::function<void(const QString &)> status;       // main status line
  std::function<void(const QString &)> statusEx;     // detail status line
  std::function<void(const QString &)> error;        // error line
  std::function<QString(const QString &)> translate; // identity when unset
  // The `View` element of a view, dialog or frame file, parsed once per compile; a null node
  // when the file is missing or broken.
  std::function<pugi::xml_node(const QString &)> loadView;
  // True when a control of that name and kind gets no data object where the place puts it
  // (a reserved name, or on a page the name of a dialog or a row variable its frame's tables
  // use); unset: the reserved names only. The last argument is the control's element.
  std::function<bool(const QString &, Shared::TNamePlace, int, const pugi::xml_node &)>
      reservedControl;
  // Copies a file (source, target) into the output as the compile copies its other files,
  // reporting a failure itself (named with the target); unset: a plain copy whose failure is an
  // error line naming the source.
  std::function<bool(const QString &, const QString &)> copyOutputFile;

  QString Tr(const QString &text) const { return translate ? translate(text) : text; }
  void Status(const QString &text) const {
    if (status)
      status(text);
  }
  void StatusEx(const QString &text) const {
    if (statusEx)
      statusEx(text);
  }
  void Error(const QString &text) const {
    if (error)
      error(text);
  }
  QString Suffixed(const QString &name) const;
};

namespace Gen {

// Reading a control element.
QString Text(const pugi::xml_node &node, const char *name, const QString &def = QString());
QString Raw(const pugi::xml_node &node, const char *name); // CDATA, else untrimmed text
bool Bool(const pugi::xml_node &node, const char *name, bool def = false);
int Int(const pugi::xml_node &node, const char *name, int def);
int Role(const pugi::xml_node &node); // attribute `Role`, -1 when missing or not a number
// A number written bare into the script: the element's text when it is a number literal,
// else the default (an empty or broken value would break the whole app script).
QString Number(const pugi::xml_node &node, const char *name, const QString &def);

QString JsList(const QString &multiline); // items of a JS array literal, without brackets
QString BoolText(bool value);             // "true" / "false"
// An escaped raw value: the raw text, line breaks included, escaped.
QString QuoteRaw(const pugi::xml_node &node, const char *name);
bool IsJsNumber(const QString &text);
// True when the text is one JSON value (an array when `arrayOnly`): such a text can stand as a
// value in the script as it is, and nothing in it runs.
bool IsJsonValue(const QString &text, bool arrayOnly);
// The raw JSON array of an item list (empty text: "[]"). A text that is no JSON array would go
// into the script as code: it is reported and the list is empty.
QString JsonList(const TGeneratorEnv &env, const pugi::xml_node &node, const char *name,
                 const QString &owner);

// Writes the lines of one data object.
class TJsObject {
public:
  void Line(int indent, const QString &text);
  void Member(const QString &key, const QString &value) {
    Line(12, key + QStringLiteral(": ") + value + QLatin1Char(','));
  }
  void Str(const QString &key, const QString &escaped) {
    Member(key, QLatin1Char('"') + escaped + QLatin1Char('"'));
  }
  void Append(const QString &text) { text_ += text; }
  // Drops the one trailing comma of the text written so far (the last member's), then closes.
  QString Close();
  QString &Text() { return text_; }

private:
  QString text_;
};

// Opens a control's data object with its "<name>: {" line and returns the name; an element
// without a name gives an empty name and writes nothing.
QString Open(TJsObject &js, const pugi::xml_node &node);
// The `hidden` member, the `disabled` member when the kind has one, and `event: null`.
void StateMembers(TJsObject &js, const pugi::xml_node &node, bool withDisabled);

// The common `name`, `classes` and `title` members.
void NameMember(TJsObject &js, const TGeneratorEnv &env, const QString &name, bool isFrame);
void ClassesMember(TJsObject &js, const pugi::xml_node &node, const QString &viewName,
                   const QString &name, bool isFrame);
void TitleMember(TJsObject &js, const pugi::xml_node &node);

// The "var view = ..., self = ...;" lines of a handler (indent 14/16), ending with
// "self.event = event;" at indent 14 when withEvent.
QString BindingLines(bool inFrame, const QString &frameName, const QString &controlName,
                     bool withEvent = true);
// Non-visual controls find their page by name, whichever page is current.
QString PageBindingLines(const QString &viewName, const QString &controlName);

// A handler the kind writes itself, in full even without code: head, bindings, extra lines,
// the raw code, "},".
QString OwnHandler(const QString &head, bool inFrame, const QString &viewName,
                   const QString &controlName, const QStringList &extra, const QString &code);

// The events of a kind through GenerateEventHandler: DOM event names and their elements.
struct TEventDef {
  const char *event;   // "click"
  const char *element; // "ClickEvent"
};
using TEventList = std::vector<TEventDef>;
void Events(TJsObject &js, const pugi::xml_node &node, const QString &viewName, const QString &name,
            bool isFrame, const TEventList &events);

// click, dblclick, mouseup, mousedown, mousemove, mouseenter, mouseleave, contextmenu
const TEventList &PointerEvents();
// blur, focus and the pointer events
const TEventList &FocusPointerEvents();
// change, blur, focus and the pointer events
const TEventList &ChangeFocusPointerEvents();

} // namespace Gen

// One event member of a data object (the empty one-line form when the code is blank).
QString GenerateEventHandler(bool inFrame, const QString &frameName, const QString &controlName,
                             const QString &code, const QString &eventName,
                             const QString &extra = QString());

} // namespace Mavorin::Compiler
