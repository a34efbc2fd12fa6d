/*
 * Declares the progress bar and the navigation bar, each with a role constant, the property-table
 * macro and the fields its table binds by member pointer. The Bootstrap-kind fields decide the
 * preview colours in RenderHtml.
 */
#pragma once
// The progress bar (1004) and the navigation bar (1011): bars painted in a Bootstrap kind's
// colours.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TProgressControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Progress;
  TProgressControl(IControlOwner *owner, const QRect &viewRect);

  // Its selection sets the preview colours.
  TBootstrapKindProperty FKind;
  bool FStriped = true;
  bool FAnimated = true;
  // Starts at the same value as the table default of 50.
  int FValue = 50;
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TNavbarControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Navbar;
  TNavbarControl(IControlOwner *owner, const QRect &viewRect);

  QString FTitle;
  QString FColor;
  // Registered as CData in the table, beside the attribute-stored fields.
  QString FItems = QStringLiteral("[]"); // JSON array of items, kept as text
  TNavbarPositionProperty FPosition;
  TBootstrapSizeProperty FSize;
  TNavbarStyleProperty FNavbarStyle; // stored as <Style>
  // Source of the preview colours; the constructor selects "danger".
  TBootstrapKindProperty FBackground;
  // Matches the table default, so a fresh navbar writes no BrandText.
  QString FBrandText = QStringLiteral("Navbar");
  QString FBrandImageUrl;

  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
