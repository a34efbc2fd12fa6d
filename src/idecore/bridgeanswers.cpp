/*
 * Answers bridge messages sent by a host. answer reads the message as one JSON value. A string
 * equal to the click message yields Click. An object with a convertible id and a well-formed uuid
 * yields a Reply, built from a template chosen by host and id and filled from the facts. Every
 * other message returns the outcome as constructed.
 */
#include "idecore/bridgeanswers.h"

#include "shared/format.h"
#include "shared/strutils.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <cmath>
#include <optional>

namespace Mavorin::IdeCore {

using Shared::TStrUtils;

namespace {

// Reply templates; members in this order.
constexpr const char *kHelpThemeReply =
    R"({"uuid": "%s", "success": true, "result": {"dark_theme": "%s"}})";
// The plugins value goes in unquoted: it is the JSON array that pluginsArray builds.
constexpr const char *kHelpPluginsReply =
    R"({"uuid": "%s", "success": true, "result": {"plugins": %s}})";
// Only later items carry the leading comma, so joining them with no separator gives a valid list.
constexpr const char *kFirstPluginItem = R"({"name": "%s", "index": %s})";
constexpr const char *kNextPluginItem = R"(, {"name": "%s", "index": %s})";
constexpr const char *kWelcomeReply =
    R"({"uuid": "%s", "success": true, "result": {"version": "%s", "dark_theme": "%s", "exec_count": "%d"}})";
// The windows value gets its quotes where reply builds it.
constexpr const char *kAboutReply =
    R"({"uuid": "%s", "success": true, "result": {"version": "%s", "release_date": "%s", "dark_theme": "%s", "windows": %s}})";

// The theme goes into the templates as the quoted text "1" or "0".
QString themeFlag(const TBridgeFacts &facts) {
  return facts.DarkTheme ? QStringLiteral("1") : QStringLiteral("0");
}

// The one JSON value the message holds (QJsonDocument reads only arrays and objects, so the text
// is read as the single member of an array).
std::optional<QJsonValue> parseMessage(const QString &message) {
  // Wrapping the text in brackets lets a bare value parse: "click" becomes ["click"]. An empty
  // message gives [] and "1, 2" gives two members, and both are rejected.
  QJsonParseError error;
  const QJsonDocument doc =
      QJsonDocument::fromJson((QLatin1Char('[') + message + QLatin1Char(']')).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
    return std::nullopt;
  return doc.array().first();
}

// The request id read as text that must convert to an integer: a whole JSON number or a string
// of decimal digits.
std::optional<int> requestId(const QJsonValue &id) {
  if (id.isDouble()) {
    const double v = id.toDouble();
    // A double converted to int is defined only inside int's range, so the range is checked first:
    // 7.0 gives 7, while 7.5 and 3e9 are rejected.
    if (std::isfinite(v) && v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0)
      return static_cast<int>(v);
    return std::nullopt;
  }
  if (id.isString()) {
    bool ok = false;
    // Surrounding blanks are trimmed, so " 42 " gives 42, while "4.2" or an empty string fail
    // toInt.
    const int v = id.toString().trimmed().toInt(&ok);
    if (ok)
      return v;
  }
  return std::nullopt;
}

// Two plugins give [{"name": "A", "index": …}, {"name": "B", "index": …}]; no plugins gives [].
QString pluginsArray(const QList<TBridgePluginHelp> &plugins) {
  QStringList items;
  items.reserve(plugins.size());
  for (const TBridgePluginHelp &plugin : plugins)
    items << mvr::format(items.isEmpty() ? kFirstPluginItem : kNextPluginItem,
                         TStrUtils::JsonEscape(plugin.Name),
                         TStrUtils::StringToJsonString(plugin.Index));
  return QLatin1Char('[') + items.join(QString()) + QLatin1Char(']');
}

std::optional<QString> reply(TBridgeHost host, int id, const QString &uuid,
                             const TBridgeFacts &facts) {
  // Each host answers only the ids listed for it; WebBrowser answers none. The return after the
  // switch covers a host value outside the enum.
  switch (host) {
  case TBridgeHost::Help:
    if (id == kBridgeInfoRequest)
      return mvr::format(kHelpThemeReply, uuid, themeFlag(facts));
    if (id == kBridgePluginsRequest)
      return mvr::format(kHelpPluginsReply, uuid, pluginsArray(facts.Plugins));
    return std::nullopt;
  case TBridgeHost::Welcome:
    if (id == kBridgeInfoRequest)
      return mvr::format(kWelcomeReply, uuid, TStrUtils::JsonEscape(facts.Version),
                         themeFlag(facts), static_cast<long long>(facts.ExecCount));
    return std::nullopt;
  case TBridgeHost::About:
    if (id == kBridgeInfoRequest)
      return mvr::format(kAboutReply, uuid, TStrUtils::JsonEscape(facts.Version),
                         TStrUtils::JsonEscape(facts.ReleaseDate), themeFlag(facts),
                         QLatin1Char('"') + TStrUtils::JsonEscape(facts.SystemText) +
                             QLatin1Char('"'));
    return std::nullopt;
  case TBridgeHost::WebBrowser:
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace

bool IsValidBridgeUuid(const QString &uuid) {
  // Exactly 36 characters, each a digit, a lowercase hex letter or '-'. Uppercase letters fail.
  if (uuid.size() != 36)
    return false;
  for (QChar c : uuid) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || u == '-'))
      return false;
  }
  return true;
}

TBridgeOutcome answer(TBridgeHost host, const QString &message, const TBridgeFacts &facts) {
  TBridgeOutcome outcome;
  const std::optional<QJsonValue> value = parseMessage(message);
  if (!value)
    return outcome;
  if (value->isString()) {
    if (value->toString() == QLatin1String(kBridgeClickMessage))
      outcome.Kind = TBridgeOutcome::TKind::Click;
    return outcome;
  }
  if (!value->isObject())
    return outcome;
  const QJsonObject request = value->toObject();
  const std::optional<int> id = requestId(request.value(QLatin1String("id")));
  const QJsonValue uuid = request.value(QLatin1String("uuid"));
  // The uuid goes into the templates unescaped, so only text that passed this check reaches them.
  if (!id || !uuid.isString() || !IsValidBridgeUuid(uuid.toString()))
    return outcome;
  if (std::optional<QString> text = reply(host, *id, uuid.toString(), facts)) {
    outcome.Kind = TBridgeOutcome::TKind::Reply;
    outcome.Reply = *text;
  }
  return outcome;
}

QString AboutSystemText(const QString &name, const QString &edition, const QString &release) {
  // "Linux", "X" and an empty release give "<strong>Operating system:</strong> Linux X"; a release
  // adds " - <strong>Release version:</strong> …".
  QString text = mvr::format("<strong>Operating system:</strong> %s %s", name, edition);
  if (!release.isEmpty())
    text += mvr::format(" - <strong>Release version:</strong> %s", release);
  return text;
}

QString AboutReleaseDate(const QString &language) {
  QString name = language;
  // QLocale takes names like "en_US", so "en-US" is rewritten first; a name it does not know gives
  // the C locale.
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  return QLocale(name).toString(QDate(2021, 5, 10), QLocale::ShortFormat);
}

} // namespace Mavorin::IdeCore
