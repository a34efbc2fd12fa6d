// Cordova icons and splash screens in release compiles: what is made, at which size, and what
// a later compile makes again.
#include "test_pipeline_util.h"

#include "compiler/appsplice.h"
#include "shared/fileidentity.h"
#include "shared/imageresizer.h"
#include "shared/programpaths.h"

#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSize>
#include <cerrno>
#include <cstring>
#include <optional>

using namespace Mavorin::Test;
using namespace Mavorin::Shared;

namespace {

// Pixel size of a PNG (IHDR) or JPEG (first SOF marker); -1/-1 when unreadable.
QSize ImageSize(const QString &path) {
  const QByteArray b = ReadBytes(path);
  auto be16 = [&](int i) { return (uchar(b[i]) << 8) | uchar(b[i + 1]); };
  if (b.startsWith("\x89PNG") && b.size() >= 24)
    return QSize(int((uchar(b[16]) << 24) | (uchar(b[17]) << 16) | be16(18)),
                 int((uchar(b[20]) << 24) | (uchar(b[21]) << 16) | be16(22)));
  if (b.startsWith("\xFF\xD8")) {
    int i = 2;
    while (i + 9 < b.size() && uchar(b[i]) == 0xFF) {
      const int marker = uchar(b[i + 1]);
      if (marker >= 0xC0 && marker <= 0xC3)
        return QSize(be16(i + 7), be16(i + 5));
      i += 2 + be16(i + 2);
    }
  }
  return QSize(-1, -1);
}

// Every file the generator tables name, relative to res/icons/ or res/screens/, with its size.
QMap<QString, QSize> ExpectedImages() {
  QMap<QString, QSize> files;
  for (TIconMap map : {imElectron, imAndroid, imAmazonOS, imBB10, imFF, imTizen, imWP8, imWindows8,
                       imWindows, imIOS})
    for (const TIconRow &r : TIconResizerModule::IconMapRows(map))
      files.insert("icons/" + r.Name, QSize(r.Width, r.Height));
  for (bool fg : {true, false})
    for (const TIconRow &r : TIconResizerModule::AdaptiveIconRows(fg))
      files.insert("icons/" + r.Name, QSize(r.Width, r.Height));
  for (TSplashMap map : {smBrowser, smAndroid, smBB10, smWP8, smWindows8, smWindows, smIOS}) {
    for (const TSplashRow &r : TSplashResizerModule::SplashMapRows(map))
      files.insert("screens/" + r.Name, QSize(r.Width, r.Height));
    for (const TSplashRow &r : TSplashResizerModule::DarkSplashMapRows(map))
      files.insert("screens/" + r.Name, QSize(r.Width, r.Height));
  }
  return files;
}

QMap<QString, QDateTime> Times(const QString &res) {
  QMap<QString, QDateTime> times;
  QDirIterator it(res, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    times.insert(QDir(res).relativeFilePath(path), QFileInfo(path).lastModified());
  }
  return times;
}

bool IsDark(const QString &name) {
  return name.contains("night") || name.contains("~dark");
}

const QStringList kSkips = {"Skipping unmodified app splash screens",
                            "Skipping unmodified app dark splash screens",
                            "Skipping unmodified adaptative icons app for Android.",
                            "Skipping unmodified app icon to be processed."};

class CordovaImagesTest : public ::testing::Test {
protected:
  void SetUp() override { TProgramPaths::SetProgramDir(FixturePath("compiler/program/")); }
  TempHome home;
  TempDir dir;
};

} // namespace

TEST_F(CordovaImagesTest, SetsAreMadeOnceAtTheirSizesAndAgainOnlyWhenTheirSourceChanges) {
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  const QString out = dir.File("out/");
  const TCompileRun first = Compile(project, out);
  ASSERT_TRUE(first.success) << first.errors.join('\n').toStdString();
  EXPECT_TRUE(first.errors.filter("splash", Qt::CaseInsensitive).isEmpty());
  EXPECT_TRUE(first.errors.filter("icon", Qt::CaseInsensitive).isEmpty());

  // Every image config.xml names exists; every file of the tables exists at its size.
  const QString xml = ReadOut(out + "config.xml");
  QRegularExpression src("src=\"(res/[^\"]+)\"");
  int named = 0;
  for (auto it = src.globalMatch(xml); it.hasNext(); ++named) {
    const QString file = it.next().captured(1);
    EXPECT_TRUE(QFileInfo::exists(out + file)) << file.toStdString();
  }
  EXPECT_GT(named, 100);
  const auto expected = ExpectedImages();
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(ImageSize(out + "res/" + it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(ImageSize(out + "res/screens/wp8/SplashScreenImage.jpg"), QSize(768, 1220));
  EXPECT_TRUE(xml.contains("<splash src=\"res/screens/wp8/SplashScreenImage.jpg\" width=\"480\" "
                           "height=\"800\" />"));
  for (const char *marker : {"res/splash.png", "res/dark_splash.png", "res/icon_bg.png",
                             "res/icon_fg.png", "res/icon.png"})
    EXPECT_TRUE(QFileInfo::exists(out + marker)) << marker;

  // Nothing changed: four skip lines, no image written.
  const auto before = Times(out + "res");
  const TCompileRun second = Compile(project, out);
  ASSERT_TRUE(second.success);
  for (const QString &skip : kSkips)
    EXPECT_TRUE(second.statuses.contains(skip)) << skip.toStdString();
  EXPECT_TRUE(second.statuses.filter(QRegularExpression("app (splash|icon)\\.$")).isEmpty());
  EXPECT_EQ(Times(out + "res"), before);

  // Only the dark image touched: only the dark set is made again.
  QFile dark(dir.File("cordova/img/dark.png"));
  ASSERT_TRUE(dark.open(QIODevice::ReadWrite));
  dark.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  dark.close();
  const TCompileRun third = Compile(project, out);
  ASSERT_TRUE(third.success);
  EXPECT_TRUE(third.statuses.contains(kSkips[0]));
  EXPECT_FALSE(third.statuses.contains(kSkips[1]));
  const auto after = Times(out + "res");
  int rewritten = 0;
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (it.key() == "dark_splash.png")
      continue;
    const bool changed = after.value(it.key()) != it.value();
    EXPECT_EQ(changed, IsDark(it.key())) << it.key().toStdString();
    rewritten += changed;
  }
  int darkFiles = 0;
  for (const QString &name : expected.keys())
    darkFiles += IsDark(name);
  EXPECT_EQ(rewritten, darkFiles);
  EXPECT_GE(darkFiles, 12 + 14);
}

namespace {

// Size, time and inode of every made image: the icon and splash sets and the web app icon. The
// copy of the app icon is no made image: the backup of the previous app files links it.
QMap<QString, TFileIdentity> MadeImages(const QString &out) {
  QMap<QString, TFileIdentity> ids;
  for (const QString &folder : {QStringLiteral("res"), QStringLiteral("www/app/images")}) {
    QDirIterator it(out + folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString rel = QDir(out).relativeFilePath(path);
      if (rel != QLatin1String("www/app/images/icon.png"))
        ids.insert(rel, TFileIdentity::OfPath(path));
    }
  }
  return ids;
}

} // namespace

TEST_F(CordovaImagesTest, AMadeImageNotAsTheCompileWroteItIsMadeAgain) {
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  QByteArray app = ReadBytes(project);
  ASSERT_TRUE(app.contains("<Cordova>"));
  app.replace("<Cordova>", "<Webapp><CreateManifest>1</CreateManifest></Webapp><Cordova>");
  WriteBytes(project, app);
  const QString out = dir.File("out/");
  const TCompileRun first = Compile(project, out);
  ASSERT_TRUE(first.success) << first.errors.join('\n').toStdString();

  enum TChange { EditSameSize, EditOtherSize, Replace, Remove };
  // One file of each set: platform icons, adaptive icons, splash, dark splash, web app icon.
  const char *const files[] = {"res/icons/android/mdpi.png", "res/icons/android/mdpi_fg.png",
                               "res/screens/browser/splashscreen.png",
                               "res/screens/ios/Default@2x~ipad~anyany~dark.png",
                               "www/app/images/webappicon.png"};
  for (const char *file : files) {
    const QString path = out + file;
    const QByteArray fresh = ReadBytes(path);
    ASSERT_FALSE(fresh.isEmpty()) << file;
    for (TChange change : {EditSameSize, EditOtherSize, Replace, Remove}) {
      SCOPED_TRACE(std::string(file) + " change " + std::to_string(int(change)));
      switch (change) {
      case EditSameSize: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        const char flipped = char(~fresh[fresh.size() / 2]);
        f.write(&flipped, 1);
        break;
      }
      case EditOtherSize:
        WriteBytes(path, fresh + "edited");
        break;
      case Replace:
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(dir.File("cordova/img/dark.png"), path));
        break;
      case Remove:
        ASSERT_TRUE(QFile::remove(path));
        break;
      }
      ASSERT_TRUE(ReadBytes(path) != fresh);
      const TCompileRun again = Compile(project, out);
      ASSERT_TRUE(again.success) << again.errors.join('\n').toStdString();
      EXPECT_TRUE(ReadBytes(path) == fresh) << "not as a fresh compile makes it";
    }
  }

  // Nothing touched: every made image stays the very file it was.
  const auto before = MadeImages(out);
  EXPECT_GT(before.size(), 100);
  const TCompileRun untouched = Compile(project, out);
  ASSERT_TRUE(untouched.success);
  for (const QString &skip : kSkips)
    EXPECT_TRUE(untouched.statuses.contains(skip)) << skip.toStdString();
  EXPECT_EQ(MadeImages(out), before);
}

// A record of made images that names a pipe where one of the set's files was (as an older program
// could leave it) keeps no set: the set is made again, and the pipe in the way fails the compile
// by name.
TEST_F(CordovaImagesTest, ARecordOfMadeImagesNamingAPipeKeepsNoSet) {
  WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/default.css", "body {}");
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  QByteArray app = ReadBytes(project);
  app.replace("<Cordova>", "<Webapp><CreateManifest>1</CreateManifest></Webapp><Cordova>");
  WriteBytes(project, app);
  const QString out = dir.File("out/");
  const struct {
    const char *set, *file;
  } sets[] = {{"webapp_icon", "www/app/images/webappicon.png"},
              {"icons", "res/icons/android/mdpi.png"},
              {"splash", "res/screens/browser/splashscreen.png"}};
  for (const auto &s : sets) {
    SCOPED_TRACE(s.file);
    const TCompileRun first = Compile(project, out);
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    const QString path = out + s.file;
    ASSERT_TRUE(QFile::remove(path) && MakePipe(path));
    // The record as it would be had the set been written with the pipe at its place.
    const QString record = dir.File(QString("cordova/__cache/%1.images").arg(s.set));
    QByteArray body = OpenedRecord(ReadBytes(record));
    const qsizetype at = body.indexOf("\n" + QByteArray(s.file) + ' ');
    ASSERT_GE(at, 0) << body.toStdString();
    const qsizetype end = body.indexOf('\n', at + 1);
    const TFileIdentity pipe = TFileIdentity::OfPath(path);
    ASSERT_TRUE(pipe.Exists());
    body.replace(at + 1, end - at - 1,
                 QByteArray(s.file) + ' ' + QByteArray::number(pipe.size) + ' ' +
                     QByteArray::number(pipe.modifiedNs) + ' ' + QByteArray::number(pipe.inode) +
                     ' ' + QByteArray::number(pipe.changedNs));
    WriteBytes(record, SealedRecord(body));

    TCompileRun again;
    {
      PipeWatchdog watchdog(path);
      again = Compile(project, out);
      EXPECT_FALSE(watchdog.Released()) << "the pipe was opened";
    }
    EXPECT_EQ(again.errors,
              QStringList("Cannot write file \"" + path + "\". It is a pipe, not a file."));
    EXPECT_TRUE(QFileInfo::exists(path) && !QFileInfo(path).isFile());
    ASSERT_TRUE(QFile::remove(path));
  }
}

TEST_F(CordovaImagesTest, ACancelInsideTheDarkSetMakesItAgainNextTime) {
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  const QString out = dir.File("out/");
  TCompileOptions options;
  options.cancelOn = [](const QString &s) { return s.contains("night") && s.endsWith("splash."); };
  const TCompileRun cancelled = Compile(project, out, options);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.success);
  EXPECT_FALSE(QFileInfo::exists(out + "res/dark_splash.png"));
  EXPECT_FALSE(QFileInfo::exists(out + "res/splash.png"));
  EXPECT_FALSE(QFileInfo::exists(out + "config.xml"));

  const TCompileRun next = Compile(project, out);
  ASSERT_TRUE(next.success);
  EXPECT_TRUE(next.statuses.contains("Preparing the app dark splash screens"));
  EXPECT_FALSE(next.statuses.contains("Skipping unmodified app dark splash screens"));
  EXPECT_TRUE(QFileInfo::exists(out + "res/dark_splash.png"));
  EXPECT_TRUE(QFileInfo::exists(out + "res/screens/ios/Default@2x~ipad~comany~dark.png"));
}

// A cancel drops the marker copies so that the next compile makes their sets again; something
// else standing at a marker's place (a pipe, a folder) is not the compile's and stays.
TEST_F(CordovaImagesTest, ACancelLeavesWhatIsNoFileAtAMarkersPlace) {
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out).success);
  const QString pipe = out + "res/splash.png", folder = out + "res/icon_bg.png";
  ASSERT_TRUE(QFile::remove(pipe) && MakePipe(pipe));
  ASSERT_TRUE(QFile::remove(folder) && QDir().mkpath(folder));
  ASSERT_TRUE(QFileInfo(out + "res/icon.png").isFile());
  TCompileOptions options;
  options.cancelOn = [](const QString &s) { return s.startsWith("Compiling"); };
  const TCompileRun cancelled = Compile(project, out, options);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_TRUE(QFileInfo::exists(pipe) && !QFileInfo(pipe).isFile() && !QFileInfo(pipe).isDir());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_FALSE(QFileInfo::exists(out + "res/icon.png"));
}

// A folder the images go to that cannot be made (a pipe or a file at its place: res/screens,
// res/icons, or a platform's folder below them) is named once, as every output folder is, with
// the system's reason, whatever number of sets and rows go there, and what stands there is left
// as it is (a pipe never opened). The compile fails and keeps the previous app; once the place
// is free again the next compile makes the sets.
TEST_F(CordovaImagesTest, AnImagesFolderThatCannotBeMadeIsNamedOnce) {
  WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/default.css", "body {}");
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  const QString out = dir.File("out/");
  const TCompileRun first = Compile(project, out);
  ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
  const QByteArray config = ReadBytes(out + "config.xml");
  const struct {
    const char *folder;
    bool pipe; // else a file
  } places[] = {{"res/screens", true},
                {"res/screens", false},
                {"res/screens/ios", false},
                {"res/icons/android", true}};
  for (const auto &[folder, pipe] : places) {
    SCOPED_TRACE(std::string(folder) + (pipe ? ", a pipe" : ", a file"));
    const QString path = out + folder;
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(pipe ? MakePipe(path) : (WriteBytes(path, "the user's"), true));
    TCompileRun failed;
    {
      std::optional<PipeWatchdog> watchdog;
      if (pipe)
        watchdog.emplace(path);
      failed = Compile(project, out);
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
      }
    }
    EXPECT_FALSE(failed.success && failed.errors.isEmpty());
    EXPECT_EQ(failed.errors, QStringList("Cannot write in the output folder " + path + "/: " +
                                         QString::fromLocal8Bit(std::strerror(EEXIST))));
    EXPECT_TRUE(failed.statuses.contains("The previous app files have been kept"));
    EXPECT_EQ(ReadBytes(out + "config.xml"), config);
    const QFileInfo left(path);
    EXPECT_TRUE(left.exists() && !left.isDir()) << "what stood there is gone";
    ASSERT_TRUE(QFile::remove(path));
    const TCompileRun mended = Compile(project, out);
    EXPECT_TRUE(mended.success && mended.errors.isEmpty())
        << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(QDir(path).exists());
  }
}

// Every image source replaced by 69 bytes that claim 50000 x 50000 pixels: each is refused from
// its header with an error naming it and its size, nothing is written below res/screens or
// res/icons, and no marker says a set is complete, so the next compile fails the same way.
TEST_F(CordovaImagesTest, ImagesThatClaimAHugeSizeAreRefusedFromTheirHeader) {
  const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
  const QString out = dir.File("out/");
  for (const char *name : {"icon", "splash", "fg", "bg"})
    WriteBytes(dir.File(QStringLiteral("cordova/img/%1.png").arg(QString::fromLatin1(name))),
               PngWithHeaderOnly(50000, 50000));
  // The dark set made from the splash source: met again after it was reported.
  QByteArray xml = ReadBytes(project);
  xml.replace("<DarkImage>img/dark.png</DarkImage>", "<DarkImage>img/splash.png</DarkImage>");
  WriteBytes(project, xml);
  for (int compile = 0; compile < 2; ++compile) {
    SCOPED_TRACE(compile);
    const TCompileRun run = Compile(project, out);
    const QStringList imageErrors = run.errors.filter("The image");
    ASSERT_FALSE(imageErrors.isEmpty());
    QStringList named;
    for (const QString &error : imageErrors) {
      EXPECT_TRUE(error.endsWith(" is 50000 x 50000 pixels, more than the 100 megapixels a source "
                                 "image may have"))
          << error.toStdString();
      named << error.section('"', 1, 1);
    }
    for (const char *source :
         {"cordova/img/splash.png", "cordova/img/fg.png", "cordova/img/icon.png"})
      EXPECT_TRUE(named.contains(dir.File(QString::fromLatin1(source))))
          << source << "\n"
          << named.join('\n').toStdString();
    EXPECT_EQ(named.removeDuplicates(), 0) << "each source is reported once";
    for (const char *folder : {"res/screens", "res/icons"}) {
      QDirIterator made(out + folder, QDir::Files, QDirIterator::Subdirectories);
      EXPECT_FALSE(made.hasNext()) << made.next().toStdString();
    }
    for (const char *marker : {"res/splash.png", "res/dark_splash.png", "res/icon_bg.png",
                               "res/icon_fg.png", "res/icon.png", "www/app/images/icon.png"})
      EXPECT_FALSE(QFileInfo::exists(out + marker)) << marker;
  }
}

namespace {

// A JPEG of a few dozen bytes whose frame header claims width x height (progressive, after an
// application segment), with no image data.
QByteArray JpegWithHeaderOnly(int width, int height) {
  QByteArray jpeg("\xFF\xD8", 2);
  jpeg.append("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  jpeg.append("\xFF\xC2\x00\x11\x08", 5);
  for (int v : {height, width})
    jpeg.append(char(v >> 8)).append(char(v & 0xFF));
  jpeg.append("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  jpeg.append("\xFF\xD9", 2);
  return jpeg;
}

} // namespace

// An app icon that cannot be used is named as the user chose it, once, and no copy of it stays
// in the output (the web app's icon.png, the Cordova res/icon.png), with or without the Cordova
// config, and whether or not an earlier compile left a good icon's copies there. One that is
// refused only when its pixels are read (cut short) goes the same way.
TEST_F(CordovaImagesTest, ARefusedAppIconIsNamedAsChosenOnceAndLeavesNoCopy) {
  const QByteArray good = ReadBytes(FixturePath("compiler/projects/cordova/img/icon.png"));
  struct Case {
    const char *name;
    bool cordova;
    const char *file;
    QByteArray content;
    bool earlierGoodCompile;
    QString error; // after the quoted path
  };
  const QString tooLarge =
      " is 50000 x 50000 pixels, more than the 100 megapixels a source image may have";
  const Case cases[] = {
      {"PNG bomb, Cordova", true, "bomb.png", PngWithHeaderOnly(50000, 50000), false, tooLarge},
      {"JPEG bomb, Cordova, over a good icon", true, "bomb.jpg", JpegWithHeaderOnly(50000, 50000),
       true, tooLarge},
      {"PNG bomb, web app only", false, "bomb.png", PngWithHeaderOnly(50000, 50000), false,
       tooLarge},
      {"JPEG bomb, web app only, over a good icon", false, "bomb.jpg",
       JpegWithHeaderOnly(50000, 50000), true, tooLarge},
      {"cut short, Cordova", true, "cut.png", good.left(good.size() - 30), false, ": *"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    const QString project = CopyProject(caseDir, "cordova", "Cordova.mvr");
    const QString out = caseDir.File("out/");
    QByteArray xml = ReadBytes(project);
    if (!c.cordova)
      xml.replace("<CreateConfig>1</CreateConfig>", "<CreateConfig>0</CreateConfig>");
    if (c.earlierGoodCompile) {
      WriteBytes(project, xml);
      ASSERT_TRUE(Compile(project, out).success);
      ASSERT_TRUE(QFileInfo::exists(out + "www/app/images/icon.png"));
    }
    const QString chosen = caseDir.File(QStringLiteral("cordova/img/") + c.file);
    WriteBytes(chosen, c.content);
    xml.replace("<Icon>img/icon.png</Icon>", QByteArray("<Icon>img/") + c.file + "</Icon>");
    WriteBytes(project, xml);

    const TCompileRun run = Compile(project, out); // an error: the compile fails
    const QStringList named = run.errors.filter("image \"" + chosen + "\"");
    ASSERT_EQ(named.size(), 1) << run.errors.join('\n').toStdString();
    const QString expected =
        (c.error.startsWith(':') ? "Cannot read the image \"" : "The image \"") + chosen + "\"" +
        c.error;
    if (expected.endsWith('*')) {
      EXPECT_TRUE(named[0].startsWith(expected.chopped(1))) << named[0].toStdString();
    } else {
      EXPECT_EQ(named[0], expected);
    }
    EXPECT_TRUE(run.errors.filter("out/").isEmpty()) << run.errors.join('\n').toStdString();
    for (const char *copy : {"www/app/images/icon.png", "res/icon.png"})
      EXPECT_FALSE(QFileInfo::exists(out + copy)) << copy;
    if (c.cordova) { // the sets from the other sources are still made
      EXPECT_TRUE(QFileInfo::exists(out + "res/screens/android/drawable-port-hdpi-screen.png"));
    }
  }
}
