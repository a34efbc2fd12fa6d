/*
 * Implements the one-line text input and the text area. The one-line input is a single class whose
 * behaviour depends on the role passed to its constructor. Both redraw the preview when Value,
 * PlaceHolder or Size changes, and use the value as the caption, or the control's name when the
 * value is empty. The one-line input also follows the style's text alignment. Through Stores, it
 * writes and reads ReadOnly, Min, Max and Step only for roles that use them. Small shared helpers
 * set the framed look and the style groups.
 */
#include "controls/ctl_textinput.h"

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {

// The event list both input classes declare.
const QStringList kInputEvents = {"Change",    "Cut",        "Copy",       "Paste",
                                  "Blur",      "Focus",      "KeyUp",      "KeyDown",
                                  "Click",     "DblClick",   "MouseUp",    "MouseMove",
                                  "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"};

// Both bevel edges get the shadow colour, which gives a one-colour frame of width one.
void AddInputLook(TPreviewLook &look, int role) {
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(role);
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = BtnShadowColor();
  look.BevelHighlightColor = BtnShadowColor();
}

void AddInputStyleGroups(TStyleInspectorDescription &styles) {
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Border, TStyleGroup::BoxShort, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace

// ---- text input -----------------------------------------------------------------------------

const TPropertyTable &TTextInputControl::StaticPropertyTable() {
  using T = TTextInputControl;
  // One table serves every input role; Stores decides per instance whether ReadOnly, Min, Max and
  // Step are kept.
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Boolean("ReadOnly", &T::FReadOnly).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Value", TPropType::String, &T::FValue).Xml().OnChange(&T::RenderHtml);
    b.Integer("Min", &T::FMin).Xml().Default(0);
    b.Integer("Max", &T::FMax).Xml().Default(100);
    b.Integer("Step", &T::FStep).Xml().Default(1);
    b.Text("PlaceHolder", TPropType::String, &T::FPlaceHolder).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, kInputEvents);
    return b.Take();
  }());
  return table;
}

TTextInputControl::TTextInputControl(IControlOwner *owner, const QRect &viewRect, int inputRole)
    : TVisualKind(owner, viewRect) {
  SetRole(inputRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"placeholder", "PlaceHolder"}));
  // Attached before Size is set, so the assignment below can redraw if it raises the change event.
  // RenderHtml is also called directly further down.
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  FSize.SetValue(QStringLiteral("sm"));
  // The preview follows the style (its text alignment, its colour) also while being read.
  NormalStyle().OnChanged.Add([this] { RenderHtml(); });
  Look().CaptionLayout = TPreviewLook::TVLayout::Center;
  AddInputLook(Look(), inputRole);
  // Draws once all look settings are in place.
  RenderHtml();
  WatchValueLists();
}

// Example: ReadOnly is kept only if the role accepts it, and Min, Max and Step only for
// NumberInput, so a plain text input neither writes nor reads them. Every other property is always
// stored.
bool TTextInputControl::Stores(const TPropertyInfo &info) const {
  if (info.Name == QLatin1String("ReadOnly"))
    return Shared::TControlTypes::TextInputAcceptReadOnly(Role());
  if (info.Name == QLatin1String("Min") || info.Name == QLatin1String("Max") ||
      info.Name == QLatin1String("Step"))
    return Role() == Shared::Roles::NumberInput;
  return true;
}

void TTextInputControl::WriteOwnXML(pugi::xml_node element) const {
  // Writing and reading share Stores as their filter, so a property left out on write is also
  // ignored on read.
  WriteOwnFields(*this, element, [this](const TPropertyInfo &i) { return Stores(i); });
}

void TTextInputControl::ReadOwnXML(const pugi::xml_node &element) {
  ReadOwnFields(*this, element, [this](const TPropertyInfo &i) { return Stores(i); });
}

void TTextInputControl::SetValue(const QString &value) {
  // Set by name, so the table's OnChange on Value redraws.
  SetPropValue(QStringLiteral("Value"), value);
}

void TTextInputControl::SetPlaceHolder(const QString &value) {
  SetPropValue(QStringLiteral("PlaceHolder"), value);
}

void TTextInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  // "center" and "right" map to their alignments; every other value, "left" included, gives Left.
  const QString align = NormalStyle().Get(QStringLiteral("TextAlign"));
  if (align == QLatin1String("center"))
    look.CaptionAlignment = TPreviewLook::THAlign::Center;
  else if (align == QLatin1String("right"))
    look.CaptionAlignment = TPreviewLook::THAlign::Right;
  else
    look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  // Example: with Value empty and the name edit1, the caption is edit1; with Value 42, it is 42.
  look.Caption = FValue.isEmpty() ? Name() : FValue;
}

void TTextInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  // The list is built before the base call. Number inputs add Min, Max, Step and ReadOnly, and
  // other roles add ReadOnly only when they accept it.
  QStringList names = {"Name",        "Size",    "TabIndex", "Value",
                       "PlaceHolder", "Classes", "Hidden",   "Disabled"};
  if (Role() == Shared::Roles::NumberInput)
    names << "Min"
          << "Max"
          << "Step"
          << "ReadOnly";
  else if (Shared::TControlTypes::TextInputAcceptReadOnly(Role()))
    names << "ReadOnly";
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", names, this);
}

void TTextInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  AddInputStyleGroups(styles);
}

// ---- text area ------------------------------------------------------------------------------

const TPropertyTable &TTextareaInputControl::StaticPropertyTable() {
  using T = TTextareaInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Boolean("ReadOnly", &T::FReadOnly).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Value", TPropType::MultilineText, &T::FValue).Xml().OnChange(&T::RenderHtml);
    b.Text("PlaceHolder", TPropType::String, &T::FPlaceHolder).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, kInputEvents);
    return b.Take();
  }());
  return table;
}

TTextareaInputControl::TTextareaInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"placeholder", "PlaceHolder"}));
  // Same order as the one-line input: handler first, then the size.
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  FSize.SetValue(QStringLiteral("sm"));
  AddInputLook(Look(), ControlRole);
  RenderHtml();
  WatchValueLists();
}

void TTextareaInputControl::SetValue(const QString &value) {
  SetPropValue(QStringLiteral("Value"), value);
}

void TTextareaInputControl::SetPlaceHolder(const QString &value) {
  SetPropValue(QStringLiteral("PlaceHolder"), value);
}

// Does not read TextAlign, so this method never changes the caption alignment.
void TTextareaInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  look.Caption = FValue.isEmpty() ? Name() : FValue;
}

void TTextareaInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Name", "Size", "TabIndex", "Value", "PlaceHolder", "Classes", "Hidden",
                         "Disabled", "ReadOnly", "Title"},
                        this);
}

void TTextareaInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  AddInputStyleGroups(styles);
}

} // namespace Mavorin::Designtime
