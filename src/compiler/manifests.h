#pragma once
// The manifest stages as passes: the text of the Open Web App manifest, the progressive web app
// manifest and the browser extension manifest, each from the App element (lines joined by CR,
// values JSON-escaped). The stages decide whether a manifest is made and write it.
#include <QString>
#include <functional>
#include <optional>
#include <pugixml.hpp>

namespace Mavorin::Shared {

// ProWebApp/Display (0-3) and ProWebApp/Orientation (0-7) as the manifest names them; any
// other code gives "standalone" and "portrait-primary".
QString ProWebAppDisplayName(int code);
QString ProWebAppOrientationName(int code);

// www/manifest.webapp; `webapp` is the App's Webapp element.
QString WebappManifestText(pugi::xml_node app, pugi::xml_node webapp);
// www/manifest.json; `pwa` is the App's ProWebApp element.
QString ProWebAppManifestText(pugi::xml_node app, pugi::xml_node pwa);
// manifest.json of the output folder. The scripts and style sheets of App/Files marked
// IsContent or IsBackground are listed (web and app-relative paths as they are, other files by
// their name in the app's scripts or styles folder); `hasDevtools`: the app has
// www/app/files/devtools/index.html. Nothing when `cancelled` says so between two files.
std::optional<QString> WebExtensionManifestText(pugi::xml_node app, bool hasDevtools,
                                                const std::function<bool()> &cancelled = {});

} // namespace Mavorin::Shared
