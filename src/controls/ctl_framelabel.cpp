/*
 * Declares the frame and label controls. Each builds a property table once, chained to the visual
 * base, with its events written last in the order of its own list. The frame's preview is set up
 * entirely in its constructor, and its RenderHtml leaves that look as it is. The label re-renders
 * from its text and from the normal style, whose TextAlign and Color set the caption's alignment
 * and font colour. Both add their inspector categories and style groups after the base ones.
 */
#include "controls/ctl_framelabel.h"

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {
// Both lists hold the same events; only MouseMove and MouseDown swap places, which changes the
// order in which their CDATA elements are written.
const QStringList kFrameEvents = {"Click",     "DblClick",   "MouseUp",    "MouseDown",
                                  "MouseMove", "MouseEnter", "MouseLeave", "ContextMenu"};
const QStringList kLabelEvents = {"Click",     "DblClick",   "MouseUp",    "MouseMove",
                                  "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"};
} // namespace

// ---- frame ----------------------------------------------------------------------------------

const TPropertyTable &TFrameControl::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TFrameControl> b;
    b.Text("FrameView", TPropType::FrameView, &TFrameControl::FFrameView).Xml();
    // Title is of type Translatable here, unlike the String titles of the other kinds.
    b.Text("Title", TPropType::Translatable, &TFrameControl::FTitle).Xml();
    DeclareEvents(b, kFrameEvents);
    return b.Take();
  }());
  return table;
}

TFrameControl::TFrameControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}));
  TPreviewLook &look = Look();
  look.Spacing = 0;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  look.Bevel = true;
  look.BevelWidth = 1;
  // Shadow and highlight use the same colour, so the bevel draws a flat one-pixel outline rather
  // than a raised edge.
  look.BevelShadowColor = TileBevelColor();
  look.BevelHighlightColor = TileBevelColor();
  // No RenderHtml call is made here; the lines above set the whole preview.
  WatchValueLists();
}

void TFrameControl::RenderHtml() {
  // The frame keeps the caption the designer gave it, its glyph and its frame line.
}

void TFrameControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", {"Title", "FrameView"}, this);
}

void TFrameControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

// ---- label ----------------------------------------------------------------------------------

const TPropertyTable &TLabelControl::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TLabelControl> b;
    // Label text is written as CDATA; the other fields are plain Xml elements.
    b.Text("Text", TPropType::String, &TLabelControl::FText).CData();
    b.Text("Input", TPropType::String, &TLabelControl::FInput).Xml();
    b.Text("LeftIcon", TPropType::Icon, &TLabelControl::FLeftIcon).Xml();
    b.Text("RightIcon", TPropType::Icon, &TLabelControl::FRightIcon).Xml();
    b.Text("Title", TPropType::String, &TLabelControl::FTitle).Xml();
    DeclareEvents(b, kLabelEvents);
    return b.Take();
  }());
  return table;
}

TLabelControl::TLabelControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"text", "Text"}, {"title", "Title"}));
  Look().FontSize = 11;
  // The preview follows the style (its text alignment, its colour) also while being read.
  NormalStyle().OnChanged.Add([this] { RenderHtml(); });
  WatchValueLists();
}

void TLabelControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.Caption = FText;
  // The alignment is read from the normal style each time, so a style change followed by the hook
  // set in the constructor updates the caption.
  const QString align = NormalStyle().Get(QStringLiteral("TextAlign"));
  // Only the exact texts "center" and "right" change the alignment; anything else, including no
  // TextAlign at all, aligns the caption left.
  if (align == QLatin1String("center"))
    look.CaptionAlignment = TPreviewLook::THAlign::Center;
  else if (align == QLatin1String("right"))
    look.CaptionAlignment = TPreviewLook::THAlign::Right;
  else
    look.CaptionAlignment = TPreviewLook::THAlign::Left;
  // The style's colour is the label's own; without one the caption is black, a default the
  // surface keeps readable on a dark ground.
  unsigned rgb = 0;
  // HtmlToRgb accepts only "#rrggbb". Color "#336699" gives 0x336699 and marks it as the label's
  // own colour; "blue" or an empty value returns false, and the caption falls back to 0.
  look.OwnFontColor = HtmlToRgb(NormalStyle().Get("Color"), rgb);
  look.FontColor = Rgb(look.OwnFontColor ? rgb : 0);
}

void TLabelControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Text", "LeftIcon", "RightIcon", "Input", "Title", "Name", "Classes", "Hidden"},
      this);
}

void TLabelControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g : {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface,
                        TStyleGroup::Font, TStyleGroup::Text, TStyleGroup::Background,
                        TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace Mavorin::Designtime
