// The manifest stages: the Open Web App manifest with its icon, the progressive web app
// manifest with its link, and the browser extension manifest.
#include "compiler/manifests.h"
#include "compiler/appscript.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"
#include "shared/format.h"
#include "shared/imageresizer.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

namespace {

// A value inside a JSON string: quotes, backslashes and control characters escaped; ordinary
// text comes out unchanged.
QString Json(const QString &text) { return TStrUtils::JsonEscape(text); }

// Reads the child `name` of `node` through Gen::Text with `def` as its default, then JSON-escapes
// it so it can sit between the quotes of a manifest value.
QString JsonText(const pugi::xml_node &node, const char *name, const QString &def) {
  return Json(Gen::Text(node, name, def));
}

} // namespace

// Maps a ProWebApp/Display code to its manifest name by indexing the table; 0 gives "fullscreen"
// and 3 gives "browser". A negative code or one of 4 and above falls back to "standalone", which
// is also code 1, the default ProWebAppManifestText reads.
QString ProWebAppDisplayName(int code) {
  static const char *const names[] = {"fullscreen", "standalone", "minimal-ui", "browser"};
  return code >= 0 && code < 4 ? QString::fromLatin1(names[code]) : QStringLiteral("standalone");
}

// Same scheme with eight names; 2 gives "landscape" and 5 gives "portrait". Out-of-range codes
// such as -1 or 8 give "portrait-primary", which is index 6, the default ProWebAppManifestText
// passes.
QString ProWebAppOrientationName(int code) {
  static const char *const names[] = {"any",
                                      "natural",
                                      "landscape",
                                      "landscape-primary",
                                      "landscape-secondary",
                                      "portrait",
                                      "portrait-primary",
                                      "portrait-secondary"};
  return code >= 0 && code < 8 ? QString::fromLatin1(names[code])
                               : QStringLiteral("portrait-primary");
}

// Builds the Open Web App manifest line by line. The text fields come from the App element with
// fixed defaults, and only "fullscreen" comes from the Webapp element. The launch path, the 128
// icon path and the content security policy are fixed.
QString WebappManifestText(pugi::xml_node app, pugi::xml_node webapp) {
  const QStringList lines = {
      QStringLiteral("{"),
      mvr::format(" \"version\": \"%s\",", JsonText(app, "Version", QStringLiteral("1.0.0"))),
      mvr::format(" \"name\": \"%s\",", JsonText(app, "Name", QStringLiteral("New App"))),
      mvr::format(" \"description\": \"%s\",",
                  JsonText(app, "Description", QStringLiteral("Another Quenlix Mavorin app"))),
      QStringLiteral(" \"developer\": {"),
      mvr::format("  \"name\": \"%s\",", JsonText(app, "AuthorName", QStringLiteral("Mavorin"))),
      mvr::format("  \"url\": \"%s\"", JsonText(app, "AuthorUrl", QString::fromLatin1(kMakerUrl))),
      QStringLiteral(" },"),
      mvr::format(" \"fullscreen\": \"%s\",",
                  Gen::BoolText(Gen::Bool(webapp, "FullScreen", false))),
      QStringLiteral(" \"launch_path\": \"index.html\","),
      QStringLiteral(" \"icons\": {"),
      QStringLiteral("  \"128\": \"app/images/webappicon.png\""),
      QStringLiteral(" },"),
      QStringLiteral(
          " \"csp\": \"default-src *; style-src 'self' 'unsafe-inline'; script-src 'self' "
          "'unsafe-inline' 'unsafe-eval'\""),
      QStringLiteral("}"),
  };
  // The lines are joined by a lone CR with no separator after the closing brace.
  return lines.join(QLatin1Char('\r'));
}

// The "short_name" field takes App/Name, while "name" takes App/Description. The theme and
// background colours come from the ProWebApp element and default to "#FFFFFF".
QString ProWebAppManifestText(pugi::xml_node app, pugi::xml_node pwa) {
  const QStringList lines = {
      QStringLiteral("{"),
      mvr::format(" \"short_name\": \"%s\",", JsonText(app, "Name", QStringLiteral("New App"))),
      mvr::format(" \"name\": \"%s\",",
                  JsonText(app, "Description", QStringLiteral("Another Mavorin app"))),
      QStringLiteral(" \"icons\": [{"),
      QStringLiteral("  \"src\": \"app/images/icon.png\","),
      QStringLiteral("  \"type\": \"image/png\","),
      QStringLiteral("  \"sizes\": \"512x512\""),
      QStringLiteral(" }],"),
      mvr::format(" \"theme_color\": \"%s\",",
                  JsonText(pwa, "ThemeColor", QStringLiteral("#FFFFFF"))),
      mvr::format(" \"background_color\": \"%s\",",
                  JsonText(pwa, "BgColor", QStringLiteral("#FFFFFF"))),
      QStringLiteral(" \"start_url\": \"index.html\","),
      mvr::format(" \"display\": \"%s\",", ProWebAppDisplayName(Gen::Int(pwa, "Display", 1))),
      mvr::format(" \"orientation\": \"%s\"",
                  ProWebAppOrientationName(Gen::Int(pwa, "Orientation", 6))),
      QStringLiteral("}"),
  };
  return lines.join(QLatin1Char('\r'));
}

std::optional<QString> WebExtensionManifestText(pugi::xml_node app, bool hasDevtools,
                                                const std::function<bool()> &cancelled) {
  // Turns one File element into a quoted JSON string. Web URLs and app-relative paths keep their
  // path, with "?query" added when Query is set. App-relative paths then get "www/" in front of
  // the whole reference, query included. Any other path is cut to its file name and placed in the
  // app's scripts or styles folder; for example "lib/x.js" with query "v=2" as a script gives
  // "www/app/scripts/x.js?v=2".
  auto reference = [](const pugi::xml_node &file, bool script) {
    const QString path = Xml::ReadAttr(file, QStringLiteral("Path"));
    const QString query = Xml::ReadAttr(file, QStringLiteral("Query"));
    QString ref;
    if (TStrUtils::FilePathIsHttpUrl(path) || TStrUtils::FilePathIsAppRelative(path)) {
      ref = query.isEmpty() ? path : path + QLatin1Char('?') + query;
      if (TStrUtils::FilePathIsAppRelative(path))
        ref = QStringLiteral("www/") + ref;
    } else {
      // Separators are normalized before QFileInfo takes the last name segment.
      const QString name = QFileInfo(TSysUtils::NormalizeSeparators(path)).fileName();
      ref =
          (script ? QStringLiteral("www/app/scripts/") : QStringLiteral("www/app/styles/")) + name;
      if (!query.isEmpty())
        ref += QLatin1Char('?') + query;
    }
    return QLatin1Char('"') + Json(ref) + QLatin1Char('"');
  };
  auto flag = [](const pugi::xml_node &file, const char *name) {
    // Only the exact text "True" sets a flag; "true" or "1" leave it off.
    return Xml::ReadAttr(file, QString::fromLatin1(name)) == QLatin1String("True");
  };
  QStringList content, background, styles;
  const pugi::xml_node files = app.child("Files");
  // The cancel check runs before each script. A file with an empty Path is skipped. A file marked
  // both IsContent and IsBackground is listed in both arrays.
  for (pugi::xml_node f = files.child("Scripts").child("File"); f; f = f.next_sibling("File")) {
    if (cancelled && cancelled())
      return std::nullopt;
    if (Xml::ReadAttr(f, QStringLiteral("Path")).isEmpty())
      continue;
    if (flag(f, "IsContent"))
      content << reference(f, true);
    if (flag(f, "IsBackground"))
      background << reference(f, true);
  }
  // The generated content.js and background.js are always appended after the project's own
  // scripts, so neither script array is empty. The css array can be empty and comes out as "[]".
  content << QStringLiteral("\"www/app/scripts/content.js\"");
  background << QStringLiteral("\"www/app/scripts/background.js\"");
  // Only style sheets marked IsContent are listed; IsBackground is not read for styles.
  for (pugi::xml_node f = files.child("Styles").child("File"); f; f = f.next_sibling("File")) {
    if (cancelled && cancelled())
      return std::nullopt;
    if (Xml::ReadAttr(f, QStringLiteral("Path")).isEmpty())
      continue;
    if (flag(f, "IsContent"))
      styles << reference(f, false);
  }
  const QString sep = QStringLiteral(", ");
  // The "browser_action" object is left open here, because how it closes depends on `hasDevtools`.
  QStringList lines = {
      QStringLiteral("{"),
      mvr::format(" \"version\": \"%s\",", JsonText(app, "Version", QStringLiteral("1.0.0"))),
      QStringLiteral(" \"manifest_version\": 2,"),
      mvr::format(" \"name\": \"%s\",", JsonText(app, "Name", QStringLiteral("New App"))),
      mvr::format(" \"description\": \"%s\",",
                  JsonText(app, "Description", QStringLiteral("Another Mavorin app"))),
      QStringLiteral(
          " \"content_security_policy\": \"script-src 'self' 'unsafe-eval'; object-src 'self'\","),
      QStringLiteral(" \"icons\": {"),
      QStringLiteral("  \"48\": \"www/app/images/icon.png\""),
      QStringLiteral(" },"),
      QStringLiteral(
          "\"permissions\": [\"<all_urls>\", \"geolocation\", \"alarms\", \"bookmarks\", "
          "\"contextMenus\", \"cookies\", \"downloads\", \"downloads.open\", \"idle\", "
          "\"notifications\", \"storage\", \"tabs\", \"webNavigation\", \"webRequest\", "
          "\"webRequestBlocking\"],"),
      QStringLiteral(" \"background\": {"),
      QStringLiteral("  \"scripts\": [") + background.join(sep) + QStringLiteral("]"),
      QStringLiteral(" },"),
      QStringLiteral(" \"content_scripts\": [{"),
      QStringLiteral("  \"matches\": [\"<all_urls>\"],"),
      QStringLiteral("  \"js\": [") + content.join(sep) + QStringLiteral("],"),
      QStringLiteral("  \"css\": [") + styles.join(sep) + QStringLiteral("]"),
      QStringLiteral(" }],"),
      QStringLiteral(" \"browser_action\": {"),
      QStringLiteral("  \"default_icon\": {"),
      QStringLiteral("   \"19\": \"www/app/images/icon.png\","),
      QStringLiteral("   \"38\": \"www/app/images/icon.png\""),
      QStringLiteral("  },"),
      mvr::format("  \"default_title\": \"%s\",", JsonText(app, "Name", QStringLiteral("New App"))),
      QStringLiteral("  \"default_popup\": \"www/index.html\""),
  };
  // With a devtools page the closing brace needs a trailing comma before "devtools_page". Without
  // one it closes bare, so the JSON stays valid either way.
  if (hasDevtools) {
    lines << QStringLiteral(" },")
          << QStringLiteral(" \"devtools_page\": \"www/app/files/devtools/index.html\"");
  } else {
    lines << QStringLiteral(" }");
  }
  lines << QStringLiteral("}");
  return lines.join(QLatin1Char('\r'));
}

QString TCompilerModule::ProWebAppDisplayName(int code) {
  return Mavorin::Shared::ProWebAppDisplayName(code);
}

QString TCompilerModule::ProWebAppOrientationName(int code) {
  return Mavorin::Shared::ProWebAppOrientationName(code);
}

// Removes the placeholder from www/index.html so no marker is left behind when no progressive web
// app manifest is made.
void TCompilerModule::ClearProWebAppLink() {
  ReplaceInOutputFile(QStringLiteral("www/index.html"),
                      QStringLiteral("<!-- PROGRESSIVE_WEBAPP -->"), QString());
}

// Returns without a manifest in release-skipping mode, when the Webapp element is missing
// (reported as a status, not an error) and when CreateManifest is off, which is its default.
void TCompilerModule::GenerateWebappManifest(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  const pugi::xml_node webapp = app.child("Webapp");
  if (!webapp) {
    DoCompilerStatus(Tr("Invalid information for WebApp config"));
    return;
  }
  if (!Gen::Bool(webapp, "CreateManifest", false))
    return;
  // This path is only tested for existence; the image that is converted is the one AppIconImage()
  // gives.
  const QString icon = OutputPath(QStringLiteral("www/app/images/icon.png"));
  // The icon made last time is kept only while it is the file that compile wrote.
  const QString set = QStringLiteral("webapp_icon");
  QStringList files;
  // The files expected in www/app/images/ are one per row of the web app icon map.
  // MadeImagesAreAsWritten compares them against what was recorded under `set`.
  for (const TIconRow &row : TIconResizerModule::IconMapRows(imWebApp))
    files << QStringLiteral("www/app/images/") + row.Name;
  // The icons are made again when the app icon changed or the recorded images no longer match the
  // files on disk, and only when www/app/images/icon.png exists.
  if ((FCtx.AppIconHasChanged || !MadeImagesAreAsWritten(set, files)) && QFileInfo(icon).isFile()) {
    DoCompilerStatus(Tr("Preparing the app icon for webapps."));
    // The old record is dropped before converting, so a conversion that fails part way leaves no
    // record that would mark its files as current.
    ForgetMadeImages(set);
    const int errorsBefore = FCtx.ErrorCount;
    const QString source = AppIconImage();
    IconResizer()->ConvertIcon(source, OutputPath(QStringLiteral("www/app/images/")),
                               TIconsMaps{imWebApp});
    // The images are recorded only if no error was counted during the conversion and the source is
    // not flagged as failed. Otherwise the next compile converts again.
    if (FCtx.ErrorCount == errorsBefore && !IconResizer()->IsFailedSource(source))
      RecordMadeImages(set, files);
  } else {
    DoCompilerStatus(Tr("Skipping unmodified app icon to be processed."));
  }
  DoCompilerStatus(Tr("Preparing the WebApp manifest"));
  // The manifest is written whether or not the icon step ran.
  WriteOutputFile(QStringLiteral("www/manifest.webapp"), WebappManifestText(app, webapp));
}

// Every path that makes no manifest calls ClearProWebAppLink, so the marker never survives in
// index.html.
void TCompilerModule::GenerateProWebAppManifest(pugi::xml_node app) {
  if (SkipReleaseStages()) {
    ClearProWebAppLink();
    return;
  }
  const pugi::xml_node pwa = app.child("ProWebApp");
  if (!pwa) {
    DoCompilerStatus(Tr("Invalid information for Progressive WebApp config"));
    ClearProWebAppLink();
    return;
  }
  if (!Gen::Bool(pwa, "CreateManifest", false)) {
    ClearProWebAppLink();
    return;
  }
  DoCompilerStatus(Tr("Preparing the Progressive WebApp manifest"));
  WriteOutputFile(QStringLiteral("www/manifest.json"), ProWebAppManifestText(app, pwa));
  // Swaps the marker for the link tag pointing at the manifest just written.
  ReplaceInOutputFile(QStringLiteral("www/index.html"),
                      QStringLiteral("<!-- PROGRESSIVE_WEBAPP -->"),
                      QStringLiteral("<link rel=\"manifest\" href=\"manifest.json\" />"));
}

void TCompilerModule::GenerateWebExtensionManifest(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  // The WebExtension element only decides whether a manifest is made; its content is read from the
  // App element.
  const pugi::xml_node ext = app.child("WebExtension");
  if (!ext) {
    DoCompilerStatus(Tr("Invalid information for WebExtension config"));
    return;
  }
  if (!Gen::Bool(ext, "CreateManifest", false))
    return;
  DoCompilerStatus(Tr("Preparing the WebExtension manifest"));
  // `hasDevtools` is whether the devtools page exists in the output folder when this stage runs.
  // The cancel check is CheckCancelled, which also removes the res icons once a cancel is seen.
  const std::optional<QString> text = WebExtensionManifestText(
      app, QFileInfo(OutputPath(QStringLiteral("www/app/files/devtools/index.html"))).isFile(),
      [this] { return CheckCancelled(); });
  // A cancelled build gives nothing, and no manifest.json is written.
  if (text)
    WriteOutputFile(QStringLiteral("manifest.json"), *text);
}

} // namespace Mavorin::Shared
