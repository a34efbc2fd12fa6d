// The page bridge's answers on any message text, for every host: never a crash, and every reply
// is valid JSON that carries the request's uuid.
#include "fuzzsupport.h"
#include "idecore/bridgeanswers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace Mavorin::IdeCore;
  const QString message = QString::fromUtf8(Mavorin::Fuzz::Bytes(data, size));
  TBridgeFacts facts;
  facts.Version = QStringLiteral("2021.41");
  facts.DarkTheme = size % 2;
  facts.ExecCount = static_cast<qint64>(size);
  // Facts taken from the input too, so odd names and paths reach the templates.
  facts.Plugins = {{message.left(40), message.right(40)}, {QStringLiteral("\"\\"), message}};
  facts.ReleaseDate = message.left(12);
  facts.SystemText = AboutSystemText(message.left(20), message.mid(20, 20), message.right(10));
  for (TBridgeHost host :
       {TBridgeHost::Help, TBridgeHost::Welcome, TBridgeHost::About, TBridgeHost::WebBrowser}) {
    const TBridgeOutcome outcome = answer(host, message, facts);
    if (outcome.Kind != TBridgeOutcome::TKind::Reply)
      continue;
    QJsonParseError error;
    const QJsonDocument reply = QJsonDocument::fromJson(outcome.Reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !reply.isObject() ||
        !IsValidBridgeUuid(reply.object().value(QLatin1String("uuid")).toString()))
      std::abort();
  }
  return 0;
}
