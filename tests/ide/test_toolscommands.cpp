// The Tools menu's commands: when each is enabled and what its dialog does with the
// configuration, the files it writes and the desktop.
#include "designer/dialogkeys.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/services/qtservices.h"
#include "ide/appbatfileform.h"
#include "ide/codeminimizerform.h"
#include "ide/keystoretoolform.h"
#include "designer/commands/outputfiles.h"
#include "ide/toolscommands.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::BinDir;
using Mavorin::Test::Press;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;

namespace {

// Fixture for the Tools commands: each test starts with the documents fixture, the program folder
// set to the build's folder, every request to open a path on the desktop caught in `opened`, and
// the Tools commands installed.
class ToolsCommands : public Mavorin::Test::TDocumentsTest {
protected:
  // The base SetUp runs first so the fixture's host, dialogs and messages exist before anything
  // here uses them; the commands are installed last, once the hooks and the program folder are
  // set.
  void SetUp() override {
    TDocumentsTest::SetUp();
    // The script's COMPILER line is compared with GetProgramCLIPath, which is derived from this
    // folder.
    TProgramPaths::SetProgramDir(BinDir());
    // The first hook stands in for opening a target on the desktop: it only records the target and
    // reports success, so no file manager starts; the second hook is left empty.
    TShellUtils::SetHooks({[this](const QString &target) {
                             opened << target;
                             return true;
                           },
                           {}});
    InstallToolsCommands();
  }
  // Undone in reverse order of SetUp, so the hooks and the program folder are cleared before the
  // base fixture is torn down and no later test inherits them.
  void TearDown() override {
    TShellUtils::SetHooks({});
    TProgramPaths::SetProgramDir(QString());
    TDocumentsTest::TearDown();
  }
  // Runs command `id`; `drive` gets the dialog of type TForm it opens, which must close it.
  template <typename TForm> bool RunWith(const char *id, std::function<void(TForm &)> drive) {
    bool seen = false;
    // Capturing by reference works because the timer fires before host.Run returns, while `seen`
    // and `drive` still exist.
    QTimer::singleShot(0, [&] {
      auto *form = qobject_cast<TForm *>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      seen = true;
      drive(*form);
    });
    EXPECT_TRUE(host.Run(id));
    return seen;
  }
  // The sample is copied under a folder whose name holds a space, so every path built from the
  // project has one; the script must quote its APP and COMPILER lines to keep them whole.
  QString OpenHello() {
    const QString project = Mavorin::Test::CopySample("Hello", dir.File("my apps"));
    AppsModule().OpenApp(project);
    return project;
  }

  TempDir dir;
  // Targets the desktop hook was asked to open, in call order.
  QStringList opened;
};

// The command needs an app that has a file: with no app, or with an app that was never saved, it
// stays disabled.
TEST_F(ToolsCommands, CreateAppBatNeedsASavedApp) {
  EXPECT_FALSE(host.Enabled("CreateAppBatAction")) << "no app";
  TAppModule *app = AppsModule().CreateApp(360, 640);
  EXPECT_FALSE(host.Enabled("CreateAppBatAction")) << "never saved";
  dialogs.saveAnswers << dir.File("One.mvr");
  ASSERT_TRUE(app->Save());
  EXPECT_TRUE(host.Enabled("CreateAppBatAction"));
}

TEST_F(ToolsCommands, CreateAppBatWritesTheScriptAndRemembersTheOptions) {
  const QString project = OpenHello();
  // A reference into the live configuration, so the checks after each run see what the command
  // stored there.
  auto &options = ProgramConfig().BatFile;
  EXPECT_FALSE(options.IncludeDebug);
  EXPECT_FALSE(options.IncludeMinimize);
  EXPECT_TRUE(options.IncludePause);

  const QString script = dir.File("out/Hello build.sh");
  dialogs.saveAnswers << script;
  EXPECT_TRUE(RunWith<TAppBatFileForm>("CreateAppBatAction", [](TAppBatFileForm &form) {
    EXPECT_EQ(form.windowTitle(), "Batch compiler");
    EXPECT_FALSE(form.IncludeDebugCheckbox->isChecked());
    EXPECT_FALSE(form.IncludeMinimizeCheckBox->isChecked());
    EXPECT_TRUE(form.IncludePauseCheckbox->isChecked());
    form.IncludeDebugCheckbox->setChecked(true);
    form.IncludePauseCheckbox->setChecked(false);
    Press(form.OkButton);
  }));
  // value(0) yields an empty string when nothing was proposed. The proposal is the project's
  // folder plus the app's name with ".sh", even though the user then picks another place.
  EXPECT_EQ(dialogs.proposals.value(0), dir.File("my apps/Hello/Hello.sh"));
  // One call only, with the folder that holds the script, not the script itself.
  EXPECT_EQ(opened, QStringList{dir.File("out")}) << "the file manager shows the script's folder";
  ASSERT_TRUE(QFileInfo(script).isExecutable());
  const QString text = QString::fromUtf8(ReadBytes(script));
  // Debug checked appends /debug to the compiler line; Pause unchecked leaves out the script's
  // "read -r" wait.
  EXPECT_TRUE(text.contains("\n\"$COMPILER\" \"$APP\" /debug\n"));
  EXPECT_FALSE(text.contains("read -r"));
  // Both values sit in single quotes, so the space in "my apps" stays inside one shell word.
  EXPECT_TRUE(text.contains("\nAPP='" + project + "'\n"));
  EXPECT_TRUE(text.contains("\nCOMPILER='" + TProgramPaths::GetProgramCLIPath() + "'\n"));
  EXPECT_TRUE(options.IncludeDebug);
  EXPECT_FALSE(options.IncludePause);
  // A non-zero width shows the dialog's geometry was written back to the configuration when it
  // closed.
  EXPECT_NE(ProgramConfig().AppBatFileForm.Position.Width, 0) << "the position is kept";

  // Cancelling the file dialog still closes the dialog with OK and keeps the new options; the
  // next showing starts from them.
  opened.clear();
  EXPECT_TRUE(RunWith<TAppBatFileForm>("CreateAppBatAction", [](TAppBatFileForm &form) {
    EXPECT_TRUE(form.IncludeDebugCheckbox->isChecked());
    EXPECT_FALSE(form.IncludePauseCheckbox->isChecked());
    form.IncludeMinimizeCheckBox->setChecked(true);
    Press(form.OkButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }));
  // No script was written, so no folder is opened.
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(options.IncludeMinimize);

  // Cancel changes nothing.
  EXPECT_TRUE(RunWith<TAppBatFileForm>("CreateAppBatAction", [](TAppBatFileForm &form) {
    // Unchecking here and then cancelling must leave the remembered option as it was.
    form.IncludeMinimizeCheckBox->setChecked(false);
    Press(form.CancelButton);
  }));
  EXPECT_TRUE(options.IncludeMinimize);
}

// "blocker" is a plain file, so "blocker/Hello.sh" cannot be created under it, and writing the
// script fails.
TEST_F(ToolsCommands, CreateAppBatReportsAFileThatCannotBeWritten) {
  OpenHello();
  Mavorin::Test::WriteBytes(dir.File("blocker"), "x");
  dialogs.saveAnswers << dir.File("blocker/Hello.sh");
  EXPECT_TRUE(RunWith<TAppBatFileForm>("CreateAppBatAction", [](TAppBatFileForm &form) {
    Press(form.OkButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }));
  // Exactly one message, of the error type, and the failed write opens no folder.
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(opened.isEmpty());
}

// The minimizer dialog with a stub java on PATH that fails on a file holding "BAD".
class MinimizerDialog : public ToolsCommands {
protected:
  // PATH is cut down to the stub's folder and the system's, so the stub is the java the minimizer
  // finds. The stub treats its third argument as the input and its fifth as the output. It fails
  // with a report on any input holding BAD, and otherwise writes "min" to the output. It copies
  // its input into "got" only while "got" does not exist yet, so "got" keeps the first input it
  // saw.
  void SetUp() override {
    ToolsCommands::SetUp();
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", (bin.Path() + ":/usr/bin:/bin").toLocal8Bit());
    const QString java = bin.File("java");
    Mavorin::Test::WriteBytes(
        java, "#!/bin/sh\nif grep -q BAD \"$3\"; then echo \"[ERROR] bad code\"; exit 2; fi\n"
              "[ -e '" + bin.File("got").toUtf8() + "' ] || cat \"$3\" > '" +
                  bin.File("got").toUtf8() + "'\nprintf 'min' > \"$5\"\n");
    // Owner read, write and execute, so the stub can be run.
    QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // PATH is restored before the base TearDown, so no later test finds the stub.
  void TearDown() override {
    qputenv("PATH", oldPath_);
    ToolsCommands::TearDown();
  }
  // The output files of the open app, each holding `text`; returns the five paths in order.
  QStringList WriteOutput(const QByteArray &text) {
    // The five paths come back in a fixed order; tests index into it (index 1 is applangs.js,
    // index 4 the scaled CSS).
    const QString out = AppsModule().CurrentApp()->GetOutputDir();
    const QStringList files = {TProgramPaths::GetAppJSFilePath(out),
                               TProgramPaths::GetAppLangsJSFilePath(out),
                               TProgramPaths::GetAppWebExtContentJSFilePath(out),
                               TProgramPaths::GetAppFixedCSSFilePath(out),
                               TProgramPaths::GetAppScaledCSSFilePath(out)};
    for (const QString &file : files)
      Mavorin::Test::WriteBytes(file, text);
    // The output files are scanned again and the actions re-evaluated, so the command's enabled
    // state reflects the files just written.
    TAppOutputFiles::Refresh();
    host.UpdateActions();
    return files;
  }
  // Presses OK and waits for the run to end; then `after` looks at the dialog.
  void RunMinimizer(std::function<void(TCodeMinimizerForm &)> after) {
    EXPECT_TRUE(RunWith<TCodeMinimizerForm>("MinimizeAppCodeAction", [&](TCodeMinimizerForm &form) {
      EXPECT_EQ(form.windowTitle(), "Code minimizer tool");
      QObject::connect(&form, &TCodeMinimizerForm::runFinished, &form,
                       [&form, after] { after(form); });
      Press(form.OkButton);
      // Press returns with the run under way: the dialog is busy and Cancel is disabled.
      EXPECT_TRUE(form.IsBusy());
      EXPECT_FALSE(form.CancelButton->isEnabled());
      // While the dialog is busy, reject is ignored, so the dialog must still be shown.
      form.reject();
      EXPECT_TRUE(form.isVisible()) << "no closing while the minimizer runs";
    }));
  }

  TempDir bin;

private:
  QByteArray oldPath_;
};

// The command needs all five output files; removing the scaled CSS alone disables it again once
// the files are scanned anew.
TEST_F(MinimizerDialog, NeedsTheCompiledOutput) {
  EXPECT_FALSE(host.Enabled("MinimizeAppCodeAction")) << "no app";
  OpenHello();
  EXPECT_FALSE(host.Enabled("MinimizeAppCodeAction")) << "never compiled";
  const QStringList files = WriteOutput("code");
  EXPECT_TRUE(host.Enabled("MinimizeAppCodeAction"));
  QFile::remove(files[4]);
  TAppOutputFiles::Refresh();
  EXPECT_FALSE(host.Enabled("MinimizeAppCodeAction")) << "scaled.css missing";
}

// On success the dialog is already closed by the time runFinished arrives. Every file holds the
// stub's "min", and one message is shown.
TEST_F(MinimizerDialog, SuccessClosesTheDialogAndSaysSo) {
  OpenHello();
  const QStringList files = WriteOutput("code");
  RunMinimizer([](TCodeMinimizerForm &form) { EXPECT_FALSE(form.isVisible()); });
  for (const QString &file : files)
    EXPECT_EQ(ReadBytes(file), "min") << file.toStdString();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Your app code has been minimized!");
}

// Only the second file fails. The first file is already minimized, the rest are untouched, so the
// files run in list order and the run stops at the first failure.
TEST_F(MinimizerDialog, AFailureShowsTheFileAndTheReportAndStops) {
  OpenHello();
  const QStringList files = WriteOutput("code");
  Mavorin::Test::WriteBytes(files[1], "BAD");
  RunMinimizer([](TCodeMinimizerForm &form) {
    EXPECT_TRUE(form.isVisible());
    // The report names the failing file, leaves one empty line, then shows the stub's own output.
    EXPECT_EQ(form.OutputMemo->toPlainText(), "Error in \"applangs.js\"\n\n[ERROR] bad code\n");
    EXPECT_FALSE(form.OkButton->isEnabled()) << "until the dialog opens again";
    EXPECT_TRUE(form.CancelButton->isEnabled());
    EXPECT_TRUE(form.FormTipText->text().startsWith("An error occur while minimizing"));
    Press(form.CancelButton);
  });
  EXPECT_EQ(ReadBytes(files[0]), "min");
  for (int i = 2; i < files.size(); ++i)
    EXPECT_EQ(ReadBytes(files[i]), "code");
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// As Run, the command first deals with what a compile that did not end left: a previous app it
// left aside is put back and minimized; without one (its mark says the output holds no whole
// app) the command says so in Run's words, opens no dialog and changes nothing.
TEST_F(MinimizerDialog, WhatACompileThatDidNotEndLeftIsPutBackOrRefused) {
  OpenHello();
  const QStringList files = WriteOutput("routes //__APP_ROUTES__");
  // Made absolute with a trailing slash, so the mark and the aside folder's paths can be joined to
  // it directly.
  const QString out = QDir(AppsModule().CurrentApp()->GetOutputDir()).absolutePath() + "/";
  const QString mark = out + ".mavorin-compile.unfinished";
  // A dialog that opens is noted and closed.
  bool dialogOpened = false;
  // While host.Run blocks, a 10 ms timer catches any minimizer dialog, records it and rejects it,
  // so the test cannot hang on a dialog that should not appear.
  const auto runCommand = [&] {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto *form = qobject_cast<TCodeMinimizerForm *>(QApplication::activeModalWidget())) {
        dialogOpened = true;
        form->reject();
      }
    });
    watch.start(10);
    EXPECT_TRUE(host.Run("MinimizeAppCodeAction"));
  };

  // A mark that says the output holds no whole app: the command must refuse.
  Mavorin::Test::WriteBytes(mark, "no whole app\n");
  runCommand();
  EXPECT_FALSE(dialogOpened) << "the half-made app was offered to the minimizer";
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(messages.Shown[0].Text, "The last compile did not end and there is no previous app "
                                    "to run: compile the app first");
  for (const QString &file : files)
    EXPECT_EQ(ReadBytes(file), "routes //__APP_ROUTES__") << file.toStdString();
  // The refusal leaves the mark in place as well as the files.
  EXPECT_TRUE(QFileInfo::exists(mark));

  // The previous app aside under a plain mark: put back, then minimized.
  messages.Shown.clear();
  // An empty mark together with an aside folder holding a previous app.js. The file's name is its
  // path inside the output, with each slash written as %2F.
  Mavorin::Test::WriteBytes(mark, "");
  Mavorin::Test::WriteBytes(out + ".mavorin-previous/www%2Fapp%2Fscripts%2Fapp.js", "previous");
  RunMinimizer([](TCodeMinimizerForm &form) { EXPECT_FALSE(form.isVisible()); });
  // After the put-back, both the mark and the aside folder are gone.
  EXPECT_FALSE(QFileInfo::exists(mark));
  EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous"));
  for (const QString &file : files)
    EXPECT_EQ(ReadBytes(file), "min") << file.toStdString();
  // "got" keeps the first input the stub minimized. It reads "previous", so app.js, the first
  // file, was the one put back.
  EXPECT_EQ(ReadBytes(bin.File("got")), "previous") << "not the app put back";
}

// The key store dialog with a fake keytool under a fake JAVA_HOME that records its arguments and
// environment and fails when the key store already exists. Like the real launcher, the fakes take
// the leading -J options as their JVM's and read the tool's arguments after them.
const QByteArray kSkipJvmOptions = "while [ \"${1#-J}\" != \"$1\" ]; do shift; done\n";

// Fixture for the key store dialog with a fake keytool under JAVA_HOME. After skipping the -J
// options, the fake takes its fifth argument as the store file and its seventh as the alias, and
// fails if the store file exists.
class KeyStoreDialog : public ToolsCommands {
protected:
  void SetUp() override {
    ToolsCommands::SetUp();
    oldJavaHome_ = qgetenv("JAVA_HOME");
    qputenv("JAVA_HOME", java.Path().toLocal8Bit());
    keytool = java.File("bin/keytool");
    Mavorin::Test::WriteBytes(
        keytool, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     java.File("argv").toUtf8() + "'\nenv > '" + java.File("env").toUtf8() + "'\n" +
                     kSkipJvmOptions +
                     "if [ -e \"$5\" ]; then echo \"keytool error: alias <$7> already exists\"; "
                     "exit 1; fi\nprintf 'store' > \"$5\"\n");
    QFile::setPermissions(keytool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The remembered key store options, passwords included, are cleared so they cannot prefill the
  // next test's dialog.
  void TearDown() override {
    qputenv("JAVA_HOME", oldJavaHome_);
    ProgramConfig().KeyStoreTool = {};
    ToolsCommands::TearDown();
  }
  // Fills every field with valid, matching values; tests then spoil one field to reach a check.
  void Fill(TKeyStoreToolForm &form) {
    form.KeyStorePathEdit->setText(dir.File("keys/android.jks"));
    for (QLineEdit *edit : {form.KeyStorePassword1Edit, form.KeyStorePassword2Edit})
      edit->setText("st0re!pass");
    for (QLineEdit *edit : {form.KeyPassword1Edit, form.KeyPassword2Edit})
      edit->setText("k3y-pass");
    form.KeyAliasEdit->setText("upload");
    form.KeyFirstLastNameEdit->setText("Ann Lee");
    form.KeyCountryEdit->setText("NO");
  }
  // Presses OK and waits for keytool to end; then `after` looks at the dialog.
  void RunKeytool(TKeyStoreToolForm &form, std::function<void()> after) {
    QObject::connect(&form, &TKeyStoreToolForm::keytoolFinished, &form, after,
                     Qt::SingleShotConnection);
    Press(form.OkButton);
    EXPECT_TRUE(form.IsBusy());
    form.reject();
    EXPECT_TRUE(form.isVisible()) << "no closing while keytool runs";
  }

  TempDir java;
  QString keytool;

private:
  QByteArray oldJavaHome_;
};

// After the first press only the alias is wrong. After the second, the alias still has a space and
// the store passwords now differ, yet the password message is shown. So the passwords are checked
// before the alias, and focus moves to the first password field.
TEST_F(KeyStoreDialog, AlwaysEnabledAndChecksBeforeRunning) {
  EXPECT_TRUE(host.Enabled("KeyStoreFilesAction"));
  EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
    EXPECT_EQ(form.windowTitle(), "New Key Store");
    // With JAVA_HOME set, the keytool path defaults to its bin/keytool; the validity starts at 25.
    EXPECT_EQ(form.KeytoolPathEdit->text(), keytool) << "JAVA_HOME's keytool";
    EXPECT_EQ(form.KeyValidityEdit->value(), 25);
    Fill(form);
    form.KeyAliasEdit->setText("my key");
    Press(form.OkButton);
    EXPECT_FALSE(form.IsBusy());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Text, "The key alias can't contain spaces.");
    EXPECT_EQ(form.focusWidget(), form.KeyAliasEdit);
    form.KeyStorePassword2Edit->setText("other");
    Press(form.OkButton);
    EXPECT_EQ(messages.Shown.value(1).Text, "The key store passwords doesn't match.");
    EXPECT_EQ(form.focusWidget(), form.KeyStorePassword1Edit);
    Press(form.CancelButton);
  }));
  // No argv file means the fake keytool never started; Cancel stores none of the fields.
  EXPECT_FALSE(QFileInfo::exists(java.File("argv"))) << "keytool never ran";
  EXPECT_TRUE(ProgramConfig().KeyStoreTool.KeyAlias.isEmpty()) << "nothing remembered";
}

// The mrYes answers the close-the-tool question, so the dialog closes and RunWith returns.
TEST_F(KeyStoreDialog, RunsKeytoolWithThePasswordsInItsEnvironmentAndKeepsThemOutOfTheFile) {
  messages.Answers << mrYes;
  EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
    Fill(form);
    form.KeyCountryEdit->clear();
    // Typed lowercase, the country code becomes uppercase.
    Mavorin::Test::Type(form.KeyCountryEdit, "no");
    EXPECT_EQ(form.KeyCountryEdit->text(), "NO");
    form.KeyValidityEdit->setValue(2);
    // The fake writes the store into the keys folder, which must exist first.
    QDir().mkpath(dir.File("keys"));
    RunKeytool(form, [] {});
  }));
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "The key store file has been created or updated "
                                    "successfully! Do you want to close the tool now?");
  EXPECT_EQ(ReadBytes(dir.File("keys/android.jks")), "store");
  const QByteArray argv = ReadBytes(java.File("argv"));
  EXPECT_TRUE(argv.startsWith("-J-Duser.language=en\n-J-Duser.country=US\n-genkeypair\n"))
      << argv.constData();
  // The validity is given in years and passed in days: 2 years gives 2 × 365 = 730.
  EXPECT_TRUE(argv.contains("-validity\n730\n"));
  EXPECT_TRUE(argv.contains("-dname\nCN=Ann Lee, OU=, O=, L=, ST=, C=NO\n"));
  // The passwords reach keytool only through its environment, never its arguments.
  EXPECT_FALSE(argv.contains("st0re!pass") || argv.contains("k3y-pass"));
  const QByteArray env = ReadBytes(java.File("env"));
  EXPECT_TRUE(env.contains("=st0re!pass\n"));
  EXPECT_TRUE(env.contains("=k3y-pass\n"));

  // Remembered, the passwords in memory only.
  const auto &options = ProgramConfig().KeyStoreTool;
  EXPECT_EQ(options.KeyAlias, "upload");
  EXPECT_EQ(options.StorePassword, "st0re!pass");
  // The passwords are kept in memory for the next showing; the saved configuration bytes hold the
  // alias but neither password.
  const QByteArray saved = ProgramConfig().SaveToBytes();
  EXPECT_TRUE(saved.contains("upload"));
  EXPECT_FALSE(saved.contains("st0re!pass") || saved.contains("k3y-pass"));

  // The next showing starts from them; the same alias again fails with keytool's message and the
  // dialog stays open.
  messages.Shown.clear();
  // Both confirmation fields are prefilled too. The store file now exists, so the fake fails, its
  // message is shown as an error, and the dialog stays open with OK enabled again.
  EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
    EXPECT_EQ(form.KeyStorePassword2Edit->text(), "st0re!pass");
    EXPECT_EQ(form.KeyPassword2Edit->text(), "k3y-pass");
    EXPECT_EQ(form.KeyValidityEdit->value(), 2);
    RunKeytool(form, [&] {
      ASSERT_EQ(messages.Shown.size(), 1);
      EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
      EXPECT_EQ(messages.Shown[0].Text,
                "Sorry, an error occur:\n\nkeytool error: alias <upload> already exists");
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(form.OkButton->isEnabled());
      Press(form.CancelButton);
    });
  }));
}

// keytool ends well but ignored part of the input: the user reads its warning instead of a plain
// success.
TEST_F(KeyStoreDialog, KeytoolWarningsReachTheUserAfterASuccess) {
  // A fake that succeeds while writing a warning to standard error and a progress line to standard
  // output. The message carries the warning without its "Warning:" prefix and leaves out the
  // progress line.
  Mavorin::Test::WriteBytes(
      keytool, "#!/bin/sh\n" + kSkipJvmOptions +
                   "echo 'Warning:  Different store and key passwords not supported for "
                   "PKCS12 KeyStores. Ignoring user-specified -keypass value.' >&2\n"
                   "echo 'Generating 2,048 bit RSA key pair'\nprintf 'store' > \"$5\"\n");
  QFile::setPermissions(keytool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  messages.Answers << mrYes;
  EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
    Fill(form);
    QDir().mkpath(dir.File("keys"));
    RunKeytool(form, [] {});
  }));
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text,
            "The key store file has been created or updated, but keytool warned:\n\n"
            "Different store and key passwords not supported for PKCS12 KeyStores. Ignoring "
            "user-specified -keypass value.\n\nDo you want to close the tool now?");
}

// The browse buttons' dialogs carry the labels of their OK button and their file-name field, in
// the interface language.
TEST_F(KeyStoreDialog, BrowseDialogsCarryTheirLabelsInTheInterfaceLanguage) {
  // One row per interface language: the expected OK-button and file-name labels of the two browse
  // dialogs, the keytool's first and the key store's second.
  const struct {
    bool Spanish;
    QStringList Accept, FileName; // of the keytool's dialog and the key store's
  } rows[] = {
      {false, {"Choose", "Choose"}, {"Java Keytool location", "Java Key Store File"}},
      {true, {"Elegir", "Elegir"},
       {"Ubicación de Java Keytool", "Archivo de almacén de claves de Java"}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Spanish ? "es-ES" : "en-US");
    // The Spanish interface object exists for the Spanish row only and is destroyed at the end of
    // that row's pass.
    std::unique_ptr<Mavorin::Test::TSpanishInterface> es;
    if (row.Spanish)
      es = std::make_unique<Mavorin::Test::TSpanishInterface>();
    // The recorded labels are cleared so each row sees only its own two dialogs.
    dialogs.acceptLabels.clear();
    dialogs.fileNameLabels.clear();
    EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
      form.KeytoolPathButton->click();
      form.KeyStorePathButton->click();
      Press(form.CancelButton);
    }));
    EXPECT_EQ(dialogs.acceptLabels, row.Accept);
    EXPECT_EQ(dialogs.fileNameLabels, row.FileName);
  }
}

// Without execute permission the fake cannot start, and the failure is reported. The prefix is 24
// characters, so a length above 26 means a reason of at least three characters follows it.
TEST_F(KeyStoreDialog, AKeytoolThatCannotStartIsReported) {
  EXPECT_TRUE(RunWith<TKeyStoreToolForm>("KeyStoreFilesAction", [&](TKeyStoreToolForm &form) {
    Fill(form);
    QFile::setPermissions(keytool, QFile::ReadOwner | QFile::WriteOwner);
    RunKeytool(form, [&] {
      ASSERT_EQ(messages.Shown.size(), 1);
      EXPECT_TRUE(messages.Shown[0].Text.startsWith("Sorry, an error occur:\n\n"));
      EXPECT_GT(messages.Shown[0].Text.size(), 26);
      EXPECT_FALSE(form.IsBusy());
      Press(form.CancelButton);
    });
  }));
}

} // namespace
