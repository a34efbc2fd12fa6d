#pragma once
// The frame control (1002): places one of the app's frames; the label (1010): a text with icons.
#include "controls/ctl_kindbase.h"

namespace Mavorin::Designtime {

class TFrameControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Frame;
  TFrameControl(IControlOwner *owner, const QRect &viewRect);

  QString FFrameView; // name of the frame shown (the designer sets it directly)
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TLabelControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Label;
  TLabelControl(IControlOwner *owner, const QRect &viewRect);

  QString FText;
  QString FInput;
  QString FLeftIcon;
  QString FRightIcon;
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
