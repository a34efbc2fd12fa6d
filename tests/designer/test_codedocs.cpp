// The code documents of an app: the events editor and the long-property editor, opened, reused,
// written back through the objects and closed with their objects.
#include "controls/rolefactory.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/codedocs/controleventsform.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/boundtext.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/editor/completionpopup.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/iconfonts.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMetaMethod>
#include <QTabBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

namespace {

class CodeDocs : public Mavorin::Test::TDocumentsTest {
protected:
  // Entering an events document reads the shipped completion catalogue.
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
  }
  void TearDown() override {
    TDocumentsTest::TearDown();
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.first().Text.toStdString();
  }
  TAppModule *NewApp() {
    TAppModule *app = AppsModule().CreateApp(360, 640);
    AppsModule().SetCurrentApp(app);
    return app;
  }
  static TDesignControl *AddLabel(TAppViewDesignerModule *view, const QString &name) {
    auto control = TRoleFactory::Create(1010, view, QRect(0, 0, 360, 640));
    control->SetName(name);
    return view->AddControl(std::move(control));
  }
  static TControlEventsModule *Events(TAppModule *app) {
    return static_cast<TControlEventsModule *>(app->ControlEventsModules().last());
  }
  static QStringList Tabs(const TControlEventsModule *doc) {
    QStringList tabs;
    QTabBar *bar = doc->ControlEventsForm()->EventsTabs();
    for (int i = 0; i < bar->count(); ++i)
      tabs << bar->tabText(i);
    return tabs;
  }
  static void Type(TCodeEditorForm *editor, const QString &text) {
    editor->Editor()->setFocus();
    QTest::keyClicks(editor->Editor()->viewport(), text);
  }
  static void ClearMarks(TAppModule *app) {
    for (const auto &view : app->ViewsList)
      view->SetIsModified(false);
    app->SetIsModified(false);
  }
  // Closes a document as the user does, with the close button of its tab, and lets the deferred
  // deletes run.
  static void CloseByItsTab(TAppModule *app, QWidget *document) {
    QTabWidget *site = TAppMainDockForm::Of(app)->AppDockSite();
    const int index = site->indexOf(document);
    ASSERT_GE(index, 0);
    QTest::mouseClick(site->tabBar()->tabButton(index, QTabBar::RightSide), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(site->indexOf(document), -1);
  }
};

// The connections made to all the signals of an object.
int ReceiversOf(const QObject *object) {
  struct TPeek : QObject {
    using QObject::receivers;
  };
  const auto receivers = &TPeek::receivers; // a member of QObject, named through TPeek
  const QMetaObject *meta = object->metaObject();
  int count = 0;
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal)
      count += (object->*receivers)(QByteArray("2" + method.methodSignature()).constData());
  }
  return count;
}

// What editors leave behind: live widgets (code editor views among them), bound texts and
// connections to the announcements of `objects`.
struct TLeft {
  int Widgets = 0, Editors = 0, BoundTexts = 0, Receivers = 0;

  static TLeft Now(const QList<const QObject *> &objects = {}) {
    TLeft left;
    const QWidgetList widgets = QApplication::allWidgets();
    left.Widgets = int(widgets.size());
    for (QWidget *widget : widgets)
      if (qobject_cast<TCodeEditorForm *>(widget))
        ++left.Editors;
    left.BoundTexts = TBoundText::Live();
    for (const QObject *object : objects)
      left.Receivers += ReceiversOf(object);
    return left;
  }
  QStringList Lines() const {
    return {QStringLiteral("widgets %1").arg(Widgets), QStringLiteral("editors %1").arg(Editors),
            QStringLiteral("bound texts %1").arg(BoundTexts),
            QStringLiteral("receivers %1").arg(Receivers)};
  }
};

} // namespace

TEST_F(CodeDocs, EventTabsFollowEachObjectsPublishedOrder) {
  TAppModule *app = NewApp();
  TAppViewDesignerModule *view = app->CurrentView();
  TDesignControl *label = AddLabel(view, "label1");

  app->ShowControlCode(view);
  EXPECT_EQ(Tabs(Events(app)),
            QStringList({"Show", "Hide", "Click", "DblClick", "SwipeRight", "SwipeLeft", "MouseUp",
                         "MouseMove", "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"}));
  EXPECT_EQ(Events(app)->ControlEventsForm()->EventsTabs()->currentIndex(), 0);
  EXPECT_EQ(Events(app)->Caption(), app->AppName + " view1 Events");

  struct Case {
    const char *What;
    TPropertyHost *Object;
    QString Caption;
  } cases[] = {{"app", app, app->AppName + " Events"},
               {"label", label, app->AppName + " label1 Events"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    app->ShowControlCode(c.Object);
    QStringList expected;
    for (const QString &property : c.Object->EventPropNames())
      expected << property.mid(7);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(Tabs(Events(app)), expected);
    EXPECT_EQ(Events(app)->Caption(), c.Caption);
  }
  EXPECT_EQ(app->ControlEventsModules().size(), 3);

  // Tabs follow renames of the object, of its view and of the app.
  label->SetName("okLabel");
  QTabWidget *site = TAppMainDockForm::Of(app)->AppDockSite();
  EXPECT_EQ(site->tabText(site->indexOf(Events(app))), app->AppName + " okLabel Events");
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  app->ShowControlProp(label, "Text", TEditorKind::ekTxt);
  view->SetViewName("start");
  app->SetAppName("Street");
  QStringList tabs;
  for (TAppCodeDocument *document : app->ControlEventsModules() + app->ControlPropsModules())
    tabs << site->tabText(site->indexOf(document));
  EXPECT_EQ(tabs, (QStringList{"Street start Events", "Street Events", "Street okLabel Events",
                               "Street Style Property", "okLabel Text Property"}));
}

// After a control is renamed, the first open property document of that control names the app,
// the new name and the property in a translated caption; its other documents and those of other
// objects keep the caption they opened with, naming the object as it is called now.
TEST_F(CodeDocs, ARenamedControlsFirstPropertyDocumentNamesTheApp) {
  Mavorin::Shared::TI18nCatalog catalog;
  ASSERT_TRUE(
      catalog.LoadFromFile(QStringLiteral(MAVORIN_SOURCE_DIR "/resources/I18n/Mavorin.i18n")));
  const struct {
    const char *Culture;
    QString Renamed;
  } cultures[] = {{"en-US", "Street greeting Text Property"},
                  {"es-ES", "Street greeting: propiedad Text"}};
  for (const auto &culture : cultures) {
    SCOPED_TRACE(culture.Culture);
    Mavorin::Shared::TI18nTranslator translator(catalog, culture.Culture);
    if (QString(culture.Culture) != "en-US")
      QCoreApplication::installTranslator(&translator);
    TAppModule *app = NewApp();
    app->SetAppName("Street");
    TDesignControl *label = AddLabel(app->CurrentView(), "label1");
    TDesignControl *other = AddLabel(app->CurrentView(), "label2");
    app->ShowControlProp(label, "Text", TEditorKind::ekTxt);
    app->ShowControlProp(label, "Classes", TEditorKind::ekTxt);
    app->ShowControlProp(other, "Text", TEditorKind::ekTxt);
    app->ShowControlProp(app, "Style", TEditorKind::ekCss);
    QTabWidget *site = TAppMainDockForm::Of(app)->AppDockSite();
    const auto tabs = [&] {
      QStringList texts;
      for (TAppCodeDocument *document : app->ControlPropsModules())
        texts << site->tabText(site->indexOf(document));
      return texts;
    };
    EXPECT_EQ(tabs(), (QStringList{"label1 Text Property", "label1 Classes Property",
                                   "label2 Text Property", "Street Style Property"}));

    label->SetName("greeting");
    EXPECT_EQ(tabs(), (QStringList{culture.Renamed, "greeting Classes Property",
                                   "label2 Text Property", "Street Style Property"}));
    // The caption names the app as it is called now.
    app->SetAppName("Avenue");
    EXPECT_EQ(tabs().first(), QString(culture.Renamed).replace("Street", "Avenue"));
    app->CloseWithoutQuery();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removeTranslator(&translator);
  }
}

TEST_F(CodeDocs, TheTemplateIsStoredOnlyWithTheFirstKeystroke) {
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "SayHello");
  ClearMarks(app);
  app->ShowControlCode(label);
  TControlEventsForm *form = Events(app)->ControlEventsForm();
  form->SelectEvent(Tabs(Events(app)).indexOf("DblClick"));
  const QString shown = form->CodeEditorForm()->Text();
  EXPECT_EQ(shown.split('\n'),
            QStringList({"",
                         "// Place here the Javascript code to be executed in the \"DblClick\" "
                         "event of the \"SayHello\" visual native control",
                         "// Press the F1 key to get more information about this specific event",
                         "// Press the CTRL + SPACE shortcut to show the Editor Quick Code List",
                         "", ""}));
  EXPECT_EQ(label->GetPropValue("EventOnDblClick").toString(), "");
  EXPECT_FALSE(form->EventHasCode("DblClick"));
  EXPECT_FALSE(app->IsModified());

  form->CodeEditorForm()->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  Type(form->CodeEditorForm(), "alert(1);");
  EXPECT_EQ(label->GetPropValue("EventOnDblClick").toString(), shown + "alert(1);");
  EXPECT_TRUE(form->EventHasCode("DblClick"));
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(app->CurrentView()->IsModified());

  // Another tab shows its own text; undo does not reach back into the previous event.
  form->SelectEvent(0);
  EXPECT_FALSE(form->CodeEditorForm()->Editor()->isUndoAvailable());
  form->SelectEvent(Tabs(Events(app)).indexOf("DblClick"));
  EXPECT_EQ(form->CodeEditorForm()->Text(), shown + "alert(1);");
}

// A tab's image shows whether its event has code: it is made again when the event gains or loses
// its code, not at every key.
TEST_F(CodeDocs, ATabsImageChangesOnlyWhenItsEventGainsOrLosesCode) {
  ASSERT_EQ(TIconFonts::Install(), 3) << "the images are drawn from the icon fonts";
  const auto uninstall = qScopeGuard([] { TIconFonts::Uninstall(); });
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "SayHello");
  app->ShowControlCode(label);
  TControlEventsForm *form = Events(app)->ControlEventsForm();
  QTabBar *tabs = form->EventsTabs();
  const int dblClick = Tabs(Events(app)).indexOf("DblClick");
  form->SelectEvent(dblClick);
  const auto images = [tabs] {
    QList<qint64> keys;
    for (int i = 0; i < tabs->count(); ++i)
      keys << tabs->tabIcon(i).cacheKey();
    return keys;
  };
  const QList<qint64> empty = images();
  TCodeEditorForm *editor = form->CodeEditorForm();
  editor->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  Type(editor, "a");
  QList<qint64> withCode = images();
  EXPECT_NE(withCode[dblClick], empty[dblClick]);
  withCode[dblClick] = empty[dblClick];
  EXPECT_EQ(withCode, empty) << "only the typed event's tab changes";
  const QList<qint64> typed = images();
  Type(editor, "lert(1);");
  EXPECT_EQ(images(), typed);
  // All the text gone: the event has no code any more.
  editor->Editor()->selectAll(true);
  QTest::keyClick(editor->Editor(), Qt::Key_Delete);
  EXPECT_FALSE(form->EventHasCode("DblClick"));
  EXPECT_NE(images()[dblClick], typed[dblClick]);
}

TEST_F(CodeDocs, OpenDocumentsAreReusedAndCloseWithTheirObjects) {
  TAppModule *app = NewApp();
  TAppViewDesignerModule *first = app->CurrentView();
  TDesignControl *label = AddLabel(first, "label1");
  app->ShowControlCode(label);
  app->ShowControlCode(label);
  app->ShowControlCode(first);
  EXPECT_EQ(app->ControlEventsModules().size(), 2);
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  app->ShowControlProp(app, "Metatags", TEditorKind::ekHtml);
  app->ShowControlProp(label, "Text", TEditorKind::ekTxt);
  EXPECT_EQ(app->ControlPropsModules().size(), 3);

  // A second view keeps its own documents when the first goes.
  app->CreateNewView(false, false);
  TAppViewDesignerModule *second = app->CurrentView();
  app->ShowControlCode(second);
  app->ShowControlProp(app, "Style", TEditorKind::ekCss); // opened while view1 was current
  app->RemoveViewByName("view1");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(app->ControlEventsModules().size(), 1);
  EXPECT_EQ(app->ControlEventsModules().first()->Control(), second);
  EXPECT_EQ(app->ControlPropsModules().size(), 0);

  // Closing the tab takes the document out of the list.
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  app->ControlPropsModules().first()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(app->ControlPropsModules().isEmpty());

  // The app takes its documents with it.
  QPointer<TAppCodeDocument> events = app->ControlEventsModules().first();
  app->CloseWithoutQuery();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(events.isNull());
}

// Entering a code document's tab, as a click on it does, leaves the design view; the designer tab
// brings the design view back. The app is the current one while its tab is shown; the tabs of an
// app behind another one (a document of it closed, its preview closed as its run stops) move
// without taking the other app's place, nor bringing it to the front.
TEST_F(CodeDocs, EnteringADocumentMakesItsAppCurrentOutOfTheDesignView) {
  TAppModule *app = NewApp();
  app->ShowControlCode(app->CurrentView());
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  QTabWidget *site = app->DockForm()->AppDockSite();
  QWidget *designer = app->CurrentView()->DockPanel();
  for (TAppCodeDocument *document :
       {app->ControlEventsModules().first(), app->ControlPropsModules().first()}) {
    site->setCurrentWidget(designer);
    EXPECT_TRUE(app->InDesignView);
    site->setCurrentWidget(document);
    EXPECT_EQ(AppsModule().CurrentApp(), app) << document->Caption().toStdString();
    EXPECT_FALSE(app->InDesignView) << document->Caption().toStdString();

    site->setCurrentWidget(designer);
    TAppModule *other = NewApp();
    ASSERT_EQ(AppsModule().CurrentApp(), other);
    site->setCurrentWidget(document);
    EXPECT_EQ(AppsModule().CurrentApp(), other) << document->Caption().toStdString();
    EXPECT_EQ(host.site.currentWidget(), other->DockPanel());
    // Its tab clicked: the app is current, with the document in front.
    host.site.setCurrentWidget(app->DockPanel());
    EXPECT_EQ(AppsModule().CurrentApp(), app) << document->Caption().toStdString();
    EXPECT_FALSE(app->InDesignView) << document->Caption().toStdString();
  }
}

// A code document works on its own app, whichever app is current: entered while its app is behind
// another one, its completion offers its own app's controls; typed into full screen while no app
// is current (a program panel in front), its text is stored into its object.
TEST_F(CodeDocs, ADocumentWorksOnItsOwnAppWhicheverAppIsCurrent) {
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "OnlyInThisApp");
  app->ShowControlCode(label);
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  TAppCodeDocument *events = app->ControlEventsModules().first();
  QTabWidget *site = app->DockForm()->AppDockSite();
  site->setCurrentWidget(app->CurrentView()->DockPanel());
  TAppModule *other = NewApp();
  AddLabel(other->CurrentView(), "OnlyInTheOther");

  // Behind the other app, the events editor comes to the front of its app's tabs.
  site->setCurrentWidget(events);
  ASSERT_EQ(AppsModule().CurrentApp(), other);
  host.site.setCurrentWidget(app->DockPanel());
  TCodeEditorForm *editor = Events(app)->ControlEventsForm()->CodeEditorForm();
  editor->Editor()->setCursorPosition(0, 0);
  editor->ShowCodeCompletion();
  const QStringList items = editor->CompletionPopup()->Items();
  EXPECT_TRUE(items.contains("\\color{$FF0000}views.view1.OnlyInThisApp")) << items.join(' ').toStdString();
  EXPECT_FALSE(items.join(' ').contains("OnlyInTheOther"));
  editor->CompletionPopup()->hide();

  // Full screen, with a program panel in front in the main window.
  QWidget panel;
  host.site.addTab(&panel, "Program panel");
  TAppCodeDocument *style = app->ControlPropsModules().first();
  const std::pair<TAppCodeDocument *, TCodeEditorForm *> documents[] = {
      {events, editor},
      {style, static_cast<TControlPropsModule *>(style)->ControlPropsForm()->CodeEditorForm()}};
  for (const auto &[document, form] : documents) {
    site->setCurrentWidget(document);
    host.site.setCurrentWidget(&panel);
    ASSERT_EQ(AppsModule().CurrentApp(), nullptr);
    form->ToggleFullscreen();
    form->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    Type(form, "/*typed*/");
    form->ToggleFullscreen();
    host.site.setCurrentWidget(app->DockPanel());
  }
  const QTabBar *tabs = Events(app)->ControlEventsForm()->EventsTabs();
  const QString event = "EventOn" + tabs->tabText(tabs->currentIndex());
  EXPECT_TRUE(label->GetPropValue(event).toString().endsWith("/*typed*/"))
      << label->GetPropValue(event).toString().toStdString();
  EXPECT_TRUE(app->GetPropText("Style").endsWith("/*typed*/"))
      << app->GetPropText("Style").toStdString();
  host.site.removeTab(host.site.indexOf(&panel));
}

TEST_F(CodeDocs, PropertyEditorKindsCaptionsAndWritingBack) {
  TAppModule *app = NewApp();
  struct Case {
    const char *Prop;
    TEditorKind Kind;
    bool IconPicker;
  } cases[] = {{"Style", TEditorKind::ekCss, false},      {"Metatags", TEditorKind::ekHtml, true},
               {"Html", TEditorKind::ekHtml, true},       {"Rows", TEditorKind::ekHtml, true},
               {"Header", TEditorKind::ekHtml, true},     {"style", TEditorKind::ekTxt, false},
               {"Description", TEditorKind::ekTxt, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Prop);
    const TEditorKind kind = TControlsUtils::GetEditorKindFromControlProp(c.Prop);
    EXPECT_EQ(kind, c.Kind);
    TControlPropsForm form(*app, app, c.Prop, kind, nullptr);
    EXPECT_EQ(form.CodeEditorForm()->EditorKind(), c.Kind);
    EXPECT_EQ(form.CodeEditorForm()->Lexer() != nullptr, c.Kind != TEditorKind::ekTxt);
    EXPECT_EQ(form.CodeEditorForm()->Action("IconPickerAction")->isVisible(), c.IconPicker);
    EXPECT_FALSE(form.CodeEditorForm()->Action("ShowCodeCompletionAction")->isVisible());
  }

  app->Style = "p{}";
  ClearMarks(app);
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  auto *doc = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
  EXPECT_EQ(doc->Caption(), app->AppName + " Style Property");
  TCodeEditorForm *editor = doc->ControlPropsForm()->CodeEditorForm();
  EXPECT_EQ(editor->Text(), "p{}");
  EXPECT_FALSE(app->IsModified()); // loading is no edit
  editor->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  Type(editor, "body{}");
  EXPECT_EQ(app->Style, "p{}body{}");
  EXPECT_TRUE(app->IsModified());

  // A name the object does not have (letter case counts) leaves the editor empty and writes
  // nowhere.
  app->ShowControlProp(app, "style", TEditorKind::ekTxt);
  editor = static_cast<TControlPropsModule *>(app->ControlPropsModules().last())
               ->ControlPropsForm()
               ->CodeEditorForm();
  EXPECT_EQ(editor->Text(), "");
  Type(editor, "x");
  EXPECT_EQ(app->Style, "p{}body{}");
}

TEST_F(CodeDocs, F1OpensTheObjectsHelpAtTheEventOrProperty) {
  Mavorin::Test::TRecordingHelp help;
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "label1");
  app->ShowControlCode(label);
  TControlEventsForm *form = Events(app)->ControlEventsForm();
  form->SelectEvent(Tabs(Events(app)).indexOf("DblClick"));
  QTest::keyClick(form->CodeEditorForm()->Editor(), Qt::Key_F1);
  app->ShowControlProp(label, "Text", TEditorKind::ekTxt);
  auto *props = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
  QTest::keyClick(props->ControlPropsForm()->CodeEditorForm()->Editor(), Qt::Key_F1);
  ASSERT_EQ(help.Topics.size(), 2);
  EXPECT_TRUE(help.Topics[0].endsWith(".html#dblclick-event")) << help.Topics[0].toStdString();
  EXPECT_TRUE(help.Topics[1].endsWith(".html#text-variable")) << help.Topics[1].toStdString();
  EXPECT_EQ(help.Topics[0].section('#', 0, 0), help.Topics[1].section('#', 0, 0));
}

// With trimming on, every editor view hands its host the text without the spaces and tabs at its
// line ends, as the file editor saves it; the text shown keeps them (a blank typed before the next
// word stays). Opening and closing an editor without typing stores and marks nothing, whatever
// blanks the stored text has.
TEST_F(CodeDocs, EditorsStoreTheirTextWithoutTrailingBlanksWhenTrimmingIsOn) {
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "label1");
  const QString stored = "a = 1;  \r\n\tb = 2;\t \r\n";
  auto function = std::make_unique<TAppFunctionDefinition>();
  function->Name = "f1";
  app->AppFunctions.push_back(std::move(function));
  TAppFunctionDefinition *f1 = app->AppFunctions.back().get();
  struct TCase {
    const char *What;
    std::function<void()> Fill;                // stores `stored` in the object
    std::function<TCodeEditorForm *()> Open;   // opens the editor on it
    std::function<void()> Close;
    std::function<QString()> Stored;
  };
  const auto lastProps = [app] {
    return static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
  };
  const TCase cases[] = {
      {"events editor", [&] { label->SetPropValue("EventOnClick", stored); },
       [&] {
         app->ShowControlCode(label);
         Events(app)->ControlEventsForm()->SelectEvent(Tabs(Events(app)).indexOf("Click"));
         return Events(app)->ControlEventsForm()->CodeEditorForm();
       },
       [&] { Events(app)->close(); },
       [&] { return label->GetPropValue("EventOnClick").toString(); }},
      {"property text editor", [&] { label->SetPropText("Text", stored); },
       [&] {
         app->ShowControlProp(label, "Text", TEditorKind::ekTxt);
         return lastProps()->ControlPropsForm()->CodeEditorForm();
       },
       [&] { lastProps()->close(); }, [&] { return label->GetPropText("Text"); }},
      {"user function's code", [&] { f1->Code = stored; },
       [&] { return TAppFunctionsDockForm::ShowFor(*app)->CodeEditor; }, [] {},
       [&] { return f1->Code; }},
  };
  for (const bool trim : {true, false}) {
    Mavorin::Shared::ProgramConfig().EditorGeneral.TrimTrailingSpaces = trim;
    for (const TCase &c : cases) {
      SCOPED_TRACE(std::string(c.What) + (trim ? ", trimming on" : ", trimming off"));
      c.Fill();
      ClearMarks(app);
      TCodeEditorForm *editor = c.Open();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->Text(), stored);
      c.Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(c.Stored(), stored) << "opened and closed";
      EXPECT_FALSE(app->IsModified());
      EXPECT_FALSE(app->CurrentView()->IsModified());

      editor = c.Open();
      editor->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
      Type(editor, "x ");
      EXPECT_EQ(c.Stored(), trim ? QString("x a = 1;\r\n\tb = 2;\r\n") : "x " + stored);
      EXPECT_EQ(editor->Text(), "x " + stored) << "the text shown keeps its blanks";
      EXPECT_TRUE(app->IsModified());
      c.Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  Mavorin::Shared::ProgramConfig().EditorGeneral.TrimTrailingSpaces = true;
}

// A closed document is freed with all it made: its editor and every other widget, the text it
// held (TBoundText) and its connections to the announcements of the app, the view and the
// control. Opened and closed again and again through the close button of its tab, it leaves them
// as they were.
TEST_F(CodeDocs, AClosedDocumentLeavesNothingBehind) {
  TAppModule *app = NewApp();
  TAppViewDesignerModule *view = app->CurrentView();
  TDesignControl *label = AddLabel(view, "label1");
  app->ShowDockPanel();
  TAppMainDockForm::Of(app)->window()->show();
  const auto lastProps = [app] { return app->ControlPropsModules().last(); };
  const struct {
    const char *What;
    std::function<TAppCodeDocument *()> Open;
  } cases[] = {
      {"a control's events", [&] { app->ShowControlCode(label); return Events(app); }},
      {"the view's events", [&] { app->ShowControlCode(view); return Events(app); }},
      {"the app's events", [&] { app->ShowControlCode(app); return Events(app); }},
      {"a control's long text",
       [&] { app->ShowControlProp(label, "Text", TEditorKind::ekTxt); return lastProps(); }},
      {"the app's style",
       [&] { app->ShowControlProp(app, "Style", TEditorKind::ekCss); return lastProps(); }},
  };
  const QList<const QObject *> announcers{app, view, &AppsModule()};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    CloseByItsTab(app, c.Open()); // what the first document of a kind makes for all
    const TLeft before = TLeft::Now(announcers);
    for (int i = 0; i < 10; ++i) {
      TAppCodeDocument *document = c.Open();
      if (i == 0) {
        // What an open document holds is counted.
        const TLeft open = TLeft::Now(announcers);
        EXPECT_GT(open.Widgets, before.Widgets + 10);
        EXPECT_EQ(open.Editors, before.Editors + 1);
        EXPECT_EQ(open.BoundTexts, before.BoundTexts + 1);
        EXPECT_GT(open.Receivers, before.Receivers);
      }
      CloseByItsTab(app, document);
    }
    EXPECT_EQ(TLeft::Now(announcers).Lines(), before.Lines());
  }
}

// An app closed takes along what its documents and panels made: its events and long-text
// documents, the search, functions and languages panels with their editors and the texts they
// held, and their connections to the program's announcements.
TEST_F(CodeDocs, AClosedAppLeavesNothingOfItsEditorsBehind) {
  const auto openAndClose = [this] {
    TAppModule *app = NewApp();
    TDesignControl *label = AddLabel(app->CurrentView(), "label1");
    app->ShowDockPanel();
    app->ShowControlCode(label);
    app->ShowControlCode(app->CurrentView());
    app->ShowControlProp(app, "Style", TEditorKind::ekCss);
    for (const char *panel : {"AppSearchDockPanel", "AppLanguagesDockPanel"})
      TAppMainDockForm::Of(app)->ShowDocumentPanel(QLatin1String(panel));
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = "f1";
    app->AppFunctions.push_back(std::move(function));
    ASSERT_NE(TAppFunctionsDockForm::ShowFor(*app), nullptr);
    EXPECT_GE(TLeft::Now().Editors, 5);
    app->CloseWithoutQuery();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  openAndClose(); // what the first app makes for all
  const TLeft before = TLeft::Now({&AppsModule()});
  for (int i = 0; i < 3; ++i)
    openAndClose();
  EXPECT_EQ(TLeft::Now({&AppsModule()}).Lines(), before.Lines());
}

// The documents' editors and tabs show one picture per command and image, drawn once for all of
// them: Qt's pixmap cache keeps every picture it paints under the picture's own key, so pictures
// drawn for each document would stay there after the document closed.
TEST_F(CodeDocs, DocumentsShareTheirPictures) {
  ASSERT_EQ(TIconFonts::Install(), 3);
  TAppModule *app = NewApp();
  TDesignControl *label = AddLabel(app->CurrentView(), "label1");
  app->ShowControlCode(label);
  TControlEventsForm *first = Events(app)->ControlEventsForm();
  app->ShowControlCode(app->CurrentView());
  TControlEventsForm *second = Events(app)->ControlEventsForm();
  app->ShowControlProp(app, "Style", TEditorKind::ekCss);
  auto *third = static_cast<TControlPropsModule *>(app->ControlPropsModules().last());
  const QList<QAction *> commands = first->CodeEditorForm()->ActionToolBar->actions();
  int pictures = 0;
  for (TCodeEditorForm *other :
       {second->CodeEditorForm(), third->ControlPropsForm()->CodeEditorForm()}) {
    const QList<QAction *> others = other->ActionToolBar->actions();
    ASSERT_EQ(others.size(), commands.size());
    for (int i = 0; i < commands.size(); ++i) {
      if (commands[i]->icon().isNull())
        continue;
      ++pictures;
      EXPECT_EQ(others[i]->icon().cacheKey(), commands[i]->icon().cacheKey())
          << commands[i]->objectName().toStdString();
    }
  }
  EXPECT_GT(pictures, 20);
  // The Click tabs of a label and of a view: both without code.
  const auto clickTab = [](TControlEventsForm *form) {
    for (int i = 0; i < form->EventsTabs()->count(); ++i)
      if (form->EventsTabs()->tabText(i) == "Click")
        return form->EventsTabs()->tabIcon(i);
    return QIcon();
  };
  EXPECT_FALSE(clickTab(first).isNull());
  EXPECT_EQ(clickTab(first).cacheKey(), clickTab(second).cacheKey());
  app->CloseWithoutQuery();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TIconFonts::Uninstall();
}
