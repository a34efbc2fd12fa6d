// The app's search panel on a copy of the Hello sample: the matches it lists, showing a match
// without touching the app, edits written back into the matched object (with its cache files
// deleted), matches listed as they are found, a cancelled search keeping its matches, a match
// whose control or function went, and the command that shows the panel.
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/editor/completionpopup.h"
#include "designer/panels/appmaindockform.h"
#include "designer/shownlabel.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "designer/viewdesignerhelpers.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::TempDir;

namespace {

class AppSearchPanel : public Mavorin::Test::TDocumentsTest {
protected:
  TempDir dir;
  TAppModule *app = nullptr;
  TAppSearchDockForm *form = nullptr;

  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", dir.Path()));
    ASSERT_NE(app, nullptr);
    form = static_cast<TAppMainDockForm *>(app->DockForm())->SearchForm();
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    TDocumentsTest::TearDown();
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }
  void Search(const QString &text) {
    form->SearchComboBox->setCurrentText(text);
    form->SearchButtonClick();
    EXPECT_TRUE(app->InTextSearch);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
    EXPECT_FALSE(app->InTextSearch);
  }
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < form->ResultsListBox->count(); ++i)
      lines << form->ResultsListBox->item(i)->text();
    return lines;
  }
  bool AnyViewModified() const {
    for (const auto &view : app->ViewsList)
      if (view->IsModified())
        return true;
    return false;
  }
};

} // namespace

TEST_F(AppSearchPanel, ListsTheMatchesAndShowsTheFirstWithoutModifyingTheApp) {
  Search("setLanguage");
  EXPECT_EQ(Lines(), QStringList({"\"setLanguage\" matched in app -> \"Main\" view -> \"Spanish\" "
                                  "control -> \"Click\" event",
                                  "\"setLanguage\" matched in app -> \"Main\" view -> \"English\" "
                                  "control -> \"Click\" event"}));
  EXPECT_EQ(form->ResultsLabel->text(), "Search results (2 matched found)");
  EXPECT_EQ(form->CodeEditor()->Text(), "app.setLanguage(\"es\");");
  EXPECT_EQ(form->CodeEditor()->Editor()->selectedText(), "setLanguage");
  EXPECT_EQ(ProgramConfig().History.Searchs.value(0), "setLanguage");
  // Showing the other match writes nothing back.
  form->ShowResult(1);
  EXPECT_EQ(form->CodeEditor()->Text(), "app.setLanguage(\"en\");");
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(AnyViewModified());
  EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(AppSearchPanel, EditsGoBackIntoTheMatchedControlAndDropItsCache) {
  const QString cache = app->CacheDirPath;
  for (const char *f : {"Main_Spanish_control.js", "Main_English_control.js"})
    Mavorin::Test::WriteBytes(cache + f, "x");
  Search("setLanguage");
  form->CodeEditor()->Editor()->append(" // checked");
  EXPECT_EQ(app->GetControlByName("Main", "Spanish")->GetPropText("EventOnClick"),
            "app.setLanguage(\"es\"); // checked");
  EXPECT_EQ(app->GetControlByName("Main", "English")->GetPropText("EventOnClick"),
            "app.setLanguage(\"en\");");
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(app->GetViewByName("Main")->IsModified());
  EXPECT_FALSE(app->GetViewByName("About")->IsModified());
  EXPECT_FALSE(QFileInfo::exists(cache + "Main_Spanish_control.js"));
  EXPECT_TRUE(QFileInfo::exists(cache + "Main_English_control.js"));
}

// The search gathers no completion: the result editor gathers the app's catalogue (every
// control's entries) only when its completion is first asked for, and then offers the controls.
TEST_F(AppSearchPanel, TheCompletionIsGatheredWhenFirstAskedForNotByTheSearch) {
  TDesignControl *spanish = app->GetControlByName("Main", "Spanish");
  ASSERT_NE(spanish, nullptr);
  spanish->SetReloadCodeCompletion(false);
  Search("setLanguage");
  EXPECT_FALSE(spanish->ReloadCodeCompletion()) << "the search gathered the completion";
  TCodeEditorForm *editor = form->CodeEditor();
  EXPECT_TRUE(editor->Action("ShowCodeCompletionAction")->isEnabled());
  editor->Editor()->setCursorPosition(0, 0);
  editor->ShowCodeCompletion();
  EXPECT_TRUE(spanish->ReloadCodeCompletion());
  EXPECT_TRUE(editor->CompletionPopup()->Items().contains("\\color{$FF0000}views.Main.Spanish"));
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// While the app compiles it takes no edit: its whole view is off, every panel with it (a floated
// one and the editors in its document area too), and the result editor's keys and tool bar run
// nothing. What was typed before the compile is in the app already; afterwards all answers again.
TEST_F(AppSearchPanel, DuringACompileNoPanelEditsTheApp) {
  Search("setLanguage");
  TCodeEditorForm *editor = form->CodeEditor();
  TDesignControl *spanish = app->GetControlByName("Main", "Spanish");
  auto *host = TAppMainDockForm::Of(app);
  host->window()->show();
  const QStringList documentPanels = {"AppSearchDockPanel", "AppLanguagesDockPanel",
                                      "AppResourcesDockPanel", "AppFunctionsDockPanel",
                                      "AppFilesDockPanel", "AppOptionsDockPanel"};
  for (const QString &name : documentPanels)
    host->ShowDocumentPanel(name);
  app->ShowControlCode(spanish);
  host->ShowDocumentPanel("AppSearchDockPanel");
  host->ToolPanel("AppControlPropsDockPanel")->setFloating(true);
  editor->Editor()->setFocus();
  editor->Editor()->setCursorPosition(0, 0);
  QTest::keyClicks(editor->Editor()->viewport(), "x");
  const QString typed = "xapp.setLanguage(\"es\");";
  ASSERT_EQ(spanish->GetPropText("EventOnClick"), typed) << "typed before the compile: stored";
  for (const auto &view : app->ViewsList)
    view->SetIsModified(false);
  app->SetIsModified(false); // as saved

  struct TPart {
    QString What;
    QWidget *Widget;
  };
  std::vector<TPart> parts = {
      {"the result editor", editor->Editor()},
      {"its tool bar", editor->findChild<QToolBar *>()},
      {"the Search button", form->SearchButton},
      {"the search box", form->SearchComboBox},
      {"the document area (designers, events and long-property editors)", host->AppDockSite()},
      {"the floated properties", host->PropsForm()},
      {"the style inspector", host->StyleForm()},
      {"the controls list", host->ControlsForm()},
      {"the tools palette", host->ToolsForm()},
      {"the views list", host->ViewsListForm()}};
  for (const QString &name : documentPanels)
    parts.push_back({name, host->DocumentPanel(name)});
  for (const TPart &part : parts)
    ASSERT_NE(part.Widget, nullptr) << part.What.toStdString();
  for (const TPart &part : parts)
    ASSERT_TRUE(part.Widget->isEnabled()) << part.What.toStdString();

  app->SetCompiling(true);
  for (const TPart &part : parts)
    EXPECT_FALSE(part.Widget->isEnabled()) << part.What.toStdString() << " is on";
  EXPECT_NE(QApplication::focusWidget(), editor->Editor());
  QTest::keyClicks(editor->Editor()->viewport(), "y");
  editor->Action("UndoAction")->trigger(); // as its key would
  QTest::mouseClick(form->SearchButton, Qt::LeftButton);
  QTest::keyClick(form->SearchComboBox->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(form->IsSearching());
  EXPECT_EQ(spanish->GetPropText("EventOnClick"), typed);
  EXPECT_EQ(editor->Text(), typed);
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(AnyViewModified());
  EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.size();

  app->SetCompiling(false);
  for (const TPart &part : parts)
    EXPECT_TRUE(part.Widget->isEnabled()) << part.What.toStdString() << " stays off";
  editor->Editor()->setFocus();
  QTest::keyClicks(editor->Editor()->viewport(), "z");
  EXPECT_EQ(spanish->GetPropText("EventOnClick"), "xz" + typed.mid(1));
  host->ToolPanel("AppControlPropsDockPanel")->setFloating(false);
}

// The label above the editor quotes the searched text and the matched names as they are.
TEST_F(AppSearchPanel, TheShownMatchIsNamedAsWritten) {
  app->GetControlByName("Main", "Spanish")->SetPropText("EventOnClick", "a = '<b>x</b>';");
  Search("<b>x</b>");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Mavorin::Test::ShownText(form->SearchResultLabel), "Editing " + Lines().first());
  EXPECT_TRUE(Lines().first().startsWith("\"<b>x</b>\" matched in app"));
}

// Whole words are one rule for the App search, the match it shows and the search bar of its
// editor: a JavaScript identifier's characters ("$" and "_" among them) make a word, so "count"
// is found alone but not inside "$count" or "count_2".
TEST_F(AppSearchPanel, WholeWordsAreTheSameForTheSearchAndItsEditor) {
  form->UseWholeWordsButton->setChecked(true);
  ProgramConfig().EditorGeneral.UseInSearchWholeWord = true;
  ProgramConfig().EditorGeneral.UseInSearchRegExp = false;
  TDesignControl *english = app->GetControlByName("Main", "English");
  TDesignControl *spanish = app->GetControlByName("Main", "Spanish");
  english->SetPropText("EventOnClick", "var $count = 1; count_2 = $count;");
  spanish->SetPropText("EventOnClick", "var $count = 1;\ncount++;");
  Search("count");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_TRUE(Lines().first().contains("\"Spanish\" control")) << Lines().first().toStdString();
  // The editor shows the whole word, not the "count" inside "$count" before it.
  QsciScintilla *editor = form->CodeEditor()->Editor();
  EXPECT_EQ(editor->selectedText(), "count");
  EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 16);
  // The editor's own search bar agrees: from the start, the same word and no other.
  form->CodeEditor()->ShowSearchBar(false);
  form->CodeEditor()->SearchComboBox->setEditText("count");
  editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
  ASSERT_TRUE(form->CodeEditor()->SearchNext(false, false));
  EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 16);
  EXPECT_FALSE(form->CodeEditor()->SearchNext(false, false));
}

TEST_F(AppSearchPanel, NothingFoundSaysSo) {
  Search("no such text anywhere");
  EXPECT_EQ(form->ResultsListBox->count(), 0);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text,
            "No results found! Please, try with other search text or modify the search filters.");
}

TEST_F(AppSearchPanel, CancellingKeepsWhatWasFound) {
  form->SearchComboBox->setCurrentText("setLanguage");
  form->SearchButtonClick();
  ASSERT_TRUE(form->IsSearching());
  form->SearchButtonClick(); // cancel before the first step
  EXPECT_FALSE(form->SearchButton->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
  EXPECT_FALSE(app->InTextSearch);
  EXPECT_TRUE(form->SearchButton->isEnabled());
  EXPECT_EQ(form->SearchButton->text(), "Search");
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "The search has been cancelled!");
  EXPECT_EQ(form->ResultsListBox->count(), 0);
}

TEST_F(AppSearchPanel, MatchesAreListedAsTheyAreFoundAndCancelKeepsThem) {
  // Functions enough for several steps, the first and the last matching.
  const int count = 3 * TAppSearchDockForm::kStepSize;
  for (int i = 0; i < count; ++i) {
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = QStringLiteral("f%1").arg(i);
    function->Code = i == 0 || i == count - 1 ? "needle();" : "hay();";
    app->AppFunctions.push_back(std::move(function));
  }
  const QString first = "\"needle\" matched in \"f0\" function";
  const QString last = QStringLiteral("\"needle\" matched in \"f%1\" function").arg(count - 1);

  form->SearchComboBox->setCurrentText("needle");
  form->SearchButtonClick();
  while (form->IsSearching() && form->ResultsListBox->count() == 0)
    form->RunStep();
  ASSERT_TRUE(form->IsSearching()) << "the first match is listed while the search goes on";
  EXPECT_EQ(Lines(), QStringList{first});
  // It can be shown and edited meanwhile.
  form->ResultsListBox->setCurrentRow(0);
  EXPECT_EQ(form->CodeEditor()->Text(), "needle();");
  // Cancel: the matches found so far stay, the first shown.
  form->SearchButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
  EXPECT_EQ(Lines(), QStringList{first});
  EXPECT_EQ(form->ResultsLabel->text(), "Search results (1 matched found)");
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "The search has been cancelled!");
  EXPECT_FALSE(app->InTextSearch);

  // Run to its end, each match is listed once.
  Search("needle");
  EXPECT_EQ(Lines(), QStringList({first, last}));
  EXPECT_EQ(form->ResultsListBox->currentRow(), 0);
  EXPECT_EQ(form->CodeEditor()->Text(), "needle();");
  EXPECT_EQ(form->ResultsLabel->text(), "Search results (2 matched found)");
}

// Every change of the list lays out all its lines again and repaints the window: the matches
// join it together (the first at once), not one change per match, which made a search of a big
// app quadratic in its matches (minutes for 7,000). The list is the same, in search order.
TEST_F(AppSearchPanel, ManyMatchesJoinTheListTogether) {
  const int count = 40 * TAppSearchDockForm::kStepSize;
  QStringList expected;
  for (int i = 0; i < count; ++i) {
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = QStringLiteral("f%1").arg(i);
    function->Code = "needle();";
    app->AppFunctions.push_back(std::move(function));
    expected << QStringLiteral("\"needle\" matched in \"f%1\" function").arg(i);
  }
  int changes = 0;
  QObject::connect(form->ResultsListBox->model(), &QAbstractItemModel::rowsInserted,
                   form->ResultsListBox, [&] { ++changes; });
  Search("needle");
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(form->ResultsLabel->text(), QStringLiteral("Search results (%1 matched found)").arg(count));
  EXPECT_LE(changes, 3) << "the first match, then the rest together";
}

TEST_F(AppSearchPanel, AMatchWhoseControlWentTurnsTheEditorReadOnly) {
  Search("setLanguage");
  TAppViewDesignerModule *main = app->GetViewByName("Main");
  TDesignControl *english = main->GetControlByName("English");
  main->RemoveControl(english).reset();
  form->ShowResult(1);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Sorry, but this result is no more available, since the "
                                    "control do not exists anymore!");
  EXPECT_TRUE(form->CodeEditor()->Editor()->isReadOnly());
  // The one still there is editable again.
  form->ShowResult(0);
  EXPECT_FALSE(form->CodeEditor()->Editor()->isReadOnly());
}

// A function whose match is shown goes: removed in the Functions panel, the editor turns read-only
// and its label says so, and the match says so when shown again; renamed, the match follows it.
// One removed without a word to the panel: what is typed there is refused aloud, not dropped.
TEST_F(AppSearchPanel, AMatchWhoseFunctionWentSaysSo) {
  for (const char *name : {"first", "second", "third"}) {
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = name;
    function->Code = "needle();";
    app->AppFunctions.push_back(std::move(function));
  }
  Search("needle");
  ASSERT_EQ(Lines().size(), 3);
  const auto function = [this](const QString &name) -> TAppFunctionDefinition * {
    for (const auto &f : app->AppFunctions)
      if (f->Name == name)
        return f.get();
    return nullptr;
  };
  QsciScintilla *editor = form->CodeEditor()->Editor();

  // Renamed: edits go on into the function under its new name.
  form->ShowResult(1);
  app->EditAppData({TAppDataPart::Functions, "renamed", {}, "second"}, [&] {
    function("second")->Name = "renamed";
    return true;
  });
  EXPECT_FALSE(editor->isReadOnly());
  editor->append(" // kept");
  EXPECT_EQ(function("renamed")->Code, "needle(); // kept");
  EXPECT_TRUE(messages.Shown.isEmpty());

  // Removed through its panel while shown.
  form->ShowResult(0);
  TAppFunctionsDockForm *functions = TAppFunctionsDockForm::ShowFor(*app);
  ASSERT_NE(functions, nullptr);
  functions->FunctionsListBox->setCurrentItem(
      functions->FunctionsListBox->findItems("first", Qt::MatchExactly).value(0));
  ASSERT_EQ(functions->SelectedName(), "first");
  messages.Answers << mrYes;
  functions->RemoveFunction();
  ASSERT_EQ(function("first"), nullptr);
  messages.Shown.clear();
  EXPECT_TRUE(editor->isReadOnly());
  EXPECT_EQ(form->SearchResultLabel->text(),
            "The \"first\" function was removed: this result is no more available.");
  form->ShowResult(0);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Sorry, but this result is no more available, since the "
                                    "function do not exists anymore!");
  EXPECT_TRUE(editor->isReadOnly());

  // Gone without a word: the first edit says so and the editor turns read-only.
  messages.Shown.clear();
  form->ShowResult(2);
  ASSERT_FALSE(editor->isReadOnly());
  app->AppFunctions.erase(std::find_if(app->AppFunctions.begin(), app->AppFunctions.end(),
                                       [](const auto &f) { return f->Name == "third"; }));
  QTest::keyClicks(editor, "x"); // typed (a programmatic append keeps the editor writable)
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Sorry, but this search result is no more available, because "
                                    "the function do not exists anymore!");
  EXPECT_TRUE(editor->isReadOnly());
  EXPECT_EQ(app->AppFunctions.size(), 1u) << "nothing made up for it";
}

// The list and the label above the editor name each match's objects as they are called now:
// a control renamed and its old name taken by another control, a view renamed, a function
// renamed, and an object renamed while the search runs (its matches listed later). Each row
// stays with its object: the shown match's edits go on into it.
TEST_F(AppSearchPanel, TheListAndTheLabelNameEachObjectAsItIsCalledNow) {
  const auto line = [](const QString &view, const QString &control, const char *event) {
    return QStringLiteral("\"app.show\" matched in app -> \"%1\" view -> \"%2\" control -> "
                          "\"%3\" event")
        .arg(view, control, QLatin1String(event));
  };
  const auto label = [this] { return Mavorin::Test::ShownText(form->SearchResultLabel); };
  Search("app.show");
  ASSERT_EQ(Lines(), QStringList({line("Main", "GoSecond", "Click"),
                                  line("Main", "OpenAbout", "Click")}));
  ASSERT_EQ(form->ResultsListBox->currentRow(), 0);
  TAppViewDesignerModule *main = app->GetViewByName("Main");
  TDesignControl *goSecond = main->GetControlByName("GoSecond");
  TDesignControl *openAbout = main->GetControlByName("OpenAbout");

  // Renamed, its old name taken by another control.
  goSecond->SetPropText("Name", "GoX");
  openAbout->SetPropText("Name", "GoSecond");
  EXPECT_EQ(Lines(), QStringList({line("Main", "GoX", "Click"), line("Main", "GoSecond", "Click")}));
  EXPECT_EQ(label(), "Editing " + line("Main", "GoX", "Click"));
  form->CodeEditor()->Editor()->append(" // W1");
  EXPECT_EQ(goSecond->GetPropText("EventOnClick"), "app.showView(\"Second\"); // W1");
  EXPECT_EQ(openAbout->GetPropText("EventOnClick"), "app.showDialog(\"About\");");

  // The view renamed: every match in it.
  main->SetPropText("Name", "Start");
  EXPECT_EQ(Lines(),
            QStringList({line("Start", "GoX", "Click"), line("Start", "GoSecond", "Click")}));
  EXPECT_EQ(label(), "Editing " + line("Start", "GoX", "Click"));

  // A function renamed.
  auto function = std::make_unique<TAppFunctionDefinition>();
  function->Name = "go";
  function->Code = "app.show();";
  TAppFunctionDefinition *go = function.get();
  app->AppFunctions.push_back(std::move(function));
  Search("app.show");
  ASSERT_EQ(Lines().value(0), "\"app.show\" matched in \"go\" function");
  app->EditAppData({TAppDataPart::Functions, "went", {}, "go"}, [&] {
    go->Name = "went";
    return true;
  });
  EXPECT_EQ(Lines().value(0), "\"app.show\" matched in \"went\" function");
  EXPECT_EQ(label(), "Editing \"app.show\" matched in \"went\" function");

  // Renamed while the search runs: the matches listed after the rename name it anew.
  form->SearchComboBox->setCurrentText("app.show");
  form->SearchButtonClick();
  while (form->IsSearching() && form->ResultsListBox->count() == 0)
    form->RunStep();
  ASSERT_TRUE(form->IsSearching());
  ASSERT_EQ(Lines(), QStringList{"\"app.show\" matched in \"went\" function"});
  openAbout->SetPropText("Name", "About2");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
  EXPECT_EQ(Lines(), QStringList({"\"app.show\" matched in \"went\" function",
                                  line("Start", "GoX", "Click"), line("Start", "About2", "Click")}));
}

// A control removed while its match is shown, its name then taken by another control, comes
// back by Undo under a new name: the list and the label name it so, the typing goes into it, and
// removed again the label says which control went.
TEST_F(AppSearchPanel, AControlBroughtBackUnderANewNameIsNamedSo) {
  const auto line = [](const QString &control) {
    return QStringLiteral("\"showView\" matched in app -> \"Main\" view -> \"%1\" control -> "
                          "\"Click\" event")
        .arg(control);
  };
  const auto label = [this] { return Mavorin::Test::ShownText(form->SearchResultLabel); };
  Search("showView");
  const int row = int(Lines().indexOf(line("GoSecond")));
  ASSERT_GE(row, 0) << Lines().join('\n').toStdString();
  form->ResultsListBox->setCurrentRow(row);
  ASSERT_EQ(label(), "Editing " + line("GoSecond"));
  host.site.show();
  app->DockForm()->window()->show();
  TViewDesignerForm *designer = Mavorin::Test::OpenDesigner(app, "Main");
  TAppViewDesignerModule *main = app->GetViewByName("Main");
  TDesignControl *goSecond = main->GetControlByName("GoSecond");
  const QString code = goSecond->GetPropText("EventOnClick");
  const auto removeSelected = [designer](TDesignControl *control) {
    designer->Surface()->SetSelection({control});
    designer->UpdateActions();
    designer->Action("RemoveSelectedAction")->trigger();
  };
  removeSelected(goSecond);
  EXPECT_EQ(label(), "The \"GoSecond\" control was removed: this result is no more available.");
  main->GetControlByName("SayHello")->SetPropText("Name", "GoSecond");
  designer->Surface()->ClearSelection();
  designer->UpdateActions();
  designer->Action("UndoAction")->trigger();
  TDesignControl *back = main->GetControlByName("button1");
  ASSERT_NE(back, nullptr) << "brought back under a new name";

  EXPECT_EQ(Lines().value(row), line("button1"));
  EXPECT_EQ(label(), "Editing " + line("button1"));
  form->CodeEditor()->Editor()->append(" // W1");
  EXPECT_EQ(back->GetPropText("EventOnClick"), code + " // W1");
  removeSelected(back);
  EXPECT_EQ(label(), "The \"button1\" control was removed: this result is no more available.");
  EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(AppSearchPanel, TheCommandShowsThePanelOfASavedApp) {
  InstallAppCommands();
  ASSERT_TRUE(host.Run("AppSearchDockViewAction"));
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppSearchDockPanel"));
  TAppModule *fresh = AppsModule().CreateApp(360, 640);
  AppsModule().SetCurrentApp(fresh);
  EXPECT_FALSE(host.Enabled("AppSearchDockViewAction"));
}

// The up and down keys in the search box drop its history list. The keys reach the box itself
// (it has the focus and hands them to its line edit), as they do when the user types.
TEST_F(AppSearchPanel, UpAndDownInTheSearchBoxDropItsHistory) {
  Search("setLanguage");
  Search("Greeting");
  ASSERT_GE(form->SearchComboBox->count(), 2);
  QWidget *window = form->window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, Mavorin::Test::kHangGuardMs));
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    form->SearchComboBox->setCurrentText("typed");
    QTest::keyClick(form->SearchComboBox, key);
    QWidget *popup = form->SearchComboBox->view()->window();
    EXPECT_TRUE(popup->isVisible()) << key;
    EXPECT_EQ(form->SearchComboBox->currentText(), "typed") << "the text stays until a choice";
    form->SearchComboBox->hidePopup();
  }
}
