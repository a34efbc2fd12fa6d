// Keys typed into the editors bound to a stored text (a long property's document, the app's Style
// document, the events document, the app search's result editor, the functions panel, the
// translation box): each key is stored at once, so that a save right after it writes it and the
// other editor of the same text shows it; what only shows the value (the inspector's cell) is
// brought up to date once the typing pauses, or at once when something reads it.
#include "controls/rolefactory.h"
#include "designer/appoptions/appoptionsform.h"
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
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/typingpause.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>
#include <QPainter>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

namespace {

// The editor typed into, and where its text is stored.
enum class TTyped {
  PropertyDocument, // the Html document of the control Page
  AppStyleDocument, // the app's Style document
  EventsDocument,   // GoSecond's Click event
  SearchResult,     // the same event, through the app search
  FunctionsPanel,   // the function twice
  TranslationBox,   // Greeting's Spanish text
};

const char *TypedName(TTyped typed) {
  switch (typed) {
  case TTyped::PropertyDocument: return "Page's Html document";
  case TTyped::AppStyleDocument: return "the app's Style document";
  case TTyped::EventsDocument: return "GoSecond's events document";
  case TTyped::SearchResult: return "the search's result editor";
  case TTyped::FunctionsPanel: return "the functions panel";
  case TTyped::TranslationBox: return "the translation box";
  }
  return "";
}

// A page of HTML: what a long value is made of.
QString LongHtml(int lines) {
  QString html;
  for (int i = 0; i < lines; ++i)
    html += QStringLiteral("<p>Line %1 of a long html value with some text</p>\n").arg(i);
  return html;
}

// The text a value cell of an inspector shows now (what it was last filled with; reading it
// through the inspector would bring it up to date first).
QString CellShown(TPropertyInspector *inspector, const QString &name) {
  const QAbstractItemModel *model = inspector->View()->model();
  for (int c = 0; c < model->rowCount(); ++c) {
    const QModelIndex head = model->index(c, 0);
    for (int r = 0; r < model->rowCount(head); ++r)
      if (model->index(r, 0, head).data().toString() == name)
        return model->index(r, 1, head).data().toString();
  }
  return QStringLiteral("(no row %1)").arg(name);
}

class Typing : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    RegisterInspectorItemClasses();
    host.site.resize(1500, 950);
    host.site.show();
  }
  void TearDown() override {
    TDocumentsTest::TearDown();
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }

  // A fresh copy of Hello with an HTML control Page holding a page of HTML, GoSecond's Click and
  // the function twice holding marked code, the designer of Main in front.
  void OpenApp(const QString &folder) {
    FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", folder));
    ASSERT_NE(app, nullptr);
    dock = TAppMainDockForm::Of(app);
    TAppViewDesignerModule *main = app->GetViewByName("Main");
    auto made = TRoleFactory::Create(1003, main, QRect(0, 0, 360, 640));
    made->SetName("Page");
    made->SetBounds(10, 400, 200, 80);
    page = main->AddControl(std::move(made));
    page->SetPropText("Html", LongHtml(500));
    main->GetControlByName("GoSecond")->SetPropValue("EventOnClick", "mark_control();");
    app->EditAppData({TAppDataPart::Functions, "twice", {}, {}}, [&] {
      auto function = std::make_unique<TAppFunctionDefinition>();
      function->Name = "twice";
      function->Code = "mark_function();";
      app->AppFunctions.push_back(std::move(function));
      return true;
    });
    app->SetCurrentView("Main", true);
    dock->window()->show();
  }

  // The app search's result editor on the match of `query` (one match).
  TCodeEditorForm *SearchResult(const char *query) {
    dock->ShowDocumentPanel("AppSearchDockPanel");
    TAppSearchDockForm *form = dock->SearchForm();
    form->SearchComboBox->setCurrentText(query);
    form->SearchButtonClick();
    EXPECT_TRUE(QTest::qWaitFor([form] { return !form->IsSearching(); }));
    EXPECT_EQ(form->ResultsListBox->count(), 1) << query;
    return form->CodeEditor();
  }
  TCodeEditorForm *EventsDocument() {
    TDesignControl *control = app->GetControlByName("Main", "GoSecond");
    app->ShowControlCode(control);
    auto *document = static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
    TControlEventsForm *form = document->ControlEventsForm();
    for (int i = 0; i < form->EventsTabs()->count(); ++i)
      if (form->EventsTabs()->tabText(i) == "Click")
        form->SelectEvent(i);
    dock->AppDockSite()->setCurrentWidget(document);
    return form->CodeEditorForm();
  }
  TCodeEditorForm *PropertyDocument(TPropertyHost *object, const QString &property,
                                    TEditorKind kind) {
    app->ShowControlProp(object, property, kind);
    auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
    dock->AppDockSite()->setCurrentWidget(document);
    return document->ControlPropsForm()->CodeEditorForm();
  }
  TCodeEditorForm *FunctionsPanel() {
    TAppFunctionsDockForm *form = TAppFunctionsDockForm::ShowFor(*app);
    const auto rows = form->FunctionsListBox->findItems("twice", Qt::MatchExactly);
    EXPECT_FALSE(rows.isEmpty());
    if (!rows.isEmpty())
      form->FunctionsListBox->setCurrentItem(rows.first());
    return form->CodeEditor;
  }
  QsciScintilla *TranslationBox() {
    dock->ShowDocumentPanel("AppLanguagesDockPanel");
    TAppLanguagesDockForm *form = dock->LanguagesForm();
    form->SelectDocument("Main");
    form->SelectControl(form->ControlsListBox->row(
        form->ControlsListBox->findItems("Greeting", Qt::MatchExactly).value(0)));
    form->SelectProperty(form->PropertiesListBox->row(
        form->PropertiesListBox->findItems("text", Qt::MatchExactly).value(0)));
    return form->TranslationEditor;
  }
  TPropertyInspector *Inspector() const { return dock->PropsForm()->Inspector(); }

  // Keys at the end of the editor's text, as the user types them.
  static void TypeAtEnd(QsciScintilla *editor, const QString &text) {
    editor->setFocus();
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(editor, text);
  }

  // Every file of the app's project folder, as one text.
  QString SavedFiles() const {
    QString all;
    const QString folder = QFileInfo(app->FilePath).absolutePath();
    for (const QString &name : QDir(folder).entryList({"*.mvr"}, QDir::Files))
      all += QString::fromUtf8(Mavorin::Test::ReadBytes(folder + "/" + name));
    const QString views = app->ProjectViewsDirPath;
    for (const QString &name : QDir(views).entryList({"*.xml"}, QDir::Files))
      all += QString::fromUtf8(Mavorin::Test::ReadBytes(views + name));
    return all;
  }

  TAppModule *app = nullptr;
  TAppMainDockForm *dock = nullptr;
  TDesignControl *page = nullptr;
};

} // namespace

// Each editor × {a save right after a key, the other editor of the text, the inspector's cell}.
TEST_F(Typing, EachKeyIsStoredAtOnceAndWhatOnlyShowsItFollowsOnceTheTypingPauses) {
  Mavorin::Test::TempDir dir;
  int number = 0;
  for (const TTyped typed :
       {TTyped::PropertyDocument, TTyped::AppStyleDocument, TTyped::EventsDocument,
        TTyped::SearchResult, TTyped::FunctionsPanel, TTyped::TranslationBox}) {
    SCOPED_TRACE(TypedName(typed));
    OpenApp(dir.Path() + QString::number(number++));
    if (HasFatalFailure())
      return;
    TDesignControl *greeting = app->GetControlByName("Main", "Greeting");
    // The editor typed into, the stored text, the other editor of it (none for the translation)
    // and the inspector's cell that shows it (events and translations have none).
    QsciScintilla *editor = nullptr;
    std::function<QString()> stored;
    std::function<QString()> other;
    QString cell;
    switch (typed) {
    case TTyped::PropertyDocument: {
      app->ShowInInspectors(page);
      editor = PropertyDocument(page, "Html", TEditorKind::ekHtml)->Editor();
      stored = [this] { return page->GetPropText("Html"); };
      // A cell's editor opened right after the key starts from the stored value.
      other = [this] {
        auto *field = Inspector()->EditValue("Html")->findChild<QLineEdit *>();
        return field ? field->text() : QStringLiteral("(no field)");
      };
      cell = "Html";
      break;
    }
    case TTyped::AppStyleDocument: {
      app->Style = LongHtml(300);
      TAppOptionsDockForm::ShowAppOptions(app);
      app->ShowInInspectors(app);
      editor = PropertyDocument(app, "Style", TEditorKind::ekCss)->Editor();
      stored = [this] { return app->Style; };
      other = [this] {
        return TAppOptionsDockForm::Of(app)->Control<QsciScintilla>("AppInlineCSSEditor")->text();
      };
      cell = "Style";
      break;
    }
    case TTyped::EventsDocument: {
      TCodeEditorForm *search = SearchResult("mark_control");
      editor = EventsDocument()->Editor();
      stored = [this] {
        return app->GetControlByName("Main", "GoSecond")->GetPropText("EventOnClick");
      };
      other = [search] { return search->Text(); };
      break;
    }
    case TTyped::SearchResult: {
      TCodeEditorForm *events = EventsDocument();
      editor = SearchResult("mark_control")->Editor();
      stored = [this] {
        return app->GetControlByName("Main", "GoSecond")->GetPropText("EventOnClick");
      };
      other = [events] { return events->Text(); };
      break;
    }
    case TTyped::FunctionsPanel: {
      TCodeEditorForm *search = SearchResult("mark_function");
      editor = FunctionsPanel()->Editor();
      stored = [this] {
        for (const auto &function : app->AppFunctions)
          if (function->Name == "twice")
            return function->Code;
        return QString();
      };
      other = [search] { return search->Text(); };
      break;
    }
    case TTyped::TranslationBox:
      editor = TranslationBox();
      stored = [greeting] { return greeting->GetLanguageProperty("es", "text", QString()); };
      break;
    }
    ASSERT_NE(editor, nullptr);
    const QString before = stored();
    const QString shownBefore = cell.isEmpty() ? QString() : CellShown(Inspector(), cell);
    if (!cell.isEmpty()) {
      ASSERT_TRUE(shownBefore == before);
    }

    TypeAtEnd(editor, " zqTyped");
    // Nothing ran in between: the keys were stored as they came.
    EXPECT_TRUE(stored() == before + " zqTyped");
    if (!cell.isEmpty()) {
      // The cell was not filled again for each key.
      EXPECT_TRUE(CellShown(Inspector(), cell) == shownBefore);
      EXPECT_TRUE(TypingPause::Waiting());
    }
    ASSERT_TRUE(app->Save());
    EXPECT_TRUE(SavedFiles().contains("zqTyped")) << "the save right after the keys";
    if (!cell.isEmpty()) {
      // Once the typing pauses, the cell shows the value.
      EXPECT_TRUE(
          QTest::qWaitFor([] { return !TypingPause::Waiting(); }, Mavorin::Test::kHangGuardMs));
      EXPECT_TRUE(CellShown(Inspector(), cell) == stored());
    }
    TypeAtEnd(editor, " zqMore");
    EXPECT_TRUE(stored() == before + " zqTyped zqMore");
    if (other) {
      EXPECT_TRUE(other() == stored()) << "the other editor right after the keys";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Read before the pause, the inspector's cells give the stored value: its value text, and a
// cell's editor, which thus never stores an older text over the one typed elsewhere.
TEST_F(Typing, TheInspectorIsBroughtUpToDateBeforeItsCellsAreRead) {
  Mavorin::Test::TempDir dir;
  OpenApp(dir.Path());
  app->ShowInInspectors(page);
  QsciScintilla *editor = PropertyDocument(page, "Html", TEditorKind::ekHtml)->Editor();
  TypeAtEnd(editor, "zqA");
  EXPECT_TRUE(Inspector()->ValueText("Html") == page->GetPropText("Html"));
  EXPECT_FALSE(Inspector()->HasTyping());
  TypeAtEnd(editor, "zqB");
  auto *field = Inspector()->EditValue("Html")->findChild<QLineEdit *>();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->text() == page->GetPropText("Html"));
  // Leaving the cell stores nothing: the value stays what was typed.
  EXPECT_TRUE(Inspector()->CommitTyping());
  EXPECT_TRUE(page->GetPropText("Html").endsWith("zqAzqB"));
}

// A cell of a long value hands the style only what it can show, and looks as it did with the
// whole value.
TEST_F(Typing, ALongValuesCellPaintsWhatItShows) {
  Mavorin::Test::TempDir dir;
  OpenApp(dir.Path());
  page->SetPropText("Html", LongHtml(5000));
  app->ShowInInspectors(page);
  TPropertyInspector *inspector = Inspector();
  QTreeView *view = inspector->View();
  QModelIndex at;
  for (int c = 0; c < view->model()->rowCount() && !at.isValid(); ++c) {
    const QModelIndex head = view->model()->index(c, 0);
    for (int r = 0; r < view->model()->rowCount(head); ++r)
      if (view->model()->index(r, 0, head).data().toString() == "Html")
        at = view->model()->index(r, 1, head);
  }
  ASSERT_TRUE(at.isValid());
  ASSERT_TRUE(at.data().toString() == page->GetPropText("Html"));
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = QRect(QPoint(0, 0), QSize(260, view->sizeHintForRow(0)));
  const auto paint = [&](QAbstractItemDelegate *delegate) {
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate->paint(&painter, option, at);
    return image;
  };
  const qint64 before = TPropertyInspector::PaintedCharacters();
  const QImage shown = paint(view->itemDelegate());
  EXPECT_LT(TPropertyInspector::PaintedCharacters() - before, 5000);
  QStyledItemDelegate plain;
  EXPECT_EQ(shown, paint(&plain)) << "the cell looks as with the whole value";
}


// The options panel's Custom style page follows the app's style typed into its document: only
// what changed is replaced, so that its caret stays where the user left it.
TEST_F(Typing, TheOptionsPanelFollowsATypedStyleWhereItsCaretIs) {
  Mavorin::Test::TempDir dir;
  OpenApp(dir.Path());
  app->Style = LongHtml(300);
  TAppOptionsDockForm::ShowAppOptions(app);
  auto *shown = TAppOptionsDockForm::Of(app)->Control<QsciScintilla>("AppInlineCSSEditor");
  ASSERT_TRUE(shown->text() == app->Style);
  shown->setCursorPosition(3, 5);
  QsciScintilla *editor = PropertyDocument(app, "Style", TEditorKind::ekCss)->Editor();
  TypeAtEnd(editor, "zqA");
  EXPECT_TRUE(shown->text() == app->Style);
  int line = 0, index = 0;
  shown->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(index, 5);
}
