/*
 * A dialog that gathers key store and key details, validates them, saves them to the program
 * configuration and runs keytool as a child process to write the key store. The constructor builds
 * one group box per topic and fills the fields from the stored options. OK passes Input() to
 * IdeCore::ValidateKeyStoreInput, then calls SaveKeyStoreOptions and RunKeytool. process_ and
 * group_ are set only while keytool runs. KeytoolEnded or KeytoolFailedToStart clears them,
 * reports the outcome and emits keytoolFinished, and the destructor kills a run still going.
 */
#include "ide/keystoretoolform.h"

#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Designtime::FileDialogs;
using IdeCore::TKeyStoreField;
using Shared::ProgramConfig;
using Shared::TProgramPaths;
using Shared::Tr;

namespace {

// One labelled row: the label is the field's buddy, the hint its tool tip and accessible
// description, the label text its accessible name.
void AddRow(QFormLayout *form, QWidget *field, QLayout *fieldRow, const QString &label,
            const QString &hint) {
  // The caption is parented to the widget the form lays out (here the group box). The hint goes on
  // both caption and field, so hovering either shows it.
  auto *caption = new QLabel(label, form->parentWidget());
  caption->setBuddy(field);
  caption->setToolTip(hint);
  field->setToolTip(hint);
  // label is const, so a copy is stripped of the mnemonic marker: "Co&nfirm password" becomes the
  // accessible name "Confirm password".
  field->setAccessibleName(QString(label).remove(QLatin1Char('&')));
  field->setAccessibleDescription(hint);
  // With a browse row, the field already sits inside fieldRow, so the row is added while the
  // caption still buddies the field itself.
  if (fieldRow)
    form->addRow(caption, fieldRow);
  else
    form->addRow(caption, field);
}

} // namespace

// The saved dialog position and the help page name go to the base dialog.
TKeyStoreToolForm::TKeyStoreToolForm(QWidget *parent)
    : TToolDialog(ProgramConfig().KeyStoreToolForm.Position,
                  QStringLiteral("dialog-keystore-file.html"), parent) {
  setObjectName(QStringLiteral("KeyStoreToolForm"));
  setWindowTitle(Tr("New Key Store"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(560, 640);

  // The member pointer is taken by reference and also returned, so one call both sets the member
  // and feeds AddRow inline.
  const auto edit = [this](QLineEdit *&field, const char *name) {
    field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    return field;
  };
  // Captures edit by reference; it is a local that lives for the whole constructor, as do all uses
  // of password.
  const auto password = [&](QLineEdit *&field, const char *name) {
    edit(field, name)->setEchoMode(QLineEdit::Password);
    return field;
  };
  // The returned row has no parent; the form adopts it in addRow. The field gets stretch factor 1,
  // so only it widens.
  const auto browse = [this](QToolButton *&button, const char *name, QLineEdit *field,
                             const QString &accessibleName) {
    button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
  };

  auto *layout = new QVBoxLayout;

  auto *java = new QGroupBox(Tr("Java"), this);
  auto *javaForm = new QFormLayout(java);
  edit(KeytoolPathEdit, "KeytoolPathEdit");
  AddRow(javaForm, KeytoolPathEdit,
         browse(KeytoolPathButton, "KeytoolPathButton", KeytoolPathEdit,
                Tr("Choose the Java Keytool executable path")),
         Tr("&Keytool path"), Tr("Specify here the Java keytool executable file path."));
  layout->addWidget(java);

  auto *store = new QGroupBox(Tr("Key Store"), this);
  auto *storeForm = new QFormLayout(store);
  edit(KeyStorePathEdit, "KeyStorePathEdit");
  AddRow(storeForm, KeyStorePathEdit,
         browse(KeyStorePathButton, "KeyStorePathButton", KeyStorePathEdit,
                Tr("Choose the location for the key store file")),
         Tr("&File path to save the Key Store file"),
         Tr("Specify here the file path in which the key store file will be saved."));
  AddRow(storeForm, password(KeyStorePassword1Edit, "KeyStorePassword1Edit"), nullptr,
         Tr("&Password"), Tr("Specify here the key store password."));
  AddRow(storeForm, password(KeyStorePassword2Edit, "KeyStorePassword2Edit"), nullptr,
         Tr("Co&nfirm password"), Tr("Confirm here the key store password."));
  layout->addWidget(store);

  auto *key = new QGroupBox(Tr("Key information"), this);
  auto *keyForm = new QFormLayout(key);
  AddRow(keyForm, edit(KeyAliasEdit, "KeyAliasEdit"), nullptr, Tr("&Alias"),
         Tr("Specify here the key alias (no spaces)."));
  AddRow(keyForm, password(KeyPassword1Edit, "KeyPassword1Edit"), nullptr, Tr("Pass&word"),
         Tr("Specify here the key password."));
  AddRow(keyForm, password(KeyPassword2Edit, "KeyPassword2Edit"), nullptr,
         Tr("Confir&m password"), Tr("Confirm here the key password."));
  // The range allows 1 to 999 years. The 25 is replaced by the stored value in
  // LoadKeyStoreOptions, and QSpinBox clamps any stored value outside the range.
  KeyValidityEdit = new QSpinBox(this);
  KeyValidityEdit->setObjectName(QStringLiteral("KeyValidityEdit"));
  KeyValidityEdit->setRange(1, 999);
  KeyValidityEdit->setValue(25);
  AddRow(keyForm, KeyValidityEdit, nullptr, Tr("&Validity (years)"),
         Tr("Specify here the number of years the key will be valid."));
  AddRow(keyForm, edit(KeyFirstLastNameEdit, "KeyFirstLastNameEdit"), nullptr,
         Tr("First and &last name"), Tr("Specify here your first and last name."));
  AddRow(keyForm, edit(KeyOrgUnitEdit, "KeyOrgUnitEdit"), nullptr, Tr("Organizational &unit"),
         Tr("Specify here your organizational unit."));
  AddRow(keyForm, edit(KeyOrganizationEdit, "KeyOrganizationEdit"), nullptr,
         Tr("Or&ganization"), Tr("Specify here your organization."));
  AddRow(keyForm, edit(KeyCityEdit, "KeyCityEdit"), nullptr, Tr("C&ity or locality"),
         Tr("Specify here your city or locality."));
  AddRow(keyForm, edit(KeyStateEdit, "KeyStateEdit"), nullptr, Tr("S&tate or province"),
         Tr("Specify here your state or province."));
  AddRow(keyForm, edit(KeyCountryEdit, "KeyCountryEdit"), nullptr,
         Tr("Country co&de (two letters)"), Tr("Specify here your country code (two letters only)."));
  // The two-letter limit is enforced while typing; ValidateKeyStoreInput decides whether a shorter
  // code is accepted.
  KeyCountryEdit->setMaxLength(2);
  // textEdited fires only for user edits, not for setText, so the setText below does not loop.
  // Typing "d" gives "D" with the cursor kept after it, because setText moves the cursor to the
  // end.
  connect(KeyCountryEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (text != text.toUpper()) {
      const int cursor = KeyCountryEdit->cursorPosition();
      KeyCountryEdit->setText(text.toUpper());
      KeyCountryEdit->setCursorPosition(cursor);
    }
  });
  layout->addWidget(key);

  layout->addWidget(MakeTipPanel(
      Tr("Use this tool to create Key Store files for your Android apps. A Key Store file is "
         "required to properly signing Android apps and also to publish the app into stores like "
         "Google Play. Carefully save the Key Store file and the passwords that you use to create "
         "it. Take a look also at the app Android platform options, in which you must to provide "
         "the Key Store file path, to properly sign your app.")));
  layout->addStretch(1);
  LayOutBody(layout, MakeToolButtons());

  connect(KeytoolPathButton, &QToolButton::clicked, this, [this] {
    Designtime::guarded([this] {
      // An empty result means the chooser was cancelled, and the field keeps its text.
      const QString path = FileDialogs().GetOpenFileName(
          Tr("Choose the Java Keytool executable path"), KeytoolPathEdit->text(),
          Tr("Keytool executable (keytool)"), {Tr("Choose"), Tr("Java Keytool location")});
      if (!path.isEmpty())
        KeytoolPathEdit->setText(path);
    });
  });
  connect(KeyStorePathButton, &QToolButton::clicked, this, [this] {
    Designtime::guarded([this] {
      const QString current = KeyStorePathEdit->text();
      // An empty field proposes "android.jks"; otherwise the chooser starts from the current path.
      const QString path = FileDialogs().GetSaveFileName(
          Tr("Choose the location for the key store file"),
          current.isEmpty() ? QStringLiteral("android.jks") : current,
          Tr("Key Store files (*.jks);;All files (*)"), QStringLiteral("jks"),
          {Tr("Choose"), Tr("Java Key Store File")});
      if (!path.isEmpty())
        KeyStorePathEdit->setText(path);
    });
  });

  // Runs after every field exists; it overwrites the constructor's defaults, including the
  // validity of 25.
  LoadKeyStoreOptions();
  KeytoolPathEdit->setFocus();
}

TKeyStoreToolForm::~TKeyStoreToolForm() {
  // A keytool still running (the dialog destroyed from outside) is stopped, never orphaned.
  if (process_) {
    // Disconnecting first stops the finished or errorOccurred signals that kill may raise from
    // reaching KeytoolEnded on a dialog being destroyed. The wait is bounded at 5000 ms.
    process_->disconnect(this);
    group_.reset();
    process_->kill();
    process_->waitForFinished(5000);
  }
}

void TKeyStoreToolForm::LoadKeyStoreOptions() {
  const auto &options = ProgramConfig().KeyStoreTool;
  // A stored path that is empty or no longer names a file falls back to the keytool path that
  // TProgramPaths finds.
  KeytoolPathEdit->setText(QFileInfo(options.KeytoolPath).isFile()
                               ? options.KeytoolPath
                               : TProgramPaths::GetJavaKeytoolExecutablePath());
  KeyStorePathEdit->setText(options.StoreFilePath);
  // Both password fields get the same stored value, so an untouched form passes the confirmation
  // check.
  KeyStorePassword1Edit->setText(options.StorePassword);
  KeyStorePassword2Edit->setText(options.StorePassword);
  KeyAliasEdit->setText(options.KeyAlias);
  KeyPassword1Edit->setText(options.KeyPassword);
  KeyPassword2Edit->setText(options.KeyPassword);
  KeyValidityEdit->setValue(options.ValidityYears);
  KeyFirstLastNameEdit->setText(options.FirstAndLastName);
  KeyOrgUnitEdit->setText(options.OrganizationalUnit);
  KeyOrganizationEdit->setText(options.Organization);
  KeyCityEdit->setText(options.CityOrLocality);
  KeyStateEdit->setText(options.StateOrProvince);
  KeyCountryEdit->setText(options.CountryCode);
}

void TKeyStoreToolForm::SaveKeyStoreOptions() {
  // The passwords stay in memory for this session; the configuration never writes them.
  auto &options = ProgramConfig().KeyStoreTool;
  options.KeytoolPath = KeytoolPathEdit->text();
  options.StoreFilePath = KeyStorePathEdit->text();
  options.StorePassword = KeyStorePassword1Edit->text();
  options.KeyAlias = KeyAliasEdit->text();
  options.KeyPassword = KeyPassword1Edit->text();
  options.ValidityYears = KeyValidityEdit->value();
  options.FirstAndLastName = KeyFirstLastNameEdit->text();
  options.OrganizationalUnit = KeyOrgUnitEdit->text();
  options.Organization = KeyOrganizationEdit->text();
  options.CityOrLocality = KeyCityEdit->text();
  options.StateOrProvince = KeyStateEdit->text();
  options.CountryCode = KeyCountryEdit->text();
}

// The text is copied as typed, with no trimming. Both confirmation fields are included so the
// validator can compare each pair.
IdeCore::TKeyStoreInput TKeyStoreToolForm::Input() const {
  IdeCore::TKeyStoreInput in;
  in.KeytoolPath = KeytoolPathEdit->text();
  in.StorePath = KeyStorePathEdit->text();
  in.StorePassword1 = KeyStorePassword1Edit->text();
  in.StorePassword2 = KeyStorePassword2Edit->text();
  in.KeyAlias = KeyAliasEdit->text();
  in.KeyPassword1 = KeyPassword1Edit->text();
  in.KeyPassword2 = KeyPassword2Edit->text();
  in.ValidityYears = KeyValidityEdit->value();
  in.FirstAndLastName = KeyFirstLastNameEdit->text();
  in.OrganizationalUnit = KeyOrgUnitEdit->text();
  in.Organization = KeyOrganizationEdit->text();
  in.CityOrLocality = KeyCityEdit->text();
  in.StateOrProvince = KeyStateEdit->text();
  in.CountryCode = KeyCountryEdit->text();
  return in;
}

void TKeyStoreToolForm::OkClicked() {
  // A second OK while keytool runs is ignored.
  if (IsBusy())
    return;
  const IdeCore::TKeyStoreProblem problem = IdeCore::ValidateKeyStoreInput(Input());
  if (problem.Field != TKeyStoreField::None) {
    Designtime::ShowWarning(problem.Warning);
    // The keytool path field is the fallback focus for any problem field not matched below.
    QWidget *focus = KeytoolPathEdit;
    // Only StorePath, StorePassword, KeyPassword and KeyAlias get their own field; every other
    // value keeps the keytool path focus.
    switch (problem.Field) {
    case TKeyStoreField::StorePath: focus = KeyStorePathEdit; break;
    case TKeyStoreField::StorePassword: focus = KeyStorePassword1Edit; break;
    case TKeyStoreField::KeyPassword: focus = KeyPassword1Edit; break;
    case TKeyStoreField::KeyAlias: focus = KeyAliasEdit; break;
    default: break;
    }
    focus->setFocus();
    return;
  }
  // Saving comes before the run, so the entries survive even if keytool then fails.
  SaveKeyStoreOptions();
  RunKeytool();
}

void TKeyStoreToolForm::RunKeytool() {
  const IdeCore::TKeyStoreInput in = Input();
  // Each run reports only its own output.
  output_.clear();
  SetBusy(true);
  process_ = new QProcess(this);
  // stderr is merged into stdout, so keytool's error text lands in output_ and shows in the error
  // message.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // keytool reads end of file on stdin instead of waiting for typed input that the dialog never
  // sends.
  process_->setStandardInputFile(QProcess::nullDevice());
  process_->setProcessEnvironment(IdeCore::KeytoolEnvironment(in));
  // keytool writes the key store: never after the program that asked for it is gone.
  group_ = std::make_unique<Shared::TProgramGroup>(*process_);
  connect(process_, &QProcess::readyRead, this,
          [this] { output_ += QString::fromLocal8Bit(process_->readAll()); });
  connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // Captures code and status by reference; guarded runs within this lambda, while both are still
    // alive.
    Designtime::guarded([&] { KeytoolEnded(code, status); });
  });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failed start is handled here. A crash after starting still emits finished, which
    // KeytoolEnded reports from its exit status.
    if (error == QProcess::FailedToStart)
      Designtime::guarded([this] { KeytoolFailedToStart(); });
  });
  // start returns at once; the result arrives only through the signals connected above.
  process_->start(in.KeytoolPath, IdeCore::KeytoolArguments(in));
}

void TKeyStoreToolForm::KeytoolFailedToStart() {
  group_.reset();
  // The error text is read before the process is released and process_ is cleared.
  const QString reason = process_->errorString();
  // deleteLater, because this runs inside a slot connected to the process's own signal.
  process_->deleteLater();
  process_ = nullptr;
  SetBusy(false);
  Designtime::ShowError(Tr("Sorry, an error occur:") + QStringLiteral("\n\n") + reason);
  emit keytoolFinished();
}

void TKeyStoreToolForm::KeytoolEnded(int exitCode, QProcess::ExitStatus status) {
  group_.reset();
  // Collects output still buffered when finished arrives that readyRead did not yet deliver.
  output_ += QString::fromLocal8Bit(process_->readAll());
  process_->deleteLater();
  process_ = nullptr;
  SetBusy(false);
  // A crash or a non-zero exit code shows the collected output, trimmed, as the error.
  if (status != QProcess::NormalExit || exitCode != 0) {
    Designtime::ShowError(Tr("Sorry, an error occur:") + QStringLiteral("\n\n") + output_.trimmed());
  } else {
    // keytool may succeed while ignoring part of the input (a key password of its own for a
    // PKCS12 store): then the key's password is the store's, and the user has to know.
    const QStringList warnings = IdeCore::KeytoolWarnings(output_);
    const QString question =
        warnings.isEmpty()
            ? Tr("The key store file has been created or updated successfully! Do you want to "
                 "close the tool now?")
            : mvr::format(Tr("The key store file has been created or updated, but keytool "
                             "warned:\n\n%s\n\nDo you want to close the tool now?"),
                          warnings.join(QStringLiteral("\n")));
    // Accepting closes the dialog; declining keeps it open with its fields as they are.
    if (Designtime::Confirm(question))
      accept();
  }
  // Emitted after the error or the question, on both paths.
  emit keytoolFinished();
}

} // namespace Mavorin::Ide
