// The program options panel: its pages load the configuration and save it back (a stored number
// its field cannot hold saved unchanged until that field changes), the controls that act at once (browsers, history, association), F1, and the
// main window applying a save to the open designers and editors and asking for a restart after a
// theme change.
#include "designer/commands/appcommands.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/ideservices.h"
#include "designer/services/savednotice.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "ide/mainform.h"
#include "ide/mainformend.h"
#include "ide/programoptionsform.h"
#include "ide/programoptionspages.h"
#include "idecore/extassociation.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramConfig;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

// Loads a separate config straight from the config file, apart from the in-memory ProgramConfig().
// This lets a test check what SaveOptions wrote rather than what the panel left in memory.
TProgramConfig OnDisk() {
  TProgramConfig config;
  config.LoadFromFile(TProgramConfig::ConfigFilePath());
  return config;
}

// Each test starts from the default configuration with app backups switched off. It ends by
// destroying the panel before the browser candidates and the configuration are reset.
class ProgramOptions : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    ProgramConfig().ResetToDefaults();
    // Set after the reset, because ResetToDefaults would undo it if it came first.
    ProgramConfig().History.SaveAppBackup = false;
  }
  void TearDown() override {
    // The panel is destroyed first, so it no longer exists when the configuration it read is
    // reset.
    form.reset();
    TProgramConfig::SetBrowserCandidates({});
    ProgramConfig().ResetToDefaults();
    TDocumentsTest::TearDown();
  }
  // The panel as the first show leaves it.
  TProgramOptionsDockForm &Shown() {
    // Each call builds a new panel and destroys the earlier one held in `form`. FirstShow fills
    // the pages from ProgramConfig(), so config edits made before this call are what the controls
    // show.
    form = std::make_unique<TProgramOptionsDockForm>();
    form->resize(1000, 700);
    form->FirstShow();
    return *form;
  }
  // Looks a control up by object name and type. A wrong name or type yields null and a failure
  // that quotes the name, but the test is not stopped.
  template <class T> T *Get(const char *name) {
    T *control = form->Control<T>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Writes a tiny shell script into the temporary folder and adds owner-execute permission. The
  // result is a path that exists and can run, which is what the browser list accepts.
  QString Browser(const char *name) {
    const QString path = dir.File(name);
    WriteBytes(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
  }
  // The browser list's texts, in row order.
  QStringList Lines() {
    QStringList lines;
    auto *list = Get<QListWidget>("DebuggerBrowsersListBox");
    for (int i = 0; i < list->count(); ++i)
      lines << list->item(i)->text();
    return lines;
  }

  // Holds the fake browser scripts.
  TempDir dir;
  // Records the help topics that are asked for, as the F1 test reads them.
  Mavorin::Test::TRecordingHelp help;
  std::unique_ptr<TProgramOptionsDockForm> form;
};

} // namespace

// Sets a value on each page, shows the panel and checks the controls. It then saves unchanged and
// checks the file, then edits, saves, reloads from the file into a fresh panel and checks the
// edits.
TEST_F(ProgramOptions, InterfaceBehaviourAndDebuggerPagesRoundTripThroughTheFile) {
  auto &c = ProgramConfig();
  c.GUI.ShowHints = false;
  c.GUI.HintsDuration = 7;
  c.GUI.DarkTheme = true;
  c.Behaviour.StartWithLastApp = false;
  c.Behaviour.StartWithNewApp = true;
  c.Behaviour.CheckForNewReleasesAtStart = false;
  c.Behaviour.ShowWelcomePage = false;
  c.Behaviour.DefaultAppWidth = 500;
  c.Behaviour.DefaultAppHeight = 700;
  c.RecentFiles.MaxRecentFiles = 33;
  c.History.MaxSearchs = 44;
  c.History.MaxReplaces = 55;
  c.History.SaveAppBackup = true;
  c.Behaviour.IconsCompressionLevel = 3;
  c.Behaviour.SplashCompressionLevel = 8;
  c.Debugger.ServerPort = 4321;
  Shown();

  EXPECT_FALSE(Get<QCheckBox>("ShowHintsCheckBox")->isChecked());
  EXPECT_EQ(Get<QSlider>("HintDurationTrackback")->value(), 7);
  // The label follows the slider, in the form "N seconds".
  EXPECT_EQ(Get<QLabel>("HintDurationLabel")->text(), "7 seconds");
  EXPECT_TRUE(Get<QRadioButton>("DarkThemeRadioButton")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>("LightThemeRadioButton")->isChecked());
  EXPECT_EQ(Get<QSpinBox>("DefaultAppWidthEdit")->value(), 500);
  EXPECT_EQ(Get<QSpinBox>("MaxRecentsAppsEdit")->value(), 33);
  EXPECT_EQ(Get<QSlider>("SplashCompressionTrackBar")->value(), 8);
  EXPECT_EQ(Get<QSpinBox>("ServerPortEdit")->value(), 4321);
  // Filling MaxRecentsAppsEdit while loading leaves the flag clear. Only the user edit further
  // down sets it.
  EXPECT_FALSE(form->RecentsHasChanged) << "loading is no change";

  // Saved unchanged: the file holds what the pages showed.
  form->SaveOptions();
  // Values that were never checked on a control, such as MaxSearchs 44 or IconsCompressionLevel 3,
  // must still arrive in the file as loaded.
  TProgramConfig saved = OnDisk();
  EXPECT_EQ(saved.GUI.HintsDuration, 7);
  EXPECT_TRUE(saved.GUI.DarkTheme);
  EXPECT_FALSE(saved.GUI.ShowHints);
  EXPECT_TRUE(saved.Behaviour.StartWithNewApp);
  EXPECT_FALSE(saved.Behaviour.ShowWelcomePage);
  EXPECT_EQ(saved.Behaviour.DefaultAppWidth, 500);
  EXPECT_EQ(saved.Behaviour.DefaultAppHeight, 700);
  EXPECT_EQ(saved.RecentFiles.MaxRecentFiles, 33);
  EXPECT_EQ(saved.History.MaxSearchs, 44);
  EXPECT_EQ(saved.History.MaxReplaces, 55);
  EXPECT_TRUE(saved.History.SaveAppBackup);
  EXPECT_EQ(saved.Behaviour.IconsCompressionLevel, 3);
  EXPECT_EQ(saved.Debugger.ServerPort, 4321);

  // Edited and saved: a new panel over the file shows the edits.
  Get<QCheckBox>("ShowHintsCheckBox")->setChecked(true);
  Get<QSlider>("HintDurationTrackback")->setValue(12);
  EXPECT_EQ(Get<QLabel>("HintDurationLabel")->text(), "12 seconds");
  Get<QRadioButton>("LightThemeRadioButton")->setChecked(true);
  Get<QCheckBox>("StartWithLastAppCheckBox")->setChecked(true);
  Get<QSpinBox>("DefaultAppHeightEdit")->setValue(900);
  Get<QSpinBox>("MaxRecentsAppsEdit")->setValue(5);
  EXPECT_TRUE(form->RecentsHasChanged);
  Get<QSpinBox>("MaxReplacesEdit")->setValue(6);
  Get<QSlider>("IconsCompressionTrackBar")->setValue(9);
  Get<QSpinBox>("ServerPortEdit")->setValue(8080);
  form->SaveOptions();
  // Resetting before loading means the second panel can only show what the file holds, not what
  // was left in memory.
  ProgramConfig().ResetToDefaults();
  ProgramConfig().LoadFromFile(TProgramConfig::ConfigFilePath());
  Shown();
  EXPECT_TRUE(Get<QCheckBox>("ShowHintsCheckBox")->isChecked());
  EXPECT_EQ(Get<QSlider>("HintDurationTrackback")->value(), 12);
  EXPECT_TRUE(Get<QRadioButton>("LightThemeRadioButton")->isChecked());
  EXPECT_TRUE(Get<QCheckBox>("StartWithLastAppCheckBox")->isChecked());
  EXPECT_EQ(Get<QSpinBox>("DefaultAppHeightEdit")->value(), 900);
  EXPECT_EQ(Get<QSpinBox>("MaxRecentsAppsEdit")->value(), 5);
  EXPECT_EQ(Get<QSpinBox>("MaxReplacesEdit")->value(), 6);
  EXPECT_EQ(Get<QSlider>("IconsCompressionTrackBar")->value(), 9);
  EXPECT_EQ(Get<QSpinBox>("ServerPortEdit")->value(), 8080);
}

// The language list shows every culture of the shipped catalogue with its flag, fitted into the
// list's icon size without being stretched.
TEST_F(ProgramOptions, TheLanguageListShowsEachCatalogueCultureWithItsFlag) {
  // The program folder the build lays out: its catalogue and its flags.
  const QString programDir = Mavorin::Shared::TProgramPaths::GetProgramDir();
  // The catalogue and the flags come from the build's bin folder. The scope guard puts the earlier
  // folder back even when an ASSERT ends the test early.
  Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
  const auto restore =
      qScopeGuard([&] { Mavorin::Shared::TProgramPaths::SetProgramDir(programDir); });
  ProgramConfig().GUI.Language = "es-ES";
  // Built over the config with Language set to es-ES. The cultures of its catalogue are the
  // entries the combo box must list, one for one.
  Mavorin::Shared::TI18nModule i18n(ProgramConfig());
  const QStringList cultures = i18n.Catalog().Cultures();
  ASSERT_TRUE(cultures.contains("en-US") && cultures.contains("es-ES")) << cultures.join(' ').toStdString();
  Shown();
  auto *box = Get<QComboBox>("CultureBox");
  ASSERT_EQ(box->count(), cultures.size());
  // The entry whose data is the configured culture is the one selected.
  EXPECT_EQ(box->currentData().toString(), "es-ES");
  const QSize size = box->iconSize();
  EXPECT_GT(size.width(), size.height()) << "a flag is wider than high";
  for (int i = 0; i < box->count(); ++i) {
    SCOPED_TRACE(box->itemData(i).toString().toStdString());
    EXPECT_FALSE(box->itemIcon(i).isNull()) << "every culture of the catalogue has its flag";
  }

  // Colours at points of each flag (as fractions of the icon's width and height).
  const auto pixel = [&](const QString &culture, double x, double y) {
    const QImage image =
        box->itemIcon(box->findData(culture)).pixmap(size).toImage().scaled(size);
    return image.pixelColor(int(x * (size.width() - 1)), int(y * (size.height() - 1)));
  };
  // The predicates require full opacity, except `clear`, which requires alpha 0. The thresholds
  // leave room for scaling blur at the sampled points.
  const auto red = [](const QColor &c) { return c.alpha() == 255 && c.red() > 140 && c.green() < 90; };
  const auto yellow = [](const QColor &c) {
    return c.alpha() == 255 && c.red() > 200 && c.green() > 150 && c.blue() < 90;
  };
  const auto blue = [](const QColor &c) { return c.alpha() == 255 && c.blue() > c.red() + 20; };
  const auto reddish = [](const QColor &c) { return c.alpha() == 255 && c.red() > c.blue() + 20; };
  const auto clear = [](const QColor &c) { return c.alpha() == 0; };
  // The en-US points on the top and bottom rows must be transparent. Fitting that flag into the
  // icon without stretching leaves empty rows above and below it.
  const struct {
    const char *Culture;
    double X, Y;
    std::function<bool(const QColor &)> Is;
    const char *What;
  } spots[] = {
      {"es-ES", 0.5, 0.03, red, "the upper stripe"},
      {"es-ES", 0.5, 0.5, yellow, "the middle stripe"},
      {"es-ES", 0.5, 0.97, red, "the lower stripe"},
      {"en-US", 0.12, 0.35, blue, "the canton"},
      {"en-US", 0.8, 0.75, reddish, "the stripes"},
      {"en-US", 0.5, 0.0, clear, "above the wider flag"},
      {"en-US", 0.5, 1.0, clear, "below the wider flag"},
  };
  for (const auto &spot : spots) {
    // The failure message prints the colour as #AARRGGBB, so a wrong pixel can be seen at once.
    const QColor c = pixel(spot.Culture, spot.X, spot.Y);
    EXPECT_TRUE(spot.Is(c)) << spot.Culture << " " << spot.What << ": "
                            << c.name(QColor::HexArgb).toStdString();
  }
}

// A number field shows its stored setting as far as its range allows, and the setting is changed
// by that field only: saving another option gives a value the field cannot hold back unchanged
// (a port above 9999 is a port, and the field holds it), while a value typed into the field is
// stored as typed.
TEST_F(ProgramOptions, AStoredNumberIsSavedUnchangedUntilItsOwnFieldChanges) {
  using TSetting = std::function<int &(TProgramConfig &)>;
  // Stored is written before the panel shows, and Shown is what the field must then display. Typed
  // is entered afterwards and must reach the file as entered.
  struct TRow {
    const char *Field;
    TSetting Setting;
    int Stored, Shown, Typed;
  };
  const TSetting port = [](TProgramConfig &c) -> int & { return c.Debugger.ServerPort; };
  // Out-of-range values are clamped to the field's range: a width of 12000 shows 9999, and
  // MaxSearchs 0 shows 1. A port of 70000 or 0 instead shows 8888, while 65535 is held as is.
  const std::vector<TRow> rows = {
      {"ServerPortEdit", port, 18931, 18931, 18932},
      {"ServerPortEdit", port, 65535, 65535, 1},
      {"ServerPortEdit", port, 4321, 4321, 18931},
      // No port number: the field shows the port the preview server takes instead.
      {"ServerPortEdit", port, 70000, 8888, 65535},
      {"ServerPortEdit", port, 0, 8888, 9999},
      {"DefaultAppWidthEdit", [](TProgramConfig &c) -> int & { return c.Behaviour.DefaultAppWidth; },
       12000, 9999, 640},
      {"DefaultAppHeightEdit",
       [](TProgramConfig &c) -> int & { return c.Behaviour.DefaultAppHeight; }, 0, 1, 20},
      {"MaxRecentsAppsEdit", [](TProgramConfig &c) -> int & { return c.RecentFiles.MaxRecentFiles; },
       80, 50, 49},
      {"MaxSearchsEdit", [](TProgramConfig &c) -> int & { return c.History.MaxSearchs; }, 0, 1, 7},
      {"MaxReplacesEdit", [](TProgramConfig &c) -> int & { return c.History.MaxReplaces; }, 500,
       100, 99},
      {"HintDurationTrackback", [](TProgramConfig &c) -> int & { return c.GUI.HintsDuration; }, 60,
       30, 29},
      {"IconsCompressionTrackBar",
       [](TProgramConfig &c) -> int & { return c.Behaviour.IconsCompressionLevel; }, 12, 9, 8},
      {"SplashCompressionTrackBar",
       [](TProgramConfig &c) -> int & { return c.Behaviour.SplashCompressionLevel; }, -1, 0, 1},
      {"GridColumnSizeEdit", [](TProgramConfig &c) -> int & { return c.Designer.Grid.ColumnSize; },
       1, 2, 3},
      {"DarkEditorFontSizeEdit",
       [](TProgramConfig &c) -> int & { return c.DarkEditorGeneral.FontSize; }, 200, 99, 98},
  };
  for (const TRow &row : rows) {
    SCOPED_TRACE(std::string(row.Field) + " " + std::to_string(row.Stored));
    // Each row starts from defaults, so a setting changed by an earlier row does not carry over.
    ProgramConfig().ResetToDefaults();
    ProgramConfig().History.SaveAppBackup = false;
    row.Setting(ProgramConfig()) = row.Stored;
    Shown();
    // A field is either a spin box or a slider. Both lookups run and one must succeed, so rows can
    // mix the two kinds.
    auto *spin = form->Control<QSpinBox>(row.Field);
    auto *slider = form->Control<QSlider>(row.Field);
    ASSERT_TRUE(spin || slider);
    EXPECT_EQ(spin ? spin->value() : slider->value(), row.Shown);

    // Another option saved, twice: the setting stays as it was stored.
    auto *hints = Get<QCheckBox>("ShowHintsCheckBox");
    // Two saves in which only the hints box changes. Each must write Stored (12000 for the width,
    // for example), not the clamped 9999 the field shows.
    for (int i = 0; i < 2; ++i) {
      hints->setChecked(!hints->isChecked());
      form->SaveOptions();
      TProgramConfig disk = OnDisk();
      EXPECT_EQ(row.Setting(disk), row.Stored) << "save " << i + 1;
      EXPECT_EQ(disk.GUI.ShowHints, hints->isChecked());
    }
    // After these saves nothing counts as unsaved, even though the field shows a different value
    // than the one stored.
    EXPECT_FALSE(form->HasUnsavedChanges());

    // The field itself changed: its value is stored, and the next save keeps it.
    if (spin) {
      // Retyped as a user would type it. The text check shows the field kept every digit, for
      // example 65535 in the port field.
      Mavorin::Test::Retype(spin, QString::number(row.Typed));
      EXPECT_EQ(spin->text(), QString::number(row.Typed)) << "typed in full";
    } else {
      slider->setValue(row.Typed);
    }
    EXPECT_TRUE(form->HasUnsavedChanges());
    form->SaveOptions();
    {
      TProgramConfig disk = OnDisk();
      EXPECT_EQ(row.Setting(disk), row.Typed);
    }
    // And back to what it showed at first: that value now, not the one stored before.
    if (spin)
      Mavorin::Test::Retype(spin, QString::number(row.Shown));
    else
      slider->setValue(row.Shown);
    form->SaveOptions();
    TProgramConfig disk = OnDisk();
    EXPECT_EQ(row.Setting(disk), row.Shown);
  }
}

// No default size configured: the panel shows 380 x 420, and a save stores them.
TEST_F(ProgramOptions, NoConfiguredAppSizeShowsAndStoresTheFallbackSize) {
  // Both zero and a negative width count as "not configured". The fallback replaces the pair
  // together, so the height of 800 becomes 420 as well.
  for (const int width : {0, -5}) {
    ProgramConfig().Behaviour.DefaultAppWidth = width;
    ProgramConfig().Behaviour.DefaultAppHeight = 800;
    Shown();
    EXPECT_EQ(Get<QSpinBox>("DefaultAppWidthEdit")->value(), 380) << width;
    EXPECT_EQ(Get<QSpinBox>("DefaultAppHeightEdit")->value(), 420) << width;
    form->SaveOptions();
    const TProgramConfig saved = OnDisk();
    EXPECT_EQ(saved.Behaviour.DefaultAppWidth, 380) << width;
    EXPECT_EQ(saved.Behaviour.DefaultAppHeight, 420) << width;
  }
}

TEST_F(ProgramOptions, PredefinedSizesHoldTheConfiguredSizeFirstWhenItIsNoneOfThem) {
  struct TCase {
    int Width, Height;
    int Count;
    QString Selected;
  } cases[] = {
      {400, 600, 8, "400x600"},
      {360, 640, 7, "320x480"},
      {0, 0, 8, "380x420"},
  };
  for (const TCase &c : cases) {
    ProgramConfig().Behaviour.DefaultAppWidth = c.Width;
    ProgramConfig().Behaviour.DefaultAppHeight = c.Height;
    Shown();
    auto *sizes = Get<QComboBox>("PredefinedSizesComboBox");
    EXPECT_EQ(sizes->count(), c.Count) << c.Width;
    EXPECT_EQ(sizes->currentIndex(), 0);
    EXPECT_EQ(sizes->currentText(), c.Selected);
    EXPECT_EQ(sizes->itemText(sizes->count() - 1), "1920x900");
  }
  // Choosing a line fills both edits.
  auto *sizes = Get<QComboBox>("PredefinedSizesComboBox");
  const int line = sizes->findText("768x1024");
  sizes->setCurrentIndex(line);
  // setCurrentIndex does not emit activated, so the user's choice is signalled by hand. Only that
  // signal fills the two edits.
  emit sizes->activated(line);
  EXPECT_EQ(Get<QSpinBox>("DefaultAppWidthEdit")->value(), 768);
  EXPECT_EQ(Get<QSpinBox>("DefaultAppHeightEdit")->value(), 1024);
}

TEST_F(ProgramOptions, BrowserListMovesAndOffersOnlyTheMovesThatExist) {
  const QString a = Browser("a"), b = Browser("b"), c = Browser("c");
  // Each path once, whatever its case; order kept.
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {a, b, a.toUpper(), c};
  Shown();
  EXPECT_EQ(Lines(), QStringList({a, b, c}));
  auto *list = Get<QListWidget>("DebuggerBrowsersListBox");
  auto *up = Get<QPushButton>("UpButton");
  auto *down = Get<QPushButton>("DownButton");
  auto *remove = Get<QPushButton>("RemoveButton");
  EXPECT_FALSE(up->isEnabled() || down->isEnabled() || remove->isEnabled()) << "no selection";

  // Up is off on the first row and Down on the last. Remove is on for any selected row.
  struct TCase {
    int Row;
    bool Up, Down;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  for (const TCase &row : cases) {
    list->setCurrentRow(row.Row);
    EXPECT_EQ(up->isEnabled(), row.Up) << row.Row;
    EXPECT_EQ(down->isEnabled(), row.Down) << row.Row;
    EXPECT_TRUE(remove->isEnabled());
  }

  list->setCurrentRow(0);
  // Cleared so that only the move below can set it.
  form->BrowsersHasChanged = false;
  down->click();
  EXPECT_EQ(Lines(), QStringList({b, a, c}));
  EXPECT_EQ(list->currentRow(), 1) << "the moved line stays selected";
  EXPECT_TRUE(form->BrowsersHasChanged);
  up->click();
  // A disabled QPushButton ignores click(), so this second Up leaves the order at a, b, c.
  up->click(); // not offered on the first line
  EXPECT_EQ(Lines(), QStringList({a, b, c}));
  EXPECT_EQ(list->currentRow(), 0);

  // The save keeps the order and drops a file that is gone.
  list->setCurrentRow(2);
  up->click();
  QFile::remove(b);
  form->SaveOptions();
  EXPECT_EQ(OnDisk().Debugger.Browsers.BrowsersPaths, QStringList({a, c}));
}

TEST_F(ProgramOptions, RemovingABrowserAsksAndWritesTheConfigurationAtOnce) {
  const QString a = Browser("a"), b = Browser("b");
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {a, b};
  Shown();
  auto *list = Get<QListWidget>("DebuggerBrowsersListBox");
  list->setCurrentRow(1);
  // The answers are scripted. The No answer leaves the list and the flag untouched, and the next
  // click, answered Yes, removes row 1.
  messages.Answers = {mrNo};
  Get<QPushButton>("RemoveButton")->click();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Confirm you want to delete the selected browser?");
  EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo);
  EXPECT_EQ(Lines(), QStringList({a, b}));
  EXPECT_FALSE(form->BrowsersHasChanged);

  messages.Answers = {mrYes};
  Get<QPushButton>("RemoveButton")->click();
  EXPECT_EQ(Lines(), QStringList({a}));
  EXPECT_EQ(list->currentRow(), 0) << "the first line is selected";
  EXPECT_TRUE(form->BrowsersHasChanged);
  // The removal updates the in-memory config and the file at once, with no SaveOptions call.
  EXPECT_EQ(ProgramConfig().Debugger.Browsers.BrowsersPaths, QStringList({a}));
  EXPECT_EQ(OnDisk().Debugger.Browsers.BrowsersPaths, QStringList({a}))
      << "written without a save";
}

TEST_F(ProgramOptions, AddAndSearchAppendOnlyBrowsersNotListed) {
  const QString a = Browser("a"), b = Browser("b");
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {a};
  Shown();
  // Three answers, one per Add click: the listed path in upper case (ignored), a new path b, and
  // an empty string standing for a cancelled dialog.
  dialogs.openAnswers = {a.toUpper(), b, QString()};
  Get<QPushButton>("AddButton")->click();
  EXPECT_FALSE(form->BrowsersHasChanged) << "a listed path is ignored";
  Get<QPushButton>("AddButton")->click();
  Get<QPushButton>("AddButton")->click(); // cancelled
  EXPECT_EQ(Lines(), QStringList({a, b}));
  EXPECT_TRUE(form->BrowsersHasChanged);
  EXPECT_EQ(dialogs.acceptLabels.value(0), "Choose");

  const QString c = Browser("c");
  // Of the candidates, `a` is already listed and `c` is new, so the first search appends c only.
  // The second search finds nothing new and shows the other message.
  TProgramConfig::SetBrowserCandidates({a, c});
  form->BrowsersHasChanged = false;
  Get<QPushButton>("SearchButton")->click();
  EXPECT_EQ(Lines(), QStringList({a, b, c}));
  EXPECT_TRUE(form->BrowsersHasChanged);
  Get<QPushButton>("SearchButton")->click();
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[0].Text, "Hurray! Quenlix Mavorin found one or more new browsers!");
  EXPECT_EQ(messages.Shown[1].Text,
            "Quenlix Mavorin cannot found new browsers... Please, feel free to manually add them!");
  for (const auto &shown : messages.Shown) {
    EXPECT_EQ(shown.Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(shown.Buttons, mbOK);
  }
}

TEST_F(ProgramOptions, ClearHistoryEmptiesTheListsAtOnce) {
  auto &c = ProgramConfig();
  c.History.Searchs = {"x"};
  c.History.Replaces = {"y"};
  c.RecentFiles.RecentOpenedFiles = {"/a.mvr"};
  c.RecentFiles.FavoriteOpenedFiles = {"/b.mvr"};
  Shown();
  auto *link = Get<QLabel>("ClearHistoryLabel");
  EXPECT_TRUE(link->text().contains("Clear history"));
  // The link acts at once: all four lists are emptied in memory without a save, the recents flag
  // is set and the link text is replaced.
  emit link->linkActivated("clear");
  EXPECT_TRUE(c.History.Searchs.isEmpty());
  EXPECT_TRUE(c.History.Replaces.isEmpty());
  EXPECT_TRUE(c.RecentFiles.RecentOpenedFiles.isEmpty());
  EXPECT_TRUE(c.RecentFiles.FavoriteOpenedFiles.isEmpty());
  EXPECT_TRUE(form->RecentsHasChanged);
  EXPECT_EQ(link->text(), "History cleared!");
}

TEST_F(ProgramOptions, OnlyTheAssociationButtonThatChangesSomethingIsEnabled) {
  // Starts from the not-associated state, so the first check knows which button to expect enabled.
  TExtensionAssociation::DeassociateFileExt();
  Shown();
  auto *associate = Get<QPushButton>("AssociateFileButton");
  auto *deassociate = Get<QPushButton>("DeassociateFileButton");
  // Exactly one of the two buttons is enabled, the one that would change the current state.
  EXPECT_TRUE(associate->isEnabled());
  EXPECT_FALSE(deassociate->isEnabled());
  associate->click();
  EXPECT_TRUE(TExtensionAssociation::IsAssociated());
  EXPECT_FALSE(associate->isEnabled());
  EXPECT_TRUE(deassociate->isEnabled());
  deassociate->click();
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  EXPECT_TRUE(associate->isEnabled());
  EXPECT_FALSE(deassociate->isEnabled());
}

TEST_F(ProgramOptions, TreeNodesShowTheirPagesAndF1OpensTheirAnchors) {
  Shown();
  QTreeWidget *tree = form->Tree();
  EXPECT_EQ(tree->currentItem()->text(0), "Interface");
  // The Editor and General nodes both show page 3. F1 goes to the tree, and each node must ask for
  // exactly one help topic, its anchor in ide-options.html.
  struct TCase {
    const char *Node;
    int Page;
    const char *Help;
  } cases[] = {
      {"Interface", 0, "ide-options.html#interface-options"},
      {"Behaviour", 1, "ide-options.html#behaviour-options"},
      {"Designer", 2, "ide-options.html#designer-options"},
      {"Editor", 3, "ide-options.html#editorgeneral-options"},
      {"General", 3, "ide-options.html#editorgeneral-options"},
      {"Gutter", 4, "ide-options.html#editorgutter-options"},
      {"Debugger", 6, "ide-options.html#debugger-options"},
  };
  for (const TCase &c : cases) {
    form->SelectNode(c.Node);
    EXPECT_EQ(form->CurrentPage(), c.Page) << c.Node;
    // Cleared each round, so the check sees only this node's F1.
    help.Topics.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    QApplication::sendEvent(tree, &release);
    EXPECT_EQ(help.Topics, QStringList({c.Help})) << c.Node;
  }
  // The designer page prepares both previews the first time it shows.
  EXPECT_TRUE(form->DesignerPage(false)->PreviewActive());
  EXPECT_TRUE(form->DesignerPage(true)->PreviewActive());
}

TEST_F(ProgramOptions, SaveWhileThePanelIsTheCurrentTabSavesTheOptionsWithTheNotice) {
  // Installed so that SaveAction exists on the host.
  InstallAppCommands();
  // 12000 is within the port field's range. The check below shows that saving through the command
  // keeps it.
  ProgramConfig().Debugger.ServerPort = 12000;
  ProgramConfig().GUI.ShowHints = false;
  Shown();
  Get<QCheckBox>("ShowHintsCheckBox")->setChecked(true);
  int saves = 0;
  QObject::connect(form.get(), &TProgramOptionsDockForm::OptionsSaved, [&] { ++saves; });
  // SaveAction does not run while the panel is not the current tab of host.site.
  EXPECT_FALSE(host.Run("SaveAction")) << "not showing";
  host.site.addTab(form.get(), "Program Options");
  host.site.setCurrentWidget(form.get());
  ASSERT_TRUE(host.Run("SaveAction"));
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(OnDisk().GUI.ShowHints);
  EXPECT_EQ(OnDisk().Debugger.ServerPort, 12000);
  // After a save the notice is visible and its timer is running. Selecting another node hides it.
  EXPECT_FALSE(form->SavedNotice()->isHidden());
  EXPECT_TRUE(form->SavedNotice()->TimerActive());
  // Another page hides the notice.
  form->SelectNode("Debugger");
  EXPECT_TRUE(form->SavedNotice()->isHidden());
  // Taken out of the tab site before the fixture destroys the panel.
  host.site.removeTab(host.site.indexOf(form.get()));
}

// ---- the main window's part ------------------------------------------------------------------

namespace {

class ProgramOptionsApplied : public ::testing::Test {
protected:
  // The message and file dialog services are set before the main window exists. The window then
  // installs the options panel, which the fixture keeps as a raw pointer and never deletes.
  void SetUp() override {
    SetMessageService(&messages);
    SetFileDialogs(&dialogs);
    ProgramConfig().ResetToDefaults();
    ProgramConfig().History.SaveAppBackup = false;
    form = std::make_unique<TMvIdeMainForm>();
    SetMainHost(form.get());
    form->BuildImages(false);
    form->resize(1280, 800);
    form->show();
    panel = form->InstallProgramOptions();
  }
  void TearDown() override { Mavorin::Test::EndMainForm(form); }

  Mavorin::Test::TempHome home;
  TempDir dir;
  TScriptedMessages messages;
  Mavorin::Test::TFakeFileDialogs dialogs;
  std::unique_ptr<TMvIdeMainForm> form;
  TProgramOptionsDockForm *panel = nullptr;
};

} // namespace

TEST_F(ProgramOptionsApplied, ProgramOptionsCommandShowsThePanelAtItsFirstPage) {
  QAction *command = form->Action("ProgramOptionsAction");
  ASSERT_TRUE(command->isEnabled());
  // Set on purpose, to show that the command resets the flag each time it shows the panel.
  panel->BrowsersHasChanged = true;
  command->trigger();
  EXPECT_EQ(form->DockSite()->currentWidget(), panel);
  EXPECT_EQ(form->DockSite()->tabText(form->DockSite()->currentIndex()), "Program Options");
  EXPECT_EQ(panel->objectName(), "ProgramOptionsDockPanel");
  EXPECT_FALSE(panel->BrowsersHasChanged);
  EXPECT_EQ(panel->Tree()->currentItem()->text(0), "Interface");
  // Shown again: the page chosen stays.
  panel->SelectNode("Debugger");
  command->trigger();
  // A second trigger keeps the page the user chose, here pgDebugger.
  EXPECT_EQ(panel->CurrentPage(), TProgramOptionsDockForm::pgDebugger);
}

TEST_F(ProgramOptionsApplied, ASaveReachesTheOpenDesignersAndEditorsAndConsumesTheFlags) {
  InstallAppCommands();
  TAppModule *app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", dir.Path()));
  ASSERT_NE(app, nullptr);
  auto *view = dynamic_cast<TAppViewDesignerModule *>(app->ViewsList.front().get());
  ASSERT_NE(view, nullptr);
  // The surface is created so the designer's settings exist to be read after the update.
  view->DockPanel()->EnsureSurface();
  auto *designer = qobject_cast<TViewDesignerForm *>(view->DesignerForm());
  ASSERT_NE(designer, nullptr);
  TCodeEditorModule *editor = CodeEditorsModule().CreateNewJsEditor();
  ASSERT_NE(editor, nullptr);
  QsciScintilla *scintilla = editor->CodeEditorForm()->Editor();

  form->Action("ProgramOptionsAction")->trigger();
  ASSERT_EQ(form->DockSite()->currentWidget(), panel);
  // The saved values: the light designer's colour and grid, the light editor's tab width.
  ProgramConfig().Designer.DesignerColor = 0x00112233;
  ProgramConfig().Designer.Grid.ColumnSize = 17;
  ProgramConfig().EditorGeneral.TabWidth = 7;
  ProgramConfig().EditorGutter.ZeroStart = true;
  ProgramConfig().EditorGutter.LeadingZeros = true;
  // A limit of 1 with three entries makes the update trim the history to its first entry, {"a"}.
  ProgramConfig().History.MaxSearchs = 1;
  ProgramConfig().History.Searchs = {"a", "b", "c"};
  panel->RecentsHasChanged = true;
  panel->BrowsersHasChanged = true;
  // Called directly instead of through SaveOptions. It pushes the configuration to the open
  // designer and editor, clears both flags and asks nothing, because the theme did not change.
  form->UpdateProgramOptionsAfterSave(*panel);

  const TSurfaceSettings &settings = designer->Surface()->Settings();
  EXPECT_EQ(settings.DesignerColor, QColor(0x33, 0x22, 0x11));
  EXPECT_EQ(settings.ColumnSize, 17);
  EXPECT_EQ(scintilla->tabWidth(), 7);
  // With ZeroStart and LeadingZeros both on, the gutter's first line reads "00".
  EXPECT_EQ(editor->CodeEditorForm()->GutterLineText(0), "00");
  EXPECT_EQ(ProgramConfig().History.Searchs, QStringList({"a"})) << "history fixed";
  EXPECT_FALSE(panel->RecentsHasChanged);
  EXPECT_FALSE(panel->BrowsersHasChanged);
  EXPECT_TRUE(messages.Shown.isEmpty()) << "the theme did not change";
}

TEST_F(ProgramOptionsApplied, AnotherThemeAsksToRestartAndYesClosesTheWindowForTheRestart) {
  form->Action("ProgramOptionsAction")->trigger();
  panel->Control<QRadioButton>("DarkThemeRadioButton")->setChecked(true);
  // Answering No leaves the window open and requests no restart, even after queued events run.
  messages.Answers = {mrNo};
  panel->SaveOptions();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text,
            "The interface option theme require to restart the program, do you want to restart now?");
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbYes);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->RestartRequested());

  // Yes, but an open document refuses the close: no restart.
  bool documentsAgree = false;
  // A close query that returns false vetoes the close. The Yes answer then restarts nothing.
  form->AddCloseQuery([&] { return documentsAgree; });
  messages.Answers = {mrYes};
  panel->SaveOptions();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->RestartRequested());

  documentsAgree = true;
  messages.Answers = {mrYes};
  panel->SaveOptions();
  // The close is queued, so the window is still visible right after the save. Only processEvents
  // closes it and sets RestartRequested, and by then the file already holds the dark theme.
  EXPECT_TRUE(form->isVisible()) << "the close waits until the save is done";
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->RestartRequested());
  EXPECT_TRUE(OnDisk().GUI.DarkTheme);

  // The same theme as the running one asks nothing.
  messages.Shown.clear();
  // Light is still the running theme, since no restart happened, so saving it asks nothing.
  panel->Control<QRadioButton>("LightThemeRadioButton")->setChecked(true);
  panel->SaveOptions();
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// Changed program options are asked about at exit as a modified document is: Yes saves (without
// applying them to the closing windows: no restart question), No drops them, Cancel stays; a
// save that fails is shown and stays. Options that are unchanged, changed back, or changed by
// what acts at once ask nothing.
TEST_F(ProgramOptionsApplied, UnsavedOptionsAreAskedAboutAtExit) {
  // The window is shown again before each close, because a close that succeeds hides it. close()
  // returns true when the window actually closed.
  const auto closes = [&] {
    form->show();
    return form->close();
  };
  EXPECT_TRUE(closes()) << "never shown: nothing to ask";
  EXPECT_TRUE(messages.Shown.isEmpty());

  form->Action("ProgramOptionsAction")->trigger();
  EXPECT_TRUE(closes()) << "shown but unchanged";
  auto *hints = panel->Control<QCheckBox>("ShowHintsCheckBox");
  hints->setChecked(false);
  hints->setChecked(true);
  // Turning the box off and on again leaves nothing unsaved, so the close asks nothing.
  EXPECT_TRUE(closes()) << "changed back";
  // The removal of a browser acts at once.
  const QString a = dir.File("a"), b = dir.File("b");
  WriteBytes(a, "#!/bin/sh\n");
  WriteBytes(b, "#!/bin/sh\n");
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {a, b};
  // Reloads the panel so it lists the two new browsers. The removal answered Yes writes the file
  // at once, so the close that follows asks nothing.
  panel->LoadOptions();
  panel->Control<QListWidget>("DebuggerBrowsersListBox")->setCurrentRow(0);
  messages.Answers = {mrYes};
  panel->Control<QPushButton>("RemoveButton")->click();
  messages.Shown.clear();
  EXPECT_TRUE(closes()) << "a removed browser is saved already";
  EXPECT_TRUE(messages.Shown.isEmpty());

  // Cancel: the window stays, the panel in front, nothing written.
  hints->setChecked(false);
  panel->Control<QRadioButton>("DarkThemeRadioButton")->setChecked(true);
  // No tab is current before the close, so the check after Cancel shows that Cancel brought the
  // panel to the front.
  form->DockSite()->setCurrentIndex(-1);
  messages.Answers = {mrCancel};
  EXPECT_FALSE(closes());
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text,
            "The program options are modified. Do you want to save the changes?");
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);
  EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
  EXPECT_EQ(form->DockSite()->currentWidget(), panel);
  // Cancel wrote nothing: ShowHints is still true both in memory and on disk.
  EXPECT_TRUE(ProgramConfig().GUI.ShowHints);
  EXPECT_TRUE(OnDisk().GUI.ShowHints);

  // Yes, on a full disk: the failure is shown, the window stays, the changes are still unsaved.
  messages.Shown.clear();
  messages.Answers = {mrYes};
  {
    // The size limit lasts only inside this block. Messages.Shown then holds the question at [0]
    // and the save error at [1].
    Mavorin::Test::FileSizeLimit full(1000);
    EXPECT_FALSE(closes());
  }
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[1].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(OnDisk().GUI.ShowHints);
  EXPECT_TRUE(panel->HasUnsavedChanges());

  // No: closes with the configuration as it was.
  messages.Shown.clear();
  messages.Answers = {mrNo};
  // No closes the window and writes nothing, so the file still has hints on and the dark theme
  // off.
  EXPECT_TRUE(closes());
  EXPECT_EQ(messages.Shown.size(), 1);
  EXPECT_TRUE(OnDisk().GUI.ShowHints);
  EXPECT_FALSE(OnDisk().GUI.DarkTheme);

  // Yes: saved, and the theme change asks for no restart at exit.
  messages.Shown.clear();
  messages.Answers = {mrYes};
  // Yes writes both changes and shows only the question. No restart question is asked and no
  // restart is requested, and nothing is left unsaved.
  EXPECT_TRUE(closes());
  EXPECT_EQ(messages.Shown.size(), 1);
  EXPECT_FALSE(OnDisk().GUI.ShowHints);
  EXPECT_TRUE(OnDisk().GUI.DarkTheme);
  EXPECT_FALSE(form->RestartRequested());
  EXPECT_FALSE(panel->HasUnsavedChanges());
}
