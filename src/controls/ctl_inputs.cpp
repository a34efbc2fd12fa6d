/*
 * Design-time input kinds: the file input, the select and multi-select, the check box and switch,
 * the range and the timer. Each kind builds its property table once, chained to its base class's
 * table, declaring the stored properties, their defaults and their events. Constructors set the
 * role and translation keys, hook size or orientation changes to RenderHtml, style the preview
 * tile and finally call WatchValueLists. RenderHtml only updates the preview look. The check box
 * and switch share TToggleInputControl and differ in whether their own values or the common part
 * are read first.
 */
#include "controls/ctl_inputs.h"

#include "shared/xmlcodec.h"

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {

// Events of the file input, check box and switch, handed to DeclareEvents in this order.
const QStringList kChoiceEvents = {"Change",     "Blur",       "Focus",      "Click",
                                   "DblClick",   "MouseUp",    "MouseMove",  "MouseDown",
                                   "MouseEnter", "MouseLeave", "ContextMenu"};

// Tile of the file, select and multi-select previews: a centred caption with the role's glyph, and
// a 1-pixel bevel whose shadow and highlight both use BtnShadowColor, so the frame is one flat
// colour.
void InputTile(TPreviewLook &look, int role) {
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(role);
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = BtnShadowColor();
  look.BevelHighlightColor = BtnShadowColor();
}

// Style groups added, in this order, by every input kind here except the timer, which adds none of
// its own.
void InputStyleGroups(TStyleInspectorDescription &styles) {
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Border, TStyleGroup::BoxShort, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace

// ---- file input -----------------------------------------------------------------------------

const TPropertyTable &TFileInputControl::StaticPropertyTable() {
  using T = TFileInputControl;
  // A function-local static, so the lambda runs only on the first call; the table chains to
  // TVisualControl's, which supplies the inherited properties.
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Capture", &T::FCapture).Xml().Default("");
    b.Boolean("Multiple", &T::FMultiple).Xml();
    b.List("Accept", &T::FAccept).Xml().Default("");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.Text("Value", TPropType::String, &T::FValue).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    DeclareEvents(b, kChoiceEvents);
    return b.Take();
  }());
  return table;
}

TFileInputControl::TFileInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // "browse" and "placeholder" are read and kept although not offered.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}),
                     MAVORIN_SHARED_LINES("title", "browse", "placeholder"));
  // Hooked before the initial size is set, whereas the select kinds set the size first; RenderHtml
  // is called explicitly below in any case.
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  FSize.SetValue(QStringLiteral("sm"));
  InputTile(Look(), ControlRole);
  RenderHtml();
  WatchValueLists();
}

void TFileInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  // The current font size is passed in together with the three sizes 8, 10 and 12; FontSizeForSize
  // picks the result from the Size value.
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  // The tile shows the control's name, not its Title or Value.
  look.Caption = Name();
}

void TFileInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  // Title and Value are in the property table but not offered here; the names appear in the order
  // listed.
  inspector.AddCategory("Runtime",
                        {"Name", "Size", "TabIndex", "Accept", "Classes", "Hidden", "Disabled",
                         "Multiple", "Capture"},
                        this);
}

void TFileInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  InputStyleGroups(styles);
}

// ---- select and multi-select ----------------------------------------------------------------

namespace {
// The same eleven events as kChoiceEvents, reordered so that Click and DblClick come first; shared
// by the select and the multi-select.
const QStringList kSelectEvents = {"Click",      "DblClick",   "Change",     "Blur",
                                   "Focus",      "MouseUp",    "MouseMove",  "MouseDown",
                                   "MouseEnter", "MouseLeave", "ContextMenu"};
}

const TPropertyTable &TSelectInputControl::StaticPropertyTable() {
  using T = TSelectInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Integer("ItemIndex", &T::FItemIndex).Xml("Index").Default(-1);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    // Items are stored as a CDATA section rather than through Xml(), so line breaks survive as
    // written.
    b.Text("Items", TPropType::Array, &T::FItems).CData();
    DeclareEvents(b, kSelectEvents);
    return b.Take();
  }());
  return table;
}

TSelectInputControl::TSelectInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(
      MAVORIN_TRANSLATION_KEYS({"items", "Items", TKeyForm::Lines}, {"title", "Title"}));
  // The constructor never calls RenderHtml itself, so the caption and font size are set only by a
  // later size change or render.
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  InputTile(Look(), ControlRole);
  WatchValueLists();
}

void TSelectInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  look.Caption = Name();
}

void TSelectInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime",
      {"Name", "Size", "TabIndex", "Classes", "Hidden", "Disabled", "Items", "ItemIndex"}, this);
}

void TSelectInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  InputStyleGroups(styles);
}

const TPropertyTable &TMultiSelectInputControl::StaticPropertyTable() {
  using T = TMultiSelectInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    // Like Items, the chosen values are an Array kept in CDATA.
    b.Text("Value", TPropType::Array, &T::FValue).CData();
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.Text("Items", TPropType::Array, &T::FItems).CData();
    DeclareEvents(b, kSelectEvents);
    return b.Take();
  }());
  return table;
}

TMultiSelectInputControl::TMultiSelectInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Items and Value use the Lines form, so the languages dock gets each as a JavaScript array of
  // its lines.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"items", "Items", TKeyForm::Lines},
                                              {"value", "Value", TKeyForm::Lines},
                                              {"title", "Title"}));
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  InputTile(Look(), ControlRole);
  WatchValueLists();
}

void TMultiSelectInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  look.Caption = Name();
}

void TMultiSelectInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Name", "Size", "TabIndex", "Value", "Classes", "Hidden", "Disabled", "Items"},
      this);
}

void TMultiSelectInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  InputStyleGroups(styles);
}

// ---- check box and switch -------------------------------------------------------------------

namespace {
// One builder for both toggle kinds, so their tables hold the same properties; the member pointers
// are taken through the concrete T, whose fields come from TToggleInputControl.
template <class T> std::vector<TPropertyInfo> ToggleProperties() {
  TPropertyTableBuilder<T> b;
  // Text is written to the XML whatever its value.
  b.Text("Text", TPropType::String, &T::FText).Xml().WriteWhen(TXmlWrite::Always);
  b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
  b.Boolean("Value", &T::FValue).Xml();
  b.Text("Title", TPropType::String, &T::FTitle).Xml();
  DeclareEvents(b, kChoiceEvents);
  return b.Take();
}
} // namespace

// Each toggle kind keeps its own static table, filled from the shared ToggleProperties list.
const TPropertyTable &TCheckboxInputControl::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(),
                                    ToggleProperties<TCheckboxInputControl>());
  return table;
}

const TPropertyTable &TSwitchInputControl::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(),
                                    ToggleProperties<TSwitchInputControl>());
  return table;
}

// Protected, so only the check box and switch construct it; they call RenderHtml and
// WatchValueLists after this constructor returns.
TToggleInputControl::TToggleInputControl(IControlOwner *owner, const QRect &viewRect, int role)
    : TVisualKind(owner, viewRect) {
  SetRole(role);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"text", "Text"}, {"title", "Title"}));
  // Text starts as the name the control has when it is constructed.
  FText = Name();
  Look().GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(role);
  // A fixed size: the toggles have no Size property to derive it from.
  Look().FontSize = 11;
}

// Text is read first, on its own, so that its fallback is the name at this moment; through
// TKindBase::LoadFromXML (the switch) that is the name just read from the common part.
void TToggleInputControl::ReadOwnXML(const pugi::xml_node &element) {
  // A missing Text takes the control's name at this moment.
  SetPropValue("Text", Shared::Xml::ReadText(element, "Text", Name()));
  // Every other own property is read through the generic reader; the filter skips Text so it is
  // not read a second time.
  ReadOwnFields(*this, element,
                [](const TPropertyInfo &i) { return i.Name != QLatin1String("Text"); });
}

// The caption follows only Text; Value and Title do not change the tile.
void TToggleInputControl::RenderHtml() {
  Look().Caption = FText;
}

void TToggleInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Name", "TabIndex", "Value", "Text", "Classes", "Hidden", "Disabled"}, this);
}

void TToggleInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  InputStyleGroups(styles);
}

TCheckboxInputControl::TCheckboxInputControl(IControlOwner *owner, const QRect &viewRect)
    : TToggleInputControl(owner, viewRect, ControlRole) {
  RenderHtml();
  WatchValueLists();
}

// The same three reads as TKindBase::LoadFromXML with the first two swapped; the guard lives until
// all three are done, and translations still come last.
void TCheckboxInputControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  TQuiet quiet(*this);
  ReadOwnXML(node);
  ReadCommonXML(node, withName);
  ReadKindTranslations(node);
}

TSwitchInputControl::TSwitchInputControl(IControlOwner *owner, const QRect &viewRect)
    : TToggleInputControl(owner, viewRect, ControlRole) {
  RenderHtml();
  WatchValueLists();
}

// ---- range ----------------------------------------------------------------------------------

const TPropertyTable &TRangeInputControl::StaticPropertyTable() {
  using T = TRangeInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Orientation", &T::FOrientation).Xml().Default("horizontal");
    b.Real("Min", &T::FMin).Xml().Default(0.0);
    b.Real("Max", &T::FMax).Xml().Default(100.0);
    b.Real("Step", &T::FStep).Xml().Default(1.0);
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Real("Value", &T::FValue).Xml().Default(50.0).OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Input", "Change", "KeyUp", "KeyDown", "Click", "DblClick", "MouseUp",
                      "MouseMove", "MouseDown", "MouseEnter", "MouseLeave"});
    return b.Take();
  }());
  return table;
}

TRangeInputControl::TRangeInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}));
  // Recomputes vertical_ whenever the orientation choice changes.
  FOrientation.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  TPreviewLook &look = Look();
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  // The preview gradient runs from white to the colour below; VerticalPreview tells which
  // direction it is drawn in.
  look.FromColor = QColor(Qt::white);
  look.ToColor = QColor(0x00, 0x78, 0xd7); // the system highlight colour
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = BtnShadowColor();
  look.BevelHighlightColor = BtnShadowColor();
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  RenderHtml();
  WatchValueLists();
}

void TRangeInputControl::ReadOwnXML(const pugi::xml_node &element) {
  // Named fields are read in the order listed, so Value is set before Orientation, Min, Max and
  // Step.
  ReadFields(*this, element, {"Value", "Orientation", "Min", "Max", "Step", "TabIndex", "Title"});
  // Only the events remain; the filter keeps ReadOwnFields from reading the listed fields again.
  ReadOwnFields(*this, element, [](const TPropertyInfo &i) { return i.IsEvent(); });
}

void TRangeInputControl::RenderHtml() {
  // Any other value, including an empty one, gives the horizontal preview.
  vertical_ = FOrientation.Value() == QLatin1String("vertical");
}

void TRangeInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Value", "Title", "Orientation", "Classes", "Disabled", "Hidden", "Name",
                         "TabIndex", "Min", "Max", "Step"},
                        this);
}

void TRangeInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  InputStyleGroups(styles);
}

// ---- timer ----------------------------------------------------------------------------------

const TPropertyTable &TTimerControl::StaticPropertyTable() {
  using T = TTimerControl;
  // Chained to TNonVisualControl's table; the timer has only Interval and the Tick event of its
  // own.
  static const TPropertyTable table(&TNonVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Integer("Interval", &T::FInterval).Xml().Default(1000);
    DeclareEvents(b, {"Tick"});
    return b.Take();
  }());
  return table;
}

TTimerControl::TTimerControl(IControlOwner *owner, const QRect &viewRect)
    : TNonVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // No InputTile styling: the timer's tile sets only its role's glyph.
  Look().GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

void TTimerControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TNonVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", {"Name", "Interval"}, this);
}

void TTimerControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  // Adds no style groups of its own, unlike the visual inputs.
  TNonVisualControl::FillStyleInspectors(styles);
}

} // namespace Mavorin::Designtime
