#include "controls/ctl_pushbutton.h"

namespace Mavorin::Designtime {

using namespace Kinds;

const TPropertyTable &TPushButtonControl::StaticPropertyTable() {
  using T = TPushButtonControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Text", TPropType::String, &T::FText).CData().OnChange(&T::RenderHtml);
    b.List("Kind", &T::FKind).Xml().Default("primary");
    b.Boolean("Outline", &T::FOutline).Xml();
    b.Boolean("Active", &T::FActive).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Text("LeftBadge", TPropType::String, &T::FLeftBadge).Xml();
    b.List("LeftBadgeKind", &T::FLeftBadgeKind).Xml().Default("light");
    b.Boolean("LeftBadgePilled", &T::FLeftBadgePilled).Xml();
    b.Text("RightBadge", TPropType::String, &T::FRightBadge).Xml();
    b.List("RightBadgeKind", &T::FRightBadgeKind).Xml().Default("light");
    b.Boolean("RightBadgePilled", &T::FRightBadgePilled).Xml();
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("LeftIcon", TPropType::Icon, &T::FLeftIcon).Xml();
    b.Text("RightIcon", TPropType::Icon, &T::FRightIcon).Xml();
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Click", "Blur", "Focus", "DblClick", "MouseUp", "MouseMove", "MouseDown",
                      "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TPushButtonControl::TPushButtonControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"text", "Text"}, {"title", "Title"}));
  FLeftBadgeKind.SetValue(QStringLiteral("light"));
  FRightBadgeKind.SetValue(QStringLiteral("light"));
  FKind.SetValue(QStringLiteral("primary"));
  FSize.SetValue(QStringLiteral("sm"));
  FKind.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  FSize.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  TPreviewLook &look = Look();
  look.Spacing = 0;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

void TPushButtonControl::SetText(const QString &text) {
  SetPropValue(QStringLiteral("Text"), text);
}

void TPushButtonControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 9, 11, 13);
  look.Caption = FText;
  look.FromColor = look.ToColor = Rgb(KindBgColor(FKind.Value()));
  look.FontColor = Rgb(KindFgColor(FKind.Value()));
  look.OwnFontColor = true;
}

void TPushButtonControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Text", "Kind", "Outline", "Active", "Size", "LeftBadge", "LeftBadgeKind",
                         "LeftBadgePilled", "RightBadge", "RightBadgeKind", "RightBadgePilled",
                         "TabIndex", "LeftIcon", "RightIcon", "Title", "Name", "Classes",
                         "Disabled", "Hidden"},
                        this);
}

void TPushButtonControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxShort})
    styles.AddGroup(g);
  styles.AddGroup(TStyleGroup::Layout, "LineHeight");
}

} // namespace Mavorin::Designtime
