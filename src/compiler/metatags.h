#pragma once
// The meta tags of index.html (GenerateMetaTags) and the project's own style sheet
// (GenerateAppStyle) as passes: each takes the App element and returns its text; the stages put
// it in place.
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace Mavorin::Shared {

// The tags that replace "<!-- USER_METATAGS -->" in index.html (lines joined by CR and three
// blanks; the values HTML-escaped); nothing when the App element has no Metadata element.
std::optional<QString> MetaTagsText(pugi::xml_node app);
// The text GenerateAppStyle appends to shared.css: the App's Style under a comment; empty
// without one.
QString AppStyleText(pugi::xml_node app);

} // namespace Mavorin::Shared
