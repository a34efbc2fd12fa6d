/*
 * Implements the progress bar and the navigation bar. Each has a static property table that is
 * built once and chained to the visual-control table. Each constructor sets the role, translation
 * keys and preview layout, and hooks a Bootstrap-kind value list to RenderHtml. RenderHtml paints
 * the caption in that kind's background and foreground colours, taken from FKind for the progress
 * bar and from FBackground for the navbar. The Fill methods call the base class first, then add
 * their own Runtime properties and style groups.
 */
#include "controls/ctl_progressnavbar.h"

namespace Mavorin::Designtime {

using namespace Kinds;

// ---- progress bar ---------------------------------------------------------------------------

const TPropertyTable &TProgressControl::StaticPropertyTable() {
  using T = TProgressControl;
  // The lambda runs once, during the static's initialisation, and its list is handed to the table.
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Kind", &T::FKind).Xml().Default("primary");
    b.Boolean("Striped", &T::FStriped).Xml().Default(true);
    b.Boolean("Animated", &T::FAnimated).Xml().Default(true);
    // Setting Value through the property table calls RenderHtml.
    b.Integer("Value", &T::FValue).Xml().Default(50).OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Click", "DblClick", "MouseUp", "MouseMove", "MouseDown", "MouseEnter",
                      "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TProgressControl::TProgressControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}));
  // Choosing another kind redraws, so the preview picks up that kind's colours.
  FKind.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  TPreviewLook &look = Look();
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.Bevel = true;
  look.BevelWidth = 1;
  // Both bevel edges get the same shadow colour, so the one-pixel frame has no light side and no
  // dark side.
  look.BevelShadowColor = BtnShadowColor();
  look.BevelHighlightColor = BtnShadowColor();
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  // Paints the starting colours now, because nothing in this constructor changes FKind to trigger
  // the handler above.
  RenderHtml();
  WatchValueLists();
}

void TProgressControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.Caption = Name();
  // Example: with the default kind "primary", both gradient ends take KindBgColor("primary") and
  // the font takes KindFgColor("primary").
  look.FromColor = look.ToColor = Rgb(KindBgColor(FKind.Value()));
  look.FontColor = Rgb(KindFgColor(FKind.Value()));
  look.OwnFontColor = true;
}

void TProgressControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Value", "Name", "Title", "Classes", "Hidden", "Animated", "Striped", "Kind"},
      this);
}

void TProgressControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Border, TStyleGroup::BoxShort, TStyleGroup::Layout})
    styles.AddGroup(g);
}

// ---- navigation bar -------------------------------------------------------------------------

const TPropertyTable &TNavbarControl::StaticPropertyTable() {
  using T = TNavbarControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.Text("Color", TPropType::Color, &T::FColor).Xml();
    b.Text("Items", TPropType::NavbarItems, &T::FItems).CData();
    b.List("Position", &T::FPosition).Xml().Default("fixed-top");
    b.List("Size", &T::FSize).Xml().Default("lg");
    // Kept in XML under the name Style, not NavbarStyle.
    b.List("NavbarStyle", &T::FNavbarStyle).Xml("Style").Default("dark");
    b.List("Background", &T::FBackground).Xml().Default("danger");
    // Written only when it differs from "Navbar". A changed brand text redraws the caption.
    b.Text("BrandText", TPropType::String, &T::FBrandText)
        .Xml()
        .Default("Navbar")
        .WriteWhen(TXmlWrite::NotDefault)
        .OnChange(&T::RenderHtml);
    b.Text("BrandImageUrl", TPropType::String, &T::FBrandImageUrl).Xml();
    DeclareEvents(b, {"ItemClick", "BrandClick", "ToggleClick", "Click", "DblClick", "MouseUp",
                      "MouseMove", "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TNavbarControl::TNavbarControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"items", "Items", TKeyForm::Raw},
                                              {"brandText", "BrandText"},
                                              {"brandImageUrl", "BrandImageUrl"}));
  // These values are set before the handler below is attached, so neither assignment runs
  // RenderHtml through it.
  FSize.SetValue(QStringLiteral("lg"));
  FBackground.SetValue(QStringLiteral("danger"));
  // Only the background redraws the preview; Position, Size and NavbarStyle leave it unchanged.
  FBackground.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  TPreviewLook &look = Look();
  look.Margin = 10;
  look.Spacing = 10;
  look.GlyphLayout = TPreviewLook::TGlyphLayout::Center;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.EndEllipsis = true;
  look.Bevel = false;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

void TNavbarControl::RenderHtml() {
  TPreviewLook &look = Look();
  // Falls back to the control's name when the brand text is empty. With the default "Navbar", the
  // caption reads "Navbar".
  look.Caption = FBrandText.isEmpty() ? Name() : FBrandText;
  // Colours come from FBackground, so a new navbar is painted in the "danger" kind's colours.
  look.FromColor = look.ToColor = Rgb(KindBgColor(FBackground.Value()));
  look.FontColor = Rgb(KindFgColor(FBackground.Value()));
  look.OwnFontColor = true;
}

void TNavbarControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Position", "NavbarStyle", "Color", "Background", "BrandText", "Items",
                         "BrandImageUrl", "Size", "Title", "Name", "Classes", "Hidden"},
                        this);
}

void TNavbarControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace Mavorin::Designtime
