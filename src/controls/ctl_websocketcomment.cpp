/*
 * Sets up two non-visual designer tiles, the WebSocket and the designer comment: their property
 * tables, constructors, inspector categories and, for the comment, its preview colours. Each
 * StaticPropertyTable builds its table once and chains it to the non-visual base table, binding
 * each published name to a field with its XML form, default and change handler. The comment tile
 * keeps its preview look in step with its fields. Choosing a kind overwrites both colour texts,
 * ApplyColors turns the colour texts into the look's fill and font colour, and loading from XML
 * reads the fields and then re-renders. Both constructors set the role and glyph first and call
 * WatchValueLists last.
 */
#include "controls/ctl_websocketcomment.h"

namespace Mavorin::Designtime {

using namespace Kinds;

// ---- WebSocket ------------------------------------------------------------------------------

const TPropertyTable &TWebsocketControl::StaticPropertyTable() {
  using T = TWebsocketControl;
  // The function-local static builds the table on the first call only, so the lambda runs once for
  // the whole program.
  static const TPropertyTable table(&TNonVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Url", TPropType::String, &T::FUrl).Xml();
    // Protocols is an array-typed text (one sub-protocol per line) kept as CData, while Url goes
    // through Xml().
    b.Text("Protocols", TPropType::Array, &T::FProtocols).CData();
    DeclareEvents(b, {"Open", "Close", "Error", "Message"});
    return b.Take();
  }());
  return table;
}

TWebsocketControl::TWebsocketControl(IControlOwner *owner, const QRect &viewRect)
    : TNonVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  Look().GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

void TWebsocketControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TNonVisualControl::FillPropsInspectors(inspector);
  // Only these three names form the Runtime category; a name the table does not publish would land
  // in UnknownNames instead of showing a row.
  inspector.AddCategory("Runtime", {"Name", "Url", "Protocols"}, this);
}

// Adds no style groups beyond those of the non-visual base.
void TWebsocketControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TNonVisualControl::FillStyleInspectors(styles);
}

// ---- designer comment -----------------------------------------------------------------------

const TPropertyTable &TDesignerCommentControl::StaticPropertyTable() {
  using T = TDesignerCommentControl;
  static const TPropertyTable table(&TNonVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // The default "light" matches the value the constructor gives FKind.
    b.List("Kind", &T::FKind).Xml().Default("light");
    // Both colours are written to XML only when they differ from their defaults, and editing
    // either one reruns ApplyColors so the preview follows.
    b.Text("Background", TPropType::Color, &T::FBackground)
        .Xml("BgColor")
        .Default("#e6e6e6")
        .WriteWhen(TXmlWrite::NotDefault)
        .OnChange(&T::ApplyColors);
    b.Text("Foreground", TPropType::Color, &T::FForeground)
        .Xml("FgColor")
        .Default("#000000")
        .WriteWhen(TXmlWrite::NotDefault)
        .OnChange(&T::ApplyColors);
    // Editing the comment copies it straight into the preview caption.
    b.Text("Comment", TPropType::MultilineText, &T::FComment).CData("Text").OnChange([](T &c) {
      c.Look().Caption = c.FComment;
    });
    return b.Take();
  }());
  return table;
}

TDesignerCommentControl::TDesignerCommentControl(IControlOwner *owner, const QRect &viewRect)
    : TNonVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Registered before the initial SetValue below; from then on a kind change replaces both colour
  // fields with that kind's colours.
  FKind.OnSelectedChange.Add([this](TStringsProperty *) { KindChanged(); });
  FKind.SetValue(QStringLiteral("light"));
  TPreviewLook &look = Look();
  look.CaptionLayout = TPreviewLook::TVLayout::Top;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.GlyphLayout = TPreviewLook::TGlyphLayout::Top;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  // Fills the look's colours from the colour fields as they stand after the kind was set.
  ApplyColors();
  WatchValueLists();
}

// A kind change discards any custom colours: both fields become the kind's colours as HTML texts,
// then the look is refreshed.
void TDesignerCommentControl::KindChanged() {
  FBackground = RgbToHtml(KindBgColor(FKind.Value()));
  FForeground = RgbToHtml(KindFgColor(FKind.Value()));
  ApplyColors();
}

// A background text that HtmlToRgb rejects leaves both gradient ends an invalid QColor. A rejected
// foreground clears OwnFontColor and leaves FontColor invalid. Both gradient ends always get the
// same colour, so the fill is flat.
void TDesignerCommentControl::ApplyColors() {
  TPreviewLook &look = Look();
  // rgb is read only after HtmlToRgb has returned true for that same call.
  unsigned rgb = 0;
  look.FromColor = look.ToColor = HtmlToRgb(FBackground, rgb) ? Rgb(rgb) : QColor();
  look.OwnFontColor = HtmlToRgb(FForeground, rgb);
  look.FontColor = look.OwnFontColor ? Rgb(rgb) : QColor();
}

// An empty comment keeps the current caption rather than blanking it.
void TDesignerCommentControl::RenderHtml() {
  if (!FComment.isEmpty())
    Look().Caption = FComment;
  ApplyColors();
}

void TDesignerCommentControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  TQuiet quiet(*this);
  ReadCommonXML(node, withName);
  // Comment, then the kind (its handler sets both colours), then the stored colours, which win.
  ReadFields(*this, node, {"Comment", "Kind", "Background", "Foreground"});
  // Rebuilds the caption and colours from the fields that were just read.
  RenderHtml();
}

void TDesignerCommentControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TNonVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Designtime", {"Name", "Kind", "Comment", "Background", "Foreground"},
                        this);
}

void TDesignerCommentControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TNonVisualControl::FillStyleInspectors(styles);
}

} // namespace Mavorin::Designtime
