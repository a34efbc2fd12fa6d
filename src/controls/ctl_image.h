#pragma once
// The image (1007), the figure (1008) and the image button (3003): kinds whose preview draws a
// picture file of the app.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

#include <QImage>

namespace Mavorin::Designtime {

// Finds the picture file a reference names, for the previews. `projectFolder` ends with '/'
// (empty for an app never saved); `imagesFiles` are the app's image file entries. Stored
// references may use '\'. The exact name is tried first, then a case-insensitive match in the
// same folder; "app/images/<file name>" also matches an image list entry. Returns the file when
// it exists, has a supported extension and Qt can decode it; otherwise the placeholder picture
// (which may be empty when not installed).
QString PreviewPicturePath(const QString &reference, const QString &projectFolder,
                           const QStringList &imagesFiles = {});

// The picture in the file at `path`, as the previews read one: the file is opened as every
// reader opens a file (shared/textfile.h), so something other than a file (a pipe, whose open
// would hold the window until another program writes it) gives no picture; its format is told
// by the name's extension, else by its content. A null image when there is none to read.
QImage ReadPictureFile(const QString &path);
// True when ReadPictureFile finds a picture it can decode there (only the header is read).
bool CanReadPictureFile(const QString &path);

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
