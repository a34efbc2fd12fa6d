// Every list whose row has details beside it, driven from the keyboard: the row is moved with the
// Down key, the details are edited, and the edit must land on the row the details showed, which
// is the row the user moved to. One table over the lists of the app panels (languages, resources,
// functions, files, search, views, dialogs and frames) and the item-list dialogs.
#include "designer/apppanels/appfilesdockform.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apppanels/appresourcesdockform.h"
#include "designer/apptext/applanguagesdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/panels/appmaindockform.h"
#include "designer/panels/appviewslistdockform.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::Key;
using Mavorin::Test::Press;
using Mavorin::Test::Retype;
using Mavorin::Test::Type;

namespace {

// Declared ahead because the case struct's functions take the fixture by reference, while the
// fixture in turn derives from WithParamInterface of that struct, so the struct has to be complete
// first.
class ListKeyMoves;

// One list: `start` shows the list with its first row current (as after a click), `list` is
// the widget the Down key goes to, `edit` changes the details shown beside it and `check`
// looks where the edit went.
struct TKeyMoveCase {
  // Used as each instance's test-name suffix by the generator at the bottom, so it must be unique
  // among the cases and hold only letters, digits and underscores.
  const char *name;
  std::function<void(ListKeyMoves &)> start;
  std::function<QWidget *(ListKeyMoves &)> list;
  // Runs after the Down key. Most cases first check that the details already show the second row,
  // then change them. The view-list cases leave it empty, because the move itself is what their
  // check looks at.
  std::function<void(ListKeyMoves &)> edit;
  std::function<void(ListKeyMoves &)> check;
};
// Found through argument-dependent lookup in this namespace, so gtest prints a case as its name
// rather than as the bytes of its std::function members.
void PrintTo(const TKeyMoveCase &c, std::ostream *os) { *os << c.name; }

// Each case gets a fresh copy of the Hello sample, extended in SetUp so every list has at least
// two rows for the Down key to reach.
class ListKeyMoves : public Mavorin::Test::TDocumentsTest,
                     public ::testing::WithParamInterface<TKeyMoveCase> {
public:
  // Owns the directory the sample is copied into, for the life of the test.
  Mavorin::Test::TempDir dir;
  // Not owned here: the app is opened through AppsModule, and the pointer stays null if opening
  // fails.
  TAppModule *app = nullptr;
  TAppMainDockForm *host = nullptr;
  // The item-list dialog of a dialog case (freed with the test).
  std::unique_ptr<QDialog> dialog;

  // The program directory is set before the app is opened, and the extra data is added straight
  // into the app's containers after it opens.
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    // The app opened is the copy in the temporary directory, so the edits of one case never reach
    // the sample or another case.
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", dir.Path()));
    // A fatal failure here makes gtest skip the test body, so no case runs against a null app.
    ASSERT_NE(app, nullptr);
    // Unchecked cast: the app's dock form is taken to be the main dock form.
    host = static_cast<TAppMainDockForm *>(app->DockForm());
    // A second resource with its own translation, two functions and two scripts.
    auto farewell = std::make_unique<TAppResourceDefinition>();
    // Value and translation are stored with their quotes, as the checks compare them. In the
    // languages panel's resources list this resource is the row below the first, while the
    // resources panel sorts it ahead of greeting.
    farewell->Name = "farewell";
    farewell->Value = "\"Goodbye!\"";
    auto es = std::make_unique<TAppResourceLanguage>();
    // "es" is the language code the translation helpers below look up.
    es->Code = "es";
    es->Value = "\"¡Adiós!\"";
    farewell->Languages.push_back(std::move(es));
    app->AppResources.push_back(std::move(farewell));
    // Each function's code and description carry its name, e.g. beta gets "return 'beta';" and
    // "beta does it", so a check can tell which one the X landed on. Both get two arguments, so
    // the arguments list has a second row too.
    for (const char *name : {"alpha", "beta"}) {
      auto function = std::make_unique<TAppFunctionDefinition>();
      function->Name = name;
      function->Code = QString("return '%1';").arg(name);
      function->Description = QString("%1 does it").arg(name);
      for (const char *argument : {"first", "second"}) {
        auto a = std::make_unique<TAppFunctionArgument>();
        a->Name = argument;
        a->AType = "string";
        a->Description = QString("the %1 one").arg(argument);
        function->Arguments.push_back(std::move(a));
      }
      app->AppFunctions.push_back(std::move(function));
    }
    // Two scripts give the files list a second row for the Down key.
    for (const char *path : {"app/files/a.js", "app/files/b.js"}) {
      auto file = std::make_unique<TAppFileDefinition>();
      file->Path = path;
      app->ScriptFiles.push_back(std::move(file));
    }
    // Clears the modified mark after the additions, so the cases start from an unmodified app.
    app->SetIsModified(false);
  }
  // The dialog goes first, while the app and documents of the base fixture still exist. The
  // program directory is cleared last, so no later test inherits it.
  void TearDown() override {
    dialog.reset();
    TDocumentsTest::TearDown();
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }

  TAppLanguagesDockForm *Languages() const { return host->LanguagesForm(); }
  QString Translation(const QString &view, const QString &control, const QString &key) const {
    return app->GetControlByName(view, control)->GetLanguageProperty("es", key, "<none>");
  }
  QString ResourceTranslation(const QString &name) const {
    for (const auto &resource : app->AppResources)
      if (resource->Name == name)
        for (const auto &language : resource->Languages)
          if (language->Code == "es")
            return language->Value;
    return "<none>";
  }
  // Returns nullptr when no resource has the name; the checks dereference the result directly.
  const TAppResourceDefinition *Resource(const QString &name) const {
    for (const auto &resource : app->AppResources)
      if (resource->Name == name)
        return resource.get();
    return nullptr;
  }
  const TAppFunctionDefinition *Function(const QString &name) const {
    for (const auto &function : app->AppFunctions)
      if (function->Name == name)
        return function.get();
    return nullptr;
  }
  // Types at the end of a code editor, as the user does.
  static void TypeAtEnd(QsciScintilla *editor, const QString &text) {
    // Focus first, so the typed keys go to this editor. Moving the caret to the end is what makes
    // the X a suffix, e.g. "return 'beta';" becomes "return 'beta';X".
    editor->setFocus();
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    Type(editor, text);
  }
  // The next modal dialog of type TForm is answered by `answer`.
  template <class TForm> void AnswerDialog(std::function<void(TForm *)> answer) {
    auto *timer = new QTimer(app);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
      if (auto *form = qobject_cast<TForm *>(QApplication::activeModalWidget())) {
        timer->stop();
        answer(form);
        // Deleted later rather than at once, because this code runs inside the timer's own timeout
        // signal.
        timer->deleteLater();
      }
    });
    timer->start();
  }
  // Unchecked cast: a case must ask for the same form type its start opened.
  template <class TForm> TForm *Dialog() const { return static_cast<TForm *>(dialog.get()); }
  // The dialog's text as its OK writes it.
  QString DialogJson() {
    auto *form = static_cast<TPositionedDialog *>(dialog.get());
    Press(form->OkButton);
    // qobject_cast matches by meta-object, so forms derived from these classes are caught too. Any
    // form that is neither is read as a TSourcesForm.
    if (auto *d = qobject_cast<TTwoLevelItemsForm *>(form))
      return d->FJsonString;
    if (auto *d = qobject_cast<TDropdownItemsForm *>(form))
      return d->FJsonString;
    return static_cast<TSourcesForm *>(form)->FJsonString;
  }
};

// The dialog row `row` clicked.
void ClickRow(TItemListView *view, int row) { view->selectRow(row); }

// Shows the languages panel on the Main view's translations.
void ShowMainTranslations(ListKeyMoves &t) {
  // Fills the panel from the app, which includes the data added in SetUp, before Main is chosen.
  t.Languages()->RefreshAppLanguageData();
  t.Languages()->SelectDocument("Main");
}

// Opens the item-list dialog TForm on `json` with its first row clicked.
template <class TForm> std::function<void(ListKeyMoves &)> OpenDialog(const QString &json) {
  // The JSON is captured by value, since the returned function runs after this call has returned.
  return [json](ListKeyMoves &t) {
    auto *form = new TForm;
    // From here the fixture owns the form; it is freed in TearDown, or when another dialog
    // replaces it.
    t.dialog.reset(form);
    // The JSON is parsed before the click, so the list has a row 0 to select.
    form->ParseJson(json);
    ClickRow(form->ListView, 0);
  };
}
// The dialog's main list.
template <class TForm> QWidget *DialogList(ListKeyMoves &t) {
  return t.Dialog<TForm>()->ListView;
}
// The dialog's OK writes every text of `has` and none of `hasNot`.
std::function<void(ListKeyMoves &)> JsonHas(QStringList has, QStringList hasNot = {}) {
  return [has, hasNot](ListKeyMoves &t) {
    const QString json = t.DialogJson();
    for (const QString &text : has)
      EXPECT_TRUE(json.contains(text)) << text.toStdString() << " in " << json.toStdString();
    for (const QString &text : hasNot)
      EXPECT_FALSE(json.contains(text)) << text.toStdString() << " in " << json.toStdString();
  };
}

// Home has the subitems One and Two, while About has none. A move to About therefore has to empty
// the subitems list.
const QString kSidebar = R"([
  {"text": "Home", "kind": "none", "class": "", "icon": "", "actived": true, "disabled": false,
   "items": [{"text": "One", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false},
             {"text": "Two", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false}]},
  {"text": "About", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false,
   "items": []}
])";
const QString kNavbar = R"([
  {"text": "Home", "class": "", "icon": "", "items": []},
  {"text": "About", "class": "", "icon": "", "items": []}
])";
const QString kDropdown = R"([
  {"class": "item", "text": "Red", "actived": false, "disabled": false},
  {"class": "item", "text": "Green", "actived": false, "disabled": false}
])";
// The checks on these two lists expect the OK's output to put a CRLF and four spaces between a url
// and the next key, so they depend on that formatting.
const QString kMedia = R"([{"url": "a.mp4", "type": "video/mp4"}, {"url": "b.webm", "type": "video/webm"}])";
const QString kCarousel = R"([{"url": "a.png", "caption": "First"}, {"url": "b.png", "caption": "Second"}])";

// Each case gives, in order, its name, start, list, edit and check.
const TKeyMoveCase kCases[] = {
    {"TranslatedControls", ShowMainTranslations,
     [](ListKeyMoves &t) { return t.Languages()->ControlsListBox; },
     [](ListKeyMoves &t) {
       // The original text shown must be SayHello's before anything is typed, which proves the
       // details followed the Down key.
       EXPECT_EQ(t.Languages()->OriginalEditor->text(), "\"Say hello\"");
       ListKeyMoves::TypeAtEnd(t.Languages()->TranslationEditor, "X");
     },
     [](ListKeyMoves &t) {
       // SayHello, the row below Greeting, gets the X, and Greeting's translation must stay as it
       // was.
       EXPECT_EQ(t.Translation("Main", "SayHello", "text"), "\"Saludar\"X");
       EXPECT_EQ(t.Translation("Main", "Greeting", "text"), "\"Pulse el botón\"");
     }},
    {"TranslatedProperties", ShowMainTranslations,
     [](ListKeyMoves &t) { return t.Languages()->PropertiesListBox; },
     [](ListKeyMoves &t) { ListKeyMoves::TypeAtEnd(t.Languages()->TranslationEditor, "X"); },
     [](ListKeyMoves &t) {
       // Greeting's Spanish title is an empty quoted string, so the X appended to it gives
       // "\"\"X".
       EXPECT_EQ(t.Translation("Main", "Greeting", "title"), "\"\"X");
       EXPECT_EQ(t.Translation("Main", "Greeting", "text"), "\"Pulse el botón\"");
     }},
    {"TranslatedViews", ShowMainTranslations,
     [](ListKeyMoves &t) { return t.Languages()->ViewsListBox; },
     [](ListKeyMoves &t) {
       // An ASSERT in a case's lambda only leaves the lambda; the test body checks HasFatalFailure
       // to stop there.
       ASSERT_GT(t.Languages()->ControlsListBox->count(), 0);
       // After the views list moves to Second, the controls list must show Second's controls with
       // Title current.
       EXPECT_EQ(t.Languages()->ControlsListBox->currentItem()->text(), "Title");
       ListKeyMoves::TypeAtEnd(t.Languages()->TranslationEditor, "X");
     },
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.Translation("Second", "Title", "text"), "\"Esta es la segunda vista\"X");
       EXPECT_EQ(t.Translation("Main", "Greeting", "text"), "\"Pulse el botón\"");
       // Main must stay unmodified, so nothing was written to the view that was current before the
       // move.
       EXPECT_FALSE(t.app->GetViewByName("Main")->IsModified());
     }},
    {"TranslatedResources",
     [](ListKeyMoves &t) {
       t.Languages()->RefreshAppLanguageData();
       // Selecting resource 0 stands in for clicking the first row.
       t.Languages()->SelectResource(0);
     },
     [](ListKeyMoves &t) { return t.Languages()->ResourcesListBox; },
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.Languages()->ResOriginalEditor->text(), "\"Goodbye!\"");
       ListKeyMoves::TypeAtEnd(t.Languages()->ResTranslationEditor, "X");
     },
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.ResourceTranslation("farewell"), "\"¡Adiós!\"X");
       EXPECT_EQ(t.ResourceTranslation("greeting"), "\"¡Hola, mundo!\"");
     }},
    {"Resources", [](ListKeyMoves &t) { TAppResourcesDockForm::ShowFor(*t.app); },
     [](ListKeyMoves &t) { return TAppResourcesDockForm::Of(*t.app)->ResourcesListBox; },
     [](ListKeyMoves &t) {
       ListKeyMoves::TypeAtEnd(TAppResourcesDockForm::Of(*t.app)->ResourceEditor, "X");
     },
     [](ListKeyMoves &t) {
       // Sorted: farewell, greeting.
       EXPECT_EQ(t.Resource("greeting")->Value, "\"Hello, world!\"X");
       EXPECT_EQ(t.Resource("farewell")->Value, "\"Goodbye!\"");
     }},
    {"FunctionBodies", [](ListKeyMoves &t) { TAppFunctionsDockForm::ShowFor(*t.app); },
     [](ListKeyMoves &t) { return TAppFunctionsDockForm::Of(*t.app)->FunctionsListBox; },
     [](ListKeyMoves &t) {
       ListKeyMoves::TypeAtEnd(TAppFunctionsDockForm::Of(*t.app)->CodeEditor->Editor(), "X");
     },
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.Function("beta")->Code, "return 'beta';X");
       EXPECT_EQ(t.Function("alpha")->Code, "return 'alpha';");
     }},
    {"FunctionDescriptions", [](ListKeyMoves &t) { TAppFunctionsDockForm::ShowFor(*t.app); },
     [](ListKeyMoves &t) { return TAppFunctionsDockForm::Of(*t.app)->FunctionsListBox; },
     [](ListKeyMoves &t) {
       QPlainTextEdit *memo = TAppFunctionsDockForm::Of(*t.app)->FunctionDescriptionMemo;
       // The description is a plain text edit rather than a Scintilla editor, so the caret is
       // moved to the end through QTextCursor instead of TypeAtEnd.
       memo->moveCursor(QTextCursor::End);
       Type(memo, "X");
     },
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.Function("beta")->Description, "beta does itX");
       EXPECT_EQ(t.Function("alpha")->Description, "alpha does it");
     }},
    {"FunctionArguments",
     [](ListKeyMoves &t) {
       auto *panel = TAppFunctionsDockForm::ShowFor(*t.app);
       // The first argument is made current, so the Down key moves to the second argument of the
       // current function, alpha.
       panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(0));
     },
     [](ListKeyMoves &t) { return TAppFunctionsDockForm::Of(*t.app)->ArgumentsListView; },
     [](ListKeyMoves &t) {
       // Set up before EditArgument, which opens the argument form modally and does not return
       // until the answer presses OK.
       t.AnswerDialog<TFunctionArgumentsForm>([](TFunctionArgumentsForm *form) {
         EXPECT_EQ(form->ArgumentNameEdit->text(), "second");
         Retype(form->ArgumentDescEdit, "changed");
         Press(form->OkButton);
       });
       TAppFunctionsDockForm::Of(*t.app)->EditArgument();
     },
     [](ListKeyMoves &t) {
       // The arguments edited are alpha's, because alpha is the current function when the panel is
       // first shown.
       const auto &arguments = t.Function("alpha")->Arguments;
       EXPECT_EQ(arguments.at(0)->Description, "the first one");
       EXPECT_EQ(arguments.at(1)->Description, "changed");
     }},
    {"Scripts",
     [](ListKeyMoves &t) {
       auto *panel = TAppFilesDockForm::ShowFor(*t.app);
       panel->FilesListView->setCurrentItem(panel->FilesListView->topLevelItem(0));
     },
     [](ListKeyMoves &t) { return TAppFilesDockForm::Of(*t.app)->FilesListView; },
     [](ListKeyMoves &t) {
       t.AnswerDialog<TAppFilePickerForm>([](TAppFilePickerForm *form) {
         EXPECT_EQ(form->FilePathEdit->text(), "app/files/b.js");
         Retype(form->FileQueryEdit, "v=2");
         Press(form->OkButton);
       });
       TAppFilesDockForm::Of(*t.app)->EditFileProps();
     },
     [](ListKeyMoves &t) {
       // The size check also shows that editing a file's properties did not add a file.
       ASSERT_EQ(t.app->ScriptFiles.size(), 2u);
       EXPECT_EQ(t.app->ScriptFiles.at(0)->Query, "");
       EXPECT_EQ(t.app->ScriptFiles.at(1)->Path, "app/files/b.js");
       EXPECT_EQ(t.app->ScriptFiles.at(1)->Query, "v=2");
     }},
    {"SearchResults",
     [](ListKeyMoves &t) {
       TAppSearchDockForm *form = t.host->SearchForm();
       form->SearchComboBox->setCurrentText("setLanguage");
       form->SearchButtonClick();
       // Waits at most the hang guard for the search to finish, then needs exactly two results for
       // the Down key to move between.
       ASSERT_TRUE(QTest::qWaitFor([form] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
       ASSERT_EQ(form->ResultsListBox->count(), 2);
     },
     [](ListKeyMoves &t) { return t.host->SearchForm()->ResultsListBox; },
     [](ListKeyMoves &t) {
       TCodeEditorForm *editor = t.host->SearchForm()->CodeEditor();
       // The second result is the English button's click code, and that is the code the editor
       // must show.
       EXPECT_EQ(editor->Text(), "app.setLanguage(\"en\");");
       ListKeyMoves::TypeAtEnd(editor->Editor(), "X");
     },
     [](ListKeyMoves &t) {
       EXPECT_EQ(AppsModule().GetControlEventCode(t.app->GUIDText(), "Main", "English",
                                                  "EventOnClick"),
                 "app.setLanguage(\"en\");X");
       EXPECT_EQ(AppsModule().GetControlEventCode(t.app->GUIDText(), "Main", "Spanish",
                                                  "EventOnClick"),
                 "app.setLanguage(\"es\");");
     }},
    {"Views", [](ListKeyMoves &t) { t.host->ViewsListForm()->UpdateData(); },
     [](ListKeyMoves &t) { return t.host->ViewsListForm()->ListBox(); }, [](ListKeyMoves &) {},
     [](ListKeyMoves &t) {
       // The view commands (remove, move) read the same name the list shows.
       EXPECT_EQ(t.app->CurrentView()->Name, "Second");
       EXPECT_EQ(t.app->SelectedViewName(TViewKind::Views), "Second");
     }},
    {"Dialogs",
     [](ListKeyMoves &t) {
       // The check expects the view this creates to be named dialog1 and to sit below About, the
       // current one, in the dialogs list.
       t.app->CreateNewView(false, true);
       t.app->SetCurrentView("About", true);
     },
     [](ListKeyMoves &t) { return t.host->DialogsListForm()->ListBox(); }, [](ListKeyMoves &) {},
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.app->CurrentView()->Name, "dialog1");
       EXPECT_EQ(t.app->SelectedViewName(TViewKind::Dialogs), "dialog1");
     }},
    {"Frames",
     [](ListKeyMoves &t) {
       // Two frames are created and the first, frame1, is made current, so the Down key must reach
       // frame2.
       t.app->CreateNewView(true, false);
       t.app->CreateNewView(true, false);
       t.app->SetCurrentView("frame1", true);
     },
     [](ListKeyMoves &t) { return t.host->FramesListForm()->ListBox(); }, [](ListKeyMoves &) {},
     [](ListKeyMoves &t) {
       EXPECT_EQ(t.app->CurrentView()->Name, "frame2");
       EXPECT_EQ(t.app->SelectedViewName(TViewKind::Frames), "frame2");
     }},
    {"SidebarItems", OpenDialog<TSidebarItemsForm>(kSidebar), DialogList<TSidebarItemsForm>,
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TSidebarItemsForm>();
       EXPECT_EQ(form->ItemTextEdit->text(), "About");
       // About has no subitems, so an empty subitems list shows that the details followed the row.
       EXPECT_EQ(form->SubitemsListView->rowCount(), 0);
       Retype(form->ItemTextEdit, "Info");
       Press(form->UpdateItemButton);
     },
     JsonHas({"\"text\": \"Home\"", "\"text\": \"Info\""}, {"\"About\""})},
    {"SidebarSubitems",
     [](ListKeyMoves &t) {
       // Calls the function OpenDialog returns right away, then makes Home's first subitem
       // current.
       OpenDialog<TSidebarItemsForm>(kSidebar)(t);
       ClickRow(t.Dialog<TSidebarItemsForm>()->SubitemsListView, 0);
     },
     [](ListKeyMoves &t) { return t.Dialog<TSidebarItemsForm>()->SubitemsListView; },
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TSidebarItemsForm>();
       // The subitem moved to is Two, Home's second one, which must become Three while One is
       // kept.
       EXPECT_EQ(form->SubitemTextEdit->text(), "Two");
       Retype(form->SubitemTextEdit, "Three");
       Press(form->UpdateSubitemButton);
     },
     JsonHas({"\"text\": \"One\"", "\"text\": \"Three\""}, {"\"Two\""})},
    {"NavbarItems", OpenDialog<TNavbarItemsForm>(kNavbar), DialogList<TNavbarItemsForm>,
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TNavbarItemsForm>();
       EXPECT_EQ(form->ItemTextEdit->text(), "About");
       Retype(form->ItemTextEdit, "Info");
       Press(form->UpdateItemButton);
     },
     JsonHas({"\"text\": \"Home\"", "\"text\": \"Info\""})},
    {"DropdownItems", OpenDialog<TDropdownItemsForm>(kDropdown), DialogList<TDropdownItemsForm>,
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TDropdownItemsForm>();
       EXPECT_EQ(form->ItemTextEdit->text(), "Green");
       Retype(form->ItemTextEdit, "Blue");
       Press(form->UpdateButton);
     },
     JsonHas({"\"text\": \"Red\"", "\"text\": \"Blue\""})},
    {"MediaSources", OpenDialog<TMediaSourcesForm>(kMedia), DialogList<TMediaSourcesForm>,
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TMediaSourcesForm>();
       // Only the type is retyped, so the url shown here is what ties the edit to the second
       // source.
       EXPECT_EQ(form->MediaUrlEdit()->text(), "b.webm");
       Retype(form->MediaTypeEdit(), "video/ogg");
       Press(form->UpdateButton);
     },
     JsonHas({"\"type\": \"video/mp4\"", "\"url\": \"b.webm\",\r\n    \"type\": \"video/ogg\""})},
    {"CarouselSources", OpenDialog<TCarouselSourcesForm>(kCarousel),
     DialogList<TCarouselSourcesForm>,
     [](ListKeyMoves &t) {
       auto *form = t.Dialog<TCarouselSourcesForm>();
       EXPECT_EQ(form->ImageUrlEdit()->text(), "b.png");
       Retype(form->ImageCaptionEdit(), "Last");
       Press(form->UpdateButton);
     },
     JsonHas({"\"caption\": \"First\"", "\"url\": \"b.png\",\r\n    \"caption\": \"Last\""})},
};

} // namespace

// Runs start, focuses the list, sends one Down key, then edit and check. It stops after any step
// that failed fatally.
TEST_P(ListKeyMoves, TheEditLandsOnTheRowMovedTo) {
  const TKeyMoveCase &c = GetParam();
  c.start(*this);
  // A fatal failure inside a case's function only returns from that function, so it is caught
  // here.
  if (HasFatalFailure())
    return;
  QWidget *list = c.list(*this);
  ASSERT_NE(list, nullptr);
  // The list gets the focus a click would have given it before the Down key is sent.
  list->setFocus();
  Key(list, Qt::Key_Down);
  c.edit(*this);
  if (HasFatalFailure())
    return;
  c.check(*this);
}

// The generator names each test after its case, e.g.
// EveryList/ListKeyMoves.TheEditLandsOnTheRowMovedTo/Resources.
INSTANTIATE_TEST_SUITE_P(EveryList, ListKeyMoves, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TKeyMoveCase> &info) {
                           return std::string(info.param.name);
                         });
