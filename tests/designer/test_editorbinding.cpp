// Editors bound to their objects. Two editors open on one stored text (the events document, the
// app search's result editor, the functions panel, the languages panel), the first types, a road
// runs (nothing more, a rename, a rename whose old name another object then takes, a delete, a
// delete brought back by Undo), the second types, the first types again and the second presses
// Undo. Each editor follows its object, not its name, shows what the other stored, and takes no
// typing once its object is gone; the stored texts hold exactly what was typed into them.
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apptext/applanguagesdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/codedocs/controleventsform.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/editor/completionpopup.h"
#include "designer/editor/confirmreplaceform.h"
#include "designer/panels/appmaindockform.h"
#include "designer/viewdesignerhelpers.h"
#include "shared/appplugins.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Mavorin::Designtime;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TAppPluginsModule;

namespace {

// The stored text both editors of a row edit, each with a neighbour of its kind that takes its
// old name in the roads "rename, old name reused" and "delete, old name reused".
enum class TSubject { AppEvent, ViewEvent, ControlEvent, PluginEvent, Function, Translation };
enum class TEditor { None, EventsDocument, SearchResult, FunctionsPanel, LanguagesPanel };
enum class TRoad { Typing, Rename, RenameReused, Delete, DeleteUndo };

const char *SubjectName(TSubject subject) {
  switch (subject) {
  case TSubject::AppEvent: return "the app's Mounted event";
  case TSubject::ViewEvent: return "the view Second's Show event";
  case TSubject::ControlEvent: return "GoSecond's Click event";
  case TSubject::PluginEvent: return "the plug-in control dial1's onClick event";
  case TSubject::Function: return "the function twice";
  case TSubject::Translation: return "Greeting's Spanish text";
  }
  return "";
}

const char *EditorName(TEditor editor) {
  switch (editor) {
  case TEditor::None: return "-";
  case TEditor::EventsDocument: return "events document";
  case TEditor::SearchResult: return "search result editor";
  case TEditor::FunctionsPanel: return "functions panel";
  case TEditor::LanguagesPanel: return "languages panel";
  }
  return "";
}

const char *RoadName(TRoad road) {
  switch (road) {
  case TRoad::Typing: return "typing";
  case TRoad::Rename: return "rename";
  case TRoad::RenameReused: return "rename, old name reused";
  case TRoad::Delete: return "delete, old name reused";
  case TRoad::DeleteUndo: return "delete, Undo";
  }
  return "";
}

struct TRow {
  TSubject Subject;
  TEditor A, B;
  TRoad Road;
  bool AFirst;
};

// Every row of the table: each subject with its editors, over the roads its object has, in both
// orders (one order where there is one editor).
std::vector<TRow> Rows() {
  struct TKind {
    TSubject Subject;
    TEditor A, B;
    std::vector<TRoad> Roads;
  };
  const std::vector<TRoad> all = {TRoad::Typing, TRoad::Rename, TRoad::RenameReused, TRoad::Delete,
                                  TRoad::DeleteUndo};
  const TKind kinds[] = {
      {TSubject::AppEvent, TEditor::EventsDocument, TEditor::SearchResult,
       {TRoad::Typing, TRoad::Rename}},
      {TSubject::ViewEvent, TEditor::EventsDocument, TEditor::SearchResult,
       {TRoad::Typing, TRoad::Rename, TRoad::RenameReused, TRoad::Delete}},
      {TSubject::ControlEvent, TEditor::EventsDocument, TEditor::SearchResult, all},
      {TSubject::PluginEvent, TEditor::EventsDocument, TEditor::SearchResult, all},
      {TSubject::Function, TEditor::FunctionsPanel, TEditor::SearchResult,
       {TRoad::Typing, TRoad::Rename, TRoad::RenameReused, TRoad::Delete}},
      {TSubject::Translation, TEditor::LanguagesPanel, TEditor::None, all},
  };
  std::vector<TRow> rows;
  for (const TKind &kind : kinds)
    for (const TRoad road : kind.Roads)
      for (const bool aFirst : {true, false})
        if (aFirst || kind.B != TEditor::None)
          rows.push_back({kind.Subject, kind.A, kind.B, road, aFirst});
  return rows;
}

class EditorBinding : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    plugins = std::make_unique<TAppPluginsModule>(Mavorin::Test::FixturePath("plugins/tree"));
    Mavorin::Shared::AppPluginsModule = plugins.get();
    host.site.resize(1500, 950);
    host.site.show();
  }
  void TearDown() override {
    TDocumentsTest::TearDown();
    Mavorin::Shared::AppPluginsModule = nullptr;
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }

  // A fresh copy of Hello: the app's Mounted event, Second's and About's Show events, the
  // plug-in controls dial1 and dial2, and the functions twice and thrice hold marked code.
  void OpenApp(const QString &folder) {
    FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages.Shown.clear();
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", folder));
    ASSERT_NE(app, nullptr);
    dock = TAppMainDockForm::Of(app);
    app->SetPropValue("EventOnMounted", "mark_app();");
    app->GetViewByName("Second")->SetPropValue("EventOnShow", "mark_view();");
    app->GetViewByName("About")->SetPropValue("EventOnShow", "other_view();");
    TAppViewDesignerModule *main = app->GetViewByName("Main");
    main->GetControlByName("GoSecond")->SetPropValue("EventOnClick", "mark_control();");
    const QString component = TAppPlugin::MakeComponentID(
        TAppPlugin::MakePluginID("Acme", "Gauge"), "AcmeGaugeDial");
    for (const char *name : {"dial1", "dial2"}) {
      auto made = TRoleFactory::Create(TPluginVisualControl::ControlRole, main,
                                       QRect(0, 0, 360, 640), component);
      made->SetName(name);
      made->SetBounds(10, 400, 100, 50);
      auto *plugin = static_cast<TPluginControl *>(main->AddControl(std::move(made)));
      plugin->SetCompEventCode("onClick",
                               QString(name) == "dial1" ? "mark_plugin();" : "other_plugin();");
    }
    for (const char *name : {"twice", "thrice"})
      app->EditAppData({TAppDataPart::Functions, name, {}, {}}, [&] {
        auto function = std::make_unique<TAppFunctionDefinition>();
        function->Name = name;
        function->Code = QString(name) == "twice" ? "mark_function();" : "other_function();";
        app->AppFunctions.push_back(std::move(function));
        return true;
      });
    dock->window()->show();
  }

  TAppViewDesignerModule *View(const QString &name) const { return app->GetViewByName(name); }
  TDesignControl *Control(const QString &name) const {
    return app->GetControlByName("Main", name);
  }
  TAppFunctionDefinition *Function(const QString &name) const {
    for (const auto &function : app->AppFunctions)
      if (function->Name == name)
        return function.get();
    return nullptr;
  }

  // Every JavaScript and translated text of the app, each named by where it is stored.
  QMap<QString, QString> AllTexts() const {
    QMap<QString, QString> texts;
    for (const QString &event : app->EventPropNames())
      texts["app " + event] = app->GetPropText(event);
    for (const auto &function : app->AppFunctions)
      texts["function " + function->Name] = function->Code;
    for (const auto &view : app->ViewsList) {
      auto *v = static_cast<TAppViewDesignerModule *>(view.get());
      for (const QString &event : v->EventPropNames())
        texts[v->Name + " " + event] = v->GetPropText(event);
      for (const QString &name : v->GetControlsNames()) {
        TDesignControl *control = v->GetControlByName(name);
        const QString where = v->Name + " " + name + " ";
        if (auto *plugin = dynamic_cast<TPluginControl *>(control)) {
          QStringList events;
          plugin->GetCompEventsNames(events);
          for (const QString &event : events)
            texts[where + event] = plugin->GetCompEventCode(event);
        } else {
          for (const QString &event : control->EventPropNames())
            texts[where + event] = control->GetPropText(event);
        }
        QStringList keys;
        control->GetTranslatableProps(keys);
        for (const QString &key : keys)
          texts[where + "es " + key] = control->GetLanguageProperty("es", key, QString());
      }
    }
    return texts;
  }

  // ---- the subject and its road -----------------------------------------------------------

  // Where the subject's text is stored now (as AllTexts names it): its object as it is called
  // after the road.
  QString SubjectKey(TSubject subject) const {
    switch (subject) {
    case TSubject::AppEvent: return "app EventOnMounted";
    case TSubject::ViewEvent: return subjectName_ + " EventOnShow";
    case TSubject::ControlEvent: return "Main " + subjectName_ + " EventOnClick";
    case TSubject::PluginEvent: return "Main " + subjectName_ + " onClick";
    case TSubject::Function: return "function " + subjectName_;
    case TSubject::Translation: return "Main " + subjectName_ + " es text";
    }
    return {};
  }

  void Rename(TSubject subject, const QString &from, const QString &to) {
    switch (subject) {
    case TSubject::AppEvent:
      app->SetAppName(to);
      break;
    case TSubject::ViewEvent:
      View(from)->SetPropText("Name", to);
      break;
    case TSubject::ControlEvent:
    case TSubject::PluginEvent:
    case TSubject::Translation:
      Control(from)->SetPropText("Name", to); // as the Properties panel does
      break;
    case TSubject::Function:
      // As the functions panel renames it.
      app->EditAppData({TAppDataPart::Functions, to, {}, from}, [&] {
        Function(from)->Name = to;
        return true;
      });
      break;
    }
  }

  void Delete(TSubject subject, const QString &name) {
    switch (subject) {
    case TSubject::ViewEvent:
      app->RemoveViewByName(name);
      break;
    case TSubject::Function:
      app->EditAppData({TAppDataPart::Functions, name, {}, {}}, [&] {
        return std::erase_if(app->AppFunctions, [&](const auto &f) { return f->Name == name; }) > 0;
      });
      break;
    default: {
      // The designer's Remove command on the selected control.
      designer = Mavorin::Test::OpenDesigner(app, "Main");
      designer->Surface()->SetSelection({Control(name)});
      designer->UpdateActions();
      designer->Action("RemoveSelectedAction")->trigger();
      ASSERT_EQ(Control(name), nullptr);
      break;
    }
    }
  }

  void Undo() {
    designer->Surface()->ClearSelection();
    designer->UpdateActions();
    ASSERT_TRUE(designer->Action("UndoAction")->isEnabled());
    designer->Action("UndoAction")->trigger();
  }

  // The neighbour that takes the subject's old name in the road "rename, old name reused".
  static QString Neighbour(TSubject subject) {
    switch (subject) {
    case TSubject::ViewEvent: return "About";
    case TSubject::ControlEvent: return "OpenAbout";
    case TSubject::PluginEvent: return "dial2";
    case TSubject::Function: return "thrice";
    case TSubject::Translation: return "SayHello";
    default: return {};
    }
  }
  static QString FirstName(TSubject subject) {
    switch (subject) {
    case TSubject::AppEvent: return "Hello";
    case TSubject::ViewEvent: return "Second";
    case TSubject::ControlEvent: return "GoSecond";
    case TSubject::PluginEvent: return "dial1";
    case TSubject::Function: return "twice";
    case TSubject::Translation: return "Greeting";
    }
    return {};
  }

  // ---- the editors ------------------------------------------------------------------------

  // One open editor: what it shows and whether it takes keys, as the user sees it.
  struct TOpen {
    TEditor Kind = TEditor::None;
    QPointer<QWidget> Document;       // the events document
    QPointer<QsciScintilla> Scintilla; // the editing widget
    // Brings it in front as the user does before typing; false when the subject is not there
    // to pick.
    std::function<bool()> Enter;
  };

  TOpen OpenEditor(TEditor kind, TSubject subject) {
    TOpen open;
    open.Kind = kind;
    switch (kind) {
    case TEditor::EventsDocument: {
      TPropertyHost *object = nullptr;
      QString event;
      switch (subject) {
      case TSubject::AppEvent: object = app; event = "Mounted"; break;
      case TSubject::ViewEvent: object = View("Second"); event = "Show"; break;
      case TSubject::ControlEvent: object = Control("GoSecond"); event = "Click"; break;
      default: object = Control("dial1"); event = "onClick"; break;
      }
      app->ShowControlCode(object);
      auto *document = static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
      TControlEventsForm *form = document->ControlEventsForm();
      QTabBar *tabs = form->EventsTabs();
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == event)
          form->SelectEvent(i);
      open.Document = document;
      open.Scintilla = form->CodeEditorForm()->Editor();
      open.Enter = [this, document = open.Document] {
        if (document)
          dock->AppDockSite()->setCurrentWidget(document);
        return true;
      };
      break;
    }
    case TEditor::SearchResult: {
      const char *query = subject == TSubject::AppEvent       ? "mark_app"
                          : subject == TSubject::ViewEvent    ? "mark_view"
                          : subject == TSubject::ControlEvent ? "mark_control"
                          : subject == TSubject::PluginEvent  ? "mark_plugin"
                                                              : "mark_function";
      dock->ShowDocumentPanel("AppSearchDockPanel");
      TAppSearchDockForm *form = dock->SearchForm();
      form->SearchComboBox->setCurrentText(query);
      form->SearchButtonClick();
      EXPECT_TRUE(QTest::qWaitFor([form] { return !form->IsSearching(); }, Mavorin::Test::kHangGuardMs));
      EXPECT_EQ(form->ResultsListBox->count(), 1) << query;
      open.Scintilla = form->CodeEditor()->Editor();
      open.Enter = [this] {
        dock->ShowDocumentPanel("AppSearchDockPanel");
        return true;
      };
      break;
    }
    case TEditor::FunctionsPanel: {
      TAppFunctionsDockForm *form = TAppFunctionsDockForm::ShowFor(*app);
      open.Scintilla = form->CodeEditor->Editor();
      // Entering the panel lists the functions again; the user picks the subject's row.
      open.Enter = [this, form] {
        dock->ShowDocumentPanel("AppFunctionsDockPanel");
        const auto rows = form->FunctionsListBox->findItems(subjectName_, Qt::MatchExactly);
        if (rows.isEmpty())
          return false;
        form->FunctionsListBox->setCurrentItem(rows.first());
        return true;
      };
      open.Enter();
      break;
    }
    case TEditor::LanguagesPanel: {
      dock->ShowDocumentPanel("AppLanguagesDockPanel");
      TAppLanguagesDockForm *form = dock->LanguagesForm();
      form->SelectDocument("Main");
      form->SelectControl(
          form->ControlsListBox->row(form->ControlsListBox->findItems("Greeting", Qt::MatchExactly)
                                         .value(0)));
      form->SelectProperty(form->PropertiesListBox->row(
          form->PropertiesListBox->findItems("text", Qt::MatchExactly).value(0)));
      open.Scintilla = form->TranslationEditor;
      // It stays in front: the rename comes from the Properties panel beside it.
      open.Enter = [] { return true; };
      break;
    }
    case TEditor::None:
      break;
    }
    return open;
  }

  static bool IsOpen(const TOpen &open) {
    return open.Kind != TEditor::None && open.Scintilla &&
           (open.Kind != TEditor::EventsDocument || open.Document);
  }
  // What the editor's label says.
  QString Label(const TOpen &open) const {
    switch (open.Kind) {
    case TEditor::SearchResult: return dock->SearchForm()->SearchResultLabel->text();
    case TEditor::LanguagesPanel: return dock->LanguagesForm()->TranslationLabel->text();
    default: return {};
    }
  }
  // Whether the editor is there to type into: open, and taking keys.
  static bool Takes(const TOpen &open) {
    return IsOpen(open) && !open.Scintilla->isReadOnly();
  }

  // Types `text` at the end of the editor, as keys. True when the editor took it.
  bool Type(const TOpen &open, const QString &text) {
    if (!IsOpen(open) || !open.Enter())
      return false;
    QsciScintilla *editor = open.Scintilla;
    if (editor->isReadOnly()) {
      QTest::keyClicks(editor, text); // keys pressed all the same: nothing may come of them
      return false;
    }
    editor->setFocus();
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor, text);
    return true;
  }

  std::unique_ptr<TAppPluginsModule> plugins;
  TAppModule *app = nullptr;
  TAppMainDockForm *dock = nullptr;
  TViewDesignerForm *designer = nullptr;
  QString subjectName_;
};

} // namespace

TEST_F(EditorBinding, EachEditorStoresIntoItsOwnObjectAndShowsWhatTheOtherStored) {
  Mavorin::Test::TempDir dir;
  int number = 0;
  for (const TRow &row : Rows()) {
    SCOPED_TRACE(std::string(SubjectName(row.Subject)) + ", " + EditorName(row.A) + " + " +
                 EditorName(row.B) + ", " + RoadName(row.Road) + ", " +
                 EditorName(row.AFirst ? row.A : row.B) + " first");
    OpenApp(dir.Path() + QString::number(number++));
    if (HasFatalFailure())
      return;
    subjectName_ = FirstName(row.Subject);
    const QString original = AllTexts().value(SubjectKey(row.Subject));
    ASSERT_FALSE(original.isEmpty()) << SubjectKey(row.Subject).toStdString();

    TOpen editors[2] = {OpenEditor(row.A, row.Subject), OpenEditor(row.B, row.Subject)};
    TOpen &typesFirst = row.AFirst ? editors[0] : editors[1];
    TOpen &typesSecond = row.AFirst ? editors[1] : editors[0];
    for (const TOpen &editor : editors) {
      if (editor.Kind != TEditor::None) {
        ASSERT_TRUE(Takes(editor)) << EditorName(editor.Kind);
        ASSERT_EQ(editor.Scintilla->text(), original) << EditorName(editor.Kind);
      }
    }

    // What the subject should hold.
    QString expected = original;
    bool gone = false;
    const auto type = [&](TOpen &editor, const QString &text) {
      if (editor.Kind == TEditor::None)
        return false;
      // The functions panel lists the functions there are: a removed one cannot be picked.
      if (gone && editor.Kind == TEditor::FunctionsPanel)
        return false;
      const bool taken = Type(editor, text);
      // Only an events document may close with its object (and stays closed after Undo).
      const bool mayClose =
          row.Road == TRoad::DeleteUndo && editor.Kind == TEditor::EventsDocument;
      if (!gone && !mayClose) {
        EXPECT_TRUE(taken) << EditorName(editor.Kind) << " takes no keys";
      }
      EXPECT_FALSE(taken && gone) << EditorName(editor.Kind) << " took keys for a removed object";
      if (taken && !gone)
        expected += text;
      return taken;
    };

    type(typesFirst, " //E1");
    QString neighbourKey;
    QString neighbourText;
    switch (row.Road) {
    case TRoad::Typing:
      break;
    case TRoad::Rename:
      Rename(row.Subject, subjectName_, subjectName_ + "X");
      subjectName_ += "X";
      break;
    case TRoad::RenameReused: {
      const QString old = subjectName_;
      Rename(row.Subject, old, old + "X");
      subjectName_ = old + "X";
      Rename(row.Subject, Neighbour(row.Subject), old);
      // The neighbour, now under the subject's old name, keeps its own text.
      neighbourKey = SubjectKey(row.Subject).replace(subjectName_, old);
      neighbourText = AllTexts().value(neighbourKey);
      ASSERT_FALSE(neighbourText.isEmpty()) << neighbourKey.toStdString();
      ASSERT_FALSE(neighbourText.contains("mark_")) << neighbourKey.toStdString();
      break;
    }
    case TRoad::Delete:
      Delete(row.Subject, subjectName_);
      gone = true;
      // Another object takes the removed one's name: the editors stay without an object.
      Rename(row.Subject, Neighbour(row.Subject), subjectName_);
      neighbourKey = SubjectKey(row.Subject);
      neighbourText = AllTexts().value(neighbourKey);
      ASSERT_FALSE(neighbourText.isEmpty()) << neighbourKey.toStdString();
      break;
    case TRoad::DeleteUndo:
      Delete(row.Subject, subjectName_);
      // Keys pressed meanwhile store nothing, and the editor is not left deaf afterwards.
      gone = true;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      for (const TOpen &editor : editors) {
        if (IsOpen(editor)) {
          EXPECT_TRUE(Label(editor).contains("was removed")) << Label(editor).toStdString();
        }
      }
      type(typesFirst, " //E0");
      type(typesSecond, " //E0");
      gone = false;
      Undo();
      ASSERT_NE(Control(subjectName_), nullptr) << "brought back under its name";
      for (const TOpen &editor : editors) {
        EXPECT_FALSE(Label(editor).contains("was removed")) << Label(editor).toStdString();
      }
      break;
    }
    // A closed document goes, as the event loop frees it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    type(typesSecond, " //E2");
    const bool firstTypedLast = type(typesFirst, " //E3");
    // Undo in the second editor takes back nothing the first one stored since.
    if (IsOpen(typesSecond) && firstTypedLast) {
      typesSecond.Enter();
      QTest::keyClick(typesSecond.Scintilla, Qt::Key_Z, Qt::ControlModifier);
    }

    const QMap<QString, QString> after = AllTexts();
    if (gone) {
      // Closed or taking no keys; the functions panel lists the functions there are instead.
      for (const TOpen &editor : editors) {
        EXPECT_FALSE(Takes(editor) && editor.Kind != TEditor::FunctionsPanel)
            << EditorName(editor.Kind) << " takes keys, its object gone";
        if (IsOpen(editor) && editor.Kind != TEditor::FunctionsPanel &&
            editor.Kind != TEditor::EventsDocument) {
          EXPECT_TRUE(Label(editor).contains("was removed")) << Label(editor).toStdString();
        }
        if (editor.Kind == TEditor::FunctionsPanel) {
          EXPECT_FALSE(editor.Scintilla->text().contains("mark_"))
              << "the functions panel shows a removed function";
        }
      }
    } else {
      EXPECT_EQ(after.value(SubjectKey(row.Subject)), expected)
          << SubjectKey(row.Subject).toStdString();
      // Each open editor shows what is stored.
      for (const TOpen &editor : editors) {
        if (IsOpen(editor)) {
          EXPECT_EQ(editor.Scintilla->text(), expected) << EditorName(editor.Kind);
        }
      }
    }
    if (!neighbourKey.isEmpty()) {
      EXPECT_EQ(after.value(neighbourKey), neighbourText) << neighbourKey.toStdString();
    }
    // No typed text anywhere else (after a delete: nowhere).
    for (auto it = after.begin(); it != after.end(); ++it) {
      if (gone || it.key() != SubjectKey(row.Subject)) {
        EXPECT_FALSE(it.value().contains("//E"))
            << it.key().toStdString() << ": " << it.value().toStdString();
      }
    }
  }
}

// An editor whose object went is read-only, and no road edits its text then: not the keys, and
// not Replace (its button, Enter in either box, Yes to all, the command's key), the lines
// commands, Cut, Paste, Undo, the icon picker, the completion list nor Open. Nothing is asked and
// nothing is stored; the commands that would edit are off. The events and long-property
// documents are looked at as their object goes (they close with it), the result editor while it
// shows the removed control's match, the functions panel once every function is removed.
TEST_F(EditorBinding, AnEditorWhoseObjectWentTakesNoEditByAnyRoad) {
  enum class TKind { EventsDocument, PropertyDocument, SearchResult, FunctionsPanel };
  const struct {
    const char *What;
    TKind Kind;
  } editors[] = {
      {"events document", TKind::EventsDocument},
      {"long-property document", TKind::PropertyDocument},
      {"search result editor", TKind::SearchResult},
      {"functions panel", TKind::FunctionsPanel},
  };
  // Each road as the user takes it, on the editor shown.
  const struct {
    const char *What;
    std::function<void(TCodeEditorForm &)> Take;
  } roads[] = {
      {"typing", [](TCodeEditorForm &e) { QTest::keyClicks(e.Editor(), "typed"); }},
      {"the Replace button",
       [](TCodeEditorForm &e) { QTest::mouseClick(e.ReplaceButton, Qt::LeftButton); }},
      {"Enter in the search box",
       [](TCodeEditorForm &e) { QTest::keyClick(e.SearchComboBox->lineEdit(), Qt::Key_Return); }},
      {"Enter in the replace box",
       [](TCodeEditorForm &e) { QTest::keyClick(e.ReplaceComboBox->lineEdit(), Qt::Key_Return); }},
      {"a replace step", [](TCodeEditorForm &e) { e.SearchNext(true, false); }},
      {"the Replace command's key",
       [](TCodeEditorForm &e) { QTest::keyClick(e.Editor(), Qt::Key_R, Qt::ControlModifier); }},
      {"Tab over the lines",
       [](TCodeEditorForm &e) {
         e.Editor()->selectAll(true);
         QTest::keyClick(e.Editor(), Qt::Key_Tab);
       }},
      {"upper case",
       [](TCodeEditorForm &e) {
         e.Editor()->selectAll(true);
         e.RunLinesCommand(TCodeEditorForm::TLinesCommand::UpperCase);
       }},
      {"Cut",
       [](TCodeEditorForm &e) {
         e.Editor()->selectAll(true);
         e.Action("CutAction")->trigger();
         QTest::keyClick(e.Editor(), Qt::Key_X, Qt::ControlModifier);
       }},
      {"Paste",
       [](TCodeEditorForm &e) {
         QGuiApplication::clipboard()->setText("pasted");
         e.Editor()->setFocus();
         e.Action("PasteAction")->trigger();
         QTest::keyClick(e.Editor(), Qt::Key_V, Qt::ControlModifier);
       }},
      {"Undo", [](TCodeEditorForm &e) { QTest::keyClick(e.Editor(), Qt::Key_Z, Qt::ControlModifier); }},
      {"the icon picker",
       [](TCodeEditorForm &e) {
         e.Action("IconPickerAction")->trigger();
         e.InsertAtCaret("picked");
       }},
      {"the completion list",
       [](TCodeEditorForm &e) {
         QTest::keyClick(e.Editor(), Qt::Key_Space, Qt::ControlModifier);
         e.ShowCodeCompletion();
         QTest::keyClick(e.Editor(), Qt::Key_Return);
       }},
      {"Open", [](TCodeEditorForm &e) { e.Action("OpenFileAction")->trigger(); }},
  };

  Mavorin::Test::TempDir dir;
  const QString loaded = dir.File("loaded.js");
  Mavorin::Test::WriteBytes(loaded, "from_file();");
  // Every question the roads could ask: the replace prompt is answered Yes to all, a modal
  // dialog (the icon picker) is closed as it opens.
  int replaceAsked = 0;
  TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &) {
    ++replaceAsked;
    return int(mrYesToAll);
  });
  const auto unhook = qScopeGuard([] { TConfirmReplaceForm::SetAnswerHook(nullptr); });
  int dialogs = 0;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      ++dialogs;
      modal->close();
    }
  });
  closer.start();

  int number = 0;
  for (const auto &editor : editors) {
    SCOPED_TRACE(editor.What);
    OpenApp(dir.Path() + QString::number(number++));
    if (HasFatalFailure())
      return;
    TAppViewDesignerModule *main = View("Main");
    TDesignControl *html = Mavorin::Test::AddControl(
        Mavorin::Test::OpenDesigner(app, "Main"), 1003, "html1", QRect(10, 500, 100, 50));
    html->SetPropText("Html", "<b>mark_html</b>");
    QPointer<TCodeEditorForm> form;
    QString subject; // the control that goes
    switch (editor.Kind) {
    case TKind::EventsDocument: {
      app->ShowControlCode(Control("GoSecond"));
      auto *document = static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
      form = document->ControlEventsForm()->CodeEditorForm();
      subject = "GoSecond";
      break;
    }
    case TKind::PropertyDocument: {
      app->ShowControlProp(html, "Html", TEditorKind::ekHtml);
      auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
      form = document->ControlPropsForm()->CodeEditorForm();
      subject = "html1";
      break;
    }
    case TKind::SearchResult: {
      dock->ShowDocumentPanel("AppSearchDockPanel");
      TAppSearchDockForm *search = dock->SearchForm();
      search->SearchComboBox->setCurrentText("mark_control");
      search->SearchButtonClick();
      ASSERT_TRUE(QTest::qWaitFor([search] { return !search->IsSearching(); }));
      form = search->CodeEditor();
      subject = "GoSecond";
      break;
    }
    case TKind::FunctionsPanel:
      form = TAppFunctionsDockForm::ShowFor(*app)->CodeEditor;
      break;
    }
    ASSERT_TRUE(form);
    ASSERT_FALSE(form->IsReadOnly());
    ASSERT_FALSE(form->Text().isEmpty());
    // The bar open in replace mode, as the user left it: "mark" by "ZZ".
    form->ShowSearchBar(true);
    form->SearchComboBox->setEditText("mark");
    form->ReplaceComboBox->setEditText("ZZ");

    if (subject.isEmpty()) {
      while (!app->AppFunctions.empty()) {
        const QString name = app->AppFunctions.front()->Name;
        app->EditAppData({TAppDataPart::Functions, name, {}, {}}, [&] {
          app->AppFunctions.erase(app->AppFunctions.begin());
          return true;
        });
      }
    } else {
      Delete(TSubject::ControlEvent, subject);
      ASSERT_EQ(main->GetControlByName(subject), nullptr);
    }
    ASSERT_TRUE(form) << "a closed document's editor goes as the event loop frees it";
    EXPECT_TRUE(form->IsReadOnly());
    for (const char *command : {"ReplaceAction", "CutAction", "PasteAction", "IconPickerAction",
                                "ShowCodeCompletionAction", "OpenFileAction"})
      EXPECT_FALSE(form->Action(command)->isEnabled()) << command;
    EXPECT_FALSE(form->ReplaceButton->isEnabled());

    const QString shown = form->Text();
    const QMap<QString, QString> stored = AllTexts();
    messages.Shown.clear();
    for (const auto &road : roads) {
      SCOPED_TRACE(road.What);
      replaceAsked = 0;
      dialogs = 0;
      this->dialogs.openFilters.clear();
      this->dialogs.openAnswers = QStringList{loaded};
      // A dialog the road opens is closed from its own event loop, which frees no closed
      // document (an event loop that is waited for here would).
      road.Take(*form);
      ASSERT_TRUE(form) << "the editor went";
      EXPECT_EQ(form->Text(), shown);
      EXPECT_EQ(AllTexts(), stored);
      EXPECT_EQ(replaceAsked, 0) << "the replace prompt was asked";
      EXPECT_EQ(dialogs, 0) << "a dialog opened";
      EXPECT_TRUE(this->dialogs.openFilters.isEmpty()) << "the open dialog was asked";
      EXPECT_FALSE(form->CompletionPopup()->isVisible()) << "the completion list opened";
      EXPECT_TRUE(messages.Shown.isEmpty()) << ShownTexts().join('\n').toStdString();
      form->CompletionPopup()->hide();
      form->Editor()->setCursorPosition(0, 0);
    }
  }
}
