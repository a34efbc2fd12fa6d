#pragma once
// The app's definition records: user functions with their arguments, string resources with
// their translations, translation languages, sidebar languages and the per-language texts of one
// control. Plain data; owned lists free their items. Each record read from a project file keeps
// the children of its element that this version does not read (Unknown), written back with it.
#include "controls/keptelements.h"
#include "controls/objectidentity.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

// A string-to-string dictionary that keeps insertion order (so files written from it are
// deterministic). Keys compare exactly.
class TStringDictionary {
public:
  bool Contains(const QString &key) const { return IndexOf(key) >= 0; }
  // Value of `key`, `def` when absent.
  QString Value(const QString &key, const QString &def = QString()) const;
  // Looks a key up; false when absent.
  bool TryGetValue(const QString &key, QString &value) const;
  // Adds or replaces (a replaced key keeps its place).
  void AddOrSetValue(const QString &key, const QString &value);
  bool Remove(const QString &key);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  QStringList Keys() const;
  const std::vector<std::pair<QString, QString>> &Items() const { return items_; }
  int IndexOf(const QString &key) const;

private:
  std::vector<std::pair<QString, QString>> items_;
};

template <class T> using TOwnedList = std::vector<std::unique_ptr<T>>;

// One parameter of a user function.
class TAppFunctionArgument {
public:
  QString Name;
  QString AType = QStringLiteral("string");
  QString Description;
  TUnknownElements Unknown;
};

// One user function of the app.
class TAppFunctionDefinition {
public:
  QString Name;
  QString Code;
  QString Description;
  TOwnedList<TAppFunctionArgument> Arguments;
  TUnknownElements Unknown;
  TUnknownElements ArgumentsUnknown; // of the Arguments element
  // Which function it is, whatever it is called.
  TObjectIdentity Identity;
};

// One translation of a string resource.
class TAppResourceLanguage {
public:
  QString Code;
  QString Value;
  TUnknownElements Unknown;
};

// One string resource of the app.
class TAppResourceDefinition {
public:
  QString Name;
  QString Value;
  TOwnedList<TAppResourceLanguage> Languages;
  TUnknownElements Unknown;
  TUnknownElements LanguagesUnknown; // of the Languages element
};

// One translation language of the app.
class TAppTranslationLanguage {
public:
  QString Code;
  QString Name;
  TUnknownElements Unknown;
};

// The app's translation languages.
class TAppTranslations {
public:
  TOwnedList<TAppTranslationLanguage> Languages;
  // True when a language has exactly this code (case-sensitive).
  bool Exists(const QString &code) const;
};

// The sidebar texts of the app in one language.
class TAppSidebarLanguage {
public:
  QString Code;
  QString Items;
  QString Header;
  QString ImageUrl;
  TUnknownElements Unknown;
};

class TAppSidebarLanguages {
public:
  TOwnedList<TAppSidebarLanguage> Languages;
};

// The translations of one control into one language: lower-case property key -> text.
class TAppLanguageDefinition {
public:
  QString Code;
  TStringDictionary Resources;
  TUnknownElements Unknown;
};

} // namespace Mavorin::Designtime
