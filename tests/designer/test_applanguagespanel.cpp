// The app's languages panel on a copy of the Hello sample: filling it is no edit, a new code
// moves every translation and survives a save, a translation edit goes through the control and
// drops the language's cache file, the dialog's OK rule and the command that shows the panel.
#include "designer/apptext/applanguagesdockform.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/panels/appmaindockform.h"
#include "designer/shownlabel.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::TempDir;

namespace {

class AppLanguagesPanel : public Mavorin::Test::TDocumentsTest {
protected:
  // Declared first, so the temporary folder is destroyed after every other member of the fixture.
  TempDir dir;
  TAppModule *app = nullptr;
  TAppLanguagesDockForm *form = nullptr;
  QString project;

  // The base fixture is set up first, then the sample is copied and opened. A failed ASSERT here
  // ends SetUp, and gtest then skips the test body, so no test ever dereferences a null app or
  // form.
  void SetUp() override {
    TDocumentsTest::SetUp();
    project = Mavorin::Test::CopySample("Hello", dir.Path());
    app = AppsModule().OpenApp(project);
    ASSERT_NE(app, nullptr);
    // The static_cast assumes that the app's dock form is a TAppMainDockForm, and the languages
    // form is reached only through it.
    form = static_cast<TAppMainDockForm *>(app->DockForm())->LanguagesForm();
    ASSERT_NE(form, nullptr);
    // Each test starts from a panel that has already been filled once, so the tests check the
    // filled state rather than an empty one.
    form->RefreshAppLanguageData();
  }
  // The dialog answers with these texts.
  void Answer(const QString &code, const QString &name) {
    // Replaces the panel's question hook. The lambda ignores the prompt, writes the fixed code and
    // name into the two out-parameters and returns true, so every question is answered the same
    // way.
    form->AskLanguage = [code, name](const QString &, QString &c, QString &n) {
      c = code;
      n = name;
      return true;
    };
  }
  // Reads a file relative to the folder that holds the project file, decoded as UTF-8. The tests
  // use it to check what Save wrote to disk.
  QString Read(const QString &relative) const {
    return QString::fromUtf8(Mavorin::Test::ReadBytes(QFileInfo(project).absolutePath() + "/" +
                                                      relative));
  }
};

} // namespace

TEST_F(AppLanguagesPanel, FillingShowsTheLanguageAndIsNoEdit) {
  // The Hello sample translates to "es", and the translation label names the combo box's current
  // text in parentheses.
  EXPECT_EQ(form->CurrentLanguage(), "es");
  EXPECT_TRUE(form->LanguagesComboBox->isEnabled());
  EXPECT_EQ(form->TranslationLabel->text(), "Translation (" + form->LanguagesComboBox->currentText() + ")");
  // The language names are shown as the project file gives them.
  app->LanguageName = "<i>Eng</i><br>lish";
  // Refilling after LanguageName is set must show the tags literally: ShownText has to equal the
  // raw string, so the label may not render the markup.
  form->RefreshAppLanguageData();
  EXPECT_EQ(Mavorin::Test::ShownText(form->OriginalLabel), "Original (<i>Eng</i><br>lish)");
  EXPECT_EQ(Mavorin::Test::ShownText(form->TranslationLabel),
            "Translation (" + form->LanguagesComboBox->currentText() + ")");
  // Selecting Main fills the controls list and puts a translation into the editor. None of this
  // filling may mark the app or any of its views as modified.
  form->SelectDocument("Main");
  ASSERT_GT(form->ControlsListBox->count(), 0);
  EXPECT_FALSE(form->TranslationEditor->text().isEmpty());
  EXPECT_FALSE(app->IsModified());
  for (const auto &view : app->ViewsList)
    EXPECT_FALSE(view->IsModified()) << view->Name.toStdString();
}

TEST_F(AppLanguagesPanel, ANewCodeMovesEveryTranslationAndIsSaved) {
  const QString cache = app->CacheDirPath;
  // Three dummy cache files: one for the old code, one for the new code and one for another
  // language. Only the last one should survive the change of code.
  for (const char *f : {"es_language.js", "es-ES_language.js", "en_language.js"})
    Mavorin::Test::WriteBytes(cache + f, "x");
  Answer("es-ES", "Spanish");
  // EditLanguage asks through the hook, gets es-ES and Spanish, and moves the language and its
  // translations to the new code.
  form->EditLanguage();
  EXPECT_EQ(form->CurrentLanguage(), "es-ES");
  EXPECT_FALSE(QFileInfo::exists(cache + "es_language.js"));
  EXPECT_FALSE(QFileInfo::exists(cache + "es-ES_language.js"));
  // The en file stays because its language is untouched.
  EXPECT_TRUE(QFileInfo::exists(cache + "en_language.js"));
  // The new code is an unsaved edit of the app, so Save must run before the files on disk can show
  // it.
  EXPECT_TRUE(app->IsModified());
  ASSERT_TRUE(app->Save());
  // Checking that the old code is absent catches any translation left behind under "es", both in
  // the project file and in the Main view file.
  EXPECT_TRUE(Read("Hello.mvr").contains("<Code>es-ES</Code>"));
  EXPECT_FALSE(Read("Hello.mvr").contains("<Code>es</Code>"));
  const QString main = Read("__project/views/Main.xml");
  EXPECT_TRUE(main.contains("Code=\"es-ES\""));
  EXPECT_FALSE(main.contains("Code=\"es\""));
}

TEST_F(AppLanguagesPanel, RefusedCodesAskAgainAndCancelChangesNothing) {
  QStringList asked;
  int answers = 0;
  // The hook records the code it was offered on entry. It answers "en" first and "es" after that,
  // and it returns true for the first two calls only. Trace: calls 0, 1 and 2 make answers 1, 2
  // and 3, and only 3 < 3 fails, so the third call cancels.
  form->AskLanguage = [&](const QString &, QString &c, QString &n) {
    asked << c;
    c = answers == 0 ? "en" : "es";
    n = "Again";
    return ++answers < 3;
  };
  // NewLanguage asks again after each refused code and shows one message per refusal. The third
  // answer is a cancel, so it adds no message, and only two texts are expected.
  form->NewLanguage();
  EXPECT_EQ(answers, 3);
  QStringList texts;
  for (const auto &shown : messages.Shown)
    texts << shown.Text;
  EXPECT_EQ(texts, QStringList({"The new language cannot be the same than the app language.",
                                "A language with the code \"es\" already exists."}));
  // After the cancel the app still has only its es language and holds no edit.
  EXPECT_EQ(app->Translations.Languages.size(), 1u);
  EXPECT_FALSE(app->IsModified());
}

TEST_F(AppLanguagesPanel, ATranslationEditGoesThroughTheControl) {
  const QString cache = app->CacheDirPath;
  // A stale cache file of the edited language, which the translation edit must delete.
  Mavorin::Test::WriteBytes(cache + "es_language.js", "x");
  form->SelectDocument("Main");
  // The rows that are current after Main is selected name the control and the property that the
  // translation editor writes to.
  const QString control = form->ControlsListBox->currentItem()->text();
  const QString key = form->PropertiesListBox->currentItem()->text();
  // Setting the editor's text stores it as the control's es value of that property. Only Main, the
  // view that holds the control, becomes modified.
  form->TranslationEditor->setText("'Nuevo'");
  EXPECT_EQ(app->GetControlByName("Main", control)->GetLanguageProperty("es", key, ""),
            "'Nuevo'");
  EXPECT_TRUE(app->GetViewByName("Main")->IsModified());
  EXPECT_FALSE(app->GetViewByName("Second")->IsModified());
  EXPECT_FALSE(QFileInfo::exists(cache + "es_language.js"));
}

TEST_F(AppLanguagesPanel, RemovingTheLastLanguageEmptiesThePanel) {
  // The queued mrYes answers the confirmation that RemoveLanguage shows.
  messages.Answers << mrYes;
  form->RemoveLanguage();
  // With no language left, the combo box and the edit action are disabled, the label loses its
  // parenthesised name and the views list is empty.
  EXPECT_TRUE(app->Translations.Languages.empty());
  EXPECT_FALSE(form->LanguagesComboBox->isEnabled());
  EXPECT_FALSE(form->EditLanguageAction->isEnabled());
  EXPECT_EQ(form->TranslationLabel->text(), "Translation");
  EXPECT_EQ(form->ViewsListBox->count(), 0);
}

TEST(NewAppTranslationForm, OkNeedsALetterFirstCodeAndAName) {
  // The OK button follows the two edits as they change. From the cases: a code must be non-empty
  // and start with a letter, an underscore in the code is allowed, and a name of only spaces
  // counts as empty.
  TNewAppTranslationForm dialog;
  struct TCase {
    const char *code, *name;
    bool ok;
  };
  for (const TCase c : {TCase{"es-ES", "Spanish", true}, TCase{"pt_BR", "Brazil", true},
                        TCase{"1es", "Spanish", false}, TCase{"es", "   ", false},
                        TCase{"", "Spanish", false}}) {
    dialog.LanguageCodeEdit->setText(c.code);
    dialog.LanguageNameEdit->setText(c.name);
    EXPECT_EQ(dialog.OkButton->isEnabled(), c.ok) << c.code << "/" << c.name;
  }
}

TEST_F(AppLanguagesPanel, TheCommandShowsThePanelOfASavedApp) {
  // The commands are registered so that host.Run can find the action by its name. The test
  // requires Run to report that the action ran.
  InstallAppCommands();
  ASSERT_TRUE(host.Run("AppLanguagesDockViewAction"));
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppLanguagesDockPanel"));
}

TEST_F(AppLanguagesPanel, FiltersNarrowTheListsAndEscapeEmptiesThem) {
  // The views filter ignores case and the spaces around it, so " SEC " keeps only Second.
  form->ViewsFilterEdit->setText(" SEC ");
  ASSERT_EQ(form->ViewsListBox->count(), 1);
  EXPECT_EQ(form->ViewsListBox->item(0)->text(), "Second");
  EXPECT_EQ(form->DialogsListBox->count(), 1); // each list has its own filter
  form->ViewsFilterEdit->setFocus();
  // Escape in the focused filter edit clears the filter and brings back both views.
  QTest::keyClick(form->ViewsFilterEdit, Qt::Key_Escape);
  EXPECT_TRUE(form->ViewsFilterEdit->text().isEmpty());
  EXPECT_EQ(form->ViewsListBox->count(), 2);

  form->SelectDocument("Main");
  // "span" keeps only the Spanish control. A property filter that matches nothing empties the
  // properties list and the translation editor, and it leaves the app unmodified.
  form->ControlsFilterEdit->setText("span");
  ASSERT_EQ(form->ControlsListBox->count(), 1);
  EXPECT_EQ(form->ControlsListBox->item(0)->text(), "Spanish");
  form->ControlPropsFilterEdit->setText("nothing like it");
  EXPECT_EQ(form->PropertiesListBox->count(), 0);
  EXPECT_TRUE(form->TranslationEditor->text().isEmpty());
  EXPECT_FALSE(app->IsModified());
}

TEST_F(AppLanguagesPanel, RefillsKeepTheEditorsOnTheCurrentRow) {
  form->SelectDocument("Main");
  form->ControlsListBox->setFocus();
  // Down moves from the first control, Greeting, to SayHello.
  QTest::keyClick(form->ControlsListBox, Qt::Key_Down);
  ASSERT_EQ(form->ControlsListBox->currentItem()->text(), "SayHello");
  // A property filter refills the properties of the control moved to.
  form->ControlPropsFilterEdit->setText("tit");
  // "tit" keeps one property, title. The typed text lands only on SayHello: Greeting has no es
  // title, so the default "none" comes back.
  ASSERT_EQ(form->PropertiesListBox->count(), 1);
  form->TranslationEditor->setText("\"Saluda\"");
  EXPECT_EQ(app->GetControlByName("Main", "SayHello")->GetLanguageProperty("es", "title", ""),
            "\"Saluda\"");
  EXPECT_EQ(app->GetControlByName("Main", "Greeting")->GetLanguageProperty("es", "title", "none"),
            "none");
  // A document filter empties the lists and the editors: text typed then goes nowhere.
  app->SetIsModified(false);
  // The flags are cleared first, so the checks below see only what the lost text does.
  app->GetViewByName("Main")->SetIsModified(false);
  // "sec" hides Main, so the panel drops Main's controls. The editor becomes read-only, but
  // setText still changes its text without storing anything, and SayHello keeps "Saluda".
  form->ViewsFilterEdit->setText("sec");
  EXPECT_EQ(form->ControlsListBox->count(), 0);
  EXPECT_TRUE(form->OriginalEditor->text().isEmpty());
  EXPECT_TRUE(form->TranslationEditor->isReadOnly());
  form->TranslationEditor->setText("\"lost\"");
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(app->GetViewByName("Main")->IsModified());
  EXPECT_EQ(app->GetControlByName("Main", "SayHello")->GetLanguageProperty("es", "title", ""),
            "\"Saluda\"");
}

// The Views list keeps Main as its current row while a dialog is chosen; picking Main again, by
// the mouse or the space bar, shows Main's controls and stores edits there.
TEST_F(AppLanguagesPanel, PickingTheCurrentRowOfAnotherListShowsItsDocument) {
  // Two ways to pick a row: a left click at the centre of the current row, and the space bar on
  // the focused list.
  const std::function<void(QListWidget *)> picks[] = {
      [](QListWidget *list) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->currentItem()).center());
      },
      [](QListWidget *list) { QTest::keyClick(list, Qt::Key_Space); },
  };
  for (const auto &pick : picks) {
    // Selecting Main and then the About dialog leaves Main as the current row of Views, but
    // unselected. This is the state in which picking that row must still count.
    form->SelectDocument("Main");
    form->SelectDocument("About");
    ASSERT_EQ(form->ViewsListBox->currentItem()->text(), "Main");
    ASSERT_FALSE(form->ViewsListBox->currentItem()->isSelected());
    // The form is shown on its first page so the list is laid out and the click lands on a real
    // row rect.
    form->show();
    form->PageControl->setCurrentIndex(0);
    form->ViewsListBox->setFocus();
    pick(form->ViewsListBox);
    ASSERT_GT(form->ControlsListBox->count(), 0);
    // Greeting is Main's first control, the editor shows its original text, and the selection in
    // the dialogs list is cleared.
    EXPECT_EQ(form->ControlsListBox->currentItem()->text(), "Greeting");
    EXPECT_EQ(form->OriginalEditor->text(), "\"Press the button\"");
    EXPECT_TRUE(form->DialogsListBox->selectedItems().isEmpty());
  }
}
