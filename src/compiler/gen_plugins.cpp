// Generators of the plug-in controls (roles 20000 and 20001): the data object is driven by the
// component's declared properties and its methods file, the element by its declared tag.
#include "compiler/gen_controls.h"
#include "compiler/gen_roles.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

namespace Mavorin::Compiler {

using namespace Gen;
using Shared::TAppPluginComponent;

namespace {

// Looks up the plug-in component by the control's ID text; it gives null when the ID is empty or
// the environment holds no plug-in list, and otherwise whatever the list's lookup returns.
const TAppPluginComponent *Component(const TGeneratorEnv &env, const pugi::xml_node &node) {
  const QString id = Text(node, "ID");
  if (id.isEmpty() || !env.plugins)
    return nullptr;
  return env.plugins->GetPluginComponentByID(id);
}

// Builds the variable block spliced into a methods file: locals for the current view and the
// loaded views, frames and dialogs, then self, the control's object, found under
// window.appFrames.<view>.<name> in a frame or as a member of the current view otherwise.
QString Prologue(bool isFrame, const QString &viewName, const QString &name, bool withEvent) {
  QStringList lines = {QStringLiteral("  var"), QStringLiteral("    view = app._getCurrentView(),"),
                       QStringLiteral("    views = app._getLoadedViews(),"),
                       QStringLiteral("    frames = app._getLoadedFrames(),"),
                       QStringLiteral("    dialogs = app._getLoadedDialogs(),")};
  if (isFrame)
    lines << QStringLiteral("  self = window.appFrames.") + viewName + QLatin1Char('.') + name +
                 QLatin1Char(';');
  else
    lines << QStringLiteral("    self = view.") + name + QLatin1Char(';');
  // Only the event prologue stores the event on self; the method prologue leaves self.event as it
  // was.
  if (withEvent)
    lines << QStringLiteral("  self.event = event;");
  // Lines are joined with carriage returns, the separator the rest of the generated script uses.
  return lines.join(QLatin1Char('\r'));
}

} // namespace

// A property of an unquoted type goes into the script as written; only a value that cannot be
// more than a value (a number or a JSON value; true or false for a boolean) is taken as it is.
// Anything else would run as code: it is reported and the member gets the empty value.
QString TControlGenerators::BareValue(const QString &value, bool boolean, const QString &property,
                                      const QString &name, const QString &viewName) {
  const QString trimmed = Shared::Xml::Trim(value);
  if (boolean) {
    // Lower-casing lets any casing pass, e.g. " True " trims and lowers to "true" and is written
    // as true.
    const QString lower = trimmed.toLower();
    // An empty boolean is false, not an error.
    if (lower.isEmpty() || lower == QLatin1String("false"))
      return QStringLiteral("false");
    if (lower == QLatin1String("true") || IsJsNumber(lower))
      return lower;
  } else {
    if (trimmed.isEmpty())
      return QStringLiteral("null");
    // The JSON test gets the untrimmed value, and the untrimmed value is what is written.
    if (IsJsNumber(trimmed) || IsJsonValue(value, false))
      return value;
  }
  env_.Error(mvr::format(
      env_.Tr(QStringLiteral("The value of the property %s of \"%s\" is no %s and is left out")),
      property, viewName + QLatin1Char('.') + name,
      boolean ? env_.Tr(QStringLiteral("true or false"))
              : env_.Tr(QStringLiteral("number or JSON value"))));
  return boolean ? QStringLiteral("false") : QStringLiteral("null");
}

QString TControlGenerators::GeneratePluginControlJavascript(const pugi::xml_node &node,
                                                            const QString &viewName, bool isFrame) {
  TJsObject js;
  // Open starts the control's object and gives its name; an empty name or a role of -1 gives no
  // script at all, nor does a component that cannot be found.
  const QString name = Open(js, node);
  const int role = Role(node);
  if (name.isEmpty() || role == -1)
    return QString();
  const TAppPluginComponent *comp = Component(env_, node);
  if (!comp)
    return QString();
  NameMember(js, env_, name, isFrame);
  // Only the visual role gets a classes member.
  if (role == Roles::PluginVisual)
    ClassesMember(js, node, viewName, name, isFrame);
  // The event member starts as null; the event prologue sets it each time an event's code runs.
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  const pugi::xml_node props = node.child("Properties");
  if (props) {
    // Properties follow the component's declared list, not the XML, so an element the component
    // does not declare is never read.
    for (const Shared::TPluginCompProp &p : comp->Properties) {
      const QByteArray elementName = p.Name.toUtf8();
      const QString value = Raw(props, elementName.constData());
      const QString type = p.AType.toLower();
      // String, icon and color are quoted; a list is quoted and then trimmed; an array is JsList's
      // text in brackets; a boolean and every other type go through BareValue, so no unquoted
      // value can run as code.
      if (type == QLatin1String("string") || type == QLatin1String("icon") ||
          type == QLatin1String("color"))
        js.Str(p.InsertName, TStrUtils::QuoteJavascript(value));
      else if (type == QLatin1String("list"))
        js.Str(p.InsertName, Shared::Xml::Trim(TStrUtils::QuoteJavascript(value)));
      else if (type == QLatin1String("array"))
        js.Member(p.InsertName, QLatin1Char('[') + JsList(value) + QLatin1Char(']'));
      else if (type == QLatin1String("boolean"))
        js.Member(p.InsertName, BareValue(value, true, p.Name, name, viewName));
      else
        js.Member(p.InsertName, BareValue(value, false, p.Name, name, viewName));
    }
  }
  const Shared::TAppPlugin *plugin = comp->PluginRef;
  // The insert name becomes part of a file path, so it is used only when the path-segment check
  // passes; otherwise no methods are added.
  if (plugin && Shared::TSysUtils::IsSafePathSegment(comp->InsertName)) {
    const QString path = plugin->ResolveFile(QStringLiteral("scripts/") + comp->InsertName +
                                             QStringLiteral(".methods.js"));
    QString methods;
    // A missing methods file adds nothing; a read error is reported and likewise leaves the
    // methods empty.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
      try {
        methods = Shared::JoinLines(Shared::SplitLines(Shared::ReadTextFile(path)));
      } catch (const Shared::EFileError &e) {
        env_.Error(e.What());
      }
    }
    if (!methods.isEmpty()) {
      const pugi::xml_node events = node.child("Events");
      if (events) {
        for (const Shared::TPluginCompEvent &e : comp->Events) {
          const QByteArray elementName = e.Name.toUtf8();
          // Each declared event's marker, e.g. //__APP_PLUGIN_CLICK_USER_CODE__ for an event named
          // Click, is replaced, in any casing, by the text of the Events element of that name.
          methods.replace(QStringLiteral("//__APP_PLUGIN_") + e.Name.toUpper() +
                              QStringLiteral("_USER_CODE__"),
                          Raw(events, elementName.constData()), Qt::CaseInsensitive);
        }
      }
      // User code goes in before the prologue markers are replaced, so a prologue marker written
      // inside user code is expanded as well.
      methods.replace(QStringLiteral("//__APP_PLUGIN_EVENT_START_CODE__"),
                      Prologue(isFrame, viewName, name, true), Qt::CaseInsensitive);
      methods.replace(QStringLiteral("//__APP_PLUGIN_METHOD_START_CODE__"),
                      Prologue(isFrame, viewName, name, false), Qt::CaseInsensitive);
      js.Append(QLatin1Char('\r') + methods);
    }
  }
  // Closes the object that Open started, whether or not methods were added.
  js.Line(10, QStringLiteral("},"));
  return js.Text();
}

void TControlGenerators::GeneratePluginVisualControlHtml(const pugi::xml_node &node,
                                                         const QString &frameName, QString &html) {
  const QString name = Text(node, "Name");
  const TAppPluginComponent *comp = name.isEmpty() ? nullptr : Component(env_, node);
  if (!comp || comp->HtmlName.isEmpty())
    return;
  // In a frame the bound object is <frame>.frameView.<name>; e.g. frame F and control B give
  // v-bind="F.frameView.B".
  const QString target =
      frameName.isEmpty() ? name : frameName + QStringLiteral(".frameView.") + name;
  // The component's tag wraps the control's raw Html text as its content.
  html += QLatin1Char('<') + comp->HtmlName + QStringLiteral(" v-bind=\"") + target +
          QStringLiteral("\">") + Raw(node, "Html") + QStringLiteral("</") + comp->HtmlName +
          QLatin1Char('>');
}

void TControlGenerators::GeneratePluginNonVisualControlHtml(const pugi::xml_node &node,
                                                            const QString &, QString &html) {
  const QString name = Text(node, "Name");
  const TAppPluginComponent *comp = name.isEmpty() ? nullptr : Component(env_, node);
  if (!comp || comp->HtmlName.isEmpty())
    return;
  // A non-visual control binds by its plain name even inside a frame, since the frame name is not
  // used, and its tag gets no content.
  html += QLatin1Char('<') + comp->HtmlName + QStringLiteral(" v-bind=\"") + name +
          QStringLiteral("\"></") + comp->HtmlName + QLatin1Char('>');
}

} // namespace Mavorin::Compiler
