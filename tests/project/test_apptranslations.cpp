// The languages panel's edits without its window: the code rule, moving a language to a new
// code, the sidebar and resource translation records and the language cache file.
#include "controls/rolefactory.h"
#include "project/appdata.h"
#include "project/apptranslations.h"
#include "project/viewdesigner.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

// Every accepted code here begins with a letter. The rejected list shows that each of these fails:
// an empty code, a leading digit, a leading hyphen, a leading underscore, an inner space and an
// inner dot.
TEST(AppTranslations, LanguageCodeRule) {
  for (const char *good : {"es", "es-ES", "pt_BR", "zhHant"})
    EXPECT_TRUE(IsTranslationLanguageCode(good)) << good;
  for (const char *bad : {"", "1es", "-es", "_es", "es ES", "es.ES"})
    EXPECT_FALSE(IsTranslationLanguageCode(bad)) << bad;
}

// The app holds two codes, "es" and "fr", in every place a code is stored: the language list, one
// resource's translations, a sidebar record and a label's per-language text. Renaming "es" has to
// reach all of them and leave every "fr" entry untouched.
TEST(AppTranslations, RenamingMovesEveryTranslationToTheNewCode) {
  TAppData app;
  for (const char *code : {"es", "fr"}) {
    auto language = std::make_unique<TAppTranslationLanguage>();
    language->Code = code;
    language->Name = code;
    app.Translations.Languages.push_back(std::move(language));
  }
  auto resource = std::make_unique<TAppResourceDefinition>();
  resource->Name = "greeting";
  for (const char *code : {"es", "fr"}) {
    auto language = std::make_unique<TAppResourceLanguage>();
    language->Code = code;
    language->Value = QString("'%1'").arg(code);
    resource->Languages.push_back(std::move(language));
  }
  app.AppResources.push_back(std::move(resource));
  auto sidebar = std::make_unique<TAppSidebarLanguage>();
  sidebar->Code = "es";
  sidebar->Header = "Hola";
  app.SidebarLanguages.Languages.push_back(std::move(sidebar));
  app.ViewsList.push_back(std::make_unique<TViewDesigner>(&app, "Main", 320, 480, false, false));
  auto label = TRoleFactory::Create(1010, app.ViewsList[0].get(), QRect(0, 0, 50, 20));
  label->SetName("caption");
  label->SetLanguageProperty("es", "text", "'Hola'");
  label->SetLanguageProperty("fr", "text", "'Salut'");
  TDesignControl *control = app.ViewsList[0]->AddControl(std::move(label));

  // The rename updates the app-level records. The test pairs it with MoveControlTranslations so
  // that the label's per-language properties also move to the new code.
  EXPECT_TRUE(RenameTranslationLanguage(app, "es", "es-ES", "Spanish (Spain)"));
  MoveControlTranslations(app, "es", "es-ES");

  EXPECT_EQ(app.Translations.Languages[0]->Code, "es-ES");
  EXPECT_EQ(app.Translations.Languages[0]->Name, "Spanish (Spain)");
  EXPECT_EQ(app.Translations.Languages[1]->Code, "fr");
  EXPECT_EQ(app.AppResources[0]->Languages[0]->Code, "es-ES");
  EXPECT_EQ(app.AppResources[0]->Languages[1]->Code, "fr");
  EXPECT_EQ(app.SidebarLanguages.Languages[0]->Code, "es-ES");
  EXPECT_EQ(control->GetLanguageProperty("es-ES", "text", ""), "'Hola'");
  // The old code has no entry left, so the default "none" comes back. The size check below shows
  // the label's entry was moved rather than copied.
  EXPECT_EQ(control->GetLanguageProperty("es", "text", "none"), "none");
  EXPECT_EQ(control->GetLanguageProperty("fr", "text", ""), "'Salut'");
  EXPECT_EQ(control->Languages().size(), 2u);
  // The same code with only a new name changes the name.
  EXPECT_TRUE(RenameTranslationLanguage(app, "fr", "fr", "French"));
  // A repeat of the same call reports false, so the result means that something changed, not that
  // the call succeeded.
  EXPECT_FALSE(RenameTranslationLanguage(app, "fr", "fr", "French"));
}

// The app's own SidebarHeader is "Menu", so the new "es" record stores no header. The blank image
// text and the "[]" item list are dropped as well.
TEST(AppTranslations, SidebarRecordKeepsOnlyTextsThatDifferUntilItExists) {
  TAppData app;
  app.SidebarHeader = "Menu";
  app.SidebarItems = "[{\"text\":\"Home\"}]";
  // A new record leaves out what equals the original, blanks and "[]".
  EXPECT_TRUE(StoreSidebarTranslation(app, "es", "Menu", "  ", "[]"));
  TAppSidebarLanguage *es = FindSidebarLanguage(app, "es");
  ASSERT_NE(es, nullptr);
  EXPECT_TRUE(es->Header.isEmpty());
  EXPECT_TRUE(es->ImageUrl.isEmpty());
  EXPECT_TRUE(es->Items.isEmpty());
  // Once it exists it takes the texts as they are, "[]" items as empty.
  EXPECT_TRUE(StoreSidebarTranslation(app, "es", "Menu", "img.png", "[]"));
  EXPECT_EQ(es->Header, "Menu");
  EXPECT_EQ(es->ImageUrl, "img.png");
  EXPECT_TRUE(es->Items.isEmpty());
  EXPECT_FALSE(StoreSidebarTranslation(app, "es", "Menu", "img.png", "[]"));
  // A new record whose header differs from the app's is kept, and its non-empty item list is
  // stored verbatim.
  EXPECT_TRUE(StoreSidebarTranslation(app, "fr", "Carte", "", "[{\"text\":\"Maison\"}]"));
  EXPECT_EQ(FindSidebarLanguage(app, "fr")->Header, "Carte");
  EXPECT_EQ(FindSidebarLanguage(app, "fr")->Items, "[{\"text\":\"Maison\"}]");
}

TEST(AppTranslations, ResourceTranslationIsAddedThenChanged) {
  TAppData app;
  auto resource = std::make_unique<TAppResourceDefinition>();
  resource->Name = "greeting";
  resource->Value = "'Hello'";
  app.AppResources.push_back(std::move(resource));
  // The result reports whether anything changed. It is true for the first add, false for an
  // identical value, and true for a new value.
  EXPECT_TRUE(StoreResourceTranslation(app, "greeting", "es", "'Hola'"));
  EXPECT_FALSE(StoreResourceTranslation(app, "greeting", "es", "'Hola'"));
  EXPECT_TRUE(StoreResourceTranslation(app, "greeting", "es", "'Buenas'"));
  // An unknown resource name changes nothing and reports false.
  EXPECT_FALSE(StoreResourceTranslation(app, "missing", "es", "'x'"));
  // The changed value replaced the "es" entry in place rather than adding a second one.
  ASSERT_EQ(app.AppResources[0]->Languages.size(), 1u);
  EXPECT_EQ(app.AppResources[0]->Languages[0]->Value, "'Buenas'");
}
