// Cordova icons and splash screens: which sets are made again, and the config.xml elements
// that name them. The marker copies in res/ remember the source of the last complete set, the
// record of made images its files as written: a file edited or removed since makes the set again.
#include "compiler/compilermodule.h"
#include "compiler/cordova.h"
#include "compiler/outputfiles.h"

#include "shared/format.h"
#include "shared/imageresizer.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Mavorin::Shared {

namespace {

// A set is unchanged when its source and marker have the same size (-1 when missing) and, when
// the marker exists, the same modification time. A marker without its source counts as changed.
bool SetUnchanged(const QString &source, const QString &marker) {
  // With neither source nor marker on disk, both sizes are -1 and the marker check is skipped, so
  // the set counts as unchanged; MakeSplashSet uses this to skip a splash set that has no source.
  const bool markerExists = QFileInfo::exists(marker);
  if (markerExists && !QFileInfo::exists(source))
    return false;
  if (TSysUtils::GetSizeOfFile(source) != TSysUtils::GetSizeOfFile(marker))
    return false;
  return !markerExists || TSysUtils::FilesHaveSameDateTime(source, marker);
}

// Stricter than SetUnchanged: both files must exist. It is used only for the adaptive icons, whose
// sources are already known to be regular files.
bool MarkerMatches(const QString &source, const QString &marker) {
  return QFileInfo::exists(marker) && QFileInfo::exists(source) &&
         TSysUtils::GetSizeOfFile(source) == TSysUtils::GetSizeOfFile(marker) &&
         TSysUtils::FilesHaveSameDateTime(source, marker);
}

void Attr(pugi::xml_node node, const char *name, const QString &value) {
  Xml::SetAttr(node, QString::fromLatin1(name), value);
}

// Each call appends a new platform element. AddIconPlatforms and AddSplashPlatforms therefore each
// add their own "android" and "ios" elements instead of reusing the earlier ones.
pugi::xml_node Platform(pugi::xml_node widget, const char *name) {
  pugi::xml_node p = widget.append_child("platform");
  Attr(p, "name", QString::fromLatin1(name));
  return p;
}

pugi::xml_node Icon(pugi::xml_node platform, const QString &src) {
  pugi::xml_node icon = platform.append_child("icon");
  Attr(icon, "src", src);
  return icon;
}

pugi::xml_node Splash(pugi::xml_node platform, const QString &src) {
  pugi::xml_node s = platform.append_child("splash");
  Attr(s, "src", src);
  return s;
}

void Preference(pugi::xml_node parent, const char *name, const char *value) {
  pugi::xml_node p = parent.append_child("preference");
  Attr(p, "name", QString::fromLatin1(name));
  Attr(p, "value", QString::fromLatin1(value));
}

// Gives the order and names of the Android densities for both icons and splash screens; the file
// names are built from these strings.
const char *const kDensities[] = {"ldpi", "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"};

// The calls that make a splash set, in order, and the files they write (relative to the output
// folder).
using TSplashCalls = QList<std::pair<TSplashMap, TSplashKind>>;

// The dark set makes 4 calls, Android and iOS in portrait and then in landscape. The light set
// makes 13: seven portrait maps starting with the browser, then six landscape maps without it.
// Conversion and the recorded file list both come from this one list, so they cannot disagree.
TSplashCalls SplashCalls(bool dark) {
  if (dark)
    return {{smAndroid, skPortrait},
            {smIOS, skPortrait},
            {smAndroid, skLandscape},
            {smIOS, skLandscape}};
  TSplashCalls calls;
  for (TSplashMap map : {smBrowser, smAndroid, smBB10, smWP8, smWindows8, smWindows, smIOS})
    calls.append({map, skPortrait});
  for (TSplashMap map : {smAndroid, smBB10, smWP8, smWindows8, smWindows, smIOS})
    calls.append({map, skLandscape});
  return calls;
}

// Each call only contributes the rows of its map whose Kind matches its orientation. A landscape
// row is listed under the landscape call, never twice.
QStringList SplashFiles(bool dark) {
  QStringList files;
  for (const auto &[map, kind] : SplashCalls(dark))
    for (const TSplashRow &row : dark ? TSplashResizerModule::DarkSplashMapRows(map)
                                      : TSplashResizerModule::SplashMapRows(map))
      if (row.Kind == kind)
        files << QStringLiteral("res/screens/") + row.Name;
  return files;
}

// These ten maps, in this order, are used both by the conversion loop in MakePlatformIcons and by
// PlatformIconFiles.
const TIconMap kPlatformIconMaps[] = {imElectron, imAndroid, imAmazonOS, imBB10,    imFF,
                                      imTizen,    imWP8,     imWindows8, imWindows, imIOS};

// Unlike SplashFiles there is no kind filter: every row of each map is one file under res/icons/.
QStringList PlatformIconFiles() {
  QStringList files;
  for (TIconMap map : kPlatformIconMaps)
    for (const TIconRow &row : TIconResizerModule::IconMapRows(map))
      files << QStringLiteral("res/icons/") + row.Name;
  return files;
}

// Lists the foreground rows first, then the background rows.
QStringList AdaptiveIconFiles() {
  QStringList files;
  for (bool foreground : {true, false})
    for (const TIconRow &row : TIconResizerModule::AdaptiveIconRows(foreground))
      files << QStringLiteral("res/icons/") + row.Name;
  return files;
}

} // namespace

// Returns true only when the compiler reports a cancel. It then also sets the resizer's Cancelled
// flag so any work the resizer still does stops; callers return false straight after.
bool TCordovaBuilder::CancelSplash() {
  if (!m.CheckCancelled())
    return false;
  m.SplashResizer()->Cancelled = true;
  return true;
}

bool TCordovaBuilder::CancelIcons() {
  if (!m.CheckCancelled())
    return false;
  m.IconResizer()->Cancelled = true;
  return true;
}

// In an IDE debug compile no splash set is made and the stage goes on. The && stops after a
// cancelled light set, so the dark set is not started.
bool TCordovaBuilder::MakeSplashScreens() {
  if (m.InDebugMode())
    return true;
  return MakeSplashSet(false) && MakeSplashSet(true);
}

bool TCordovaBuilder::MakeSplashSet(bool dark) {
  // The folder must exist before the marker copy below writes into res/.
  QDir().mkpath(m.OutputPath(QStringLiteral("res")));
  m.DoCompilerStatus(dark ? QStringLiteral("Preparing the app dark splash screens")
                          : QStringLiteral("Preparing the app splash screens"));
  const QString source = dark ? DarkSplashSource : SplashSource;
  const QString marker =
      m.OutputPath(dark ? QStringLiteral("res/dark_splash.png") : QStringLiteral("res/splash.png"));
  const QString set = dark ? QStringLiteral("dark_splash") : QStringLiteral("splash");
  // These are exactly the files the calls below write. The skip test compares them with the record
  // of made images, so an output file edited or deleted since the last run forces a remake even
  // when source and marker still agree.
  const QStringList files = SplashFiles(dark);
  // Without a source (and its marker) there is no set to make.
  if (SetUnchanged(source, marker) &&
      (!QFileInfo::exists(source) || m.MadeImagesAreAsWritten(set, files))) {
    m.DoCompilerStatus(dark ? QStringLiteral("Skipping unmodified app dark splash screens")
                            : QStringLiteral("Skipping unmodified app splash screens"));
    return true;
  }
  // The cancel is checked before the record is forgotten, so a compile cancelled here leaves the
  // previous record intact.
  if (CancelSplash())
    return false;
  // The record is dropped before converting. A cancel below leaves the old marker in place but no
  // record, so the next compile fails MadeImagesAreAsWritten and makes the set again.
  m.ForgetMadeImages(set);
  // Only errors reported from here on decide whether this set is complete.
  const int errorsBefore = m.ErrorCount();
  TSplashResizerModule *resizer = m.SplashResizer();
  const QString dir = m.OutputPath(QStringLiteral("res/screens/"));
  // One map per resizer call, so a cancel is noticed between platforms rather than only at the
  // end.
  for (const auto &[map, kind] : SplashCalls(dark)) {
    if (dark)
      resizer->ConvertDarkSplash(source, dir, kind, TSplashMaps{map});
    else
      resizer->ConvertSplash(source, dir, kind, TSplashMaps{map});
    if (CancelSplash())
      return false;
  }
  // The marker says "this source's set is complete": only a set made without errors gets it.
  if (m.ErrorCount() == errorsBefore && !resizer->IsFailedSource(source)) {
    // The record is written only when the marker copy succeeds. A failed copy leaves no record,
    // and the next compile remakes the set.
    if (m.CopyOutputFile(source, marker))
      m.RecordMadeImages(set, files);
  } else {
    // Without the marker, an existing source gives size -1 against its own size, so SetUnchanged
    // fails next time.
    CompilerFiles::RemoveOutputFile(marker);
  }
  return true;
}

void TCordovaBuilder::AddIconPlatforms(pugi::xml_node widget) {
  pugi::xml_node electron = Platform(widget, "electron");
  Attr(Icon(electron, QStringLiteral("res/icons/electron/icon.png")), "target",
       QStringLiteral("app"));
  Attr(Icon(electron, QStringLiteral("res/icons/electron/installer.png")), "target",
       QStringLiteral("installer"));
  Preference(electron, "ElectronSettingsFilePath", "electron_settings.json");

  // Both layers must be regular files; an empty or missing path makes isFile false, and then no
  // adaptive attributes are written below.
  const bool adaptive = QFileInfo(AdaptiveBg).isFile() && QFileInfo(AdaptiveFg).isFile();
  if (adaptive) {
    const QString bgMarker = m.OutputPath(QStringLiteral("res/icon_bg.png"));
    const QString fgMarker = m.OutputPath(QStringLiteral("res/icon_fg.png"));
    const QString set = QStringLiteral("adaptive_icons");
    const QStringList files = AdaptiveIconFiles();
    // Both markers must match their sources and the recorded files must be untouched; any one
    // difference remakes every adaptive icon.
    if (MarkerMatches(AdaptiveBg, bgMarker) && MarkerMatches(AdaptiveFg, fgMarker) &&
        m.MadeImagesAreAsWritten(set, files)) {
      m.DoCompilerStatus(QStringLiteral("Skipping unmodified adaptative icons app for Android."));
    } else {
      m.DoCompilerStatus(QStringLiteral("Preparing the adaptative icons app for Android."));
      QDir().mkpath(m.OutputPath(QStringLiteral("res")));
      m.ForgetMadeImages(set);
      const int errorsBefore = m.ErrorCount();
      m.IconResizer()->ConvertAndroidAdaptativeIcon(AdaptiveFg, AdaptiveBg,
                                                    m.OutputPath(QStringLiteral("res/icons/")));
      // The conversion is a single call with no per-map cancel check, so the cancel state is also
      // tested here before the set is accepted.
      if (m.ErrorCount() == errorsBefore && !m.Cancelled() &&
          !m.IconResizer()->IsFailedSource(AdaptiveFg) &&
          !m.IconResizer()->IsFailedSource(AdaptiveBg)) {
        // The background marker is copied first. If it succeeds and the foreground copy fails, no
        // record is written, and the next compile remakes the set because the foreground marker
        // does not match.
        if (m.CopyOutputFile(AdaptiveBg, bgMarker) && m.CopyOutputFile(AdaptiveFg, fgMarker))
          m.RecordMadeImages(set, files);
      } else {
        // Both markers are removed so that neither layer can look unchanged next time.
        CompilerFiles::RemoveOutputFile(bgMarker);
        CompilerFiles::RemoveOutputFile(fgMarker);
      }
    }
  }
  // Both platforms get identical icon lists. For density "hdpi" the icon src is
  // res/icons/android/hdpi.png and, when adaptive, background and foreground are hdpi_bg.png and
  // hdpi_fg.png.
  for (const char *platformName : {"android", "amazon-fireos"}) {
    pugi::xml_node p = Platform(widget, platformName);
    for (const char *d : kDensities) {
      const QString density = QString::fromLatin1(d);
      pugi::xml_node icon = Icon(p, mvr::format("res/icons/android/%s.png", density));
      if (adaptive) {
        Attr(icon, "background", mvr::format("res/icons/android/%s_bg.png", density));
        Attr(icon, "foreground", mvr::format("res/icons/android/%s_fg.png", density));
      }
      Attr(icon, "density", density);
    }
  }
  pugi::xml_node bb = Platform(widget, "blackberry10");
  for (const char *size : {"86", "90", "114", "150"})
    Icon(bb, mvr::format("res/icons/bb10/icon-%s.png", size));
  // Width and height are written as given; every call below passes literal pixel counts.
  auto sized = [](pugi::xml_node icon, const char *w, const char *h) {
    Attr(icon, "width", QString::fromLatin1(w));
    Attr(icon, "height", QString::fromLatin1(h));
  };
  sized(Icon(Platform(widget, "firefoxos"), QStringLiteral("res/icons/ff/logo.png")), "60", "60");
  sized(Icon(Platform(widget, "tizen"), QStringLiteral("res/icons/tizen/icon-128.png")), "128",
        "128");
  pugi::xml_node wp8 = Platform(widget, "wp8");
  sized(Icon(wp8, QStringLiteral("res/icons/wp8/ApplicationIcon.png")), "99", "99");
  sized(Icon(wp8, QStringLiteral("res/icons/wp8/Background.png")), "159", "159");
  pugi::xml_node windows = Platform(widget, "windows");
  // Each pair is a file under res/icons/windows/ and the target attribute given to it.
  const std::pair<const char *, const char *> windowsIcons[] = {
      {"storelogo.png", "StoreLogo"},
      {"smalllogo.png", "Square30x30Logo"},
      {"StoreLogo.scale-240.png", "StoreLogo.scale-240"},
      {"Square44x44Logo.png", "Square44x44Logo"},
      {"Square70x70Logo.png", "Square70x70Logo"},
      {"Square71x71Logo.png", "Square71x71Logo"},
      {"Square150x150Logo.png", "Square150x150Logo"},
      {"Square310x310Logo.png", "Square310x310Logo"},
      {"Wide310x150Logo.png", "Wide310x150Logo"},
  };
  for (const auto &[file, target] : windowsIcons)
    Attr(Icon(windows, QStringLiteral("res/icons/windows/") + QString::fromLatin1(file)), "target",
         QString::fromLatin1(target));
  pugi::xml_node ios = Platform(widget, "ios");
  // An unset IOSWebView counts as true. These preferences then go inside the same ios element that
  // carries the icons.
  if (Bool("Cordova/IOS/IOSWebView", true)) {
    Preference(ios, "WKWebViewOnly", "true");
    Preference(ios, "scheme", "app");
    Preference(ios, "hostname", "localhost");
  }
  // Each file name is paired with its square size in pixels; the same value is written as both
  // width and height.
  const std::pair<const char *, const char *> iosIcons[] = {
      {"icon-60@3x.png", "180"},   {"icon-60.png", "60"},       {"icon-60@2x.png", "120"},
      {"icon-76.png", "76"},       {"icon-76@2x.png", "152"},   {"icon-40.png", "40"},
      {"icon-40@2x.png", "80"},    {"icon.png", "57"},          {"icon@2x.png", "114"},
      {"icon-72.png", "72"},       {"icon-72@2x.png", "144"},   {"icon-small.png", "29"},
      {"icon-small@2x.png", "58"}, {"icon-small@3x.png", "87"}, {"icon-50.png", "50"},
      {"icon-50@2x.png", "100"},   {"icon-83.5@2x.png", "167"}, {"icon-1024.png", "1024"},
  };
  for (const auto &[file, size] : iosIcons)
    sized(Icon(ios, QStringLiteral("res/icons/ios/") + QString::fromLatin1(file)), size, size);
}

void TCordovaBuilder::AddSplashPlatforms(pugi::xml_node widget) {
  Splash(Platform(widget, "browser"), QStringLiteral("res/screens/browser/splashscreen.png"));
  // Electron reuses the browser splash file; no separate electron screen is listed.
  Splash(Platform(widget, "electron"), QStringLiteral("res/screens/browser/splashscreen.png"));
  pugi::xml_node android = Platform(widget, "android");
  // Four groups times six densities gives 24 elements. For example "land-night" and "xhdpi" give
  // density "land-night-xhdpi" and src res/screens/android/drawable-land-night-xhdpi-screen.png.
  for (const char *group : {"port", "land", "port-night", "land-night"}) {
    for (const char *d : kDensities) {
      const QString density = QString::fromLatin1(group) + QChar('-') + QString::fromLatin1(d);
      Attr(Splash(android, mvr::format("res/screens/android/drawable-%s-screen.png", density)),
           "density", density);
    }
  }
  pugi::xml_node ios = Platform(widget, "ios");
  static const char *const iosSplash[] = {
      "Default@2x~universal~anyany", "Default@2x~universal~comany", "Default@2x~universal~comcom",
      "Default@3x~universal~anyany", "Default@3x~universal~anycom", "Default@3x~universal~comany",
      "Default@2x~iphone~anyany",    "Default@2x~iphone~comany",    "Default@2x~iphone~comcom",
      "Default@3x~iphone~anyany",    "Default@3x~iphone~anycom",    "Default@3x~iphone~comany",
      "Default@2x~ipad~anyany",      "Default@2x~ipad~comany"};
  // The 14 names are written twice, plain and with "~dark", giving 28 elements such as
  // res/screens/ios/Default@2x~ipad~comany~dark.png.
  for (const char *suffix : {"", "~dark"})
    for (const char *name : iosSplash)
      Splash(ios, mvr::format("res/screens/ios/%s%s.png", QString::fromLatin1(name),
                              QString::fromLatin1(suffix)));
  auto sized = [](pugi::xml_node s, const char *w, const char *h) {
    Attr(s, "width", QString::fromLatin1(w));
    Attr(s, "height", QString::fromLatin1(h));
  };
  // No element for the wp8 "splashscreen.jpg": no generator writes that file.
  sized(Splash(Platform(widget, "wp8"), QStringLiteral("res/screens/wp8/SplashScreenImage.jpg")),
        "480", "800");
  // The width and height written for each Windows splash file sit in the table beside its name.
  pugi::xml_node windows = Platform(widget, "windows");
  const std::tuple<const char *, const char *, const char *> windowsSplash[] = {
      {"splashscreen.png", "620", "300"},
      {"splashscreenphone.png", "1152", "1920"},
      {"SplashScreen.scale-100.png", "620", "300"},
      {"SplashScreen.scale-240.png", "1152", "1920"},
      {"SplashScreenPhone.scale-240.png", "1152", "1920"},
  };
  for (const auto &[file, w, h] : windowsSplash)
    sized(Splash(windows, QStringLiteral("res/screens/windows/") + QString::fromLatin1(file)), w,
          h);
  Splash(Platform(widget, "blackberry10"), QStringLiteral("res/screens/bb10/splashscreen.png"));
  // The splash-screen plug-in goes into five more, separate platform elements, one per platform,
  // after all the splash elements.
  for (const char *platformName : {"android", "blackberry10", "wp8", "windows", "ios"}) {
    pugi::xml_node plugin = Platform(widget, platformName).append_child("gap:plugin");
    Attr(plugin, "name", QStringLiteral("cordova-plugin-splashscreen"));
    Attr(plugin, "source", QStringLiteral("npm"));
  }
}

// As with the splash screens, an IDE debug compile makes no icon sets.
bool TCordovaBuilder::MakePlatformIcons() {
  if (m.InDebugMode())
    return true;
  m.DoCompilerStatus(TCompilerModule::Tr("Preparing the app icon for different platforms."));
  // A refused app icon was reported where it was chosen; there is nothing to make the sets from.
  if (m.AppIconRefused())
    return true;
  const QString set = QStringLiteral("icons");
  const QStringList files = PlatformIconFiles();
  // Both the app icon and every recorded output file must be unchanged to skip; an edited or
  // removed icon file alone forces a remake.
  if (!m.AppIconHasChanged() && m.MadeImagesAreAsWritten(set, files)) {
    m.DoCompilerStatus(TCompilerModule::Tr("Skipping unmodified app icon to be processed."));
    return true;
  }
  // The cancel is checked before the record is dropped, so a cancel here keeps the previous
  // record.
  if (CancelIcons())
    return false;
  m.ForgetMadeImages(set);
  const int errorsBefore = m.ErrorCount();
  const QString source = m.AppIconImage();
  const QString dir = m.OutputPath(QStringLiteral("res/icons/"));
  // One map per call, with a cancel check after each, in the same order PlatformIconFiles lists
  // the files.
  for (TIconMap map : kPlatformIconMaps) {
    m.IconResizer()->ConvertIcon(source, dir, TIconsMaps{map});
    if (CancelIcons())
      return false;
  }
  // res/icon.png is the marker of the icon sets: without it the next compile makes them again.
  if (m.ErrorCount() != errorsBefore || m.IconResizer()->IsFailedSource(source))
    CompilerFiles::RemoveOutputFile(m.OutputPath(QStringLiteral("res/icon.png")));
  else
    m.RecordMadeImages(set, files);
  return true;
}

} // namespace Mavorin::Shared
