#pragma once
// The key store tool's logic: the checks of its input and the keytool run that creates a key
// store (or adds a key to one). The passwords reach keytool only through the child's
// environment (-storepass:env / -keypass:env), never on its command line.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Mavorin::IdeCore {

struct TKeyStoreInput {
  QString KeytoolPath;
  QString StorePath;
  QString StorePassword1, StorePassword2; // the password and its confirmation
  QString KeyAlias;
  QString KeyPassword1, KeyPassword2;
  int ValidityYears = 25;
  QString FirstAndLastName, OrganizationalUnit, Organization, CityOrLocality, StateOrProvince,
      CountryCode;
};

// The field a failed check points at.
enum class TKeyStoreField { None, KeytoolPath, StorePath, StorePassword, KeyPassword, KeyAlias };

struct TKeyStoreProblem {
  TKeyStoreField Field = TKeyStoreField::None; // None: the input is fine
  QString Warning;                             // translated
};

// The first check the input fails, in this order: keytool exists, a key store path, store
// passwords not blank, equal, without spaces, key passwords likewise, an alias without spaces.
TKeyStoreProblem ValidateKeyStoreInput(const TKeyStoreInput &input);

// A distinguished-name value with the characters that would end or change it escaped
// (, + " \ < > ; = and a leading # or blank or a trailing blank get a backslash).
QString EscapeDistinguishedNameValue(const QString &value);

// The environment variables keytool reads the passwords from.
inline constexpr const char *kStorePasswordVariable = "MAVORIN_KEYSTORE_STOREPASS";
inline constexpr const char *kKeyPasswordVariable = "MAVORIN_KEYSTORE_KEYPASS";

// keytool's arguments (the validity in days: years times 365); no password among them. The
// first two set the tool's JVM to English, so that its output reads the same on every desktop.
QStringList KeytoolArguments(const TKeyStoreInput &input);
// `base` with the two password variables set from the input (the first of each pair), and a
// UTF-8 locale for the Java runtime (JavaEnvironment), so that a key store path outside ASCII
// reaches the file system as written.
QProcessEnvironment KeytoolEnvironment(const TKeyStoreInput &input,
                                       QProcessEnvironment base =
                                           QProcessEnvironment::systemEnvironment());

// The warnings in keytool's output (for example that a key password different from the store
// password was ignored for a PKCS12 store), one text each. keytool writes "Warning:" followed by
// the text on the same line, or alone on a line with the text on the lines up to the next empty
// one. Empty when keytool warned of nothing.
QStringList KeytoolWarnings(const QString &output);

} // namespace Mavorin::IdeCore
