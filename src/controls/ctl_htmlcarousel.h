/*
 * Declares the HTML block and the carousel, two tiles whose preview caption is the control's name
 * and whose public fields back their property tables.
 */
#pragma once
// The HTML block (1003) and the image carousel (1009): tiles showing their name.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class THtmlControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Html;
  THtmlControl(IControlOwner *owner, const QRect &viewRect);

  QString FHtml;
  QString FTitle;

  void RenderHtml() override;
  // Returns "Html", the name of the CDATA property declared in the table; the carousel's override
  // returns an empty string.
  QString GetEditableProps() const override { return QStringLiteral("Html"); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TCarouselControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Carousel;
  TCarouselControl(IControlOwner *owner, const QRect &viewRect);

  QString FSources; // JSON array of slides, kept as text
  // Read as "cover" when the element is missing.
  TImageFitProperty FImageFit;
  bool FFade = false;
  // Equal to the table's Default of 5000.
  int FInterval = 5000;
  bool FControls = true;
  bool FCaptions = true;
  bool FIndicators = true;
  QString FTitle;

  void RenderHtml() override;
  QString GetEditableProps() const override { return QString(); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
