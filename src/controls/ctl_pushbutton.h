#pragma once
// The push button (3001): a Bootstrap button with text, icons, badges, kind and size.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TPushButtonControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Push;
  TPushButtonControl(IControlOwner *owner, const QRect &viewRect);

  QString Text() const { return FText; }
  // Stores the text and refreshes the preview when it differs.
  void SetText(const QString &text);

  QString FText;
  TBootstrapKindProperty FKind;
  bool FOutline = false;
  bool FActive = false;
  TBootstrapSizeProperty FSize;
  QString FLeftBadge;
  TBootstrapKindProperty FLeftBadgeKind;
  bool FLeftBadgePilled = false;
  QString FRightBadge;
  TBootstrapKindProperty FRightBadgeKind;
  bool FRightBadgePilled = false;
  int FTabIndex = 0;
  QString FLeftIcon;
  QString FRightIcon;
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

namespace Kinds {
// The parts the push button and the dropdown share. ButtonDefaults sets the value lists' starting
// values (kind "primary", size "sm", both badge kinds "light"), runs `render` when the kind or
// the size is chosen, and lays out the preview; RenderButton draws the caption in the kind's
// colours at the size's font.
void ButtonDefaults(TPreviewLook &look, int role, TBootstrapKindProperty &kind,
                    TBootstrapSizeProperty &size, TBootstrapKindProperty &leftBadgeKind,
                    TBootstrapKindProperty &rightBadgeKind, const std::function<void()> &render);
void RenderButton(TPreviewLook &look, const QString &size, const QString &text,
                  const QString &kind);
} // namespace Kinds

} // namespace Mavorin::Designtime
