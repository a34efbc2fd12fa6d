/*
 * Implements TStringDictionary on top of one linear key search, and the exact-code language check
 * of TAppTranslations.
 */
#include "controls/appdefinitions.h"

namespace Mavorin::Designtime {

// Returns the index of the first pair whose key matches, or -1; every lookup, replace and remove
// goes through this scan, so each costs time linear in Count().
int TStringDictionary::IndexOf(const QString &key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].first == key)
      return int(i);
  return -1;
}

QString TStringDictionary::Value(const QString &key, const QString &def) const {
  const int i = IndexOf(key);
  return i < 0 ? def : items_[size_t(i)].second;
}

bool TStringDictionary::TryGetValue(const QString &key, QString &value) const {
  const int i = IndexOf(key);
  if (i < 0)
    return false;
  value = items_[size_t(i)].second;
  return true;
}

void TStringDictionary::AddOrSetValue(const QString &key, const QString &value) {
  const int i = IndexOf(key);
  if (i < 0)
    items_.emplace_back(key, value);
  else
    items_[size_t(i)].second = value;
}

bool TStringDictionary::Remove(const QString &key) {
  const int i = IndexOf(key);
  if (i < 0)
    return false;
  // Erasing shifts each later pair down one index.
  items_.erase(items_.begin() + i);
  return true;
}

QStringList TStringDictionary::Keys() const {
  QStringList keys;
  for (const auto &item : items_)
    keys << item.first;
  return keys;
}

bool TAppTranslations::Exists(const QString &code) const {
  for (const auto &language : Languages)
    if (language->Code == code)
      return true;
  return false;
}

} // namespace Mavorin::Designtime
