#pragma once
// Icon and splash-screen generators: every platform's set of fixed file names and pixel sizes,
// written from one source image into an output folder. The imaging itself lives in
// imaging.h (libvips); this side holds the tables, the events and the reports.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace Mavorin::Shared {

namespace Imaging {
class TSourceImage;
}

enum TIconMap : int {
  imElectron,
  imAndroid,
  imAmazonOS,
  imBB10,
  imFF,
  imTizen,
  imWP8,
  imWindows8, // no file set
  imWindows,
  imIOS,
  imWebApp,
};

enum TSplashMap : int {
  smAndroid,
  smBB10,
  smBrowser,
  smWP8,
  smWindows8, // no file set
  smWindows,
  smIOS,
};

enum TSplashKind : int { skPortrait, skLandscape };

// A set of enumeration values (at most 32 members).
template <typename E> class TEnumSet {
public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E v : values)
      bits_ |= Bit(v);
  }
  constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr TEnumSet &Include(E v) {
    bits_ |= Bit(v);
    return *this;
  }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr bool operator==(const TEnumSet &) const = default;

private:
  static constexpr std::uint32_t Bit(E v) { return std::uint32_t(1) << static_cast<int>(v); }
  std::uint32_t bits_ = 0;
};

using TIconsMaps = TEnumSet<TIconMap>;
using TSplashMaps = TEnumSet<TSplashMap>;

// One output file: its name relative to the output folder ('/'-separated) and its size.
struct TIconRow {
  QString Name;
  int Width;
  int Height;
};

struct TSplashRow {
  TSplashKind Kind;
  QString Name;
  int Width;
  int Height;
};

// The source images of one owner (a compile), shared by its generators: the image in use is
// decoded once, whichever generator asks for it and however many times, and a file that cannot
// be a source is looked at once and reported once. One decoded image is held at a time.
class TSourceImages {
public:
  TSourceImages();
  ~TSourceImages();
  TSourceImages(const TSourceImages &) = delete;
  TSourceImages &operator=(const TSourceImages &) = delete;

  // The decoded image of the file, or nullptr when it cannot be used (Failure() says why).
  const Imaging::TSourceImage *Get(const QString &path);
  // Why the file cannot be a source image, judged from its header alone; empty when it can.
  QString HeaderFailure(const QString &path);
  // Why the file cannot be used, once it was found so (empty otherwise).
  QString Failure(const QString &path) const { return FFailures.value(path); }
  // The first report of a failed file: true once per file.
  bool FirstReport(const QString &path);
  bool IsReported(const QString &path) const { return FReported.contains(path); }
  // Frees the decoded image; what is known about failed files stays.
  void Release();

private:
  QString FPath;
  qint64 FSize = -1;
  qint64 FTime = 0;
  std::unique_ptr<Imaging::TSourceImage> FImage;
  QHash<QString, QString> FFailures;
  QSet<QString> FReported;
};

class TResizerModule;
using TOnResizerError = std::function<void(TResizerModule *Sender, const QString &ErrorMsg)>;
using TOnResizerProgress = std::function<void(TResizerModule *Sender, const QString &IconName)>;
// A file or folder of the output that could not be made: its path, and the error text.
using TOnResizerWriteError =
    std::function<void(TResizerModule *Sender, const QString &Path, const QString &ErrorMsg)>;

// What both generators share: cancelling and the two events.
class TResizerModule {
public:
  virtual ~TResizerModule() = default;

  // Tested before each file; once set, nothing more is written (nothing clears it again).
  bool Cancelled = false;
  TOnResizerError OnResizerError;
  TOnResizerProgress OnResizerProgress;
  // Where an output file or folder could not be made (else OnResizerError gets the text).
  TOnResizerWriteError OnResizerWriteError;

  // The sources this module reads. Generators of one owner share one: they then decode each
  // source once and report each unusable one once between them.
  std::shared_ptr<TSourceImages> Sources = std::make_shared<TSourceImages>();

  // True when the source was found unusable (reported the first time only): a set made from it
  // is not complete, even when nothing new was reported.
  bool IsFailedSource(const QString &sourcePath) const { return Sources->IsReported(sourcePath); }
  // Checks a file that is to become a source from its header (a readable image of an enabled
  // format, not empty, within the pixel limit); reports it the first time when it is not and
  // returns true then.
  bool RefuseSource(const QString &sourcePath);

protected:
  void ReportError(const QString &text);
  void ReportWriteError(const QString &path, const QString &text);
  // A folder the images go to that cannot be made, named as every output folder is ("Cannot
  // write in the output folder <dir>/: <reason>", the path ending in '/'): the sets that share it
  // give one text, which the compile reports once.
  void ReportFolderError(const QString &dir);
  // True when `failure` (why the source cannot be used) is set; it is reported the first time
  // this module meets that source.
  bool SourceFailed(const QString &sourcePath, const QString &failure);
  void ReportProgress(const QString &name);
  // Puts a made image in place as every output file is written (a new file renamed over the
  // target; shared/textfile.h): something other than a file standing there (a folder, a pipe) is
  // never opened nor replaced. A failure is reported (OnResizerWriteError) with the path and the
  // reason, and gives false.
  bool PutImageFile(const QString &path, const std::string &bytes);
  // Creates the folder with its parents; true when it exists afterwards.
  static bool ForceDirectory(const QString &dir);
  static QString WithSlash(const QString &dir);
};

class TIconResizerModule : public TResizerModule {
public:
  // PNG compression level (0 to 9) of the icon files; callers set it from the configuration.
  int IconsCompressionLevel = 5;

  // Writes the sets of the selected maps, in the order imWebApp, imElectron, imAndroid,
  // imAmazonOS, imBB10, imFF, imTizen, imWP8, imWindows, imIOS.
  void ConvertIcon(const QString &OriginalIconPath, const QString &OutputBaseDir,
                   TIconsMaps IncludedIconsMaps);
  // The six Android adaptive foreground files from the first image, then the six background
  // files from the second; both sources must exist before anything is written.
  void ConvertAndroidAdaptativeIcon(const QString &OriginalFgIconPath,
                                    const QString &OriginalBgIconPath,
                                    const QString &OutputBaseDir);

  // The rows of one map, in writing order (empty for imWindows8).
  static QList<TIconRow> IconMapRows(TIconMap map);
  // The adaptive rows: "android/<density>_fg.png" or "android/<density>_bg.png".
  static QList<TIconRow> AdaptiveIconRows(bool foreground);

private:
  void WriteIconRows(const QString &sourcePath, const QString &baseDir,
                     const QList<TIconRow> &rows);
};

class TSplashResizerModule : public TResizerModule {
public:
  // PNG compression level (0 to 9) of the splash files; callers set it from the configuration.
  int SplashCompressionLevel = 5;

  // Writes, for the selected maps in the order smBrowser, smAndroid, smBB10, smWP8, smWindows,
  // smIOS, the rows whose kind equals SplashKind.
  void ConvertSplash(const QString &OriginalSplashPath, const QString &OutputBaseDir,
                     TSplashKind SplashKind, TSplashMaps IncludedSplashMaps);
  // The Android night set (smAndroid) and the iOS dark set (smIOS), rows of the given kind only;
  // other maps are ignored.
  void ConvertDarkSplash(const QString &OriginalSplashPath, const QString &OutputBaseDir,
                         TSplashKind SplashKind, TSplashMaps IncludedSplashMaps);

  // The rows of one map, both kinds, in writing order (empty for smWindows8).
  static QList<TSplashRow> SplashMapRows(TSplashMap map);
  // The dark rows of smAndroid ("-night") and smIOS ("~dark"); empty for any other map.
  static QList<TSplashRow> DarkSplashMapRows(TSplashMap map);

private:
  void Convert(const QString &sourcePath, const QString &baseDir, TSplashKind kind,
               TSplashMaps maps, bool dark);
};

} // namespace Mavorin::Shared
