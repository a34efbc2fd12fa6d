// The app options panel: what it shows on first show, how its controls write back through the
// app's edits, and File > Save while it shows.
#include "designer/appoptions/appoptionsform.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/opendocuments.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appmaindockform.h"
#include "shared/programpaths.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::TempDir;

namespace {

// Creates the missing parent folders, then writes a small CSS body. The ASSERT in this void helper
// only returns from the helper; the calling test carries on.
void WriteFile(const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("body{}");
}

class AppOptions : public Mavorin::Test::TDocumentsTest {
protected:
  // A saved app with a description, "ltr" and the theme "Default", and its panel shown.
  TAppModule *MakeApp() {
    // The path queued before Save is what the save dialog answers, so the app is saved under the
    // temporary folder before its panel is shown.
    app = AppsModule().CreateApp(360, 640);
    app->Description = "First description";
    dialogs.saveAnswers << folder.Path() + "/Opt/Opt.mvr";
    EXPECT_TRUE(app->Save());
    TAppOptionsDockForm::ShowAppOptions(app);
    form = TAppOptionsDockForm::Of(app);
    return app;
  }
  // Looks up a panel control by its object name, cast to the widget type the test expects.
  template <class T> T *C(const char *name) { return form->Control<T>(name); }
  // File > Save as the command runs it: on the current document.
  bool SaveCurrent() { return CurrentDocument()->SaveDocument(); }

  TempDir folder;
  Mavorin::Test::TRecordingHelp help;
  // Set by MakeApp, or directly by tests that build their own app.
  TAppModule *app = nullptr;
  TAppOptionsDockForm *form = nullptr;
};

} // namespace

TEST_F(AppOptions, FirstShowMirrorsTheApp) {
  // The first show mirrors the app: a size of 360 by 640, the first screen preset, ltr, no default
  // theme among the themes shown, the description and the light sidebar kind. The icon edit is
  // enabled because the app is saved, and filling the panel is no edit.
  MakeApp();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isHidden());
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppOptionsDockPanel"));
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_EQ(C<QSpinBox>("AppWidthEdit")->value(), 360);
  EXPECT_EQ(C<QSpinBox>("AppHeightEdit")->value(), 640);
  EXPECT_EQ(C<QComboBox>("ScreenNamesComboBox")->currentIndex(), 0);
  EXPECT_EQ(C<QComboBox>("ScreenNamesComboBox")->count(), 59);
  EXPECT_TRUE(C<QRadioButton>("LeftToRightRadioButton")->isChecked());
  EXPECT_FALSE(C<QRadioButton>("RightToLeftRadioButton")->isChecked());
  EXPECT_TRUE(C<QListWidget>("DefaultThemeListBox")->selectedItems().isEmpty());
  EXPECT_EQ(C<QLineEdit>("AppDescriptionEdit")->text(), "First description");
  EXPECT_EQ(C<QComboBox>("SidebarHeaderKindComboBox")->currentText(), "light");
  EXPECT_TRUE(C<QLineEdit>("AppIconEdit")->isEnabled());
  EXPECT_FALSE(form->HasEdits());
  EXPECT_FALSE(app->IsModified());
}

TEST_F(AppOptions, EveryFieldIsNamedForAssistiveTools) {
  MakeApp();
  // Every child widget is checked. The line edits inside spin boxes and combo boxes are skipped,
  // because their owner carries the name.
  for (QWidget *w : form->findChildren<QWidget *>()) {
    const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QSpinBox *>(w) ||
                       qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w) ||
                       qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTreeWidget *>(w) ||
                       qobject_cast<QsciScintilla *>(w);
    if (qobject_cast<QLineEdit *>(w) && qobject_cast<QSpinBox *>(w->parent()))
      continue; // the spin box's own line
    if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parent()))
      continue;
    if (field) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
      // A button passes if it has either visible text or an accessible name.
      EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty())
          << w->objectName().toStdString();
    }
  }
  // Each named field's label points at it.
  for (QLabel *label : form->findChildren<QLabel *>())
    if (QWidget *buddy = label->buddy()) {
      // remove('&') drops the mnemonic marker, so a label "&Width" must match an accessible name
      // "Width".
      EXPECT_EQ(buddy->accessibleName(), label->text().remove('&'));
    }
}

TEST_F(AppOptions, ScreenPresetSetsTheSize) {
  MakeApp();
  auto *screens = C<QComboBox>("ScreenNamesComboBox");
  // The named preset sets both spin boxes to 375 by 667. Index 0 leaves them as they are, and Save
  // writes the preset's size to the app.
  form->SelectScreenPreset(screens->findText("iPhone SE 2nd gen"));
  EXPECT_EQ(C<QSpinBox>("AppWidthEdit")->value(), 375);
  EXPECT_EQ(C<QSpinBox>("AppHeightEdit")->value(), 667);
  form->SelectScreenPreset(0); // "Custom size" changes nothing
  EXPECT_EQ(C<QSpinBox>("AppWidthEdit")->value(), 375);
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->Width, 375);
  EXPECT_EQ(app->Height, 667);
}

TEST_F(AppOptions, ThemesLoadAndSave) {
  // Three theme files exist in the user themes folder. The app includes two of them and names as
  // its default a theme that has no file.
  for (const char *name : {"dark", "light", "ocean"})
    WriteFile(TProgramPaths::GetUserThemesDirPath() + name + ".css");
  app = AppsModule().CreateApp(360, 640);
  app->Themes = "dark, ocean";
  app->Theme.SetValue("Missing");
  dialogs.saveAnswers << folder.Path() + "/Opt/Opt.mvr";
  ASSERT_TRUE(app->Save());
  TAppOptionsDockForm::ShowAppOptions(app);
  form = TAppOptionsDockForm::Of(app);
  auto *included = C<QListWidget>("IncludedThemesListBox");
  // The panel lists all three files, selects the two included ones under capitalised names, and
  // selects no default, because Missing is not among them.
  ASSERT_EQ(included->count(), 3);
  QStringList selected;
  for (auto *item : included->selectedItems())
    selected << item->text();
  selected.sort();
  EXPECT_EQ(selected, QStringList({"Dark", "Ocean"}));
  EXPECT_TRUE(C<QListWidget>("DefaultThemeListBox")->selectedItems().isEmpty());
  // Reselecting the same lines counts as an edit; the text comes back capitalised and bare.
  included->item(1)->setSelected(true);
  included->item(1)->setSelected(false);
  // Making row 0 current and then clearing the selection leaves no default theme selected, which
  // is saved as "Default".
  C<QListWidget>("DefaultThemeListBox")->setCurrentRow(0);
  C<QListWidget>("DefaultThemeListBox")->clearSelection();
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->Themes, "Dark,Ocean");
  EXPECT_EQ(app->Theme.Value(), "Default");
}

TEST_F(AppOptions, BuildArgumentsAppendTheMacros) {
  MakeApp();
  auto *after = C<QLineEdit>("AfterBuildProgramEdit");
  after->setText("deploy");
  // AppendBuildArgument(edit, macro) adds a space and the macro: edit 1 is the after-build program
  // and edit 0 the before-build one. Macro 3 adds the quoted output folder, macro 0 the app path
  // and macro 1 the unquoted output folder. The space is added even to empty text, so the
  // before-build edit becomes " $OUTPUT_DIR$".
  form->AppendBuildArgument(1, 3);
  EXPECT_EQ(after->text(), "deploy \"$OUTPUT_DIR$\"");
  form->AppendBuildArgument(1, 0);
  EXPECT_EQ(after->text(), "deploy \"$OUTPUT_DIR$\" $APP_PATH$");
  form->AppendBuildArgument(0, 1);
  EXPECT_EQ(C<QLineEdit>("BeforeBuildProgramEdit")->text(), " $OUTPUT_DIR$");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->AfterBuildExec, "deploy \"$OUTPUT_DIR$\" $APP_PATH$");
}

// Every kind of control writes its value back, and the project file holds it after Save.
TEST_F(AppOptions, EditsRoundTripThroughSaveAndReopen) {
  MakeApp();
  // Each kind of control is edited: line edits, a spin box, check boxes, a radio button, combo
  // boxes set by text and by index, and a code editor.
  C<QLineEdit>("AppDescriptionEdit")->setText("Edited description");
  C<QLineEdit>("AppVersionEdit")->setText("2.3.4");
  C<QLineEdit>("AuthorEmailEdit")->setText("me@example.com");
  C<QSpinBox>("MavorinNumberEdit")->setValue(42);
  C<QCheckBox>("AllowUserZoomCheckBox")->setChecked(true);
  C<QRadioButton>("RightToLeftRadioButton")->setChecked(true);
  C<QComboBox>("SidebarHeaderKindComboBox")->setCurrentText("danger");
  C<QComboBox>("SidebarDirComboBox")->setCurrentText("right");
  C<QsciScintilla>("AppInlineCSSEditor")->setText("body { color: red; }");
  C<QCheckBox>("AppInfoMetaCheckBox")->setChecked(false);
  C<QCheckBox>("WebAppManifestCheckBox")->setChecked(true);
  C<QCheckBox>("PWAManifestCheckBox")->setChecked(true);
  C<QComboBox>("PWADisplayComboBox")->setCurrentIndex(3);
  C<QComboBox>("PWAOrientationComboBox")->setCurrentIndex(0);
  C<QCheckBox>("CreateWebExtManifestCheckBox")->setChecked(true);
  ASSERT_TRUE(form->HasEdits());
  // The panel must be the current document, so SaveCurrent saves through the panel and not through
  // the app.
  ASSERT_EQ(CurrentDocument(), form);
  ASSERT_TRUE(SaveCurrent());
  // After the save the app is unmodified, the panel holds no edits and its saved notice shows.
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(form->HasEdits());
  EXPECT_FALSE(form->SavedNotice()->isHidden());

  const QString path = app->FilePath;
  // Closing and reopening reads every value back from the project file rather than from memory.
  ASSERT_TRUE(app->Close());
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Description, "Edited description");
  EXPECT_EQ(opened->Version, "2.3.4");
  EXPECT_EQ(opened->AuthorEmail, "me@example.com");
  EXPECT_EQ(opened->BuildNumber, 42);
  EXPECT_TRUE(opened->AllowZoom);
  EXPECT_EQ(opened->TextDirection.Value(), "rtl");
  EXPECT_EQ(opened->SidebarHeaderKind.Value(), "danger");
  EXPECT_EQ(opened->SidebarDirection.Value(), "right");
  EXPECT_EQ(opened->Style, "body { color: red; }");
  EXPECT_FALSE(opened->IncludeAppInfoMetaTags);
  EXPECT_TRUE(opened->WebappOptions.CreateWebappManifest);
  EXPECT_TRUE(opened->ProWebAppOptions.CreateWebappManifest);
  // The combo box indexes are stored as those numbers: 3 for the display mode and 0 for the
  // orientation.
  EXPECT_EQ(opened->ProWebAppOptions.DisplayMode, 3);
  EXPECT_EQ(opened->ProWebAppOptions.OrientationMode, 0);
  EXPECT_TRUE(opened->WebExtOptions.CreateWebExtManifest);
}

// Only the controls changed in the panel are written: a value changed in the inspector meanwhile
// stays.
TEST_F(AppOptions, SaveKeepsValuesChangedElsewhere) {
  MakeApp();
  C<QLineEdit>("AppVersionEdit")->setText("9.9.9");
  // The inspector changes Description after the panel has edited only Version. The save writes
  // Version alone, so the inspector's Description stays.
  app->SetPropValue("Description", "From the inspector");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->Version, "9.9.9");
  EXPECT_EQ(app->Description, "From the inspector");
}

TEST_F(AppOptions, PanelWithoutEditsReloadsWhenShownAgain) {
  MakeApp();
  // Closing the panel makes the app the current document again. With no edits held, showing the
  // panel again reloads the description that changed meanwhile.
  app->DockForm()->CloseDocumentPanel("AppOptionsDockPanel");
  EXPECT_EQ(CurrentDocument(), app);
  app->SetPropValue("Description", "Changed meanwhile");
  TAppOptionsDockForm::ShowAppOptions(app);
  EXPECT_EQ(C<QLineEdit>("AppDescriptionEdit")->text(), "Changed meanwhile");
  // With an unsaved edit the panel keeps what it holds.
  C<QLineEdit>("AppVersionEdit")->setText("3.0");
  app->DockForm()->CloseDocumentPanel("AppOptionsDockPanel");
  app->SetPropValue("Description", "Changed again");
  TAppOptionsDockForm::ShowAppOptions(app);
  // With the Version edit pending, the panel is not reloaded, so the edit survives.
  EXPECT_EQ(C<QLineEdit>("AppVersionEdit")->text(), "3.0");
}

TEST_F(AppOptions, SaveIsOfferedWhileThePanelShowsAndAnnouncesEachEdit) {
  MakeApp();
  ASSERT_FALSE(app->IsModified());
  IDocument *current = CurrentDocument();
  // While it shows, the panel is the current document, reports itself modified even with no edit,
  // so Save is offered, and gives the app's file path.
  EXPECT_EQ(current, form);
  EXPECT_TRUE(current->DocumentIsModified());
  EXPECT_EQ(current->DocumentFilePath(), app->FilePath);
  QSignalSpy changes(app, &TAppModule::appChanged);
  // appChanged is counted from here on. A save without edits emits nothing; the two edited
  // controls below emit one signal each.
  ASSERT_TRUE(SaveCurrent()); // nothing changed: nothing announced
  EXPECT_EQ(changes.count(), 0);
  C<QCheckBox>("CreateWebExtManifestCheckBox")->setChecked(true);
  C<QLineEdit>("AppIDEdit")->setText("com.x.hello");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(changes.count(), 2);
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(app->ID, "com.x.hello");
  // Close others treats the panel as its app.
  EXPECT_TRUE(OtherDocuments(form).empty());
}

// The edits the panel holds are unsaved work of its app, also once the panel is closed: Save
// (offered for them) writes them, and Close stores them first, asks and saves them on Yes.
TEST_F(AppOptions, EditsHeldByAClosedPanelAreSavedOrAskedAbout) {
  // The commands are registered so that Save and Close can run by their names.
  InstallAppCommands();
  MakeApp();
  const QString project = app->FilePath;
  const QString question =
      QString("The %1 app is modified. Do you want to save the changes?").arg(app->AppName);
  for (const char *command : {"SaveAction", "CloseAction"}) {
    SCOPED_TRACE(command);
    // Each pass writes its own version, so the file check shows which pass wrote to the project
    // file.
    const QString version = QString(command) == "SaveAction" ? "7.7.7" : "8.8.8";
    TAppOptionsDockForm::ShowAppOptions(app);
    C<QLineEdit>("AppVersionEdit")->setText(version);
    app->DockForm()->CloseDocumentPanel("AppOptionsDockPanel");
    ASSERT_EQ(CurrentDocument(), app);
    // The app itself stays unmodified, yet Save is enabled, because the closed panel still holds
    // the edit.
    EXPECT_FALSE(app->IsModified());
    EXPECT_TRUE(host.Enabled("SaveAction"));
    messages.Shown.clear();
    // Yes answers the question that Close asks.
    messages.Answers = {mrYes};
    host.Run(command);
    EXPECT_TRUE(Mavorin::Test::ReadBytes(project).contains(version.toUtf8()));
    // Save writes without asking and clears the panel's edits. Close asks exactly once, saves on
    // Yes and leaves no current app.
    if (QString(command) == "SaveAction") {
      EXPECT_FALSE(app->IsModified());
      EXPECT_FALSE(form->HasEdits());
      EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join('\n').toStdString();
    } else {
      EXPECT_EQ(ShownTexts(), QStringList{question});
      EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
    }
  }
}

TEST_F(AppOptions, F1OpensThePageAnchor) {
  MakeApp();
  form->SetCurrentPage(2);
  // From a control of the page: the panel takes F1 before the window's shortcut.
  QWidget *vendor = C<QLineEdit>("AppPluginVendorEdit");
  // An accepted ShortcutOverride means the panel keeps F1 instead of passing it to the window's
  // shortcut. The key press then opens page 2's anchor.
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(vendor, &override);
  EXPECT_TRUE(override.isAccepted());
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(vendor, &f1);
  EXPECT_EQ(help.Topics, QStringList({"app-options.html#appplugins-options"}));
  // Anchors exist for pages 0 through 19. Page 20 is past the end and gives an empty anchor.
  EXPECT_EQ(TAppOptionsDockForm::PageHelpAnchor(0), "#interface-options");
  EXPECT_EQ(TAppOptionsDockForm::PageHelpAnchor(19), "#cordovaphonegap-options");
  EXPECT_EQ(TAppOptionsDockForm::PageHelpAnchor(20), "");
}

// ---- the Apache Cordova pages ---------------------------------------------------------------

TEST_F(AppOptions, CordovaListsMapTheirCodes) {
  app = AppsModule().CreateApp(360, 640);
  // The codes are set on the app before its panel exists, so the first fill has to map each code
  // to an entry of its list.
  auto &cordova = app->CordovaOptions;
  cordova.Android.MinSdkVersion = 22;
  cordova.IOS.DebugSign.PackageType = "";
  cordova.Windows.TargetVersion = "11.0";
  cordova.General.OverScroll = true;
  cordova.General.Orientation = aoLandscape;
  cordova.Config.ShellEOL = sseolCR;
  dialogs.saveAnswers << folder.Path() + "/Opt/Opt.mvr";
  ASSERT_TRUE(app->Save());
  TAppOptionsDockForm::ShowAppOptions(app);
  form = TAppOptionsDockForm::Of(app);

  // Min SDK 22 shows as its named entry, and the target SDK shows the app's default. An empty
  // debug package type shows "development". Windows target "11.0" has no entry, so the index is
  // -1. OverScroll true shows the Disallow box unchecked, and landscape is index 2.
  EXPECT_EQ(C<QComboBox>("AndroidMinSdkComboBox")->currentText(),
            "Android 5.1 - 5.1.1 Lollipop (API level 22)");
  EXPECT_EQ(C<QComboBox>("AndroidTargetSdkComboBox")->currentText(), "Android 10 (API level 29)");
  EXPECT_EQ(C<QComboBox>("CordovaIOSSignDebugPackageCombo")->currentText(), "development");
  EXPECT_EQ(C<QComboBox>("WindowsTargetComboBox")->currentIndex(), -1);
  EXPECT_EQ(C<QComboBox>("WindowsArchitectureTypeComboBox")->currentText(), "x86");
  EXPECT_FALSE(C<QCheckBox>("DisallowOverScrollCheckBox")->isChecked());
  EXPECT_EQ(C<QComboBox>("AppOrientationComboBox")->currentIndex(), 2);
  EXPECT_TRUE(C<QRadioButton>("CarriageReturnRadioButton")->isChecked());
  EXPECT_FALSE(C<QRadioButton>("NewLineRadioButton")->isChecked());

  // Index 13 of the target list is saved as 27, so the code comes from the list entry, not from
  // the index.
  C<QComboBox>("AndroidTargetSdkComboBox")->setCurrentIndex(13);
  C<QCheckBox>("DisallowOverScrollCheckBox")->setChecked(true);
  C<QRadioButton>("NewLineRadioButton")->setChecked(true);
  // Going to ad-hoc and back to development still counts as an edit, and the save writes
  // "development".
  C<QComboBox>("CordovaIOSSignDebugPackageCombo")->setCurrentText("ad-hoc");
  C<QComboBox>("CordovaIOSSignDebugPackageCombo")->setCurrentText("development");
  C<QComboBox>("WindowsArchitectureTypeComboBox")->setCurrentText("ARM");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(cordova.Android.TargetSdkVersion, 27);
  EXPECT_EQ(cordova.Android.MinSdkVersion, 22);
  EXPECT_FALSE(cordova.General.OverScroll);
  EXPECT_EQ(cordova.Config.ShellEOL, sseolNL);
  EXPECT_EQ(cordova.IOS.DebugSign.PackageType, "development");
  EXPECT_EQ(cordova.Windows.ArchitectureType, "ARM");
  // A field left untouched keeps its stored value, even though its combo box shows no entry.
  EXPECT_EQ(cordova.Windows.TargetVersion, "11.0"); // untouched: kept
  EXPECT_EQ(cordova.General.Orientation, aoLandscape);
}

TEST_F(AppOptions, SigningCopyLinksChangeOnlyTheEdits) {
  MakeApp();
  const char *const suffixes[] = {"KeyStorePathEdit", "KeyStorePassEdit", "KeyAliasEdit",
                                  "KeyPassEdit"};
  // Each release field gets a text made from its own object-name suffix, so every copied value
  // shows where it came from.
  for (const char *suffix : suffixes)
    form->findChild<QLineEdit *>(QString("CordovaAndroidSignRelease") + suffix)
        ->setText(QString("release-") + suffix);
  EXPECT_EQ(C<QLineEdit>("CordovaAndroidSignReleaseKeyStorePassEdit")->echoMode(),
            QLineEdit::Password);
  // The Debug group's link.
  QPushButton *copy = nullptr;
  // Of the buttons labelled "Copy from Release", the test takes the one whose parent widget
  // contains the Debug alias edit.
  for (auto *button : form->findChildren<QPushButton *>())
    if (button->text() == "Copy from Release" &&
        button->parentWidget()->isAncestorOf(C<QLineEdit>("CordovaAndroidSignDebugKeyAliasEdit")))
      copy = button;
  ASSERT_NE(copy, nullptr);
  copy->click();
  for (const char *suffix : suffixes)
    EXPECT_EQ(form->findChild<QLineEdit *>(QString("CordovaAndroidSignDebug") + suffix)->text(),
              QString("release-") + suffix);
  // The copy only changes the edits. The app's option stays empty until the save writes it.
  EXPECT_TRUE(app->CordovaOptions.Android.DebugSign.PrivateKeyAlias.isEmpty());
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->CordovaOptions.Android.DebugSign.PrivateKeyAlias, "release-KeyAliasEdit");

  form->findChild<QLineEdit *>("CordovaElectronSignWindowsDebugCertFileEdit")->setText("d.pfx");
  // Copying from Debug to Release also fills the Electron release certificate from the Debug one.
  form->CopySigning("Debug", "Release", true);
  EXPECT_EQ(C<QLineEdit>("CordovaElectronSignWindowsReleaseCertFileEdit")->text(), "d.pfx");
}

TEST_F(AppOptions, PathEditsNeedASavedApp) {
  // The app here has never been saved, so the panel's PanelShown is called directly, with no show
  // through the dock.
  app = AppsModule().CreateApp(360, 640);
  form = TAppOptionsDockForm::Of(app);
  ASSERT_NE(form, nullptr);
  form->PanelShown();
  // Every path edit listed is disabled for an unsaved app; the dark splash screen and Java home
  // edits stay enabled.
  for (const char *name :
       {"AppIconEdit", "SplashScreenEdit", "CordovaAndroidSignDebugKeyStorePathEdit",
        "CordovaAndroidSignReleaseKeyStorePathEdit", "CordovaElectronSignWindowsDebugCertFileEdit",
        "CordovaElectronSignWindowsReleaseCertFileEdit", "CordovaAndroidBackgroundIconEdit",
        "CordovaAndroidForegroundIconEdit"})
    EXPECT_FALSE(C<QLineEdit>(name)->isEnabled()) << name;
  EXPECT_TRUE(C<QLineEdit>("DarkSplashScreenEdit")->isEnabled());
  EXPECT_TRUE(C<QLineEdit>("JavaHomePathEdit")->isEnabled());
}

TEST_F(AppOptions, CordovaEditsReachTheProjectFile) {
  MakeApp();
  C<QCheckBox>("CordovaConfigCheckBox")->setChecked(true);
  C<QCheckBox>("AndroidPlatformCheckBox")->setChecked(true);
  C<QCheckBox>("CameraPluginCheckBox")->setChecked(true);
  C<QLineEdit>("AndroidAppIDEdit")->setText("com.x.hello");
  C<QPlainTextEdit>("CordovaIOSSignReleaseBuildFlagsMemo")->setPlainText("-a\n-b");
  C<QsciScintilla>("ShellEndSynEdit")->setText("echo done");
  C<QSpinBox>("SplashDurationEdit")->setValue(0);
  C<QLineEdit>("AppPhonegapCLIVersionEdit")->setText("10.1");
  ASSERT_TRUE(SaveCurrent());
  const QString path = app->FilePath;
  ASSERT_TRUE(app->Close());
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  const auto &cordova = opened->CordovaOptions;
  EXPECT_TRUE(cordova.CreateConfig);
  EXPECT_TRUE(cordova.Platforms.Android);
  EXPECT_TRUE(cordova.Plugins.Camera);
  EXPECT_EQ(cordova.Android.AppID, "com.x.hello");
  EXPECT_EQ(cordova.IOS.ReleaseSign.BuildFlags, QStringList({"-a", "-b"}));
  EXPECT_EQ(cordova.Config.ShellEnd, "echo done");
  EXPECT_EQ(cordova.SplashScreen.Duration, 0);
  EXPECT_EQ(cordova.Phonegap.CLIVersion, "10.1");
}

TEST_F(AppOptions, TheTreeHoldsTwentyPages) {
  MakeApp();
  auto *tree = form->findChild<QTreeWidget *>("OptionsTreeView");
  // Ten top-level pages. The Cordova item carries page 9 in UserRole, and its 11 children carry
  // pages 9 to 19, so the first child shares page 9 with its parent.
  ASSERT_EQ(tree->topLevelItemCount(), 10);
  QTreeWidgetItem *cordova = tree->topLevelItem(9);
  EXPECT_EQ(cordova->text(0), "Apache Cordova");
  EXPECT_EQ(cordova->data(0, Qt::UserRole).toInt(), 9);
  ASSERT_EQ(cordova->childCount(), 11);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(cordova->child(i)->data(0, Qt::UserRole).toInt(), 9 + i);
  EXPECT_EQ(cordova->child(10)->text(0), "Phonegap");
  // Page 15 is child 6 of the Cordova item, which is Android.
  form->SetCurrentPage(15);
  EXPECT_EQ(tree->currentItem()->text(0), "Android");
}

TEST_F(AppOptions, BrowseButtonsFillTheirEdits) {
  MakeApp();
  // Finds the first tool button with the given accessible name, or null if there is none.
  const auto browse = [&](const QString &caption) {
    for (auto *button : form->findChildren<QToolButton *>())
      if (button->accessibleName() == caption)
        return button;
    return static_cast<QToolButton *>(nullptr);
  };
  // A tool folder ends with "/".
  dialogs.directoryAnswers << "/opt/java";
  ASSERT_NE(browse("Browse: Java home"), nullptr);
  browse("Browse: Java home")->click();
  EXPECT_EQ(C<QLineEdit>("JavaHomePathEdit")->text(), "/opt/java/");
  // A key store is stored relative to the project file.
  dialogs.openAnswers << QFileInfo(app->FilePath).absolutePath() + "/keys/release.jks";
  browse("Browse: Key store file path")->click();
  const QStringList stores{C<QLineEdit>("CordovaAndroidSignDebugKeyStorePathEdit")->text(),
                           C<QLineEdit>("CordovaAndroidSignReleaseKeyStorePathEdit")->text()};
  EXPECT_TRUE(stores.contains("keys/release.jks"));
  // The accept label is read from the last recorded dialog, which is the key store one.
  EXPECT_EQ(dialogs.acceptLabels.last(), "Choose");
}

// Each file dialog of the options carries the labels of its OK button and its file-name field, in
// the interface language (the picture dialogs keep the dialog's own), and a filter that names each
// pattern once.
TEST_F(AppOptions, FileDialogsCarryTheirLabelsAndFilterInTheInterfaceLanguage) {
  MakeApp();
  // These rows give, for each accessible name, the labels expected in click order; two buttons
  // with one name give two entries. Each picture row expects a single empty entry, because its
  // dialog keeps its own labels.
  const QString picture = "PNG images (*.png)";
  const QString pictureEs = "Imágenes PNG (*.png)";
  const QString allFiles = "All files (*)";
  const QString allFilesEs = "Todos los archivos (*)";
  const struct {
    const char *Button; // the accessible name of the browse buttons
    QStringList Accept, FileName, SpanishAccept, SpanishFileName; // of each such button
    QString Filter, SpanishFilter;                                // of every such button
  } rows[] = {
      {"Browse: Key store file path", {"Choose", "Choose"},
       {"Key store location", "Key store location"}, {"Elegir", "Elegir"},
       {"Ubicación del almacén de claves", "Ubicación del almacén de claves"},
       "Key Store files (*.jks);;" + allFiles,
       "Archivos de almacén de claves (*.jks);;" + allFilesEs},
      {"Browse: Certificate (PFX) file path", {"Choose", "Choose"},
       {"Certificate location", "Certificate location"}, {"Elegir", "Elegir"},
       {"Ubicación del certificado", "Ubicación del certificado"},
       "Certificate files (*.pfx);;" + allFiles, "Archivos de certificado (*.pfx);;" + allFilesEs},
      {"Choose a program executable file", {"Choose", "Choose"},
       {"Before build program:", "After build program:"}, {"Elegir", "Elegir"},
       {"Programa antes de la compilación:", "Programa después de la compilación:"}, allFiles,
       allFilesEs},
      {"Choose an image file", {""}, {""}, {""}, {""}, picture, pictureEs},
      {"Browse: Splash screen file path", {""}, {""}, {""}, {""}, picture, pictureEs},
      {"Browse: Dark splash screen file path", {""}, {""}, {""}, {""}, picture, pictureEs},
      {"Browse: Background icon path", {""}, {""}, {""}, {""}, picture, pictureEs},
      {"Browse: Foreground icon path", {""}, {""}, {""}, {""}, picture, pictureEs},
  };
  // The rows are run twice: in the second pass a Spanish interface object lives until the end of
  // that iteration, and then the interface goes back to English.
  for (const bool spanish : {false, true}) {
    std::unique_ptr<Mavorin::Test::TSpanishInterface> es;
    if (spanish)
      es = std::make_unique<Mavorin::Test::TSpanishInterface>();
    for (const auto &row : rows) {
      SCOPED_TRACE(std::string(row.Button) + (spanish ? " (es-ES)" : ""));
      dialogs.acceptLabels.clear();
      dialogs.fileNameLabels.clear();
      dialogs.openFilters.clear();
      // Every button with the row's name is clicked, so the recorded lists hold one entry per
      // button, and one filter per button is expected.
      for (auto *button : form->findChildren<QToolButton *>())
        if (button->accessibleName() == row.Button)
          button->click();
      EXPECT_EQ(dialogs.acceptLabels, spanish ? row.SpanishAccept : row.Accept);
      EXPECT_EQ(dialogs.fileNameLabels, spanish ? row.SpanishFileName : row.FileName);
      EXPECT_EQ(dialogs.openFilters,
                QStringList(int(row.Accept.size()), spanish ? row.SpanishFilter : row.Filter));
    }
  }
}

// The code editors of the options highlight their language with the colour set of the theme the
// panel was made in; the plug-in list has no highlighting, the Electron JSON only in the dark.
TEST_F(AppOptions, CodeEditorsHighlightTheirLanguageInBothThemes) {
  struct Case {
    const char *Name;
    const char *Light; // language of the light editor's lexer; null: none
    const char *Dark;
  } cases[] = {
      {"CustomMetadataEditor", "HTML", "HTML"},
      {"AppInlineCSSEditor", "CSS", "CSS"},
      {"ExtraXMLSynEdit", "XML", "XML"},
      {"BatchStartSynEdit", "Batch", "Batch"},
      {"BatchAfterSynEdit", "Batch", "Batch"},
      {"BatchEndSynEdit", "Batch", "Batch"},
      {"ShellStartSynEdit", "Bash", "Bash"},
      {"ShellAfterSynEdit", "Bash", "Bash"},
      {"ShellEndSynEdit", "Bash", "Bash"},
      {"CordovaElectronSettingsJsonEdit", nullptr, "JSON"},
      {"CustomCorvovaPluginsEditor", nullptr, nullptr},
  };
  QColor lightTag;
  // The dark theme flag is read when a panel is made, so each pass saves a new app to its own
  // folder and shows a fresh panel.
  for (bool dark : {false, true}) {
    Mavorin::Shared::ProgramConfig().GUI.DarkTheme = dark;
    app = AppsModule().CreateApp(360, 640);
    dialogs.saveAnswers << folder.Path() + (dark ? "/Dark/Dark.mvr" : "/Light/Light.mvr");
    ASSERT_TRUE(app->Save());
    TAppOptionsDockForm::ShowAppOptions(app);
    form = TAppOptionsDockForm::Of(app);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (dark ? " dark" : " light"));
      auto *editor = C<QsciScintilla>(c.Name);
      ASSERT_NE(editor, nullptr);
      const char *language = dark ? c.Dark : c.Light;
      if (language) {
        ASSERT_NE(editor->lexer(), nullptr);
        EXPECT_STREQ(editor->lexer()->language(), language);
      } else {
        EXPECT_EQ(editor->lexer(), nullptr);
      }
      // The dark editors share the dark paper; the light ones are white.
      EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0),
                dark ? 0x352a1c : 0xffffff);
      EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    }
    // The meta tags' tag colour comes from the theme's set.
    const QColor tag = C<QsciScintilla>("CustomMetadataEditor")->lexer()->color(1);
    if (dark)
      EXPECT_NE(tag, lightTag);
    else
      lightTag = tag;
    // Typing marks the panel edited, the text goes back on save.
    auto *style = C<QsciScintilla>("AppInlineCSSEditor");
    style->setFocus();
    // SCI_ADDTEXT inserts its 6 bytes at the caret, as typing does.
    style->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 6, "p{x:1}");
    EXPECT_TRUE(form->HasEdits());
    ASSERT_TRUE(SaveCurrent());
    EXPECT_EQ(app->Style, "p{x:1}");
  }
  // The theme flag is put back so the tests that run later see the light theme.
  Mavorin::Shared::ProgramConfig().GUI.DarkTheme = false;
}

// ---- following the app ----------------------------------------------------------------------

namespace {

// A value the panel shows that the inspector or a property document sets too.
struct TShared {
  const char *Prop;    // the app property
  const char *Control; // the panel's control
  const char *Elsewhere;
  // What the panel's edit gives: typed at the end of what the control shows, or chosen whole.
  const char *Panel;
  bool Typed;
};

// For typed rows an edit in the panel gives Elsewhere followed by Panel, for example "From the
// inspector" + " B". Chosen rows pick Panel whole. Where Panel equals Elsewhere (Scale,
// TextDirection, SidebarDirection), the value has two states, and the tests switch to the earlier
// value instead.
const TShared kShared[] = {
    {"Style", "AppInlineCSSEditor", "p{x:1}", "/*B*/", true},
    {"Metatags", "CustomMetadataEditor", "<meta name=\"a\">", "<!--B-->", true},
    {"ID", "AppIDEdit", "com.elsewhere", ".b", true},
    {"AppName", "AppNameEdit", "Elsewhere", "B", true},
    {"ShortName", "AppShortNameEdit", "Else", "B", true},
    {"Description", "AppDescriptionEdit", "From the inspector", " B", true},
    {"Language", "AppLanguageCodeEdit", "fr", "-B", true},
    {"LanguageName", "AppLanguageNameEdit", "French", " B", true},
    {"Width", "AppWidthEdit", "400", "500", false},
    {"Height", "AppHeightEdit", "700", "800", false},
    {"MaxWidth", "AppMaxWidthEdit", "1000", "1200", false},
    {"MaxHeight", "AppMaxHeightEdit", "900", "1100", false},
    {"Scale", "AutoScaleAppCheckBox", "False", "False", false},
    {"TextDirection", "RightToLeftRadioButton", "rtl", "rtl", false},
    {"Theme", "DefaultThemeListBox", "Dark", "Ocean", false},
    {"SidebarHeader", "SidebarHeaderTextEdit", "Header", " B", true},
    {"SidebarImageUrl", "SidebarImageUrlEdit", "logo.png", "?b", true},
    {"SidebarHeaderKind", "SidebarHeaderKindComboBox", "danger", "success", false},
    {"SidebarHeaderAlign", "SidebarAlignComboBox", "center", "right", false},
    {"SidebarDirection", "SidebarDirComboBox", "right", "right", false},
    {"SidebarItems", "SidebarItemsEdit", "[{\"text\":\"A\"}]", "[{\"text\":\"B\"}]", false},
};

// Where the value is set besides the panel: a commit of the inspector's cell, or typing in the
// property's own document (the long texts).
enum class TElsewhere { Inspector, Document };

// These PrintTo overloads let gtest print a parameter by its property name or its route.
void PrintTo(const TShared &row, std::ostream *os) {
  *os << row.Prop;
}
void PrintTo(TElsewhere how, std::ostream *os) {
  *os << (how == TElsewhere::Inspector ? "inspector" : "document");
}

class AppOptionsFollow : public AppOptions,
                         public ::testing::WithParamInterface<std::tuple<TShared, TElsewhere>> {
protected:
  // The inspector item classes are registered before any commit through the inspector. Dark and
  // Ocean theme files are written so the Theme row can pick them.
  void SetUp() override {
    AppOptions::SetUp();
    RegisterInspectorItemClasses();
    for (const char *name : {"dark", "ocean"})
      WriteFile(TProgramPaths::GetUserThemesDirPath() + name + ".css");
  }

  // What the control shows, in the property's text.
  QString Shown(QWidget *control) const {
    // Each control kind is mapped to the property's text form. Combo boxes give their item data,
    // not their label; the radio button gives rtl or ltr; the check box is the remaining case and
    // gives True or False.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
      return edit->text();
    if (auto *spin = qobject_cast<QSpinBox *>(control))
      return QString::number(spin->value());
    if (auto *code = qobject_cast<QsciScintilla *>(control))
      return code->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
      return combo->currentData().toString();
    if (auto *list = qobject_cast<QListWidget *>(control))
      return list->selectedItems().isEmpty() ? QString() : list->selectedItems().first()->text();
    if (auto *radio = qobject_cast<QRadioButton *>(control))
      return radio->isChecked() ? "rtl" : "ltr";
    auto *check = qobject_cast<QCheckBox *>(control);
    return check->isChecked() ? "True" : "False";
  }
  // Edits the control as the user does: types the row's text at the end of a text, or picks
  // `pick`.
  void EditInPanel(QWidget *control, const TShared &row, const QString &pick) {
    // The caret moves to the end of the document before the keys are sent to the viewport, so the
    // text is appended as a user would type it.
    if (auto *code = qobject_cast<QsciScintilla *>(control)) {
      code->setFocus();
      code->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
      QTest::keyClicks(code->viewport(), row.Panel);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
      if (row.Typed) {
        edit->setFocus();
        // Typed line edits get keys at the end of the text; other line edits take pick whole.
        edit->end(false);
        QTest::keyClicks(edit, row.Panel);
      } else {
        edit->setText(pick); // the sidebar items come from their dialog
      }
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
      spin->setValue(pick.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
      // A combo box is matched by item data and a list by exact text. value(0) gives null when no
      // item matches.
      combo->setCurrentIndex(combo->findData(pick));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
      list->setCurrentItem(list->findItems(pick, Qt::MatchExactly).value(0));
    } else if (qobject_cast<QRadioButton *>(control)) {
      C<QRadioButton>(pick == "rtl" ? "RightToLeftRadioButton" : "LeftToRightRadioButton")->click();
    } else {
      qobject_cast<QCheckBox *>(control)->setChecked(pick == "True");
    }
    // This ASSERT ends only the helper if the edit did not register.
    ASSERT_TRUE(form->HasEdits());
  }
  // Gives the property `text` the way `how` names.
  void SetElsewhere(const TShared &row, TElsewhere how, const QString &text) {
    if (how == TElsewhere::Inspector) {
      // The app is shown in the inspector first, so the commit goes to the app's cell for the
      // row's property.
      app->ShowInInspectors(app);
      TAppMainDockForm::Of(app)->PropsForm()->Inspector()->CommitValue(row.Prop, text);
      return;
    }
    // The property's own document is opened with a CSS editor for Style and an HTML editor
    // otherwise. The last ControlPropsModules entry is taken as the one just opened.
    app->ShowControlProp(app, row.Prop,
                         QString(row.Prop) == "Style" ? TEditorKind::ekCss : TEditorKind::ekHtml);
    AppsModule().SetCurrentApp(app); // the document stores into the current app
    auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
    QsciScintilla *editor = document->ControlPropsForm()->CodeEditorForm()->Editor();
    editor->setFocus();
    // Selecting everything first makes the typed text replace the whole value.
    editor->selectAll();
    QTest::keyClicks(editor->viewport(), text);
  }
  // Saves as File > Save does while the panel shows; the app's file holds the value afterwards.
  void SaveAndExpect(const TShared &row, const QString &stored) {
    // The panel's SaveDocument is called, as File > Save does while the panel is current.
    ASSERT_TRUE(form->SaveDocument());
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(app->GetPropText(row.Prop), stored);
  }
};

} // namespace

// Changed elsewhere while the panel shows it untouched: the panel shows the new value at once,
// holds no edit of it, and an edit typed there afterwards goes on from the new value.
TEST_P(AppOptionsFollow, AnUntouchedFieldTakesTheNewValueAndTypingGoesOnFromIt) {
  const auto [row, how] = GetParam();
  MakeApp();
  QWidget *control = C<QWidget>(row.Control);
  ASSERT_NE(control, nullptr);
  const QString before = app->GetPropText(row.Prop);
  // The new value must differ from what the control shows, or following it could not be seen.
  ASSERT_NE(Shown(control), row.Elsewhere);
  SetElsewhere(row, how, row.Elsewhere);
  ASSERT_EQ(app->GetPropText(row.Prop), row.Elsewhere);
  EXPECT_EQ(Shown(control), row.Elsewhere);
  EXPECT_FALSE(form->HasEdits());
  SaveAndExpect(row, row.Elsewhere);

  // A value of two states goes back to the other one.
  const QString pick = row.Panel == QString(row.Elsewhere) ? before : QString(row.Panel);
  EditInPanel(control, row, pick);
  // A typed edit continues from the followed value: Description gives "From the inspector B".
  const QString edited = row.Typed ? QString(row.Elsewhere) + row.Panel : pick;
  SaveAndExpect(row, edited);
  EXPECT_EQ(Shown(control), edited);
}

// Edited in the panel, then changed elsewhere: the later value wins, the panel shows it and a
// save writes nothing of the panel's earlier edit.
TEST_P(AppOptionsFollow, ALaterValueFromElsewhereWinsOverAnEditOfThePanel) {
  const auto [row, how] = GetParam();
  MakeApp();
  QWidget *control = C<QWidget>(row.Control);
  const QString before = app->GetPropText(row.Prop);
  EditInPanel(control, row, row.Panel);
  // Whatever the control shows after the edit is the panel's value, in the property's text form.
  const QString edited = Shown(control);
  SetElsewhere(row, how, row.Elsewhere);
  // A value of two states given the panel's edit is given back too, the later change.
  const QString later = row.Elsewhere == edited ? before : QString(row.Elsewhere);
  if (later != row.Elsewhere)
    SetElsewhere(row, how, later);
  EXPECT_EQ(Shown(control), later);
  EXPECT_FALSE(form->HasEdits());
  SaveAndExpect(row, later);
}

// The inspector route covers every row. The document route covers only the first two rows, Style
// and Metatags, which have their own documents. Test names end in the row's property.
INSTANTIATE_TEST_SUITE_P(Inspector, AppOptionsFollow,
                         ::testing::Combine(::testing::ValuesIn(kShared),
                                            ::testing::Values(TElsewhere::Inspector)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).Prop);
                         });
INSTANTIATE_TEST_SUITE_P(Document, AppOptionsFollow,
                         ::testing::Combine(::testing::Values(kShared[0], kShared[1]),
                                            ::testing::Values(TElsewhere::Document)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).Prop);
                         });

// The path end to end: the page shows the style set in the inspector, and the project file
// holds what was typed after it.
TEST_F(AppOptions, TheStylePageKeepsTheInspectorsStyleInTheProjectFile) {
  MakeApp();
  // Page 5 is shown. The inspector then sets the style, the save takes it in, and the editor must
  // show it before the typing starts.
  form->SetCurrentPage(5);
  RegisterInspectorItemClasses();
  app->ShowInInspectors(app);
  TAppMainDockForm::Of(app)->PropsForm()->Inspector()->CommitValue("Style", "p{x:1}");
  ASSERT_TRUE(form->SaveDocument());
  auto *style = C<QsciScintilla>("AppInlineCSSEditor");
  EXPECT_EQ(style->text(), "p{x:1}");
  style->setFocus();
  style->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  QTest::keyClicks(style->viewport(), "/*B*/");
  // The reopened app must hold the inspector's style with the typed text appended.
  ASSERT_TRUE(form->SaveDocument());
  const QString path = app->FilePath;
  ASSERT_TRUE(app->Close());
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Style, "p{x:1}/*B*/");
}

// The build number a compile raises (only while the app increments it) shows at once, the panel
// shown or hidden, and marks neither the app nor the panel; an edit the panel holds stays, and the
// save writes both.
TEST_F(AppOptions, TheBuildNumberACompileRaisesShowsAtOnce) {
  MakeApp();
  // Page 1 holds the build number. With auto-increment off, RaiseBuildNumber returns false and
  // leaves 0.
  form->SetCurrentPage(1);
  auto *build = C<QSpinBox>("MavorinNumberEdit");
  EXPECT_FALSE(app->RaiseBuildNumber()) << "the app does not increment it";
  EXPECT_EQ(app->BuildNumber, 0);
  C<QCheckBox>("AutoIncrementAppBuildNumberCheckBox")->setChecked(true);
  // Once auto-increment is saved on, the pending Version edit below tests that a raise leaves
  // panel edits alone.
  ASSERT_TRUE(SaveCurrent());
  ASSERT_FALSE(app->IsModified());
  C<QLineEdit>("AppVersionEdit")->setText("3.0");

  // Each raise adds one, shows in the spin box and leaves the app unmodified.
  EXPECT_TRUE(app->RaiseBuildNumber());
  EXPECT_EQ(app->BuildNumber, 1);
  EXPECT_EQ(build->value(), 1);
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(C<QLineEdit>("AppVersionEdit")->text(), "3.0");
  app->DockForm()->CloseDocumentPanel("AppOptionsDockPanel");
  // The spin box is updated while the panel is closed too, so showing it again keeps 2 and the
  // pending Version.
  EXPECT_TRUE(app->RaiseBuildNumber());
  EXPECT_EQ(build->value(), 2) << "hidden";
  TAppOptionsDockForm::ShowAppOptions(app);
  EXPECT_EQ(build->value(), 2);
  EXPECT_EQ(C<QLineEdit>("AppVersionEdit")->text(), "3.0");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->BuildNumber, 2);
  // Both the raised build number and the panel's edit reach the file.
  const QByteArray saved = Mavorin::Test::ReadBytes(app->FilePath);
  EXPECT_TRUE(saved.contains("<BuildNumber>2</BuildNumber>"));
  EXPECT_TRUE(saved.contains("<Version>3.0</Version>"));
}

// A value changed while the panel was hidden, unannounced (a compile's build number), shows when
// it shows again, over an edit of that field; the panel's other edits stay.
TEST_F(AppOptions, AValueChangedUnannouncedShowsWhenThePanelShowsAgain) {
  MakeApp();
  // The panel holds an edit of 5 for the build number, and Version is edited as well.
  C<QSpinBox>("MavorinNumberEdit")->setValue(5);
  C<QLineEdit>("AppVersionEdit")->setText("3.0");
  app->DockForm()->CloseDocumentPanel("AppOptionsDockPanel");
  // Setting the field directly changes it without any announcement.
  app->BuildNumber = 7;
  TAppOptionsDockForm::ShowAppOptions(app);
  // On the next show, 7 replaces the panel's edit of 5, the Version edit stays, and the save
  // writes both values.
  EXPECT_EQ(C<QSpinBox>("MavorinNumberEdit")->value(), 7);
  EXPECT_EQ(C<QLineEdit>("AppVersionEdit")->text(), "3.0");
  ASSERT_TRUE(SaveCurrent());
  EXPECT_EQ(app->BuildNumber, 7);
  EXPECT_EQ(app->Version, "3.0");
}
