#pragma once
// GenerateResources and GenerateLanguages as passes: the parts of applangs.js made from the App
// element alone. The stages look them up in the cache, add the translations of the views, dialogs
// and frames (one cached part each) and keep the result.
#include "compiler/passevents.h"

#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace Mavorin::Shared {

// The block of the app's own language (App/LanguageCode, App/LanguageName): its
// resources (a bad or empty name skipped; an empty value gives "") and its sidebar. Nothing when
// the compile is cancelled between two resources.
std::optional<QString> DefaultLanguageText(pugi::xml_node app, const TPassEvents &events);
// The start of the block of the translation language `code` named `name`, up to its
// views: the translated resources (those without a value for `code` left out) and sidebar.
// Nothing when the compile is cancelled on the way.
std::optional<QString> TranslationHeadText(pugi::xml_node app, const QString &code,
                                           const QString &name, const TPassEvents &events);

} // namespace Mavorin::Shared
