// The pictures of plug-in controls: a component's own palette pictures, the program's default for
// one that brings none, and a control whose component is not installed.
#include "designer/panels/appcontrolsdockform.h"
#include "designer/documents/appmodule.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appsmodule.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/fakemainhost.h"

#include "controls/rolefactory.h"
#include "shared/appplugins.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::AppPluginsModule;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Shared::TControlTypes;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;

namespace {

// Builds the ID of a component of the Acme Paint plug-in from the plug-in ID and the component
// name, so a lookup in `paint` and the reported missing-component message use the same string.
QString ComponentId(const char *name) {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Paint"), name);
}

// Draws the icon at size×size and converts the result to premultiplied ARGB32, so it compares with
// DefaultPicture16 in the same pixel format.
QImage ImageOf(const QIcon &icon, int size) {
  return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Resolved under the program directory set in SetUp; a null image means the file was not found
// there.
QImage DefaultPicture16() {
  return QImage(TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath())
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Pure red pixels of a tree row as the screen shows it.
int RedPixels(QTreeWidget *tree, QTreeWidgetItem *item) {
  // Grabbing the viewport gives the pixels actually painted, so the count reflects the picture
  // drawn in the row rather than the icon stored on the item.
  const QImage shot = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // Clipping to the shot keeps a row that is partly outside the viewport from being read past the
  // image's edges.
  const QRect row = tree->visualItemRect(item).intersected(shot.rect());
  int red = 0;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      // A pixel counts only if it is nearly pure red: (255, 0, 0) adds 1, while (200, 0, 0) or
      // (255, 40, 0) add 0.
      red += qRed(pixel) > 230 && qGreen(pixel) < 30 && qBlue(pixel) < 30;
    }
  return red;
}

// Visits every item, children included, and returns the first whose column-0 text matches exactly,
// or nullptr if none does.
QTreeWidgetItem *ItemWithText(QTreeWidget *tree, const QString &text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text)
      return *it;
  return nullptr;
}

class PluginPictures : public ::testing::Test {
protected:
  // `paint` loads the plug-ins of the fixture folder, so the Swatch and Plain components exist
  // before any test runs.
  PluginPictures() : paint(Mavorin::Test::FixturePath("designer/plugins")) {}
  void SetUp() override {
    // The program directory must be set before the default picture's path or the help files are
    // looked up.
    TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    SetMainHost(&host);
    SetMessageService(&messages);
    SetFileDialogs(&dialogs);
    ProgramConfig().History.SaveAppBackup = false;
    // The designer reads the plug-ins through this global; the second test swaps it for `none`.
    AppPluginsModule = &paint;
    // The site is shown so the tool and tree widgets can be exposed and painted for the pixel
    // checks.
    host.site.resize(1500, 950);
    host.site.show();
  }
  void TearDown() override {
    FreeAppsModule();
    // Posted deletes run here, while the host and services are still set, so nothing scheduled for
    // deletion by FreeAppsModule is destroyed after they are cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppPluginsModule = nullptr;
    SetMainHost(nullptr);
    SetMessageService(nullptr);
    SetFileDialogs(nullptr);
    TProgramPaths::SetProgramDir(QString());
  }

  TempHome home;
  TAppPluginsModule paint;
  // A start where no plug-in is installed.
  TempDir emptyFolder;
  // Built from an empty temporary folder, this module holds no plug-ins at all.
  TAppPluginsModule none{emptyFolder.Path()};
  Mavorin::Test::TFakeMainHost host;
  TScriptedMessages messages;
  Mavorin::Test::TFakeFileDialogs dialogs;
};

} // namespace

TEST_F(PluginPictures, TheirOwnPicturesOnThePaletteTheDefaultOnlyWhenTheyBringNone) {
  // Guards the equality checks below: two null images would compare equal and prove nothing.
  ASSERT_FALSE(DefaultPicture16().isNull());
  // Assigns each plug-in component its image index and registers the pictures with the host; the
  // ImageIndex values read below are only set after this call.
  TAppToolsDockForm::AddPluginImages();
  const auto *swatch = paint.GetPluginComponentByID(ComponentId("Swatch"));
  const auto *plain = paint.GetPluginComponentByID(ComponentId("Plain"));
  ASSERT_TRUE(swatch && plain);
  EXPECT_GE(paint.DefaultImageIndex, TControlTypes::Count) << "after the built-in kinds";
  EXPECT_GE(swatch->ImageIndex, TControlTypes::Count);
  // Swatch brings its own picture, so it gets an index of its own, while Plain, bringing none,
  // shares the default's index.
  EXPECT_NE(swatch->ImageIndex, paint.DefaultImageIndex);
  EXPECT_EQ(plain->ImageIndex, paint.DefaultImageIndex);
  // One picture of both sizes: the 16-pixel file is red, the 32-pixel one blue.
  EXPECT_EQ(ImageOf(host.ToolImage(swatch->ImageIndex), 16).pixel(8, 8), qRgb(255, 0, 0));
  EXPECT_EQ(ImageOf(host.ToolImage(swatch->ImageIndex), 32).pixel(16, 16), qRgb(0, 0, 255));
  EXPECT_EQ(ImageOf(host.ToolImage(plain->ImageIndex), 16), DefaultPicture16());

  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppToolsDockForm *tools = TAppMainDockForm::Of(app)->ToolsForm();
  ASSERT_TRUE(tools);
  // Waiting until the palette is on screen ensures the viewport grab in RedPixels sees painted
  // rows.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tools->CategoryButtons(), Mavorin::Test::kHangGuardMs));
  // The palette's button texts begin with a space, so the search must include it.
  QTreeWidgetItem *swatchButton = ItemWithText(tools->CategoryButtons(), " Swatch");
  QTreeWidgetItem *plainButton = ItemWithText(tools->CategoryButtons(), " Plain");
  ASSERT_TRUE(swatchButton && plainButton);
  // A fully red 16×16 picture gives 256 red pixels; at least 200 leaves room for the row's drawing
  // around the picture.
  EXPECT_GE(RedPixels(tools->CategoryButtons(), swatchButton), 200) << "the plug-in's own picture";
  // No pure red in Plain's row shows that Swatch's picture is not reused for it.
  EXPECT_EQ(RedPixels(tools->CategoryButtons(), plainButton), 0);
  EXPECT_EQ(ImageOf(plainButton->icon(0), 16), DefaultPicture16());
}

TEST_F(PluginPictures, AControlWhoseComponentIsMissingShowsTheDefaultAndIsNamedOnce) {
  TempDir dir;
  TAppToolsDockForm::AddPluginImages();
  // An app with a Swatch control, saved while the plug-in is installed.
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppViewDesignerModule *view = app->CurrentView();
  // The component ID passed last ties the control to the Swatch component, whose ID is later
  // reported as missing.
  auto control = TRoleFactory::Create(20000, view, QRect(0, 0, view->FrameWidth, view->FrameHeight),
                                      ComponentId("Swatch"));
  ASSERT_TRUE(control);
  control->SetName("swatch1");
  control->SetBounds(10, 10, 120, 60);
  view->AddControl(std::move(control));
  // The queued answer is what the save dialog returns, so Save writes the app into the temporary
  // folder.
  dialogs.saveAnswers << dir.Path() + "Paint.mvr";
  ASSERT_TRUE(app->Save());
  const QString path = app->FilePath;
  app->CloseWithoutQuery();

  // The plug-in is gone at the next start.
  AppPluginsModule = &none;
  // The pictures are registered again from the empty module, so Swatch no longer has a picture of
  // its own.
  TAppToolsDockForm::AddPluginImages();
  // Clearing the infos leaves only the messages produced by opening the app.
  host.infos.clear();
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  TAppControlsDockForm *tree = TAppMainDockForm::Of(opened)->ControlsForm();
  tree->UpdateData();
  // The second update must not report the missing component again: the filter below expects
  // exactly one line.
  tree->UpdateData();
  ASSERT_EQ(tree->Lines(), QStringList{"swatch1"});
  // On failure, the text of the first message shown is streamed into the output.
  EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.value(0).Text.toStdString();
  EXPECT_EQ(host.infos.filter(ComponentId("Swatch")),
            QStringList{"Missing plugin component with ID: " + ComponentId("Swatch") +
                        " (control swatch1 in view1)"});
  // The control's row in the tree falls back to the default picture.
  EXPECT_EQ(ImageOf(tree->ControlsTreeView()->topLevelItem(0)->icon(0), 16), DefaultPicture16());
}
