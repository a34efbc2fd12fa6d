// The languages panel's list of languages and its commands: new, edit and remove a language.
#include "designer/apptext/applanguagesdockform.h"

#include "designer/documents/appmodule.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "project/apptranslations.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QComboBox>
#include <QLineEdit>

namespace Mavorin::Designtime {

using Shared::Tr;

void TAppLanguagesDockForm::FillLanguagesComboBox() {
  // The count stays above zero while the items are rebuilt; it is incremented rather than set, so
  // a nested fill leaves it raised until the outer one ends.
  ++filling_;
  // Rebuilds the list from the app's translation languages: each item shows the language's name
  // and keeps its code as item data.
  LanguagesComboBox->clear();
  if (app_)
    for (const auto &language : app_->Translations.Languages)
      LanguagesComboBox->addItem(language->Name, language->Code);
  --filling_;
  // With no languages, or no app, the box is disabled and no language stays current. The shown
  // data, labels and actions are then cleared.
  if (LanguagesComboBox->count() == 0) {
    LanguagesComboBox->setEnabled(false);
    currentLanguage_.clear();
    ClearLanguageData();
    RefreshTranslationLabels();
    UpdateActions();
    return;
  }
  LanguagesComboBox->setEnabled(true);
  // The lookup is by stored code, so a language whose name changed stays selected. An empty or
  // removed code gives -1 and falls back to the first item.
  const int index = LanguagesComboBox->findData(currentLanguage_);
  if (index >= 0) {
    LanguagesComboBox->setCurrentIndex(index);
  } else {
    LanguagesComboBox->setCurrentIndex(0);
    currentLanguage_ = LanguagesComboBox->itemData(0).toString();
  }
  // Runs only after currentLanguage_ is settled, so the data loaded is that language's.
  RefreshData();
}

// ---- languages ------------------------------------------------------------------------------

bool TAppLanguagesDockForm::AskCodeAndName(const QString &caption, QString &code, QString &name) {
  // The dialog opens filled with code and name. On cancel both outputs stay as they were and false
  // is returned.
  TNewAppTranslationForm form(this);
  if (!caption.isEmpty())
    form.setWindowTitle(caption);
  form.LanguageCodeEdit->setText(code);
  form.LanguageNameEdit->setText(name);
  if (form.exec() != QDialog::Accepted)
    return false;
  code = form.LanguageCodeEdit->text();
  name = form.LanguageNameEdit->text();
  return true;
}

void TAppLanguagesDockForm::NewLanguage() {
  if (!app_)
    return;
  QString code, name;
  // Asks again after each refused entry. A code equal to the app language clears both fields,
  // while a duplicate code keeps the typed text to be corrected. Cancel leaves the app unchanged.
  for (;;) {
    if (!AskLanguage(QString(), code, name))
      return;
    code = code.trimmed();
    if (code == app_->Language) {
      ShowWarning(Tr("The new language cannot be the same than the app language."));
      code.clear();
      name.clear();
      continue;
    }
    if (app_->TranslationLanguageExists(code)) {
      ShowWarning(mvr::format(Tr("A language with the code \"%s\" already exists."), code));
      continue;
    }
    break;
  }
  // The language is added inside EditAppData as a Translations change for the new code; the lambda
  // returns true because an add always changes the list.
  app_->EditAppData({TAppDataPart::Translations, {}, code, {}}, [&] {
    auto language = std::make_unique<TAppTranslationLanguage>();
    language->Code = code;
    language->Name = name.trimmed();
    app_->Translations.Languages.push_back(std::move(language));
    return true;
  });
  // Set before the refill, so the new language becomes the selected one.
  currentLanguage_ = code;
  FillLanguagesComboBox();
}

void TAppLanguagesDockForm::EditLanguage() {
  if (!app_ || currentLanguage_.isEmpty())
    return;
  const QString oldCode = currentLanguage_;
  QString code = oldCode, name = LanguagesComboBox->currentText();
  for (;;) {
    if (!AskLanguage(Tr("Edit language"), code, name))
      return;
    code = code.trimmed();
    if (code == app_->Language) {
      ShowWarning(Tr("The new language cannot be the same than the app language."));
      code = oldCode;
      name = LanguagesComboBox->currentText();
      continue;
    }
    // Keeping the old code is allowed; only a different code already in use is refused.
    if (code != oldCode && app_->TranslationLanguageExists(code)) {
      ShowWarning(mvr::format(Tr("A language with the code \"%s\" already exists."), code));
      continue;
    }
    break;
  }
  // The list first: the controls store texts only under codes the app has.
  app_->EditAppData({TAppDataPart::Translations, {}, code, oldCode},
                    [&] { return RenameTranslationLanguage(*app_, oldCode, code, name); });
  // Runs after the rename, so the new code already exists when the controls' texts move to it.
  MoveControlTranslations(*app_, oldCode, code);
  currentLanguage_ = code;
  FillLanguagesComboBox();
}

void TAppLanguagesDockForm::RemoveLanguage() {
  if (!app_ || currentLanguage_.isEmpty())
    return;
  if (!Confirm(mvr::format(Tr("Are you sure to remove the \"%s\" app language? Caution. This "
                              "action cannot be undo."),
                           LanguagesComboBox->currentText()),
               false))
    return;
  const QString code = currentLanguage_;
  app_->EditAppData({TAppDataPart::Translations, {}, code, {}}, [&] {
    auto &languages = app_->Translations.Languages;
    const auto before = languages.size();
    std::erase_if(languages, [&](const auto &language) { return language->Code == code; });
    // Reports a change only if an entry was erased, so an absent code changes nothing.
    return languages.size() != before;
  });
  // Cleared so the refill selects the first remaining language, or disables the box when none is
  // left.
  currentLanguage_.clear();
  FillLanguagesComboBox();
}

} // namespace Mavorin::Designtime
