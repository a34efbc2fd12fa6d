/*
 * Declares and builds two controls: the dropdown button and the radio input. Each kind's
 * StaticPropertyTable is built once and chained to the visual base table; its order is the order
 * in which fields, then events, are written. Each constructor sets the role, translation keys and
 * preview look, then renders once and calls WatchValueLists. RenderHtml turns the current fields
 * into the designer preview, and the Fill methods add inspector entries after the base ones. The
 * radio overrides ReadOwnXML so that a missing Text falls back to the control's name.
 */
#include "controls/ctl_dropdownradio.h"

#include "controls/ctl_pushbutton.h"

#include "shared/xmlcodec.h"

namespace Mavorin::Designtime {

using namespace Kinds;

// ---- dropdown -------------------------------------------------------------------------------

const TPropertyTable &TDropdownControl::StaticPropertyTable() {
  using T = TDropdownControl;
  // The immediately invoked lambda runs only on the first call, so every dropdown shares one
  // table, linked to the visual base table.
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // Text is written as CDATA, and its OnChange hook re-renders the preview, so edits made
    // through the property table show at once.
    b.Text("Text", TPropType::String, &T::FText).CData().OnChange(&T::RenderHtml);
    // Items is a JSON array kept as text and written as CDATA; the constructor gives its
    // translation key TKeyForm::Raw.
    b.Text("Items", TPropType::DropdownItems, &T::FItems).CData();
    b.Boolean("RightAligned", &T::FRightAligned).Xml();
    // These Default values are what ReadField stores when an element is missing or malformed: a
    // view without <Kind> gets "primary", and one without <Size> gets "sm".
    b.List("Kind", &T::FKind).Xml().Default("primary");
    b.List("Size", &T::FSize).Xml().Default("sm");
    // A view without <TabIndex> reads back as -1.
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("LeftIcon", TPropType::Icon, &T::FLeftIcon).Xml();
    b.Text("RightIcon", TPropType::Icon, &T::FRightIcon).Xml();
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.List("Direction", &T::FDirection).Xml().Default("dropdown");
    b.Text("LeftBadge", TPropType::String, &T::FLeftBadge).Xml();
    b.List("LeftBadgeKind", &T::FLeftBadgeKind).Xml().Default("light");
    b.Boolean("LeftBadgePilled", &T::FLeftBadgePilled).Xml();
    b.Text("RightBadge", TPropType::String, &T::FRightBadge).Xml();
    b.List("RightBadgeKind", &T::FRightBadgeKind).Xml().Default("light");
    b.Boolean("RightBadgePilled", &T::FRightBadgePilled).Xml();
    // Events are declared after all other fields, so their "<name>Event" CDATA elements are
    // written last, in this list's order, starting with ItemClick.
    DeclareEvents(b, {"ItemClick", "Click", "Blur", "Focus", "DblClick", "MouseUp", "MouseMove",
                      "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TDropdownControl::TDropdownControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Items alone uses TKeyForm::Raw, which matches its JSON text; text and title use the default
  // key form.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"items", "Items", TKeyForm::Raw}, {"text", "Text"},
                                              {"title", "Title"}),
                     MAVORIN_SHARED_LINES("text", "title", "items"));
  // ButtonDefaults receives the look, the role, the kind and size properties and a callback that
  // re-renders this dropdown.
  ButtonDefaults(Look(), ControlRole, FKind, FSize, FLeftBadgeKind, FRightBadgeKind,
                 [this] { RenderHtml(); });
  // Direction has no OnChange hook in the table, so its selection event is hooked here to refresh
  // the preview.
  FDirection.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  // Renders once so the preview shows the defaults before any view is read.
  RenderHtml();
  WatchValueLists();
}

// Goes through SetPropValue rather than writing FText directly, so the Text property's OnChange
// hook runs and the preview is re-rendered.
void TDropdownControl::SetText(const QString &text) {
  SetPropValue(QStringLiteral("Text"), text);
}

// Only size, text and kind reach RenderButton; icons, badges, alignment and direction are not
// drawn by this call.
void TDropdownControl::RenderHtml() {
  RenderButton(Look(), FSize.Value(), FText, FKind.Value());
}

// Base entries come first, then a Runtime category that mixes the dropdown's own fields with the
// common Name, Classes, Disabled and Hidden.
void TDropdownControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"LeftIcon",        "RightIcon",  "Text",           "Kind",
                         "Title",           "Direction",  "RightAligned",   "Size",
                         "Items",           "Name",       "Classes",        "Disabled",
                         "Hidden",          "TabIndex",   "LeftBadge",      "LeftBadgeKind",
                         "LeftBadgePilled", "RightBadge", "RightBadgeKind", "RightBadgePilled"},
                        this);
}

void TDropdownControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxShort})
    styles.AddGroup(g);
  // Layout is added on its own, with the argument "LineHeight"; the other groups are added without
  // one.
  styles.AddGroup(TStyleGroup::Layout, "LineHeight");
}

// ---- radio ----------------------------------------------------------------------------------

const TPropertyTable &TRadioInputControl::StaticPropertyTable() {
  using T = TRadioInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // WriteWhen Always writes <Text> even when it is empty, so the element is present on the next
    // read and ReadOwnXML's name fallback applies only to views without it.
    b.Text("Text", TPropType::String, &T::FText).Xml().WriteWhen(TXmlWrite::Always);
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Value", TPropType::String, &T::FValue).Xml();
    // A missing Group reads as "radioGroup", the same as FGroup's initial value.
    b.Text("Group", TPropType::String, &T::FGroup).Xml().Default("radioGroup");
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Change", "Blur", "Focus", "Click", "DblClick", "MouseUp", "MouseMove",
                      "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TRadioInputControl::TRadioInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"text", "Text"}, {"title", "Title"}));
  // A new radio starts with its own name as its text; RenderHtml then copies that into the
  // caption.
  FText = Name();
  Look().GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  RenderHtml();
  WatchValueLists();
}

void TRadioInputControl::ReadOwnXML(const pugi::xml_node &element) {
  // A missing Text takes the name read with the common part.
  SetPropValue("Text", Shared::Xml::ReadText(element, "Text", Name()));
  // Text is excluded because ReadOwnFields would otherwise read it a second time and put its
  // Default in place of a missing value, undoing the name fallback set just above.
  ReadOwnFields(*this, element,
                [](const TPropertyInfo &i) { return i.Name != QLatin1String("Text"); });
}

void TRadioInputControl::RenderHtml() {
  // Only the caption changes; it holds FText as it was at the moment of this call.
  Look().Caption = FText;
}

void TRadioInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime",
      {"Name", "TabIndex", "Value", "Group", "Text", "Classes", "Hidden", "Disabled", "Title"},
      this);
}

void TRadioInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Border, TStyleGroup::BoxShort, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace Mavorin::Designtime
