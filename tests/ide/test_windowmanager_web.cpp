// Windows under a window manager that draws title bars (openbox, started on the test's own X
// display): what the user sees of a window's frame is where the program put it.
#include "designer/apppanels/appfilesdockform.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apppanels/appresourcesdockform.h"
#include "designer/apptext/applanguagedialog.h"
#include "designer/itemeditors/arrayeditor.h"
#include "designer/itemeditors/frameviewform.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/itemeditors/tabindexorderform.h"
#include "designer/services/ideservices.h"
#include "ide/appbatfileform.h"
#include "ide/codeminimizerform.h"
#include "ide/compilefixture.h"
#include "ide/keystoretoolform.h"
#include "ide/newreleaseform.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TFormPosition;
using Mavorin::Test::BinDir;
using Mavorin::Test::SpinUntil;

namespace {

class UnderAWindowManager : public ::testing::Test {
protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("openbox").isEmpty() ||
        QStandardPaths::findExecutable("xprop").isEmpty())
      MAVORIN_SKIP_WITHOUT_TOOL("openbox, the window manager that frames the windows, and xprop");
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages_);
    // A window manager of the display already running keeps it; this one then ends at once.
    wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(wm_.waitForStarted(10000));
    // Ready once it has said so on the root window (x11-utils' xprop reads it).
    ASSERT_TRUE(SpinUntil(
        [] {
          QProcess xprop;
          xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
          return xprop.waitForFinished(5000) &&
                 xprop.readAllStandardOutput().contains("window id");
        },
        10000))
        << "the window manager did not start";
  }
  void TearDown() override {
    SetMessageService(nullptr);
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      if (!wm_.waitForFinished(5000))
        wm_.kill();
      wm_.waitForFinished(5000);
    }
  }
  TScriptedMessages messages_;
  QProcess wm_;
};

struct TPlacedDialog {
  const char *Name;
  std::function<std::unique_ptr<QDialog>()> Make;
  TFormPosition *Position;
};

} // namespace

// Each dialog with a stored place opens where it was closed, time after time: the place stored
// is its frame's, and the frame comes back there (not the inside of the window, which would put
// the frame a title bar higher at every open).
TEST_F(UnderAWindowManager, DialogsOpenWhereTheyWereClosed) {
  auto &c = ProgramConfig();
  Mavorin::Test::TempDir dir;
  const TPlacedDialog dialogs[] = {
      {"Sidebar items", [] { return std::make_unique<TSidebarItemsForm>(); },
       &c.SidebarItemsForm.Position},
      {"Navbar items", [] { return std::make_unique<TNavbarItemsForm>(); },
       &c.NavbarItemsForm.Position},
      {"Dropdown items", [] { return std::make_unique<TDropdownItemsForm>(); },
       &c.DropdownItemsForm.Position},
      {"Media sources", [] { return std::make_unique<TMediaSourcesForm>(); },
       &c.MediaSourcesForm.Position},
      {"Carousel sources", [] { return std::make_unique<TCarouselSourcesForm>(); },
       &c.CarouselSourcesForm.Position},
      {"Icon picker", [] { return std::make_unique<TIconPickerForm>(); },
       &c.IconPickerForm.Position},
      {"Array property", [] { return std::make_unique<TArrayPropertyForm>(); },
       &c.ArrayPropertyForm.Position},
      {"Tab index order", [] { return std::make_unique<TTabIndexOrderForm>(); },
       &c.TabIndexOrderForm.Position},
      {"Frame view", [] { return std::make_unique<TFrameViewForm>(); },
       &c.FrameViewForm.Position},
      {"New function", [] { return std::make_unique<TNewAppFunctionForm>(nullptr); },
       &c.NewAppFunctionForm.Position},
      {"File picker", [&dir] { return std::make_unique<TAppFilePickerForm>(true, dir.Path()); },
       &c.AppFilePickerForm.Position},
      {"Function arguments", [] { return std::make_unique<TFunctionArgumentsForm>(); },
       &c.FunctionArgumentsForm.Position},
      {"New resource", [] { return std::make_unique<TNewAppResourceForm>(); },
       &c.NewAppResourceForm.Position},
      {"New translation", [] { return std::make_unique<TNewAppTranslationForm>(); },
       &c.NewAppTranslationForm.Position},
      {"Key store tool", [] { return std::make_unique<Mavorin::Ide::TKeyStoreToolForm>(); },
       &c.KeyStoreToolForm.Position},
      {"Code minimizer",
       [&dir] { return std::make_unique<Mavorin::Ide::TCodeMinimizerForm>(dir.Path()); },
       &c.CodeMinimizerForm.Position},
      {"New release", [] { return std::make_unique<Mavorin::Ide::TNewVersionInfoForm>(); },
       &c.NewVersionInfoForm.Position},
      {"App BAT file",
       [&dir] { return std::make_unique<Mavorin::Ide::TAppBatFileForm>(dir.Path() + "a.mvr"); },
       &c.AppBatFileForm.Position},
  };
  const QPoint place(210, 140);
  for (const TPlacedDialog &d : dialogs) {
    SCOPED_TRACE(d.Name);
    d.Position->Left = place.x();
    d.Position->Top = place.y();
    d.Position->Width = 800;
    d.Position->Height = 600;
    d.Position->State = 0;
    for (int open = 1; open <= 3; ++open) {
      SCOPED_TRACE(open);
      std::unique_ptr<QDialog> form = d.Make();
      form->show();
      // Framed by the window manager: a title bar above the inside.
      EXPECT_TRUE(SpinUntil(
          [&] { return form->geometry().top() > form->frameGeometry().top(); }, 5000))
          << "no frame: is a window manager running?";
      SpinUntil([&] { return form->frameGeometry().topLeft() == place; }, 2000);
      EXPECT_EQ(form->frameGeometry().topLeft(), place);
      EXPECT_EQ(form->size(), QSize(800, 600));
      form->reject();
      EXPECT_EQ(QPoint(d.Position->Left, d.Position->Top), place);
      EXPECT_EQ(d.Position->Width, 800);
      EXPECT_EQ(d.Position->Height, 600);
    }
  }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}
