// The property inspector: showing the inspected object, committing edits through the property
// setters, name checks, conversion errors, view renames and the item-class registry.
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "designer/cellfield.h"
#include "designer/codedocs/controlpropsform.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/appcontrolstyledockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/itemeditors/arrayeditor.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/panels/appmaindockform.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/services/pendingedits.h"
#include "designer/services/programhint.h"
#include "shared/appplugins.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QHoverEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::FieldOf;
using Mavorin::Test::TempDir;
using Mavorin::Test::TRecordingHelp;

namespace {

class Inspectors : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    RegisterInspectorItemClasses();
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", dir.Path()));
    ASSERT_NE(app, nullptr);
    form = TAppMainDockForm::Of(app)->PropsForm();
    ASSERT_NE(form, nullptr);
    app->SetCurrentView(QStringLiteral("Main"), true);
    messages.Shown.clear();
  }
  TDesignControl *Control(const QString &name) const {
    return app->GetControlByName(QStringLiteral("Main"), name);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }

  TempDir dir;
  TAppModule *app = nullptr;
  TAppControlPropsDockForm *form = nullptr;
};

// Answers the colour dialog once it is shown: OK with `colour` and a custom colour, or Cancel.
void AnswerColorDialog(bool ok, const QColor &colour) {
  QTimer::singleShot(0, [=] {
    auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (!ok) {
      dialog->reject();
      return;
    }
    QColorDialog::setCustomColor(0, QColor("#123456"));
    dialog->setCurrentColor(colour);
    dialog->accept();
  });
}

TEST_F(Inspectors, ShowsTheInspectedObjectAndFollowsItsChanges) {
  TDesignControl *say = Control("SayHello");
  ASSERT_NE(say, nullptr);
  app->ShowInInspectors(say);
  EXPECT_EQ(form->CurrentControl(), say);
  EXPECT_EQ(form->Caption(), "SayHello Properties");
  EXPECT_EQ(form->Inspector()->ValueText("Text"), say->GetPropText("Text"));
  EXPECT_EQ(form->Inspector()->ValueText("Width"), say->GetPropText("Width"));

  // An edit made elsewhere is announced and shows.
  say->SetPropText("Text", "Elsewhere");
  EXPECT_EQ(form->Inspector()->ValueText("Text"), "Elsewhere");

  app->ShowInInspectors(app);
  EXPECT_EQ(form->Caption(), app->AppName + " Properties");
  EXPECT_EQ(form->Inspector()->ValueText("AppName"), app->AppName);
  app->ClearInspectors();
  EXPECT_EQ(form->Caption(), "Properties");
  EXPECT_TRUE(form->Inspector()->isHidden());
}

TEST_F(Inspectors, ACommitStoresThroughTheSetterAndMarksFromTheAnnouncement) {
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  ASSERT_FALSE(app->IsModified());
  QStringList order;
  TPropertyInspector *inspector = form->Inspector();
  QObject::connect(inspector, &TPropertyInspector::valueChanging,
                   [&](const QString &name, const QString &value, bool *) {
                     order << "changing " + name + "=" + value + " stored=" +
                                  say->GetPropText(name);
                   });
  QObject::connect(inspector, &TPropertyInspector::valueChanged, [&](const QString &name) {
    order << "changed " + name + " stored=" + say->GetPropText(name);
  });
  inspector->CommitValue("Text", "Hi");
  EXPECT_EQ(say->GetPropText("Text"), "Hi");
  EXPECT_TRUE(app->IsModified());
  EXPECT_EQ(order, QStringList({"changing Text=Hi stored=Say hello", "changed Text stored=Hi"}))
      << order.join(" | ").toStdString();
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// Rows reached by the arrow keys are edited by the keyboard alone: F2 or Enter on a row opens its
// value cell, and what is typed there is stored under that row.
TEST_F(Inspectors, ARowReachedByTheKeysIsEditedByTheKeyboard) {
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  TAppMainDockForm::Of(app)->window()->show();
  TPropertyInspector *inspector = form->Inspector();
  QTreeView *view = inspector->View();
  for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_F2 ? "F2" : "Enter");
    // Land on the Text row's name cell the way the arrow keys leave it.
    ASSERT_NE(inspector->EditValue("Text"), nullptr);
    view->closePersistentEditor(view->currentIndex());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    view->setCurrentIndex(view->currentIndex().siblingAtColumn(0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(inspector->CurrentProperty(), "Text");
    ASSERT_EQ(view->currentIndex().column(), 0);
    QTest::keyClick(view, key);
    QWidget *editor = view->indexWidget(view->currentIndex());
    ASSERT_NE(editor, nullptr);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
      edit = editor->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    const QString typed = key == Qt::Key_F2 ? "By F2" : "By Enter";
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits after the key has been handled
    EXPECT_EQ(say->GetPropText("Text"), typed);
  }
}

TEST_F(Inspectors, AConversionErrorIsReportedOnceAndKeepsTheValue) {
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  const QString width = say->GetPropText("Width");
  int changed = 0;
  QObject::connect(form->Inspector(), &TPropertyInspector::valueChanged, [&] { ++changed; });
  form->Inspector()->CommitValue("Width", "abc");
  EXPECT_EQ(say->GetPropText("Width"), width);
  EXPECT_EQ(form->Inspector()->ValueText("Width"), width);
  EXPECT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(changed, 0);
  EXPECT_FALSE(app->IsModified());
}

TEST_F(Inspectors, NewNamesAreCheckedBeforeTheyAreStored) {
  const struct {
    const char *Value, *Message;
  } cases[] = {
      {"2abc", "\"2abc\" is not a valid identifier."},
      {"", "\"\" is not a valid identifier."},
      {"a b", "\"a b\" is not a valid identifier."},
      {"Second", "A view with name \"Second\" already exists in the app."},
      {"Greeting", "A control with name \"Greeting\" already exists in the current app view."},
      // Another control's name in other letters is as taken (the view's names and the compile
      // ignore letter case).
      {"greeting", "A control with name \"greeting\" already exists in the current app view."},
      {"GOSECOND", "A control with name \"GOSECOND\" already exists in the current app view."},
  };
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  for (const auto &c : cases) {
    messages.Shown.clear();
    form->Inspector()->CommitValue("Name", c.Value);
    EXPECT_EQ(say->Name(), "SayHello") << c.Value;
    EXPECT_EQ(Texts(), QStringList{c.Message}) << c.Value;
    EXPECT_EQ(form->Inspector()->ValueText("Name"), "SayHello");
  }
  EXPECT_FALSE(app->IsModified());
  // Its own name in other letters is free.
  messages.Shown.clear();
  form->Inspector()->CommitValue("Name", "SAYHELLO");
  EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
  EXPECT_EQ(say->Name(), "SAYHELLO");

  app->ShowInInspectors(app);
  for (const char *bad : {"ab", " ab  "}) {
    messages.Shown.clear();
    form->Inspector()->CommitValue("AppName", bad);
    EXPECT_EQ(Texts(), QStringList{QString("\"%1\" is not a valid app name.").arg(bad)});
  }
  messages.Shown.clear();
  form->Inspector()->CommitValue("AppName", "abc");
  EXPECT_EQ(app->AppName, "abc");
  EXPECT_EQ(form->Caption(), "abc Properties");
  EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(Inspectors, AViewRenameMovesItsFileAndSavesTheApp) {
  const QString views = app->ProjectViewsDirPath;
  ASSERT_TRUE(QFile::exists(QDir(views).filePath("Main.xml")));
  app->ShowInInspectors(app->GetViewByName("Main"));
  form->Inspector()->CommitValue("Name", "Main2");
  EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
  EXPECT_EQ(app->CurrentView()->ViewName(), "Main2");
  EXPECT_FALSE(QFile::exists(QDir(views).filePath("Main.xml")));
  EXPECT_TRUE(QFile::exists(QDir(views).filePath("Main2.xml")));
  EXPECT_FALSE(app->IsModified()) << "saved";
  QFile project(app->FilePath);
  ASSERT_TRUE(project.open(QIODevice::ReadOnly));
  EXPECT_TRUE(project.readAll().contains("Main2"));
}

TEST_F(Inspectors, APageTakesNoNameThatDiffersFromAnotherOnlyInLetterCase) {
  // Hello holds the views Main and Second and the dialog About; a frame Porch joins them.
  auto *porch = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  porch->SetViewName("Porch");
  const QStringList taken = {"main", "SECOND", "aBOUT", "porch"};
  const struct {
    const char *Kind;
    bool IsFrame, IsDialog;
    const char *Existing; // the page renamed; none: a new one
  } pages[] = {{"new view", false, false, nullptr}, {"new dialog", false, true, nullptr},
               {"new frame", true, false, nullptr}, {"view", false, false, "Second"},
               {"dialog", false, true, "About"},    {"frame", true, false, "Porch"}};
  for (const auto &page : pages) {
    TAppViewDesignerModule *view =
        page.Existing ? app->GetViewByName(page.Existing)
                      : static_cast<TAppViewDesignerModule *>(
                            app->CreateNewView(page.IsFrame, page.IsDialog));
    ASSERT_NE(view, nullptr) << page.Kind;
    const QString before = view->Name;
    app->ShowInInspectors(view);
    for (const QString &name : taken) {
      if (name.compare(before, Qt::CaseInsensitive) == 0)
        continue;
      SCOPED_TRACE(QString("%1 %2 to %3").arg(page.Kind, before, name).toStdString());
      messages.Shown.clear();
      form->Inspector()->CommitValue("Name", name); // typed in the inspector
      EXPECT_EQ(Texts(), QStringList{"A view with name \"" + name + "\" already exists in the app."});
      EXPECT_EQ(view->Name, before);
      EXPECT_EQ(form->Inspector()->ValueText("Name"), before);
      try {
        view->SetPropValue("Name", name); // any other road through the model
        ADD_FAILURE() << "taken";
      } catch (const EPropertyError &e) {
        EXPECT_EQ(e.What(), "A component named " + name + " already exists");
      }
      EXPECT_EQ(view->Name, before);
    }
    // Its own name in other letters is no other page's.
    messages.Shown.clear();
    form->Inspector()->CommitValue("Name", before.toUpper());
    EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
    EXPECT_EQ(view->Name, before.toUpper());
    form->Inspector()->CommitValue("Name", before);
    EXPECT_EQ(view->Name, before);
  }
  // The numbered name of a new page passes over one taken in other letters (view1 was made
  // above).
  app->GetViewByName("Second")->SetViewName("VIEW2");
  EXPECT_EQ(app->CreateNewView(false, false)->Name, "view3");
}

// A view's new name against the names of controls, as a control's new name is judged: one of its
// own controls' names is taken in any letter case; a control of another view leaves it free.
TEST_F(Inspectors, AViewTakesNoNameOfItsOwnControlsInAnyLetterCase) {
  const QString views = app->ProjectViewsDirPath;
  TAppViewDesignerModule *main = app->GetViewByName("Main");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetControlByName("English"), nullptr);
  ASSERT_NE(app->GetViewByName("Second")->GetControlByName("Title"), nullptr);
  const struct {
    const char *Name;
    bool Taken;
  } cases[] = {
      {"English", true},  // a control of the view
      {"eNGLISH", true},  // the same in other letters
      {"GREETING", true}, // another of its controls in other letters
      {"Title", false},   // a control of another view
      {"tITLE", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = c.Name;
    app->ShowInInspectors(main);
    messages.Shown.clear();
    form->Inspector()->CommitValue("Name", name);
    if (c.Taken) {
      EXPECT_EQ(Texts(), QStringList{"A control with name \"" + name +
                                     "\" already exists in the current app view."});
      EXPECT_EQ(main->Name, "Main");
      EXPECT_FALSE(QFile::exists(QDir(views).filePath(name + ".xml")));
      EXPECT_TRUE(QFile::exists(QDir(views).filePath("Main.xml")));
      try {
        main->SetPropValue("Name", name); // any other road through the model
        ADD_FAILURE() << "taken";
      } catch (const EPropertyError &e) {
        EXPECT_EQ(e.What(), "A component named " + name + " already exists");
      }
      EXPECT_EQ(main->Name, "Main");
    } else {
      EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
      EXPECT_EQ(main->Name, name);
      EXPECT_TRUE(QFile::exists(QDir(views).filePath(name + ".xml")));
      form->Inspector()->CommitValue("Name", "Main");
      EXPECT_EQ(main->Name, "Main");
    }
  }
}

TEST_F(Inspectors, ItemClassesComeFromTheRegistryByPropertyType) {
  TDesignControl *say = Control("SayHello");
  QWidget parent;
  const TInspectorItemRegistry &items = InspectorItems();
  std::unique_ptr<QWidget> boolean(
      items.Find(PropTypeName(TPropType::Boolean)).CreateEditor(&parent, *say, say->Info("Locked")));
  auto *combo = qobject_cast<QComboBox *>(boolean.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable()) << "True and False may be typed";
  EXPECT_EQ(combo->count(), 2);
  // Unregistered types edit as text.
  std::unique_ptr<QWidget> text(items.Find("NoSuchType").CreateEditor(&parent, *say, say->Info("Text")));
  EXPECT_NE(qobject_cast<QLineEdit *>(text.get()), nullptr);

  // A later registration replaces the former.
  TInspectorItemRegistry registry;
  struct TMarked : TInspectorItemClass {
    QString DisplayText(const TPropertyHost &, const TPropertyInfo &) const override { return "x"; }
  };
  registry.Register("Integer", std::make_unique<TInspectorItemClass>());
  registry.Register("Integer", std::make_unique<TMarked>());
  EXPECT_EQ(registry.Find("Integer").DisplayText(*say, say->Info("Width")), "x");
}

TEST_F(Inspectors, TheStylePanelShowsTheThreeStatesAndStoresThroughTheStyle) {
  TAppControlStyleDockForm *style = TAppMainDockForm::Of(app)->StyleForm();
  ASSERT_NE(style, nullptr);
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  EXPECT_EQ(style->Caption(), "SayHello Style");
  ASSERT_FALSE(style->PageControl()->isHidden());
  EXPECT_EQ(style->PageControl()->tabText(0), "Style");
  EXPECT_EQ(style->PageControl()->tabText(1), "Hover");
  EXPECT_EQ(style->PageControl()->tabText(2), "Focus");
  style->Inspector(0)->CommitValue("BackgroundColor", "#ff0000");
  EXPECT_TRUE(app->IsModified());
  TStyleInspectorDescription styles;
  say->FillStyleInspectors(styles);
  EXPECT_TRUE(styles.NormalStyle->GetAsString().contains("background-color: #ff0000"))
      << styles.NormalStyle->GetAsString().toStdString();
  EXPECT_EQ(style->Inspector(0)->ValueText("BackgroundColor"), "#ff0000");
  EXPECT_TRUE(style->Inspector(1)->ValueText("BackgroundColor").isEmpty());

  app->ShowInInspectors(app);
  EXPECT_EQ(style->Caption(), app->AppName + " Style");
  app->ClearInspectors();
  EXPECT_EQ(style->Caption(), "Style");
  EXPECT_TRUE(style->PageControl()->isHidden());
}

// The inspectors under es-ES, from the catalogue the program ships.
class InspectorsInSpanish : public Inspectors {
protected:
  void SetUp() override {
    spanish = std::make_unique<Mavorin::Test::TSpanishTexts>();
    Inspectors::SetUp();
  }
  void TearDown() override {
    Inspectors::TearDown();
    spanish.reset();
  }
  std::unique_ptr<Mavorin::Test::TSpanishTexts> spanish;
};

// The style panel's caption stays English in every language, empty or naming the object; its
// "Style" tab and the property panel's captions are translated.
TEST_F(InspectorsInSpanish, TheStylePanelCaptionStaysEnglish) {
  TAppMainDockForm *host = TAppMainDockForm::Of(app);
  TAppControlStyleDockForm *style = host->StyleForm();
  QDockWidget *stylePanel = host->ToolPanel("AppControlStyleDockPanel");
  QDockWidget *propsPanel = host->ToolPanel("AppControlPropsDockPanel");
  ASSERT_NE(stylePanel, nullptr);
  ASSERT_NE(propsPanel, nullptr);
  const auto captions = [&] {
    return QStringList{stylePanel->windowTitle(), propsPanel->windowTitle()};
  };
  app->ClearInspectors();
  EXPECT_EQ(captions(), QStringList({"Style", "Propiedades"}));
  EXPECT_EQ(style->PageControl()->tabText(0), "Estilo");
  app->ShowInInspectors(Control("SayHello"));
  EXPECT_EQ(captions(), QStringList({"SayHello Style", "Propiedades de SayHello"}));
  EXPECT_EQ(style->PageControl()->tabText(0), "Estilo");
  app->ClearInspectors();
  EXPECT_EQ(captions(), QStringList({"Style", "Propiedades"}));
}

// At the built-in layout the style panel's three tabs show whole in Spanish too: none hides
// behind the tab bar's scroll arrows, none is cut; a narrower panel cuts them but hides none.
TEST_F(InspectorsInSpanish, TheStylePanelsThreeTabsShowAtTheBuiltInLayout) {
  TAppMainDockForm *host = TAppMainDockForm::Of(app);
  QWidget *window = host->window();
  window->resize(1280, 800); // the main window's first size
  window->show();
  host->ApplyDesignLayout();
  app->ShowInInspectors(Control("SayHello"));
  QCoreApplication::processEvents();
  QTabBar *bar = host->StyleForm()->PageControl()->tabBar();
  ASSERT_EQ(bar->count(), 3);
  const auto shown = [bar](int tab) {
    const QRect at = bar->tabRect(tab);
    return bar->rect().contains(at) && at.width() > 0;
  };
  for (int tab = 0; tab < bar->count(); ++tab) {
    SCOPED_TRACE(bar->tabText(tab).toStdString());
    EXPECT_TRUE(shown(tab)) << bar->width();
    EXPECT_GT(bar->tabRect(tab).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(tab)))
        << "not cut";
  }
  host->resizeDocks({host->ToolPanel("AppControlStyleDockPanel")}, {140}, Qt::Horizontal);
  QCoreApplication::processEvents();
  for (int tab = 0; tab < bar->count(); ++tab)
    EXPECT_TRUE(shown(tab)) << bar->width();
}

// A value a cell refuses is reported in the interface's language, the typed text as it is; the
// stored value stays.
TEST_F(InspectorsInSpanish, ARefusedValueIsReportedInSpanish) {
  const struct {
    const char *Property, *Value, *Message;
  } cases[] = {
      {"Width", "abc", "'abc' no es un valor entero válido"},
      {"Locked", "quizá", "'quizá' no es un valor booleano válido"},
  };
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Property);
    messages.Shown.clear();
    const QString stored = say->GetPropText(c.Property);
    form->Inspector()->CommitValue(c.Property, QString::fromUtf8(c.Value));
    EXPECT_EQ(Texts(), QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(say->GetPropText(c.Property), stored);
  }
  EXPECT_FALSE(app->IsModified());
}

TEST_F(Inspectors, HintsFollowTheOptionsAndWrapAt600Pixels) {
  InstallProgramHint();
  TProgramHint *hint = ProgramHint();
  ASSERT_NE(hint, nullptr);
  auto &gui = Mavorin::Shared::ProgramConfig().GUI;
  QWidget button;
  button.setToolTip(QString("word ").repeated(200));
  QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(10, 10));

  gui.ShowHints = false;
  EXPECT_TRUE(QApplication::sendEvent(&button, &tip) || !hint->isVisible());
  EXPECT_FALSE(hint->isVisible());

  gui.ShowHints = true;
  QApplication::sendEvent(&button, &tip);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), button.toolTip());
  EXPECT_LE(hint->width(), TProgramHint::kMaxWidth + 22);
  EXPECT_GT(hint->height(), 3 * hint->fontMetrics().height()) << "wrapped";
  hint->HideHint();
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(Inspectors, AfterADialogClosesItsOwnerWindowIsActiveAgain) {
  QMainWindow main;
  main.show();
  QApplication::setActiveWindow(&main);
  TArrayPropertyForm form(&main);
  QTimer::singleShot(0, [&] { form.reject(); });
  form.exec();
  EXPECT_EQ(QApplication::activeWindow(), &main);

  // The colour dialog is no positioned dialog; it gives the keyboard back all the same.
  QString colour = "#ff0000";
  AnswerColorDialog(true, Qt::blue);
  PickColor(&main, colour);
  EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST_F(Inspectors, ACellEditorCommitsWhenItsDialogIsAccepted) {
  TAppControlStyleDockForm *style = TAppMainDockForm::Of(app)->StyleForm();
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  QWidget *window = TAppMainDockForm::Of(app)->window();
  window->show();
  auto *editor = qobject_cast<TEllipsisEditor *>(style->Inspector(0)->EditValue("Color"));
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->Edit->isReadOnly()) << "a colour may be typed";
  AnswerColorDialog(true, QColor("#00ff00"));
  editor->RunEdit();
  TStyleInspectorDescription styles;
  say->FillStyleInspectors(styles);
  EXPECT_TRUE(styles.NormalStyle->GetAsString().contains("color: #00ff00"))
      << styles.NormalStyle->GetAsString().toStdString();
  EXPECT_EQ(style->Inspector(0)->ValueText("Color"), "#00ff00");
  EXPECT_TRUE(app->IsModified());
}

TEST(InspectorValues, ArrayKeepsNonEmptyLinesEachEndedByCrLf) {
  const struct {
    const char *Memo, *Stored;
  } cases[] = {
      {"a\n\nb", "a\r\nb\r\n"},
      {"a\r\nb\r\n\r\n", "a\r\nb\r\n"},
      {"", ""},
      {"\n\n", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ArrayValueFromLines(c.Memo), c.Stored) << c.Memo;
}

TEST(InspectorValues, ImagePathsAreRelativeToTheProjectWithSlashes) {
  EXPECT_EQ(ImagePathForProject("/p/App/App.mvr", "/p/App/images/logo.png"), "images/logo.png");
  EXPECT_EQ(ImagePathForProject("/p/App/App.mvr", "/p/Other/x.png"), "../Other/x.png");
}

TEST_F(Inspectors, ColourDialogWritesLowerCaseHtmlAndKeepsCustomColoursOnOkOnly) {
  const QString ini = Mavorin::Shared::TProgramPaths::GetCustomColorsIniFilePath();
  QFile::remove(ini);
  QString value = "#00ff00";
  AnswerColorDialog(false, Qt::red);
  EXPECT_FALSE(PickColor(nullptr, value));
  EXPECT_EQ(value, "#00ff00");
  EXPECT_FALSE(QFile::exists(ini)) << "Cancel writes nothing";

  AnswerColorDialog(true, QColor(0xAB, 0xCD, 0xEF));
  EXPECT_TRUE(PickColor(nullptr, value));
  EXPECT_EQ(value, "#abcdef");
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 16);
  EXPECT_EQ(lines[0], "#123456");
  file.close();

  // The saved custom colours come back.
  QColorDialog::setCustomColor(0, Qt::black);
  AnswerColorDialog(false, Qt::red);
  PickColor(nullptr, value);
  EXPECT_EQ(QColorDialog::customColor(0), QColor("#123456"));
}

TEST_F(Inspectors, AColourCellCommitsThroughTheDialogEditor) {
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  TControlStyle *style = nullptr;
  TStyleInspectorDescription styles;
  say->FillStyleInspectors(styles);
  style = styles.NormalStyle;
  ASSERT_NE(style, nullptr);
  QWidget parent;
  std::unique_ptr<QWidget> editor(InspectorItems()
                                      .Find(PropTypeName(TPropType::Color))
                                      .CreateEditor(&parent, *style, style->Info("BackgroundColor")));
  auto *ellipsis = qobject_cast<TEllipsisEditor *>(editor.get());
  ASSERT_NE(ellipsis, nullptr);
  int edited = 0;
  QObject::connect(ellipsis, &TEllipsisEditor::edited, [&] { ++edited; });
  AnswerColorDialog(true, QColor("#ff0000"));
  ellipsis->RunEdit();
  EXPECT_EQ(ellipsis->Text(), "#ff0000");
  EXPECT_EQ(edited, 1);
}

} // namespace

// A plug-in control shows its key/value rows and stores through its own setters.
TEST_F(Inspectors, PluginControlsEditTheirRowsThroughTheirOwnSetters) {
  Mavorin::Shared::TAppPluginsModule plugins(Mavorin::Test::FixturePath("controls/plugins"));
  Mavorin::Shared::AppPluginsModule = &plugins;
  struct TReset {
    ~TReset() { Mavorin::Shared::AppPluginsModule = nullptr; }
  } reset;
  using Mavorin::Shared::TAppPlugin;
  const QString id =
      TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
  TAppViewDesignerModule *main = app->CurrentView();
  ASSERT_NE(main, nullptr);
  auto made = TRoleFactory::Create(TPluginVisualControl::ControlRole, main,
                                   QRect(0, 0, 360, 640), id);
  made->SetName("chart1");
  TDesignControl *chart = main->AddControl(std::move(made));
  app->SetIsModified(false);
  main->SetIsModified(false);
  app->ShowInInspectors(chart);
  QTableWidget *table = form->PluginTable();
  ASSERT_TRUE(table->isVisibleTo(form));
  EXPECT_TRUE(form->Inspector()->isHidden());
  int widthRow = -1;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0)->text() == "Width")
      widthRow = row;
  ASSERT_GE(widthRow, 0);
  const QString width = chart->GetPropText("Width");

  table->item(widthRow, 1)->setText("abc");
  EXPECT_EQ(chart->GetPropText("Width"), width);
  EXPECT_EQ(table->item(widthRow, 1)->text(), width);
  EXPECT_EQ(Texts(), QStringList({"The \"abc\" value is not valid for the Width property"}));
  EXPECT_FALSE(app->IsModified());

  table->item(widthRow, 1)->setText("150");
  EXPECT_EQ(chart->Width(), 150);
  EXPECT_TRUE(app->IsModified());

  int tintRow = -1;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0)->text() == "Tint")
      tintRow = row;
  ASSERT_GE(tintRow, 0);
  auto *tint = qobject_cast<TEllipsisEditor *>(table->cellWidget(tintRow, 1));
  ASSERT_NE(tint, nullptr);
  AnswerColorDialog(true, QColor(0x12, 0xAB, 0xEF));
  tint->RunEdit();
  EXPECT_EQ(static_cast<TPluginControl *>(chart)->GetCompPropValue("Tint"), "#12abef");

  app->ShowInInspectors(Control("SayHello"));
  EXPECT_FALSE(form->PluginTable()->isVisibleTo(form));
  EXPECT_FALSE(form->Inspector()->isHidden());
}

// The style panel's three tabs split their columns alike, each as it shows for the first time: the
// property names take half the width.
TEST_F(Inspectors, TheStylePanelsTabsSplitTheirColumnsAlike) {
  TAppControlStyleDockForm *style = TAppMainDockForm::Of(app)->StyleForm();
  QWidget *window = style->window();
  window->resize(1400, 900);
  window->show();
  app->ShowInInspectors(Control("SayHello"));
  QTabWidget *tabs = style->PageControl();
  ASSERT_FALSE(tabs->isHidden());
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tabs->tabText(tab).toStdString());
    tabs->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    QTreeView *view = style->Inspector(tab)->View();
    ASSERT_TRUE(view->isVisible());
    EXPECT_GT(view->viewport()->width(), 150);
    EXPECT_EQ(view->header()->sectionSize(0), view->viewport()->width() / 2);
  }
}

TEST_F(Inspectors, TheHttpClientPasswordIsEditedMasked) {
  TAppViewDesignerModule *main = app->CurrentView();
  auto made = TRoleFactory::Create(6001, main, QRect(0, 0, 360, 640));
  made->SetName("http1");
  TDesignControl *http = main->AddControl(std::move(made));
  http->SetPropText("Password", "s3cret");
  app->ShowInInspectors(http);
  auto *password = qobject_cast<QLineEdit *>(form->Inspector()->EditValue("Password"));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->text(), "s3cret");
  auto *url = qobject_cast<QLineEdit *>(form->Inspector()->EditValue("Url"));
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->echoMode(), QLineEdit::Normal);
}

namespace {

// Installs the plug-ins of a fixture folder and puts one of their controls on the view Main.
class PluginRows : public Inspectors {
protected:
  void AddPlugin(const char *fixture, const char *vendor, const char *plugin, const char *component,
                 const char *name) {
    using Mavorin::Shared::TAppPlugin;
    plugins =
        std::make_unique<Mavorin::Shared::TAppPluginsModule>(Mavorin::Test::FixturePath(fixture));
    Mavorin::Shared::AppPluginsModule = plugins.get();
    const QString id =
        TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID(vendor, plugin), component);
    TAppViewDesignerModule *main = app->CurrentView();
    auto made =
        TRoleFactory::Create(TPluginVisualControl::ControlRole, main, QRect(0, 0, 360, 640), id);
    made->SetName(name);
    control = static_cast<TPluginControl *>(main->AddControl(std::move(made)));
    app->SetIsModified(false);
    main->SetIsModified(false);
    app->ShowInInspectors(control);
  }
  void TearDown() override {
    Inspectors::TearDown();
    Mavorin::Shared::AppPluginsModule = nullptr;
  }
  int Row(const QString &key) const {
    QTableWidget *table = form->PluginTable();
    for (int row = 0; row < table->rowCount(); ++row)
      if (table->item(row, 0)->text() == key)
        return row;
    return -1;
  }
  TEllipsisEditor *Cell(const QString &key) const {
    const int row = Row(key);
    return row < 0 ? nullptr
                   : qobject_cast<TEllipsisEditor *>(form->PluginTable()->cellWidget(row, 1));
  }
  bool Marked() const { return app->IsModified() || app->CurrentView()->IsModified(); }

  std::unique_ptr<Mavorin::Shared::TAppPluginsModule> plugins;
  TPluginControl *control = nullptr;
};

// Answers the next modal dialog of type TForm: `answer` fills it and returns whether to accept.
template <typename TForm> void AnswerDialog(std::function<bool(TForm &)> answer) {
  QTimer::singleShot(0, [answer] {
    auto *dialog = qobject_cast<TForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (answer(*dialog))
      dialog->OkButton->click();
    else
      dialog->reject();
  });
}

bool PickSolidStar(TIconPickerForm &picker) {
  const QList<QListWidgetItem *> stars = picker.SolidListBox->findItems("star", Qt::MatchExactly);
  if (stars.isEmpty())
    return false;
  picker.SolidListBox->setCurrentItem(stars.first());
  return true;
}

} // namespace

// A cell holding typed text (a property's, a plug-in row's) while the user stays in it: its panel
// goes out of view (another document brought to the front) or another window becomes active (the
// open's progress window, another program). Nothing is stored or refused then; the text is there
// when the panel shows or the window is active again, for the commands that store pending edits,
// which refuse it once.
TEST_F(PluginRows, ATypedCellKeepsItsTextWhileTheUserStaysInIt) {
  AddPlugin("controls/plugins", "Acme", "Charts", "Chart", "chart1");
  QWidget *window = form->window();
  window->show();
  QWidget *panel = app->DockForm();
  QWidget other;
  enum class TWay { PanelHidden, OtherWindow };
  for (const bool plugin : {false, true})
    for (const TWay way : {TWay::PanelHidden, TWay::OtherWindow}) {
      SCOPED_TRACE(std::string(plugin ? "plug-in row, " : "property, ") +
                   (way == TWay::PanelHidden ? "panel hidden" : "another window"));
      messages.Shown.clear();
      QApplication::setActiveWindow(window);
      TDesignControl *shown = plugin ? static_cast<TDesignControl *>(control) : Control("SayHello");
      app->ShowInInspectors(shown);
      const QString width = shown->GetPropText("Width");
      QLineEdit *editor = nullptr;
      if (plugin) {
        QTableWidget *table = form->PluginTable();
        table->setCurrentCell(Row("Width"), 1);
        table->editItem(table->item(Row("Width"), 1));
        editor =
            qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(Row("Width"), 1)));
      } else {
        editor = qobject_cast<QLineEdit *>(form->Inspector()->EditValue("Width"));
      }
      ASSERT_NE(editor, nullptr);
      editor->setFocus();
      ASSERT_TRUE(editor->hasFocus());
      const QPointer<QLineEdit> alive(editor);
      editor->setText("abc");

      if (way == TWay::PanelHidden) {
        panel->hide();
      } else {
        other.show();
        QApplication::setActiveWindow(&other);
      }
      QCoreApplication::processEvents();
      EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
      ASSERT_NE(alive, nullptr) << "still open";
      EXPECT_EQ(editor->text(), "abc");
      EXPECT_EQ(shown->GetPropText("Width"), width);
      EXPECT_FALSE(Marked());

      panel->show();
      other.hide();
      QApplication::setActiveWindow(window);
      QCoreApplication::processEvents();
      ASSERT_NE(alive, nullptr);
      EXPECT_TRUE(HasPendingEdits(app->DockPanel()));
      EXPECT_FALSE(CommitPendingEdits(app->DockPanel()));
      EXPECT_EQ(Texts(),
                QStringList{plugin ? "The \"abc\" value is not valid for the Width property"
                                   : "'abc' is not a valid integer value"});
      ASSERT_NE(alive, nullptr);
      EXPECT_EQ(editor->text(), "abc");
      EXPECT_EQ(shown->GetPropText("Width"), width);
      editor->setText(width);
    }
}

TEST_F(PluginRows, DialogRowsStoreThroughTheControlAndCancelStoresNothing) {
  AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
  TEllipsisEditor *icon = Cell("Icon");
  TEllipsisEditor *ticks = Cell("Ticks");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(ticks, nullptr);
  EXPECT_FALSE(icon->Edit->isReadOnly()) << "an icon may be typed or cleared too";
  EXPECT_FALSE(ticks->Edit->isReadOnly()) << "an array may be typed too";
  const QString ticksBefore = control->GetCompPropValue("Ticks");
  const QString iconBefore = control->GetCompPropValue("Icon");
  ASSERT_NE(iconBefore, "fas fa-star");

  // Cancel: nothing stored, nothing marked.
  AnswerDialog<TIconPickerForm>([](TIconPickerForm &) { return false; });
  icon->RunEdit();
  AnswerDialog<TArrayPropertyForm>([](TArrayPropertyForm &form) {
    form.ArrayItemsMemo->setPlainText("changed");
    return false;
  });
  ticks->RunEdit();
  EXPECT_EQ(control->GetCompPropValue("Icon"), iconBefore);
  EXPECT_EQ(control->GetCompPropValue("Ticks"), ticksBefore);
  EXPECT_FALSE(Marked());

  // OK: the control stores the value and its announcement marks the app and the view.
  AnswerDialog<TIconPickerForm>(PickSolidStar);
  icon->RunEdit();
  EXPECT_EQ(control->GetCompPropValue("Icon"), "fas fa-star");
  EXPECT_EQ(icon->Text(), "fas fa-star");
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(app->CurrentView()->IsModified());

  // The array editor gets the stored text and gives its memo back as edited (blank lines too).
  QString shown;
  AnswerDialog<TArrayPropertyForm>([&shown](TArrayPropertyForm &form) {
    shown = form.ArrayItemsMemo->toPlainText();
    form.ArrayItemsMemo->setPlainText("a\n\nb");
    return true;
  });
  ticks->RunEdit();
  EXPECT_EQ(shown, ticksBefore);
  EXPECT_EQ(control->GetCompPropValue("Ticks"), "a\n\nb");
  EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
}

TEST_F(PluginRows, AJsonRowOpensItsPropertyDocumentWhichStoresThroughTheControl) {
  AddPlugin("controls/plugins", "Acme", "Charts", "Chart", "chart1");
  TEllipsisEditor *options = Cell("Options");
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->Edit->isReadOnly()) << "JSON may be typed too";
  options->RunEdit();
  EXPECT_FALSE(Marked()) << "opening the document changes nothing";
  ASSERT_EQ(app->ControlPropsModules().size(), 1);
  auto *document = static_cast<TControlPropsModule *>(app->ControlPropsModules().first());
  EXPECT_EQ(document->Control(), control);
  EXPECT_EQ(document->PropName(), "Options");
  TCodeEditorForm *editor = document->ControlPropsForm()->CodeEditorForm();
  EXPECT_EQ(editor->Text(), R"({"Legend": true})");

  // A second click focuses the same document.
  options->RunEdit();
  EXPECT_EQ(app->ControlPropsModules().size(), 1);

  // F1 in the document opens the plug-in's help at the key's anchor.
  {
    TRecordingHelp help;
    QTest::keyClick(editor->Editor(), Qt::Key_F1);
    ASSERT_EQ(help.Topics.size(), 1);
    EXPECT_TRUE(help.Topics[0].endsWith("-options-variable")) << help.Topics[0].toStdString();
    EXPECT_FALSE(help.Topics[0].contains('#')) << help.Topics[0].toStdString();
  }

  editor->Editor()->setText(R"({"Legend": false})");
  EXPECT_EQ(control->GetCompPropValue("Options"), R"({"Legend": false})");
  EXPECT_EQ(options->Text(), R"({"Legend": false})") << "the cell follows the announcement";
  EXPECT_TRUE(app->IsModified());

  // Typed in the row, the JSON is stored when the typing ends.
  options->Edit->selectAll();
  QTest::keyClicks(options->Edit, "{}");
  EXPECT_EQ(control->GetCompPropValue("Options"), R"({"Legend": false})");
  QTest::keyClick(options->Edit, Qt::Key_Return);
  EXPECT_EQ(control->GetCompPropValue("Options"), "{}");
}

TEST_F(PluginRows, F1OnARowOpensThePluginHelpAtTheKeysAnchor) {
  TRecordingHelp help;
  AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
  QTableWidget *table = form->PluginTable();
  for (const char *key : {"Width", "NeedleColor"}) {
    table->setCurrentCell(Row(key), 1);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(form, &f1);
  }
  EXPECT_EQ(help.Topics, QStringList({"index.html gaugeDial-width-variable",
                                     "index.html gaugeDial-needlecolor-variable"}));
}

TEST_F(PluginRows, APickListShowsTheStoredValueWhateverItsLetterCase) {
  AddPlugin("controls/plugins", "Acme", "Charts", "Chart", "chart1");
  auto *locked = qobject_cast<QComboBox *>(form->PluginTable()->cellWidget(Row("Locked"), 1));
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->currentText(), "false") << "the control says False";
  control->SetCompPropValue("Locked", "true");
  EXPECT_EQ(locked->currentText(), "true");
}

TEST_F(PluginRows, ANameIsCheckedLikeEveryOtherNameAndMayStayTheSame) {
  AddPlugin("controls/plugins", "Acme", "Charts", "Chart", "chart1");
  QTableWidget *table = form->PluginTable();
  const int row = Row("Name");
  const struct {
    const char *Value, *Message;
  } bad[] = {
      {"2abc", "\"2abc\" is not a valid identifier."},
      {"Second", "A view with name \"Second\" already exists in the app."},
      {"Greeting", "A control with name \"Greeting\" already exists in the current app view."},
      {"greeting", "A control with name \"greeting\" already exists in the current app view."},
  };
  for (const auto &b : bad) {
    messages.Shown.clear();
    table->item(row, 1)->setText(b.Value);
    EXPECT_EQ(control->Name(), "chart1");
    EXPECT_EQ(form->PluginTable()->item(Row("Name"), 1)->text(), "chart1") << b.Value;
    EXPECT_EQ(Texts(), QStringList{b.Message}) << b.Value;
  }
  EXPECT_FALSE(Marked());
  messages.Shown.clear();
  form->CommitPluginValue("Name", "chart1");
  EXPECT_TRUE(messages.Shown.isEmpty());
  EXPECT_FALSE(Marked()) << "the same name changes nothing";
  form->PluginTable()->item(Row("Name"), 1)->setText("chart2");
  EXPECT_EQ(control->Name(), "chart2");
  control->SetCompPropValue("Width", "150");
  EXPECT_EQ(form->PluginTable()->item(Row("Name"), 1)->text(), "chart2")
      << "every row shows the stored value after an announced edit";
  EXPECT_EQ(form->PluginTable()->item(Row("Width"), 1)->text(), "150");
  EXPECT_EQ(form->Caption(), "chart2 Properties");
}

// A plug-in row holding typed text when Save or Close runs: the command stores it first, as
// leaving the row does (a free text row's open editor, a dialog row's field), and Save is on
// meanwhile; a value the row refuses shows its message, stops the command and stays typed.
TEST_F(PluginRows, TypedRowsAreStoredBeforeSaveAndClose) {
  InstallAppCommands();
  const struct {
    const char *Key, *Typed;
  } rows[] = {{"Caption", "TYPEDCAPTION"}, {"Width", "250"}, {"NeedleColor", "#00ff00"}};
  // Opens the row's cell (a free text row's editor, or a dialog row's field) and types over it.
  const auto type = [this](const char *key, const char *text) -> QLineEdit * {
    QTableWidget *table = form->PluginTable();
    QLineEdit *field = nullptr;
    if (TEllipsisEditor *cell = Cell(key)) {
      field = cell->Edit;
    } else {
      table->setCurrentCell(Row(key), 1);
      table->editItem(table->item(Row(key), 1));
      field = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
    }
    if (!field)
      return nullptr;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    return field;
  };
  // The value the control holds (the geometry is the control's own).
  const auto stored = [this](const QString &key) {
    return key == "Width" ? QString::number(control->Width()) : control->GetCompPropValue(key);
  };
  int copies = 0;
  for (const char *command : {"SaveAction", "CloseAction"})
    for (const auto &row : rows) {
      SCOPED_TRACE(std::string(command) + " " + row.Key);
      // A fresh copy of Hello each time, the plug-in control on its view Main.
      if (AppsModule().CurrentApp()) {
        app->SetIsModified(false);
        ASSERT_TRUE(app->Close());
      }
      app = AppsModule().OpenApp(
          Mavorin::Test::CopySample("Hello", dir.Path() + QString::number(++copies)));
      ASSERT_NE(app, nullptr);
      app->SetCurrentView("Main", true);
      form = TAppMainDockForm::Of(app)->PropsForm();
      AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
      form->window()->show();
      QApplication::setActiveWindow(form->window());
      messages.Shown.clear();
      ASSERT_NE(type(row.Key, row.Typed), nullptr);
      EXPECT_NE(stored(row.Key), row.Typed) << "stored when the typing ends";
      EXPECT_TRUE(host.Enabled("SaveAction")) << "the typed text is unsaved work";
      messages.Answers = {mrYes};
      const QString viewFile = QDir(app->ProjectViewsDirPath).filePath("Main.xml");
      ASSERT_TRUE(host.Run(command));
      if (QString(command) == "SaveAction") {
        EXPECT_EQ(stored(row.Key), row.Typed);
        EXPECT_FALSE(app->IsModified());
        EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
      } else {
        EXPECT_EQ(Texts(), QStringList{"The Hello app is modified. Do you want to save the "
                                       "changes?"});
        EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
      }
      EXPECT_TRUE(Mavorin::Test::ReadBytes(viewFile).contains(row.Typed));
    }
}

TEST_F(PluginRows, ARefusedRowValueStopsSaveAndStaysTyped) {
  InstallAppCommands();
  AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
  form->window()->show();
  QApplication::setActiveWindow(form->window());
  QTableWidget *table = form->PluginTable();
  table->setCurrentCell(Row("Width"), 1);
  table->editItem(table->item(Row("Width"), 1));
  const QPointer<QLineEdit> field = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "abc");
  const int width = control->Width();
  EXPECT_TRUE(host.Enabled("SaveAction"));
  host.Run("SaveAction");
  EXPECT_EQ(Texts(), QStringList{"The \"abc\" value is not valid for the Width property"});
  EXPECT_EQ(control->Width(), width);
  EXPECT_FALSE(Marked());
  ASSERT_NE(field, nullptr) << "the row's editor stays open";
  EXPECT_EQ(field->text(), "abc");
}

TEST_F(Inspectors, RenamesMakeTheCompletionEntriesThatCarryTheNameStale) {
  // Every kind's catalogue holds one entry.
  const QString catalogue = dir.Path() + "catalogue.ini";
  Mavorin::Test::WriteBytes(catalogue, "[entry]\n");
  TCodeCompletion::SetFileResolver([catalogue](const QString &) { return catalogue; });
  struct TReset {
    ~TReset() { TCodeCompletion::SetFileResolver(nullptr); }
  } reset;
  TCodeCompletionLists lists;
  const auto fresh = [&] {
    app->GetControlsCodeCompletion(lists);
    ASSERT_TRUE(app->CurrentView()->ReloadCodeCompletion());
    ASSERT_TRUE(Control("SayHello")->ReloadCodeCompletion());
  };
  fresh();
  TDesignControl *say = Control("SayHello");
  app->ShowInInspectors(say);
  form->Inspector()->CommitValue("Name", "SayHi");
  EXPECT_FALSE(say->ReloadCodeCompletion());
  EXPECT_TRUE(app->CurrentView()->ReloadCodeCompletion()) << "the view's entries keep their name";

  app->GetControlsCodeCompletion(lists);
  EXPECT_TRUE(lists.Inserts.join(' ').contains("SayHi"));
  app->ShowInInspectors(app->CurrentView());
  form->Inspector()->CommitValue("Name", "Main2");
  EXPECT_FALSE(app->CurrentView()->ReloadCodeCompletion());
  for (const auto &control : app->CurrentView()->Controls())
    EXPECT_FALSE(control->ReloadCodeCompletion()) << control->Name().toStdString();
}

// F1 in a panel opens the help of the row, not the main window's help shortcut.
TEST_F(Inspectors, F1InAPanelGoesBeforeTheMainWindowsHelpShortcut) {
  TRecordingHelp help;
  QWidget *window = TAppMainDockForm::Of(app)->window();
  int shortcut = 0;
  QAction helpAction(window);
  helpAction.setShortcut(Qt::Key_F1);
  helpAction.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&helpAction, &QAction::triggered, [&] { ++shortcut; });
  window->addAction(&helpAction);
  window->show();
  QApplication::setActiveWindow(window);
  app->ShowInInspectors(Control("SayHello"));
  QWidget *text = form->Inspector()->EditValue("Text");
  ASSERT_NE(text, nullptr);
  text->setFocus();
  QTest::keyClick(text, Qt::Key_F1);
  EXPECT_EQ(help.Topics, QStringList({"control-push-button.html#text-variable"}));

  TAppControlStyleDockForm *style = TAppMainDockForm::Of(app)->StyleForm();
  QWidget *colour = style->Inspector(0)->EditValue("Color");
  ASSERT_NE(colour, nullptr);
  colour->setFocus();
  QTest::keyClick(colour, Qt::Key_F1);
  EXPECT_EQ(help.Topics.size(), 2);
  EXPECT_EQ(shortcut, 0);

  app->ClearInspectors();
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_EQ(shortcut, 1) << "an empty panel leaves F1 to the window";
}

namespace {

// The Showcase sample: Title (a label with a left icon) and HeaderFrame (showing the frame
// Banner) on Main, Image1 and Figure1 on Display, ImagePush1 on Buttons.
class TypedCells : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    RegisterInspectorItemClasses();
    app = AppsModule().OpenApp(Mavorin::Test::CopySample("Showcase", dir.Path()));
    ASSERT_NE(app, nullptr);
    form = TAppMainDockForm::Of(app)->PropsForm();
    TAppMainDockForm::Of(app)->window()->show();
  }
  // Shows `control` of `view`, types `text` over its cell's value and presses Enter.
  TEllipsisEditor *Type(const QString &view, const QString &control, const QString &property,
                        const QString &text) {
    app->SetCurrentView(view, true);
    app->ShowInInspectors(app->GetControlByName(view, control));
    auto *editor = qobject_cast<TEllipsisEditor *>(form->Inspector()->EditValue(property));
    if (!editor)
      return nullptr;
    editor->Edit->setFocus();
    editor->Edit->selectAll();
    QTest::keyClick(editor->Edit, Qt::Key_Backspace);
    QTest::keyClicks(editor->Edit, text);
    QTest::keyClick(editor->Edit, Qt::Key_Return);
    return editor;
  }

  TempDir dir;
  TAppModule *app = nullptr;
  TAppControlPropsDockForm *form = nullptr;
};

// Image, frame and icon cells take a typed value and an empty one, stored through the control
// so that its view is marked and its compiled pieces are deleted; the dialog button stays.
TEST_F(TypedCells, ImageFrameAndIconCellsTakeATypedOrAnEmptyValue) {
  const struct {
    const char *View, *Control, *Property, *Typed;
  } cases[] = {
      {"Display", "Image1", "Url", "https://example.com/logo.png"},
      {"Display", "Figure1", "Url", "app/images/other.png"},
      {"Buttons", "ImagePush1", "Image", "https://example.com/push.png"},
      {"Main", "HeaderFrame", "FrameView", "Banner"},
      {"Main", "Title", "LeftIcon", "far fa-bell"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.Control) + "." + c.Property);
    TDesignControl *control = app->GetControlByName(c.View, c.Control);
    ASSERT_NE(control, nullptr);
    for (const QString &value : {QString(), QString(c.Typed)}) {
      app->SetIsModified(false);
      app->GetViewByName(c.View)->SetIsModified(false);
      const QString cache = app->GetCacheDir() + c.View + "_" + c.Control + "_control.js";
      Mavorin::Test::WriteBytes(cache, "x");
      TEllipsisEditor *editor = Type(c.View, c.Control, c.Property, value);
      ASSERT_NE(editor, nullptr);
      EXPECT_FALSE(editor->Edit->isReadOnly());
      EXPECT_TRUE(editor->Button->isVisibleTo(editor)) << "the dialog stays at hand";
      EXPECT_EQ(control->GetPropText(c.Property), value);
      EXPECT_EQ(form->Inspector()->ValueText(c.Property), value);
      EXPECT_TRUE(app->IsModified());
      EXPECT_TRUE(app->GetViewByName(c.View)->IsModified());
      EXPECT_FALSE(QFileInfo::exists(cache)) << "the control's compiled pieces are stale";
    }
  }
  EXPECT_TRUE(messages.Shown.isEmpty()) << ShownTexts().join('\n').toStdString();

  // A saved app keeps what was typed.
  ASSERT_TRUE(app->Save());
  QFile file(QDir(app->ProjectViewsDirPath).filePath("Display.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString display = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(display.contains("<Url>https://example.com/logo.png</Url>")) << display.toStdString();
}

TEST_F(TypedCells, ATypedFrameMustBeAFrameOfTheApp) {
  TDesignControl *frame = app->GetControlByName("Main", "HeaderFrame");
  for (const char *typed : {"Nowhere", "banner", "Main"}) {
    messages.Shown.clear();
    app->SetIsModified(false);
    TEllipsisEditor *editor = Type("Main", "HeaderFrame", "FrameView", typed);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frame->GetPropText("FrameView"), "Banner") << typed;
    EXPECT_EQ(ShownTexts(), QStringList{QString("\"%1\" is not a frame of this app.").arg(typed)})
        << "once, although Enter also closes the cell";
    EXPECT_EQ(editor->Text(), "Banner") << "the cell shows the stored frame again";
    EXPECT_FALSE(app->IsModified());
  }
}

TEST_F(TypedCells, AnImageCanBeTypedBeforeTheAppIsSaved) {
  TAppModule *fresh = AppsModule().CreateApp(360, 640);
  ASSERT_TRUE(fresh->FilePath.isEmpty());
  auto made = TRoleFactory::Create(1007, fresh->CurrentView(), QRect(0, 0, 360, 640));
  made->SetName("Image1");
  TDesignControl *image = fresh->CurrentView()->AddControl(std::move(made));
  TAppControlPropsDockForm *props = TAppMainDockForm::Of(fresh)->PropsForm();
  fresh->ShowInInspectors(image);
  auto *editor = qobject_cast<TEllipsisEditor *>(props->Inspector()->EditValue("Url"));
  ASSERT_NE(editor, nullptr);
  editor->Edit->setText("https://example.com/a.png");
  QTest::keyClick(editor->Edit, Qt::Key_Return);
  EXPECT_EQ(image->GetPropText("Url"), "https://example.com/a.png");
  // The file dialog still asks for the save first.
  editor->RunEdit();
  EXPECT_EQ(ShownTexts(),
            QStringList{"The app must be saved in order to properly set this control property."});
  EXPECT_EQ(image->GetPropText("Url"), "https://example.com/a.png");
}

namespace {

enum class TCellPlace { Properties, Style, PluginRow };
enum class TCommit { Enter, Leave };

// Cells of Showcase and of a plug-in control put on its view Main.
class TypedCellKinds : public TypedCells {
protected:
  void SetUp() override {
    TypedCells::SetUp();
    plugins = std::make_unique<Mavorin::Shared::TAppPluginsModule>(
        Mavorin::Test::FixturePath("plugins/tree"));
    Mavorin::Shared::AppPluginsModule = plugins.get();
    using Mavorin::Shared::TAppPlugin;
    const QString id = TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Gauge"),
                                                   "AcmeGaugeDial");
    TAppViewDesignerModule *main = app->GetViewByName("Main");
    auto made =
        TRoleFactory::Create(TPluginVisualControl::ControlRole, main, QRect(0, 0, 360, 640), id);
    made->SetName("dial1");
    main->AddControl(std::move(made));
    QApplication::setActiveWindow(TAppMainDockForm::Of(app)->window());
  }
  void TearDown() override {
    TypedCells::TearDown();
    Mavorin::Shared::AppPluginsModule = nullptr;
  }
  // The object a cell edits: the control (the app without one), or its normal style.
  TPropertyHost *Host(const char *view, const char *control, TCellPlace place) {
    if (!control)
      return app;
    TDesignControl *found = app->GetControlByName(view, control);
    if (place != TCellPlace::Style)
      return found;
    TStyleInspectorDescription styles;
    found->FillStyleInspectors(styles);
    return styles.NormalStyle;
  }
  static QString Stored(TPropertyHost *host, const char *property, TCellPlace place) {
    if (place == TCellPlace::PluginRow)
      return static_cast<TPluginControl *>(host)->GetCompPropValue(property);
    return host->GetPropText(property);
  }
  // Shows the object and opens the cell: its editor.
  QWidget *OpenCell(const char *view, const char *control, const char *property,
                    TCellPlace place) {
    app->SetCurrentView(view, true);
    app->ShowInInspectors(control ? static_cast<TPropertyHost *>(
                                        app->GetControlByName(view, control))
                                  : app);
    switch (place) {
    case TCellPlace::Properties:
      return form->Inspector()->EditValue(property);
    case TCellPlace::Style:
      return TAppMainDockForm::Of(app)->StyleForm()->Inspector(0)->EditValue(property);
    case TCellPlace::PluginRow:
      for (int row = 0; row < form->PluginTable()->rowCount(); ++row)
        if (form->PluginTable()->item(row, 0)->text() == property)
          return form->PluginTable()->cellWidget(row, 1);
    }
    return nullptr;
  }
  // Enter in the cell (a plain text cell commits once the key is handled).
  static void Enter(QWidget *field) {
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // The focus leaves the cell for another row of its table.
  void Leave(TCellPlace place) {
    QAbstractItemView *table =
        place == TCellPlace::PluginRow ? static_cast<QAbstractItemView *>(form->PluginTable())
        : place == TCellPlace::Style   ? TAppMainDockForm::Of(app)->StyleForm()->Inspector(0)->View()
                                       : form->Inspector()->View();
    const QModelIndex first = table->model()->index(0, 0);
    table->setCurrentIndex(table->model()->hasChildren(first) ? table->model()->index(0, 0, first)
                                                              : first);
    table->setFocus();
  }
  void Unmark() {
    app->SetIsModified(false);
    for (const auto &view : app->ViewsList)
      static_cast<TAppViewDesignerModule *>(view.get())->SetIsModified(false);
  }

  std::unique_ptr<Mavorin::Shared::TAppPluginsModule> plugins;
};

} // namespace

// Every cell takes typing, and Ctrl+A in it selects the whole value, so what is typed replaces
// it. A long text (HTML, CSS, a multi-line text), a plain text, a number, a Boolean (True and
// False in any letter case) and a plug-in row store the typed text when the typing ends (Enter,
// or leaving the cell); a value list, the dialog items and the colour and icon cells store it at
// every edit. Either way the object announces the change: the app is marked, and the view when a
// control of it changed.
TEST_F(TypedCellKinds, EveryCellStoresWhatIsTyped) {
  const struct {
    const char *What;
    TCellPlace Place;
    const char *View, *Control, *Property; // no control: the app
    const char *Typed;
    TCommit Commit;
    bool EachEdit;
    const char *Stored = nullptr; // when it is not the typed text
  } cases[] = {
      {"HTML", TCellPlace::Properties, "Display", "Table1", "Header", "<th>Key</th>",
       TCommit::Enter, false},
      {"HTML of the app", TCellPlace::Properties, "Main", nullptr, "Metatags",
       "<meta name=\"x\">", TCommit::Leave, false},
      {"CSS of the app", TCellPlace::Properties, "Main", nullptr, "Style", ".a{}", TCommit::Enter,
       false},
      {"multi-line text", TCellPlace::Properties, "Choices", "Textarea1", "Value", "hello",
       TCommit::Leave, false},
      {"plain text", TCellPlace::Properties, "Main", "Title", "Text", "Hi", TCommit::Leave, false},
      {"value list (A)", TCellPlace::Properties, "Main", "GoDisplay", "Kind", "dark",
       TCommit::Enter, true},
      {"value list of a Progress (A)", TCellPlace::Properties, "Display", "Progress1", "Kind",
       "primary", TCommit::Enter, true},
      {"value list, a value outside the list", TCellPlace::Properties, "Display", "Progress1",
       "Kind", "mine", TCommit::Leave, true},
      {"number", TCellPlace::Properties, "Display", "Progress1", "Width", "200", TCommit::Enter,
       false},
      {"Boolean True -> False", TCellPlace::Properties, "Display", "Progress1", "Striped",
       "False", TCommit::Enter, false},
      {"Boolean in lower case", TCellPlace::Properties, "Display", "Progress1", "Animated",
       "false", TCommit::Leave, false, "False"},
      {"Boolean in upper case", TCellPlace::Properties, "Display", "Progress1", "Hidden", "TRUE",
       TCommit::Enter, false, "True"},
      {"Boolean, its first letter", TCellPlace::Properties, "Display", "Progress1", "Striped",
       "t", TCommit::Enter, false, "True"},
      {"array (B)", TCellPlace::Properties, "Choices", "Select1", "Items", "One",
       TCommit::Leave, true},
      {"item list (B)", TCellPlace::Properties, "Buttons", "Dropdown1", "Items", "[]",
       TCommit::Enter, true},
      {"image (B)", TCellPlace::Properties, "Display", "Image1", "Url", "a.png", TCommit::Leave,
       true},
      {"style colour (C)", TCellPlace::Style, "Main", "Title", "Color", "#123456",
       TCommit::Enter, true},
      {"style value list (A)", TCellPlace::Style, "Main", "Title", "Cursor", "move",
       TCommit::Leave, true},
      {"icon (D)", TCellPlace::Properties, "Main", "Title", "RightIcon", "fas fa-bell",
       TCommit::Leave, true},
      {"plug-in colour", TCellPlace::PluginRow, "Main", "dial1", "NeedleColor", "#00ff00",
       TCommit::Enter, false},
      {"plug-in icon", TCellPlace::PluginRow, "Main", "dial1", "Icon", "fas fa-car",
       TCommit::Leave, false},
      {"plug-in array", TCellPlace::PluginRow, "Main", "dial1", "Ticks", "5", TCommit::Enter,
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    TPropertyHost *host = Host(c.View, c.Control, c.Place);
    ASSERT_NE(host, nullptr);
    const QString before = Stored(host, c.Property, c.Place);
    const QString stored = c.Stored ? c.Stored : c.Typed;
    ASSERT_NE(before, stored);
    Unmark();
    QLineEdit *field = FieldOf(OpenCell(c.View, c.Control, c.Property, c.Place));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isReadOnly());
    // The keys go where the user's keys go: to the widget that has the focus.
    field->setFocus();
    QWidget *keys = QApplication::focusWidget();
    ASSERT_TRUE(keys == field || keys == field->parentWidget());
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), field->text()) << "Ctrl+A";
    QTest::keyClicks(keys, c.Typed);
    EXPECT_EQ(Stored(host, c.Property, c.Place), c.EachEdit ? stored : before) << "while typing";
    EXPECT_EQ(app->IsModified(), c.EachEdit);
    if (c.Commit == TCommit::Enter)
      Enter(keys);
    else
      Leave(c.Place);
    EXPECT_EQ(Stored(host, c.Property, c.Place), stored);
    EXPECT_TRUE(app->IsModified());
    if (c.Control) {
      EXPECT_TRUE(app->GetViewByName(c.View)->IsModified());
    }
  }
  EXPECT_TRUE(messages.Shown.isEmpty()) << ShownTexts().join('\n').toStdString();

  // What was typed reaches the files (the last edit marked Main and the app again).
  ASSERT_TRUE(app->Save());
  const QByteArray main =
      Mavorin::Test::ReadBytes(QDir(app->ProjectViewsDirPath).filePath("Main.xml"));
  for (const char *typed : {"fas fa-bell", "#123456", "fas fa-car"})
    EXPECT_TRUE(main.contains(typed)) << typed;
  EXPECT_TRUE(Mavorin::Test::ReadBytes(app->FilePath).contains(".a{}"));
}

// Keys that reach a current cell whose editor is not open (the row left by Escape) open it with
// its whole value selected, in every kind of cell, so Ctrl+A and what is typed replace the value.
TEST_F(TypedCellKinds, TypingIntoACurrentCellReplacesItsValue) {
  const struct {
    const char *What;
    TCellPlace Place;
    const char *View, *Control, *Property, *Typed, *Stored;
  } cases[] = {
      {"plain text", TCellPlace::Properties, "Main", "Title", "Text", "Hi", "Hi"},
      {"value list", TCellPlace::Properties, "Display", "Progress1", "Kind", "dark", "dark"},
      {"Boolean", TCellPlace::Properties, "Display", "Progress1", "Striped", "false", "False"},
      {"colour", TCellPlace::Style, "Main", "Title", "Color", "#abcdef", "#abcdef"},
      {"style value list", TCellPlace::Style, "Main", "Title", "Cursor", "move", "move"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    TPropertyHost *host = Host(c.View, c.Control, c.Place);
    ASSERT_NE(Stored(host, c.Property, c.Place), c.Stored);
    QWidget *editor = OpenCell(c.View, c.Control, c.Property, c.Place);
    ASSERT_NE(editor, nullptr);
    QAbstractItemView *table =
        c.Place == TCellPlace::Style ? TAppMainDockForm::Of(app)->StyleForm()->Inspector(0)->View()
                                     : form->Inspector()->View();
    FieldOf(editor)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), table) << "the row is current, its editor closed";
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string(c.Typed)) // each key where the focus is then
      QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Stored(host, c.Property, c.Place), c.Stored);
  }
}

// A cell left without typing stores nothing, however long its value and whatever line breaks it
// holds; typing at the end of a value with line breaks keeps them.
TEST_F(TypedCellKinds, ACellLeftWithoutTypingStoresNothing) {
  const QString longRows = QString("<td>x</td>").repeated(4000);
  app->GetControlByName("Display", "Table1")->SetPropText("Rows", longRows);
  app->GetControlByName("Main", "Title")->SetPropText("Text", "one\r\ntwo");
  const struct {
    const char *What;
    TCellPlace Place;
    const char *View, *Control, *Property;
  } cases[] = {
      {"an HTML value of 40000 characters", TCellPlace::Properties, "Display", "Table1", "Rows"},
      {"an array's lines", TCellPlace::Properties, "Choices", "Select1", "Items"},
      {"an item list's JSON lines", TCellPlace::Properties, "Buttons", "Dropdown1", "Items"},
      {"a plain text with a line break", TCellPlace::Properties, "Main", "Title", "Text"},
      {"a plug-in array's lines", TCellPlace::PluginRow, "Main", "dial1", "Ticks"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    TPropertyHost *host = Host(c.View, c.Control, c.Place);
    const QString before = Stored(host, c.Property, c.Place);
    ASSERT_TRUE(before.contains('\n') || before.size() > 32767);
    for (const TCommit commit : {TCommit::Leave, TCommit::Enter}) {
      Unmark();
      QLineEdit *field = FieldOf(OpenCell(c.View, c.Control, c.Property, c.Place));
      ASSERT_NE(field, nullptr);
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Home); // a caret move is no edit
      if (commit == TCommit::Enter)
        Enter(field);
      else
        Leave(c.Place);
      EXPECT_EQ(Stored(host, c.Property, c.Place), before);
      EXPECT_FALSE(app->IsModified());
      EXPECT_FALSE(app->GetViewByName(c.View)->IsModified());
    }
    // Typed at the end, the line breaks stay.
    QLineEdit *field = FieldOf(OpenCell(c.View, c.Control, c.Property, c.Place));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "z");
    Enter(field);
    EXPECT_EQ(Stored(host, c.Property, c.Place), before + "z");
  }
}

// A typed text is handed on once when the typing ends (Enter or the focus leaving), not while a
// dialog of the cell is open, and not again for the same text.
TEST(EllipsisEditor, HandsOnTypedTextOnceWhenTheTypingEnds) {
  QWidget window;
  int dialogs = 0;
  TEllipsisEditor *self = nullptr;
  // The focus leaving the text field.
  const auto leave = [&](Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(self->Edit, &out);
  };
  TEllipsisEditor editor(&window, false, [&](QWidget *, QString &value) {
    ++dialogs;
    leave(Qt::ActiveWindowFocusReason); // the dialog takes the focus
    value = "#ffffff";
    return true;
  });
  self = &editor;
  int typed = 0, edited = 0;
  QObject::connect(&editor, &TEllipsisEditor::typed, [&] { ++typed; });
  QObject::connect(&editor, &TEllipsisEditor::edited, [&] { ++edited; });
  window.show();
  QApplication::setActiveWindow(&window);
  editor.SetText("#000000");
  editor.Edit->setFocus();
  QTest::keyClick(editor.Edit, Qt::Key_Return);
  EXPECT_EQ(typed, 0) << "nothing was typed";
  QTest::keyClicks(editor.Edit, "1");
  QTest::keyClick(editor.Edit, Qt::Key_Return);
  EXPECT_EQ(typed, 1);
  leave(Qt::MouseFocusReason);
  EXPECT_EQ(typed, 1) << "the same text is not handed on twice";
  editor.Edit->selectAll();
  QTest::keyClick(editor.Edit, Qt::Key_Backspace);
  leave(Qt::MouseFocusReason);
  EXPECT_EQ(typed, 2) << "a cleared text counts";
  editor.Edit->setFocus();
  QTest::keyClicks(editor.Edit, "abc");
  editor.RunEdit();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(typed, 2) << "the dialog's focus change is no end of typing";
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(editor.Text(), "#ffffff");

  TEllipsisEditor readOnly(&window, true, [](QWidget *, QString &) { return false; });
  int readOnlyTyped = 0;
  QObject::connect(&readOnly, &TEllipsisEditor::typed, [&] { ++readOnlyTyped; });
  readOnly.Edit->setFocus();
  QTest::keyClicks(readOnly.Edit, "x");
  QTest::keyClick(readOnly.Edit, Qt::Key_Return);
  EXPECT_EQ(readOnlyTyped, 0);
}

TEST_F(PluginRows, ColourAndIconRowsCanBeTypedAndCleared) {
  AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
  TEllipsisEditor *icon = Cell("Icon");
  TEllipsisEditor *ticks = Cell("Ticks");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(ticks, nullptr);
  EXPECT_FALSE(ticks->Edit->isReadOnly());
  ASSERT_FALSE(icon->Edit->isReadOnly());
  form->window()->show();
  icon->Edit->setFocus();
  icon->Edit->clear();
  QTest::keyClicks(icon->Edit, "fab fa-github");
  QTest::keyClick(icon->Edit, Qt::Key_Return);
  EXPECT_EQ(control->GetCompPropValue("Icon"), "fab fa-github");
  EXPECT_TRUE(app->IsModified());
  icon->Edit->clear();
  QTest::keyClick(icon->Edit, Qt::Key_Return);
  EXPECT_EQ(control->GetCompPropValue("Icon"), "");
  EXPECT_EQ(icon->Text(), "");
  EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join("\n").toStdString();
}

TEST_F(PluginRows, APluginColourRowCanBeTyped) {
  AddPlugin("controls/plugins", "Acme", "Charts", "Chart", "chart1");
  TEllipsisEditor *tint = Cell("Tint");
  ASSERT_NE(tint, nullptr);
  ASSERT_FALSE(tint->Edit->isReadOnly());
  form->window()->show();
  tint->Edit->setFocus();
  tint->Edit->setText("#a1b2c3");
  QTest::keyClick(tint->Edit, Qt::Key_Return);
  EXPECT_EQ(control->GetCompPropValue("Tint"), "#a1b2c3");
  EXPECT_TRUE(app->IsModified());
}

// Row tips (the inspector's names and values, the tools palette) go through the hint window:
// none with hints off, wrapped at 600 pixels, gone after GUI.HintsDuration seconds or when the
// mouse leaves the row; a secret value has no tip.
TEST_F(Inspectors, RowTipsFollowTheHintOptions) {
  InstallProgramHint();
  TProgramHint *hint = ProgramHint();
  ASSERT_NE(hint, nullptr);
  auto &gui = Mavorin::Shared::ProgramConfig().GUI;
  gui.ShowHints = true;
  gui.HintsDuration = 7;
  TDesignControl *say = Control("SayHello");
  const QString longText = QString("word ").repeated(200).trimmed();
  say->SetPropText("Text", longText);
  app->ShowInInspectors(say);
  QTreeView *view = form->Inspector()->View();
  QWidget *window = TAppMainDockForm::Of(app)->window();
  window->resize(1200, 900);
  window->show();
  const auto rowOf = [&](const QString &name, int column) {
    const QModelIndexList found = view->model()->match(
        view->model()->index(0, 0), Qt::UserRole + 1, name, 1,
        Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first().siblingAtColumn(column);
  };
  const auto tipAt = [&](const QModelIndex &index) {
    const QPoint at = view->visualRect(index).center();
    QHelpEvent tip(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &tip);
  };
  const QModelIndex text = rowOf("Text", 1);
  const QModelIndex width = rowOf("Width", 0);
  ASSERT_TRUE(text.isValid());
  ASSERT_TRUE(width.isValid());

  tipAt(text);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), longText);
  EXPECT_LE(hint->width(), TProgramHint::kMaxWidth + 22);
  EXPECT_GT(hint->height(), 3 * hint->fontMetrics().height()) << "wrapped";
  EXPECT_EQ(hint->HideTimeout(), 7000);

  // Moving to another row takes the tip away; that row's own tip is its name.
  const QPoint other = view->visualRect(width).center();
  QHoverEvent move(QEvent::HoverMove, other, view->viewport()->mapToGlobal(other),
                   view->visualRect(text).center());
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_FALSE(hint->isVisible());
  tipAt(width);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Width");
  hint->HideHint();

  gui.ShowHints = false;
  tipAt(text);
  EXPECT_FALSE(hint->isVisible());
  gui.ShowHints = true;

  // The tools palette's rows tip the same way.
  QTreeWidget *tools = TAppMainDockForm::Of(app)->ToolsForm()->CategoryButtons();
  QTreeWidgetItem *tool = nullptr;
  for (QTreeWidgetItemIterator it(tools); *it && !tool; ++it)
    if (!(*it)->toolTip(0).isEmpty())
      tool = *it;
  ASSERT_NE(tool, nullptr);
  tools->scrollToItem(tool);
  const QPoint toolAt = tools->visualItemRect(tool).center();
  QHelpEvent toolTip(QEvent::ToolTip, toolAt, tools->viewport()->mapToGlobal(toolAt));
  QApplication::sendEvent(tools->viewport(), &toolTip);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), tool->toolTip(0));
  hint->HideHint();

  // A secret value shows no tip.
  auto made = TRoleFactory::Create(6001, app->CurrentView(), QRect(0, 0, 360, 640));
  made->SetName("http1");
  TDesignControl *http = app->CurrentView()->AddControl(std::move(made));
  http->SetPropText("Password", "s3cret");
  app->ShowInInspectors(http);
  tipAt(rowOf("Password", 1));
  EXPECT_FALSE(hint->isVisible());
  hint->HideHint();
}

// A hint longer than the screen holds stays on the screen and off the pointer, its text cut with an
// ellipsis, on every road to the hint window (a widget's tip, an inspector row's tip) and wherever
// the mouse is; only as much of the text as fits is laid out. A short hint after it is as small as
// its own text.
TEST_F(Inspectors, ALongHintStaysOnTheScreenCutWithAnEllipsis) {
  const QString ellipsis(QChar(0x2026));
  const QFont font = QApplication::font();
  // The lines a text takes at `width` pixels, wrapped as the hint wraps it.
  const auto linesOf = [&](const QString &text, int width) {
    QString laid = text;
    laid.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ++lines;
    }
    layout.endLayout();
    return lines;
  };
  // The widest line of `text` as the hint window's label lays it out at `width` pixels: it breaks
  // lines at blanks only, so a longer run without one would be cut at the window's edge.
  const auto widestLine = [&](const QString &text, const QFont &f, int width) {
    QString laid = text;
    laid.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laid, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
  };
  // `text` without line breaks (the hint breaks a line inside a run without blanks).
  const auto unbroken = [](QString text) { return text.remove('\n'); };
  const struct {
    const char *Name;
    QString Text;
    int MaxLines;
    QString Shown; // empty: cut, checked below
    bool Whole = false; // shown whole, lines broken where they must be
  } rows[] = {
      {"a name", "Width", 3, "Width"},
      {"lines that fit", "a\nb\nc", 3, "a\nb\nc"},
      {"one line too many", "a\nb\nc", 2, "a\nb" + ellipsis},
      {"a run without a blank that fits in its lines", "xxx " + QString(150, 'y'), 3, {}, true},
      {"a megabyte without a blank", QString(1 << 20, 'x'), 4, {}},
      {"a megabyte without a blank after a word", "x " + QString(1 << 20, 'x'), 4, {}},
      {"a megabyte of words", QString("word ").repeated(1 << 18), 4, {}},
      {"a hundred thousand lines", QString("line\n").repeated(100000), 10, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    const QString shown = TProgramHint::TextWithinLines(row.Text, font, 600, row.MaxLines);
    EXPECT_LE(widestLine(shown, font, 600), 600);
    if (row.Whole) {
      EXPECT_EQ(unbroken(shown), row.Text);
      EXPECT_GT(linesOf(row.Text, 600), 1);
      continue;
    }
    if (!row.Shown.isEmpty()) {
      EXPECT_EQ(shown, row.Shown);
      continue;
    }
    ASSERT_TRUE(shown.endsWith(ellipsis)) << shown.right(20).toStdString();
    EXPECT_TRUE(unbroken(row.Text).startsWith(unbroken(shown.chopped(1))));
    EXPECT_LE(linesOf(shown, 600), row.MaxLines);
    EXPECT_GE(linesOf(shown, 600), row.MaxLines - 1) << "the lines are filled";
  }

  InstallProgramHint();
  TProgramHint *hint = ProgramHint();
  ASSERT_NE(hint, nullptr);
  Mavorin::Shared::ProgramConfig().GUI.ShowHints = true;
  const QString html = "<p>" + QString("Some words of a long paragraph. ").repeated(3500) + "</p>";
  ASSERT_GT(html.size(), 110000);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A megabyte without a blank: an inspector value of one long run.
  const QString run(1 << 20, 'x');
  // On the screen and off the pointer at `pointer`, the beginning of `source` shown, every line of
  // it within the window, the last ending in an ellipsis.
  const auto expectOnScreen = [&](const char *road, const QPoint &pointer, const QString &source) {
    SCOPED_TRACE(road);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->frameGeometry().contains(pointer));
    const QRect at = hint->frameGeometry();
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                     << at.height() << " on " << screen.width() << "x"
                                     << screen.height();
    EXPECT_LE(hint->width(), TProgramHint::kMaxWidth + 22);
    EXPECT_TRUE(hint->text().endsWith(ellipsis));
    EXPECT_TRUE(unbroken(source).startsWith(unbroken(hint->text().chopped(1))));
    const int room = hint->contentsRect().width() - 2 * hint->margin();
    EXPECT_LE(widestLine(hint->text(), hint->font(), room), room);
    hint->HideHint();
  };

  // A widget's tip, with the mouse at the top, the middle and the bottom of the screen.
  for (const QString &text : {html, run}) {
    QWidget button;
    button.setToolTip(text);
    for (const int y : {screen.top() + 5, screen.center().y(), screen.bottom() - 5}) {
      const QPoint pointer(screen.left() + 10, y);
      QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), pointer);
      QApplication::sendEvent(&button, &tip);
      expectOnScreen("a widget's tip", pointer, text);
    }
  }

  // A short tip after a long one is as small as its own text.
  QWidget name;
  name.setToolTip("Top");
  QHelpEvent nameTip(QEvent::ToolTip, QPoint(1, 1), screen.center());
  QApplication::sendEvent(&name, &nameTip);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Top");
  EXPECT_LT(hint->height(), 3 * hint->fontMetrics().lineSpacing() + 22);
  EXPECT_LT(hint->width(), 100);
  hint->HideHint();

  // The tip of an HTML control's Html row in the inspector.
  auto made = TRoleFactory::Create(1003, app->CurrentView(), QRect(0, 0, 200, 100));
  made->SetName("html1");
  TDesignControl *control = app->CurrentView()->AddControl(std::move(made));
  QTreeView *view = form->Inspector()->View();
  QWidget *window = TAppMainDockForm::Of(app)->window();
  window->resize(700, 500);
  window->show();
  for (const QString &text : {html, run}) {
    control->SetPropText("Html", text);
    app->ShowInInspectors(control);
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::UserRole + 1, QStringLiteral("Html"),
                             1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    const QModelIndex cell = found.first().siblingAtColumn(1);
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    QHelpEvent tip(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &tip);
    expectOnScreen("an inspector row's tip", view->viewport()->mapToGlobal(at), text);
  }
}

// A name the narrow name column cuts ("Animation..." many times over in the style panel) shows
// whole as its row's tip in every inspector: the properties, the style panel's three tabs and a
// plug-in control's rows.
TEST_F(PluginRows, ANameCutByItsColumnShowsWholeAsItsTip) {
  InstallProgramHint();
  TProgramHint *hint = ProgramHint();
  ASSERT_NE(hint, nullptr);
  Mavorin::Shared::ProgramConfig().GUI.ShowHints = true;
  AddPlugin("plugins/tree", "Acme", "Gauge", "AcmeGaugeDial", "dial1");
  QWidget *window = TAppMainDockForm::Of(app)->window();
  window->resize(700, 500); // narrow columns
  window->show();
  // The tip shown over the cell at `index` of `view`.
  const auto tipAt = [&](QAbstractItemView *view, const QModelIndex &index) {
    hint->HideHint();
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QHelpEvent tip(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &tip);
    return hint->isVisible() ? hint->text() : QString();
  };

  QTableWidget *table = form->PluginTable();
  ASSERT_GT(table->rowCount(), 0);
  for (int row = 0; row < table->rowCount(); ++row) {
    const QString key = table->item(row, 0)->text();
    EXPECT_EQ(tipAt(table, table->model()->index(row, 0)), key);
  }

  auto made = TRoleFactory::Create(1001, app->CurrentView(), QRect(0, 0, 360, 640));
  made->SetName("box1");
  app->ShowInInspectors(app->CurrentView()->AddControl(std::move(made)));
  TAppControlStyleDockForm *style = TAppMainDockForm::Of(app)->StyleForm();
  std::vector<TPropertyInspector *> inspectors = {form->Inspector()};
  for (int tab = 0; tab < 3; ++tab)
    inspectors.push_back(style->Inspector(tab));
  for (TPropertyInspector *inspector : inspectors) {
    SCOPED_TRACE(inspector->View()->accessibleName().toStdString());
    const bool isStyle = inspector != form->Inspector();
    if (isStyle)
      style->PageControl()->setCurrentWidget(inspector);
    QCoreApplication::processEvents();
    QTreeView *view = inspector->View();
    const QString longest = isStyle ? "AnimationTimingFunction" : "Width";
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::UserRole + 1,
                                                       longest, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(tipAt(view, found.first()), longest);
  }
  hint->HideHint();
}

} // namespace
