#include "idecore/releasecheck.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/textfile.h"

#include <QStringList>
#include <algorithm>
#include <QVector>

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
  if (!allowed)
    return {};
  QString basePath = base.path();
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
  const QDate date(numbers[2], numbers[0], numbers[1]);
  if (!date.isValid())
    return {TReleaseDate::Invalid, {}, mvr::format(Tr("'%s' is not a valid date"), inside)};
  return {TReleaseDate::Date, date, {}};
}

bool IsNewRelease(const TReleaseDate &release, const QDate &buildDate) {
  return release.Kind == TReleaseDate::Date && release.Value > buildDate;
}

QString RtfToPlainText(const QByteArray &rtf) {
  QString out;
  struct TGroup {
    bool Skip = false;
    int UnicodeSkip = 1;
  };
  QVector<TGroup> stack{TGroup{}};
  int pendingSkip = 0; // fallback characters still to drop after a \uN
  const qsizetype n = rtf.size();
  const auto put = [&](QChar c) {
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!stack.last().Skip)
      out += c;
  };
  for (qsizetype i = 0; i < n;) {
    const char c = rtf[i];
    if (c == '{') {
      stack.append(stack.last());
      ++i;
      // {\* ...} is an optional destination a reader that does not know it drops.
      if (i + 1 < n && rtf[i] == '\\' && rtf[i + 1] == '*')
        stack.last().Skip = true;
      continue;
    }
    if (c == '}') {
      if (stack.size() > 1)
        stack.removeLast();
      pendingSkip = 0;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      put(QChar::fromLatin1(c));
      ++i;
      continue;
    }
    // A control symbol or word.
    ++i;
    if (i >= n)
      break;
    const char s = rtf[i];
    if (s == '\\' || s == '{' || s == '}') {
      put(QChar::fromLatin1(s));
      ++i;
      continue;
    }
    if (s == '\'') {
      const QByteArray code = i + 2 < n ? rtf.mid(i + 1, 2) : QByteArray();
      bool ok = false;
      const int value = code.toInt(&ok, 16);
      i += 3;
      if (ok) {
        const QString decoded = Shared::DecodeCp1252(QByteArray(1, char(value)));
        if (!decoded.isEmpty())
          put(decoded[0]);
      }
      continue;
    }
    if (s == '\r' || s == '\n') { // \<line end> is a paragraph
      put(QLatin1Char('\n'));
      ++i;
      continue;
    }
    if (s == '~') {
      put(QChar(0x00A0));
      ++i;
      continue;
    }
    if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
      ++i; // another control symbol (\*, \-, \_ ...)
      continue;
    }
    qsizetype start = i;
    while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z')))
      ++i;
    const QByteArray word = rtf.mid(start, i - start);
    QByteArray param;
    if (i < n && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9'))) {
      start = i++;
      while (i < n && rtf[i] >= '0' && rtf[i] <= '9')
        ++i;
      param = rtf.mid(start, i - start);
    }
    if (i < n && rtf[i] == ' ')
      ++i; // the delimiter belongs to the control word
    static const QByteArray kDestinations[] = {"fonttbl", "colortbl", "stylesheet", "info",
                                               "pict", "header", "footer", "footnote",
                                               "listtable", "listoverridetable", "rsidtbl",
                                               "generator", "xmlnstbl", "themedata",
                                               "colorschememapping", "latentstyles",
                                               "datastore", "object", "fldinst"};
    if (std::find(std::begin(kDestinations), std::end(kDestinations), word) !=
        std::end(kDestinations)) {
      stack.last().Skip = true;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page" ||
               word == "row") {
      put(QLatin1Char('\n'));
    } else if (word == "tab" || word == "cell") {
      put(QLatin1Char('\t'));
    } else if (word == "uc") {
      stack.last().UnicodeSkip = param.toInt();
    } else if (word == "u") {
      int code = param.toInt();
      if (code < 0)
        code += 65536;
      put(QChar(char16_t(code)));
      pendingSkip = stack.last().UnicodeSkip;
    } else if (word == "emdash") {
      put(QChar(0x2014));
    } else if (word == "endash") {
      put(QChar(0x2013));
    } else if (word == "bullet") {
      put(QChar(0x2022));
    }
  }
  return out;
}

} // namespace Mavorin::IdeCore
