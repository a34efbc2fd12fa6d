#pragma once
// The owner of the controls the agreement tests build: a page view named "main" with no project
// folder, no names to check and no translations.
#include "controls/controlowner.h"

namespace Mavorin::Test {

class TAgreementOwner : public Mavorin::Designtime::IControlOwner {
public:
  Mavorin::Designtime::TNameScope *NameScope() override { return nullptr; }
  bool TranslationLanguageExists(const QString &) const override { return false; }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return "views.main"; }
};

} // namespace Mavorin::Test
