// The key store tool's logic: the input checks in their order, the keytool arguments (no
// password among them, distinguished-name values escaped), a run through a fake keytool under a
// fake JAVA_HOME that records what it got, and one run of the real JDK tool.
#include "idecore/keystoretool.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;
using namespace Mavorin::Test;
using Mavorin::Shared::TProgramPaths;

namespace {

// Builds an input that passes every check, so each test changes only what it is about. The store
// path has a space and the organization has a comma, which exercises quoting and escaping.
// ValidityYears 25 becomes 9125 days in the arguments, that is 25 × 365. The store and key
// passwords differ, which the real keytool reports as an ignored -keypass.
TKeyStoreInput GoodInput(const QString &keytool) {
  TKeyStoreInput in;
  in.KeytoolPath = keytool;
  in.StorePath = "/tmp/my keys/android.jks";
  in.StorePassword1 = in.StorePassword2 = "st0re!pass";
  in.KeyAlias = "upload";
  in.KeyPassword1 = in.KeyPassword2 = "k3y-pass";
  in.ValidityYears = 25;
  in.FirstAndLastName = "Ann Lee";
  in.OrganizationalUnit = "Apps";
  in.Organization = "Acme, Inc.";
  in.CityOrLocality = "Oslo";
  in.StateOrProvince = "Oslo";
  in.CountryCode = "NO";
  return in;
}

// A program that runs `body` with `sh`.
void WriteScript(const QString &path, const QByteArray &body) {
  // The shebang line lets QProcess start the file directly, and the owner execute bit set on the
  // next line makes it runnable.
  WriteBytes(path, "#!/bin/sh\n" + body + "\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Each case applies one change to a fresh good input and expects the field and exact warning of
// the first failed check. The checks run in this order: keytool path, store path, store passwords,
// key passwords, alias. Some cases also break a later field to show that the earlier check wins:
// "no keytool" clears StorePath, and "blank store path" puts a blank in the alias.
TEST(KeyStoreTool, ChecksInOrderTheFirstFailureWins) {
  TempDir dir;
  const QString keytool = dir.File("keytool");
  // The script only needs to exist as a file: "keytool is a folder" shows that an existing
  // directory fails the same check.
  WriteScript(keytool, "exit 0");
  using F = TKeyStoreField;
  const struct {
    const char *Name;
    void (*Change)(TKeyStoreInput &);
    F Field;
    const char *Warning;
  } cases[] = {
      {"fine", [](TKeyStoreInput &) {}, F::None, ""},
      {"no keytool", [](TKeyStoreInput &in) { in.KeytoolPath += "-missing"; in.StorePath.clear(); },
       F::KeytoolPath, "Missing Java keytool executable file."},
      {"keytool is a folder", [](TKeyStoreInput &in) { in.KeytoolPath = "/tmp"; }, F::KeytoolPath,
       "Missing Java keytool executable file."},
      {"blank store path", [](TKeyStoreInput &in) { in.StorePath = " \t"; in.KeyAlias = "a b"; },
       F::StorePath, "You must provide a path to place the key store file."},
      {"empty confirmation", [](TKeyStoreInput &in) { in.StorePassword2 = "  "; },
       F::StorePassword, "The key store passwords cannot be empty."},
      {"store passwords differ in case", [](TKeyStoreInput &in) { in.StorePassword2 = "ST0RE!PASS"; },
       F::StorePassword, "The key store passwords doesn't match."},
      {"store passwords differ by a trailing blank",
       [](TKeyStoreInput &in) { in.StorePassword2 += " "; }, F::StorePassword,
       "The key store passwords doesn't match."},
      {"leading blank in store password",
       [](TKeyStoreInput &in) { in.StorePassword1 = in.StorePassword2 = " x"; }, F::StorePassword,
       "The key store password can't contains spaces."},
      {"empty key password", [](TKeyStoreInput &in) { in.KeyPassword1.clear(); }, F::KeyPassword,
       "The key passwords cannot be empty."},
      {"key passwords differ", [](TKeyStoreInput &in) { in.KeyPassword2 = "other"; }, F::KeyPassword,
       "The key passwords doesn't match."},
      {"blank inside key password",
       [](TKeyStoreInput &in) { in.KeyPassword1 = in.KeyPassword2 = "a b"; }, F::KeyPassword,
       "The key password can't contains spaces."},
      {"alias with a blank", [](TKeyStoreInput &in) { in.KeyAlias = "my key"; }, F::KeyAlias,
       "The key alias can't contain spaces."},
      {"other fields are not checked",
       [](TKeyStoreInput &in) { in.CountryCode.clear(); in.FirstAndLastName.clear(); in.KeyAlias.clear(); },
       F::None, ""},
  };
  // SCOPED_TRACE attaches the case name to any failed expectation inside this loop, so a table
  // failure points to its row.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TKeyStoreInput in = GoodInput(keytool);
    c.Change(in);
    const TKeyStoreProblem problem = ValidateKeyStoreInput(in);
    EXPECT_EQ(problem.Field, c.Field);
    EXPECT_EQ(problem.Warning, QString(c.Warning));
  }
}

TEST(KeyStoreTool, ArgumentsHoldNoPasswordAndEscapeTheName) {
  TKeyStoreInput in = GoodInput("/x/keytool");
  in.FirstAndLastName = "Ann \"AL\" Lee";
  in.OrganizationalUnit = " R+D; =x\\ ";
  in.StateOrProvince = "#1";
  const QStringList args = KeytoolArguments(in);
  EXPECT_EQ(args, (QStringList{"-J-Duser.language=en",
                               "-J-Duser.country=US",
                               "-genkeypair",
                               "-v",
                               "-noprompt",
                               "-keystore",
                               "/tmp/my keys/android.jks",
                               "-alias",
                               "upload",
                               "-keyalg",
                               "RSA",
                               "-keysize",
                               "2048",
                               "-validity",
                               "9125",
                               "-dname",
                               "CN=Ann \\\"AL\\\" Lee, OU=\\ R\\+D\\; \\=x\\\\\\ , O=Acme\\, Inc., "
                               "L=Oslo, ST=\\#1, C=NO",
                               "-storepass:env",
                               kStorePasswordVariable,
                               "-keypass:env",
                               kKeyPasswordVariable}));
  // Any argument containing "pass" must be an option flag or a variable name starting with
  // MAVORIN, so no password value reaches the argument list.
  for (const QString &arg : args)
    EXPECT_FALSE(arg.contains("pass") && !arg.startsWith("-") && !arg.startsWith("MAVORIN"))
        << arg.toStdString();

  // Even with an empty base environment, the result carries both password variables with the raw,
  // unescaped passwords.
  const QProcessEnvironment env = KeytoolEnvironment(in, QProcessEnvironment());
  EXPECT_EQ(env.value(kStorePasswordVariable), "st0re!pass");
  EXPECT_EQ(env.value(kKeyPasswordVariable), "k3y-pass");
}

// The default keytool is JAVA_HOME's; a fake one there gets the passwords only through its
// environment.
TEST(KeyStoreTool, AFakeKeytoolUnderJavaHomeSeesThePasswordsOnlyInItsEnvironment) {
  TempDir home;
  // JAVA_HOME points at the temp folder only while the default keytool path is resolved, then the
  // old value goes back before anything is run.
  const QByteArray oldJavaHome = qgetenv("JAVA_HOME");
  qputenv("JAVA_HOME", home.Path().toLocal8Bit());
  const QString keytool = TProgramPaths::GetJavaKeytoolExecutablePath();
  qputenv("JAVA_HOME", oldJavaHome);
  // The resolved default is JAVA_HOME/bin/keytool, so writing a script there swaps in the fake
  // tool.
  EXPECT_EQ(keytool, home.File("bin/keytool"));
  // The fake tool writes one argument per line to "argv" and its whole environment to "env", then
  // exits 0, so the test can read back exactly what the child received.
  WriteScript(keytool, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                           home.File("argv").toUtf8() + "'\nenv > '" + home.File("env").toUtf8() +
                           "'\n");

  const TKeyStoreInput in = GoodInput(keytool);
  ASSERT_EQ(ValidateKeyStoreInput(in).Field, TKeyStoreField::None);
  QProcess p;
  p.setProcessEnvironment(KeytoolEnvironment(in));
  p.start(keytool, KeytoolArguments(in));
  // kHangGuardMs bounds the wait, so a stuck child fails the test instead of blocking it.
  ASSERT_TRUE(p.waitForFinished(kHangGuardMs));
  EXPECT_EQ(p.exitCode(), 0);
  const QByteArray argv = ReadBytes(home.File("argv"));
  const QByteArray env = ReadBytes(home.File("env"));
  EXPECT_FALSE(argv.contains("st0re!pass"));
  EXPECT_FALSE(argv.contains("k3y-pass"));
  // Because each argument sits on its own line, this proves the variable name follows
  // -storepass:env as a separate argument.
  EXPECT_TRUE(argv.contains("-storepass:env\nMAVORIN_KEYSTORE_STOREPASS\n"));
  EXPECT_TRUE(env.contains("MAVORIN_KEYSTORE_STOREPASS=st0re!pass\n"));
  EXPECT_TRUE(env.contains("MAVORIN_KEYSTORE_KEYPASS=k3y-pass\n"));
  EXPECT_FALSE(QProcessEnvironment::systemEnvironment().contains(kStorePasswordVariable))
      << "the passwords are set for the child only";
}

// The test is skipped when no keytool is on PATH. The name holds a quote and a comma to show that
// the escaped -dname is accepted by the real parser.
TEST(KeyStoreTool, TheRealKeytoolCreatesAStoreThatOpensAndRefusesTheSameAliasAgain) {
  const QString keytool = QStandardPaths::findExecutable("keytool");
  if (keytool.isEmpty())
    MAVORIN_SKIP_WITHOUT_TOOL("no JDK keytool installed");
  TempDir dir;
  TKeyStoreInput in = GoodInput(keytool);
  in.StorePath = dir.File("my keys/android.jks");
  in.FirstAndLastName = "Ann \"AL\" Lee, Jr.";
  // The store's parent folder, whose name has a space, is made before the run.
  QDir().mkpath(dir.File("my keys"));
  // This helper merges stdout and stderr into one text and feeds stdin from the null device, so a
  // prompt reads end-of-file instead of waiting. It returns the exit code and the output.
  const auto run = [](const QString &program, const QStringList &args,
                      const QProcessEnvironment &env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(kHangGuardMs));
    return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAll()));
  };
  const auto created = run(keytool, KeytoolArguments(in), KeytoolEnvironment(in));
  ASSERT_EQ(created.first, 0) << created.second.toStdString();
  ASSERT_TRUE(QFileInfo(in.StorePath).isFile());

  // The listing uses its own variable P on top of the system environment, independent of
  // KeytoolEnvironment, and proves the store opens with StorePassword1.
  QProcessEnvironment listEnv = QProcessEnvironment::systemEnvironment();
  listEnv.insert("P", in.StorePassword1);
  const auto listed = run(keytool, {"-list", "-v", "-keystore", in.StorePath, "-storepass:env", "P"},
                          listEnv);
  EXPECT_EQ(listed.first, 0) << listed.second.toStdString();
  EXPECT_TRUE(listed.second.contains("upload")) << listed.second.toStdString();
  // Either the quoted or the backslash-escaped form is accepted, because both render the same
  // organization value.
  EXPECT_TRUE(listed.second.contains("O=\"Acme, Inc.\"") || listed.second.contains("O=Acme\\, Inc."))
      << listed.second.toStdString();

  // A second run with the same alias against the now-existing store must fail and name the alias
  // in its output.
  const auto again = run(keytool, KeytoolArguments(in), KeytoolEnvironment(in));
  EXPECT_NE(again.first, 0);
  EXPECT_TRUE(again.second.contains("upload")) << again.second.toStdString();
}

// keytool's warnings as the JDK prints them: the text on the "Warning:" line, or on the lines
// after a lone "Warning:" up to an empty one; the rest of the output is no warning.
TEST(KeyStoreTool, WarningsArePickedOutOfTheOutput) {
  // Cases cover: normal output gives nothing, and empty output gives nothing. With CRLF endings,
  // an inline warning loses its extra leading blanks. Lines after a lone "Warning:" are joined
  // with single spaces up to the blank line. Two inline warnings stay separate. A lone "Warning:"
  // with nothing after it yields nothing.
  const struct {
    const char *Output;
    QStringList Warnings;
  } cases[] = {
      {"Generating 2,048 bit RSA key pair\n\tfor: CN=A\n[Storing a.jks]\n", {}},
      {"", {}},
      {"Warning:  Different store and key passwords not supported for PKCS12 KeyStores. "
       "Ignoring user-specified -keypass value.\r\nGenerating 2,048 bit RSA key pair\r\n",
       {"Different store and key passwords not supported for PKCS12 KeyStores. Ignoring "
        "user-specified -keypass value."}},
      {"Generating 2,048 bit RSA key pair\n\tfor: CN=A\n\nWarning:\nThe JKS keystore uses a "
       "proprietary format.\nIt is recommended to migrate to PKCS12.\n\n[Storing]\n",
       {"The JKS keystore uses a proprietary format. It is recommended to migrate to PKCS12."}},
      {"Warning: one\nWarning: two\n", {"one", "two"}},
      {"Warning:\n", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(KeytoolWarnings(QString::fromUtf8(c.Output)), c.Warnings) << c.Output;
}

// The real tool accepts a key password other than the store password, succeeds, and says that it
// ignored it: that warning is what the user gets to see, on an English desktop or any other (the
// JVM options in JAVA_TOOL_OPTIONS stand in for a desktop locale this machine may not have).
TEST(KeyStoreTool, TheRealKeytoolWarnsOfAnIgnoredKeyPasswordInEveryLocale) {
  const QString keytool = QStandardPaths::findExecutable("keytool");
  if (keytool.isEmpty())
    MAVORIN_SKIP_WITHOUT_TOOL("no JDK keytool installed");
  const struct {
    const char *Name, *Locale, *JavaOptions;
  } desktops[] = {
      {"as it is", nullptr, nullptr},
      {"German", "de_DE.UTF-8", "-Duser.language=de -Duser.country=DE"},
      {"Spanish", "es_ES.UTF-8", "-Duser.language=es -Duser.country=ES"},
  };
  for (const auto &desktop : desktops) {
    SCOPED_TRACE(desktop.Name);
    // For a foreign desktop, LANG, LC_ALL and LC_MESSAGES are overridden along with
    // JAVA_TOOL_OPTIONS. The first row keeps the machine's own environment unchanged.
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    if (desktop.Locale) {
      for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES"})
        base.insert(name, desktop.Locale);
      base.insert("JAVA_TOOL_OPTIONS", desktop.JavaOptions);
    }
    TempDir dir;
    TKeyStoreInput in = GoodInput(keytool);
    in.StorePath = dir.File("android.jks");
    QProcess p;
    // The password variables are added on top of `base`, so the locale overrides reach the child
    // too.
    p.setProcessEnvironment(KeytoolEnvironment(in, base));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(keytool, KeytoolArguments(in));
    ASSERT_TRUE(p.waitForFinished(kHangGuardMs));
    const QString output = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << output.toStdString();
    const QStringList warnings = KeytoolWarnings(output);
    // Exactly one warning is expected. The check looks for the option name "-keypass" rather than
    // English words, so it holds for translated text.
    ASSERT_EQ(warnings.size(), 1) << output.toStdString();
    EXPECT_TRUE(warnings[0].contains("-keypass")) << warnings[0].toStdString();

    // The same passwords: nothing to warn of.
    in.KeyAlias = "second";
    in.KeyPassword1 = in.KeyPassword2 = in.StorePassword1;
    p.setProcessEnvironment(KeytoolEnvironment(in, base));
    p.start(keytool, KeytoolArguments(in));
    ASSERT_TRUE(p.waitForFinished(kHangGuardMs));
    const QString again = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << again.toStdString();
    EXPECT_TRUE(KeytoolWarnings(again).isEmpty()) << again.toStdString();
  }
}

// keytool writes a key store at a path with letters outside ASCII whatever the user's locale:
// none at all (a service, `env -i`) or the C locale.
TEST(KeyStoreTool, TheRealKeytoolWritesAStorePathOutsideAsciiUnderACLocale) {
  const QString keytool = QStandardPaths::findExecutable("keytool");
  if (keytool.isEmpty())
    MAVORIN_SKIP_WITHOUT_TOOL("no JDK keytool installed");
  // An empty assignment stands for the case with no locale variable at all. Each case gets its own
  // temp folder.
  for (const char *assignment : {"LC_ALL=C", ""}) {
    SCOPED_TRACE(*assignment ? assignment : "no locale variable");
    TempDir dir;
    TKeyStoreInput in = GoodInput(keytool);
    // Both the folder and the file name hold non-ASCII letters. The folder is created first.
    in.StorePath = dir.File("llaves de Ñandú/año.jks");
    QDir().mkpath(dir.File("llaves de Ñandú"));
    QProcess p;
    {
      // KeytoolEnvironment(in) is built inside this block while `locale` exists, so the child
      // inherits the environment taken under that assignment.
      ScopedLocale locale(assignment);
      p.setProcessEnvironment(KeytoolEnvironment(in));
    }
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(keytool, KeytoolArguments(in));
    ASSERT_TRUE(p.waitForFinished(kHangGuardMs));
    const QString output = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(QFileInfo(in.StorePath).isFile()) << output.toStdString();
    // The folder must hold exactly one file whose name matches the requested one letter for
    // letter, so a mangled name fails.
    EXPECT_EQ(QDir(dir.File("llaves de Ñandú")).entryList(QDir::Files), QStringList{"año.jks"});
  }
}
