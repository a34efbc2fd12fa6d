#include "controls/ctl_image.h"

#include "controls/controlowner.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {

const QStringList kPictureEvents = {"Load",       "Error",      "Click",     "DblClick",
                                    "MouseUp",    "MouseMove",  "MouseDown", "MouseEnter",
                                    "MouseLeave", "ContextMenu"};

// Backslashes become slashes first. An empty reference gives an empty path and an absolute one is
// only cleaned. A relative reference is appended to base with no separator added: base "/p/" and
// "img/../a.png" give "/p/a.png".
QString Expand(const QString &reference, const QString &base) {
  QString r = reference;
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (r.isEmpty())
    return QString();
  if (QDir::isAbsolutePath(r))
    return QDir::cleanPath(r);
  if (base.isEmpty())
    return QString(); // relative to an app that was never saved: nothing to find
  return QDir::cleanPath(base + r);
}

// The exact file, else a file of the same folder whose name differs only in letter case.
QString FindFile(const QString &path) {
  if (path.isEmpty())
    return QString();
  QFileInfo fi(path);
  if (fi.isFile())
    return path;
  // Falls back to a case-insensitive name match in the same folder, so "Logo.PNG" finds
  // "logo.png". Hidden files are included, and with several matches the first in name order wins.
  QDir dir = fi.absoluteDir();
  if (!dir.exists())
    return QString();
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString &n : names)
    if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
      return dir.filePath(n);
  return QString();
}

// Makes two checks. The last suffix, lower-cased, must be in the list, so "A.JPG" passes and
// "a.webp" does not. Then the file's content must be readable as an image.
bool SupportedPicture(const QString &path) {
  static const QStringList exts = {".gif", ".cur", ".pcx",  ".ani", ".png", ".jpg", ".jpeg",
                                   ".bmp", ".tif", ".tiff", ".ico", ".emf", ".wmf"};
  const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
  if (!exts.contains(suffix))
    return false;
  return CanReadPictureFile(path);
}

QString OwnerFolder(const IControlOwner *owner) {
  // A null owner gives an empty folder, so relative references find nothing and the default
  // picture is shown.
  return owner ? owner->ProjectFolder() : QString();
}

void ApplyPicture(TPreviewLook &look, const IControlOwner *owner, const QString &reference) {
  look.WallpaperPath = PreviewPicturePath(reference, OwnerFolder(owner),
                                          owner ? owner->ImagesFiles() : QStringList());
  // The picture is always stretched over the preview.
  look.WallpaperStretch = true;
}

void PictureStyleGroups(TStyleInspectorDescription &styles, bool font, const QString &extra) {
  // Font is inserted after Interface only when requested; Layout is added last with the extra
  // argument, which may be empty.
  QList<TStyleGroup> groups = {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface};
  if (font)
    groups << TStyleGroup::Font;
  groups << TStyleGroup::Background << TStyleGroup::Border << TStyleGroup::BoxShort;
  for (TStyleGroup g : groups)
    styles.AddGroup(g);
  styles.AddGroup(TStyleGroup::Layout, extra);
}

} // namespace

QImage ReadPictureFile(const QString &path) {
  QFile file(path);
  // An empty path, or a file that OpenRegularFile refuses, gives a null image.
  if (path.isEmpty() || !Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return QImage();
  // The file suffix is passed to the reader as a format hint.
  QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
  return reader.read();
}

bool CanReadPictureFile(const QString &path) {
  QFile file(path);
  if (path.isEmpty() || !Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return false;
  QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
  // canRead reports whether the reader can handle this data without decoding the whole image.
  return reader.canRead();
}

QString PreviewPicturePath(const QString &reference, const QString &projectFolder,
                           const QStringList &imagesFiles) {
  // The reference itself is tried first; the owner's image files are searched only when that finds
  // no file.
  QString found = FindFile(Expand(reference, projectFolder));
  if (found.isEmpty()) {
    for (const QString &entry : imagesFiles) {
      QString e = entry;
      e.replace(QLatin1Char('\\'), QLatin1Char('/'));
      // An entry matches when the reference equals "app/images/" plus the entry's file name:
      // reference "app/images/logo.png" matches entry "/pics/logo.png". The first match ends the
      // search, even if that file then isn't found.
      if (reference == QStringLiteral("app/images/") + QFileInfo(e).fileName()) {
        found = FindFile(Expand(e, projectFolder));
        break;
      }
    }
  }
  // A found file with an unlisted extension or unreadable content also falls back to the default
  // image.
  if (!found.isEmpty() && SupportedPicture(found))
    return found;
  return Shared::TProgramPaths::GetImageControlDefaultImgPath();
}

// ---- image ----------------------------------------------------------------------------------

const TPropertyTable &TImageControl::StaticPropertyTable() {
  using T = TImageControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Description", TPropType::String, &T::FDescription).Xml();
    // Changing Url re-renders the preview, so the picture follows the property.
    b.Text("Url", TPropType::Image, &T::FUrl).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.List("ImageFit", &T::FImageFit).Xml().Default("cover");
    DeclareEvents(b, kPictureEvents);
    return b.Take();
  }());
  return table;
}

TImageControl::TImageControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(
      MAVORIN_TRANSLATION_KEYS({"url", "Url"}, {"title", "Title"}, {"description", "Description"}));
  Look().Caption = QStringLiteral(" ");
  // Renders at once, so with an empty Url the default image shows.
  RenderHtml();
  WatchValueLists();
}

// Goes through SetPropValue so that Url's OnChange hook re-renders the preview.
void TImageControl::SetUrl(const QString &url) {
  SetPropValue(QStringLiteral("Url"), url);
}

void TImageControl::RenderHtml() {
  // The picture is resolved again on each render, against the owner's current project folder and
  // image files.
  ApplyPicture(Look(), Owner(), FUrl);
}

void TImageControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Url", "Title", "Description", "Name", "Classes", "ImageFit", "Hidden"}, this);
}

void TImageControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  // The image adds "ObjectPosition" to its Layout group; the figure passes an empty string, and
  // only the image button adds the Font group.
  PictureStyleGroups(styles, false, "ObjectPosition");
}

// ---- figure ---------------------------------------------------------------------------------

const TPropertyTable &TFigureControl::StaticPropertyTable() {
  using T = TFigureControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Caption", TPropType::String, &T::FCaption).Xml();
    b.Text("Description", TPropType::String, &T::FDescription).Xml();
    b.Text("Url", TPropType::Image, &T::FUrl).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    b.List("ImageFit", &T::FImageFit).Xml().Default("cover");
    DeclareEvents(b, kPictureEvents);
    return b.Take();
  }());
  return table;
}

TFigureControl::TFigureControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS(
      {"url", "Url"}, {"title", "Title"}, {"caption", "Caption"}, {"description", "Description"}));
  // The caption is centred below the picture.
  Look().CaptionAlignment = TPreviewLook::THAlign::Center;
  Look().CaptionLayout = TPreviewLook::TVLayout::Bottom;
  RenderHtml();
  WatchValueLists();
}

void TFigureControl::SetUrl(const QString &url) {
  SetPropValue(QStringLiteral("Url"), url);
}

void TFigureControl::RenderHtml() {
  // The caption is set before the picture, and both come from the current fields.
  Look().Caption = FCaption;
  ApplyPicture(Look(), Owner(), FUrl);
}

void TFigureControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime",
      {"Url", "Title", "Caption", "Description", "Name", "ImageFit", "Classes", "Hidden"}, this);
}

void TFigureControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  PictureStyleGroups(styles, false, QString());
}

// ---- image button ---------------------------------------------------------------------------

const TPropertyTable &TImagePushControl::StaticPropertyTable() {
  using T = TImagePushControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.List("Kind", &T::FKind).Xml().Default("light");
    b.Text("Image", TPropType::Image, &T::FImage).Xml().OnChange(&T::RenderHtml);
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, {"Click", "Blur", "Focus", "DblClick", "MouseUp", "MouseMove", "MouseDown",
                      "MouseEnter", "MouseLeave", "ContextMenu"});
    return b.Take();
  }());
  return table;
}

TImagePushControl::TImagePushControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"image", "Image"}),
                     MAVORIN_SHARED_LINES("image", "title"));
  // Sets the same value as the table's Default, "light", then hooks kind changes so the colours
  // follow the kind.
  FKind.SetValue(QStringLiteral("light"));
  FKind.OnSelectedChange.Add([this](TStringsProperty *) { RenderHtml(); });
  TPreviewLook &look = Look();
  look.Caption = QStringLiteral(" ");
  look.Spacing = 0;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

// Goes through SetPropValue so that Image's OnChange hook re-renders the preview.
void TImagePushControl::SetImage(const QString &image) {
  SetPropValue(QStringLiteral("Image"), image);
}

void TImagePushControl::RenderHtml() {
  TPreviewLook &look = Look();
  ApplyPicture(look, Owner(), FImage);
  // From and To are the same colour, which gives a flat fill in the kind's background colour; the
  // font colour comes from the same kind and is marked as the control's own.
  look.FromColor = look.ToColor = Rgb(KindBgColor(FKind.Value()));
  look.FontColor = Rgb(KindFgColor(FKind.Value()));
  look.OwnFontColor = true;
}

void TImagePushControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory(
      "Runtime", {"Image", "Kind", "Title", "Name", "Classes", "Disabled", "Hidden", "TabIndex"},
      this);
}

void TImagePushControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  // Only the image button includes the Font group, matching its use of a kind-dependent font
  // colour.
  PictureStyleGroups(styles, true, QString());
}

} // namespace Mavorin::Designtime
