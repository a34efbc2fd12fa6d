// Generators of the HTTP client, WebSocket, timer, inline frame, progress bar and the audio and
// video players.
#include "compiler/gen_controls.h"
#include "shared/xmlcodec.h"

namespace Mavorin::Compiler {

using namespace Gen;

namespace {

// Returns a run of n spaces, used to indent generated lines.
QString Pad(int n) {
  return QString(n, QLatin1Char(' '));
}

// Appends lines at one indent.
void Lines(TJsObject &js, int indent, std::initializer_list<const char *> lines) {
  // Each line is copied as Latin-1 text at the same indent.
  for (const char *l : lines)
    js.Line(indent, QString::fromLatin1(l));
}

// An empty line, the code, an empty line and the closing line of a handler.
QString CodeBlock(const QString &code) {
  // Writes the user's handler code between blank lines, using \r as the separator, then closes a
  // handler whose head was written at indent 12. An empty code string still gives the blank lines
  // and the closing brace.
  return QStringLiteral("\r\r") + code + QStringLiteral("\r\r") + Pad(12) + QStringLiteral("},");
}

// The bare-name element of the non-visual kinds (no frame form).
void NonVisualElement(const QString &tag, const pugi::xml_node &node, QString &html) {
  // A node without a name produces no element.
  const QString name = Text(node, "Name");
  if (name.isEmpty())
    return;
  // No frameName is taken, so the HTTP, timer and WebSocket elements bind by bare name even inside
  // a frame.
  html += QLatin1Char('<') + tag + QStringLiteral(" v-bind=\"") + name + QStringLiteral("\"></") +
          tag + QLatin1Char('>');
}

} // namespace

// The flag parameter is unnamed, so frame placement is ignored here. name is written as a plain
// string rather than through NameMember.
QString TControlGenerators::GenerateHttpJavascript(const pugi::xml_node &node,
                                                   const QString &viewName, bool) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  js.Str(QStringLiteral("name"), name);
  js.Member(QStringLiteral("data"), QStringLiteral("{}"));
  js.Member(QStringLiteral("headers"), QStringLiteral("{}"));
  js.Str(QStringLiteral("method"), TStrUtils::QuoteJavascript(Text(node, "Method", QStringLiteral("GET"))));
  js.Member(QStringLiteral("timeout"), Number(node, "Timeout", QStringLiteral("0")));
  js.Str(QStringLiteral("userName"), TStrUtils::QuoteJavascript(Text(node, "UserName")));
  js.Str(QStringLiteral("password"), TStrUtils::QuoteJavascript(Text(node, "Password")));
  js.Member(QStringLiteral("cache"), BoolText(Bool(node, "Cache")));
  // ContentType defaults to application/x-www-form-urlencoded. If the quoted text is exactly
  // false, the member is written as the boolean false rather than as a string.
  const QString contentType =
      TStrUtils::QuoteJavascript(Text(node, "ContentType", QStringLiteral("application/x-www-form-urlencoded")));
  if (contentType == QLatin1String("false"))
    js.Member(QStringLiteral("contentType"), QStringLiteral("false"));
  else
    js.Str(QStringLiteral("contentType"), contentType);
  // A ResponseType of false becomes an empty string; any other text is kept as given.
  const QString responseType = TStrUtils::QuoteJavascript(Text(node, "ResponseType"));
  js.Str(QStringLiteral("responseType"),
         responseType == QLatin1String("false") ? QString() : responseType);
  js.Str(QStringLiteral("url"), TStrUtils::QuoteJavascript(Text(node, "Url")));
  // The six result fields start as null and are set by the done and fail handlers below.
  for (const char *key :
       {"event", "response", "statusCode", "textStatus", "request", "errorThrown"})
    js.Member(QString::fromLatin1(key), QStringLiteral("null"));
  // execute passes every setting to the jQuery $.ajax call. processData is off, and the request
  // body comes from app._transformHttpRequest applied to this object.
  js.Line(12, QStringLiteral("execute: function () {"));
  js.Line(14, QStringLiteral("$.ajax({"));
  Lines(js, 16,
        {"url: this.url,", "processData: false,", "cache: this.cache,", "method: this.method,",
         "headers: this.headers,", "timeout: this.timeout,", "username: this.userName,",
         "password: this.password,", "contentType: this.contentType,", "xhrFields: {"});
  // responseType is placed under xhrFields, so it is set on the underlying request object.
  js.Line(18, QStringLiteral("responseType: this.responseType"));
  js.Line(16, QStringLiteral("},"));
  js.Line(16, QStringLiteral("data: app._transformHttpRequest(this)"));
  // fail_handler and done_handler are referenced by name, so they must be generated below as
  // members of the same object.
  Lines(js, 14, {"})", ".fail(this.fail_handler)", ".done(this.done_handler);"});
  js.Line(12, QStringLiteral("},"));
  // setHeader only adds or replaces an entry in headers; the header is sent on the next execute.
  js.Line(12, QStringLiteral("setHeader: function (name, value) {"));
  js.Line(14, QStringLiteral("this.headers[name] = value;"));
  js.Line(12, QStringLiteral("},"));

  // After the lines from PageBindingLines, this handler stores the response, status text, numeric
  // status and request on self, then runs the DoneEvent code.
  js.Line(12, QStringLiteral("done_handler: function (response, textStatus, request) {"));
  js.Append(PageBindingLines(viewName, name));
  Lines(js, 14,
        {"self.response = response;", "self.textStatus = textStatus;",
         "self.statusCode = request.status;", "self.request = request;"});
  js.Append(CodeBlock(Raw(node, "DoneEvent")));
  // The fail path stores errorThrown instead of response, so response keeps whatever an earlier
  // call left in it.
  js.Line(12, QStringLiteral("fail_handler: function (request, textStatus, errorThrown) {"));
  js.Append(PageBindingLines(viewName, name));
  Lines(js, 14,
        {"self.request = request;", "self.textStatus = textStatus;",
         "self.errorThrown = errorThrown;", "self.statusCode = request.status;"});
  js.Append(CodeBlock(Raw(node, "FailEvent")));
  return js.Close();
}

void TControlGenerators::GenerateHttpHtml(const pugi::xml_node &node, const QString &,
                                          QString &html) {
  NonVisualElement(QStringLiteral("mvr-http"), node, html);
}

QString TControlGenerators::GenerateTimerJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  js.Str(QStringLiteral("name"), name);
  // Interval defaults to 1000, which setInterval reads as milliseconds.
  js.Member(QStringLiteral("interval"), QString::number(Int(node, "Interval", 1000)));
  js.Member(QStringLiteral("timer"), QStringLiteral("null"));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  js.Line(12, QStringLiteral("start: function () {"));
  // Clearing first means a second start replaces the running interval instead of adding another
  // one.
  js.Line(14, QStringLiteral("clearInterval(this.timer);"));
  js.Line(14, QStringLiteral("this.timer = setInterval(this.interval_handler, this.interval);"));
  js.Line(12, QStringLiteral("},"));
  js.Line(12, QStringLiteral("stop: function () {"));
  js.Line(14, QStringLiteral("clearInterval(this.timer);"));
  // Setting timer back to null marks the timer as stopped, which setInterval below checks.
  js.Line(14, QStringLiteral("this.timer = null;"));
  js.Line(12, QStringLiteral("},"));
  js.Line(12, QStringLiteral("setInterval: function (interval) {"));
  js.Line(14, QStringLiteral("this.interval = interval;"));
  // A new interval restarts a running timer at once. A stopped timer only stores the interval for
  // the next start.
  js.Line(14, QStringLiteral("if (this.timer !== null) {"));
  js.Line(16, QStringLiteral("clearInterval(this.timer);"));
  js.Line(16, QStringLiteral("this.timer = setInterval(this.interval_handler, this.interval);"));
  js.Line(14, QStringLiteral("}"));
  js.Line(12, QStringLiteral("},"));
  // The tick handler records the event on self, then runs the TickEvent code.
  js.Line(12, QStringLiteral("interval_handler: function (event) {"));
  js.Append(PageBindingLines(viewName, name));
  js.Line(14, QStringLiteral("self.event = event;"));
  js.Append(CodeBlock(Raw(node, "TickEvent")));
  return js.Close();
}

void TControlGenerators::GenerateTimerHtml(const pugi::xml_node &node, const QString &,
                                           QString &html) {
  NonVisualElement(QStringLiteral("mvr-timer"), node, html);
}

QString TControlGenerators::GenerateWebsocketJavascript(const pugi::xml_node &node,
                                                        const QString &viewName, bool) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  js.Str(QStringLiteral("name"), name);
  js.Member(QStringLiteral("code"), QStringLiteral("0"));
  js.Member(QStringLiteral("status"), QStringLiteral("0"));
  js.Member(QStringLiteral("reason"), QStringLiteral("\"\""));
  js.Member(QStringLiteral("socket"), QStringLiteral("null"));
  js.Member(QStringLiteral("message"), QStringLiteral("null"));
  js.Str(QStringLiteral("url"), TStrUtils::QuoteJavascript(Text(node, "Url")));
  // Each line of Protocols becomes one quoted entry, and lines left empty after Shared::Xml::Trim
  // are dropped. Example: a three-line text whose middle line is blank gives a two-entry array.
  QStringList protocols;
  for (const QString &piece : Raw(node, "Protocols").split(QLatin1Char('\n'))) {
    const QString p = Shared::Xml::Trim(piece);
    if (!p.isEmpty())
      protocols << QLatin1Char('"') + TStrUtils::QuoteJavascript(p) + QLatin1Char('"');
  }
  js.Member(QStringLiteral("protocols"),
            QLatin1Char('[') + protocols.join(QStringLiteral(", ")) + QLatin1Char(']'));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  // open, close and send each begin by clearing code, status, reason and message, so these fields
  // describe only what happened after the latest call.
  auto resets = [&js] {
    Lines(js, 14,
          {"this.code = 0;", "this.status = 0;", "this.reason = \"\";", "this.message = null;"});
  };
  js.Line(12, QStringLiteral("open: function () {"));
  resets();
  Lines(js, 14,
        {"this.socket = new WebSocket(this.url, this.protocols);",
         "this.socket.onopen = this.open_handler;", "this.socket.onclose = this.close_handler;",
         "this.socket.onerror = this.error_handler;",
         "this.socket.onmessage = this.message_handler;"});
  js.Line(12, QStringLiteral("},"));
  js.Line(12, QStringLiteral("close: function () {"));
  resets();
  js.Line(14, QStringLiteral("if (this.socket !== null) {"));
  // close and send skip the socket call when no socket has been opened yet, though the resets
  // above still run.
  js.Line(16, QStringLiteral("return this.socket.close();"));
  js.Line(14, QStringLiteral("}"));
  js.Line(12, QStringLiteral("},"));
  js.Line(12, QStringLiteral("send: function (message) {"));
  resets();
  js.Line(14, QStringLiteral("if (this.socket !== null) {"));
  js.Line(16, QStringLiteral("return this.socket.send(message);"));
  js.Line(14, QStringLiteral("}"));
  js.Line(12, QStringLiteral("},"));
  // Describes one socket callback: its head line, the lines that copy event data onto self, and
  // the node child that holds the user's code.
  struct Handler {
    const char *head;
    std::initializer_list<const char *> own;
    const char *element;
  };
  const Handler handlers[] = {
      {"open_handler: function (event) {", {"self.status = self.socket.readyState;"}, "OpenEvent"},
      {"close_handler: function (event) {",
       {"self.code = event.code;", "self.reason = event.reason;",
        "self.status = self.socket.readyState;"},
       "CloseEvent"},
      {"message_handler: function (event) {",
       {"self.message = event.data;", "self.status = self.socket.readyState;"},
       "MessageEvent"},
      {"error_handler: function (event) {",
       {"self.status = self.socket.readyState;"},
       "ErrorEvent"},
  };
  // Every handler records the event and its own fields before the user's code, so that code sees
  // the updated status and data.
  for (const Handler &h : handlers) {
    js.Line(12, QString::fromLatin1(h.head));
    js.Append(PageBindingLines(viewName, name));
    js.Line(14, QStringLiteral("self.event = event;"));
    Lines(js, 14, h.own);
    js.Append(CodeBlock(Raw(node, h.element)));
  }
  return js.Close();
}

void TControlGenerators::GenerateWebsocketHtml(const pugi::xml_node &node, const QString &,
                                               QString &html) {
  NonVisualElement(QStringLiteral("mvr-websocket"), node, html);
}

QString TControlGenerators::GenerateIFrameJavascript(const pugi::xml_node &node,
                                                     const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("source"), TStrUtils::QuoteJavascript(Text(node, "Source")));
  ClassesMember(js, node, viewName, name, isFrame);
  StateMembers(js, node, false);
  // Only the load event is bound for the inline frame.
  Events(js, node, viewName, name, isFrame, {{"load", "LoadEvent"}});
  return js.Close();
}

void TControlGenerators::GenerateIFrameHtml(const pugi::xml_node &node, const QString &frameName,
                                            QString &html) {
  BindElement(QStringLiteral("mvr-iframe"), node, frameName, html);
}

QString TControlGenerators::GenerateProgressJavascript(const pugi::xml_node &node,
                                                       const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  // Striped and Animated default to true, and Value defaults to 50.
  js.Member(QStringLiteral("striped"), BoolText(Bool(node, "Striped", true)));
  js.Member(QStringLiteral("animated"), BoolText(Bool(node, "Animated", true)));
  js.Member(QStringLiteral("value"), QString::number(Int(node, "Value", 50)));
  ClassesMember(js, node, viewName, name, isFrame);
  js.Str(QStringLiteral("kind"), TStrUtils::QuoteJavascript(Text(node, "Kind", QStringLiteral("primary"))));
  TitleMember(js, node);
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateProgressHtml(const pugi::xml_node &node, const QString &frameName,
                                              QString &html) {
  ValueElement(QStringLiteral("mvr-progress"), node, frameName, html);
}

QString TControlGenerators::MediaJavascript(const pugi::xml_node &node, const QString &viewName,
                                            bool isFrame, bool video) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("source"), QStringLiteral("{}"));
  // The source list comes from JsonList over the Sources child, keyed by viewName.name.
  js.Member(QStringLiteral("sources"),
            JsonList(env_, node, "Sources", viewName + QLatin1Char('.') + name));
  js.Member(QStringLiteral("volume"), Number(node, "Volume", QStringLiteral("1")));
  // imageFit is emitted only for video.
  if (video)
    js.Str(QStringLiteral("imageFit"), TStrUtils::QuoteJavascript(Text(node, "ImageFit", QStringLiteral("cover"))));
  // Controls are shown by default, while autoplay, muted and loop default to off.
  js.Member(QStringLiteral("controls"), BoolText(Bool(node, "Controls", true)));
  js.Member(QStringLiteral("autoplay"), BoolText(Bool(node, "Autoplay")));
  js.Member(QStringLiteral("muted"), BoolText(Bool(node, "Muted")));
  js.Member(QStringLiteral("loop"), BoolText(Bool(node, "Loop")));
  // Playback state starts empty and is updated by the event handlers below.
  js.Member(QStringLiteral("duration"), QStringLiteral("0"));
  js.Member(QStringLiteral("currentTime"), QStringLiteral("0"));
  js.Member(QStringLiteral("paused"), QStringLiteral("false"));
  js.Member(QStringLiteral("error"), QStringLiteral("{ code: 0, message: \"\" }"));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  StateMembers(js, node, false);

  struct Method {
    const char *head;
    std::initializer_list<const char *> body;
  };
  // Each method acts on the DOM element whose id is this.name. play, pause and stop also update
  // paused, and stop rewinds both the element and currentTime to 0.
  const Method methods[] = {
      {"play: function () {",
       {"window.document.getElementById(this.name).play();", "this.paused = false;"}},
      {"pause: function () {",
       {"window.document.getElementById(this.name).pause();", "this.paused = true;"}},
      {"stop: function () {",
       {"window.document.getElementById(this.name).pause();",
        "window.document.getElementById(this.name).currentTime = 0;", "this.paused = true;",
        "this.currentTime = 0;"}},
      {"seek: function (seconds) {",
       {"window.document.getElementById(this.name).currentTime = seconds;"}},
      {"setVolume: function (volume) {",
       {"window.document.getElementById(this.name).volume = volume;"}},
      {"setSource: function (mediaUrl, mediaType) {",
       {"this.source = {\"url\": mediaUrl, \"type\": mediaType};"}},
      {"appendSource: function (mediaUrl, mediaType) {",
       {"this.sources.push({\"url\": mediaUrl, \"type\": mediaType});"}},
  };
  for (const Method &m : methods) {
    js.Line(12, QString::fromLatin1(m.head));
    Lines(js, 14, m.body);
    js.Line(12, QStringLiteral("},"));
  }
  struct Handler {
    const char *event;
    QStringList own;
    const char *element;
  };
  const Handler handlers[] = {
      {"play", {QStringLiteral("self.paused = false;")}, "PlayEvent"},
      {"pause", {QStringLiteral("self.paused = true;")}, "PauseEvent"},
      {"timeupdate",
       {QStringLiteral("self.currentTime = event.target.currentTime;")},
       "TimeUpdateEvent"},
      {"durationchange",
       {QStringLiteral("self.duration = event.target.duration;")},
       "DurationChangeEvent"},
      {"seeking", {QStringLiteral("self.currentTime = event.target.currentTime;")}, "SeekingEvent"},
      {"seeked", {QStringLiteral("self.currentTime = event.target.currentTime;")}, "SeekedEvent"},
      {"error",
       {QStringLiteral("self.error = window.document.getElementById(this.name) ? "
                       "window.document.getElementById(this.name).error : null;")},
       "ErrorEvent"},
      {"volumechange",
       {QStringLiteral("self.muted = event.target.muted;"),
        QStringLiteral("self.volume = event.target.volume;")},
       "VolumeChangeEvent"},
      {"canplay", {QStringLiteral("self.volume = event.target.volume;")}, "CanPlayEvent"},
  };
  // Each entry becomes a handler named after the event plus Handler, for example
  // timeupdateHandler. Its own lines copy playback state onto self before the node's user code
  // runs.
  for (const Handler &h : handlers)
    js.Append(
        OwnHandler(QString::fromLatin1(h.event) + QStringLiteral("Handler: function (event) {"),
                   isFrame, viewName, name, h.own, Raw(node, h.element)));
  // canplaythrough and ended store no state, so they go through Events, with the pointer events
  // appended after them.
  TEventList events = {{"canplaythrough", "CanPlayThroughEvent"}, {"ended", "EndedEvent"}};
  events.insert(events.end(), PointerEvents().begin(), PointerEvents().end());
  Events(js, node, viewName, name, isFrame, events);
  return js.Close();
}

// Audio and video share MediaJavascript; the flag only adds the imageFit member.
QString TControlGenerators::GenerateAudioPlayerJavascript(const pugi::xml_node &node,
                                                          const QString &viewName, bool isFrame) {
  return MediaJavascript(node, viewName, isFrame, false);
}

QString TControlGenerators::GenerateVideoPlayerJavascript(const pugi::xml_node &node,
                                                          const QString &viewName, bool isFrame) {
  return MediaJavascript(node, viewName, isFrame, true);
}

void TControlGenerators::GenerateAudioPlayerHtml(const pugi::xml_node &node,
                                                 const QString &frameName, QString &html) {
  // The players and the inline frame use BindElement, so they get v-bind only and no v-model.
  BindElement(QStringLiteral("mvr-audio"), node, frameName, html);
}

void TControlGenerators::GenerateVideoPlayerHtml(const pugi::xml_node &node,
                                                 const QString &frameName, QString &html) {
  BindElement(QStringLiteral("mvr-video"), node, frameName, html);
}

} // namespace Mavorin::Compiler
