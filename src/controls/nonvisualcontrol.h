#pragma once
// The base of the non-visual control kinds (HTTP client, timer, WebSocket, designer comment).
#include "controls/controlbase.h"

namespace Mavorin::Designtime {

class TNonVisualControl : public TDesignControl {
  MAVORIN_PROPERTIES
public:
  TNonVisualControl(IControlOwner *owner, const QRect &viewRect = QRect());

  bool IsVisual() const override { return false; }

  // Appends <Control>, writes the common part and the kind's part. Returns the element.
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  // Common part, the kind's part, then the translations with the kind's keys.
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;

protected:
  // Role, Name, Top, Left, Width, Height, Locked, Languages (always).
  void WriteCommonXML(pugi::xml_node element) const;
  // Name/geometry (withName; defaults 10, 10, 100 x 200), then Locked always.
  void ReadCommonXML(const pugi::xml_node &element, bool withName);
  virtual void WriteOwnXML(pugi::xml_node element) const;
  virtual void ReadOwnXML(const pugi::xml_node &element);
};

} // namespace Mavorin::Designtime
