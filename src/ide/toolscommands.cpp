#include "ide/toolscommands.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "designer/commands/outputfiles.h"
#include "ide/appbatfileform.h"
#include "ide/codeminimizerform.h"
#include "ide/keystoretoolform.h"
#include "ide/newreleaseform.h"
#include "ide/runcommands.h"

#include <QApplication>

namespace Mavorin::Ide {

using Designtime::AppsModule;
using Designtime::RegisterMainCommand;
using Designtime::TAppModule;

namespace {

// The current app when it has been saved (has a project file), else null.
TAppModule *SavedApp() {
  TAppModule *app = AppsModule().CurrentApp();
  return app && !app->FilePath.isEmpty() ? app : nullptr;
}

// Shows a tool dialog modally over the active window, which gets the keyboard back afterwards.
template <typename TForm, typename... TArgs> int RunToolDialog(const TArgs &...args) {
  QWidget *owner = QApplication::activeWindow();
  const Designtime::TReactivateOwner reactivate(owner);
  TForm form(args..., owner);
  return form.exec();
}

} // namespace

void InstallToolsCommands() {
  RegisterMainCommand(
      "CreateAppBatAction",
      [] {
        if (TAppModule *app = SavedApp())
          RunToolDialog<TAppBatFileForm>(app->FilePath);
      },
      [] { return SavedApp() != nullptr; });
  RegisterMainCommand(
      "MinimizeAppCodeAction",
      [] {
        TAppModule *app = SavedApp();
        if (!app)
          return;
        // As Run: what a compile that did not end left is put back first, and a folder that
        // holds no app (or is in use) is refused in Run's words.
        if (const QString why = PutBackLeftOverApp(app, Designtime::MainHost()); !why.isEmpty()) {
          Designtime::TAppOutputFiles::Refresh();
          Designtime::ShowError(why);
          return;
        }
        if (RunToolDialog<TCodeMinimizerForm>(app->GetOutputDir()) == QDialog::Accepted)
          // Shown as written, as the dialog's other outcomes.
          Designtime::ShowMessage(QStringLiteral("Your app code has been minimized!"));
      },
      [] {
        using Designtime::TAppOutputFiles;
        return SavedApp() && TAppOutputFiles::Exists(TAppOutputFiles::AppJs) &&
               TAppOutputFiles::Exists(TAppOutputFiles::FixedCss) &&
               TAppOutputFiles::Exists(TAppOutputFiles::ScaledCss);
      });
  RegisterMainCommand("KeyStoreFilesAction", [] { RunToolDialog<TKeyStoreToolForm>(); });
  InstallReleaseCheckCommand();
}

} // namespace Mavorin::Ide
