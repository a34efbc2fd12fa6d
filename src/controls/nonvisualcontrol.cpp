/*
 * Gives the non-visual control kinds a shared preview look and a two-part XML form. The common
 * part (identity, lock flag, languages) is written and read by hand here. The kind's part goes
 * through the declared property table unless a kind overrides WriteOwnXML and ReadOwnXML.
 * LoadFromXML reads the common part, then the kind's part, then the translations.
 */
#include "controls/nonvisualcontrol.h"

#include "shared/xmlcodec.h"

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

// Chains to the base control's table and declares nothing of its own, so lookups and declared XML
// fields all come from the base. The static is built once, on the first call.
const TPropertyTable &TNonVisualControl::StaticPropertyTable() {
  static const TPropertyTable table(&TDesignControl::StaticPropertyTable(), {});
  return table;
}

TNonVisualControl::TNonVisualControl(IControlOwner *owner, const QRect &viewRect)
    : TDesignControl(owner, viewRect) {
  TPreviewLook &look = Look();
  look.Margin = 10;
  look.Spacing = 10;
  look.FontSize = 10;
  look.WordWrap = true;
  look.Transparent = false;
  look.GlyphLayout = TPreviewLook::TGlyphLayout::Center;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.EndEllipsis = true;
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = QColor(0x99, 0x99, 0x99);
  look.BevelHighlightColor = QColor(0x99, 0x99, 0x99);
  // These are the starting bounds for a new control. A loaded control takes its geometry from
  // ReadCommonXML when withName is set.
  InitBounds(10, 10, 100, 200);
}

pugi::xml_node TNonVisualControl::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node element = Xml::AddElement(parent, QStringLiteral("Control"));
  WriteCommonXML(element);
  WriteOwnXML(element);
  return element;
}

void TNonVisualControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  TQuiet quiet(*this);
  ReadCommonXML(node, withName);
  ReadOwnXML(node);
  ReadTranslationsXML(node);
}

void TNonVisualControl::WriteCommonXML(pugi::xml_node element) const {
  WriteIdentityXML(element);
  // Locked is written only when it is set, which the false default in ReadCommonXML relies on.
  if (Locked())
    Xml::SetBool(element, QStringLiteral("Locked"), true);
  WriteLanguagesXML(element);
}

void TNonVisualControl::ReadCommonXML(const pugi::xml_node &element, bool withName) {
  // Without withName, the name and geometry already on the control are kept.
  if (withName)
    ReadIdentityXML(element, 100, 200);
  // This is read on every load, so a file with no Locked element unlocks the control instead of
  // keeping the old flag.
  SetLocked(Xml::ReadBool(element, QStringLiteral("Locked"), false));
}

void TNonVisualControl::WriteOwnXML(pugi::xml_node element) const {
  WriteDeclaredFields(*this, element);
}

void TNonVisualControl::ReadOwnXML(const pugi::xml_node &element) {
  ReadDeclaredFields(*this, element);
}

} // namespace Mavorin::Designtime
