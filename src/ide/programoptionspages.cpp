/*
 * Builds the designer, editor-general and editor-gutter option pages, one instance per theme, and
 * the colour button and sample view they use. TPageBuilder creates each control and records a
 * loader and a saver for it in the page's TOptionBindings, so a page's LoadOptions and SaveOptions
 * only run those pairs against its configuration struct, in the order the controls were made. The
 * designer page also hosts a preview: a design surface over a TSamplePreviewView with two sample
 * buttons. The preview is created only by PreparePreview and is redrawn by ApplyPreview from a
 * temporary configuration filled from the controls, so the preview shows unsaved values.
 */
#include "ide/programoptionspages.h"

#include "controls/ctl_pushbutton.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/services/ideservices.h"
#include "designer/surface/designsurface.h"
#include "project/viewdesigner.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>

namespace Mavorin::Ide {

using Shared::TGraphicUtils;
using Shared::Tr;

// A push button that holds a colour value of the configuration (a platform colour, system
// colours included) and shows it as a swatch beside its HTML text; a click opens the colour
// dialog and, on OK, takes the chosen colour and calls OnPicked.
class TOptionsColorButton : public QPushButton {
public:
  // Starts at black, so the swatch and text are valid before any configuration is loaded.
  explicit TOptionsColorButton(QWidget *parent = nullptr) : QPushButton(parent) {
    setMinimumWidth(130);
    connect(this, &QPushButton::clicked, this, [this] { Designtime::guarded([this] { Pick(); }); });
    SetValue(Shared::clBlack);
  }

  int Value() const { return value_; }
  void SetValue(int value) {
    value_ = value;
    // One HTML string fills the swatch and is also the button's text and accessible description.
    const QString html = TGraphicUtils::ColorToHtml(value);
    QPixmap swatch(28, 14);
    swatch.fill(QColor(html));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the outline inside
    // the 28 by 14 pixmap; the outline uses the text colour so it shows on either theme.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting is finished before the pixmap is given to QIcon.
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setText(html);
    setAccessibleDescription(html);
  }

  // Called only after a pick in the dialog, never from SetValue, so loading the options does not
  // set it off.
  std::function<void()> OnPicked;

private:
  // The dialog edits html in place. When PickColor returns false, the value and the swatch stay as
  // they were and OnPicked is not called.
  void Pick() {
    QString html = TGraphicUtils::ColorToHtml(value_);
    if (!Designtime::PickColor(window(), html))
      return;
    // The chosen HTML is turned back into the stored colour value, with the current value passed
    // along as the second argument.
    SetValue(TGraphicUtils::HtmlToColor(html, value_));
    if (OnPicked)
      OnPicked();
  }

  int value_ = Shared::clBlack;
};

// The view the designer preview shows: no view area of its own (the surface is all designer
// colour), its announcements passed on to the surface as a view document's form does.
class TSamplePreviewView : public Designtime::TViewDesigner {
public:
  TSamplePreviewView()
      : TViewDesigner(nullptr, QStringLiteral("SamplePreview"), 0, 0, false, false) {}
  // Null until PreparePreview sets it; each override checks it, so announcements that come before
  // then are dropped.
  Designtime::TDesignSurface *Surface = nullptr;

  void OnControlChanged(Designtime::TDesignControl &control,
                        const Designtime::TControlChange &) override {
    if (Surface)
      Surface->ControlChanged(control);
  }
  void OnControlAdded(Designtime::TDesignControl &) override {
    if (Surface)
      Surface->ModelChanged();
  }
  void OnControlAboutToBeRemoved(Designtime::TDesignControl &control) override {
    if (Surface)
      Surface->ControlAboutToBeRemoved(&control);
  }
  void OnControlsReordered(Designtime::TDesignControl *) override {
    if (Surface)
      Surface->ModelChanged();
  }
};

namespace {

// The sample buttons of the designer preview.
constexpr int SampleLeft = 20, SampleTop = 20, SampleWidth = 120, SampleHeight = 40, SampleGap = 20;
// Grid sizes below this are never used.
constexpr int MinGridSize = 2;
// Grid sizes above this are rejected by the spin boxes as well.
constexpr int MaxGridSize = 999;

// A setting of the configuration C, read and written through one accessor:
// [](auto &c) -> auto & { return c.Grid.Color; }
#define MVR_SETTING(path)                                                                          \
  [](auto &c) -> auto & {                                                                          \
    return c.path;                                                                                 \
  }

// Builds the controls of one page and binds each to its setting of C: object names with the
// theme's prefix, translated captions, every field behind a label that is its buddy, and
// accessible names from the captions.
template <class C> class TPageBuilder {
public:
  // Gives the page a row of two columns with equal stretch. The dark page's object names get the
  // "Dark" prefix, so both themes' controls can be told apart, for example DarkGridColorColorBox.
  TPageBuilder(QWidget *page, bool dark, TOptionBindings<C> &bindings)
      : page_(page), prefix_(dark ? QStringLiteral("Dark") : QString()), bindings_(bindings) {
    auto *layout = new QHBoxLayout(page_);
    layout->setSpacing(16);
    Left = new QVBoxLayout;
    Right = new QVBoxLayout;
    for (QVBoxLayout *column : {Left, Right}) {
      column->setSpacing(12);
      layout->addLayout(column, 1);
    }
  }
  // Two columns of groups, each topped up with stretch by Finish().
  QVBoxLayout *Left, *Right;

  // Pushes each column's groups to the top; the designer page calls addStretch on the left column
  // only, because its preview fills the right one.
  void Finish() {
    Left->addStretch(1);
    Right->addStretch(1);
  }

  // A group box with a form layout, added to `column`; the next rows go into it.
  void Group(QVBoxLayout *column, const char *caption) {
    // form_ is replaced each time, so every later row goes into the most recent group.
    auto *group = new QGroupBox(Tr(caption), page_);
    form_ = new QFormLayout(group);
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form_->setHorizontalSpacing(12);
    form_->setVerticalSpacing(8);
    column->addWidget(group);
  }

  template <class F> QCheckBox *Check(const char *name, const char *caption, F setting) {
    auto *box = Named(new QCheckBox(Tr(caption)), name);
    box->setAccessibleName(Tr(caption));
    form_->addRow(box);
    // Each binding captures the widget and the accessor; the accessor returns a reference, so one
    // lambda both reads the setting and writes it back.
    Bind([box, setting](const C &c) { box->setChecked(setting(c)); },
         [box, setting](C &c) { setting(c) = box->isChecked(); });
    return box;
  }

  // A value beyond the range is shown clamped into it, and saved back unchanged until the field
  // itself is changed.
  template <class F>
  QSpinBox *Spin(const char *name, const char *caption, int min, int max, F setting) {
    auto *spin = Named(new QSpinBox, name);
    spin->setRange(min, max);
    // A typed value outside the range is moved to the nearest bound when editing ends; typing 120
    // into a 6 to 99 size gives 99.
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spin->setMinimumWidth(90);
    Row(caption, spin);
    Bind([spin, setting](const C &c) { ShowSetting(spin, setting(c)); },
         [spin, setting](C &c) { setting(c) = SettingToSave(spin); });
    return spin;
  }

  // A list whose lines stand for their positions; a position with no line selects none and is
  // saved back unchanged.
  template <class F>
  QComboBox *List(const char *name, const char *caption, std::initializer_list<const char *> lines,
                  F setting) {
    auto *combo = Named(new QComboBox, name);
    for (const char *line : lines)
      combo->addItem(Tr(line));
    combo->setMinimumWidth(160);
    Row(caption, combo);
    Bind(
        [combo, setting](const C &c) {
          const int position = setting(c);
          // The loaded number is kept as a widget property so the saver can give it back when no
          // line is selected.
          combo->setProperty("loadedPosition", position);
          // With four lines, a stored 7 selects nothing and is saved back as 7; a stored 2 selects
          // the third line.
          combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
        },
        [combo, setting](C &c) {
          setting(c) = combo->currentIndex() >= 0 ? combo->currentIndex()
                                                  : combo->property("loadedPosition").toInt();
        });
    return combo;
  }

  template <class F> TOptionsColorButton *Color(const char *name, const char *caption, F setting) {
    auto *button = Named(new TOptionsColorButton, name);
    Row(caption, button);
    Bind([button, setting](const C &c) { button->SetValue(setting(c)); },
         [button, setting](C &c) { setting(c) = button->Value(); });
    return button;
  }

  // The list selects the installed family that matches; a name that is not installed stays as
  // the list's text, so saving gives it back unchanged.
  template <class F> QFontComboBox *Font(const char *name, const char *caption, F setting) {
    auto *combo = Named(new QFontComboBox, name);
    combo->setMinimumWidth(200);
    Row(caption, combo);
    Bind(
        [combo, setting](const C &c) {
          const QString family = setting(c);
          combo->setCurrentFont(QFont(family));
          // An editable QFontComboBox then shows the uninstalled name as typed text, and the saver
          // reads currentText, so the name is kept.
          if (combo->currentText() != family)
            combo->setEditText(family);
        },
        [combo, setting](C &c) { setting(c) = combo->currentText().trimmed(); });
    return combo;
  }

private:
  template <class W> W *Named(W *widget, const char *name) const {
    widget->setObjectName(prefix_ + QLatin1String(name));
    return widget;
  }
  void Row(const char *caption, QWidget *field) {
    auto *label = new QLabel(Tr(caption));
    label->setBuddy(field);
    field->setAccessibleName(Tr(caption));
    form_->addRow(label, field);
  }
  void Bind(std::function<void(const C &)> load, std::function<void(C &)> save) {
    // Loaders and Savers grow together, so entry i of each belongs to the same control, in the
    // order the controls were made.
    bindings_.Loaders.push_back(std::move(load));
    bindings_.Savers.push_back(std::move(save));
  }

  QWidget *page_;
  QString prefix_;
  TOptionBindings<C> &bindings_;
  QFormLayout *form_ = nullptr;
};

} // namespace

// ---- designer ---------------------------------------------------------------------------------

TDesignerOptionsPage::TDesignerOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {
  // The bindings go into this page's bindings_ and live as long as the page; the builder itself is
  // only a local.
  TPageBuilder<Shared::TDesignerConfig> b(this, dark, bindings_);
  b.Group(b.Left, "General");
  auto *designerColor = b.Color("DesignerColorColorBox", "Designer", MVR_SETTING(DesignerColor));
  b.Color("AppViewColorColorBox", "App view", MVR_SETTING(ViewColor));
  auto *guidesColor =
      b.Color("DesignerGuidesColorColorBox", "Guidelines", MVR_SETTING(GuidesColor));

  b.Group(b.Left, "Grid");
  auto *gridColor = b.Color("GridColorColorBox", "Color", MVR_SETTING(Grid.Color));
  auto *gridStyle =
      b.List("GridStyleComboBox", "Style", {"Dot", "Line", "Horizontal line", "Vertical line"},
             MVR_SETTING(Grid.Style));
  // A size below the minimum is raised to it when its typing ends; the preview never gets it.
  auto *columnSize = b.Spin("GridColumnSizeEdit", "Column size", MinGridSize, MaxGridSize,
                            MVR_SETTING(Grid.ColumnSize));
  auto *rowSize =
      b.Spin("GridRowSizeEdit", "Row size", MinGridSize, MaxGridSize, MVR_SETTING(Grid.RowSize));
  auto *gridVisible =
      b.Check("GridVisibleCheckBox", "Visible grid (recommended)", MVR_SETTING(Grid.Visible));
  auto *gridSnap =
      b.Check("GridSnapCheckBox", "Snap to grid (recommended)", MVR_SETTING(Grid.SnapToGrid));

  b.Group(b.Right, "Handling control");
  auto *singlePen =
      b.Color("HandlingControlPenColorBox", "Pen color", MVR_SETTING(HandlingControl.PenColor));
  auto *singleBrush = b.Color("HandlingControlBrushColorBox", "Brush color",
                              MVR_SETTING(HandlingControl.BrushColor));

  b.Group(b.Right, "Handling controls");
  auto *multiPen =
      b.Color("HandlingControlsPenColorBox", "Pen color", MVR_SETTING(HandlingControls.PenColor));
  auto *multiBrush = b.Color("HandlingControlsBrushColorBox", "Brush color",
                             MVR_SETTING(HandlingControls.BrushColor));

  // The preview group takes the remaining height of the right column below the two handling
  // groups.
  auto *previewGroup = new QGroupBox(Tr("Preview"), this);
  auto *previewLayout = new QVBoxLayout(previewGroup);
  previewHost_ = new QWidget(previewGroup);
  // Enough for the samples plus a margin: width 2*20 + 120 + 60 = 220, height 2*20 + 2*40 + 20 +
  // 20 = 160.
  previewHost_->setMinimumSize(2 * SampleLeft + SampleWidth + 60,
                               2 * SampleTop + 2 * SampleHeight + SampleGap + 20);
  auto *hostLayout = new QVBoxLayout(previewHost_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(previewHost_);
  b.Right->addWidget(previewGroup, 1);
  b.Left->addStretch(1);

  // Every designer control reaches the preview at once (once it is prepared); the app view
  // colour has no preview.
  const auto apply = [this](TShownHandles shown) { return [this, shown] { ApplyPreview(shown); }; };
  for (TOptionsColorButton *button : {designerColor, guidesColor, gridColor})
    button->OnPicked = apply(TShownHandles::Keep);
  singlePen->OnPicked = singleBrush->OnPicked = apply(TShownHandles::Single);
  multiPen->OnPicked = multiBrush->OnPicked = apply(TShownHandles::Multiple);
  // These signals also fire while loading, but ApplyPreview does nothing while loading_ is set.
  connect(gridStyle, &QComboBox::currentIndexChanged, this, apply(TShownHandles::Keep));
  for (QSpinBox *spin : {columnSize, rowSize})
    connect(spin, &QSpinBox::valueChanged, this, apply(TShownHandles::Keep));
  for (QCheckBox *box : {gridVisible, gridSnap})
    connect(box, &QCheckBox::toggled, this, apply(TShownHandles::Keep));
}

TDesignerOptionsPage::~TDesignerOptionsPage() {
  // previewView_ is destroyed right after this body, before the QWidget base deletes its children,
  // so the surface has to be deleted here or it would outlive its view.
  delete previewSurface_; // before the view it shows
}

void TDesignerOptionsPage::LoadOptions(const Shared::TDesignerConfig &config) {
  // loading_ stops each control's signal from redrawing the preview in the middle of a load; one
  // ApplyPreview after all the bindings covers them all.
  loading_ = true;
  bindings_.Load(config);
  loading_ = false;
  ApplyPreview();
}

void TDesignerOptionsPage::SaveOptions(Shared::TDesignerConfig &config) const {
  bindings_.Save(config);
}

void TDesignerOptionsPage::PreparePreview() {
  // Runs its setup only once; the surface and the view are made lazily, the first time the
  // designer page is shown.
  if (previewActive_)
    return;
  previewView_ = std::make_unique<TSamplePreviewView>();
  previewSurface_ = new Designtime::TDesignSurface(previewView_.get(), previewHost_);
  previewSurface_->setObjectName(dark_ ? QStringLiteral("DarkSampleResizer")
                                       : QStringLiteral("SampleResizer"));
  previewSurface_->setAccessibleName(Tr("Preview"));
  previewSurface_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  previewSurface_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  previewHost_->layout()->addWidget(previewSurface_);
  // The view forwards its control announcements to the surface only from here on.
  previewView_->Surface = previewSurface_;
  previewActive_ = true;

  if (previewView_->Controls().empty()) {
    for (int i = 0; i < 2; ++i) {
      // The second sample's top is SampleTop + 1 * (40 + 20) = 80; AddControl takes ownership and
      // returns the pointers kept in sample1_ and sample2_.
      auto button = std::make_unique<Designtime::TPushButtonControl>(previewView_.get(), QRect());
      button->SetName(i == 0 ? QStringLiteral("SampleButton1") : QStringLiteral("SampleButton2"));
      button->SetText(Tr("Sample button"));
      button->SetBounds(SampleLeft, SampleTop + i * (SampleHeight + SampleGap), SampleWidth,
                        SampleHeight);
      (i == 0 ? sample1_ : sample2_) = previewView_->AddControl(std::move(button));
    }
  }
  // Starts with both samples selected, so the multiple-selection colours show.
  ApplyPreview(TShownHandles::Multiple);
}

void TDesignerOptionsPage::ApplyPreview(TShownHandles shown) {
  // Does nothing until the preview exists and while a load is running.
  if (!previewActive_ || loading_)
    return;
  Shared::TDesignerConfig config(dark_);
  // A fresh configuration of this page's theme is reset to defaults and then overwritten by every
  // bound control; the real configuration is left untouched.
  config.ResetToDefaults();
  SaveOptions(config);
  // The surface gets the settings converted from that configuration; with Keep, its current
  // selection stays.
  previewSurface_->SetSettings(Designtime::TSurfaceSettings::FromConfig(config));
  if (shown == TShownHandles::Single)
    previewSurface_->SetSelection({sample1_});
  else if (shown == TShownHandles::Multiple)
    previewSurface_->SetSelection({sample1_, sample2_});
}

// ---- editor, general --------------------------------------------------------------------------

TEditorGeneralOptionsPage::TEditorGeneralOptionsPage(bool dark, QWidget *parent) : QWidget(parent) {
  // Same pattern as the designer page but without a preview, so loading needs no loading_ guard.
  TPageBuilder<Shared::TEditorGeneralConfig> b(this, dark, bindings_);
  b.Group(b.Left, "Flags");
  b.Check("EditorAutoindentCheckBox", "Auto indent", MVR_SETTING(AutoIndent));
  b.Check("EditorDragDropEditingCheckBox", "Drag and drop editing", MVR_SETTING(DragDropEditing));
  b.Check("EditorShowSpecialCharsCheckBox", "Show special chars", MVR_SETTING(ShowSpecialChars));
  b.Check("EditorTabsToSpacesCheckBox", "Tabs to spaces", MVR_SETTING(TabToSpaces));
  b.Check("EditorTrimSpacesCheckBox", "Trim trailing spaces", MVR_SETTING(TrimTrailingSpaces));
  b.Check("EditorGroupUndoCheckBox", "Group undo", MVR_SETTING(GroupUndo));

  b.Group(b.Left, "Font");
  b.Font("EditorFontNameComboBox", "Font name", MVR_SETTING(FontName));
  // The font size allows 6 to 99; Font quality stores the position of None, Antialiased or
  // Cleartype.
  b.Spin("EditorFontSizeEdit", "Font size", 6, 99, MVR_SETTING(FontSize));
  b.List("EditorFontSmoothingComboBox", "Font quality", {"None", "Antialiased", "Cleartype"},
         MVR_SETTING(FontQuality));

  b.Group(b.Left, "Margins");
  b.Spin("EditorTabWidthEdit", "Tab width", 1, 99, MVR_SETTING(TabWidth));
  b.Spin("EditorLineSpacingEdit", "Line space", 0, 99, MVR_SETTING(LineSpace));

  b.Group(b.Right, "Colors");
  b.Color("EditorBackgroundColor", "Background", MVR_SETTING(BgColor));
  b.Color("EditorForegroundColor", "Foreground", MVR_SETTING(FgColor));
  b.Color("EditorSelBackgroundColor", "Selection background", MVR_SETTING(SelectionBgColor));
  b.Color("EditorSelForegroundColor", "Selection foreground", MVR_SETTING(SelectionFgColor));
  b.Color("EditorActiveLineColor", "Active line", MVR_SETTING(ActiveLineColor));
  b.Color("EditorOpenCharsBgButton", "Open chars background", MVR_SETTING(OpenCharsBgColor));
  b.Color("EditorOpenCharsFgButton", "Open chars foreground", MVR_SETTING(OpenCharsFgColor));

  b.Group(b.Right, "Selection");
  b.List("EditorSelModeComboBox", "Mode", {"Normal", "Line", "Column"}, MVR_SETTING(SelectionMode));
  b.Check("EditorALTToColumCheckBox", "Switch to column mode when press ALT key",
          MVR_SETTING(SwitchToColumnMode));

  b.Group(b.Right, "Caret");
  // An initializer list of C strings shared by both caret lists, so Insert and Overwrite offer the
  // same four shapes at the same positions.
  const auto carets = {"Vertical", "Horizontal", "Half block", "Block"};
  b.List("EditorInsertCaretComboBox", "Insert", carets, MVR_SETTING(InsertCaret));
  b.List("EditorOverwriteCaretComboBox", "Overwrite", carets, MVR_SETTING(OverwriteCaret));
  b.Finish();
}

void TEditorGeneralOptionsPage::LoadOptions(const Shared::TEditorGeneralConfig &config) {
  // Runs every loader in the order the controls were made; the saver below writes back every bound
  // field.
  bindings_.Load(config);
}

void TEditorGeneralOptionsPage::SaveOptions(Shared::TEditorGeneralConfig &config) const {
  bindings_.Save(config);
}

// ---- editor, gutter ---------------------------------------------------------------------------

TEditorGutterOptionsPage::TEditorGutterOptionsPage(bool dark, QWidget *parent) : QWidget(parent) {
  TPageBuilder<Shared::TEditorGutterConfig> b(this, dark, bindings_);
  b.Group(b.Left, "Gutter");
  // Border style stores the position of None, Middle or Right in the list.
  b.List("GutterBorderStyleComboBox", "Border style", {"None", "Middle", "Right"},
         MVR_SETTING(BorderStyle));
  b.Spin("GutterDigitCountEdit", "Digit count", 1, 99, MVR_SETTING(DigitCount));
  b.Font("GutterFontNameComboBox", "Font name", MVR_SETTING(FontName));
  // The gutter font allows 6 to 20, a narrower range than the editor's 6 to 99.
  b.Spin("GutterFontSizeEdit", "Font size", 6, 20, MVR_SETTING(FontSize));
  b.Check("GutterVisibleCheckBox", "Visible", MVR_SETTING(Visible));
  b.Check("GutterAutosizeCheckBox", "Autosize", MVR_SETTING(Autosize));
  b.Check("GutterShowNumbersCheckBox", "Line numbers", MVR_SETTING(LineNumbers));
  b.Check("GutterLeadingZerosCheckBox", "Leading zeros", MVR_SETTING(LeadingZeros));
  b.Check("GutterZeroStartCheckBox", "Zero start", MVR_SETTING(ZeroStart));

  b.Group(b.Right, "Colors");
  b.Color("EditorGutterBackgroundColor", "Gutter background", MVR_SETTING(BgColor));
  b.Color("EditorGutterForegroundColor", "Gutter foreground", MVR_SETTING(FgColor));
  b.Color("EditorGutterGradientStartColor", "Gutter gradient start",
          MVR_SETTING(GradientStartColor));
  b.Color("EditorGutterGradientEndColor", "Gutter gradient end", MVR_SETTING(GradientEndColor));
  b.Color("EditorGutterBorderColor", "Gutter border", MVR_SETTING(BorderColor));
  // The right column holds only the colours group, so its stretch fills the rest of the height.
  b.Finish();
}

void TEditorGutterOptionsPage::LoadOptions(const Shared::TEditorGutterConfig &config) {
  bindings_.Load(config);
}

void TEditorGutterOptionsPage::SaveOptions(Shared::TEditorGutterConfig &config) const {
  bindings_.Save(config);
}

#undef MVR_SETTING

} // namespace Mavorin::Ide
