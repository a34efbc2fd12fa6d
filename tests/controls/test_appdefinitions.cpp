// The app definition records and the ordered dictionary of a control's translations.
#include "controls/appdefinitions.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

// Default-constructed records: an argument's type starts as "string", and a function, a language
// code and a language's resources all start empty.
TEST(AppDefinitions, NewRecordsHoldTheirDefaults) {
  TAppFunctionArgument argument;
  EXPECT_EQ(argument.AType, "string");
  EXPECT_TRUE(argument.Name.isEmpty());
  TAppFunctionDefinition function;
  EXPECT_TRUE(function.Arguments.empty());
  TAppLanguageDefinition language;
  EXPECT_TRUE(language.Code.isEmpty());
  EXPECT_TRUE(language.Resources.IsEmpty());
  QString value = "untouched";
  // A failed lookup must not write to its output parameter, and the "untouched" sentinel proves
  // it.
  EXPECT_FALSE(language.Resources.TryGetValue("text", value));
  EXPECT_EQ(value, "untouched");
}

TEST(AppDefinitions, DictionaryKeepsInsertionOrderAndComparesExactly) {
  TStringDictionary d;
  d.AddOrSetValue("title", "T");
  d.AddOrSetValue("text", "a");
  d.AddOrSetValue("Text", "b");   // another key: keys compare exactly
  d.AddOrSetValue("title", "T2"); // replaced in place
  // Order follows first insertion: replacing "title" keeps it in the first slot rather than moving
  // it to the end.
  EXPECT_EQ(d.Keys(), QStringList({"title", "text", "Text"}));
  EXPECT_EQ(d.Value("title"), "T2");
  // "TEXT" matches neither "text" nor "Text", so the fallback argument comes back.
  EXPECT_EQ(d.Value("TEXT", "none"), "none");
  // Remove reports whether the key was present, so a second removal of the same key returns false
  // and two of the three keys remain.
  EXPECT_TRUE(d.Remove("text"));
  EXPECT_FALSE(d.Remove("text"));
  EXPECT_EQ(d.Count(), 2);
}

TEST(AppDefinitions, TranslationLanguagesCompareCodesExactly) {
  TAppTranslations translations;
  auto es = std::make_unique<TAppTranslationLanguage>();
  es->Code = "es";
  es->Name = "Spanish";
  translations.Languages.push_back(std::move(es));
  EXPECT_TRUE(translations.Exists("es"));
  // Exists matches codes case-sensitively, and an empty code matches nothing even with one
  // language present.
  EXPECT_FALSE(translations.Exists("ES"));
  EXPECT_FALSE(translations.Exists(""));
}
