/*
 * Checks the key store dialog's input and prepares a keytool run: its arguments, the child
 * environment carrying the passwords, and the reading of warnings from its output.
 * ValidateKeyStoreInput returns the first failing check with its field and a translated message,
 * or a default problem whose field is None. KeytoolArguments escapes each part of the -dname value
 * with EscapeDistinguishedNameValue. It also names the two password variables that
 * KeytoolEnvironment fills, so both belong to the same run. KeytoolWarnings relies on the English
 * output that the first two arguments request.
 */
#include "idecore/keystoretool.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/javaenvironment.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

namespace Mavorin::IdeCore {

using Shared::Tr;
using Shared::Xml::Trim;

namespace {

// Tr runs at check time, so the message follows the current language.
TKeyStoreProblem Problem(TKeyStoreField field, const char *warning) { return {field, Tr(warning)}; }

} // namespace

TKeyStoreProblem ValidateKeyStoreInput(const TKeyStoreInput &in) {
  using F = TKeyStoreField;
  const QChar blank(u' ');
  // A missing path or a folder fails this check.
  if (!QFileInfo(in.KeytoolPath).isFile())
    return Problem(F::KeytoolPath, "Missing Java keytool executable file.");
  if (Trim(in.StorePath).isEmpty())
    return Problem(F::StorePath, "You must provide a path to place the key store file.");
  // Blankness is judged on trimmed text, but equality and spaces on the raw values, so "ab c"
  // typed twice passes the match and then fails the space check; only U+0020 counts as a space.
  if (Trim(in.StorePassword1).isEmpty() || Trim(in.StorePassword2).isEmpty())
    return Problem(F::StorePassword, "The key store passwords cannot be empty.");
  if (in.StorePassword1 != in.StorePassword2)
    return Problem(F::StorePassword, "The key store passwords doesn't match.");
  if (in.StorePassword1.contains(blank))
    return Problem(F::StorePassword, "The key store password can't contains spaces.");
  if (Trim(in.KeyPassword1).isEmpty() || Trim(in.KeyPassword2).isEmpty())
    return Problem(F::KeyPassword, "The key passwords cannot be empty.");
  if (in.KeyPassword1 != in.KeyPassword2)
    return Problem(F::KeyPassword, "The key passwords doesn't match.");
  if (in.KeyPassword1.contains(blank))
    return Problem(F::KeyPassword, "The key password can't contains spaces.");
  if (in.KeyAlias.contains(blank))
    return Problem(F::KeyAlias, "The key alias can't contain spaces.");
  // A default problem has Field None and an empty Warning.
  return {};
}

QString EscapeDistinguishedNameValue(const QString &value) {
  QString escaped;
  escaped.reserve(value.size() + 4);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    const bool special = QStringLiteral(",+\"\\<>;=").contains(c) ||
                         (i == 0 && (c == u'#' || c == u' ')) ||
                         (i == value.size() - 1 && c == u' ');
    if (special)
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return escaped;
}

QStringList KeytoolArguments(const TKeyStoreInput &in) {
  const auto dn = [](const char *key, const QString &value) {
    return QLatin1String(key) + QLatin1Char('=') + EscapeDistinguishedNameValue(value);
  };
  // Parts are joined with ", ", so a name containing a comma, such as Jo, Smith, reads CN=Jo\,
  // Smith in the value.
  const QString dname = QStringList{dn("CN", in.FirstAndLastName),
                                    dn("OU", in.OrganizationalUnit),
                                    dn("O", in.Organization),
                                    dn("L", in.CityOrLocality),
                                    dn("ST", in.StateOrProvince),
                                    dn("C", in.CountryCode)}
                            .join(QStringLiteral(", "));
  // keytool's messages follow the user's locale; its warnings are found by their English
  // marker, so the tool speaks English whatever the desktop's language.
  return {QStringLiteral("-J-Duser.language=en"),
          QStringLiteral("-J-Duser.country=US"),
          QStringLiteral("-genkeypair"),
          QStringLiteral("-v"),
          QStringLiteral("-noprompt"),
          QStringLiteral("-keystore"),
          in.StorePath,
          QStringLiteral("-alias"),
          in.KeyAlias,
          QStringLiteral("-keyalg"),
          QStringLiteral("RSA"),
          QStringLiteral("-keysize"),
          QStringLiteral("2048"),
          QStringLiteral("-validity"),
          QString::number(in.ValidityYears * 365),
          QStringLiteral("-dname"),
          dname,
          QStringLiteral("-storepass:env"),
          QLatin1String(kStorePasswordVariable),
          QStringLiteral("-keypass:env"),
          QLatin1String(kKeyPasswordVariable)};
}

QStringList KeytoolWarnings(const QString &output) {
  static const QLatin1String marker("Warning:");
  QStringList warnings;
  // Carriage-return pairs are normalised first so output with Windows line ends splits the same
  // way.
  const QStringList lines = QString(output).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                .split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    // The marker must begin the trimmed line and is case-sensitive.
    if (!line.startsWith(marker))
      continue;
    QString text = line.mid(marker.size()).trimmed();
    if (text.isEmpty()) { // the text follows on its own lines
      QStringList body;
      // Advancing i consumes the body lines so they are not examined again. For example,
      // "Warning:", "first part", "second part", "" gives "first part second part".
      while (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty())
        body << lines[++i].trimmed();
      text = body.join(QLatin1Char(' '));
    }
    // A bare marker with no text after it on its line or below adds nothing.
    if (!text.isEmpty())
      warnings << text;
  }
  return warnings;
}

QProcessEnvironment KeytoolEnvironment(const TKeyStoreInput &in, QProcessEnvironment base) {
  // JavaEnvironment is applied before the inserts, so the password variables replace any
  // same-named ones in base. Only the first field of each pair is used; ValidateKeyStoreInput
  // requires the pairs to match.
  base = Shared::JavaEnvironment(std::move(base));
  base.insert(QLatin1String(kStorePasswordVariable), in.StorePassword1);
  base.insert(QLatin1String(kKeyPasswordVariable), in.KeyPassword1);
  return base;
}

} // namespace Mavorin::IdeCore
