#pragma once
// The IDE's side of the page bridge: what a hosting panel answers to a message a page posted
// through window.mvr.call (or the click notification). A pure function of the message and the
// facts the panel gathered, so it runs in tests, the sanitizer build and a fuzz target.
//
// A message arrives as JSON text: a posted string is a JSON string, a request is an object
//   {"id": 10001, "uuid": "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", "data": ...}.
// A reply is JSON text built from fixed templates, members in this order:
//   {"uuid": "...", "success": true, "result": {...}}
#include <QList>
#include <QString>

namespace Mavorin::IdeCore {

// The page posts this plain string on every click.
inline constexpr const char *kBridgeClickMessage = "mvr-webbrowser-clicked";

// The request ids the panels answer.
inline constexpr int kBridgeInfoRequest = 10001;
inline constexpr int kBridgePluginsRequest = 10002;

// Which panel hosts the page. WebBrowser stands for every host without its own answers (the web
// browser panel and the device preview): they react to the click notification only.
enum class TBridgeHost { Help, Welcome, About, WebBrowser };

struct TBridgePluginHelp {
  QString Name;  // the plug-in's name
  QString Index; // where the page finds the plug-in's help index
};

// What the answers are made of; the host fills what its answers need.
struct TBridgeFacts {
  QString Version;     // the program version, "2021.41"
  bool DarkTheme = false;
  qint64 ExecCount = 0;
  QList<TBridgePluginHelp> Plugins; // in the plug-in registry's order
  QString ReleaseDate; // already formatted for the interface language
  QString SystemText;  // HTML text about the operating system (AboutSystemText)
};

struct TBridgeOutcome {
  enum class TKind {
    Ignore, // nothing to do: no reply is sent
    Click,  // the click notification: the host panel takes the focus
    Reply,  // post Reply (JSON text) to the page
  };
  TKind Kind = TKind::Ignore;
  QString Reply;
};

// The answer of `host` to one message. Requests with an unknown or non-integer id, a uuid that
// is not 36 characters of [0-9a-f-], text that is not JSON, and anything sent to a host without
// answers are ignored.
TBridgeOutcome answer(TBridgeHost host, const QString &message, const TBridgeFacts &facts);

// True for 36 characters of lower-case hexadecimal digits and '-' (the uuid of a request is
// pasted into the reply, so nothing else may get there).
bool IsValidBridgeUuid(const QString &uuid);

// "<strong>Operating system:</strong> %s %s", followed by
// " - <strong>Release version:</strong> %s" when `release` is not empty.
QString AboutSystemText(const QString &name, const QString &edition, const QString &release);
// The program's release date in the short date format of `language` (a culture name such as
// "en-US"; an unknown one gives the C locale's format).
QString AboutReleaseDate(const QString &language);

} // namespace Mavorin::IdeCore
