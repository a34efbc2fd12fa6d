// The themed pages of the program options panel (designer, editor, gutter): every setting goes
// through the controls and back unchanged (one beyond a field's range shown clamped into it),
// position-coded lists store the line position, the dark pages' names carry their prefix, and the
// designer preview follows the designer controls once it is prepared.
#include "controls/ctl_pushbutton.h"
#include "designer/surface/designsurface.h"
#include "ide/programoptionspages.h"
#include "project/viewdesigner.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using namespace Mavorin::Shared;

namespace {

// Every setting of a settings object as text, by its path.
class TCollect : public IConfigVisitor {
public:
  // Keyed by dotted path, such as "Designer.Grid.Color". Because QMap keeps its keys sorted,
  // comparing two collections compares every key and value, and a failing EXPECT_EQ prints both
  // maps.
  QMap<QString, QString> Values;
  void Int(const char *name, int &value, int) override { Put(name, QString::number(value)); }
  void Int64(const char *name, qint64 &value, qint64) override {
    Put(name, QString::number(value));
  }
  // A flag becomes "true" or "false", so a flipped flag shows up as a plain text difference
  // between two maps.
  void Bool(const char *name, bool &value, bool) override { Put(name, value ? "true" : "false"); }
  void Str(const char *name, QString &value, const QString &) override { Put(name, value); }
  void Double(const char *name, double &value, double) override {
    Put(name, QString::number(value));
  }
  // A list is flattened into one string joined by '|', so a change in order or content changes the
  // text.
  void List(const char *name, QStringList &value) override { Put(name, value.join('|')); }
  // Nested objects extend the prefix while they describe themselves. The outer prefix is then
  // restored, so sibling objects do not inherit it. For example, "Designer" followed by a nested
  // "Grid" yields keys such as "Designer.Grid.RowSize".
  void Object(const char *name, TConfigObject &object) override {
    const QString outer = prefix_;
    prefix_ += QLatin1String(name) + QLatin1Char('.');
    object.Describe(*this);
    prefix_ = outer;
  }
  // Secrets are skipped, so they never enter the map and take no part in any comparison.
  void Secret(const char *, QString &) override {}

private:
  void Put(const char *name, const QString &value) { Values.insert(prefix_ + name, value); }
  QString prefix_;
};

// One theme's settings of the three pages, at their defaults.
struct TConfigs {
  // Resetting puts every field at its theme's default. Two fresh TConfigs of the same theme
  // therefore yield equal Values(), and tests rely on that as the untouched baseline.
  explicit TConfigs(bool dark) : Designer(dark), General(dark), Gutter(dark) {
    Designer.ResetToDefaults();
    General.ResetToDefaults();
    Gutter.ResetToDefaults();
  }
  // One visitor walks all three objects under distinct prefixes, so equal setting names on
  // different pages cannot collide in the map.
  QMap<QString, QString> Values() {
    TCollect c;
    c.Object("Designer", Designer);
    c.Object("EditorGeneral", General);
    c.Object("EditorGutter", Gutter);
    return c.Values;
  }
  TDesignerConfig Designer;
  TEditorGeneralConfig General;
  TEditorGutterConfig Gutter;
};

// The three pages of one theme, shown in one window.
struct TThemePages {
  // The pages are parented to Host, which owns and deletes them. Dark and Host are declared before
  // the page pointers, so Host is already constructed when its address is passed here. Reordering
  // those members would hand the pages an unconstructed parent.
  explicit TThemePages(bool dark)
      : Dark(dark), Designer(new TDesignerOptionsPage(dark, &Host)),
        General(new TEditorGeneralOptionsPage(dark, &Host)),
        Gutter(new TEditorGutterOptionsPage(dark, &Host)) {
    // The window is shown so that focus and keyboard input used by the tests can reach the
    // controls.
    Host.resize(900, 700);
    Host.show();
  }
  void Load(const TConfigs &c) {
    Designer->LoadOptions(c.Designer);
    General->LoadOptions(c.General);
    Gutter->LoadOptions(c.Gutter);
  }
  void Save(TConfigs &c) const {
    Designer->SaveOptions(c.Designer);
    General->SaveOptions(c.General);
    Gutter->SaveOptions(c.Gutter);
  }
  // On dark pages every object name carries a "Dark" prefix, so "GridStyleComboBox" is looked up
  // as "DarkGridStyleComboBox". A miss is reported with the bare name, but null is still returned,
  // so a caller that dereferences the result must assert first.
  template <class W> W *Find(const char *name) const {
    W *w = Host.findChild<W *>((Dark ? QStringLiteral("Dark") : QString()) + QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // This returns null until the designer page has prepared its preview, which is what tests use to
  // tell the two states apart.
  TDesignSurface *Surface() const { return Host.findChild<TDesignSurface *>(); }

  bool Dark;
  QWidget Host;
  TDesignerOptionsPage *Designer;
  TEditorGeneralOptionsPage *General;
  TEditorGutterOptionsPage *Gutter;
};

// A font family that is installed, or a made-up name when the font list is empty.
QString InstalledFamily() {
  // The one preferred family is taken when installed; otherwise the first listed family is used.
  // This keeps the choice stable on machines that have it.
  const QStringList families = QFontDatabase::families();
  if (families.contains(QStringLiteral("DejaVu Sans")))
    return QStringLiteral("DejaVu Sans");
  return families.isEmpty() ? QStringLiteral("Made Up Sans") : families.first();
}

// Settings that differ from both themes' defaults, within the controls' ranges.
void SetOtherValues(TConfigs &c) {
  // Every value here must differ from both themes' defaults. The round-trip test treats any
  // setting equal to its default as a control that was never proven to take part.
  TDesignerConfig &d = c.Designer;
  d.DesignerColor = 0x112233;
  d.ViewColor = clBtnFace; // a system colour is held as it is
  d.GuidesColor = 0x778899;
  d.Grid.Color = 0x0a0b0c;
  d.Grid.Style = 3;
  d.Grid.ColumnSize = 16;
  d.Grid.RowSize = 12;
  d.Grid.Visible = false;
  d.Grid.SnapToGrid = false;
  d.HandlingControl.PenColor = 0x010203;
  d.HandlingControl.BrushColor = 0x040506;
  d.HandlingControls.PenColor = 0x070809;
  d.HandlingControls.BrushColor = 0x0d0e0f;

  TEditorGeneralConfig &g = c.General;
  g.AutoIndent = false;
  g.DragDropEditing = true;
  g.ShowSpecialChars = true;
  g.TabToSpaces = false;
  g.TrimTrailingSpaces = false;
  g.GroupUndo = false;
  g.FontName = QStringLiteral("No Such Mono 7"); // not installed: kept by name
  g.FontSize = 14;
  g.FontQuality = 2;
  g.TabWidth = 4;
  g.LineSpace = 3;
  g.BgColor = 0x101010;
  g.FgColor = 0x202020;
  g.SelectionBgColor = 0x303030;
  g.SelectionFgColor = 0x404040;
  g.ActiveLineColor = 0x505050;
  g.OpenCharsBgColor = 0x606060;
  g.OpenCharsFgColor = 0x707070;
  g.SelectionMode = 2;
  g.SwitchToColumnMode = false;
  g.InsertCaret = 3;
  g.OverwriteCaret = 1;
  // Not on the page: saving must leave them alone.
  g.Wordwrap = true;
  g.UseInSearchRegExp = true;
  g.UseInSearchWholeWord = true;
  g.UseInSearchMatchCase = true;

  TEditorGutterConfig &u = c.Gutter;
  u.Visible = false;
  u.BgColor = 0x111111;
  u.FgColor = 0x222222;
  u.FontName = InstalledFamily();
  u.FontSize = 12;
  u.Autosize = false;
  u.ZeroStart = true;
  u.DigitCount = 5;
  u.BorderColor = 0x333333;
  u.BorderStyle = 2;
  u.LineNumbers = false;
  u.LeadingZeros = true;
  u.GradientEndColor = 0x444444;
  u.GradientStartColor = 0x555555;
}

// These settings are set by SetOtherValues but have no control. Expectations take their defaults
// instead, and they are excluded from the "every setting changed" check.
const QStringList kNotOnThePages = {"EditorGeneral.Wordwrap", "EditorGeneral.UseInSearchRegExp",
                                    "EditorGeneral.UseInSearchWholeWord",
                                    "EditorGeneral.UseInSearchMatchCase"};

// Each test gets its own TempHome member, constructed before the test body and destroyed after it.
class ProgramOptionsPages : public ::testing::TestWithParam<bool> {
protected:
  Mavorin::Test::TempHome home;
};

// false runs the light pages and true the dark ones; the name generator gives each instance a
// readable Light or Dark suffix.
INSTANTIATE_TEST_SUITE_P(Themes, ProgramOptionsPages, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

// The configs are loaded from one object and saved into a fresh default one. Any field the pages
// do not write therefore keeps its default in saved, which is why the settings that are not on the
// pages are expected at their defaults.
TEST_P(ProgramOptionsPages, EverySettingGoesThroughTheControlsAndBack) {
  const bool dark = GetParam();
  TThemePages pages(dark);
  TConfigs source(dark);
  SetOtherValues(source);
  TConfigs saved(dark);
  pages.Load(source);
  pages.Save(saved);

  QMap<QString, QString> expected = source.Values();
  const QMap<QString, QString> untouched = TConfigs(dark).Values();
  for (const QString &key : kNotOnThePages)
    expected[key] = untouched.value(key);
  EXPECT_EQ(saved.Values(), expected);
  // Every setting of the pages was changed by the source, so each control took part.
  QMap<QString, QString> same;
  // This collects every on-page key whose source value equals the default. Such a key would pass
  // the round trip even if its control ignored it, so the list must be empty.
  for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    if (!kNotOnThePages.contains(it.key()) && untouched.value(it.key()) == it.value())
      same.insert(it.key(), it.value());
  EXPECT_TRUE(same.isEmpty()) << same.keys().join(", ").toStdString();
}

// A value beyond a field's range is shown clamped into it and saved back unchanged until the field
// itself changes.
TEST_P(ProgramOptionsPages, ValuesBeyondARangeAreShownClampedAndSavedUnchanged) {
  const bool dark = GetParam();
  // field returns a reference, so one lambda both writes the source config and reads the saved
  // one.
  struct TCase {
    const char *control;
    std::function<int &(TConfigs &)> field;
    int stored, shown;
  };
  // Stored is the out-of-range value put into the config, and shown is what the spin box displays.
  // For example, a font size of 200 shows as 99. Gutter font size 6 sits at the minimum and must
  // show unchanged.
  const TCase cases[] = {
      {"GridColumnSizeEdit", [](TConfigs &c) -> int & { return c.Designer.Grid.ColumnSize; }, 1, 2},
      {"GridRowSizeEdit", [](TConfigs &c) -> int & { return c.Designer.Grid.RowSize; }, 0, 2},
      {"EditorFontSizeEdit", [](TConfigs &c) -> int & { return c.General.FontSize; }, 200, 99},
      {"EditorFontSizeEdit", [](TConfigs &c) -> int & { return c.General.FontSize; }, 5, 6},
      {"EditorTabWidthEdit", [](TConfigs &c) -> int & { return c.General.TabWidth; }, 0, 1},
      {"EditorLineSpacingEdit", [](TConfigs &c) -> int & { return c.General.LineSpace; }, -1, 0},
      {"EditorLineSpacingEdit", [](TConfigs &c) -> int & { return c.General.LineSpace; }, 100, 99},
      {"GutterDigitCountEdit", [](TConfigs &c) -> int & { return c.Gutter.DigitCount; }, 0, 1},
      {"GutterFontSizeEdit", [](TConfigs &c) -> int & { return c.Gutter.FontSize; }, 21, 20},
      {"GutterFontSizeEdit", [](TConfigs &c) -> int & { return c.Gutter.FontSize; }, 6, 6},
  };
  // One set of pages serves all cases, so each Load must fully replace whatever the previous case
  // left in the controls.
  TThemePages pages(dark);
  for (const TCase &c : cases) {
    TConfigs source(dark);
    c.field(source) = c.stored;
    pages.Load(source);
    QSpinBox *spin = pages.Find<QSpinBox>(c.control);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), c.shown) << c.control << " " << c.stored;
    TConfigs saved(dark);
    pages.Save(saved);
    EXPECT_EQ(c.field(saved), c.stored) << c.control << " " << c.stored;
    // Step one away from the shown value while staying in range. For example, 99 at the maximum
    // goes to 98, and 2 goes to 3.
    const int other = c.shown == spin->maximum() ? c.shown - 1 : c.shown + 1;
    // Moving away and back leaves the control showing what Load showed, and the stored value is
    // still saved. Keeping the stored value depends on the shown value matching the loaded one,
    // not on whether any edit happened.
    spin->setValue(other);
    spin->setValue(c.shown);
    pages.Save(saved);
    EXPECT_EQ(c.field(saved), c.stored) << "changed back: " << c.control << " " << c.stored;
    // A real change to the field saves the control's own value instead of the stored one.
    spin->setValue(other);
    pages.Save(saved);
    EXPECT_EQ(c.field(saved), other) << "changed: " << c.control << " " << c.stored;
  }
}

TEST_P(ProgramOptionsPages, PositionCodedListsStoreTheLinePosition) {
  const bool dark = GetParam();
  struct TCase {
    const char *control;
    std::function<int &(TConfigs &)> field;
    QStringList lines;
  };
  // Both caret combo boxes offer the same four lines.
  const QStringList carets = {"Vertical", "Horizontal", "Half block", "Block"};
  const TCase cases[] = {
      {"GridStyleComboBox",
       [](TConfigs &c) -> int & { return c.Designer.Grid.Style; },
       {"Dot", "Line", "Horizontal line", "Vertical line"}},
      {"EditorFontSmoothingComboBox",
       [](TConfigs &c) -> int & { return c.General.FontQuality; },
       {"None", "Antialiased", "Cleartype"}},
      {"EditorSelModeComboBox",
       [](TConfigs &c) -> int & { return c.General.SelectionMode; },
       {"Normal", "Line", "Column"}},
      {"EditorInsertCaretComboBox", [](TConfigs &c) -> int & { return c.General.InsertCaret; },
       carets},
      {"EditorOverwriteCaretComboBox",
       [](TConfigs &c) -> int & { return c.General.OverwriteCaret; }, carets},
      {"GutterBorderStyleComboBox",
       [](TConfigs &c) -> int & { return c.Gutter.BorderStyle; },
       {"None", "Middle", "Right"}},
  };
  TThemePages pages(dark);
  for (const TCase &c : cases) {
    QComboBox *combo = pages.Find<QComboBox>(c.control);
    ASSERT_NE(combo, nullptr);
    QStringList lines;
    // The item texts are read in order because the stored number is the line's position in this
    // list, not its text.
    for (int i = 0; i < combo->count(); ++i)
      lines << combo->itemText(i);
    EXPECT_EQ(lines, c.lines) << c.control;
    const int n = static_cast<int>(c.lines.size());
    for (int position = 0; position < n; ++position) {
      TConfigs source(dark);
      c.field(source) = position;
      pages.Load(source);
      EXPECT_EQ(combo->currentText(), c.lines[position]) << c.control;
      // Select the next line, wrapping around. With three lines, position 2 becomes 0, so the
      // saved value always differs from the loaded one and proves the combo's index was written
      // back.
      combo->setCurrentIndex((position + 1) % n);
      TConfigs saved(dark);
      pages.Save(saved);
      EXPECT_EQ(c.field(saved), (position + 1) % n) << c.control;
    }
    // A position without a line selects none and is kept.
    TConfigs source(dark);
    // Position 9 lies past the end of every list here, the longest of which has four lines.
    c.field(source) = 9;
    pages.Load(source);
    EXPECT_EQ(combo->currentIndex(), -1) << c.control;
    TConfigs saved(dark);
    pages.Save(saved);
    EXPECT_EQ(c.field(saved), 9) << c.control;
  }
}

TEST_P(ProgramOptionsPages, NamesCaptionsAndLabels) {
  const bool dark = GetParam();
  // The light pages are always built as the reference. When the parameter is false, themed is
  // light too, and the expected names equal the light names unchanged.
  TThemePages light(false), themed(dark);
  // The preview is prepared on both so its widget, SampleResizer, is among the counted names.
  themed.Designer->PreparePreview();
  light.Designer->PreparePreview();
  QStringList lightNames, themedNames;
  // Unnamed widgets and Qt's internal "qt_" children are left out, so only names the pages assign
  // are compared.
  for (QWidget *w : light.Host.findChildren<QWidget *>())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
      lightNames << w->objectName();
  for (QWidget *w : themed.Host.findChildren<QWidget *>())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
      themedNames << w->objectName();
  EXPECT_TRUE(lightNames.contains("GridColorColorBox"));
  EXPECT_TRUE(lightNames.contains("SampleResizer"));
  QStringList expected;
  for (const QString &name : lightNames)
    expected << (dark ? "Dark" + name : name);
  lightNames.sort();
  expected.sort();
  themedNames.sort();
  EXPECT_EQ(themedNames, expected);
  // 13 + 1 + 22 + 14 makes 50 named widgets.
  EXPECT_EQ(lightNames.size(), 13 + 1 + 22 + 14); // designer, preview, editor, gutter

  // Every field sits behind its label and is named for a screen reader.
  for (QLabel *label : themed.Host.findChildren<QLabel *>()) {
    EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
  }
  for (QWidget *w : themed.Host.findChildren<QWidget *>()) {
    // Fields are buttons, combo boxes and spin boxes. Children of a combo box or spin box are
    // skipped, since those are the composite widget's own parts rather than page fields.
    const bool field = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                       qobject_cast<QAbstractSpinBox *>(w);
    if (field && !w->objectName().startsWith("qt_") && w->parent() &&
        !qobject_cast<QComboBox *>(w->parent()) && !qobject_cast<QAbstractSpinBox *>(w->parent())) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
  }
  EXPECT_EQ(themed.Find<QCheckBox>("GridVisibleCheckBox")->text(), "Visible grid (recommended)");
  EXPECT_EQ(themed.Find<QPushButton>("EditorGutterBorderColor")->accessibleName(), "Gutter border");
}

// Answers the colour dialog the next colour button opens with `color`.
void AnswerColorDialog(const QColor &color) {
  // click() on a colour button opens a modal dialog with its own event loop. This zero-delay timer
  // fires inside that loop, finds the dialog as the active modal widget, sets the colour and
  // accepts. It must therefore be queued before the click. The ASSERT there returns only from the
  // lambda.
  QTimer::singleShot(0, [color] {
    auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(color);
    dialog->accept();
  });
}

TEST_P(ProgramOptionsPages, ThePreviewShowsTheSettingsAndFollowsTheControls) {
  const bool dark = GetParam();
  TThemePages pages(dark);
  TConfigs source(dark);
  SetOtherValues(source);
  // The grid is made visible so the preview's GridVisible starts true and the later unchecking can
  // be observed.
  source.Designer.Grid.Visible = true;
  pages.Load(source);
  EXPECT_FALSE(pages.Designer->PreviewActive());
  EXPECT_EQ(pages.Surface(), nullptr);
  // Before the preview is prepared a change reaches nothing (and breaks nothing).
  pages.Find<QComboBox>("GridStyleComboBox")->setCurrentIndex(0);

  // Preparing reads the controls' current state, so the Dot style chosen above replaces the loaded
  // style 3, as the Dot expected below shows.
  pages.Designer->PreparePreview();
  ASSERT_TRUE(pages.Designer->PreviewActive());
  TDesignSurface *surface = pages.Surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->objectName(), dark ? "DarkSampleResizer" : "SampleResizer");
  const auto &controls = surface->View()->Controls();
  ASSERT_EQ(controls.size(), 2u);
  // The two sample buttons have the same size, with the second placed 60 pixels below the first.
  const QRect expectedRects[] = {{20, 20, 120, 40}, {20, 80, 120, 40}};
  for (size_t i = 0; i < 2; ++i) {
    auto *button = dynamic_cast<TPushButtonControl *>(controls[i].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text(), "Sample button");
    EXPECT_EQ(TDesignSurface::AbsoluteRect(*button), expectedRects[i]);
  }
  EXPECT_EQ(surface->Selection().size(), 2);

  // What the controls hold now is saved and converted with FromConfig, so the surface is compared
  // against the same conversion the page uses.
  TDesignerConfig shown(dark);
  shown.ResetToDefaults();
  pages.Designer->SaveOptions(shown);
  const TSurfaceSettings want = TSurfaceSettings::FromConfig(shown);
  const TSurfaceSettings &s = surface->Settings();
  EXPECT_EQ(s.DesignerColor, want.DesignerColor);
  // The stored 0x112233 appears as red 0x33, green 0x22, blue 0x11: the low byte of the
  // configuration value is red.
  EXPECT_EQ(s.DesignerColor, QColor(0x33, 0x22, 0x11));
  EXPECT_EQ(s.GridColor, want.GridColor);
  EXPECT_EQ(s.GridStyle, TSurfaceSettings::TGridStyle::Dot);
  EXPECT_TRUE(s.GridVisible);
  EXPECT_FALSE(s.SnapToGrid);
  EXPECT_EQ(s.ColumnSize, 16);
  EXPECT_EQ(s.RowSize, 12);
  // This comes from HandlingControls.PenColor 0x070809, read with the same low-byte-red order.
  EXPECT_EQ(s.MultiPenColor, QColor(0x09, 0x08, 0x07));

  // Every designer control reaches the preview at once.
  pages.Find<QComboBox>("GridStyleComboBox")->setCurrentIndex(2);
  EXPECT_EQ(surface->Settings().GridStyle, TSurfaceSettings::TGridStyle::HorizontalLine);
  pages.Find<QCheckBox>("GridVisibleCheckBox")->setChecked(false);
  EXPECT_FALSE(surface->Settings().GridVisible);
  pages.Find<QCheckBox>("GridSnapCheckBox")->setChecked(true);
  EXPECT_TRUE(surface->Settings().SnapToGrid);
  pages.Find<QSpinBox>("GridColumnSizeEdit")->setValue(24);
  EXPECT_EQ(surface->Settings().ColumnSize, 24);

  AnswerColorDialog(QColor(0x12, 0x34, 0x56));
  pages.Find<QPushButton>("DesignerColorColorBox")->click();
  EXPECT_EQ(surface->Settings().DesignerColor, QColor(0x12, 0x34, 0x56));
  // Off the sample buttons the preview is painted in the designer colour.
  EXPECT_EQ(surface->Render(QRect(0, 0, 10, 10)).pixelColor(3, 3), QColor(0x12, 0x34, 0x56));
  TDesignerConfig saved(dark);
  pages.Designer->SaveOptions(saved);
  // Saving reverses the order: red 0x12, green 0x34, blue 0x56 is stored with red in the low byte.
  EXPECT_EQ(saved.DesignerColor, 0x563412); // stored as the configuration's colour value

  AnswerColorDialog(QColor(0xaa, 0x00, 0x00));
  pages.Find<QPushButton>("DesignerGuidesColorColorBox")->click();
  EXPECT_EQ(surface->Settings().GuidesColor, QColor(0xaa, 0x00, 0x00));
  AnswerColorDialog(QColor(0x00, 0xbb, 0x00));
  pages.Find<QPushButton>("GridColorColorBox")->click();
  EXPECT_EQ(surface->Settings().GridColor, QColor(0x00, 0xbb, 0x00));

  // A handle colour of the single selection shows on one selected button, of the multiple
  // selection on both.
  AnswerColorDialog(QColor(0x00, 0x00, 0xcc));
  // Changing the single-selection colour leaves one button selected so that colour is visible; the
  // multiple-selection colour then selects both again.
  pages.Find<QPushButton>("HandlingControlPenColorBox")->click();
  EXPECT_EQ(surface->Settings().SinglePenColor, QColor(0x00, 0x00, 0xcc));
  EXPECT_EQ(surface->Selection().size(), 1);
  AnswerColorDialog(QColor(0x00, 0xdd, 0xdd));
  pages.Find<QPushButton>("HandlingControlsBrushColorBox")->click();
  EXPECT_EQ(surface->Settings().MultiBrushColor, QColor(0x00, 0xdd, 0xdd));
  EXPECT_EQ(surface->Selection().size(), 2);

  // Loading again reaches the prepared preview; preparing again adds nothing.
  pages.Load(TConfigs(dark));
  EXPECT_EQ(surface->Settings().DesignerColor,
            TSurfaceSettings::FromConfig(TConfigs(dark).Designer).DesignerColor);
  // A second PreparePreview keeps the same surface and its two buttons rather than building
  // another.
  pages.Designer->PreparePreview();
  EXPECT_EQ(surface->View()->Controls().size(), 2u);
  EXPECT_EQ(pages.Surface(), surface);
}

TEST_P(ProgramOptionsPages, AGridSizeBelowTwoIsRaisedToTwoWhileTyped) {
  const bool dark = GetParam();
  TThemePages pages(dark);
  pages.Load(TConfigs(dark));
  pages.Designer->PreparePreview();
  TDesignSurface *surface = pages.Surface();
  QSpinBox *rows = pages.Find<QSpinBox>("GridRowSizeEdit");
  ASSERT_NE(rows, nullptr);

  // Focus and select-all make the typed text replace the current value.
  rows->setFocus();
  rows->selectAll();
  // While "1" is still being typed, the preview never receives a size below two.
  QTest::keyClicks(rows, "1");
  EXPECT_GE(surface->Settings().RowSize, 2); // the preview never takes it
  // Return commits the text, which is raised to 2 in both the value and the displayed text.
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(rows->value(), 2);
  EXPECT_EQ(rows->text(), "2");
  EXPECT_EQ(surface->Settings().RowSize, 2);

  rows->selectAll();
  // A valid value reaches the preview while it is typed, before any Return.
  QTest::keyClicks(rows, "16");
  EXPECT_EQ(surface->Settings().RowSize, 16);

  // Setting 1 from code is also raised to 2. Unlike the clamped load in the range test, the field
  // itself changed here, so the raised 2 is what gets saved.
  rows->setValue(1);
  EXPECT_EQ(rows->value(), 2);
  EXPECT_EQ(surface->Settings().RowSize, 2);
  TDesignerConfig saved(dark);
  pages.Designer->SaveOptions(saved);
  EXPECT_EQ(saved.Grid.RowSize, 2);
}

} // namespace
