/*
 * Writes resized copies of an icon or splash source image into an output folder, one file per row
 * of fixed tables of relative names and pixel sizes for the selected targets. TSourceImages keeps
 * the last decoded source and the failures found per path, so the many rows that share a source
 * decode it once and report a bad file once. TResizerModule holds the reporting callbacks and
 * folder helpers used by both TIconResizerModule and TSplashResizerModule. Both stop on Cancelled
 * or a failed source but go on past a failed folder or write. Each file written fires
 * OnResizerProgress with its row name.
 */
#include "shared/imageresizer.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/imaging.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>

namespace Mavorin::Shared {

namespace {

// Separate wrappers for icon and splash texts; both return Tr's result unchanged.
QString TrIcon(const char *text) {
  return Tr(text);
}
QString TrSplash(const char *text) {
  return Tr(text);
}

// The imaging code gets paths as bytes in the local file-name encoding that QFile uses.
std::string LocalPath(const QString &path) {
  return QFile::encodeName(path).toStdString();
}

// Builds rows whose width and height are both the given size.
QList<TIconRow> Square(std::initializer_list<std::pair<const char *, int>> rows) {
  QList<TIconRow> out;
  for (const auto &r : rows)
    out.append({QString::fromLatin1(r.first), r.second, r.second});
  return out;
}

// Density names pair with sizes by index; for example, "xhdpi" gives 96 x 96.
const char *const kDensities[] = {"ldpi", "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"};
const int kDensitySizes[] = {36, 48, 72, 96, 144, 192};

} // namespace

// ---------------------------------------------------------------------------------------------

TSourceImages::TSourceImages() = default;
TSourceImages::~TSourceImages() = default;

// Reads only the image header. A cached failure is returned without touching the file; a new
// failure is cached. An empty result means the header passed, and nothing is stored for it.
QString TSourceImages::HeaderFailure(const QString &path) {
  if (const auto known = FFailures.constFind(path); known != FFailures.constEnd())
    return *known;
  const QString shown = QDir::toNativeSeparators(path);
  int width = 0, height = 0;
  std::string error;
  QString failure;
  // The failures, in order: the size cannot be read, a side is below 1, or width times height
  // exceeds kMaxSourcePixels. The product is taken in 64 bits because 50000 x 50000 =
  // 2,500,000,000 overflows int. The limit is shown in whole megapixels.
  if (!Imaging::ReadImageSize(LocalPath(path), width, height, &error))
    failure =
        mvr::format(Tr("Cannot read the image \"%s\": %s"), shown, QString::fromStdString(error));
  else if (width < 1 || height < 1)
    failure = mvr::format(Tr("The image \"%s\" is empty (%d x %d pixels)"), shown, width, height);
  else if (qint64(width) * qint64(height) > Imaging::kMaxSourcePixels)
    failure = mvr::format(
        Tr("The image \"%s\" is %d x %d pixels, more than the %d megapixels a source image "
           "may have"),
        shown, width, height, int(Imaging::kMaxSourcePixels / 1000000));
  if (!failure.isEmpty())
    FFailures.insert(path, failure);
  return failure;
}

// Reuses the cached decode only when path, size and modification time all match; otherwise it
// decodes again. A path with a recorded failure returns null without reading the file.
const Imaging::TSourceImage *TSourceImages::Get(const QString &path) {
  if (FFailures.contains(path))
    return nullptr;
  // The file as it is now: a file changed since it was decoded is decoded again.
  const QFileInfo info(path);
  const qint64 size = info.size();
  const qint64 time = info.lastModified().toMSecsSinceEpoch();
  if (FImage && FPath == path && FSize == size && FTime == time)
    return FImage.get();
  // One decoded image at a time: the previous one goes before the next is read.
  Release();
  // The header first: a file that is not an image, an empty image or one larger than the pixel
  // limit is never decoded.
  if (!HeaderFailure(path).isEmpty())
    return nullptr;
  auto image = std::make_unique<Imaging::TSourceImage>();
  std::string error;
  // Both a failed Load and a Load that succeeds but leaves nothing loaded are recorded, so later
  // calls skip the file.
  if (!image->Load(LocalPath(path), &error) || !image->IsLoaded()) {
    FFailures.insert(path,
                     mvr::format(Tr("Cannot read the image \"%s\": %s"),
                                 QDir::toNativeSeparators(path), QString::fromStdString(error)));
    return nullptr;
  }
  // The cache is filled only after a good decode; on failure it stays empty because Release
  // already ran.
  FImage = std::move(image);
  FPath = path;
  FSize = size;
  FTime = time;
  return FImage.get();
}

// Returns true the first time for a path and false after that, so each failing source is reported
// once per object.
bool TSourceImages::FirstReport(const QString &path) {
  if (FReported.contains(path))
    return false;
  FReported.insert(path);
  return true;
}

// Size -1 and time 0 reset the key, so a released cache cannot match a file.
void TSourceImages::Release() {
  FImage.reset();
  FPath.clear();
  FSize = -1;
  FTime = 0;
}

// ---------------------------------------------------------------------------------------------

void TResizerModule::ReportError(const QString &text) {
  // With no callback set, the error is dropped.
  if (OnResizerError)
    OnResizerError(this, text);
}

// A write error goes to OnResizerWriteError with its path when that callback is set; otherwise it
// goes to OnResizerError as text alone.
void TResizerModule::ReportWriteError(const QString &path, const QString &text) {
  if (OnResizerWriteError)
    OnResizerWriteError(this, path, text);
  else
    ReportError(text);
}

// A failed write is reported with the exception's message and returns false, so the caller skips
// the progress report for that file.
bool TResizerModule::PutImageFile(const QString &path, const std::string &bytes) {
  try {
    WriteFileBytes(path, QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())),
                   /*ownerOnly=*/false, /*durable=*/false);
    return true;
  } catch (const EFileError &e) {
    ReportWriteError(path, e.What());
    return false;
  }
}

void TResizerModule::ReportFolderError(const QString &dir) {
  // cleanPath removes doubled and trailing slashes and WithSlash adds one back, so "out//icons/"
  // is shown as "out/icons/".
  const QString folder = WithSlash(QDir::cleanPath(dir));
  ReportWriteError(folder, mvr::format(Tr("Cannot write in the output folder %s: %s"), folder,
                                       TSysUtils::FolderError(QDir::cleanPath(dir))));
}

void TResizerModule::ReportProgress(const QString &name) {
  if (OnResizerProgress)
    OnResizerProgress(this, name);
}

// An empty failure means the source is usable. Any other value returns true, whether it is
// reported now or was reported before.
bool TResizerModule::SourceFailed(const QString &sourcePath, const QString &failure) {
  if (failure.isEmpty())
    return false;
  // One report per source: the many calls of one compile meet the same file again and again.
  if (Sources->FirstReport(sourcePath))
    ReportError(failure);
  return true;
}

// Checks the header only; nothing is decoded.
bool TResizerModule::RefuseSource(const QString &sourcePath) {
  return SourceFailed(sourcePath, Sources->HeaderFailure(sourcePath));
}

// mkpath's result is ignored and the folder is tested again, so only an existing folder counts as
// success.
bool TResizerModule::ForceDirectory(const QString &dir) {
  if (dir.isEmpty())
    return false;
  QDir d;
  if (!QFileInfo(dir).isDir())
    d.mkpath(dir);
  return QFileInfo(dir).isDir();
}

// Adds '/' unless it is already there; an empty dir becomes "/".
QString TResizerModule::WithSlash(const QString &dir) {
  return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// ---------------------------------------------------------------------------------------------

QList<TIconRow> TIconResizerModule::IconMapRows(TIconMap map) {
  // Each map's rows are relative output names with pixel sizes; within a map, files are written in
  // this order.
  switch (map) {
  case imElectron:
    return Square({{"electron/icon.png", 512}, {"electron/installer.png", 512}});
  case imAndroid:
  // Android and Amazon OS share the same six density rows.
  case imAmazonOS: {
    QList<TIconRow> rows;
    for (int i = 0; i < 6; ++i)
      rows.append({QStringLiteral("android/%1.png").arg(QLatin1String(kDensities[i])),
                   kDensitySizes[i], kDensitySizes[i]});
    return rows;
  }
  case imBB10:
    return Square({{"bb10/icon-86.png", 86},
                   {"bb10/icon-90.png", 90},
                   {"bb10/icon-114.png", 114},
                   {"bb10/icon-150.png", 150}});
  case imFF:
    return Square({{"ff/logo.png", 60}});
  case imTizen:
    return Square({{"tizen/icon-128.png", 128}});
  case imWP8:
    return Square({{"wp8/ApplicationIcon.png", 99}, {"wp8/Background.png", 159}});
  case imWindows8:
    // This map has no rows, so selecting it writes nothing.
    return {};
  case imWindows: {
    QList<TIconRow> rows = Square({{"windows/logo.png", 150},
                                   {"windows/smalllogo.png", 30},
                                   {"windows/storelogo.png", 50},
                                   {"windows/StoreLogo.scale-240.png", 120},
                                   {"windows/Square44x44Logo.scale-100.png", 44},
                                   {"windows/Square44x44Logo.scale-240.png", 106},
                                   {"windows/Square70x70Logo.scale-100.png", 70},
                                   {"windows/Square71x71Logo.scale-100.png", 71},
                                   {"windows/Square71x71Logo.scale-240.png", 170},
                                   {"windows/Square150x150Logo.scale-240.png", 360},
                                   {"windows/Square310x310Logo.scale-100.png", 310}});
    // The wide logos are not square, so they are added as explicit width and height rows.
    rows.append({QStringLiteral("windows/Wide310x150Logo.scale-100.png"), 310, 150});
    rows.append({QStringLiteral("windows/Wide310x150Logo.scale-240.png"), 744, 360});
    rows.append(Square({{"windows/Square44x44Logo.png", 44},
                        {"windows/Square70x70Logo.png", 70},
                        {"windows/Square71x71Logo.png", 71},
                        {"windows/Square150x150Logo.png", 150},
                        {"windows/Square310x310Logo.png", 310}}));
    rows.append({QStringLiteral("windows/Wide310x150Logo.png"), 310, 150});
    return rows;
  }
  case imIOS:
    return Square({{"ios/icon-60@3x.png", 180},
                   {"ios/icon-60.png", 60},
                   {"ios/icon-60@2x.png", 120},
                   {"ios/icon-76.png", 76},
                   {"ios/icon-76@2x.png", 152},
                   {"ios/icon-40.png", 40},
                   {"ios/icon-40@2x.png", 80},
                   {"ios/icon.png", 57},
                   {"ios/icon@2x.png", 114},
                   {"ios/icon-72.png", 72},
                   {"ios/icon-72@2x.png", 144},
                   {"ios/icon-small.png", 29},
                   {"ios/icon-small@2x.png", 58},
                   {"ios/icon-small@3x.png", 87},
                   {"ios/icon-50.png", 50},
                   {"ios/icon-50@2x.png", 100},
                   {"ios/icon-83.5@2x.png", 167},
                   {"ios/icon-1024.png", 1024}});
  case imWebApp:
    return Square({{"webappicon.png", 128}});
  }
  // A value outside the listed maps gives no rows.
  return {};
}

// Six density rows with _fg or _bg before the extension; for example, android/hdpi_fg.png at 72 x
// 72.
QList<TIconRow> TIconResizerModule::AdaptiveIconRows(bool foreground) {
  QList<TIconRow> rows;
  const QLatin1String suffix(foreground ? "_fg" : "_bg");
  for (int i = 0; i < 6; ++i)
    rows.append({QStringLiteral("android/") + QLatin1String(kDensities[i]) + suffix +
                     QStringLiteral(".png"),
                 kDensitySizes[i], kDensitySizes[i]});
  return rows;
}

// Stops on Cancelled or a failed source. A folder or encode failure only skips that row.
void TIconResizerModule::WriteIconRows(const QString &sourcePath, const QString &baseDir,
                                       const QList<TIconRow> &rows) {
  // Decoded on the first row written (a cancelled or empty call reads nothing).
  const Imaging::TSourceImage *image = nullptr;
  for (const TIconRow &row : rows) {
    if (Cancelled)
      return;
    const QString target = WithSlash(baseDir) + row.Name;
    // Get runs only while image is null, so a good decode is fetched once per call.
    if (!image)
      image = Sources->Get(sourcePath);
    // A non-empty failure for the source ends the call; SourceFailed reports it only the first
    // time.
    if (SourceFailed(sourcePath, Sources->Failure(sourcePath)))
      return;
    // Row names carry subfolders such as android/, and each row makes its own.
    if (!ForceDirectory(QFileInfo(target).absolutePath())) {
      ReportFolderError(QFileInfo(target).absolutePath());
      continue;
    }
    std::string bytes;
    // The output format follows the row name's extension. A null image is reported here as a save
    // error.
    if (!image || !image->EncodeResized(Imaging::ImageFormatOfName(LocalPath(row.Name)), row.Width,
                                        row.Height, IconsCompressionLevel, bytes)) {
      ReportWriteError(target, mvr::format(TrIcon("Error when saving the \"%s\" icon."), row.Name));
      continue;
    }
    // Progress is reported only after the file is written.
    if (PutImageFile(target, bytes))
      ReportProgress(row.Name);
  }
}

// Checks the output folder first, then the source file. It then gathers the rows of the selected
// maps in kOrder and writes them all from one source.
void TIconResizerModule::ConvertIcon(const QString &OriginalIconPath, const QString &OutputBaseDir,
                                     TIconsMaps IncludedIconsMaps) {
  if (!ForceDirectory(OutputBaseDir)) {
    ReportFolderError(OutputBaseDir);
    return;
  }
  if (!QFileInfo(OriginalIconPath).isFile()) {
    ReportError(TrIcon("The original icon path do not exists."));
    return;
  }
  // imWindows8 is left out; its table is empty anyway.
  static const TIconMap kOrder[] = {imWebApp, imElectron, imAndroid, imAmazonOS, imBB10,
                                    imFF,     imTizen,    imWP8,     imWindows,  imIOS};
  QList<TIconRow> rows;
  for (TIconMap map : kOrder)
    if (IncludedIconsMaps.Contains(map))
      rows.append(IconMapRows(map));
  WriteIconRows(OriginalIconPath, OutputBaseDir, rows);
}

// Both sources must exist before anything is written, and foreground rows are written before
// background ones. The two sources replace each other in the single-image cache.
void TIconResizerModule::ConvertAndroidAdaptativeIcon(const QString &OriginalFgIconPath,
                                                      const QString &OriginalBgIconPath,
                                                      const QString &OutputBaseDir) {
  if (!ForceDirectory(OutputBaseDir)) {
    ReportFolderError(OutputBaseDir);
    return;
  }
  // These two texts are reported untranslated.
  if (!QFileInfo(OriginalFgIconPath).isFile()) {
    ReportError(QStringLiteral("The original foreground icon path do not exists."));
    return;
  }
  if (!QFileInfo(OriginalBgIconPath).isFile()) {
    ReportError(QStringLiteral("The original background icon path do not exists."));
    return;
  }
  WriteIconRows(OriginalFgIconPath, OutputBaseDir, AdaptiveIconRows(true));
  WriteIconRows(OriginalBgIconPath, OutputBaseDir, AdaptiveIconRows(false));
}

// ---------------------------------------------------------------------------------------------

QList<TSplashRow> TSplashResizerModule::SplashMapRows(TSplashMap map) {
  // Builds splash rows from kind, name and size tuples.
  auto rows = [](std::initializer_list<std::tuple<TSplashKind, const char *, int, int>> list) {
    QList<TSplashRow> out;
    for (const auto &[kind, name, w, h] : list)
      out.append({kind, QString::fromLatin1(name), w, h});
    return out;
  };
  switch (map) {
  case smBrowser:
    return rows({{skPortrait, "browser/splashscreen.png", 1024, 1024}});
  case smAndroid:
    return rows({{skPortrait, "android/drawable-port-hdpi-screen.png", 480, 800},
                 {skPortrait, "android/drawable-port-ldpi-screen.png", 200, 320},
                 {skPortrait, "android/drawable-port-mdpi-screen.png", 320, 480},
                 {skPortrait, "android/drawable-port-xhdpi-screen.png", 720, 1080},
                 {skPortrait, "android/drawable-port-xxhdpi-screen.png", 960, 1600},
                 {skPortrait, "android/drawable-port-xxxhdpi-screen.png", 1280, 1920},
                 {skLandscape, "android/drawable-land-hdpi-screen.png", 800, 480},
                 {skLandscape, "android/drawable-land-ldpi-screen.png", 320, 200},
                 {skLandscape, "android/drawable-land-mdpi-screen.png", 480, 320},
                 {skLandscape, "android/drawable-land-xhdpi-screen.png", 1280, 720},
                 {skLandscape, "android/drawable-land-xxhdpi-screen.png", 1600, 960},
                 {skLandscape, "android/drawable-land-xxxhdpi-screen.png", 1920, 1280}});
  case smBB10:
    return rows({{skLandscape, "bb10/splashscreen.png", 620, 300}});
  case smWP8:
    return rows({{skPortrait, "wp8/SplashScreenImage.jpg", 768, 1220}});
  case smWindows8:
    return {};
  case smWindows:
    return rows({{skPortrait, "windows/splashscreenphone.png", 1152, 1920},
                 {skPortrait, "windows/SplashScreen.scale-240.png", 1152, 1920},
                 {skPortrait, "windows/SplashScreenPhone.scale-240.png", 1152, 1920},
                 {skLandscape, "windows/splashscreen.png", 620, 300},
                 {skLandscape, "windows/SplashScreen.scale-100.png", 620, 300}});
  case smIOS:
    return rows({{skPortrait, "ios/Default@2x~universal~anyany.png", 2732, 2732},
                 {skPortrait, "ios/Default@2x~universal~comany.png", 1278, 2732},
                 {skPortrait, "ios/Default@3x~universal~anyany.png", 2208, 2208},
                 {skPortrait, "ios/Default@3x~universal~comany.png", 1242, 2208},
                 {skPortrait, "ios/Default@2x~iphone~anyany.png", 1134, 1134},
                 {skPortrait, "ios/Default@2x~iphone~comany.png", 750, 1134},
                 {skPortrait, "ios/Default@3x~iphone~anyany.png", 2208, 2208},
                 {skPortrait, "ios/Default@3x~iphone~comany.png", 1242, 2208},
                 {skPortrait, "ios/Default@2x~ipad~anyany.png", 2732, 2732},
                 {skPortrait, "ios/Default@2x~ipad~comany.png", 1278, 2732},
                 {skLandscape, "ios/Default@3x~universal~anycom.png", 2208, 1242},
                 {skLandscape, "ios/Default@2x~universal~comcom.png", 1334, 750},
                 {skLandscape, "ios/Default@2x~iphone~comcom.png", 1334, 750},
                 {skLandscape, "ios/Default@3x~iphone~anycom.png", 2208, 1242}});
  }
  return {};
}

// Only Android and iOS have dark rows. Android adds -night after the orientation, so
// android/drawable-port-hdpi-screen.png becomes android/drawable-port-night-hdpi-screen.png. iOS
// inserts ~dark before the 4-character ".png", so ios/Default@2x~iphone~anyany.png becomes
// ios/Default@2x~iphone~anyany~dark.png.
QList<TSplashRow> TSplashResizerModule::DarkSplashMapRows(TSplashMap map) {
  QList<TSplashRow> rows;
  if (map != smAndroid && map != smIOS)
    return rows;
  rows = SplashMapRows(map);
  for (TSplashRow &row : rows) {
    if (map == smAndroid) {
      row.Name.replace(QStringLiteral("drawable-port"), QStringLiteral("drawable-port-night"));
      row.Name.replace(QStringLiteral("drawable-land"), QStringLiteral("drawable-land-night"));
    } else {
      row.Name.insert(row.Name.size() - 4, QStringLiteral("~dark"));
    }
  }
  return rows;
}

// Shared by the light and dark entry points: only rows whose kind matches the requested one are
// written, and each is encoded with EncodeCoverCrop.
void TSplashResizerModule::Convert(const QString &sourcePath, const QString &baseDir,
                                   TSplashKind kind, TSplashMaps maps, bool dark) {
  if (!ForceDirectory(baseDir)) {
    ReportFolderError(baseDir);
    return;
  }
  if (!QFileInfo(sourcePath).isFile()) {
    ReportError(dark ? TrSplash("The original dark splash path do not exists.")
                     : TrSplash("The original splash path do not exists."));
    return;
  }
  // smWindows8 is left out; its table is empty anyway.
  static const TSplashMap kOrder[] = {smBrowser, smAndroid, smBB10, smWP8, smWindows, smIOS};
  QList<TSplashRow> rows;
  for (TSplashMap map : kOrder) {
    if (!maps.Contains(map))
      continue;
    // For maps other than Android and iOS the dark table is empty, so a dark run over only those
    // maps writes nothing.
    for (const TSplashRow &row : dark ? DarkSplashMapRows(map) : SplashMapRows(map))
      if (row.Kind == kind)
        rows.append(row);
  }

  const Imaging::TSourceImage *image = nullptr;
  // Same row loop as WriteIconRows: it stops on Cancelled or a failed source and skips a row on a
  // folder or encode failure.
  for (const TSplashRow &row : rows) {
    if (Cancelled)
      return;
    const QString target = WithSlash(baseDir) + row.Name;
    if (!image)
      image = Sources->Get(sourcePath);
    if (SourceFailed(sourcePath, Sources->Failure(sourcePath)))
      return;
    if (!ForceDirectory(QFileInfo(target).absolutePath())) {
      ReportFolderError(QFileInfo(target).absolutePath());
      continue;
    }
    std::string bytes;
    if (!image || !image->EncodeCoverCrop(Imaging::ImageFormatOfName(LocalPath(row.Name)),
                                          row.Width, row.Height, SplashCompressionLevel, bytes)) {
      // Reported untranslated.
      ReportWriteError(target,
                       mvr::format(QStringLiteral("Error when saving the \"%s\" splash."), row.Name));
      continue;
    }
    if (PutImageFile(target, bytes))
      ReportProgress(row.Name);
  }
}

void TSplashResizerModule::ConvertSplash(const QString &OriginalSplashPath,
                                         const QString &OutputBaseDir, TSplashKind SplashKind,
                                         TSplashMaps IncludedSplashMaps) {
  // Light variant: the plain splash tables.
  Convert(OriginalSplashPath, OutputBaseDir, SplashKind, IncludedSplashMaps, false);
}

void TSplashResizerModule::ConvertDarkSplash(const QString &OriginalSplashPath,
                                             const QString &OutputBaseDir, TSplashKind SplashKind,
                                             TSplashMaps IncludedSplashMaps) {
  // Dark variant: the -night and ~dark tables.
  Convert(OriginalSplashPath, OutputBaseDir, SplashKind, IncludedSplashMaps, true);
}

} // namespace Mavorin::Shared
