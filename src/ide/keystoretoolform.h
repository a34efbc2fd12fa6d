#pragma once
// Tools > New Key Store file: the "New Key Store" dialog. It collects the key store file, its
// password, the key's alias, password, validity and distinguished name, checks them, remembers
// them (the passwords for this session only) and runs the JDK's keytool to create the key store
// or add the key to it. keytool runs as a child process; the dialog stays responsive and refuses
// to close meanwhile.
#include "ide/tooldialog.h"
#include "idecore/keystoretool.h"
#include "shared/sysutils.h"

#include <QProcess>
#include <memory>

class QLineEdit;
class QSpinBox;
class QToolButton;

namespace Mavorin::Ide {

class TKeyStoreToolForm : public TToolDialog {
  Q_OBJECT
public:
  explicit TKeyStoreToolForm(QWidget *parent = nullptr);
  ~TKeyStoreToolForm() override;

  QLineEdit *KeytoolPathEdit = nullptr;
  QToolButton *KeytoolPathButton = nullptr;
  QLineEdit *KeyStorePathEdit = nullptr;
  QToolButton *KeyStorePathButton = nullptr;
  QLineEdit *KeyStorePassword1Edit = nullptr;
  QLineEdit *KeyStorePassword2Edit = nullptr;
  QLineEdit *KeyAliasEdit = nullptr;
  QLineEdit *KeyPassword1Edit = nullptr;
  QLineEdit *KeyPassword2Edit = nullptr;
  QSpinBox *KeyValidityEdit = nullptr;
  QLineEdit *KeyFirstLastNameEdit = nullptr;
  QLineEdit *KeyOrgUnitEdit = nullptr;
  QLineEdit *KeyOrganizationEdit = nullptr;
  QLineEdit *KeyCityEdit = nullptr;
  QLineEdit *KeyStateEdit = nullptr;
  QLineEdit *KeyCountryEdit = nullptr;

  // The input as the fields hold it.
  IdeCore::TKeyStoreInput Input() const;

signals:
  // keytool ended (or could not start), after the dialog reported the outcome.
  void keytoolFinished();

protected:
  void OkClicked() override;

private:
  void LoadKeyStoreOptions();
  void SaveKeyStoreOptions();
  void RunKeytool();
  void KeytoolEnded(int exitCode, QProcess::ExitStatus status);
  void KeytoolFailedToStart();

  QProcess *process_ = nullptr;
  // keytool's process group: whatever it started ends with it.
  std::unique_ptr<Shared::TProgramGroup> group_;
  QString output_; // keytool's collected output of the current run
};

} // namespace Mavorin::Ide
