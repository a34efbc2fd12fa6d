// The app-wide parts of app.js: the Vue configuration, the app's event code, the app data
// object, the user functions and the router's routes.
#include "compiler/appscript.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"

#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

namespace Mavorin::Shared {

namespace {

// Converts the Latin-1 element name for Xml::ReadText and returns `def` in the cases where that
// call uses it.
QString Text(const pugi::xml_node &node, const char *name, const QString &def = QString()) {
  return Xml::ReadText(node, QString::fromLatin1(name), def);
}

QString CData(const pugi::xml_node &node, const char *name) {
  return Xml::ReadCData(node, QString::fromLatin1(name));
}

} // namespace

// Pairs each element under the app's Events node with the marker in app.js that its code replaces.
// The list is built once, and GenerateAppEvents walks it in this order.
const std::vector<TAppEventMarker> &AppEventMarkers() {
  static const std::vector<TAppEventMarker> markers = {
      {"JavascriptErrorEvent", "//__APP_JAVASCRIPT_ERROR_EVENT__"},
      {"VueJsErrorEvent", "//__APP_VUEJS_ERROR_EVENT__"},
      {"MountedEvent", "//__APP_MOUNTED_EVENT__"},
      {"ViewChangeEvent", "//__APP_VIEW_CHANGE_EVENT__"},
      {"DomReadyEvent", "//__APP_DOM_READY_EVENT__"},
      {"DeviceReadyEvent", "//__APP_DEVICE_READY_EVENT__"},
      {"BatteryStatusEvent", "//__APP_BATTERY_STATUS_EVENT__"},
      {"BatteryLowEvent", "//__APP_BATTERY_LOW_EVENT__"},
      {"BatteryCriticalEvent", "//__APP_BATTERY_CRITICAL_EVENT__"},
      {"PauseEvent", "//__APP_PAUSE_EVENT__"},
      {"ResumeEvent", "//__APP_RESUME_EVENT__"},
      {"BackButtonEvent", "//__APP_BACK_BUTTON_EVENT__"},
      {"VolumeUpButtonEvent", "//__APP_VOLUME_UP_BUTTON_EVENT__"},
      {"VolumeDownButtonEvent", "//__APP_VOLUME_DOWN_BUTTON_EVENT__"},
      {"ResizeEvent", "//__APP_RESIZE_EVENT__"},
      {"MessageEvent", "//__APP_MESSAGE_EVENT__"},
      {"ContextMenuEvent", "//__APP_CONTEXT_MENU_EVENT__"},
      {"OnlineEvent", "//__APP_ONLINE_EVENT__"},
      {"OfflineEvent", "//__APP_OFFLINE_EVENT__"},
      {"ClickEvent", "//__APP_CLICK_EVENT__"},
      {"DblClickEvent", "//__APP_DOUBLE_CLICK_EVENT__"},
      {"OrientationChangeEvent", "//__APP_ORIENTATION_CHANGE_EVENT__"},
      {"KeyUpEvent", "//__APP_KEY_UP_EVENT__"},
      {"KeyDownEvent", "//__APP_KEY_DOWN_EVENT__"},
      {"MouseUpEvent", "//__APP_MOUSE_UP_EVENT__"},
      {"MouseDownEvent", "//__APP_MOUSE_DOWN_EVENT__"},
      {"MouseMoveEvent", "//__APP_MOUSE_MOVE_EVENT__"},
      {"WebExtensionMsgEvent", "//__APP_WEBEXTENSION_MESSAGE_EVENT__"},
      {"SwipeRightEvent", "//__APP_SWIPE_RIGHT_EVENT__"},
      {"SwipeLeftEvent", "//__APP_SWIPE_LEFT_EVENT__"},
      {"SidebarItemClickEvent", "//__APP_SIDEBAR_ITEM_CLICK_EVENT__"},
      {"SidebarHeaderClickEvent", "//__APP_SIDEBAR_HEADER_CLICK_EVENT__"},
  };
  return markers;
}

// ---- The Vue configuration ------------------------------------------------------------------

void TCompilerModule::GenerateVueConfig(pugi::xml_node) {
  // Skipped when app scripts are reused, leaving the marker as it is. Debug mode turns off silent
  // mode and turns on the devtools, release does the opposite, and performance tracing stays off
  // either way. This is the only marker here replaced case-sensitively.
  if (CheckCancelled())
    return;
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing VueJS configuration"));
  QString text;
  if (FSettings.InDebugMode)
    text = QStringLiteral("Vue.config.silent = false;\rVue.config.devtools = true;");
  else
    text = QStringLiteral("Vue.config.silent = true;\rVue.config.devtools = false;");
  text += QStringLiteral("\rVue.config.performance = false;");
  FCtx.AppJavascript.replace(QStringLiteral("//__APP_VUEJS_CONFIG__"), text, Qt::CaseSensitive);
}

// ---- The app events -------------------------------------------------------------------------

void TCompilerModule::GenerateAppEvents(pugi::xml_node app) {
  // Without an Events node the function returns before any event or attach marker is replaced.
  pugi::xml_node events = app.child("Events");
  if (!events)
    return;
  // These events need a document listener. Their attach marker gets the listener line only when
  // the event has code, and is emptied otherwise.
  struct Attach {
    const char *element;
    const char *marker;
    const char *line;
  };
  static const Attach attaches[] = {
      {"BackButtonEvent", "//__APP_BACK_BUTTON_EVENT_ATTACH__",
       "document.addEventListener('backbutton', self._appEventOnBackButton);"},
      {"VolumeUpButtonEvent", "//__APP_VOLUME_UP_EVENT_ATTACH__",
       "document.addEventListener('volumeupbutton', self._appEventOnVolumeUpButton);"},
      {"VolumeDownButtonEvent", "//__APP_VOLUME_DOWN_EVENT_ATTACH__",
       "document.addEventListener('volumedownbutton', self._appEventOnVolumeDownButton);"},
  };
  for (const TAppEventMarker &m : AppEventMarkers()) {
    const QString element = QString::fromLatin1(m.element);
    QString code = CData(events, m.element);
    // In debug mode only, an empty or blank error event gets a console.error line that prints the
    // error's details. Other blank events stay as they are.
    if (FSettings.InDebugMode && Xml::Trim(code).isEmpty()) {
      if (element == QLatin1String("JavascriptErrorEvent"))
        code = QStringLiteral(
                   "window.console.error(\"Javascript error:\" + \"\\n\\nError message: \" + "
                   "self.error.message + \"\\n\\nError script: \" + self.error.url + "
                   "\"\\n\\nLine number: \" + self.error.lineNumber);\r") +
               code;
      else if (element == QLatin1String("VueJsErrorEvent"))
        code = QStringLiteral("window.console.error(\"VueJS error:\" + \"\\n\\nError message: \" "
                              "+ self.error.message + \"\\n\\nError info: \" + "
                              "self.error.info);\r") +
               code;
    }
    // Replaced case-insensitively. Empty code simply removes the marker.
    ReplaceCIInPlace(FCtx.AppJavascript, QString::fromLatin1(m.marker), code);
    // The test is isEmpty without trimming, so code made only of whitespace still attaches the
    // listener.
    for (const Attach &a : attaches) {
      if (element == QLatin1String(a.element))
        ReplaceCIInPlace(FCtx.AppJavascript, QString::fromLatin1(a.marker),
                         code.isEmpty() ? QString() : QString::fromLatin1(a.line));
    }
  }
  // The WebExtension content and background code is appended to its own script file, and only when
  // it has more than whitespace.
  const QString content = CData(events, "WebExtensionContentEvent");
  if (!Xml::Trim(content).isEmpty()) {
    DoCompilerStatus(Tr("Preparing app WebExtension Content event"));
    AppendOutputFile(QStringLiteral("www/app/scripts/content.js"), content);
  }
  const QString background = CData(events, "WebExtensionBackgroundEvent");
  if (!Xml::Trim(background).isEmpty()) {
    DoCompilerStatus(Tr("Preparing app WebExtension Background event"));
    AppendOutputFile(QStringLiteral("www/app/scripts/background.js"), background);
  }
}

// ---- The app data ---------------------------------------------------------------------------

void TCompilerModule::GenerateAppData(pugi::xml_node app) {
  // Builds the lines of the app data object. Each text value goes through QuoteJavascript and
  // falls back to the shown default, and the lines are joined with '\r' in place of the APP_DATA
  // marker.
  if (FCtx.ReuseAppScripts)
    return;
  QStringList lines;
  auto quoted = [&](const char *fmt, const char *element, const char *def) {
    lines << mvr::format(QString::fromLatin1(fmt),
                         TStrUtils::QuoteJavascript(Text(app, element, QString::fromUtf8(def))));
  };
  quoted("      id: \"%s\",", "ID", "com.quenlix.mavorin");
  quoted("      version: \"%s\",", "Version", "1.0.0");
  quoted("      name: \"%s\",", "Name", "New App");
  quoted("      shortName: \"%s\",", "ShortName", "NewApp");
  quoted("      description: \"%s\",", "Description", "Another Quenlix Mavorin app");
  quoted("      authorName: \"%s\",", "AuthorName", "Quenlix Mavorin");
  quoted("      authorEmail: \"%s\",", "AuthorEmail", kMakerEmail);
  quoted("      authorUrl: \"%s\",", "AuthorUrl", kMakerUrl);
  // Kept in a variable because it is written twice, as `language` and as
  // `internal.defaultLanguage`.
  const QString language = TStrUtils::QuoteJavascript(Text(app, "LanguageCode", QStringLiteral("en")));
  lines << mvr::format(QStringLiteral("      language: \"%s\","), language);
  quoted("      languageName: \"%s\",", "LanguageName", "English");
  quoted("      textDirection: \"%s\",", "TextDirection", "ltr");
  // Scale defaults to true, giving the "scaled" style.
  lines << (Xml::ReadBool(app, QStringLiteral("Scale"), true)
                ? QStringLiteral("      style: \"scaled\",")
                : QStringLiteral("      style: \"fixed\","));
  // The build number goes into the script unquoted, so only a number is taken.
  lines << mvr::format(QStringLiteral("      buildNumber: %s,"),
                       QString::number(Xml::ReadInt64(app, QStringLiteral("BuildNumber"), 0)));
  lines << mvr::format(QStringLiteral("      theme: \"%s\","),
                       TStrUtils::QuoteJavascript(Text(app, "Theme", QStringLiteral("default")).toLower()));
  // split keeps empty pieces, so "a,,b" gives "a", "", "b". Only a wholly empty Themes value,
  // which yields exactly one empty string, is replaced by "default".
  QStringList themes;
  for (const QString &piece : Text(app, "Themes").toLower().split(','))
    themes << QStringLiteral("\"") + TStrUtils::QuoteJavascript(piece) + QStringLiteral("\"");
  QString themeList = themes.join(QStringLiteral(", "));
  if (themeList == QLatin1String("\"\""))
    themeList = QStringLiteral("\"default\"");
  lines << mvr::format(QStringLiteral("      themes: [%s],"), themeList);
  lines << QStringLiteral("      sidebar: {") << QStringLiteral("        item: {")
        << QStringLiteral("          index: -1,") << QStringLiteral("          subindex: -1")
        << QStringLiteral("        },");
  pugi::xml_node sidebar = app.child("Sidebar");
  auto side = [&](const char *fmt, const char *element, const char *def) {
    lines << mvr::format(QString::fromLatin1(fmt),
                         TStrUtils::QuoteJavascript(Text(sidebar, element, QString::fromUtf8(def))));
  };
  side("        header: \"%s\",", "Header", "");
  side("        direction: \"%s\",", "Direction", "left");
  side("        headerKind: \"%s\",", "Kind", "light");
  side("        headerAlign: \"%s\",", "Align", "left");
  side("        imageUrl: \"%s\",", "Image", "");
  QString items = CData(sidebar, "Items");
  // Items go into the script unquoted, so any non-empty value must pass the JSON check first.
  // Empty items become "items: []".
  if (!items.isEmpty() && !Compiler::Gen::IsJsonValue(items, true)) {
    // Not a list: as code it would run in the app.
    DoCompilerError(Tr("The sidebar Items of the app is no JSON list and is left out"));
    items.clear();
  }
  lines << (items.isEmpty() ? QStringLiteral("        items: [],")
                            : mvr::format(QStringLiteral("        items: %s,"), items));
  // The handlers refer to the Vue instance's own event methods, which are bound when the data
  // object is built.
  lines << QStringLiteral("        itemClickHandler: this._appEventOnSidebarItemClick,")
        << QStringLiteral("        headerClickHandler: this._appEventOnSidebarHeaderClick")
        << QStringLiteral("      },");
  lines << QStringLiteral("      alert: {") << QStringLiteral("        body: \"\",")
        << QStringLiteral("        kind: \"\",") << QStringLiteral("        title: \"\",")
        << QStringLiteral("        buttons: [],")
        << QStringLiteral("        closeCallback: function () {}") << QStringLiteral("      },");
  lines << QStringLiteral("      internal: {") << QStringLiteral("        dialogs: [],")
        << QStringLiteral("        lastSound: null,")
        << QStringLiteral("        activeDialog: null,")
        << QStringLiteral("        mvrdialogs: [],")
        << mvr::format(QStringLiteral("        defaultLanguage: \"%s\","), language)
        << QStringLiteral("      },");
  // The leading '\r' starts the data on the line after the marker.
  const QString text = QStringLiteral("\r") + lines.join(QChar('\r'));
  ReplaceCIInPlace(FCtx.AppJavascript, QStringLiteral("//__APP_DATA__"), text);
}

// ---- The user functions ---------------------------------------------------------------------

void TCompilerModule::GenerateUserFunctions(pugi::xml_node app) {
  // Each valid function is taken from its own cache entry, "<name>_function.js", when that entry
  // is current for the app file. The cached errors are replayed, so a reused function reports what
  // its first build reported.
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing app user functions"));
  QStringList pieces;
  for (pugi::xml_node fn : app.child("Functions").children("Function")) {
    if (CheckCancelled())
      return;
    const QString name = Text(fn, "Name");
    if (name.isEmpty())
      continue;
    // Name errors are reported before the capture starts, so they are not cached and are raised
    // again on every build.
    if (!CheckName(name, "function") || !CheckNotReserved(name, TNamePlace::Function))
      continue;
    DoCompilerStatusEx(mvr::format(QStringLiteral("Preparing the \"%s\" app function"), name));
    const QString cacheName = mvr::format(QStringLiteral("%s_function.js"), name);
    QString cached;
    if (ReadCacheReplayingErrors(cacheName, {FCtx.AppFilePath}, cached)) {
      pieces << cached;
      continue;
    }
    // From here on, errors such as rejected argument names are collected in `capture` and stored
    // with the function's text.
    TErrorCapture capture(*this);
    QStringList args;
    for (pugi::xml_node arg : fn.child("Arguments").children("Argument")) {
      const QString argName = Text(arg, "Name");
      if (!argName.isEmpty() && CheckName(argName, "argument") &&
          CheckNotReserved(argName, TNamePlace::Argument))
        args << argName;
    }
    // Example: name "sum" with arguments a and b gives "\r    sum: function (a, b) {".
    QString f = mvr::format(QStringLiteral("\r    %s: function ("), name) +
                mvr::format(QStringLiteral("%s) {"), args.join(QStringLiteral(", ")));
    // These locals give the user's code direct access to the current view and the loaded views,
    // frames and dialogs.
    f += QStringLiteral("\r      var"
                        "\r        view = this._getCurrentView(),"
                        "\r        views = this._getLoadedViews(),"
                        "\r        frames = this._getLoadedFrames(),"
                        "\r        dialogs = this._getLoadedDialogs();\r");
    f += CData(fn, "Code");
    // Each piece ends in "}," so the pieces, joined without a separator, form comma-separated
    // object members.
    f += QStringLiteral("\r    },");
    pieces << f;
    DoCompilerStatus(mvr::format(QStringLiteral("Caching the \"%s\" app function."), name));
    WriteCacheWithErrors(cacheName, {FCtx.AppFilePath}, f, capture.errors);
  }
  ReplaceCIInPlace(FCtx.AppJavascript, QStringLiteral("//__APP_USER_FUNCTIONS__"),
                   pieces.join(QString()));
}

// ---- The view routes ------------------------------------------------------------------------

void TCompilerModule::GenerateRoutes(pugi::xml_node) {
  // Each valid view name becomes a route to window.appViews.<name>. The props function sets
  // app.query to the route's query, or to false when there is none.
  if (CheckCancelled() || FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(Tr("Preparing the app views routes"));
  QStringList routes;
  const QStringList names = EntryNames("Views", "View");
  for (const QString &name : names) {
    if (CheckCancelled())
      return;
    if (!CheckName(name, "view"))
      continue;
    // Only the first accepted view gets alias '*', so unknown paths show it, and each later route
    // starts with a comma. For example, Home and About give "/Home" with the alias, then ",\r {
    // path: '/About' ... }".
    if (routes.isEmpty())
      routes << mvr::format(
          QStringLiteral("\r    { path: '/%s', alias: '*', name: '%s', component: "
                         "window.appViews.%s, props: function (route) { app.query = "
                         "$.isEmptyObject(route.query) ? false : route.query; } }"),
          name, name, name);
    else
      routes << mvr::format(
          QStringLiteral(",\r    { path: '/%s', name: '%s', component: window.appViews.%s, "
                         "props: function (route) { app.query = $.isEmptyObject(route.query) ? "
                         "false : route.query; } }"),
          name, name, name);
  }
  // With no valid views the marker is replaced by nothing.
  ReplaceCIInPlace(FCtx.AppJavascript, QStringLiteral("//__APP_ROUTES__"), routes.join(QString()));
}

} // namespace Mavorin::Shared
