/*
 * Implements the push button and two helpers in Kinds that set up and paint a Bootstrap-style
 * button preview. The constructor hands its kind, size and badge-kind value lists to
 * ButtonDefaults, together with a callback to RenderHtml. RenderHtml passes the size, text and
 * kind to RenderButton, which sets the caption, font size and colours. Text edits reach RenderHtml
 * through the OnChange on the table's Text entry, which SetText uses by name.
 */
#include "controls/ctl_pushbutton.h"

namespace Mavorin::Designtime {

using namespace Kinds;

const TPropertyTable &TPushButtonControl::StaticPropertyTable() {
  using T = TPushButtonControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // Text is stored as CData and redraws the preview on change.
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
  // The callback is what later kind and size selections invoke to redraw this control.
  ButtonDefaults(Look(), ControlRole, FKind, FSize, FLeftBadgeKind, FRightBadgeKind,
                 [this] { RenderHtml(); });
  WatchValueLists();
}

void Kinds::ButtonDefaults(TPreviewLook &look, int role, TBootstrapKindProperty &kind,
                           TBootstrapSizeProperty &size, TBootstrapKindProperty &leftBadgeKind,
                           TBootstrapKindProperty &rightBadgeKind,
                           const std::function<void()> &render) {
  // The values are set before the handlers are attached, so these four assignments never call
  // render.
  kind.SetValue(QStringLiteral("primary"));
  size.SetValue(QStringLiteral("sm"));
  leftBadgeKind.SetValue(QStringLiteral("light"));
  rightBadgeKind.SetValue(QStringLiteral("light"));
  // render is captured by value, so each handler keeps its own copy and the caller's temporary may
  // end once this call returns.
  kind.OnSelectedChange.Add([render](TStringsProperty *) { render(); });
  size.OnSelectedChange.Add([render](TStringsProperty *) { render(); });
  look.Spacing = 0;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(role);
}

void Kinds::RenderButton(TPreviewLook &look, const QString &size, const QString &text,
                         const QString &kind) {
  // Buttons pass 9, 11 and 13, where the text inputs pass 8, 10 and 12. The current font size is
  // passed along too.
  look.FontSize = FontSizeForSize(size, look.FontSize, 9, 11, 13);
  look.Caption = text;
  // Both gradient ends share the kind's background colour.
  look.FromColor = look.ToColor = Rgb(KindBgColor(kind));
  look.FontColor = Rgb(KindFgColor(kind));
  look.OwnFontColor = true;
}

void TPushButtonControl::SetText(const QString &text) {
  // Going through SetPropValue instead of writing FText lets the table's OnChange redraw the
  // preview.
  SetPropValue(QStringLiteral("Text"), text);
}

void TPushButtonControl::RenderHtml() {
  RenderButton(Look(), FSize.Value(), FText, FKind.Value());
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
  // Layout is added outside the loop, with "LineHeight" as an extra argument.
  styles.AddGroup(TStyleGroup::Layout, "LineHeight");
}

} // namespace Mavorin::Designtime
