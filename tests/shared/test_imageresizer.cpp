// Icon and splash-screen generators: file sets, sizes, crop geometry, events and failures.
#include "shared/imageresizer.h"
#include "shared/imaging.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

using namespace Mavorin::Shared;
using Mavorin::Shared::Imaging::TRgbaImage;
using Mavorin::Test::TempDir;

namespace {

using Rgba = std::array<int, 4>;

std::string Local(const QString &path) {
  return QFile::encodeName(path).toStdString();
}

// Writes a PNG (or JPEG, by extension) whose pixels come from `pixel`.
void MakeImage(const QString &path, int w, int h, const std::function<Rgba(int, int)> &pixel) {
  TRgbaImage img;
  img.Width = w;
  img.Height = h;
  img.Pixels.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba p = pixel(x, y);
      for (int i = 0; i < 4; ++i)
        img.At(x, y)[i] = uint8_t(p[i]);
    }
  QDir().mkpath(QFileInfo(path).absolutePath());
  std::string bytes, error;
  ASSERT_TRUE(Imaging::EncodeRgbaImage(img, Imaging::ImageFormatOfName(Local(path)), 6, bytes,
                                       &error))
      << error;
  WriteFileBytes(path, QByteArray::fromStdString(bytes));
}

QString MakeGradient(const TempDir &tmp, int w, int h) {
  QString path = tmp.File(QStringLiteral("src/gradient.png"));
  MakeImage(path, w, h, [&](int x, int y) {
    return Rgba{x * 255 / w, y * 255 / h, (x * 7 + y * 13) % 256, 255};
  });
  return path;
}

TRgbaImage Read(const QString &path) {
  TRgbaImage img;
  std::string error;
  EXPECT_TRUE(Imaging::ReadRgbaImage(Local(path), img, &error))
      << path.toStdString() << ": " << error;
  return img;
}

// Every file under `dir`, relative, sorted.
QStringList FilesUnder(const QString &dir) {
  QStringList out;
  QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    out << QDir(dir).relativeFilePath(it.next());
  out.sort();
  return out;
}

struct Recorder {
  QStringList errors, progress;
  template <typename M> void Wire(M &module) {
    module.OnResizerError = [this](TResizerModule *, const QString &e) { errors << e; };
    module.OnResizerProgress = [this](TResizerModule *, const QString &n) { progress << n; };
  }
};

void ExpectNear(const Rgba &expected, const uint8_t *actual, const std::string &where,
                int tolerance = 3) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(expected[i], actual[i], tolerance) << where << " channel " << i;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Icon sets: names and sizes come back from the written files.

TEST(IconResizer, MapSetsWriteTheirFilesAtTheirSizes) {
  struct Case {
    TIconsMaps maps;
    QList<TIconRow> expected;
  };
  const QList<Case> cases = {
      {{imElectron}, {{"electron/icon.png", 512, 512}, {"electron/installer.png", 512, 512}}},
      {{imBB10, imFF},
       {{"bb10/icon-86.png", 86, 86},
        {"bb10/icon-90.png", 90, 90},
        {"bb10/icon-114.png", 114, 114},
        {"bb10/icon-150.png", 150, 150},
        {"ff/logo.png", 60, 60}}},
      {{imTizen, imWP8, imWebApp},
       {{"webappicon.png", 128, 128},
        {"tizen/icon-128.png", 128, 128},
        {"wp8/ApplicationIcon.png", 99, 99},
        {"wp8/Background.png", 159, 159}}},
      {{imAndroid},
       {{"android/ldpi.png", 36, 36},
        {"android/mdpi.png", 48, 48},
        {"android/hdpi.png", 72, 72},
        {"android/xhdpi.png", 96, 96},
        {"android/xxhdpi.png", 144, 144},
        {"android/xxxhdpi.png", 192, 192}}},
  };
  TempDir tmp;
  const QString src = MakeGradient(tmp, 64, 48); // not square: icons are stretched
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const QString out = tmp.File(QStringLiteral("out%1").arg(i));
    TIconResizerModule icons;
    Recorder rec;
    rec.Wire(icons);
    icons.ConvertIcon(src, out, cases[i].maps);
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join('\n').toStdString();
    QStringList names;
    for (const TIconRow &row : cases[i].expected) {
      names << row.Name;
      TRgbaImage img = Read(out + "/" + row.Name);
      EXPECT_EQ(img.Width, row.Width) << row.Name.toStdString();
      EXPECT_EQ(img.Height, row.Height) << row.Name.toStdString();
    }
    EXPECT_EQ(rec.progress, names); // written in the documented order
    names.sort();
    EXPECT_EQ(FilesUnder(out), names);
  }
}

TEST(IconResizer, TenCordovaMapsGiveFiftyThreeFilesAndAllElevenFiftyFour) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 512, 512);
  const TIconsMaps cordova = {imElectron, imAndroid, imAmazonOS, imBB10,    imFF,
                              imTizen,    imWP8,     imWindows8, imWindows, imIOS};
  TIconResizerModule icons;
  icons.IconsCompressionLevel = 1;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertIcon(src, tmp.File("res/icons"), cordova);
  EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join('\n').toStdString();
  EXPECT_EQ(FilesUnder(tmp.File("res/icons")).size(), 53);
  EXPECT_EQ(rec.progress.size(), 59); // the six Android files are written twice
  TRgbaImage big = Read(tmp.File("res/icons/ios/icon-1024.png"));
  EXPECT_EQ(big.Width, 1024);
  EXPECT_EQ(big.Height, 1024);
  TRgbaImage wide = Read(tmp.File("res/icons/windows/Wide310x150Logo.scale-240.png"));
  EXPECT_EQ(wide.Width, 744);
  EXPECT_EQ(wide.Height, 360);

  // The eleventh map adds exactly one distinct file.
  QSet<QString> all;
  for (int m = imElectron; m <= imWebApp; ++m)
    for (const TIconRow &row : TIconResizerModule::IconMapRows(TIconMap(m)))
      all.insert(row.Name);
  EXPECT_EQ(all.size(), 54);
}

TEST(IconResizer, AndroidAndAmazonWriteTheSameSixFilesTwice) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 32, 32);
  TIconResizerModule icons;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertIcon(src, tmp.File("out"), {imAndroid, imAmazonOS});
  EXPECT_EQ(rec.progress.size(), 12);
  EXPECT_EQ(FilesUnder(tmp.File("out")).size(), 6);
}

TEST(IconResizer, AdaptiveIconsWriteForegroundThenBackground) {
  TempDir tmp;
  const QString fg = tmp.File("fg.png"), bg = tmp.File("bg.png");
  MakeImage(fg, 40, 40, [](int, int) { return Rgba{255, 0, 0, 255}; });
  MakeImage(bg, 40, 40, [](int, int) { return Rgba{0, 0, 255, 255}; });
  TIconResizerModule icons;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertAndroidAdaptativeIcon(fg, bg, tmp.File("out"));
  EXPECT_TRUE(rec.errors.isEmpty());
  ASSERT_EQ(rec.progress.size(), 12);
  EXPECT_EQ(rec.progress.first(), "android/ldpi_fg.png");
  EXPECT_EQ(rec.progress[5], "android/xxxhdpi_fg.png");
  EXPECT_EQ(rec.progress[6], "android/ldpi_bg.png");
  TRgbaImage f = Read(tmp.File("out/android/xxhdpi_fg.png"));
  TRgbaImage b = Read(tmp.File("out/android/xxhdpi_bg.png"));
  ASSERT_EQ(f.Width, 144);
  ASSERT_EQ(b.Width, 144);
  ExpectNear({255, 0, 0, 255}, f.At(70, 70), "fg");
  ExpectNear({0, 0, 255, 255}, b.At(70, 70), "bg");
}

TEST(IconResizer, MissingAdaptiveSourceWritesNothingAndReportsOnce) {
  struct Case {
    bool fgExists, bgExists;
    QString error;
  };
  const QList<Case> cases = {
      {true, false, "The original background icon path do not exists."},
      {false, true, "The original foreground icon path do not exists."},
      {false, false, "The original foreground icon path do not exists."},
  };
  for (const Case &c : cases) {
    TempDir tmp;
    const QString fg = tmp.File("fg.png"), bg = tmp.File("bg.png");
    if (c.fgExists)
      MakeImage(fg, 8, 8, [](int, int) { return Rgba{1, 2, 3, 255}; });
    if (c.bgExists)
      MakeImage(bg, 8, 8, [](int, int) { return Rgba{1, 2, 3, 255}; });
    TIconResizerModule icons;
    Recorder rec;
    rec.Wire(icons);
    icons.ConvertAndroidAdaptativeIcon(fg, bg, tmp.File("out"));
    EXPECT_EQ(rec.errors, QStringList{c.error});
    EXPECT_TRUE(rec.progress.isEmpty());
    EXPECT_TRUE(FilesUnder(tmp.File("out")).isEmpty());
  }
}

TEST(IconResizer, CancelInTheFirstProgressEventStopsAfterOneFile) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 32, 32);
  TIconResizerModule icons;
  int progress = 0;
  icons.OnResizerProgress = [&](TResizerModule *sender, const QString &) {
    ++progress;
    sender->Cancelled = true;
  };
  icons.ConvertIcon(src, tmp.File("out"), {imBB10, imIOS});
  EXPECT_EQ(progress, 1);
  EXPECT_EQ(FilesUnder(tmp.File("out")), QStringList{"bb10/icon-86.png"});
  // A cancelled module stays cancelled.
  icons.ConvertIcon(src, tmp.File("out2"), {imFF});
  EXPECT_EQ(progress, 1);
  EXPECT_TRUE(FilesUnder(tmp.File("out2")).isEmpty());
}

// A source that cannot be used is never decoded far: its header is read first. Each generator
// reports it once, naming the file and the reason, writes nothing, and stays quiet when a later
// call of the same compile meets it again.
TEST(IconResizer, UnusableSourcesAreReportedOnceWithTheirReason) {
  using Mavorin::Test::PngWithHeaderOnly;
  TempDir tmp;
  // A real image cut short: its pixels end half-way.
  const QString whole = MakeGradient(tmp, 64, 64);
  const QByteArray cut =
      Mavorin::Test::ReadBytes(whole).left(int(QFileInfo(whole).size() * 6 / 10));
  QByteArray ppm("P6\n2 2\n255\n");
  ppm.append(QByteArray(12, char(200)));
  // A real image whose compressed pixel data is damaged half-way.
  QByteArray damaged = Mavorin::Test::ReadBytes(whole);
  const qsizetype idat = damaged.indexOf("IDAT");
  ASSERT_GT(idat, 0);
  for (qsizetype i = idat + 8; i < damaged.size() - 20; i += 7)
    damaged[i] = char(~damaged[i]);
  struct Case {
    const char *name;
    QByteArray content;
    QString reason; // the report after the file's path; a trailing '*' matches any rest
  };
  const Case cases[] = {
      {"plain text", "this is plain text, not a PNG\r\n", ": *"},
      // Formats whose loaders are blocked: only PNG, JPEG, TIFF, JPEG 2000, GIF and WebP are read.
      {"portable pixmap", ppm, ": *"},
      {"svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" )"
       R"(height="8" fill="red"/></svg>)",
       ": *"},
      {"cut short", cut, ": *"},
      {"damaged pixel data", damaged, ": *"},
      {"empty", PngWithHeaderOnly(0, 0), " is empty (0 x 0 pixels)"},
      {"69 bytes claiming 50000 x 50000", PngWithHeaderOnly(50000, 50000),
       " is 50000 x 50000 pixels, more than the 100 megapixels a source image may have"},
      {"one row over the limit", PngWithHeaderOnly(10000, 10001),
       " is 10000 x 10001 pixels, more than the 100 megapixels a source image may have"},
      {"at the limit, no pixel data", PngWithHeaderOnly(10000, 10000), ": *"},
  };
  ASSERT_EQ(PngWithHeaderOnly(50000, 50000).size(), 69);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString fake =
        tmp.File(QStringLiteral("sources/%1.png").arg(QString::fromLatin1(c.name)));
    Mavorin::Test::WriteBytes(fake, c.content);
    const bool isSize = !c.reason.startsWith(':');
    const QString expected =
        (isSize ? "The image \"" : "Cannot read the image \"") + fake + "\"" + c.reason;
    auto matches = [&](const QStringList &errors) {
      if (errors.size() != 1)
        return false;
      return expected.endsWith('*') ? errors[0].startsWith(expected.chopped(1)) &&
                                          errors[0].size() > expected.size() + 1
                                    : errors[0] == expected;
    };
    const QString out = tmp.File(QStringLiteral("out/%1/").arg(QString::fromLatin1(c.name)));
    // The reason is in the report alone: the image library prints nothing of its own.
    Mavorin::Test::StderrCapture stderrCapture;
    TIconResizerModule icons;
    Recorder rec;
    rec.Wire(icons);
    EXPECT_NO_THROW(icons.ConvertIcon(fake, out + "icons", {imBB10}));
    EXPECT_NO_THROW(icons.ConvertIcon(fake, out + "icons", {imIOS}));
    EXPECT_TRUE(matches(rec.errors)) << rec.errors.join('\n').toStdString();
    EXPECT_TRUE(rec.progress.isEmpty());

    TSplashResizerModule splash;
    Recorder srec;
    srec.Wire(splash);
    EXPECT_NO_THROW(splash.ConvertSplash(fake, out + "screens", skLandscape, {smBB10}));
    EXPECT_NO_THROW(splash.ConvertDarkSplash(fake, out + "screens", skPortrait, {smIOS}));
    EXPECT_TRUE(matches(srec.errors)) << srec.errors.join('\n').toStdString();
    EXPECT_TRUE(FilesUnder(out).isEmpty()) << FilesUnder(out).join('\n').toStdString();
    EXPECT_EQ(stderrCapture.Text(), QString());
  }
}

TEST(IconResizer, JpegSourceIsRead) {
  TempDir tmp;
  const QString jpeg = tmp.File("photo.jpg");
  MakeImage(jpeg, 40, 40, [](int, int) { return Rgba{30, 160, 220, 255}; });
  TIconResizerModule icons;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertIcon(jpeg, tmp.File("out"), {imFF});
  EXPECT_TRUE(rec.errors.isEmpty());
  TRgbaImage img = Read(tmp.File("out/ff/logo.png"));
  ASSERT_EQ(img.Width, 60);
  ExpectNear({30, 160, 220}, img.At(30, 30), "jpeg source", 6);
  EXPECT_EQ(img.At(30, 30)[3], 255);
}

TEST(IconResizer, FrameFailuresStopWithOneReport) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 16, 16);
  const QString blocker = tmp.File("blocker");
  Mavorin::Test::WriteBytes(blocker, "x");
  // A folder that cannot be made is named as every output folder is, with the system's reason.
  const QString notADirectory = "Cannot write in the output folder " + blocker + "/sub/: " +
                                QString::fromLocal8Bit(std::strerror(ENOTDIR));
  struct Case {
    std::function<void(Recorder &)> run;
    QString error;
  };
  const QList<Case> cases = {
      {[&](Recorder &r) {
         TIconResizerModule m;
         r.Wire(m);
         m.ConvertIcon(tmp.File("missing.png"), tmp.File("o1"), {imFF});
       },
       "The original icon path do not exists."},
      {[&](Recorder &r) {
         TIconResizerModule m;
         r.Wire(m);
         m.ConvertIcon(src, blocker + "/sub", {imFF});
       },
       notADirectory},
      {[&](Recorder &r) {
         TSplashResizerModule m;
         r.Wire(m);
         m.ConvertSplash(tmp.File("missing.png"), tmp.File("o2"), skPortrait, {smBrowser});
       },
       "The original splash path do not exists."},
      {[&](Recorder &r) {
         TSplashResizerModule m;
         r.Wire(m);
         m.ConvertDarkSplash(tmp.File("missing.png"), tmp.File("o3"), skPortrait, {smAndroid});
       },
       "The original dark splash path do not exists."},
      {[&](Recorder &r) {
         TSplashResizerModule m;
         r.Wire(m);
         m.ConvertSplash(src, blocker + "/sub", skPortrait, {smBrowser});
       },
       notADirectory},
      {[&](Recorder &r) {
         TSplashResizerModule m;
         r.Wire(m);
         m.ConvertDarkSplash(src, blocker + "/sub", skPortrait, {smIOS});
       },
       notADirectory},
  };
  for (const Case &c : cases) {
    Recorder rec;
    c.run(rec);
    EXPECT_EQ(rec.errors, QStringList{c.error});
    EXPECT_TRUE(rec.progress.isEmpty());
  }
}

TEST(IconResizer, RowFolderThatCannotBeMadeIsReportedAndTheNextRowWritten) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 16, 16);
  Mavorin::Test::WriteBytes(tmp.File("out/ff"), "a file where the ff folder should be");
  TIconResizerModule icons;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertIcon(src, tmp.File("out"), {imFF, imTizen});
  EXPECT_EQ(rec.errors, QStringList{"Cannot write in the output folder " + tmp.File("out/ff") +
                                    "/: " + QString::fromLocal8Bit(std::strerror(EEXIST))});
  EXPECT_EQ(rec.progress, QStringList{"tizen/icon-128.png"});
}

// Something other than a file at a row's file (a folder, a pipe) is named with the file and left
// as it is, a pipe never opened; the next row is written. The image library says nothing of its
// own.
TEST(IconResizer, ARowFileThatCannotBeWrittenIsNamedAndTheNextRowWritten) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 16, 16);
  const struct {
    const char *blocked;
    std::function<void(const QString &out, Recorder &)> run;
    QStringList written;
  } rows[] = {
      {"ff/logo.png",
       [&](const QString &out, Recorder &rec) {
         TIconResizerModule icons;
         rec.Wire(icons);
         icons.ConvertIcon(src, out, {imFF, imTizen});
       },
       {"tizen/icon-128.png"}},
      {"wp8/SplashScreenImage.jpg",
       [&](const QString &out, Recorder &rec) {
         TSplashResizerModule splash;
         rec.Wire(splash);
         splash.ConvertSplash(src, out, skPortrait, {smBrowser, smWP8});
         splash.ConvertSplash(src, out, skLandscape, {smBB10});
       },
       {"browser/splashscreen.png", "bb10/splashscreen.png"}},
  };
  int n = 0;
  for (const auto &row : rows) {
    for (const auto &kind : Mavorin::Test::kFolderAndPipe) {
      SCOPED_TRACE(std::string(row.blocked) + ", " + kind.Kind);
      const QString out = tmp.File(QStringLiteral("out%1/").arg(++n));
      const QString path = out + row.blocked;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
      ASSERT_TRUE(Mavorin::Test::MakeNonFile(kind, path));
      Recorder rec;
      QString said;
      {
        std::optional<Mavorin::Test::PipeWatchdog> watchdog;
        if (kind.Pipe)
          watchdog.emplace(path);
        Mavorin::Test::StderrCapture stderrCapture;
        row.run(out, rec);
        said = stderrCapture.Text();
        if (watchdog) {
          EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
        }
      }
      EXPECT_EQ(rec.errors, QStringList("Cannot write file \"" + path + "\". " + kind.Reason));
      EXPECT_EQ(rec.progress, row.written);
      EXPECT_EQ(said, QString());
      const QFileInfo info(path);
      EXPECT_TRUE(info.exists() && !info.isFile() && info.isDir() == !kind.Pipe);
      for (const QString &file : row.written)
        EXPECT_TRUE(QFileInfo(out + file).isFile()) << file.toStdString();
    }
  }
}

TEST(IconResizer, CompressionLevelZeroGivesLargerFilesThanNine) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 64, 64);
  qint64 sizes[2];
  for (int i = 0; i < 2; ++i) {
    TIconResizerModule icons;
    icons.IconsCompressionLevel = i == 0 ? 0 : 9;
    icons.ConvertIcon(src, tmp.File(QString("l%1").arg(i)), {imTizen});
    sizes[i] = QFileInfo(tmp.File(QString("l%1/tizen/icon-128.png").arg(i))).size();
  }
  EXPECT_GT(sizes[0], sizes[1]);
  EXPECT_GT(sizes[1], 0);

  TSplashResizerModule splash;
  splash.SplashCompressionLevel = 0;
  splash.ConvertSplash(src, tmp.File("s0"), skLandscape, {smBB10});
  splash.SplashCompressionLevel = 9;
  splash.ConvertSplash(src, tmp.File("s9"), skLandscape, {smBB10});
  EXPECT_GT(QFileInfo(tmp.File("s0/bb10/splashscreen.png")).size(),
            QFileInfo(tmp.File("s9/bb10/splashscreen.png")).size());
}

// ---------------------------------------------------------------------------------------------
// Splash screens: cover, centre, crop.

namespace {
// Vertical bands of 40 source columns (red channel) and horizontal bands of 50 source rows
// (green channel), so any sample tells which source column and row band it came from.
int BandRed(int band) {
  return 20 + band * 23;
}
int BandGreen(int band) {
  return 30 + band * 35;
}
} // namespace

TEST(SplashResizer, PortraitRowIsTheCentreColumnsOfTheStretchedSquare) {
  TempDir tmp;
  const QString src = tmp.File("striped.png");
  MakeImage(src, 400, 300, [](int x, int y) {
    return Rgba{BandRed(x / 40), BandGreen(y / 50), 128, 255};
  });
  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertSplash(src, tmp.File("screens"), skPortrait, {smAndroid});
  EXPECT_TRUE(rec.errors.isEmpty());
  ASSERT_EQ(rec.progress.size(), 6);
  EXPECT_EQ(rec.progress.first(), "android/drawable-port-hdpi-screen.png");
  TRgbaImage img = Read(tmp.File("screens/android/drawable-port-hdpi-screen.png"));
  ASSERT_EQ(img.Width, 480);
  ASSERT_EQ(img.Height, 800);
  // 400x300 stretched to 800x800, then columns 160..639: file column c shows source column
  // (160 + c) / 2, file row r source row r * 300 / 800. Sample at source band centres.
  for (int band = 2; band <= 7; ++band) {
    int c = 2 * (40 * band + 20) - 160;
    for (int vband : {0, 3, 5}) {
      int r = (50 * vband + 25) * 800 / 300;
      ExpectNear({BandRed(band), BandGreen(vband), 128}, img.At(c, r),
                 "column " + std::to_string(c) + " row " + std::to_string(r));
    }
  }
}

TEST(SplashResizer, LandscapeRowIsTheCentreRowsOfTheStretchedSquare) {
  TempDir tmp;
  const QString src = tmp.File("striped.png");
  // The mirrored source: 300x400 with horizontal bands of 40 rows (red) and vertical bands of
  // 50 columns (green).
  MakeImage(src, 300, 400, [](int x, int y) {
    return Rgba{BandRed(y / 40), BandGreen(x / 50), 128, 255};
  });
  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertSplash(src, tmp.File("screens"), skLandscape, {smAndroid});
  EXPECT_TRUE(rec.errors.isEmpty());
  ASSERT_EQ(rec.progress.size(), 6);
  TRgbaImage img = Read(tmp.File("screens/android/drawable-land-hdpi-screen.png"));
  ASSERT_EQ(img.Width, 800);
  ASSERT_EQ(img.Height, 480);
  for (int band = 2; band <= 7; ++band) {
    int r = 2 * (40 * band + 20) - 160;
    for (int hband : {0, 3, 5}) {
      int c = (50 * hband + 25) * 800 / 300;
      ExpectNear({BandRed(band), BandGreen(hband), 128}, img.At(c, r),
                 "column " + std::to_string(c) + " row " + std::to_string(r));
    }
  }
}

TEST(SplashResizer, MapsAndKindsSelectRows) {
  struct Case {
    bool dark;
    TSplashKind kind;
    TSplashMaps maps;
    int files;
  };
  const TSplashMaps all = {smAndroid, smBB10, smBrowser, smWP8, smWindows8, smWindows, smIOS};
  // The landscape set is written for real; the portrait and dark sets hold many files of up to
  // 2732 pixels, so they are counted from the rows the generator walks.
  {
    TempDir tmp;
    MakeImage(tmp.File("flat.png"), 8, 8, [](int, int) { return Rgba{90, 90, 90, 255}; });
    TSplashResizerModule splash;
    splash.SplashCompressionLevel = 1;
    Recorder rec;
    rec.Wire(splash);
    splash.ConvertSplash(tmp.File("flat.png"), tmp.File("screens"), skLandscape, all);
    EXPECT_TRUE(rec.errors.isEmpty());
    EXPECT_EQ(rec.progress.size(), 13);
    EXPECT_EQ(FilesUnder(tmp.File("screens")).size(), 13);
  }
  const QList<Case> counted = {{false, skPortrait, all, 21},
                               {false, skLandscape, all, 13},
                               {true, skPortrait, all, 16},
                               {true, skLandscape, all, 10}};
  int dark = 0;
  for (const Case &c : counted) {
    int n = 0;
    for (int m = smAndroid; m <= smIOS; ++m)
      if (c.maps.Contains(TSplashMap(m)))
        for (const TSplashRow &row : c.dark ? TSplashResizerModule::DarkSplashMapRows(TSplashMap(m))
                                            : TSplashResizerModule::SplashMapRows(TSplashMap(m)))
          n += row.Kind == c.kind;
    EXPECT_EQ(n, c.files);
    dark += c.dark ? n : 0;
  }
  EXPECT_EQ(dark, 26);

  // Selections that write nothing and report nothing.
  const QList<Case> empty = {
      {false, skPortrait, {smBB10}, 0},
      {false, skLandscape, {smBrowser}, 0},
      {false, skPortrait, {smWindows8}, 0},
      {true, skPortrait, {smWindows}, 0},
      {true, skLandscape, {smBB10, smBrowser, smWP8, smWindows8, smWindows}, 0},
  };
  TempDir tmp;
  const QString src = MakeGradient(tmp, 16, 16);
  for (const Case &c : empty) {
    TSplashResizerModule splash;
    Recorder rec;
    rec.Wire(splash);
    if (c.dark)
      splash.ConvertDarkSplash(src, tmp.File("e"), c.kind, c.maps);
    else
      splash.ConvertSplash(src, tmp.File("e"), c.kind, c.maps);
    EXPECT_TRUE(rec.errors.isEmpty());
    EXPECT_TRUE(rec.progress.isEmpty());
  }
  TIconResizerModule icons;
  Recorder rec;
  rec.Wire(icons);
  icons.ConvertIcon(src, tmp.File("e"), {imWindows8});
  EXPECT_TRUE(rec.errors.isEmpty());
  EXPECT_TRUE(rec.progress.isEmpty());
  EXPECT_TRUE(FilesUnder(tmp.File("e")).isEmpty());
}

TEST(SplashResizer, DarkSetsInsertNightAndDarkIntoTheNames) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 24, 24);
  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertDarkSplash(src, tmp.File("screens"), skLandscape, {smAndroid, smBB10});
  EXPECT_TRUE(rec.errors.isEmpty());
  EXPECT_EQ(rec.progress, (QStringList{"android/drawable-land-night-hdpi-screen.png",
                                       "android/drawable-land-night-ldpi-screen.png",
                                       "android/drawable-land-night-mdpi-screen.png",
                                       "android/drawable-land-night-xhdpi-screen.png",
                                       "android/drawable-land-night-xxhdpi-screen.png",
                                       "android/drawable-land-night-xxxhdpi-screen.png"}));
  TRgbaImage img = Read(tmp.File("screens/android/drawable-land-night-xxxhdpi-screen.png"));
  EXPECT_EQ(img.Width, 1920);
  EXPECT_EQ(img.Height, 1280);

  QList<TSplashRow> ios = TSplashResizerModule::DarkSplashMapRows(smIOS);
  ASSERT_EQ(ios.size(), 14);
  EXPECT_EQ(ios.first().Name, "ios/Default@2x~universal~anyany~dark.png");
  EXPECT_EQ(ios.first().Width, 2732);
  EXPECT_EQ(ios.last().Name, "ios/Default@3x~iphone~anycom~dark.png");
  EXPECT_EQ(ios.last().Kind, skLandscape);
}

TEST(SplashResizer, SmallSetsWriteTheirFilesAtTheirSizes) {
  TempDir tmp;
  const QString src = MakeGradient(tmp, 30, 20);
  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertSplash(src, tmp.File("screens"), skLandscape, {smWindows, smBB10, smBrowser});
  EXPECT_TRUE(rec.errors.isEmpty());
  // Map order: smBrowser, smAndroid, smBB10, smWP8, smWindows, smIOS.
  EXPECT_EQ(rec.progress, (QStringList{"bb10/splashscreen.png", "windows/splashscreen.png",
                                       "windows/SplashScreen.scale-100.png"}));
  for (const QString &name : rec.progress) {
    TRgbaImage img = Read(tmp.File("screens/" + name));
    EXPECT_EQ(img.Width, 620);
    EXPECT_EQ(img.Height, 300);
  }
}

TEST(SplashResizer, Wp8SplashIsJpegWithAlphaOnWhite) {
  TempDir tmp;
  const QString src = tmp.File("transparent.png");
  MakeImage(src, 20, 20, [](int x, int) {
    return x < 10 ? Rgba{0, 0, 0, 0} : Rgba{200, 30, 30, 255};
  });
  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertSplash(src, tmp.File("screens"), skPortrait, {smWP8});
  EXPECT_TRUE(rec.errors.isEmpty());
  EXPECT_EQ(rec.progress, QStringList{"wp8/SplashScreenImage.jpg"});
  const QString file = tmp.File("screens/wp8/SplashScreenImage.jpg");
  QByteArray bytes = Mavorin::Test::ReadBytes(file);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
  EXPECT_EQ(uint8_t(bytes[1]), 0xD8);
  TRgbaImage img = Read(file);
  ASSERT_EQ(img.Width, 768);
  ASSERT_EQ(img.Height, 1220);
  // Stretched to 1220x1220, crop from column 226: column 100 is source column ~2 (transparent),
  // column 700 source column ~15 (red).
  ExpectNear({255, 255, 255}, img.At(100, 600), "transparent part", 8);
  ExpectNear({200, 30, 30}, img.At(700, 600), "opaque part", 8);
}

TEST(IconResizer, TransparentPixelsDoNotDarkenTheEdges) {
  TempDir tmp;
  const QString src = tmp.File("half.png");
  // Left half fully transparent (black), right half opaque red.
  MakeImage(src, 20, 20, [](int x, int) {
    return x < 10 ? Rgba{0, 0, 0, 0} : Rgba{200, 0, 0, 255};
  });
  TIconResizerModule icons;
  icons.ConvertIcon(src, tmp.File("out"), {imFF});
  TRgbaImage img = Read(tmp.File("out/ff/logo.png"));
  ASSERT_EQ(img.Width, 60);
  int checked = 0;
  for (int x = 0; x < 60; ++x) {
    const uint8_t *p = img.At(x, 30);
    if (p[3] > 40) { // every visibly covered pixel keeps the full red
      EXPECT_NEAR(p[0], 200, 6) << "x " << x << " alpha " << int(p[3]);
      ++checked;
    }
  }
  EXPECT_GT(checked, 25);
}

// ---------------------------------------------------------------------------------------------
// Source images: headers, sharing, the sizes kept, very large sources.

// PNG and JPEG headers are read without decoding; other content goes to the image library.
TEST(SourceImages, HeaderSizesOfPngJpegAndOthers) {
  using Mavorin::Test::PngWithHeaderOnly;
  TempDir tmp;
  const QString png = tmp.File("real.png"), jpeg = tmp.File("real.jpg"), gif = tmp.File("a.gif");
  MakeImage(png, 37, 21, [](int, int) { return Rgba{1, 2, 3, 255}; });
  MakeImage(jpeg, 40, 30, [](int, int) { return Rgba{1, 2, 3, 255}; });
  // GIF89a, 3 x 2, global colour table of two entries, one image of one pixel.
  const QByteArray gifBytes("GIF89a\x03\x00\x02\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                            ",\x00\x00\x00\x00\x03\x00\x02\x00\x00\x02\x02\x44\x01\x00;",
                            35);
  Mavorin::Test::WriteBytes(gif, gifBytes);
  // A JPEG with fill bytes and two segments before a progressive frame header, no data.
  QByteArray crafted("\xFF\xD8\xFF\xFF\xE1\x00\x06"
                     "Exif\xFF\xFE\x00\x04hi",
                     17);
  crafted.append("\xFF\xC2\x00\x11\x08\x01\x2C\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                 19);
  const QString craftedPath = tmp.File("crafted.jpg");
  Mavorin::Test::WriteBytes(craftedPath, crafted);
  const QString noFrame = tmp.File("noframe.jpg");
  Mavorin::Test::WriteBytes(noFrame, QByteArray("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8));
  const QString header = tmp.File("header.png");
  Mavorin::Test::WriteBytes(header, PngWithHeaderOnly(70000, 3));
  const QString text = tmp.File("text.png");
  Mavorin::Test::WriteBytes(text, "not an image");
  struct Case {
    QString path;
    bool ok;
    int width, height;
  };
  const Case cases[] = {
      {png, true, 37, 21},      {jpeg, true, 40, 30},
      {gif, true, 3, 2},        {craftedPath, true, 60000, 300},
      {header, true, 70000, 3}, {noFrame, false, 0, 0},
      {text, false, 0, 0},      {tmp.File("missing.png"), false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    int w = -1, h = -1;
    std::string error;
    EXPECT_EQ(Imaging::ReadImageSize(Local(c.path), w, h, &error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The generators of one compile share their sources: an unusable file is reported once between
// them, and a file that changed since it was decoded is decoded again, not taken from before.
TEST(SourceImages, GeneratorsSharingSourcesReportOnceAndSeeAChangedFile) {
  TempDir tmp;
  auto sources = std::make_shared<TSourceImages>();
  TIconResizerModule icons;
  TSplashResizerModule splash;
  icons.Sources = sources;
  splash.Sources = sources;
  Recorder rec;
  rec.Wire(icons);
  rec.Wire(splash);

  const QString bomb = tmp.File("bomb.png");
  Mavorin::Test::WriteBytes(bomb, Mavorin::Test::PngWithHeaderOnly(50000, 50000));
  EXPECT_TRUE(icons.RefuseSource(bomb));
  icons.ConvertIcon(bomb, tmp.File("out"), {imFF});
  splash.ConvertSplash(bomb, tmp.File("out"), skLandscape, {smBB10});
  EXPECT_EQ(rec.errors.size(), 1) << rec.errors.join('\n').toStdString();
  EXPECT_TRUE(splash.IsFailedSource(bomb));
  EXPECT_TRUE(rec.progress.isEmpty());

  const QString src = tmp.File("flat.png");
  MakeImage(src, 20, 20, [](int, int) { return Rgba{200, 20, 20, 255}; });
  EXPECT_FALSE(icons.RefuseSource(src));
  icons.ConvertIcon(src, tmp.File("a"), {imFF});
  MakeImage(src, 20, 20, [](int, int) { return Rgba{20, 20, 200, 255}; });
  QFile touched(src);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  touched.close();
  splash.ConvertSplash(src, tmp.File("b"), skLandscape, {smBB10});
  ExpectNear({200, 20, 20}, Read(tmp.File("a/ff/logo.png")).At(30, 30), "before");
  ExpectNear({20, 20, 200}, Read(tmp.File("b/bb10/splashscreen.png")).At(300, 150), "after");
  EXPECT_EQ(rec.errors.size(), 1);
}

// A size made once is kept and used again by the next file of that size (icons and splash
// squares alike): the file made from the kept one is the same bytes as one made afresh.
TEST(SourceImages, ASizeTakenFromTheKeptOnesIsTheSameBytesAsOneMadeAfresh) {
  TempDir tmp;
  const QString src = tmp.File("src.png");
  MakeImage(src, 700, 500, [](int x, int y) {
    return Rgba{x * 255 / 700, y * 255 / 500, (x * y) % 251, x < 100 ? 0 : 255};
  });
  // One pair of generators makes the browser square (1024), the BB10 and Windows landscape rows
  // (the 620 square three times) and the iOS icons (1024 again); fresh ones make only the
  // Windows rows and the iOS icons.
  auto sources = std::make_shared<TSourceImages>();
  TSplashResizerModule splash;
  TIconResizerModule icons;
  splash.Sources = icons.Sources = sources;
  splash.ConvertSplash(src, tmp.File("shared"), skPortrait, {smBrowser});
  splash.ConvertSplash(src, tmp.File("shared"), skLandscape, {smBB10, smWindows});
  icons.ConvertIcon(src, tmp.File("shared"), {imIOS});
  TSplashResizerModule freshSplash;
  freshSplash.ConvertSplash(src, tmp.File("fresh"), skLandscape, {smWindows});
  TIconResizerModule freshIcons;
  freshIcons.ConvertIcon(src, tmp.File("fresh"), {imIOS});
  for (const char *name : {"windows/SplashScreen.scale-100.png", "ios/icon-1024.png"}) {
    SCOPED_TRACE(name);
    const QByteArray made = Mavorin::Test::ReadBytes(tmp.File("shared/") + name);
    EXPECT_FALSE(made.isEmpty());
    EXPECT_EQ(made, Mavorin::Test::ReadBytes(tmp.File("fresh/") + name));
  }
}

// A source of more than 4096 x 4096 pixels is kept as a working copy averaged down by whole
// blocks (6000 x 3000: columns in pairs, rows as they are) and its halvings: every file still
// shows the right part of the source, and transparent pixels do not darken the opaque ones.
TEST(SourceImages, AVeryLargeSourceStillGivesTheRightPartsAndEdges) {
  TempDir tmp;
  const QString src = tmp.File("large.png");
  // Ten vertical bands of 600 columns (red), ten horizontal bands of 300 rows (green, the last
  // three alike); the first vertical band is transparent.
  MakeImage(src, 6000, 3000, [](int x, int y) {
    return x < 600 ? Rgba{0, 0, 0, 0}
                   : Rgba{BandRed(x / 600), BandGreen(std::min(y / 300, 6)), 128, 255};
  });
  Imaging::TSourceImage image;
  std::string error;
  ASSERT_TRUE(image.Load(Local(src), &error)) << error;
  EXPECT_EQ(image.Width(), 3000);
  EXPECT_EQ(image.Height(), 3000);

  TSplashResizerModule splash;
  Recorder rec;
  rec.Wire(splash);
  splash.ConvertSplash(src, tmp.File("screens"), skLandscape, {smAndroid, smBB10});
  TIconResizerModule icons;
  rec.Wire(icons);
  icons.ConvertIcon(src, tmp.File("icons"), {imAndroid, imIOS});
  EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join('\n').toStdString();
  struct Case {
    QString file;
    int width, height;
  };
  const Case cases[] = {
      {"screens/android/drawable-land-xxxhdpi-screen.png", 1920, 1280}, // from the working copy
      {"screens/android/drawable-land-ldpi-screen.png", 320, 200},      // from a halving
      {"icons/ios/icon-1024.png", 1024, 1024},
      {"icons/android/ldpi.png", 36, 36},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    TRgbaImage img = Read(tmp.File(c.file));
    ASSERT_EQ(img.Width, c.width);
    ASSERT_EQ(img.Height, c.height);
    // Landscape rows are the centre rows of the stretched square; icons are the whole source.
    // Bands narrower than a few pixels in the file are not sampled.
    const int side = std::max(c.width, c.height);
    if (side < 160)
      continue;
    const int top = c.file.startsWith("screens") ? (side - c.height) / 2 : 0;
    for (int band = 2; band <= 8; band += 3) {
      for (int vband : {1, 4, 6}) {
        const int x = int((600.0 * band + 300) * side / 6000);
        const int y = int((300.0 * vband + 150) * side / 3000) - top;
        if (y < 0 || y >= c.height)
          continue;
        ExpectNear({BandRed(band), BandGreen(vband), 128}, img.At(x, y),
                   "x " + std::to_string(x) + " y " + std::to_string(y), 6);
      }
    }
    // The first covered pixel of the middle row keeps its colour: the transparent band does not
    // bleed into it.
    for (int x = 0; x < c.width; ++x) {
      const uint8_t *p = img.At(x, c.height / 2);
      if (p[3] > 40) {
        EXPECT_NEAR(p[0], BandRed(1), 8) << "x " << x;
        break;
      }
    }
  }
}
