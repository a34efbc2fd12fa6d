#include "ide/programoptionspages.h"

#include "shared/programconfig.h"

namespace Mavorin::Ide {

TDesignerOptionsPage::TDesignerOptionsPage(bool dark, QWidget *parent) : QWidget(parent), dark_(dark) {}
void TDesignerOptionsPage::LoadOptions(const Shared::TDesignerConfig &) {}
void TDesignerOptionsPage::SaveOptions(Shared::TDesignerConfig &) const {}
void TDesignerOptionsPage::PreparePreview() { previewActive_ = true; }

TEditorGeneralOptionsPage::TEditorGeneralOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {}
void TEditorGeneralOptionsPage::LoadOptions(const Shared::TEditorGeneralConfig &) {}
void TEditorGeneralOptionsPage::SaveOptions(Shared::TEditorGeneralConfig &) const {}

TEditorGutterOptionsPage::TEditorGutterOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {}
void TEditorGutterOptionsPage::LoadOptions(const Shared::TEditorGutterConfig &) {}
void TEditorGutterOptionsPage::SaveOptions(Shared::TEditorGutterConfig &) const {}

} // namespace Mavorin::Ide
