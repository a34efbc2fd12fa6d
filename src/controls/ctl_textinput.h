/*
 * Declares the one-line text input, whose role comes from its constructor instead of a ControlRole
 * constant, and the text area with its fixed role. The one-line input overrides XML reading and
 * writing so that role-dependent fields pass through the private Stores check. The text area keeps
 * the inherited handling.
 */
#pragma once
// The nine one-line text inputs (4001 to 4009, one class told apart by role) and the text area
// (5004).
#include "controls/ctl_kindbase.h"

namespace Mavorin::Designtime {

class TTextInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  // inputRole selects which fields are shown and stored, so two instances of this class can
  // differ.
  TTextInputControl(IControlOwner *owner, const QRect &viewRect, int inputRole);

  QString Value() const { return FValue; }
  void SetValue(const QString &value);       // refreshes the preview on a change
  void SetPlaceHolder(const QString &value); // likewise

  QString FValue;
  QString FPlaceHolder;
  QString FTitle;
  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  // Stored for roles that TextInputAcceptReadOnly allows; the number input also lists it in the
  // inspector.
  bool FReadOnly = false;
  // Min, Max and Step matter only for the number input role.
  int FMin = 0;
  int FMax = 100;
  int FStep = 1;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  void WriteOwnXML(pugi::xml_node element) const override;
  void ReadOwnXML(const pugi::xml_node &element) override;

private:
  // The filter shared by WriteOwnXML and ReadOwnXML.
  bool Stores(const TPropertyInfo &info) const;
};

class TTextareaInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Textarea;
  TTextareaInputControl(IControlOwner *owner, const QRect &viewRect);

  QString Value() const { return FValue; }
  void SetValue(const QString &value);
  void SetPlaceHolder(const QString &value);

  QString FValue;
  QString FPlaceHolder;
  QString FTitle;
  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  bool FReadOnly = false;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
