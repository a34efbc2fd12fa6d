#pragma once
// The app's translation languages as the languages panel edits them, without its window: the
// rule for a language code, moving every translation of a language to a new code, the sidebar
// translation record and the language's generated-code cache file.
#include <QString>

namespace Mavorin::Designtime {

class TAppData;
class TAppSidebarLanguage;

// A language code the panel accepts: a letter first, then letters, digits, "_" or "-"
// ("es-ES" is one, "1es" is not).
bool IsTranslationLanguageCode(const QString &code);

// Gives the language `oldCode` of the app's list the code `newCode` and the name `newName`,
// and moves the translations of the resources and the sidebar to the new code. Returns whether
// anything changed. App data: run it inside the document's data edit.
bool RenameTranslationLanguage(TAppData &app, const QString &oldCode, const QString &newCode,
                               const QString &newName);
// Moves the stored translations of every control of every view from `oldCode` to `newCode`
// (the app's list must hold `newCode` already: controls store only codes the app has). Each
// moved text is stored through the control, so its view hears of it.
void MoveControlTranslations(TAppData &app, const QString &oldCode, const QString &newCode);

// The sidebar record of a language (nullptr when none).
TAppSidebarLanguage *FindSidebarLanguage(TAppData &app, const QString &code);
// Stores the translated sidebar of `code`: an existing record takes the three texts (items "[]"
// become empty); a new record is made only with the texts that differ from the original
// sidebar (blank texts and "[]" items left out). Returns whether anything changed. App data.
bool StoreSidebarTranslation(TAppData &app, const QString &code, const QString &header,
                             const QString &imageUrl, const QString &items);
// Stores the translation of resource `name` for `code` (added when the resource has none).
// Returns whether anything changed. App data.
bool StoreResourceTranslation(TAppData &app, const QString &name, const QString &code,
                              const QString &value);

} // namespace Mavorin::Designtime
