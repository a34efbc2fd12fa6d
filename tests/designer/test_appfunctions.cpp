// The user functions panel: its dialogs' rules, new / rename / remove with their refusals, the
// body, description and arguments, the marks of every edit and the cached code it drops.
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/commands/appcommands.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"

#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <deque>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::Key;
using Mavorin::Test::Press;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::Retype;
using Mavorin::Test::Type;
using Mavorin::Test::WriteBytes;

namespace {

// Each test starts from an app saved as Fun.mvr, holding greet and then add with their arguments,
// with its cache folder made, the functions panel shown and both marks reset.
class AppFunctions : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    app = AppsModule().CreateApp(360, 640);
    dialogs.saveAnswers << folder.Path() + "Fun.mvr";
    ASSERT_TRUE(app->Save());
    // Made so that WriteCache can put files there, which later tests expect edits to delete.
    QDir().mkpath(app->CacheDirPath);
    // Added straight to the record before the panel is shown, so the panel lists them from the
    // start.
    AddFunction("greet", "return name;", "Greets", {{"name", "string", "Who"}});
    AddFunction("add", "return a + b;", "", {{"a", "number", "First"}, {"b", "number", "Second"}});
    panel = TAppFunctionsDockForm::ShowFor(*app);
    ASSERT_NE(panel, nullptr);
    app->SetIsModified(false);
    // Set true so ExpectMarked can see an edit turn it false.
    app->SetReloadCodeCompletion(true);
    messages.Shown.clear(); // the test setup ships no completion catalogue
  }

  void AddFunction(const QString &name, const QString &code, const QString &description,
                   const QList<QStringList> &arguments) {
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = name;
    function->Code = code;
    function->Description = description;
    for (const QStringList &row : arguments) {
      auto argument = std::make_unique<TAppFunctionArgument>();
      argument->Name = row[0];
      argument->AType = row[1];
      argument->Description = row[2];
      function->Arguments.push_back(std::move(argument));
    }
    app->AppFunctions.push_back(std::move(function));
  }

  // The modal dialogs coming up are answered in turn by these steps.
  void Answer(std::deque<std::function<void(QWidget *)>> steps) {
    pending = std::move(steps);
    auto *timer = new QTimer(panel);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      QWidget *dialog = QApplication::activeModalWidget();
      if (!dialog || dialog == lastDialog)
        return;
      lastDialog = dialog;
      captions << dialog->windowTitle();
      auto step = std::move(pending.front());
      // The step is taken off the queue before it runs, so an empty queue means every expected
      // dialog has been answered.
      pending.pop_front();
      step(dialog);
      if (pending.empty())
        timer->deleteLater();
    });
    timer->start();
  }
  // A name dialog answered with `name` (OK; stays open when refused, then Cancel).
  static std::function<void(QWidget *)> Name(const QString &name) {
    // Cancel runs only if OK left the form open after a refusal, so the panel call still returns
    // and the test carries on.
    return [name](QWidget *w) {
      auto *form = qobject_cast<TNewAppFunctionForm *>(w);
      ASSERT_NE(form, nullptr);
      Retype(form->FunctionNameEdit, name);
      Press(form->OkButton);
      if (form->isVisible())
        Press(form->CancelButton);
    };
  }
  static std::function<void(QWidget *)> Argument(const QString &name, const QString &type,
                                                 const QString &description) {
    // Presses OK without a Cancel fallback, so a refused value would leave the dialog open.
    return [=](QWidget *w) {
      auto *form = qobject_cast<TFunctionArgumentsForm *>(w);
      ASSERT_NE(form, nullptr);
      Retype(form->ArgumentNameEdit, name);
      Retype(form->ArgumentDescEdit, description);
      form->ArgumentTypeComboBox->setCurrentText(type);
      Press(form->OkButton);
    };
  }

  QString CacheFile(const QString &name) const {
    // CacheDirPath is used as ending in a separator: "add" gives <cache>add_function.js.
    return app->CacheDirPath + name + "_function.js";
  }
  void WriteCache(const QString &name) { Mavorin::Shared::WriteTextFile(CacheFile(name), "x"); }
  // Names in the list box's display order, which follows the panel's sorting and filter.
  QStringList Listed() const {
    QStringList names;
    for (int i = 0; i < panel->FunctionsListBox->count(); ++i)
      names << panel->FunctionsListBox->item(i)->text();
    return names;
  }
  // Each argument row as "name:type:description", from columns 0 to 2, the same form Stored gives.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < panel->ArgumentsListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *row = panel->ArgumentsListView->topLevelItem(i);
      rows << row->text(0) + ":" + row->text(1) + ":" + row->text(2);
    }
    return rows;
  }
  // Stored arguments of the named function in their kept order, or an empty list when no function
  // has that name.
  QStringList Stored(const QString &function) const {
    QStringList rows;
    for (const auto &f : app->AppFunctions)
      if (f->Name == function)
        for (const auto &a : f->Arguments)
          rows << a->Name + ":" + a->AType + ":" + a->Description;
    return rows;
  }
  // Every name of `refused`, typed into `edit` and offered with `ok`, leaves `form` open; then
  // `accepted` is offered.
  static void OfferNames(QWidget *form, QLineEdit *edit, QPushButton *ok,
                         std::initializer_list<const char *> refused, const char *accepted) {
    // Each refused name must leave the form visible; the accepted name then ends the dialog.
    for (const char *name : refused) {
      Retype(edit, name);
      Press(ok);
      ASSERT_TRUE(form->isVisible()) << name;
    }
    Retype(edit, accepted);
    Press(ok);
  }
  QStringList Warnings() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  void Select(const QString &name) {
    // value(0) gives null when no item matches, which leaves nothing selected.
    panel->FunctionsListBox->setCurrentItem(
        panel->FunctionsListBox->findItems(name, Qt::MatchExactly).value(0));
  }
  void ExpectMarked() const {
    // An edit must both mark the app modified and clear the completion reload flag the setup set
    // to true.
    EXPECT_TRUE(app->IsModified());
    EXPECT_FALSE(app->ReloadCodeCompletion());
  }

  Mavorin::Test::TempDir folder;
  TAppModule *app = nullptr;
  TAppFunctionsDockForm *panel = nullptr;
  std::deque<std::function<void(QWidget *)>> pending;
  QPointer<QWidget> lastDialog;
  QStringList captions;
};

TEST(AppFunctionDialogs, OkFollowsTheNameAndDescriptionRules) {
  // Home is kept in a temporary place for the two dialogs built here.
  Mavorin::Test::TempHome home;
  TNewAppFunctionForm names(nullptr);
  TFunctionArgumentsForm arguments;
  const struct {
    const char *name;
    bool valid;
  } cases[] = {{"_x", true}, {"a1", true},   {"é", true},   {" a1 ", true},
               {"1a", false}, {"a.b", false}, {"a-b", false}, {"", false}};
  for (const auto &c : cases) {
    names.FunctionNameEdit->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(names.OkButton->isEnabled(), c.valid) << c.name;
    arguments.ArgumentDescEdit->setText("Some text");
    arguments.ArgumentNameEdit->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(arguments.OkButton->isEnabled(), c.valid) << c.name;
  }
  EXPECT_EQ(arguments.ArgumentTypeComboBox->currentText(), "string");
  // A description of only spaces counts as empty, so OK is off.
  arguments.ArgumentDescEdit->setText("   ");
  EXPECT_FALSE(arguments.OkButton->isEnabled());
  arguments.ArgumentDescEdit->setText("Who");
  // A blank type also keeps OK off.
  arguments.ArgumentTypeComboBox->setCurrentText(" ");
  EXPECT_FALSE(arguments.OkButton->isEnabled());
}

TEST_F(AppFunctions, TheCommandShowsTheSortedListAndSelectingIsNoEdit) {
  InstallAppCommands();
  TAppModule *unsaved = AppsModule().CreateApp(360, 640);
  AppsModule().SetCurrentApp(unsaved);
  // The command needs a saved app, so it is off while the unsaved one is current.
  EXPECT_FALSE(host.Enabled("ShowAppFunctionsManagerAction"));
  unsaved->CloseWithoutQuery();
  AppsModule().SetCurrentApp(app);
  ASSERT_TRUE(host.Run("ShowAppFunctionsManagerAction"));
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppFunctionsDockPanel"));
  // Listed by name, not by order added: greet was added first. The first entry, add, is the one
  // shown.
  EXPECT_EQ(Listed(), QStringList({"add", "greet"}));
  EXPECT_EQ(panel->CodeEditor->Text(), "return a + b;");
  EXPECT_EQ(Rows(), QStringList({"a:number:First", "b:number:Second"}));
  Select("greet");
  EXPECT_EQ(panel->CodeEditor->Text(), "return name;");
  EXPECT_EQ(panel->FunctionDescriptionMemo->toPlainText(), "Greets");
  EXPECT_EQ(Rows(), QStringList({"name:string:Who"}));
  // The filter ignores letter case and surrounding spaces: " GRE " keeps greet.
  panel->FilterEdit->setText(" GRE ");
  EXPECT_EQ(Listed(), QStringList({"greet"}));
  Key(panel->FilterEdit, Qt::Key_Escape);
  // After Escape in the filter, add is the selected name again.
  EXPECT_EQ(panel->SelectedName(), "add");
  // Showing, selecting and filtering leave the app unmodified.
  EXPECT_FALSE(app->IsModified());
}

TEST_F(AppFunctions, NewRefusesAnExactNameButTakesOneInOtherCase) {
  Answer({[](QWidget *w) {
    auto *form = qobject_cast<TNewAppFunctionForm *>(w);
    // The exact name "greet" is refused; "Greet" differs only in case and is taken.
    OfferNames(form, form->FunctionNameEdit, form->OkButton, {"greet"}, "Greet");
  }});
  panel->NewFunction();
  EXPECT_EQ(Warnings(), QStringList({"There is an existing app function with the specified name"}));
  EXPECT_EQ(app->AppFunctions.size(), 3u);
  EXPECT_TRUE(Listed().contains("Greet"));
  EXPECT_EQ(panel->SelectedName(), "Greet");
  ExpectMarked();
}

// A name the app object holds already (its data, its computed `app`, the runtime's methods,
// anything starting with "_") is refused by the new and the rename dialogs alike.
TEST_F(AppFunctions, NewAndRenameRefuseTheAppsOwnMembers) {
  Answer({[](QWidget *w) {
    auto *form = qobject_cast<TNewAppFunctionForm *>(w);
    OfferNames(form, form->FunctionNameEdit, form->OkButton,
               {"showView", "name", "app", "_helper", "__proto__"}, "showViews");
  }});
  panel->NewFunction();
  // One warning per refused name, in the order they were offered.
  EXPECT_EQ(Warnings(), QStringList({"\"showView\" is a reserved name.",
                                     "\"name\" is a reserved name.", "\"app\" is a reserved name.",
                                     "\"_helper\" is a reserved name.",
                                     "\"__proto__\" is a reserved name."}));
  EXPECT_TRUE(Listed().contains("showViews"));
  messages.Shown.clear();
  Select("greet");
  // Name presses Cancel after the refusal, so greet keeps its name.
  Answer({Name("resource")});
  panel->RenameFunction();
  EXPECT_EQ(Warnings(), QStringList({"\"resource\" is a reserved name."}));
  EXPECT_TRUE(Listed().contains("greet"));
  EXPECT_FALSE(Listed().contains("resource"));
}

TEST_F(AppFunctions, RenameRefusesItsOwnNameInAnyCaseAndDropsTheOldCache) {
  WriteCache("greet");
  WriteCache("add");
  Select("greet");
  Answer({[](QWidget *w) {
             auto *form = qobject_cast<TNewAppFunctionForm *>(w);
             // The rename dialog opens with the current name filled in.
             EXPECT_EQ(form->FunctionNameEdit->text(), "greet");
             Press(form->OkButton); // the unchanged name
             ASSERT_TRUE(form->isVisible());
             // In any letter case the name is refused, with its own message, unlike the unchanged
             // name.
             Retype(form->FunctionNameEdit, "GREET");
             Press(form->OkButton);
           },
           Name("hello")});
  panel->RenameFunction();
  EXPECT_EQ(captions.value(0), "Rename \"greet\" function");
  EXPECT_EQ(Warnings(), QStringList({"There is an existing app function with the specified name",
                                     "The app \"GREET\" function already exists."}));
  EXPECT_EQ(Listed(), QStringList({"add", "hello"}));
  // The renamed function keeps its place in the record, first, and its arguments.
  EXPECT_EQ(app->AppFunctions.front()->Name, "hello");
  EXPECT_EQ(Stored("hello"), QStringList({"name:string:Who"}));
  // The old name's cache file goes; the other function's stays.
  EXPECT_FALSE(QFile::exists(CacheFile("greet")));
  EXPECT_TRUE(QFile::exists(CacheFile("add")));
  ExpectMarked();
}

TEST_F(AppFunctions, BodyAndDescriptionEditsAreStored) {
  WriteCache("add");
  panel->CodeEditor->Editor()->setFocus();
  // Moves the caret to the end, so the typed text is appended to the body.
  panel->CodeEditor->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  Type(panel->CodeEditor->Editor(), " x");
  EXPECT_EQ(app->AppFunctions.back()->Code, "return a + b; x");
  // Any body edit drops the function's cached code.
  EXPECT_FALSE(QFile::exists(CacheFile("add")));
  ExpectMarked();
  // A paste (no key) reaches the record too.
  panel->FunctionDescriptionMemo->insertPlainText("Adds two numbers");
  EXPECT_EQ(app->AppFunctions.back()->Description, "Adds two numbers");
  panel->FunctionDescriptionMemo->setPlainText(QString(1200, 'x'));
  // Longer text is cut to 1000 characters: 1200 typed, 1000 stored.
  EXPECT_EQ(app->AppFunctions.back()->Description.size(), 1000);
}

TEST_F(AppFunctions, EditsWithNothingSelectedAreIgnored) {
  // The filter matches nothing, which empties the list and so leaves no function selected.
  panel->FilterEdit->setText("nothing matches");
  ASSERT_TRUE(panel->SelectedName().isEmpty());
  panel->FunctionDescriptionMemo->insertPlainText("lost");
  panel->CodeEditor->Editor()->insert("x");
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(panel->NewArgumentAction->isEnabled());
}

// An argument named as a reserved word, or as the variables the function's body declares, is
// refused and the dialog stays open.
TEST_F(AppFunctions, ArgumentsRefuseNamesTheFunctionCannotTake) {
  Select("add");
  Answer({[](QWidget *w) {
    auto *form = qobject_cast<TFunctionArgumentsForm *>(w);
    ASSERT_NE(form, nullptr);
    Retype(form->ArgumentDescEdit, "Some");
    // The description is set first, because OK stays off while it is blank. viewName is stored
    // with the default type "string", since the type is never chosen.
    OfferNames(form, form->ArgumentNameEdit, form->OkButton, {"class", "view", "dialogs"},
               "viewName");
  }});
  panel->NewArgument();
  EXPECT_EQ(Warnings(), QStringList({"\"class\" is a reserved name.", "\"view\" is a reserved name.",
                                     "\"dialogs\" is a reserved name."}));
  EXPECT_EQ(Stored("add"),
            QStringList({"a:number:First", "b:number:Second", "viewName:string:Some"}));
}

TEST_F(AppFunctions, ArgumentsAreAddedEditedMovedAndRemoved) {
  Select("add");
  WriteCache("add");
  Answer({Argument("c", "array", "Third")});
  panel->NewArgument();
  // The dialog's caption names the function the argument is for.
  EXPECT_EQ(captions.value(0), "New \"add\" argument");
  EXPECT_EQ(Stored("add"), QStringList({"a:number:First", "b:number:Second", "c:array:Third"}));
  EXPECT_FALSE(QFile::exists(CacheFile("add")));
  ExpectMarked();

  // Moving: the stored order follows, also after selecting another function and back.
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(2));
  // The bottom row cannot move down.
  EXPECT_FALSE(panel->MoveArgDownAction->isEnabled());
  panel->MoveArgUpAction->trigger();
  EXPECT_EQ(Stored("add"), QStringList({"a:number:First", "c:array:Third", "b:number:Second"}));
  Select("greet");
  Select("add");
  // Reselecting rebuilds the rows from the stored list, so a move that changed only the view would
  // show here.
  EXPECT_EQ(Rows(), Stored("add"));

  // An edit to the name of another argument keeps the row's own name.
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(0));
  // "b" belongs to another argument, so the row keeps its name "a", while the type and description
  // still change.
  Answer({Argument("b", "mixed", "Any")});
  panel->EditArgument();
  EXPECT_EQ(Stored("add"), QStringList({"a:mixed:Any", "c:array:Third", "b:number:Second"}));
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(1));
  Answer({Argument("d", "object", "Fourth")});
  panel->EditArgument();
  EXPECT_EQ(Stored("add"), QStringList({"a:mixed:Any", "d:object:Fourth", "b:number:Second"}));

  WriteCache("add");
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(0));
  // Removing an argument drops the cache again, just as adding does.
  panel->RemoveArgumentAction->trigger();
  EXPECT_EQ(Stored("add"), QStringList({"d:object:Fourth", "b:number:Second"}));
  EXPECT_FALSE(QFile::exists(CacheFile("add")));
}

// Elements a later version wrote on the arguments stay with the arguments they belong to through
// the panel's edits; a removed argument takes its own along.
TEST_F(AppFunctions, ArgumentEditsKeepTheElementsTheArgumentsHoldBeyondThisVersion) {
  ASSERT_TRUE(app->Save());
  const QString path = app->FilePath;
  QByteArray bytes = ReadBytes(path);
  // Inserts text right after the first occurrence of the anchor, failing the test when the anchor
  // is missing.
  const auto insertAfter = [&](const QByteArray &anchor, const QByteArray &text) {
    const int at = bytes.indexOf(anchor);
    ASSERT_GE(at, 0) << anchor.toStdString();
    bytes.insert(at + anchor.size(), text);
  };
  insertAfter("<Name>a</Name>", "<Later1>on a</Later1>");
  insertAfter("<Name>b</Name>", "<Later2>on b</Later2>");
  insertAfter("<Arguments>", "<Later3>on the list</Later3>"); // greet's, the first function
  WriteBytes(path, bytes);
  app->CloseWithoutQuery();
  app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  panel = TAppFunctionsDockForm::ShowFor(*app);
  ASSERT_NE(panel, nullptr);

  // In add, b (row 1) becomes c, d is appended, c moves above a, and then a (now row 1) is
  // removed, leaving c and d.
  Select("add");
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(1));
  Answer({Argument("c", "mixed", "Any")});
  panel->EditArgument();
  Answer({Argument("d", "array", "Fourth")});
  panel->NewArgument();
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(1));
  panel->MoveArgUpAction->trigger();
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(1));
  panel->RemoveArgumentAction->trigger();
  ASSERT_EQ(Stored("add"), QStringList({"c:mixed:Any", "d:array:Fourth"}));
  Select("greet");
  panel->ArgumentsListView->setCurrentItem(panel->ArgumentsListView->topLevelItem(0));
  Answer({Argument("who", "string", "Who")});
  panel->EditArgument();
  ASSERT_EQ(Stored("greet"), QStringList({"who:string:Who"}));
  ASSERT_TRUE(app->Save());

  const QByteArray saved = ReadBytes(path);
  // The slice runs from an argument's name to its next closing tag, or is empty when the name is
  // not saved.
  const auto argument = [&](const QByteArray &name) {
    const int from = saved.indexOf("<Name>" + name + "</Name>");
    return from < 0 ? QByteArray() : saved.mid(from, saved.indexOf("</Argument>", from) - from);
  };
  // Later2 was written after b's name, so it stays inside the argument b became.
  EXPECT_TRUE(argument("c").contains("<Later2>on b</Later2>")) << saved.toStdString();
  EXPECT_FALSE(argument("d").contains("Later")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("Later1")) << "the removed argument's own element went with it";
  // The element on greet's argument list survives renaming that list's argument.
  EXPECT_TRUE(saved.contains("<Later3>on the list</Later3>")) << saved.toStdString();
  // The element's name appears in both its opening and its closing tag, so a count of two means a
  // single element.
  EXPECT_EQ(saved.count("Later2"), 2) << saved.toStdString(); // once, opening and closing tag
}

TEST_F(AppFunctions, RemoveAsksAndDropsTheCache) {
  WriteCache("add");
  // The confirmation is declined, so nothing goes and the app stays unmodified. The only message
  // shown has No as its default button.
  messages.Answers << mrNo;
  panel->RemoveFunction();
  EXPECT_EQ(app->AppFunctions.size(), 2u);
  EXPECT_FALSE(app->IsModified());
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbNo);
  messages.Answers << mrYes;
  // add is selected when the panel shows, so it is removed and greet, the remaining function, is
  // shown.
  panel->RemoveFunction();
  EXPECT_EQ(Listed(), QStringList({"greet"}));
  EXPECT_EQ(panel->CodeEditor->Text(), "return name;");
  EXPECT_FALSE(QFile::exists(CacheFile("add")));
  ExpectMarked();
}

} // namespace
