#pragma once
// The file input (5001), the select (5002) and multi-select (5003), the check box (5005) and
// switch (5006), the range (5007).
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TFileInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::File;
  TFileInputControl(IControlOwner *owner, const QRect &viewRect);

  TFileCaptureProperty FCapture;
  bool FMultiple = false;
  TFileAcceptProperty FAccept;
  int FTabIndex = 0;
  QString FTitle;
  QString FValue;
  TBootstrapSizeProperty FSize;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TSelectInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Select;
  TSelectInputControl(IControlOwner *owner, const QRect &viewRect);

  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  int FItemIndex = 0; // stored as <Index>
  QString FTitle;
  QString FItems; // one item per line

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TMultiSelectInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::MultiSelect;
  TMultiSelectInputControl(IControlOwner *owner, const QRect &viewRect);

  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  QString FValue; // the chosen items, one per line
  QString FTitle;
  QString FItems;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

// The check box and the switch share their shape; they differ in role and in when the common
// part is read (the switch reads it first, so a missing Text takes the name just read).
class TToggleInputControl : public Kinds::TVisualKind {
public:
  QString FText;
  bool FValue = false;
  int FTabIndex = 0;
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  TToggleInputControl(IControlOwner *owner, const QRect &viewRect, int role);
  void ReadOwnXML(const pugi::xml_node &element) override;
};

class TCheckboxInputControl : public TToggleInputControl {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Checkbox;
  TCheckboxInputControl(IControlOwner *owner, const QRect &viewRect);
  // Own values first (a missing Text takes the name the control has before the common part).
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;
};

class TSwitchInputControl : public TToggleInputControl {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Switch;
  TSwitchInputControl(IControlOwner *owner, const QRect &viewRect);
};

class TRangeInputControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Range;
  TRangeInputControl(IControlOwner *owner, const QRect &viewRect);

  double FValue = 50;
  double FMin = 0;
  double FMax = 100;
  double FStep = 1;
  TRangeOrientProperty FOrientation;
  int FTabIndex = 0;
  QString FTitle;

  // True when the preview draws its caption and gradient vertically ("vertical" exactly).
  bool VerticalPreview() const { return vertical_; }

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  void ReadOwnXML(const pugi::xml_node &element) override;

private:
  bool vertical_ = false;
};

class TTimerControl : public Kinds::TNonVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Timer;
  TTimerControl(IControlOwner *owner, const QRect &viewRect);

  int FInterval = 1000;

  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
