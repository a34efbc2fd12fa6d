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
  explicit TOptionsColorButton(QWidget *parent = nullptr) : QPushButton(parent) {
    setMinimumWidth(130);
    connect(this, &QPushButton::clicked, this, [this] { Designtime::guarded([this] { Pick(); }); });
    SetValue(Shared::clBlack);
  }

  int Value() const { return value_; }
  void SetValue(int value) {
    value_ = value;
    const QString html = TGraphicUtils::ColorToHtml(value);
    QPixmap swatch(28, 14);
    swatch.fill(QColor(html));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setText(html);
    setAccessibleDescription(html);
  }

  std::function<void()> OnPicked;

private:
  void Pick() {
    QString html = TGraphicUtils::ColorToHtml(value_);
    if (!Designtime::PickColor(window(), html))
      return;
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
constexpr int MaxGridSize = 999;

// Builds the controls of one page: object names with the theme's prefix, translated captions,
// every field behind a label that is its buddy, and accessible names from the captions.
class TPageBuilder {
public:
  TPageBuilder(QWidget *page, bool dark)
      : page_(page), prefix_(dark ? QStringLiteral("Dark") : QString()) {}

  template <class W> W *Named(W *widget, const char *name) const {
    widget->setObjectName(prefix_ + QLatin1String(name));
    return widget;
  }

  // A group box with a form layout, added to `column`.
  QFormLayout *Group(QVBoxLayout *column, const char *caption) {
    auto *group = new QGroupBox(Tr(caption), page_);
    auto *form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    column->addWidget(group);
    return form;
  }

  void Row(QFormLayout *form, const char *caption, QWidget *field) {
    auto *label = new QLabel(Tr(caption));
    label->setBuddy(field);
    field->setAccessibleName(Tr(caption));
    form->addRow(label, field);
  }

  QCheckBox *Check(QFormLayout *form, const char *name, const char *caption) {
    auto *box = Named(new QCheckBox(Tr(caption)), name);
    box->setAccessibleName(Tr(caption));
    form->addRow(box);
    return box;
  }

  QSpinBox *Spin(QFormLayout *form, const char *name, const char *caption, int min, int max) {
    auto *spin = Named(new QSpinBox, name);
    spin->setRange(min, max);
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spin->setMinimumWidth(90);
    Row(form, caption, spin);
    return spin;
  }

  // A list whose lines stand for their positions.
  QComboBox *List(QFormLayout *form, const char *name, const char *caption,
                  std::initializer_list<const char *> lines) {
    auto *combo = Named(new QComboBox, name);
    for (const char *line : lines)
      combo->addItem(Tr(line));
    combo->setMinimumWidth(160);
    Row(form, caption, combo);
    return combo;
  }

  TOptionsColorButton *Color(QFormLayout *form, const char *name, const char *caption) {
    auto *button = Named(new TOptionsColorButton, name);
    Row(form, caption, button);
    return button;
  }

  QFontComboBox *Font(QFormLayout *form, const char *name, const char *caption) {
    auto *combo = Named(new QFontComboBox, name);
    combo->setMinimumWidth(200);
    Row(form, caption, combo);
    return combo;
  }

  // Two columns of groups, each topped up with stretch.
  std::pair<QVBoxLayout *, QVBoxLayout *> Columns() {
    auto *layout = new QHBoxLayout(page_);
    layout->setSpacing(16);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(12);
    right->setSpacing(12);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return {left, right};
  }

private:
  QWidget *page_;
  QString prefix_;
};

// A position-coded list: a position with no line selects nothing and is saved back unchanged.
void LoadPosition(QComboBox *combo, int position) {
  combo->setProperty("loadedPosition", position);
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

int SavedPosition(const QComboBox *combo) {
  return combo->currentIndex() >= 0 ? combo->currentIndex()
                                    : combo->property("loadedPosition").toInt();
}

// The font list selects the installed family that matches; a name that is not installed is kept
// as the list's text, so saving gives it back unchanged.
void LoadFont(QFontComboBox *combo, const QString &name) {
  combo->setCurrentFont(QFont(name));
  if (combo->currentText() != name)
    combo->setEditText(name);
}

QString SavedFont(const QFontComboBox *combo) {
  return combo->currentText().trimmed();
}

} // namespace

// ---- designer ---------------------------------------------------------------------------------

TDesignerOptionsPage::TDesignerOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {
  TPageBuilder b(this, dark);
  auto [left, right] = b.Columns();

  QFormLayout *general = b.Group(left, "General");
  designerColor_ = b.Color(general, "DesignerColorColorBox", "Designer");
  viewColor_ = b.Color(general, "AppViewColorColorBox", "App view");
  guidesColor_ = b.Color(general, "DesignerGuidesColorColorBox", "Guidelines");

  QFormLayout *grid = b.Group(left, "Grid");
  gridColor_ = b.Color(grid, "GridColorColorBox", "Color");
  gridStyle_ = b.List(grid, "GridStyleComboBox", "Style",
                      {"Dot", "Line", "Horizontal line", "Vertical line"});
  gridColumnSize_ = b.Spin(grid, "GridColumnSizeEdit", "Column size", MinGridSize, MaxGridSize);
  gridRowSize_ = b.Spin(grid, "GridRowSizeEdit", "Row size", MinGridSize, MaxGridSize);
  gridVisible_ = b.Check(grid, "GridVisibleCheckBox", "Visible grid (recommended)");
  gridSnap_ = b.Check(grid, "GridSnapCheckBox", "Snap to grid (recommended)");

  left->addStretch(1);

  QFormLayout *single = b.Group(right, "Handling control");
  singlePen_ = b.Color(single, "HandlingControlPenColorBox", "Pen color");
  singleBrush_ = b.Color(single, "HandlingControlBrushColorBox", "Brush color");

  QFormLayout *multiple = b.Group(right, "Handling controls");
  multiPen_ = b.Color(multiple, "HandlingControlsPenColorBox", "Pen color");
  multiBrush_ = b.Color(multiple, "HandlingControlsBrushColorBox", "Brush color");

  auto *previewGroup = new QGroupBox(Tr("Preview"), this);
  auto *previewLayout = new QVBoxLayout(previewGroup);
  previewHost_ = new QWidget(previewGroup);
  previewHost_->setMinimumSize(2 * SampleLeft + SampleWidth + 60,
                               2 * SampleTop + 2 * SampleHeight + SampleGap + 20);
  auto *hostLayout = new QVBoxLayout(previewHost_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(previewHost_);
  right->addWidget(previewGroup, 1);

  // Every designer control reaches the preview at once (once it is prepared); the app view
  // colour has no preview.
  const auto apply = [this](TShownHandles shown) { return [this, shown] { ApplyPreview(shown); }; };
  for (TOptionsColorButton *button : {designerColor_, guidesColor_, gridColor_})
    button->OnPicked = apply(TShownHandles::Keep);
  singlePen_->OnPicked = singleBrush_->OnPicked = apply(TShownHandles::Single);
  multiPen_->OnPicked = multiBrush_->OnPicked = apply(TShownHandles::Multiple);
  connect(gridStyle_, &QComboBox::currentIndexChanged, this, apply(TShownHandles::Keep));
  for (QSpinBox *spin : {gridColumnSize_, gridRowSize_})
    connect(spin, &QSpinBox::valueChanged, this, apply(TShownHandles::Keep));
  for (QCheckBox *box : {gridVisible_, gridSnap_})
    connect(box, &QCheckBox::toggled, this, apply(TShownHandles::Keep));
}

TDesignerOptionsPage::~TDesignerOptionsPage() {
  delete previewSurface_; // before the view it shows
}

void TDesignerOptionsPage::LoadOptions(const Shared::TDesignerConfig &config) {
  loading_ = true;
  designerColor_->SetValue(config.DesignerColor);
  viewColor_->SetValue(config.ViewColor);
  guidesColor_->SetValue(config.GuidesColor);
  gridColor_->SetValue(config.Grid.Color);
  LoadPosition(gridStyle_, config.Grid.Style);
  gridColumnSize_->setValue(config.Grid.ColumnSize);
  gridRowSize_->setValue(config.Grid.RowSize);
  gridVisible_->setChecked(config.Grid.Visible);
  gridSnap_->setChecked(config.Grid.SnapToGrid);
  singlePen_->SetValue(config.HandlingControl.PenColor);
  singleBrush_->SetValue(config.HandlingControl.BrushColor);
  multiPen_->SetValue(config.HandlingControls.PenColor);
  multiBrush_->SetValue(config.HandlingControls.BrushColor);
  loading_ = false;
  ApplyPreview();
}

void TDesignerOptionsPage::SaveOptions(Shared::TDesignerConfig &config) const {
  config.DesignerColor = designerColor_->Value();
  config.ViewColor = viewColor_->Value();
  config.GuidesColor = guidesColor_->Value();
  config.Grid.Color = gridColor_->Value();
  config.Grid.Style = SavedPosition(gridStyle_);
  config.Grid.ColumnSize = gridColumnSize_->value();
  config.Grid.RowSize = gridRowSize_->value();
  config.Grid.Visible = gridVisible_->isChecked();
  config.Grid.SnapToGrid = gridSnap_->isChecked();
  config.HandlingControl.PenColor = singlePen_->Value();
  config.HandlingControl.BrushColor = singleBrush_->Value();
  config.HandlingControls.PenColor = multiPen_->Value();
  config.HandlingControls.BrushColor = multiBrush_->Value();
}

void TDesignerOptionsPage::PreparePreview() {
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
  previewView_->Surface = previewSurface_;
  previewActive_ = true;

  if (previewView_->Controls().empty()) {
    for (int i = 0; i < 2; ++i) {
      auto button = std::make_unique<Designtime::TPushButtonControl>(previewView_.get(), QRect());
      button->SetName(i == 0 ? QStringLiteral("SampleButton1") : QStringLiteral("SampleButton2"));
      button->SetText(Tr("Sample button"));
      button->SetBounds(SampleLeft, SampleTop + i * (SampleHeight + SampleGap), SampleWidth,
                        SampleHeight);
      (i == 0 ? sample1_ : sample2_) = previewView_->AddControl(std::move(button));
    }
  }
  ApplyPreview(TShownHandles::Multiple);
}

void TDesignerOptionsPage::ApplyPreview(TShownHandles shown) {
  if (!previewActive_ || loading_)
    return;
  Shared::TDesignerConfig config(dark_);
  config.ResetToDefaults();
  SaveOptions(config);
  previewSurface_->SetSettings(Designtime::TSurfaceSettings::FromConfig(config));
  if (shown == TShownHandles::Single)
    previewSurface_->SetSelection({sample1_});
  else if (shown == TShownHandles::Multiple)
    previewSurface_->SetSelection({sample1_, sample2_});
}

// ---- editor, general --------------------------------------------------------------------------

namespace {
const std::initializer_list<const char *> kCaretLines = {"Vertical", "Horizontal", "Half block",
                                                         "Block"};
}

TEditorGeneralOptionsPage::TEditorGeneralOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {
  TPageBuilder b(this, dark);
  auto [left, right] = b.Columns();

  QFormLayout *flags = b.Group(left, "Flags");
  autoIndent_ = b.Check(flags, "EditorAutoindentCheckBox", "Auto indent");
  dragDrop_ = b.Check(flags, "EditorDragDropEditingCheckBox", "Drag and drop editing");
  specialChars_ = b.Check(flags, "EditorShowSpecialCharsCheckBox", "Show special chars");
  tabsToSpaces_ = b.Check(flags, "EditorTabsToSpacesCheckBox", "Tabs to spaces");
  trimSpaces_ = b.Check(flags, "EditorTrimSpacesCheckBox", "Trim trailing spaces");
  groupUndo_ = b.Check(flags, "EditorGroupUndoCheckBox", "Group undo");

  QFormLayout *font = b.Group(left, "Font");
  fontName_ = b.Font(font, "EditorFontNameComboBox", "Font name");
  fontSize_ = b.Spin(font, "EditorFontSizeEdit", "Font size", 6, 99);
  fontQuality_ = b.List(font, "EditorFontSmoothingComboBox", "Font quality",
                        {"None", "Antialiased", "Cleartype"});

  QFormLayout *margins = b.Group(left, "Margins");
  tabWidth_ = b.Spin(margins, "EditorTabWidthEdit", "Tab width", 1, 99);
  lineSpace_ = b.Spin(margins, "EditorLineSpacingEdit", "Line space", 0, 99);
  left->addStretch(1);

  QFormLayout *colors = b.Group(right, "Colors");
  bgColor_ = b.Color(colors, "EditorBackgroundColor", "Background");
  fgColor_ = b.Color(colors, "EditorForegroundColor", "Foreground");
  selBgColor_ = b.Color(colors, "EditorSelBackgroundColor", "Selection background");
  selFgColor_ = b.Color(colors, "EditorSelForegroundColor", "Selection foreground");
  activeLineColor_ = b.Color(colors, "EditorActiveLineColor", "Active line");
  openCharsBg_ = b.Color(colors, "EditorOpenCharsBgButton", "Open chars background");
  openCharsFg_ = b.Color(colors, "EditorOpenCharsFgButton", "Open chars foreground");

  QFormLayout *selection = b.Group(right, "Selection");
  selMode_ = b.List(selection, "EditorSelModeComboBox", "Mode", {"Normal", "Line", "Column"});
  altToColumn_ =
      b.Check(selection, "EditorALTToColumCheckBox", "Switch to column mode when press ALT key");

  QFormLayout *caret = b.Group(right, "Caret");
  insertCaret_ = b.List(caret, "EditorInsertCaretComboBox", "Insert", kCaretLines);
  overwriteCaret_ = b.List(caret, "EditorOverwriteCaretComboBox", "Overwrite", kCaretLines);
  right->addStretch(1);
}

void TEditorGeneralOptionsPage::LoadOptions(const Shared::TEditorGeneralConfig &config) {
  autoIndent_->setChecked(config.AutoIndent);
  dragDrop_->setChecked(config.DragDropEditing);
  specialChars_->setChecked(config.ShowSpecialChars);
  tabsToSpaces_->setChecked(config.TabToSpaces);
  trimSpaces_->setChecked(config.TrimTrailingSpaces);
  groupUndo_->setChecked(config.GroupUndo);
  LoadFont(fontName_, config.FontName);
  fontSize_->setValue(config.FontSize);
  LoadPosition(fontQuality_, config.FontQuality);
  tabWidth_->setValue(config.TabWidth);
  lineSpace_->setValue(config.LineSpace);
  bgColor_->SetValue(config.BgColor);
  fgColor_->SetValue(config.FgColor);
  selBgColor_->SetValue(config.SelectionBgColor);
  selFgColor_->SetValue(config.SelectionFgColor);
  activeLineColor_->SetValue(config.ActiveLineColor);
  openCharsBg_->SetValue(config.OpenCharsBgColor);
  openCharsFg_->SetValue(config.OpenCharsFgColor);
  LoadPosition(selMode_, config.SelectionMode);
  altToColumn_->setChecked(config.SwitchToColumnMode);
  LoadPosition(insertCaret_, config.InsertCaret);
  LoadPosition(overwriteCaret_, config.OverwriteCaret);
}

void TEditorGeneralOptionsPage::SaveOptions(Shared::TEditorGeneralConfig &config) const {
  config.AutoIndent = autoIndent_->isChecked();
  config.DragDropEditing = dragDrop_->isChecked();
  config.ShowSpecialChars = specialChars_->isChecked();
  config.TabToSpaces = tabsToSpaces_->isChecked();
  config.TrimTrailingSpaces = trimSpaces_->isChecked();
  config.GroupUndo = groupUndo_->isChecked();
  config.FontName = SavedFont(fontName_);
  config.FontSize = fontSize_->value();
  config.FontQuality = SavedPosition(fontQuality_);
  config.TabWidth = tabWidth_->value();
  config.LineSpace = lineSpace_->value();
  config.BgColor = bgColor_->Value();
  config.FgColor = fgColor_->Value();
  config.SelectionBgColor = selBgColor_->Value();
  config.SelectionFgColor = selFgColor_->Value();
  config.ActiveLineColor = activeLineColor_->Value();
  config.OpenCharsBgColor = openCharsBg_->Value();
  config.OpenCharsFgColor = openCharsFg_->Value();
  config.SelectionMode = SavedPosition(selMode_);
  config.SwitchToColumnMode = altToColumn_->isChecked();
  config.InsertCaret = SavedPosition(insertCaret_);
  config.OverwriteCaret = SavedPosition(overwriteCaret_);
}

// ---- editor, gutter ---------------------------------------------------------------------------

TEditorGutterOptionsPage::TEditorGutterOptionsPage(bool dark, QWidget *parent)
    : QWidget(parent), dark_(dark) {
  TPageBuilder b(this, dark);
  auto [left, right] = b.Columns();

  QFormLayout *gutter = b.Group(left, "Gutter");
  borderStyle_ =
      b.List(gutter, "GutterBorderStyleComboBox", "Border style", {"None", "Middle", "Right"});
  digitCount_ = b.Spin(gutter, "GutterDigitCountEdit", "Digit count", 1, 99);
  fontName_ = b.Font(gutter, "GutterFontNameComboBox", "Font name");
  fontSize_ = b.Spin(gutter, "GutterFontSizeEdit", "Font size", 6, 20);
  visible_ = b.Check(gutter, "GutterVisibleCheckBox", "Visible");
  autosize_ = b.Check(gutter, "GutterAutosizeCheckBox", "Autosize");
  lineNumbers_ = b.Check(gutter, "GutterShowNumbersCheckBox", "Line numbers");
  leadingZeros_ = b.Check(gutter, "GutterLeadingZerosCheckBox", "Leading zeros");
  zeroStart_ = b.Check(gutter, "GutterZeroStartCheckBox", "Zero start");
  left->addStretch(1);

  QFormLayout *colors = b.Group(right, "Colors");
  bgColor_ = b.Color(colors, "EditorGutterBackgroundColor", "Gutter background");
  fgColor_ = b.Color(colors, "EditorGutterForegroundColor", "Gutter foreground");
  gradientStart_ = b.Color(colors, "EditorGutterGradientStartColor", "Gutter gradient start");
  gradientEnd_ = b.Color(colors, "EditorGutterGradientEndColor", "Gutter gradient end");
  borderColor_ = b.Color(colors, "EditorGutterBorderColor", "Gutter border");
  right->addStretch(1);
}

void TEditorGutterOptionsPage::LoadOptions(const Shared::TEditorGutterConfig &config) {
  LoadPosition(borderStyle_, config.BorderStyle);
  digitCount_->setValue(config.DigitCount);
  LoadFont(fontName_, config.FontName);
  fontSize_->setValue(config.FontSize);
  visible_->setChecked(config.Visible);
  autosize_->setChecked(config.Autosize);
  lineNumbers_->setChecked(config.LineNumbers);
  leadingZeros_->setChecked(config.LeadingZeros);
  zeroStart_->setChecked(config.ZeroStart);
  bgColor_->SetValue(config.BgColor);
  fgColor_->SetValue(config.FgColor);
  gradientStart_->SetValue(config.GradientStartColor);
  gradientEnd_->SetValue(config.GradientEndColor);
  borderColor_->SetValue(config.BorderColor);
}

void TEditorGutterOptionsPage::SaveOptions(Shared::TEditorGutterConfig &config) const {
  config.BorderStyle = SavedPosition(borderStyle_);
  config.DigitCount = digitCount_->value();
  config.FontName = SavedFont(fontName_);
  config.FontSize = fontSize_->value();
  config.Visible = visible_->isChecked();
  config.Autosize = autosize_->isChecked();
  config.LineNumbers = lineNumbers_->isChecked();
  config.LeadingZeros = leadingZeros_->isChecked();
  config.ZeroStart = zeroStart_->isChecked();
  config.BgColor = bgColor_->Value();
  config.FgColor = fgColor_->Value();
  config.GradientStartColor = gradientStart_->Value();
  config.GradientEndColor = gradientEnd_->Value();
  config.BorderColor = borderColor_->Value();
}

} // namespace Mavorin::Ide
