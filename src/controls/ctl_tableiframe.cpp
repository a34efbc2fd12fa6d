/*
 * Implements the table and the inline frame, both drawn as tiles whose caption is the control's
 * name. Each has a static property table built once and chained to the visual-control table. Each
 * constructor sets the role, translation keys and tile look, then watches value lists. The Fill
 * methods list the inspector properties and style groups. The table's Rows and Header hold HTML
 * text, while the frame stores only a title and a source and raises only Load.
 */
#include "controls/ctl_tableiframe.h"

namespace Mavorin::Designtime {

using namespace Kinds;

const TPropertyTable &TTableControl::StaticPropertyTable() {
  using T = TTableControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    // The HTML rows use CData() instead of Xml(), and so does Header below.
    b.Text("Rows", TPropType::Html, &T::FRows).CData();
    b.Boolean("Hover", &T::FHover).Xml().Default(true);
    b.Boolean("Small", &T::FSmall).Xml();
    b.Boolean("Striped", &T::FStriped).Xml().Default(true);
    b.Boolean("Responsive", &T::FResponsive).Xml().Default(true);
    // The empty default matches the empty entry in the value list.
    b.List("ResponsiveBreak", &T::FResponsiveBreak).Xml().Default("");
    b.List("TableStyle", &T::FTableStyle).Xml().Default("");
    b.List("HeaderStyle", &T::FHeaderStyle).Xml().Default("");
    b.Boolean("Bordered", &T::FBordered).Xml().Default(true);
    b.Boolean("Borderless", &T::FBorderless).Xml();
    b.Text("Header", TPropType::Html, &T::FHeader).CData();
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Click", "RowClick", "RowDblClick", "DblClick", "MouseUp", "MouseMove",
                      "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu", "SwipeRight",
                      "SwipeLeft"});
    return b.Take();
  }());
  return table;
}

TTableControl::TTableControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Only Title is a translation key; the Rows and Header HTML are not.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}));
  NamedTile(Look(), ControlRole);
  WatchValueLists();
}

void TTableControl::RenderHtml() {
  // No table option changes the tile; only the name is shown.
  Look().Caption = Name();
}

void TTableControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Header", "Rows", "TableStyle", "HeaderStyle", "Responsive",
                         "ResponsiveBreak", "Small", "Bordered", "Hover", "Borderless", "Striped",
                         "Title", "Name", "Classes", "Hidden"},
                        this);
}

void TTableControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

const TPropertyTable &TIFrameControl::StaticPropertyTable() {
  using T = TIFrameControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.Text("Source", TPropType::String, &T::FSource).Xml();
    // Load is the frame's only event; it declares none of the mouse events the other controls
    // have.
    DeclareEvents(b, {"Load"});
    return b.Take();
  }());
  return table;
}

TIFrameControl::TIFrameControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Source is translatable as well as Title.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"source", "Source"}));
  NamedTile(Look(), ControlRole);
  WatchValueLists();
}

void TIFrameControl::RenderHtml() {
  Look().Caption = Name();
}

void TIFrameControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", {"Title", "Source", "Name", "Classes", "Hidden"}, this);
}

void TIFrameControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  // Only border, box and layout groups are offered, with no colour or font groups.
  for (TStyleGroup g : {TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace Mavorin::Designtime
