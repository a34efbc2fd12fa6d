#include "shared/translate.h"

#include <QCoreApplication>

namespace Mavorin::Shared {

namespace {
// The one translation context of the programs' texts.
constexpr const char *kContext = "Mavorin";
} // namespace

QString Tr(const char *sourceText) {
  return QCoreApplication::translate(kContext, sourceText);
}

QString Tr(const QString &sourceText) {
  const QByteArray utf8 = sourceText.toUtf8();
  return QCoreApplication::translate(kContext, utf8.constData());
}

} // namespace Mavorin::Shared
