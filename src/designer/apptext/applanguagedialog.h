#pragma once
// The language dialog of the app's languages panel.
#include "designer/itemeditors/positioneddialog.h"

class QLineEdit;

namespace Mavorin::Designtime {

// The help topic of the languages panel and of its dialog.
inline constexpr const char *kAppLanguagesHelpTopic = "app-languages.html";

// Asks for a language's code and name ("New app language" / "Edit language").
class TNewAppTranslationForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TNewAppTranslationForm(QWidget *parent = nullptr);
  QLineEdit *LanguageCodeEdit = nullptr;
  QLineEdit *LanguageNameEdit = nullptr;

private:
  void UpdateOk();
};

} // namespace Mavorin::Designtime
