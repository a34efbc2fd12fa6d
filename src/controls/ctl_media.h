#pragma once
// The video (2005) and audio (2006) players; the audio kind is the video kind without ImageFit.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TMediaPlayerControl : public Kinds::TVisualKind {
public:
  QString FSources = QStringLiteral("[]"); // JSON array of media sources, kept as text
  bool FAutoplay = false;
  bool FMuted = false;
  double FVolume = 1.0;
  bool FLoop = false;
  bool FControls = true;
  QString FTitle;

  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  TMediaPlayerControl(IControlOwner *owner, const QRect &viewRect, int role);
};

class TVideoPlayerControl : public TMediaPlayerControl {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::VideoPlayer;
  TVideoPlayerControl(IControlOwner *owner, const QRect &viewRect);
  TImageFitProperty FImageFit;
};

class TAudioPlayerControl : public TMediaPlayerControl {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::AudioPlayer;
  TAudioPlayerControl(IControlOwner *owner, const QRect &viewRect);
};

} // namespace Mavorin::Designtime
