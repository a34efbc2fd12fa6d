// The page bridge's answers: what each panel replies to what a page posts.
#include "idecore/bridgeanswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;
using TKind = TBridgeOutcome::TKind;

namespace {

// The one uuid the tests treat as well formed: 36 lowercase characters, accepted by
// IsValidBridgeUuid and echoed unchanged into each expected reply.
const QString kUuid = QStringLiteral("0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9");

// The id is pasted into the JSON as raw text, so callers can make it a number, quoted text such as
// "\"10001\"", or another JSON value such as true or 1e400 to test how ids are typed; data is
// always null.
QString request(const QString &id, const QString &uuid = kUuid) {
  return QStringLiteral(R"({"id": %1, "uuid": "%2", "data": null})").arg(id, uuid);
}

// Its values show up verbatim in the template replies below; the empty third AboutSystemText
// argument leaves out the release-version part, and DarkTheme and Plugins stay at their defaults
// until a test sets them.
TBridgeFacts sampleFacts() {
  TBridgeFacts facts;
  facts.Version = QStringLiteral("2021.41");
  facts.ExecCount = 17;
  facts.ReleaseDate = QStringLiteral("5/10/21");
  facts.SystemText = AboutSystemText("Debian GNU/Linux 12 (bookworm)", "6.1.0", QString());
  return facts;
}

// A parse error is a non-fatal expectation, so the test goes on with an empty object whose lookups
// give empty values instead of stopping.
QJsonObject parsed(const QString &reply) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << reply.toStdString();
  return doc.object();
}

} // namespace

// The replies are compared as whole strings, so key order, spacing, and the dark theme and exec
// count sent as quoted text must all match the template exactly.
TEST(BridgeAnswers, RepliesFollowTheTemplatesByteForByte) {
  TBridgeFacts facts = sampleFacts();
  struct Case {
    TBridgeHost host;
    bool dark;
    int id;
    QString reply;
  } cases[] = {
      {TBridgeHost::Help, false, 10001,
       R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9", "success": true, "result": {"dark_theme": "0"}})"},
      {TBridgeHost::Help, true, 10001,
       R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9", "success": true, "result": {"dark_theme": "1"}})"},
      {TBridgeHost::Help, false, 10002,
       R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9", "success": true, "result": {"plugins": []}})"},
      {TBridgeHost::Welcome, true, 10001,
       R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9", "success": true, "result": {"version": "2021.41", "dark_theme": "1", "exec_count": "17"}})"},
      {TBridgeHost::About, false, 10001,
       R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9", "success": true, "result": {"version": "2021.41", "release_date": "5/10/21", "dark_theme": "0", "windows": "<strong>Operating system:</strong> Debian GNU/Linux 12 (bookworm) 6.1.0"}})"},
  };
  for (const Case &c : cases) {
    // facts is shared by every case, so the theme is set again on each pass.
    facts.DarkTheme = c.dark;
    const TBridgeOutcome outcome = answer(c.host, request(QString::number(c.id)), facts);
    EXPECT_EQ(outcome.Kind, TKind::Reply) << c.id;
    EXPECT_EQ(outcome.Reply, c.reply);
  }
}

// The names carry quotes, a backslash, a tab and non-ASCII letters, each of which must be escaped
// for the reply to stay parseable.
TEST(BridgeAnswers, PluginNamesAndPathsStayValidJson) {
  TBridgeFacts facts = sampleFacts();
  facts.Plugins = {
      {QStringLiteral(R"(Say "hi" \ bye)"), QStringLiteral("mavorin://plugin-help/abc/en-US/index.html")},
      {QStringLiteral("Çà\tline"), QStringLiteral("mavorin://plugin-help/def/é.html")},
  };
  const TBridgeOutcome outcome = answer(TBridgeHost::Help, request("10002"), facts);
  ASSERT_EQ(outcome.Kind, TKind::Reply);
  // Items joined as the template says: the first bare, every further one after ", ".
  EXPECT_TRUE(outcome.Reply.contains(
      R"({"plugins": [{"name": "Say \"hi\" \\ bye", "index": "mavorin://plugin-help/abc/en-US/index.html"}, {"name": )"))
      << outcome.Reply.toStdString();
  // The index is a JSON string with everything outside printable ASCII escaped.
  EXPECT_TRUE(outcome.Reply.contains(R"("index": "mavorin://plugin-help/def/\u00e9.html")"));

  // Parsing the reply back checks that the escaping is reversible: each name and index decodes to
  // exactly the text that went in.
  const QJsonObject reply = parsed(outcome.Reply);
  EXPECT_EQ(reply.value("uuid").toString(), kUuid);
  EXPECT_TRUE(reply.value("success").toBool());
  const QJsonArray plugins = reply.value("result").toObject().value("plugins").toArray();
  ASSERT_EQ(plugins.size(), 2);
  EXPECT_EQ(plugins[0].toObject().value("name").toString(), facts.Plugins[0].Name);
  EXPECT_EQ(plugins[1].toObject().value("name").toString(), facts.Plugins[1].Name);
  EXPECT_EQ(plugins[1].toObject().value("index").toString(), facts.Plugins[1].Index);
}

// Text shaped like JSON or holding a newline or backslash must come back as the same string value
// after parsing, which shows it was escaped and never closed a value or added a key.
TEST(BridgeAnswers, HostileTextInFactsCannotBreakTheReply) {
  TBridgeFacts facts = sampleFacts();
  facts.Version = QStringLiteral(R"(1"} , "x": {")");
  facts.ReleaseDate = QStringLiteral("10\\5\n2021");
  facts.SystemText = AboutSystemText(R"(Evil "OS")", "\\x", "22H2");
  const QJsonObject result =
      parsed(answer(TBridgeHost::About, request("10001"), facts).Reply).value("result").toObject();
  EXPECT_EQ(result.value("version").toString(), facts.Version);
  EXPECT_EQ(result.value("release_date").toString(), facts.ReleaseDate);
  EXPECT_EQ(result.value("windows").toString(),
            R"(<strong>Operating system:</strong> Evil "OS" \x - <strong>Release version:</strong> 22H2)");
}

TEST(BridgeAnswers, ClickNotificationAndIgnoredMessages) {
  const TBridgeFacts facts = sampleFacts();
  // The click string is a click for every host, the web browser included; nothing is replied.
  for (TBridgeHost host :
       {TBridgeHost::Help, TBridgeHost::Welcome, TBridgeHost::About, TBridgeHost::WebBrowser}) {
    // The bare JSON string is the whole message here; a click gives Kind Click with an empty
    // reply, never a Reply.
    const TBridgeOutcome click = answer(host, R"("mvr-webbrowser-clicked")", facts);
    EXPECT_EQ(click.Kind, TKind::Click);
    EXPECT_TRUE(click.Reply.isEmpty());
  }

  // Each case is a message that gets neither reply nor click; why names the rule it breaks and is
  // printed when the check fails.
  struct Case {
    TBridgeHost host;
    QString message;
    const char *why;
  } ignored[] = {
      {TBridgeHost::Help, request("12345"), "unknown id"},
      {TBridgeHost::Welcome, request("10002"), "the welcome page has no plug-in list"},
      {TBridgeHost::About, request("10002"), "the about page has no plug-in list"},
      {TBridgeHost::WebBrowser, request("10001"), "the web browser answers nothing"},
      {TBridgeHost::Help, request("10001.5"), "id that is no integer"},
      {TBridgeHost::Help, request("\"ten\""), "id text that is no integer"},
      {TBridgeHost::Help, request("true"), "id of the wrong type"},
      {TBridgeHost::Help, request("1e400"), "id out of range"},
      {TBridgeHost::Help, R"({"uuid": "0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b9"})", "no id"},
      {TBridgeHost::Help, R"({"id": 10001})", "no uuid"},
      {TBridgeHost::Help, R"({"id": 10001, "uuid": 12})", "uuid that is no string"},
      {TBridgeHost::Help, "{\"id\": 10001, \"uuid\": \"abc", "invalid JSON"},
      {TBridgeHost::Help, "", "empty message"},
      {TBridgeHost::Help, R"(["mvr-webbrowser-clicked"])", "array"},
      {TBridgeHost::Help, R"("mvr-webbrowser-clicked"] , ["x")", "text smuggling a second value"},
      {TBridgeHost::Help, R"("MVR-webbrowser-clicked")", "other string"},
      {TBridgeHost::Help, R"(10001)", "bare number"},
  };
  // Ignored messages must leave Reply empty too, not only set the kind.
  for (const Case &c : ignored) {
    const TBridgeOutcome outcome = answer(c.host, c.message, facts);
    EXPECT_EQ(outcome.Kind, TKind::Ignore) << c.why;
    EXPECT_TRUE(outcome.Reply.isEmpty()) << c.why;
  }
}

// An id sent as decimal text is read as the number 10001, unlike "ten" or 10001.5, which are
// ignored.
TEST(BridgeAnswers, IdAsDecimalTextIsAnswered) {
  const TBridgeOutcome outcome =
      answer(TBridgeHost::Help, request("\"10001\""), sampleFacts());
  EXPECT_EQ(outcome.Kind, TKind::Reply);
}

// A uuid that fails IsValidBridgeUuid makes the whole message ignored, so none of these strings
// can end up inside a reply.
TEST(BridgeAnswers, HostileUuidIsNeverPastedIntoAReply) {
  const TBridgeFacts facts = sampleFacts();
  const QString hostile[] = {
      QStringLiteral(R"(0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0\"})"), // 36 characters, quote inside
      QStringLiteral("0F8A3C2E-1B4D-4E6F-9A7B-C5D3E2F1A0B9"),    // upper case
      QStringLiteral("0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b"),     // 35 characters
      QStringLiteral("0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b90"),   // 37 characters
      QStringLiteral("0f8a3c2e-1b4d-4e6f-9a7b-c5d3e2f1a0b\\u0022"),
      QStringLiteral("</script><script>alert(1)</script>-----"),
      QString(),
  };
  for (const QString &uuid : hostile) {
    QString message = QStringLiteral(R"({"id": 10001, "uuid": ")") + uuid + QStringLiteral(R"("})");
    EXPECT_EQ(answer(TBridgeHost::Help, message, facts).Kind, TKind::Ignore)
        << uuid.toStdString();
  }
  EXPECT_TRUE(IsValidBridgeUuid(kUuid));
  // Thirty-six dashes pass as well, so the check does not require the hyphens at fixed places.
  EXPECT_TRUE(IsValidBridgeUuid(QString(36, QLatin1Char('-'))));
}

// The operating system and the second part are joined by a space; the " - Release version" part is
// added only when the third argument is not empty.
TEST(BridgeAnswers, AboutTextsAndReleaseDate) {
  EXPECT_EQ(AboutSystemText("Windows 10", "Professional", "21H1"),
            "<strong>Operating system:</strong> Windows 10 Professional - "
            "<strong>Release version:</strong> 21H1");
  EXPECT_EQ(AboutSystemText("Debian", "6.1", QString()),
            "<strong>Operating system:</strong> Debian 6.1");
  // The short date of the interface language's culture.
  EXPECT_EQ(AboutReleaseDate("en-US"), "5/10/21");
  EXPECT_EQ(AboutReleaseDate("es-ES"), "10/5/21");
  EXPECT_EQ(AboutReleaseDate("de-DE"), "10.05.21");
}
