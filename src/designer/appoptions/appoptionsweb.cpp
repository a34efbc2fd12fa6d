// The WebApp and Web Extension pages of the app options panel: the manifests of the web outputs.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "shared/i18n.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// The combos list these captions in this order, each translated by Translated.
const char *const kPwaDisplays[] = {"Full screen", "Standalone", "Minimal UI", "Browser"};
const char *const kPwaOrientations[] = {
    "Any",      "Natural",          "Landscape",         "Lanscape primary", "Landscape secondary",
    "Portrait", "Portrait primary", "Portrait secondary"};

// Returns every line passed through Tr, in the array's order, as the display list handed to
// AddCoded.
template <size_t N> QStringList Translated(const char *const (&lines)[N]) {
  QStringList list;
  for (const char *line : lines)
    list << Tr(line);
  return list;
}

} // namespace

void TAppOptionsDockForm::BuildWebAppPage() {
  QWidget *body = AddPage("WebApp", "WebApp options");
  auto *layout = new QVBoxLayout(body);
  // This check writes WebappOptions, while the group's "Create a manifest file" writes
  // ProWebAppOptions. The two flags are separate fields despite their similar captions.
  AddCheck(layout, body, "WebAppManifestCheckBox", "Create a manifest file ",
           [](TAppData &a) -> bool & { return a.WebappOptions.CreateWebappManifest; });
  AddCheck(layout, body, "WebappFullscreenCheckBox", "Run at full screen",
           [](TAppData &a) -> bool & { return a.WebappOptions.WebappFullscreen; });

  auto *pwa = new QGroupBox(Tr("Progressive WebApp"), body);
  auto *pwaLayout = new QVBoxLayout(pwa);
  AddCheck(pwaLayout, pwa, "PWAManifestCheckBox", "Create a manifest file",
           [](TAppData &a) -> bool & { return a.ProWebAppOptions.CreateWebappManifest; });
  auto *form = new QFormLayout;
  pwaLayout->addLayout(form);
  // Each combo is bound to a qint32 field of ProWebAppOptions rather than to the caption text.
  AddCoded(form, pwa, "PWADisplayComboBox", "Display", Translated(kPwaDisplays),
           [](TAppData &a) -> qint32 & { return a.ProWebAppOptions.DisplayMode; });
  AddCoded(form, pwa, "PWAOrientationComboBox", "Orientation", Translated(kPwaOrientations),
           [](TAppData &a) -> qint32 & { return a.ProWebAppOptions.OrientationMode; });
  AddColor(form, pwa, "PWAThemeColorComboBox", "Theme color",
           [](TAppData &a) -> QString & { return a.ProWebAppOptions.ThemeColor; });
  AddColor(form, pwa, "PWABgColorComboBox", "Background color",
           [](TAppData &a) -> QString & { return a.ProWebAppOptions.BgColor; });
  layout->addWidget(pwa);
  // The stretch keeps the check boxes and group at the top of the page.
  layout->addStretch();
}

void TAppOptionsDockForm::BuildWebExtensionPage() {
  QWidget *body = AddPage("Web Extension", "Web Extension options");
  auto *layout = new QVBoxLayout(body);
  AddCheck(layout, body, "CreateWebExtManifestCheckBox", "Create a manifest file",
           [](TAppData &a) -> bool & { return a.WebExtOptions.CreateWebExtManifest; });
  layout->addStretch();
}

} // namespace Mavorin::Designtime
