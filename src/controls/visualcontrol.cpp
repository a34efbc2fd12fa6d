/*
 * Implements the shared base of the visual controls: the three properties it adds to the inherited
 * property table, the preview defaults and bounds a new control starts with, and the XML form
 * every kind saves and loads. Saving appends one Control element and writes the common part before
 * the kind's own fields. Loading reads in the same order, then the translations, all under one
 * TQuiet. Hover and focus styles are read through StyleOrEmpty when saving, so saving never calls
 * MakeStyle, while filling the style inspector does create them.
 */
#include "controls/visualcontrol.h"

#include "shared/xmlcodec.h"

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

const TPropertyTable &TVisualControl::StaticPropertyTable() {
  // Built once on first call, with the TDesignControl table passed as the parent, so this table
  // adds only Hidden, Disabled and Classes.
  static const TPropertyTable table(&TDesignControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TVisualControl> b;
    b.Scalar<bool>("Hidden", TPropType::Boolean, &TVisualControl::Hidden,
                   &TVisualControl::SetHidden);
    b.Scalar<bool>("Disabled", TPropType::Boolean, &TVisualControl::Disabled,
                   &TVisualControl::SetDisabled);
    b.Text("Classes", TPropType::String, &TVisualControl::Classes, &TVisualControl::SetClasses);
    return b.Take();
  }());
  return table;
}

TVisualControl::TVisualControl(IControlOwner *owner, const QRect &viewRect)
    : TDesignControl(owner, viewRect) {
  TPreviewLook &look = Look();
  look.Margin = 4;
  look.Spacing = 4;
  look.FontSize = 10;
  look.WordWrap = true;
  look.Transparent = false;
  look.CaptionLayout = TPreviewLook::TVLayout::Top;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.EndEllipsis = true;
  look.WallpaperStretch = true;
  // The 200 x 50 size matches the defaults ReadCommonXML passes to ReadIdentityXML, so a new
  // control and a loaded one without geometry get the same size.
  InitBounds(10, 10, 200, 50);
  WatchStyle(normalStyle_, "NormalStyle");
}

pugi::xml_node TVisualControl::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node element = Xml::AddElement(parent, QStringLiteral("Control"));
  WriteCommonXML(element);
  WriteOwnXML(element);
  return element;
}

void TVisualControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  // The guard lives until the end of the method, so it covers the common part, the kind's part and
  // the translations alike.
  TQuiet quiet(*this);
  ReadCommonXML(node, withName);
  ReadOwnXML(node);
  ReadTranslationsXML(node);
}

void TVisualControl::WriteCommonXML(pugi::xml_node element) const {
  WriteIdentityXML(element);
  // Only values that differ from the defaults are written; ReadCommonXML falls back to the same
  // defaults, so a left-out element reads back unchanged, e.g. a visible control writes no Hidden
  // and reads back false.
  if (hidden_)
    Xml::SetBool(element, QStringLiteral("Hidden"), true);
  if (Locked())
    Xml::SetBool(element, QStringLiteral("Locked"), true);
  if (disabled_)
    Xml::SetBool(element, QStringLiteral("Disabled"), true);
  if (!classes_.isEmpty())
    Xml::SetText(element, QStringLiteral("Classes"), classes_);
  const QString normal = normalStyle_.GetAsString();
  if (!normal.isEmpty())
    Xml::SetText(element, QStringLiteral("NormalStyle"), normal);
  // The const StyleOrEmpty is used so that saving never creates a hover or focus style; one that
  // yields no text adds no element.
  const QString hover = StyleOrEmpty(hoverStyle_).GetAsString();
  if (!hover.isEmpty())
    Xml::SetText(element, QStringLiteral("HoverStyle"), hover);
  const QString focus = StyleOrEmpty(focusStyle_).GetAsString();
  if (!focus.isEmpty())
    Xml::SetText(element, QStringLiteral("FocusStyle"), focus);
  WriteLanguagesXML(element);
}

void TVisualControl::ReadCommonXML(const pugi::xml_node &element, bool withName) {
  if (withName)
    ReadIdentityXML(element, 200, 50);
  hidden_ = Xml::ReadBool(element, QStringLiteral("Hidden"), false);
  // Locked goes through SetLocked; the other flags are assigned to their fields directly.
  SetLocked(Xml::ReadBool(element, QStringLiteral("Locked"), false));
  classes_ = Xml::ReadText(element, QStringLiteral("Classes"), QString());
  disabled_ = Xml::ReadBool(element, QStringLiteral("Disabled"), false);
  // NormalStyle always exists, so it is filled straight from the text; a missing element gives an
  // empty string.
  normalStyle_.SetFromString(Xml::ReadText(element, QStringLiteral("NormalStyle"), QString()));
  ReadStyle(hoverStyle_, "HoverStyle",
            Xml::ReadText(element, QStringLiteral("HoverStyle"), QString()));
  ReadStyle(focusStyle_, "FocusStyle",
            Xml::ReadText(element, QStringLiteral("FocusStyle"), QString()));
}

void TVisualControl::WriteOwnXML(pugi::xml_node element) const {
  WriteDeclaredFields(*this, element);
}

void TVisualControl::ReadOwnXML(const pugi::xml_node &element) {
  ReadDeclaredFields(*this, element);
}

void TVisualControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TDesignControl::FillPropsInspectors(inspector);
}

void TVisualControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  // The const_cast lets the non-const HoverStyle and FocusStyle run, which create a missing style
  // through MakeStyle, so the inspector always gets an object it can edit.
  auto *self = const_cast<TVisualControl *>(this);
  styles.NormalStyle = &self->normalStyle_;
  styles.HoverStyle = &self->HoverStyle();
  styles.FocusStyle = &self->FocusStyle();
}

} // namespace Mavorin::Designtime
