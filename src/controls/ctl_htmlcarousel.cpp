/*
 * Declares the HTML block and the image carousel. Each builds a property table once, chained to
 * the visual base table, with its events last. Each gets a tile look from NamedTile and renders by
 * showing the control's name as its caption, so neither previews its content. Their inspectors add
 * a Runtime category and the style groups after the base entries.
 */
#include "controls/ctl_htmlcarousel.h"

namespace Mavorin::Designtime {

using namespace Kinds;

const TPropertyTable &THtmlControl::StaticPropertyTable() {
  using T = THtmlControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // The markup is written as CDATA.
    b.Text("Html", TPropType::Html, &T::FHtml).CData();
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    // Besides the mouse events, the HTML block also declares SwipeRight and SwipeLeft.
    DeclareEvents(b, {"Click", "DblClick", "MouseUp", "MouseMove", "MouseDown", "MouseEnter",
                      "MouseLeave", "ContextMenu", "SwipeRight", "SwipeLeft"});
    return b.Take();
  }());
  return table;
}

THtmlControl::THtmlControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}));
  // NamedTile sets the tile look for the role; after that, RenderHtml only sets the caption.
  NamedTile(Look(), ControlRole);
  WatchValueLists();
}

void THtmlControl::RenderHtml() {
  // The caption follows Name; FHtml plays no part in the preview.
  Look().Caption = Name();
}

void THtmlControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", {"Html", "Title", "Name", "Classes", "Hidden"}, this);
}

void THtmlControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull})
    styles.AddGroup(g);
  styles.AddGroup(TStyleGroup::Layout, "LineHeight");
}

const TPropertyTable &TCarouselControl::StaticPropertyTable() {
  using T = TCarouselControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // The slides are JSON text written as CDATA; the constructor gives their translation key
    // TKeyForm::Raw.
    b.Text("Sources", TPropType::CarouselSources, &T::FSources).CData();
    b.List("ImageFit", &T::FImageFit).Xml().Default("cover");
    b.Boolean("Fade", &T::FFade).Xml();
    // This 5000 and the three true defaults below equal the fields' initial values, so a view
    // missing these elements reads back like a fresh control.
    b.Integer("Interval", &T::FInterval).Xml().Default(5000);
    b.Boolean("Controls", &T::FControls).Xml().Default(true);
    b.Boolean("Captions", &T::FCaptions).Xml().Default(true);
    b.Boolean("Indicators", &T::FIndicators).Xml().Default(true);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Click", "SlideClick", "DblClick", "MouseUp", "MouseMove", "MouseDown",
                      "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TCarouselControl::TCarouselControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(
      MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"sources", "Sources", TKeyForm::Raw}));
  NamedTile(Look(), ControlRole);
  WatchValueLists();
}

void TCarouselControl::RenderHtml() {
  // As with the HTML block, the caption is just the name; the sources are not previewed.
  Look().Caption = Name();
}

void TCarouselControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Interval", "Fade", "Captions", "ImageFit", "Controls", "Indicators",
                         "Sources", "Title", "Name", "Classes", "Hidden"},
                        this);
}

void TCarouselControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace Mavorin::Designtime
