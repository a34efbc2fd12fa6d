// The app resources panel: the name dialog, new / rename / remove with their refusals, the value
// editor, the marks of every edit and the language caches it drops.
#include "designer/apppanels/appresourcesdockform.h"
#include "designer/commands/appcommands.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"

#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::Key;
using Mavorin::Test::Press;
using Mavorin::Test::Retype;

namespace {

class AppResources : public Mavorin::Test::TDocumentsTest {
protected:
  // Queues a save path before Save so the app gets a file, and with it a cache folder. It then
  // adds an "es" translation and two resources, and shows the panel. The marks are reset last,
  // after all setup edits: IsModified false and ReloadCodeCompletion true, so ExpectMarked sees
  // only what a test changes.
  void SetUp() override {
    TDocumentsTest::SetUp();
    app = AppsModule().CreateApp(360, 640);
    dialogs.saveAnswers << folder.Path() + "Res.mvr";
    ASSERT_TRUE(app->Save());
    ASSERT_FALSE(app->CacheDirPath.isEmpty());
    // The cache folder is created here so that WriteCaches can put files in it.
    QDir().mkpath(app->CacheDirPath);
    auto translation = std::make_unique<TAppTranslationLanguage>();
    translation->Code = "es";
    app->Translations.Languages.push_back(std::move(translation));
    AddResource("greeting", "\"Hello\"", {{"es", "\"Hola\""}});
    AddResource("count", "3", {});
    panel = TAppResourcesDockForm::ShowFor(*app);
    ASSERT_NE(panel, nullptr);
    app->SetIsModified(false);
    app->SetReloadCodeCompletion(true);
  }

  // Appends the resource in call order, so AppResources holds "greeting" first and "count" second,
  // while the panel lists them sorted.
  void AddResource(const QString &name, const QString &value,
                   const QList<QPair<QString, QString>> &languages) {
    auto resource = std::make_unique<TAppResourceDefinition>();
    resource->Name = name;
    resource->Value = value;
    for (const auto &[code, text] : languages) {
      auto language = std::make_unique<TAppResourceLanguage>();
      language->Code = code;
      language->Value = text;
      resource->Languages.push_back(std::move(language));
    }
    app->AppResources.push_back(std::move(resource));
  }

  // The name dialogs coming up answer with these names in turn ("" cancels); their captions are
  // kept.
  void AnswerNames(const QStringList &names) {
    pending = names;
    // A zero-interval timer parented to the panel fires inside the modal dialog's own event loop.
    // It answers each dialog as it opens and deletes itself once the list is used up.
    auto *timer = new QTimer(panel);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      // Ticks while no name form is the active modal widget, such as during a warning box, do
      // nothing and wait for the next dialog.
      auto *form = qobject_cast<TNewAppResourceForm *>(QApplication::activeModalWidget());
      if (!form)
        return;
      captions << form->windowTitle();
      // An empty entry, or an exhausted list, presses Cancel; the empty entry is consumed so the
      // next dialog gets the next name.
      if (pending.isEmpty() || pending.first().isEmpty()) {
        if (!pending.isEmpty())
          pending.removeFirst();
        Press(form->CancelButton);
      } else {
        Retype(form->ResourceNameEdit, pending.takeFirst());
        Press(form->OkButton);
      }
      if (pending.isEmpty())
        timer->deleteLater();
    });
    timer->start();
  }

  // The language code is joined straight onto the cache folder, so "es" gives CacheDirPath +
  // "es_language.js".
  QString CacheFile(const QString &code) const {
    return app->CacheDirPath + code + "_language.js";
  }
  // Puts a dummy "en" and "es" cache in place so a test can check which files an edit deletes.
  void WriteCaches() {
    for (const char *code : {"en", "es"})
      Mavorin::Shared::WriteTextFile(CacheFile(code), "x");
  }
  QStringList Listed() const {
    QStringList names;
    for (int i = 0; i < panel->ResourcesListBox->count(); ++i)
      names << panel->ResourcesListBox->item(i)->text();
    return names;
  }
  QStringList Warnings() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  // An edit counts as marked when the app is modified and ReloadCodeCompletion has dropped from
  // the true set in SetUp.
  void ExpectMarked() const {
    EXPECT_TRUE(app->IsModified());
    EXPECT_FALSE(app->ReloadCodeCompletion());
  }

  Mavorin::Test::TempDir folder;
  TAppModule *app = nullptr;
  TAppResourcesDockForm *panel = nullptr;
  QStringList pending, captions;
};

// " a1 " passes, so surrounding spaces are ignored, and "é" passes, so non-ASCII letters are
// allowed. A leading digit, a dot, a dash or an empty name disables OK.
TEST(AppResourceNameDialog, OkFollowsTheIdentifierRule) {
  Mavorin::Test::TempHome home;
  TNewAppResourceForm form;
  const struct {
    const char *name;
    bool valid;
  } cases[] = {{"_x", true}, {"a1", true},   {"é", true},   {" a1 ", true},
               {"1a", false}, {"a.b", false}, {"a-b", false}, {"", false}};
  for (const auto &c : cases) {
    form.ResourceNameEdit->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(form.OkButton->isEnabled(), c.valid) << c.name;
  }
}

// The command is enabled only while the current app has been saved. Making an unsaved app current
// disables it.
TEST_F(AppResources, TheCommandNeedsASavedAppAndShowsTheSortedList) {
  InstallAppCommands();
  EXPECT_TRUE(host.Enabled("AppResourcesDockViewAction"));
  TAppModule *unsaved = AppsModule().CreateApp(360, 640);
  AppsModule().SetCurrentApp(unsaved);
  EXPECT_FALSE(host.Enabled("AppResourcesDockViewAction"));
  unsaved->CloseWithoutQuery();
  AppsModule().SetCurrentApp(app);
  ASSERT_TRUE(host.Run("AppResourcesDockViewAction"));
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppResourcesDockPanel"));
  // The resources were added as greeting, count, but the list is sorted and its first row is
  // selected, so the editor shows "3".
  EXPECT_EQ(Listed(), QStringList({"count", "greeting"}));
  EXPECT_EQ(panel->SelectedName(), "count");
  EXPECT_EQ(panel->ResourceEditor->text(), "3");
  // Showing values is no edit.
  EXPECT_FALSE(app->IsModified());
  // The filter is trimmed and matched without case, so "  GREE " keeps only "greeting".
  panel->FilterEdit->setText("  GREE ");
  EXPECT_EQ(Listed(), QStringList({"greeting"}));
  EXPECT_EQ(panel->ResourceEditor->text(), "\"Hello\"");
  Key(panel->FilterEdit, Qt::Key_Escape);
  EXPECT_EQ(panel->FilterEdit->text(), "");
  EXPECT_FALSE(app->IsModified());
}

// The filter hides "greeting", yet "GREETING" is still refused. The dialog comes back, and "title"
// is then added at the end with an empty value and selected.
TEST_F(AppResources, NewRefusesTakenNamesInAnyCaseEvenWhenFilteredOut) {
  panel->FilterEdit->setText("count");
  AnswerNames({"GREETING", "title"});
  panel->NewResource();
  EXPECT_EQ(Warnings(), QStringList({"The resource \"GREETING\" already exists!"}));
  ASSERT_EQ(app->AppResources.size(), 3u);
  EXPECT_EQ(app->AppResources.back()->Name, "title");
  EXPECT_EQ(app->AppResources.back()->Value, "");
  EXPECT_EQ(panel->SelectedName(), "title");
  ExpectMarked();
}

TEST_F(AppResources, ACancelledDialogChangesNothing) {
  AnswerNames({""});
  panel->NewResource();
  EXPECT_EQ(app->AppResources.size(), 2u);
  EXPECT_FALSE(app->IsModified());
}

// Sorted row 1 is "greeting", which is AppResources.front() because of insertion order. Leading
// and trailing newlines and spaces are stripped. Only the "en" cache is deleted, because the "es"
// value is untouched.
TEST_F(AppResources, EditingAValueStoresItTrimmedAndDropsOnlyTheDefaultLanguageCache) {
  WriteCaches();
  panel->ResourcesListBox->setCurrentRow(1); // greeting
  panel->ResourceEditor->setText("\n\n  'Hi'  \n\n");
  const TAppResourceDefinition &greeting = *app->AppResources.front();
  EXPECT_EQ(greeting.Value, "'Hi'");
  EXPECT_EQ(greeting.Languages.front()->Value, "\"Hola\"");
  ExpectMarked();
  EXPECT_FALSE(QFile::exists(CacheFile("en")));
  EXPECT_TRUE(QFile::exists(CacheFile("es")));
}

// Re-entering the unchanged name is refused with a warning and the dialog reopens. The second
// answer renames the resource but keeps its value and translations.
TEST_F(AppResources, RenameRefusesTheUnchangedNameAndKeepsTheTranslations) {
  WriteCaches();
  panel->ResourcesListBox->setCurrentRow(1);
  AnswerNames({"greeting", "welcome"});
  panel->RenameResource();
  EXPECT_EQ(captions.value(0), "Rename \"greeting\" resource");
  EXPECT_EQ(Warnings(), QStringList({"The app \"greeting\" resource already exists."}));
  const TAppResourceDefinition &renamed = *app->AppResources.front();
  EXPECT_EQ(renamed.Name, "welcome");
  EXPECT_EQ(renamed.Value, "\"Hello\"");
  ASSERT_EQ(renamed.Languages.size(), 1u);
  EXPECT_EQ(renamed.Languages.front()->Value, "\"Hola\"");
  EXPECT_EQ(Listed(), QStringList({"count", "welcome"}));
  ExpectMarked();
  // Every language's generated code named the old resource.
  EXPECT_FALSE(QFile::exists(CacheFile("en")));
  EXPECT_FALSE(QFile::exists(CacheFile("es")));
}

// Answering No removes nothing and marks nothing. The question defaults to No.
TEST_F(AppResources, RemoveAsksAndTheLastRemovalClearsListAndEditor) {
  messages.Answers << mrNo;
  panel->RemoveResource();
  EXPECT_EQ(app->AppResources.size(), 2u);
  EXPECT_FALSE(app->IsModified());
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbNo);

  // Two Yes answers remove both resources. Once the list is empty, the editor is cleared and the
  // remove action is disabled.
  messages.Answers << mrYes << mrYes;
  panel->RemoveResource();
  panel->RemoveResource();
  EXPECT_TRUE(app->AppResources.empty());
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_EQ(panel->ResourceEditor->text(), "");
  EXPECT_FALSE(panel->RemoveResourceAction->isEnabled());
  ExpectMarked();
}

} // namespace
