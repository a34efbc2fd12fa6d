#pragma once
// The image (1007), the figure (1008) and the image button (3003): kinds whose preview draws a
// picture file of the app.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

// Finds the picture file a reference names, for the previews. `projectFolder` ends with '/'
// (empty for an app never saved); `imagesFiles` are the app's image file entries. Stored
// references may use '\'. The exact name is tried first, then a case-insensitive match in the
// same folder; "app/images/<file name>" also matches an image list entry. Returns the file when
// it exists, has a supported extension and Qt can decode it; otherwise the placeholder picture
// (which may be empty when not installed).
QString PreviewPicturePath(const QString &reference, const QString &projectFolder,
                           const QStringList &imagesFiles = {});

class TImageControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Image;
  TImageControl(IControlOwner *owner, const QRect &viewRect);

  QString Url() const { return FUrl; }
  void SetUrl(const QString &url); // renders again when the text changes (case-sensitive)

  QString FDescription;
  QString FUrl;
  QString FTitle;
  TImageFitProperty FImageFit;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TFigureControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Figure;
  TFigureControl(IControlOwner *owner, const QRect &viewRect);

  QString Url() const { return FUrl; }
  void SetUrl(const QString &url);

  QString FCaption;
  QString FDescription;
  QString FUrl;
  QString FTitle;
  TImageFitProperty FImageFit;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TImagePushControl : public Kinds::TVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::ImagePush;
  TImagePushControl(IControlOwner *owner, const QRect &viewRect);

  QString Image() const { return FImage; }
  void SetImage(const QString &image);

  TBootstrapKindProperty FKind;
  QString FImage;
  int FTabIndex = 0;
  QString FTitle;

  void RenderHtml() override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
