#include "shared/javaenvironment.h"

#include <clocale>
#include <locale.h>

namespace Mavorin::Shared {

namespace {

// "en_US.UTF-8", "es_ES.utf8", "C.UTF-8@euro": the character set is between the dot and the '@'.
bool NamesUtf8(const QString &locale) {
  const QString codeset = locale.section(QLatin1Char('.'), 1).section(QLatin1Char('@'), 0, 0);
  return codeset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
         codeset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// A locale that is not installed leaves the program in the C locale, whatever its name says.
bool IsInstalled(const QString &locale) {
  const locale_t loaded = ::newlocale(LC_CTYPE_MASK, locale.toLocal8Bit().constData(), locale_t(0));
  if (loaded == locale_t(0))
    return false;
  ::freelocale(loaded);
  return true;
}

} // namespace

QString CharacterLocale(const QProcessEnvironment &env) {
  for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const QString value = env.value(QLatin1String(name));
    if (!value.isEmpty())
      return value;
  }
  return QString();
}

QProcessEnvironment JavaEnvironment(QProcessEnvironment base) {
  const QString locale = CharacterLocale(base);
  if (NamesUtf8(locale) && IsInstalled(locale))
    return base;
  base.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  return base;
}

} // namespace Mavorin::Shared
