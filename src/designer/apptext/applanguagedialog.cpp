/*
 * Builds the dialog that asks for a language's code and name: two labelled line edits, a tip on
 * the code's form and a button row. OK is enabled only while both edits hold acceptable text, and
 * each edit re-checks this on every change. The dialog's position comes from the
 * NewAppTranslationForm entry of the program config.
 */
#include "designer/apptext/applanguagedialog.h"

#include "designer/services/controlsutils.h"
#include "project/apptranslations.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::ProgramConfig;
using Shared::Tr;

TNewAppTranslationForm::TNewAppTranslationForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().NewAppTranslationForm.Position,
                        QString::fromLatin1(kAppLanguagesHelpTopic), parent) {
  setObjectName(QStringLiteral("NewAppTranslationForm"));
  setWindowTitle(Tr("New app language"));
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout();
  LanguageCodeEdit = new QLineEdit(this);
  LanguageCodeEdit->setObjectName(QStringLiteral("LanguageCodeEdit"));
  LanguageCodeEdit->setAccessibleName(Tr("Language code"));
  LanguageNameEdit = new QLineEdit(this);
  LanguageNameEdit->setObjectName(QStringLiteral("LanguageNameEdit"));
  LanguageNameEdit->setAccessibleName(Tr("Language name"));
  auto *codeLabel = new QLabel(Tr("Language code"), this);
  codeLabel->setBuddy(LanguageCodeEdit);
  auto *nameLabel = new QLabel(Tr("Language name"), this);
  nameLabel->setBuddy(LanguageNameEdit);
  form->addRow(codeLabel, LanguageCodeEdit);
  form->addRow(nameLabel, LanguageNameEdit);
  layout->addLayout(form);
  layout->addWidget(MakeTip(Tr("Take care with the language code of the translation: it must "
                               "start with a letter, followed by letters, digits, underscores or "
                               "hyphens, such as \"es\" or \"es-ES\".")));
  layout->addLayout(MakeButtonRow(Tr("OK")));
  // Starts disabled because both edits begin empty; a caller that sets their text afterwards emits
  // textChanged, so UpdateOk runs and decides again.
  OkButton->setEnabled(false);
  connect(LanguageCodeEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(LanguageNameEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  LanguageCodeEdit->setFocus();
}

void TNewAppTranslationForm::UpdateOk() {
  // Both texts are trimmed before the test, so " es " is checked as "es", and a name of only
  // spaces keeps OK disabled.
  OkButton->setEnabled(IsTranslationLanguageCode(LanguageCodeEdit->text().trimmed()) &&
                       !LanguageNameEdit->text().trimmed().isEmpty());
}

} // namespace Mavorin::Designtime
