/*
 * Declares the table and the inline frame, with role constants, the property-table macro and the
 * fields their tables bind. The table reports Rows and Header as its editable properties, while
 * the frame reports none.
 */
#pragma once
// The table (1006) and the inline frame (1005): tiles showing their name.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TTableControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Table;
  TTableControl(IControlOwner *owner, const QRect &viewRect);

  // HTML text for the body rows, stored as CData.
  QString FRows;
  bool FHover = true;
  bool FSmall = false;
  bool FStriped = true;
  bool FResponsive = true;
  TResponsiveBreakProperty FResponsiveBreak;
  // FTableStyle and FHeaderStyle share one value-list type, so both offer the same three entries.
  TTableStyleProperty FTableStyle;
  TTableStyleProperty FHeaderStyle;
  bool FBordered = true;
  bool FBorderless = false;
  QString FHeader;
  QString FTitle;

  void RenderHtml() override;
  // A comma-separated list of property names; the media, navbar and frame controls return an empty
  // string.
  QString GetEditableProps() const override { return QStringLiteral("Rows,Header"); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TIFrameControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::IFrame;
  TIFrameControl(IControlOwner *owner, const QRect &viewRect);

  QString FTitle;
  QString FSource;

  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
