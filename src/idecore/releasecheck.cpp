/*
 * Builds update-server addresses and reads release dates. UpdateServerUrl takes its base from the
 * environment override or from the maker's site. It rejects a base that is neither HTTPS nor
 * loopback HTTP, then appends a resource path. ParseReleaseDate turns the version text into a
 * TReleaseDate, which IsNewRelease compares with the build date.
 */
#include "idecore/releasecheck.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"

#include <QStringList>

namespace Mavorin::IdeCore {

using Shared::Tr;

namespace {

bool IsLoopbackHost(const QString &host) {
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
         host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1") ||
         host == QLatin1String("[::1]");
}

} // namespace

QUrl UpdateServerUrl(const char *path) {
  const QString override = qEnvironmentVariable(kUpdateServerVariable);
  QUrl base(override.isEmpty() ? QString::fromLatin1(Shared::kMakerUrl) : override);
  const QString scheme = base.scheme().toLower();
  const bool allowed = base.isValid() && !base.host().isEmpty() &&
                       (scheme == QLatin1String("https") ||
                        (scheme == QLatin1String("http") && IsLoopbackHost(base.host())));
  // An invalid override returns an empty address rather than falling back to the maker's site.
  if (!allowed)
    return {};
  QString basePath = base.path();
  // Trailing slashes are cut so that a base ending in '/' and a path starting with '/' join with a
  // single slash.
  while (basePath.endsWith(QLatin1Char('/')))
    basePath.chop(1);
  base.setPath(basePath + QLatin1String(path));
  return base;
}

TReleaseDate ParseReleaseDate(const QString &versionText) {
  const QString text = versionText.trimmed();
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0)
    return {};
  QString inside = text.mid(open + 1);
  inside.remove(QLatin1Char(')'));
  // Because every ')' is removed, text after the closing parenthesis stays in the third part:
  // "(1/2/3) beta" gives a year part "3 beta", which fails as an integer.
  const QStringList parts = inside.split(QLatin1Char('/'));
  if (parts.size() != 3)
    return {};
  int numbers[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    numbers[i] = parts[i].trimmed().toInt(&ok);
    if (!ok)
      return {TReleaseDate::Invalid, {},
              mvr::format(Tr("'%s' is not a valid integer value"), parts[i])};
  }
  // The parts are month, day, year; QDate takes them as year, month, day.
  const QDate date(numbers[2], numbers[0], numbers[1]);
  if (!date.isValid())
    return {TReleaseDate::Invalid, {}, mvr::format(Tr("'%s' is not a valid date"), inside)};
  return {TReleaseDate::Date, date, {}};
}

bool IsNewRelease(const TReleaseDate &release, const QDate &buildDate) {
  return release.Kind == TReleaseDate::Date && release.Value > buildDate;
}

} // namespace Mavorin::IdeCore
