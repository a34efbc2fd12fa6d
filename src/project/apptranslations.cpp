/*
 * Edits the app's translation data behind the languages panel: each function walks the app's lists
 * directly, changes entries in place or appends new ones, and reports through its result whether
 * anything changed. Control translations are moved on their own, recursing through container
 * controls and storing every text through its control instead of editing the control's list.
 */
#include "project/apptranslations.h"

#include "controls/containercontrol.h"
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/strutils.h"

namespace Mavorin::Designtime {

using Shared::TStrUtils;

namespace {

// For each control in `controls`, and each child of a container below it, only the first language
// entry coded `oldCode` is moved. Its texts are stored one by one under `newCode`, then that entry
// is erased. A control with no such entry is left as it is.
void MoveIn(const std::vector<std::unique_ptr<TDesignControl>> &controls, const QString &oldCode,
            const QString &newCode) {
  for (const auto &control : controls) {
    auto &languages = control->Languages();
    for (size_t i = 0; i < languages.size(); ++i) {
      if (languages[i]->Code != oldCode)
        continue;
      // `const auto` deduces a value type, so this is a copy: the loop below reads a fixed set of
      // pairs while the stores go through the control.
      const auto items = languages[i]->Resources.Items();
      for (const auto &[key, value] : items)
        control->SetLanguageProperty(newCode, key, value);
      // The entry of the old code is left behind once its texts are stored under the new one.
      auto &after = control->Languages();
      // The old entry is searched for again instead of erased at index i, so the erase does not
      // depend on where it sits after the stores.
      for (auto it = after.begin(); it != after.end(); ++it)
        if ((*it)->Code == oldCode) {
          after.erase(it);
          break;
        }
      break;
    }
    if (auto container = dynamic_cast<const TContainerControl *>(control.get()))
      MoveIn(container->Children(), oldCode, newCode);
  }
}

} // namespace

bool IsTranslationLanguageCode(const QString &code) {
  // An empty code is refused before at(0) is read. The first-letter rule is checked on top of
  // IsLanguageCode.
  return !code.isEmpty() && code.at(0).isLetter() && TStrUtils::IsLanguageCode(code);
}

bool RenameTranslationLanguage(TAppData &app, const QString &oldCode, const QString &newCode,
                               const QString &newName) {
  bool changed = false;
  for (auto &language : app.Translations.Languages) {
    if (language->Code != oldCode)
      continue;
    changed = changed || language->Code != newCode || language->Name != newName;
    language->Code = newCode;
    language->Name = newName;
    break;
  }
  // With an unchanged code only the list entry's name can change. When `oldCode` is not in the
  // list at all, the resources and the sidebar below are still moved.
  if (oldCode == newCode)
    return changed;
  for (auto &resource : app.AppResources)
    for (auto &language : resource->Languages)
      if (language->Code == oldCode) {
        language->Code = newCode;
        changed = true;
      }
  for (auto &language : app.SidebarLanguages.Languages)
    if (language->Code == oldCode) {
      language->Code = newCode;
      changed = true;
    }
  return changed;
}

void MoveControlTranslations(TAppData &app, const QString &oldCode, const QString &newCode) {
  if (oldCode == newCode)
    return;
  for (const auto &view : app.ViewsList)
    MoveIn(view->Controls(), oldCode, newCode);
}

TAppSidebarLanguage *FindSidebarLanguage(TAppData &app, const QString &code) {
  for (auto &language : app.SidebarLanguages.Languages)
    if (language->Code == code)
      return language.get();
  return nullptr;
}

bool StoreSidebarTranslation(TAppData &app, const QString &code, const QString &header,
                             const QString &imageUrl, const QString &items) {
  if (TAppSidebarLanguage *language = FindSidebarLanguage(app, code)) {
    // Only items that are exactly "[]" are cleared. The existing record otherwise takes all three
    // texts as given, blank ones included.
    const QString newItems = items == QLatin1String("[]") ? QString() : items;
    if (language->Items == newItems && language->Header == header &&
        language->ImageUrl == imageUrl)
      return false;
    language->Items = newItems;
    language->Header = header;
    language->ImageUrl = imageUrl;
    return true;
  }
  auto language = std::make_unique<TAppSidebarLanguage>();
  language->Code = code;
  const QString trimmedItems = items.trimmed();
  // A new record compares trimmed texts with the original sidebar. Items " [] ", or a header equal
  // to app.SidebarHeader, stay empty; a text that is kept is stored untrimmed.
  if (trimmedItems != QLatin1String("[]") && trimmedItems != app.SidebarItems)
    language->Items = items;
  if (!header.trimmed().isEmpty() && header.trimmed() != app.SidebarHeader)
    language->Header = header;
  if (!imageUrl.trimmed().isEmpty() && imageUrl.trimmed() != app.SidebarImageUrl)
    language->ImageUrl = imageUrl;
  app.SidebarLanguages.Languages.push_back(std::move(language));
  return true;
}

bool StoreResourceTranslation(TAppData &app, const QString &name, const QString &code,
                              const QString &value) {
  // Only the first resource named `name` is touched. A name no resource has gives false and adds
  // nothing.
  for (auto &resource : app.AppResources) {
    if (resource->Name != name)
      continue;
    for (auto &language : resource->Languages)
      if (language->Code == code) {
        if (language->Value == value)
          return false;
        language->Value = value;
        return true;
      }
    auto language = std::make_unique<TAppResourceLanguage>();
    language->Code = code;
    language->Value = value;
    resource->Languages.push_back(std::move(language));
    return true;
  }
  return false;
}

} // namespace Mavorin::Designtime
