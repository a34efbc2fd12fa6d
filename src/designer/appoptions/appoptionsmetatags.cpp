// The Metatags and Custom Style pages of the app options panel: what the app's page head
// carries besides the generated code.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"

#include <Qsci/qsciscintilla.h>

#include <QVBoxLayout>

namespace Mavorin::Designtime {

// Builds the Metatags page: a check box bound to IncludeAppInfoMetaTags above an HTML editor bound
// to Metatags. Each lambda returns a reference, so the helper reads and writes that one TAppData
// field.
void TAppOptionsDockForm::BuildMetatagsPage() {
  QWidget *body = AddPage("Metatags", "Metatags options");
  auto *layout = new QVBoxLayout(body);
  AddCheck(layout, body, "AppInfoMetaCheckBox",
           "Include app's author and description into HTML metada (recommended)",
           [](TAppData &a) -> bool & { return a.IncludeAppInfoMetaTags; });
  // Stretch factor 1 gives the editor all of the page's spare height, so the check box keeps its
  // natural size.
  layout->setStretchFactor(AddCode(
                               layout, body, "CustomMetadataEditor", "Custom meta tags",
                               TEditorKind::ekHtml,
                               [](TAppData &a) -> QString & { return a.Metatags; }, "Metatags"),
                           1);
}

void TAppOptionsDockForm::BuildStylePage() {
  QWidget *body = AddPage("Custom Style", "Style options");
  auto *layout = new QVBoxLayout(body);
  // The CSS editor bound to Style gets the same stretch as the Metatags editor and fills the whole
  // page.
  layout->setStretchFactor(AddCode(
                               layout, body, "AppInlineCSSEditor", "Custom style",
                               TEditorKind::ekCss, [](TAppData &a) -> QString & { return a.Style; },
                               "Style"),
                           1);
}

} // namespace Mavorin::Designtime
