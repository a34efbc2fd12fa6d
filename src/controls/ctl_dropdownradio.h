/*
 * Declares the dropdown button and the radio input, two visual kinds whose public fields back
 * their property tables.
 */
#pragma once
// The dropdown button (3002) and the radio input (5008).
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

// Button with a list of items; its preview is drawn by RenderButton from its size, text and kind.
class TDropdownControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  // The role passed to SetRole and to ButtonDefaults in the constructor.
  static constexpr int ControlRole = Shared::Roles::Dropdown;
  TDropdownControl(IControlOwner *owner, const QRect &viewRect);

  QString Text() const { return FText; }
  void SetText(const QString &text); // refreshes the preview when the text changes

  QString FText;
  QString FItems = QStringLiteral("[]"); // JSON array of items, kept as text
  bool FRightAligned = false;
  // FKind, FSize and the two badge kinds are passed to ButtonDefaults in the constructor, together
  // with a callback that re-renders the preview.
  TBootstrapKindProperty FKind;
  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  QString FLeftIcon;
  QString FRightIcon;
  QString FTitle;
  // Its selection change re-renders the preview, through a hook set in the constructor.
  TDropdownDirectionProperty FDirection;
  QString FLeftBadge;
  TBootstrapKindProperty FLeftBadgeKind;
  bool FLeftBadgePilled = false;
  QString FRightBadge;
  TBootstrapKindProperty FRightBadgeKind;
  bool FRightBadgePilled = false;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

// Radio input whose preview caption is FText.
class TRadioInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Radio;
  TRadioInputControl(IControlOwner *owner, const QRect &viewRect);

  QString FText;
  int FTabIndex = 0;
  QString FValue;
  // Equal to the table's Default, so a fresh control and a view without <Group> agree.
  QString FGroup = QStringLiteral("radioGroup");
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  // Reads Text first, using the control's name as the fallback, then the other own fields.
  void ReadOwnXML(const pugi::xml_node &element) override;
};

} // namespace Mavorin::Designtime
