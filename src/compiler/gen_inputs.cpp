// Generators of the input controls: the nine text inputs, file, select, multi-select, textarea,
// check box, switch, range and radio.
#include "compiler/gen_controls.h"
#include "compiler/gen_roles.h"

namespace Mavorin::Compiler {

using namespace Gen;

// Appends one custom element whose v-model targets the control's value and whose v-bind takes the
// whole control object. A node without a Name adds nothing. Example: tag mvr-text-input with Name
// Edit1 in frame Frame1 gives <mvr-text-input v-model="Frame1.frameView.Edit1.value"
// v-bind="Frame1.frameView.Edit1"></mvr-text-input>.
void TControlGenerators::ValueElement(const QString &tag, const pugi::xml_node &node,
                                      const QString &frameName, QString &html) {
  const QString name = Text(node, "Name");
  if (name.isEmpty())
    return;
  // Outside a frame (empty frameName) the bare name is the binding target. Inside a frame the
  // control is reached through the frame's frameView member.
  const QString target =
      frameName.isEmpty() ? name : frameName + QStringLiteral(".frameView.") + name;
  html += QLatin1Char('<') + tag + QStringLiteral(" v-model=\"") + target +
          QStringLiteral(".value\" v-bind=\"") + target + QStringLiteral("\"></") + tag +
          QLatin1Char('>');
}

// Uses the same target rule as ValueElement but emits only v-bind, with no v-model, and puts
// content between the tags. The callers here pass four arguments, so content takes its declared
// default.
void TControlGenerators::BindElement(const QString &tag, const pugi::xml_node &node,
                                     const QString &frameName, QString &html,
                                     const QString &content) {
  const QString name = Text(node, "Name");
  if (name.isEmpty())
    return;
  const QString target =
      frameName.isEmpty() ? name : frameName + QStringLiteral(".frameView.") + name;
  html += QLatin1Char('<') + tag + QStringLiteral(" v-bind=\"") + target + QStringLiteral("\">") +
          content + QStringLiteral("</") + tag + QLatin1Char('>');
}

namespace {
// The events of the text inputs and the text area, in their generated order.
const Gen::TEventList &TextEditEvents() {
  // This is a function-local static, so the list is built once on first use and every caller gets
  // the same object by reference.
  static const Gen::TEventList list = {
      {"change", "ChangeEvent"},         {"cut", "CutEvent"},
      {"copy", "CopyEvent"},             {"paste", "PasteEvent"},
      {"blur", "BlurEvent"},             {"focus", "FocusEvent"},
      {"click", "ClickEvent"},           {"dblclick", "DblClickEvent"},
      {"keyup", "KeyUpEvent"},           {"keydown", "KeyDownEvent"},
      {"mouseup", "MouseUpEvent"},       {"mousedown", "MouseDownEvent"},
      {"mousemove", "MouseMoveEvent"},   {"mouseenter", "MouseEnterEvent"},
      {"mouseleave", "MouseLeaveEvent"}, {"contextmenu", "ContextMenuEvent"}};
  return list;
}
} // namespace

QString TControlGenerators::GenerateTextInputJavascript(const pugi::xml_node &node,
                                                        const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  const int role = Role(node);
  // A missing name or a role of -1 produces no object, and the empty string tells the caller to
  // skip this control.
  if (name.isEmpty() || role == -1)
    return QString();
  NameMember(js, env_, name, isFrame);
  // The input type member comes from the role, so this one generator serves every text-input role.
  js.Str(QStringLiteral("type"), TControlTypes::RoleToInputType(role));
  const QString value = Text(node, "Value");
  // Only the initial value depends on the role here. Below, only the readonly and numeric bound
  // members also vary by role.
  switch (role) {
  case Roles::NumberInput:
    // A Value that IsJsNumber rejects, including an empty one, is written as 0, so the member is
    // either the accepted number or 0.
    js.Member(QStringLiteral("value"), IsJsNumber(value) ? value : QStringLiteral("0"));
    break;
  case Roles::DateInput:
    // An empty date is filled in when the page runs, using today's date from moment in YYYY-MM-DD
    // form, not at compile time.
    if (value.isEmpty())
      js.Line(12, QStringLiteral("value: moment().format(\"YYYY-MM-DD\"),"));
    else
      js.Str(QStringLiteral("value"), TStrUtils::QuoteJavascript(value));
    break;
  case Roles::TimeInput:
    // An empty time likewise becomes the current HH:mm at runtime. A given time is quoted by hand
    // through Line rather than through Str.
    if (value.isEmpty())
      js.Line(12, QStringLiteral("value: moment().format(\"HH:mm\"),"));
    else
      js.Line(12, QStringLiteral("value:\"") + TStrUtils::QuoteJavascript(value) +
                      QStringLiteral("\","));
    break;
  default:
    js.Str(QStringLiteral("value"), TStrUtils::QuoteJavascript(value));
  }
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("placeholder"), TStrUtils::QuoteJavascript(Text(node, "PlaceHolder")));
  // TabIndex defaults to -1 when the node gives none.
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  // readonly is emitted only for roles that TextInputAcceptReadOnly accepts; other roles get no
  // such member at all.
  if (TControlTypes::TextInputAcceptReadOnly(role))
    js.Member(QStringLiteral("readonly"), BoolText(Bool(node, "ReadOnly")));
  // Only the number input has numeric bounds, with defaults of 0 for Min, 100 for Max and 1 for
  // Step.
  if (role == Roles::NumberInput) {
    js.Member(QStringLiteral("min"), Number(node, "Min", QStringLiteral("0")));
    js.Member(QStringLiteral("max"), Number(node, "Max", QStringLiteral("100")));
    js.Member(QStringLiteral("step"), Number(node, "Step", QStringLiteral("1")));
  }
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, TextEditEvents());
  return js.Close();
}

void TControlGenerators::GenerateTextInputHtml(const pugi::xml_node &node, const QString &frameName,
                                               QString &html) {
  const int role = Role(node);
  if (role == -1)
    return;
  // The number role gets its own element. Every other role shares mvr-text-input and differs only
  // by the type member written in the script.
  ValueElement(role == Roles::NumberInput ? QStringLiteral("mvr-number-input")
                                          : QStringLiteral("mvr-text-input"),
               node, frameName, html);
}

// Writes the same members as a text input but without role handling: the value is always a quoted
// string, and readonly is always emitted.
QString TControlGenerators::GenerateTextareaJavascript(const pugi::xml_node &node,
                                                       const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Str(QStringLiteral("value"), TStrUtils::QuoteJavascript(Text(node, "Value")));
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("placeholder"), TStrUtils::QuoteJavascript(Text(node, "PlaceHolder")));
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  js.Member(QStringLiteral("readonly"), BoolText(Bool(node, "ReadOnly")));
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, TextEditEvents());
  return js.Close();
}

void TControlGenerators::GenerateTextareaHtml(const pugi::xml_node &node, const QString &frameName,
                                              QString &html) {
  ValueElement(QStringLiteral("mvr-textarea-input"), node, frameName, html);
}

// The file control requires a valid role even though no member depends on it. GenerateFileHtml
// makes the same check, so script and markup are produced or skipped together.
QString TControlGenerators::GenerateFileJavascript(const pugi::xml_node &node,
                                                   const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty() || Role(node) == -1)
    return QString();
  NameMember(js, env_, name, isFrame);
  // value and event start as null and are filled at runtime.
  js.Member(QStringLiteral("value"), QStringLiteral("null"));
  ClassesMember(js, node, viewName, name, isFrame);
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  js.Str(QStringLiteral("capture"), TStrUtils::QuoteJavascript(Text(node, "Capture")));
  js.Str(QStringLiteral("accept"), TStrUtils::QuoteJavascript(Text(node, "Accept")));
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  js.Member(QStringLiteral("hidden"), BoolText(Bool(node, "Hidden")));
  js.Member(QStringLiteral("disabled"), BoolText(Bool(node, "Disabled")));
  js.Member(QStringLiteral("multiple"), BoolText(Bool(node, "Multiple")));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  Events(js, node, viewName, name, isFrame, ChangeFocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateFileHtml(const pugi::xml_node &node, const QString &frameName,
                                          QString &html) {
  // Mirrors the role check in GenerateFileJavascript, so a node with role -1 gets neither script
  // nor element.
  if (Role(node) == -1)
    return;
  ValueElement(QStringLiteral("mvr-file-input"), node, frameName, html);
}

// Shared by the check box and the switch, which differ only in their HTML tag. Value is read as a
// boolean and written as true or false.
QString TControlGenerators::CheckLike(const pugi::xml_node &node, const QString &viewName,
                                      bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("value"), BoolText(Bool(node, "Value")));
  js.Str(QStringLiteral("text"), TStrUtils::QuoteJavascript(Text(node, "Text")));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, ChangeFocusPointerEvents());
  return js.Close();
}

QString TControlGenerators::GenerateCheckboxJavascript(const pugi::xml_node &node,
                                                       const QString &viewName, bool isFrame) {
  return CheckLike(node, viewName, isFrame);
}

void TControlGenerators::GenerateCheckboxHtml(const pugi::xml_node &node, const QString &frameName,
                                              QString &html) {
  ValueElement(QStringLiteral("mvr-checkbox-input"), node, frameName, html);
}

QString TControlGenerators::GenerateSwitchJavascript(const pugi::xml_node &node,
                                                     const QString &viewName, bool isFrame) {
  return CheckLike(node, viewName, isFrame);
}

void TControlGenerators::GenerateSwitchHtml(const pugi::xml_node &node, const QString &frameName,
                                            QString &html) {
  ValueElement(QStringLiteral("mvr-switch-input"), node, frameName, html);
}

QString TControlGenerators::GenerateRadioJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Str(QStringLiteral("value"), TStrUtils::QuoteJavascript(Text(node, "Value")));
  // Radios without a Group all fall into one shared group named radioGroup.
  js.Str(QStringLiteral("group"), TStrUtils::QuoteJavascript(Text(node, "Group", QStringLiteral("radioGroup"))));
  js.Str(QStringLiteral("text"), TStrUtils::QuoteJavascript(Text(node, "Text")));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, ChangeFocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateRadioHtml(const pugi::xml_node &node, const QString &frameName,
                                           QString &html) {
  ValueElement(QStringLiteral("mvr-radio-input"), node, frameName, html);
}

QString TControlGenerators::GenerateRangeJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  // The defaults describe a 0 to 100 slider that starts at 50 and moves in steps of 1.
  js.Member(QStringLiteral("value"), Number(node, "Value", QStringLiteral("50")));
  js.Member(QStringLiteral("step"), Number(node, "Step", QStringLiteral("1")));
  js.Member(QStringLiteral("max"), Number(node, "Max", QStringLiteral("100")));
  js.Member(QStringLiteral("min"), Number(node, "Min", QStringLiteral("0")));
  js.Str(QStringLiteral("orientation"),
         TStrUtils::QuoteJavascript(Text(node, "Orientation", QStringLiteral("horizontal"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  StateMembers(js, node, true);
  // The range lists input first, ahead of change and the two key events. The focus and pointer
  // events are appended after these four, in that order.
  TEventList events = {{"input", "InputEvent"},
                       {"change", "ChangeEvent"},
                       {"keyup", "KeyUpEvent"},
                       {"keydown", "KeyDownEvent"}};
  events.insert(events.end(), FocusPointerEvents().begin(), FocusPointerEvents().end());
  Events(js, node, viewName, name, isFrame, events);
  return js.Close();
}

void TControlGenerators::GenerateRangeHtml(const pugi::xml_node &node, const QString &frameName,
                                           QString &html) {
  ValueElement(QStringLiteral("mvr-range-input"), node, frameName, html);
}

QString TControlGenerators::GenerateSelectJavascript(const pugi::xml_node &node,
                                                     const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("value"), QStringLiteral("null"));
  // Items is taken raw, passed through JsList and wrapped in brackets to form an array literal.
  js.Member(QStringLiteral("items"),
            QLatin1Char('[') + JsList(Raw(node, "Items")) + QLatin1Char(']'));
  // Index defaults to -1, the same value indexOf returns when nothing matches.
  js.Member(QStringLiteral("itemIndex"), QString::number(Int(node, "Index", -1)));
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("placeholder"), TStrUtils::QuoteJavascript(Text(node, "PlaceHolder")));
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  StateMembers(js, node, true);
  // The change handler is built here rather than through Events so that its own line first
  // recomputes itemIndex from the chosen text, before the user's ChangeEvent code runs. A value
  // that is not in items gives -1.
  js.Append(OwnHandler(QStringLiteral("changeHandler: function (event) {"), isFrame, viewName, name,
                       {QStringLiteral("self.itemIndex = self.items.indexOf(event.target.value);")},
                       Raw(node, "ChangeEvent")));
  // change is left out of this list because changeHandler above already handles it.
  Events(js, node, viewName, name, isFrame, FocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateSelectHtml(const pugi::xml_node &node, const QString &frameName,
                                            QString &html) {
  ValueElement(QStringLiteral("mvr-select-input"), node, frameName, html);
}

QString TControlGenerators::GenerateMultiSelectJavascript(const pugi::xml_node &node,
                                                          const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  // multiple is written first, ahead of the name member.
  js.Member(QStringLiteral("multiple"), QStringLiteral("true"));
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("items"),
            QLatin1Char('[') + JsList(Raw(node, "Items")) + QLatin1Char(']'));
  // Unlike the single select, the value starts as an array, built from the raw Value text the same
  // way as items. There is also no itemIndex and no separate change handler.
  js.Member(QStringLiteral("value"),
            QLatin1Char('[') + JsList(Raw(node, "Value")) + QLatin1Char(']'));
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("placeholder"), TStrUtils::QuoteJavascript(Text(node, "PlaceHolder")));
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, ChangeFocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateMultiSelectHtml(const pugi::xml_node &node,
                                                 const QString &frameName, QString &html) {
  ValueElement(QStringLiteral("mvr-multi-select-input"), node, frameName, html);
}

} // namespace Mavorin::Compiler
