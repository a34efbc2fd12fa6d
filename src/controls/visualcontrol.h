#pragma once
// The base of the 24 visual control kinds.
#include "controls/controlbase.h"
#include "controls/controlstyle.h"

namespace Mavorin::Designtime {

class TVisualControl : public TDesignControl {
  MAVORIN_PROPERTIES // + Hidden, Disabled, Classes
      public : TVisualControl(IControlOwner *owner, const QRect &viewRect = QRect());

  bool Hidden() const { return hidden_; }
  void SetHidden(bool v) { hidden_ = v; }
  bool Disabled() const { return disabled_; }
  void SetDisabled(bool v) { disabled_ = v; }
  QString Classes() const { return classes_; }
  void SetClasses(const QString &v) { classes_ = v; }

  TControlStyle &NormalStyle() { return normalStyle_; }
  TControlStyle &HoverStyle() { return MakeStyle(hoverStyle_, "HoverStyle"); }
  TControlStyle &FocusStyle() { return MakeStyle(focusStyle_, "FocusStyle"); }
  const TControlStyle &NormalStyle() const { return normalStyle_; }
  const TControlStyle &HoverStyle() const { return StyleOrEmpty(hoverStyle_); }
  const TControlStyle &FocusStyle() const { return StyleOrEmpty(focusStyle_); }

  // Each kind refreshes its preview (caption, alignment, colours, glyph, picture). It announces
  // nothing: the listeners of the change notification redraw after every edit.
  void RenderHtml() override = 0;

  // Appends <Control>, writes the common part (WriteCommonXML) and the kind's part
  // (WriteOwnXML). Returns the element.
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  // Reads the common part, then the kind's part (ReadOwnXML), then the translations with the
  // kind's keys (GetTranslatableProps).
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;

  // "Designtime" (Top, Left, Width, Height, Locked); kinds call it, then add "Runtime".
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  // Sets the three style objects; kinds call it, then add their groups.
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  // Role, Name, Top, Left, Width, Height, Hidden, Locked, Disabled, Classes, the three styles,
  // Languages (always).
  void WriteCommonXML(pugi::xml_node element) const;
  // Name/geometry (withName; defaults 10, 10, 200 x 50), Hidden, Locked, Classes, Disabled and
  // the three styles.
  void ReadCommonXML(const pugi::xml_node &element, bool withName);
  // The kind's children: by default its declared XML fields (WriteDeclaredFields).
  virtual void WriteOwnXML(pugi::xml_node element) const;
  virtual void ReadOwnXML(const pugi::xml_node &element);

private:
  bool hidden_ = false;
  bool disabled_ = false;
  QString classes_;
  TControlStyle normalStyle_;
  std::unique_ptr<TControlStyle> hoverStyle_; // made when first asked for writing
  std::unique_ptr<TControlStyle> focusStyle_;
};

} // namespace Mavorin::Designtime
