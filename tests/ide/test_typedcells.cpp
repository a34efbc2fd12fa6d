// Text typed into an inspector cell and not stored yet, under the main window's commands that
// save, close, compile or run an app, pressed while the cell is still open: each command stores
// it first as leaving the cell does, so it reaches the model, the saved files and the close
// question; a value the cell refuses shows its message once, stops the command and stays typed in
// the open cell.
#include "controls/rolefactory.h"
#include "designer/activewindow.h"
#include "designer/cellfield.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/appcontrolstyledockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appcontrolsdockform.h"
#include "designer/panels/appmaindockform.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "designer/viewdesignerhelpers.h"
#include "ide/compilefixture.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Test::ActivateWindowOf;
using Mavorin::Test::FieldOf;
using Mavorin::Test::OpenDesigner;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::SpinUntil;

namespace {

// Every file the compile wrote under www/app, as one text.
QByteArray CompiledApp(const QString &projectFile) {
  QByteArray all;
  QDirIterator it(QFileInfo(projectFile).absolutePath() + "/compiled/www/app", QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    all += ReadBytes(it.next());
  return all;
}

enum class TCommand { Save, Close, Compile };

const char *NameOf(TCommand command) {
  switch (command) {
  case TCommand::Save:
    return "Save";
  case TCommand::Close:
    return "Close";
  case TCommand::Compile:
    return "Compile";
  }
  return "";
}

class TypedCells : public Mavorin::Test::TCompileTest {
protected:
  void SetUp() override {
    TCompileTest::SetUp();
    RegisterInspectorItemClasses();
    InstallAppCommands();
    QApplication::setActiveWindow(form.get());
  }

  // A fresh copy of Hello, its button SayHello shown in the inspectors.
  TAppModule *OpenHello() {
    const QString parent = dir.Path() + QString::number(++copies) + "/";
    QDir().mkpath(parent);
    TAppModule *app = TCompileTest::OpenHello(parent);
    if (!app)
      return nullptr;
    app->SetCurrentView("Main", true);
    app->ShowInInspectors(app->GetControlByName("Main", "SayHello"));
    return app;
  }
  QString MainView() const {
    return QString::fromUtf8(
        ReadBytes(QFileInfo(projectFile).absolutePath() + "/__project/views/Main.xml"));
  }
  static TPropertyInspector *Inspector(TAppModule *app, bool style) {
    TAppMainDockForm *dock = TAppMainDockForm::Of(app);
    return style ? dock->StyleForm()->Inspector(0) : dock->PropsForm()->Inspector();
  }
  // Opens the cell, selects its value with Ctrl+A and types `text` over it, without leaving the
  // cell: the cell's editor (nullptr when the keys cannot reach its field).
  QWidget *Type(TPropertyInspector *inspector, const char *property, const char *text) {
    QWidget *editor = inspector->EditValue(property);
    if (!editor)
      return nullptr;
    // The user clicks the cell first: its window is the active one, whatever window an open
    // before showed and closed.
    if (!ActivateWindowOf(FieldOf(editor)))
      return nullptr;
    FieldOf(editor)->setFocus();
    QWidget *keys = QApplication::focusWidget();
    if (!keys)
      return nullptr;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, text);
    QCoreApplication::processEvents(); // the window's rules follow the typing
    return editor;
  }
  // A command as the user gives it with the cell still open: Ctrl+S and Ctrl+F9 pressed in the
  // cell, File > Close from the menu (which leaves the focus in the cell).
  void Give(TCommand command) {
    switch (command) {
    case TCommand::Save:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      break;
    case TCommand::Close:
      form->Action("CloseAction")->trigger();
      break;
    case TCommand::Compile:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::ControlModifier);
      SpinUntil([&] { return !run->IsAppCompiling(); });
      break;
    }
    QCoreApplication::processEvents();
  }
  // One row of a table on a fresh copy of Hello: `row` runs with the app, a failed assertion ending
  // the row, not the table; then `cleanup`, and the app closes unsaved.
  void OnFreshHello(const std::function<void(TAppModule *)> &row,
                    const std::function<void()> &cleanup = nullptr) {
    messages.Shown.clear();
    messages.Answers.clear();
    QApplication::setActiveWindow(form.get());
    TAppModule *app = OpenHello();
    ASSERT_NE(app, nullptr);
    const QString guid = app->GUIDText();
    row(app);
    messages.OnShow = nullptr;
    if (cleanup)
      cleanup();
    if (AppsModule().AppByGUID(guid)) {
      app->SetIsModified(false);
      ASSERT_TRUE(app->Close());
    }
  }
  int copies = 0;
};

} // namespace

// Each kind of cell under Save, Close and Compile. Save writes the typed value and the Save
// button, on while the cell held it, goes off; Close asks about the app and saves it on Yes;
// Compile stores it in the app, which shows modified (a saved app compiles as saved).
TEST_F(TypedCells, EachCommandStoresTheOpenCellFirst) {
  const struct {
    const char *What;
    bool Style;
    const char *Property, *Typed;
    const char *Stored; // as the model gives it back
    const char *Saved;  // in the view file
  } cells[] = {
      {"text", false, "Text", "BEFORESAVE", "BEFORESAVE", "<![CDATA[BEFORESAVE]]>"},
      {"number", false, "Width", "234", "234", "<Width>234</Width>"},
      {"list", false, "Kind", "danger", "danger", "<Kind>danger</Kind>"},
      {"Boolean", false, "Outline", "t", "True", "<Outline>1</Outline>"},
      {"colour", true, "Color", "#123456", "#123456", "color: #123456"},
  };
  for (const TCommand command : {TCommand::Save, TCommand::Close, TCommand::Compile})
    for (const auto &c : cells) {
      SCOPED_TRACE(std::string(NameOf(command)) + ", " + c.What);
      messages.Shown.clear();
      messages.Answers.clear();
      TAppModule *app = OpenHello();
      ASSERT_NE(app, nullptr);
      const QString guid = app->GUIDText();
      TPropertyHost *host = Inspector(app, c.Style)->Object();
      ASSERT_NE(host, nullptr);
      ASSERT_NE(host->GetPropText(c.Property), c.Stored);
      ASSERT_FALSE(MainView().contains(c.Saved));
      ASSERT_NE(Type(Inspector(app, c.Style), c.Property, c.Typed), nullptr);
      EXPECT_TRUE(form->Action("SaveAction")->isEnabled()) << "the typed text is unsaved work";

      if (command == TCommand::Close)
        messages.Answers << mrYes;
      Give(command);
      switch (command) {
      case TCommand::Save:
        EXPECT_EQ(host->GetPropText(c.Property), c.Stored);
        EXPECT_TRUE(MainView().contains(c.Saved)) << MainView().toStdString();
        EXPECT_FALSE(app->IsModified());
        EXPECT_FALSE(form->Action("SaveAction")->isEnabled()) << "nothing left to save";
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        break;
      case TCommand::Close:
        EXPECT_EQ(Shown(),
                  QStringList{"The Hello app is modified. Do you want to save the changes?"});
        EXPECT_EQ(AppsModule().AppByGUID(guid), nullptr) << "closed";
        EXPECT_TRUE(MainView().contains(c.Saved)) << "saved on Yes";
        break;
      case TCommand::Compile:
        EXPECT_TRUE(CompilationLines().contains("Build success."))
            << CompilationLines().join('\n').toStdString();
        EXPECT_EQ(host->GetPropText(c.Property), c.Stored);
        EXPECT_TRUE(app->IsModified());
        EXPECT_TRUE(form->Action("SaveAction")->isEnabled());
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        break;
      }
      if (AppsModule().AppByGUID(guid)) {
        app->SetIsModified(false);
        ASSERT_TRUE(app->Close());
      }
    }
}

// A value the cell refuses: its message once, the command stops, the typed text stays in the open
// cell and the app as it was.
TEST_F(TypedCells, ARefusedValueStopsTheCommandAndStaysTyped) {
  for (const TCommand command : {TCommand::Save, TCommand::Close, TCommand::Compile}) {
    SCOPED_TRACE(NameOf(command));
    messages.Shown.clear();
    messages.Answers.clear();
    TAppModule *app = OpenHello();
    ASSERT_NE(app, nullptr);
    const QString guid = app->GUIDText();
    const QString before = MainView();
    TPropertyInspector *inspector = Inspector(app, false);
    const QPointer<QWidget> editor = Type(inspector, "Width", "abc");
    ASSERT_NE(editor, nullptr);
    messages.Answers << mrYes; // were a save question asked
    Give(command);
    EXPECT_EQ(Shown(), QStringList{"'abc' is not a valid integer value"});
    ASSERT_EQ(AppsModule().AppByGUID(guid), app) << "still open";
    EXPECT_EQ(app->GetControlByName("Main", "SayHello")->GetPropText("Width"), "200");
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(MainView(), before);
    EXPECT_FALSE(run->IsAppCompiling());
    EXPECT_TRUE(CompilationLines().isEmpty()) << "nothing compiled";
    ASSERT_NE(editor, nullptr) << "the cell stays open";
    EXPECT_EQ(inspector->View()->indexWidget(inspector->View()->currentIndex()), editor.data());
    EXPECT_EQ(FieldOf(editor)->text(), "abc");
    EXPECT_TRUE(form->Action("SaveAction")->isEnabled()) << "the typed text is still unsaved";
    // Escape gives the stored value back; the command then runs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(app->Close());
  }
}

// The other ways to save or close an app store the open cell as well: Save all, Close all, the
// app's tab and the window's own close, each with the save question's Yes where it asks.
TEST_F(TypedCells, EveryWayToSaveOrCloseStoresTheOpenCell) {
  const struct {
    const char *What;
    std::function<void(TMvIdeMainForm &, TAppModule *)> Do;
    bool Asks;
  } ways[] = {
      {"Save all",
       [](TMvIdeMainForm &form, TAppModule *) { form.Action("SaveAllAction")->trigger(); }, false},
      {"Close all",
       [](TMvIdeMainForm &form, TAppModule *) { form.Action("CloseAllAction")->trigger(); }, true},
      {"the app's tab",
       [](TMvIdeMainForm &form, TAppModule *app) {
         emit form.DockSite()->tabCloseRequested(form.DockSite()->indexOf(app->DockPanel()));
       },
       true},
      {"Exit",
       [](TMvIdeMainForm &form, TAppModule *) { form.Action("ExitProgramAction")->trigger(); },
       true},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.What);
    messages.Shown.clear();
    messages.Answers.clear();
    TAppModule *app = OpenHello();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(Type(Inspector(app, false), "Text", "TYPEDHERE"), nullptr);
    messages.Answers << mrYes;
    way.Do(*form, app);
    EXPECT_EQ(Shown().size(), way.Asks ? 1 : 0) << Shown().join('\n').toStdString();
    EXPECT_TRUE(MainView().contains("<![CDATA[TYPEDHERE]]>"));
    if (AppsModule().AppByGUID(app->GUIDText())) {
      ASSERT_TRUE(app->Close());
    }
    form->show();
    QApplication::setActiveWindow(form.get());
  }
}

// A never-saved app is saved by Compile first: what was typed is compiled.
TEST_F(TypedCells, CompileOfANeverSavedAppCompilesTheTypedValue) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  ASSERT_NE(app, nullptr);
  auto made =
      Mavorin::Designtime::TRoleFactory::Create(3001, app->CurrentView(), QRect(20, 20, 200, 40));
  made->SetName("Button1");
  TDesignControl *button = app->CurrentView()->AddControl(std::move(made));
  app->ShowInInspectors(button);
  ASSERT_NE(Type(Inspector(app, false), "Text", "COMPILEDTEXT"), nullptr);
  dialogs.saveAnswers << dir.Path() + "Fresh/Fresh.mvr";
  Give(TCommand::Compile);
  ASSERT_TRUE(CompilationLines().contains("Build success."))
      << CompilationLines().join('\n').toStdString();
  EXPECT_EQ(button->GetPropText("Text"), "COMPILEDTEXT");
  EXPECT_TRUE(CompiledApp(app->FilePath).contains("COMPILEDTEXT"));
}

// Another app opened (handed over by a second start of the program, or by File > Open) while a
// cell of the first app holds typed text: the first app's cell goes out of view holding it, with no
// message and nothing stored; a command on the other app leaves it alone; back on the first app
// the text is still typed, and Enter or its own Save stores it (or refuses it, once).
TEST_F(TypedCells, AnotherAppOpenedLeavesTheTypedCellAlone) {
  const struct {
    const char *Property, *Typed;
    const char *Refusal; // "" when the value is stored
  } cells[] = {
      {"Width", "abc", "'abc' is not a valid integer value"},
      {"Text", "TYPEDHERE", ""},
  };
  enum class TOpen { HandedOver, FileOpen };
  int other = 0;
  for (const TOpen how : {TOpen::HandedOver, TOpen::FileOpen})
    for (const auto &c : cells) {
      SCOPED_TRACE(std::string(how == TOpen::HandedOver ? "handed over, " : "File > Open, ") +
                   c.Property);
      messages.Shown.clear();
      messages.Answers.clear();
      QApplication::setActiveWindow(form.get());
      TAppModule *first = OpenHello();
      ASSERT_NE(first, nullptr);
      const QString before = MainView();
      const QString mainView = QFileInfo(projectFile).absolutePath() + "/__project/views/Main.xml";
      TPropertyInspector *inspector = Inspector(first, false);
      const QPointer<QWidget> editor = Type(inspector, c.Property, c.Typed);
      ASSERT_NE(editor, nullptr);

      const QString path = Mavorin::Test::CopySample(
          "Showcase", dir.Path() + "other" + QString::number(++other) + "/");
      if (how == TOpen::HandedOver) {
        form->OpenPaths({path});
      } else {
        dialogs.openManyAnswers << QStringList{path};
        form->Action("OpenAction")->trigger();
      }
      QCoreApplication::processEvents();
      TAppModule *second = AppsModule().CurrentApp();
      ASSERT_NE(second, first);
      ASSERT_NE(second, nullptr);
      EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
      ASSERT_NE(editor, nullptr) << "the cell stays open, out of view";
      EXPECT_EQ(FieldOf(editor)->text(), c.Typed);
      EXPECT_FALSE(first->IsModified());

      // Save and Compile of the other app store nothing of the first one.
      second->SetIsModified(true);
      form->Action("SaveAction")->trigger();
      form->Action("CompileAppAction")->trigger();
      SpinUntil([&] { return !run->IsAppCompiling(); });
      EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
      EXPECT_FALSE(second->IsModified()) << "saved";
      EXPECT_FALSE(first->IsModified());

      first->ShowDockPanel();
      QCoreApplication::processEvents();
      ASSERT_NE(editor, nullptr);
      EXPECT_TRUE(editor->isVisible());
      EXPECT_EQ(FieldOf(editor)->text(), c.Typed);
      EXPECT_TRUE(form->Action("SaveAction")->isEnabled()) << "the typed text is unsaved work";
      if (!*c.Refusal) {
        // Back in the cell, Enter ends the typing as usual.
        ASSERT_TRUE(ActivateWindowOf(FieldOf(editor)));
        FieldOf(editor)->setFocus();
        ASSERT_TRUE(FieldOf(editor)->hasFocus());
        QTest::keyClick(FieldOf(editor), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(first->GetControlByName("Main", "SayHello")->GetPropText(c.Property), c.Typed);
        EXPECT_TRUE(first->IsModified());
      }
      form->Action("SaveAction")->trigger();
      QCoreApplication::processEvents();
      if (*c.Refusal) {
        EXPECT_EQ(Shown(), QStringList{c.Refusal});
        EXPECT_EQ(QString::fromUtf8(Mavorin::Test::ReadBytes(mainView)), before);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(FieldOf(editor)->text(), c.Typed);
        QTest::keyClick(FieldOf(editor), Qt::Key_Escape);
      } else {
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_TRUE(MainView().contains(c.Typed));
      }
      ASSERT_TRUE(second->Close());
      first->SetIsModified(false);
      ASSERT_TRUE(first->Close());
    }
}

namespace {

// The object a cell was typed for gives way in the inspectors while the cell keeps the focus.
enum class TWay {
  DesignerTab,     // another designer tab of the app, then back
  NewView,         // App > New view (the menu leaves the focus in the cell)
  NewDialog,       // App > New dialog
  NewFrame,        // App > New frame
  FloatedSurface,  // another control clicked on the surface
  FloatedViews,    // another view clicked in the Views list
  FloatedControls, // another control clicked in the Controls list
  Controls,        // the same, the panel docked
  RemoveUndo,      // the designer tool bar's Remove, then its Undo
};

void ClickTab(QTabWidget *tabs, QWidget *page) {
  QTabBar *bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->tabRect(tabs->indexOf(page)).center());
  QCoreApplication::processEvents();
}

void ClickToolButton(TViewDesignerForm *designer, const char *command) {
  QAction *action = designer->Action(command);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled()) << command;
  QWidget *button = designer->findChild<QToolBar *>()->widgetForAction(action);
  ASSERT_NE(button, nullptr) << command;
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
}

void ClickRow(QAbstractItemView *view, const QModelIndex &index) {
  ASSERT_TRUE(index.isValid());
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(index).center());
  QCoreApplication::processEvents();
}

} // namespace

// Whatever way the object a cell was typed for gives way (another designer tab, a New command, a
// click elsewhere with the panel floated, the tool bar's Remove), the cell stores the typed text
// to that object first, as leaving it does: Save then writes it, and Undo of a removal brings the
// control back with it. No message shows for a value the cell takes.
TEST_F(TypedCells, TheObjectGivingWayStoresTheOpenCellFirst) {
  const struct {
    const char *What;
    const char *Property, *Typed;
    const char *Saved; // in Main.xml
  } cells[] = {
      {"text", "Text", "TYPEDBEFORE", "<![CDATA[TYPEDBEFORE]]>"},
      {"number", "Width", "123", "<Width>123</Width>"},
      {"name", "Name", "SayHelloY", "<Name>SayHelloY</Name>"},
  };
  const struct {
    TWay Way;
    const char *What;
    bool Floats; // the Properties panel floated (its float button)
  } ways[] = {
      {TWay::DesignerTab, "another designer tab", false},
      {TWay::NewView, "App > New view", false},
      {TWay::NewDialog, "App > New dialog", false},
      {TWay::NewFrame, "App > New frame", false},
      {TWay::FloatedSurface, "a surface click, the panel floated", true},
      {TWay::FloatedViews, "a Views list click, the panel floated", true},
      {TWay::FloatedControls, "a Controls list click, the panel floated", true},
      {TWay::Controls, "a Controls list click", false},
      {TWay::RemoveUndo, "the tool bar's Remove and Undo", false},
  };
  for (const auto &w : ways)
    for (const auto &c : cells) {
      SCOPED_TRACE(std::string(w.What) + ", " + c.What);
      const TWay way = w.Way;
      QPointer<QDockWidget> props;
      OnFreshHello([&](TAppModule *app) {
        TAppMainDockForm *host = TAppMainDockForm::Of(app);
        props = host->ToolPanel("AppControlPropsDockPanel");
        ASSERT_NE(props, nullptr);
        // Both designers open, Main's in front with SayHello selected.
        ASSERT_NE(OpenDesigner(app, "Second"), nullptr);
        TViewDesignerForm *main = OpenDesigner(app, "Main");
        ASSERT_NE(main, nullptr);
        TDesignControl *sayHello = app->GetControlByName("Main", "SayHello");
        main->SelectControl("SayHello");
        QCoreApplication::processEvents();
        ASSERT_EQ(Inspector(app, false)->Object(), sayHello);
        if (w.Floats) {
          props->setFloating(true);
          props->show();
          QApplication::setActiveWindow(props);
        }
        const QPointer<QWidget> editor = Type(Inspector(app, false), c.Property, c.Typed);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(FieldOf(editor)->hasFocus());
        if (w.Floats)
          QApplication::setActiveWindow(form.get()); // the click in the main window activates it

        switch (way) {
        case TWay::DesignerTab: {
          QTabWidget *site = host->AppDockSite();
          ClickTab(site, app->GetViewByName("Second")->DockPanel());
          ASSERT_EQ(site->currentWidget(), app->GetViewByName("Second")->DockPanel());
          ASSERT_EQ(app->CurrentView(), app->GetViewByName("Second"));
          ClickTab(site, app->GetViewByName("Main")->DockPanel());
          break;
        }
        case TWay::NewView:
          form->Action("NewViewAction")->trigger();
          break;
        case TWay::NewDialog:
          form->Action("NewDialogAction")->trigger();
          break;
        case TWay::NewFrame:
          form->Action("NewFrameAction")->trigger();
          break;
        case TWay::FloatedSurface:
          QTest::mouseClick(main->Surface()->Canvas(), Qt::LeftButton, Qt::NoModifier,
                            main->Surface()->CanvasPoint(QPoint(100, 175))); // GoSecond
          ASSERT_EQ(app->InspectedObject(), app->GetControlByName("Main", "GoSecond"));
          break;
        case TWay::FloatedViews: {
          auto *list = host->ViewsListForm()->findChild<QListWidget *>("ViewsListBox");
          ASSERT_NE(list, nullptr);
          const QList<QListWidgetItem *> items = list->findItems("Second", Qt::MatchExactly);
          ASSERT_EQ(items.size(), 1);
          ClickRow(list, list->indexFromItem(items.first()));
          ASSERT_EQ(app->InspectedObject(), app->GetViewByName("Second"));
          break;
        }
        case TWay::FloatedControls:
        case TWay::Controls: {
          QTreeWidget *tree = host->ControlsForm()->ControlsTreeView();
          const QList<QTreeWidgetItem *> items =
              tree->findItems("GoSecond", Qt::MatchExactly | Qt::MatchRecursive);
          ASSERT_EQ(items.size(), 1);
          ClickRow(tree, tree->indexFromItem(items.first()));
          ASSERT_EQ(app->InspectedObject(), app->GetControlByName("Main", "GoSecond"));
          break;
        }
        case TWay::RemoveUndo:
          ClickToolButton(main, "RemoveSelectedAction");
          ASSERT_EQ(app->GetControlByName("Main",
                                          c.Property == std::string("Name") ? c.Typed : "SayHello"),
                    nullptr)
              << "removed";
          ClickToolButton(main, "UndoAction");
          break;
        }
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        const QString name = c.Property == std::string("Name") ? c.Typed : "SayHello";
        TDesignControl *typedFor = app->GetControlByName("Main", name);
        ASSERT_NE(typedFor, nullptr) << "the control keeps the name typed for it";
        EXPECT_EQ(typedFor->GetPropText(c.Property), c.Typed);
        EXPECT_TRUE(app->IsModified());

        form->Action("SaveAction")->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_TRUE(MainView().contains(c.Saved)) << MainView().toStdString();
        EXPECT_FALSE(app->IsModified());
      }, [&] {
        if (props)
          props->setFloating(false);
      });
    }
}

// A value the cell refuses, typed before the object gives way: its message shows once, the stored
// value stays, and nothing pops again as the designers and apps come and go.
TEST_F(TypedCells, ARefusedValueIsToldOnceWhenItsObjectGivesWay) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TAppMainDockForm *host = TAppMainDockForm::Of(app);
  ASSERT_NE(OpenDesigner(app, "Second"), nullptr);
  TViewDesignerForm *main = OpenDesigner(app, "Main");
  ASSERT_NE(main, nullptr);
  main->SelectControl("SayHello");
  ASSERT_NE(Type(Inspector(app, false), "Width", "abc"), nullptr);
  QTabWidget *site = host->AppDockSite();
  ClickTab(site, app->GetViewByName("Second")->DockPanel());
  EXPECT_EQ(Shown(), QStringList{"'abc' is not a valid integer value"});
  EXPECT_EQ(app->GetControlByName("Main", "SayHello")->GetPropText("Width"), "200");
  EXPECT_EQ(Inspector(app, false)->Object(), app->GetViewByName("Second"));
  EXPECT_FALSE(form->Action("SaveAction")->isEnabled()) << "nothing left typed";
  ClickTab(site, app->GetViewByName("Main")->DockPanel());
  form->Action("NewViewAction")->trigger();
  const QString other = Mavorin::Test::CopySample("Showcase", dir.Path() + "other/");
  form->OpenPaths({other});
  QCoreApplication::processEvents();
  app->ShowDockPanel();
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown().size(), 1) << Shown().join('\n').toStdString();
}

// Save all and Exit store the cells of every app: a value refused in an app behind another one
// brings that app, its panel and the cell forward before its message, so that the user sees where
// to mend it; the cell is judged against its own app's data (its frames), not the app in front.
TEST_F(TypedCells, ARefusalComesWithItsAppInFront) {
  const struct {
    const char *What;
    bool Exit;
    bool Frame; // Showcase's frame cell typed, else Hello's Width
    const char *Refusal;
  } rows[] = {
      {"Save all, a number", false, false, "'abc' is not a valid integer value"},
      {"Exit, a number", true, false, "'abc' is not a valid integer value"},
      {"Save all, a frame of the app in front only", false, true,
       "\"Ban\" is not a frame of this app."},
  };
  int copy = 0;
  for (const auto &r : rows) {
    SCOPED_TRACE(r.What);
    messages.Shown.clear();
    messages.Answers.clear();
    QApplication::setActiveWindow(form.get());
    const QString hello =
        Mavorin::Test::CopySample("Hello", dir.Path() + "front" + QString::number(++copy) + "/");
    const QString showcase =
        Mavorin::Test::CopySample("Showcase", dir.Path() + "front" + QString::number(++copy) + "/");
    TAppModule *typed = AppsModule().OpenApp(r.Frame ? showcase : hello);
    ASSERT_NE(typed, nullptr);
    const char *control = r.Frame ? "HeaderFrame" : "SayHello";
    const char *property = r.Frame ? "FrameView" : "Width";
    const QString stored = typed->GetControlByName("Main", control)->GetPropText(property);
    OpenDesigner(typed, "Main")->SelectControl(control);
    const QPointer<QWidget> editor =
        Type(Inspector(typed, false), property, r.Frame ? "Ban" : "abc");
    ASSERT_NE(editor, nullptr);

    TAppModule *front = AppsModule().OpenApp(r.Frame ? hello : showcase);
    ASSERT_NE(front, nullptr);
    if (r.Frame) {
      // The app in front has a frame of the typed name.
      front->CreateNewView(true, false);
      front->CurrentView()->SetPropText("Name", "Ban");
      ASSERT_NE(front->GetViewByName("Ban"), nullptr);
      front->SetIsModified(false);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(AppsModule().CurrentApp(), front);
    ASSERT_EQ(form->DockSite()->currentWidget(), front->DockPanel());

    bool inFront = false;
    messages.OnShow = [&] {
      inFront = AppsModule().CurrentApp() == typed &&
                form->DockSite()->currentWidget() == typed->DockPanel() &&
                Inspector(typed, false)->isVisible() &&
                Inspector(typed, false)
                        ->View()
                        ->indexWidget(Inspector(typed, false)->View()->currentIndex()) != nullptr;
    };
    form->Action(r.Exit ? "ExitProgramAction" : "SaveAllAction")->trigger();
    QCoreApplication::processEvents();
    messages.OnShow = nullptr;
    EXPECT_EQ(Shown(), QStringList{r.Refusal});
    EXPECT_TRUE(inFront) << "the app holding the refused value is shown with its message";
    EXPECT_EQ(typed->GetControlByName("Main", control)->GetPropText(property), stored);
    EXPECT_TRUE(form->isVisible()) << "the refusal stops Exit";

    ASSERT_NE(editor, nullptr) << "still typed";
    EXPECT_EQ(FieldOf(editor)->text(), r.Frame ? "Ban" : "abc");
    QTest::keyClick(FieldOf(editor), Qt::Key_Escape);
    typed->SetIsModified(false);
    front->SetIsModified(false);
    ASSERT_TRUE(front->Close());
    ASSERT_TRUE(typed->Close());
    form->show();
  }
}

// A view's name typed in its Name cell, the view then giving way (another view clicked in the
// Views list with the panel floated, or another designer tab): the view is renamed, its file moves
// with it and the project lists it, as Enter would have done.
TEST_F(TypedCells, AViewNameTypedBeforeAnotherViewIsChosenRenamesIt) {
  for (const TWay way : {TWay::FloatedViews, TWay::DesignerTab}) {
    SCOPED_TRACE(way == TWay::FloatedViews ? "Views list, floated" : "designer tab");
    messages.Shown.clear();
    QApplication::setActiveWindow(form.get());
    TAppModule *app = OpenHello();
    ASSERT_NE(app, nullptr);
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    ASSERT_NE(OpenDesigner(app, "Second"), nullptr);
    ASSERT_NE(OpenDesigner(app, "Main"), nullptr);
    app->ShowInInspectors(app->GetViewByName("Main"));
    QDockWidget *props = host->ToolPanel("AppControlPropsDockPanel");
    if (way == TWay::FloatedViews) {
      props->setFloating(true);
      props->show();
      QApplication::setActiveWindow(props);
    }
    ASSERT_NE(Type(Inspector(app, false), "Name", "Start"), nullptr);
    QApplication::setActiveWindow(form.get());
    if (way == TWay::FloatedViews) {
      auto *list = host->ViewsListForm()->findChild<QListWidget *>("ViewsListBox");
      ClickRow(list, list->indexFromItem(list->findItems("Second", Qt::MatchExactly).value(0)));
    } else {
      ClickTab(host->AppDockSite(), app->GetViewByName("Second")->DockPanel());
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(app->InspectedObject(), app->GetViewByName("Second"));
    EXPECT_NE(app->GetViewByName("Start"), nullptr);
    const QString views = QFileInfo(projectFile).absolutePath() + "/__project/views/";
    EXPECT_TRUE(QFileInfo::exists(views + "Start.xml"));
    EXPECT_FALSE(QFileInfo::exists(views + "Main.xml"));
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(projectFile)).contains("<View Name=\"Start\" />"));
    props->setFloating(false);
    app->SetIsModified(false);
    ASSERT_TRUE(app->Close());
  }
}

namespace {

// The ways a person closes a menu of the main window opened while a cell holds typed text.
enum class TMenuClose {
  Escape,    // the View menu's title clicked, then Escape (the bar keeps the keys)
  TitleClick, // the View menu's title clicked twice
  AltEscape, // Alt pressed and let go (the bar takes the keys), then Escape
};

// Mouse presses and releases go through the main window as a person's do: while a menu is open,
// the menu takes them.
void ClickMenuTitle(QMainWindow *window, const char *menu) {
  QMenuBar *bar = window->menuBar();
  QAction *title = nullptr;
  for (QAction *a : bar->actions())
    if (a->menu() && a->menu()->objectName() == QLatin1String(menu))
      title = a;
  ASSERT_NE(title, nullptr) << menu;
  const QPoint at = bar->mapTo(window, bar->actionGeometry(title).center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
}

} // namespace

// A menu of the main window opened and closed again, by Escape, by a click on its title or by Alt
// and Escape, while a cell holds typed text: nothing is stored, refused or renamed, and the text
// stays in its cell, which has the keys again once the menu bar lets them go; Enter then stores
// (or refuses) it as it would have before the menu.
TEST_F(TypedCells, AMenuOpenedAndClosedLeavesTheTypedCellAlone) {
  enum class TObject { SayHello, MainView, App };
  const struct {
    const char *What;
    TObject Object;
    const char *Property, *Typed;
    const char *Refusal; // what Enter shows afterwards; empty: stored
  } cells[] = {
      {"a width the cell takes", TObject::SayHello, "Width", "207", ""},
      {"a width the cell refuses", TObject::SayHello, "Width", "abc",
       "'abc' is not a valid integer value"},
      {"a view name", TObject::MainView, "Name", "Home", ""},
      // A long text typed in its cell (the field of a cell with a button).
      {"the app's metatags", TObject::App, "Metatags", "TYPEDMETA", ""},
  };
  const struct {
    TMenuClose Close;
    const char *What;
  } closes[] = {
      {TMenuClose::Escape, "Escape"},
      {TMenuClose::TitleClick, "a click on its title"},
      {TMenuClose::AltEscape, "Alt, then Escape"},
  };
  for (const auto &m : closes)
    for (const auto &c : cells) {
      SCOPED_TRACE(std::string(m.What) + ", " + c.What);
      QPointer<QWidget> editor;
      OnFreshHello([&](TAppModule *app) {
        ASSERT_NE(OpenDesigner(app, "Main"), nullptr);
        TAppViewDesignerModule *main = app->GetViewByName("Main");
        TPropertyHost *host = c.Object == TObject::App        ? static_cast<TPropertyHost *>(app)
                              : c.Object == TObject::MainView ? static_cast<TPropertyHost *>(main)
                                                              : app->GetControlByName("Main", "SayHello");
        app->ShowInInspectors(host);
        const QString stored = host->GetPropText(c.Property);
        const QString views = QFileInfo(projectFile).absolutePath() + "/__project/views/";
        const QByteArray project = ReadBytes(projectFile);
        const QByteArray mainFile = ReadBytes(views + "Main.xml");
        editor = Type(Inspector(app, false), c.Property, c.Typed);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(FieldOf(editor)->hasFocus());

        switch (m.Close) {
        case TMenuClose::Escape:
          ClickMenuTitle(form.get(), "ViewMenu");
          ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
          QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
          break;
        case TMenuClose::TitleClick:
          ClickMenuTitle(form.get(), "ViewMenu");
          ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
          ClickMenuTitle(form.get(), "ViewMenu");
          break;
        case TMenuClose::AltEscape:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
          ASSERT_EQ(QApplication::focusWidget(), form->menuBar()) << "the bar took the keys";
          QTest::keyClick(form->menuBar(), Qt::Key_Escape);
          break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_FALSE(app->IsModified());
        EXPECT_EQ(host->GetPropText(c.Property), stored);
        EXPECT_EQ(ReadBytes(projectFile), project);
        EXPECT_EQ(ReadBytes(views + "Main.xml"), mainFile);
        EXPECT_FALSE(QFileInfo::exists(views + "Home.xml"));
        ASSERT_NE(editor, nullptr) << "the cell stays open";
        EXPECT_EQ(FieldOf(editor)->text(), c.Typed);
        EXPECT_TRUE(form->Action("SaveAction")->isEnabled()) << "the typed text is unsaved work";

        // Escape lets the bar go as a person would; the keys are back in the cell.
        if (QApplication::focusWidget() == form->menuBar())
          QTest::keyClick(form->menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(FieldOf(editor)->hasFocus());
        QTest::keyClick(FieldOf(editor), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (*c.Refusal) {
          EXPECT_EQ(Shown(), QStringList{c.Refusal});
          EXPECT_EQ(host->GetPropText(c.Property), stored);
          EXPECT_FALSE(app->IsModified());
          return;
        }
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_EQ(host->GetPropText(c.Property), c.Typed);
        if (c.Object == TObject::MainView)
          EXPECT_TRUE(QFileInfo::exists(views + "Home.xml")) << "renamed and saved";
        else
          EXPECT_TRUE(app->IsModified());
      }, [&] {
        if (editor && editor->isVisible())
          QTest::keyClick(FieldOf(editor), Qt::Key_Escape);
      });
    }
}

namespace {

// The ways the current view changes while a Name cell holds typed text.
enum class TRoad {
  DesignerTab,       // the Second designer's tab clicked
  CloseInspectedTab, // the Main designer's tab closed (Second's comes forward)
  CloseOtherTab,     // the Second designer's tab closed, then Save
  NewView,           // App > New view
  NewDialog,         // App > New dialog
  NewFrame,          // App > New frame
  ViewsList,         // Second clicked in the Views list
  ControlsList,      // GoSecond clicked in the Controls list
  Surface,           // GoSecond clicked on the surface
};

void ClickTabClose(QTabWidget *tabs, QWidget *page) {
  QWidget *button = tabs->tabBar()->tabButton(tabs->indexOf(page), QTabBar::RightSide);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
}

} // namespace

// A typed Name is judged as Enter judges it, against the view of the object it was typed for,
// whichever view the road to storing it made current: a control's name free in its own view is
// stored though the view brought forward has a control of that name; a view's name one of its own
// controls has, or a control's name its own view has, is refused with the app's message and
// nothing is renamed.
TEST_F(TypedCells, ATypedNameIsJudgedAgainstItsOwnView) {
  const struct {
    TRoad Road;
    const char *What;
  } roads[] = {
      {TRoad::DesignerTab, "another designer tab"},
      {TRoad::CloseInspectedTab, "its designer tab closed"},
      {TRoad::CloseOtherTab, "another designer tab closed"},
      {TRoad::NewView, "App > New view"},
      {TRoad::NewDialog, "App > New dialog"},
      {TRoad::NewFrame, "App > New frame"},
      {TRoad::ViewsList, "a Views list click"},
      {TRoad::ControlsList, "a Controls list click"},
      {TRoad::Surface, "a surface click"},
  };
  const struct {
    const char *What;
    bool View; // the Main view's Name, else SayHello's
    const char *Typed;
    const char *Refusal; // empty: stored
  } names[] = {
      {"a control name free in its view, taken in Second", false, "Back", ""},
      {"a view name one of its controls has", true, "Greeting",
       "A control with name \"Greeting\" already exists in the current app view."},
      {"a control name its own view has", false, "GoSecond",
       "A control with name \"GoSecond\" already exists in the current app view."},
      {"a control name its own view has, in other letters", false, "goSECOND",
       "A control with name \"goSECOND\" already exists in the current app view."},
  };
  for (const auto &r : roads)
    for (const auto &n : names) {
      SCOPED_TRACE(std::string(r.What) + ", " + n.What);
      QPointer<QWidget> editor;
      OnFreshHello([&](TAppModule *app) {
        TAppMainDockForm *host = TAppMainDockForm::Of(app);
        ASSERT_NE(OpenDesigner(app, "Second"), nullptr);
        TViewDesignerForm *main = OpenDesigner(app, "Main");
        ASSERT_NE(main, nullptr);
        TAppViewDesignerModule *mainView = app->GetViewByName("Main");
        TAppViewDesignerModule *second = app->GetViewByName("Second");
        if (n.View) {
          // A click on an empty part of the view.
          QTest::mouseClick(main->Surface()->Canvas(), Qt::LeftButton, Qt::NoModifier,
                            main->Surface()->CanvasPoint(QPoint(200, 500)));
          ASSERT_EQ(app->InspectedObject(), mainView);
        } else {
          main->SelectControl("SayHello");
          ASSERT_EQ(app->InspectedObject(), app->GetControlByName("Main", "SayHello"));
        }
        const QString viewsDir = QFileInfo(projectFile).absolutePath() + "/__project/views/";
        const QByteArray secondBefore = ReadBytes(viewsDir + "Second.xml");
        editor = Type(Inspector(app, false), "Name", n.Typed);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(FieldOf(editor)->hasFocus());

        QTabWidget *site = host->AppDockSite();
        switch (r.Road) {
        case TRoad::DesignerTab:
          ClickTab(site, second->DockPanel());
          ASSERT_EQ(app->CurrentView(), second);
          break;
        case TRoad::CloseInspectedTab:
          ClickTabClose(site, mainView->DockPanel());
          ASSERT_EQ(app->CurrentView(), second);
          break;
        case TRoad::CloseOtherTab:
          ClickTabClose(site, second->DockPanel());
          break;
        case TRoad::NewView:
          form->Action("NewViewAction")->trigger();
          break;
        case TRoad::NewDialog:
          form->Action("NewDialogAction")->trigger();
          break;
        case TRoad::NewFrame:
          form->Action("NewFrameAction")->trigger();
          break;
        case TRoad::ViewsList: {
          auto *list = host->ViewsListForm()->findChild<QListWidget *>("ViewsListBox");
          ASSERT_NE(list, nullptr);
          ClickRow(list, list->indexFromItem(list->findItems("Second", Qt::MatchExactly).value(0)));
          ASSERT_EQ(app->CurrentView(), second);
          break;
        }
        case TRoad::ControlsList: {
          QTreeWidget *tree = host->ControlsForm()->ControlsTreeView();
          const QList<QTreeWidgetItem *> items =
              tree->findItems("GoSecond", Qt::MatchExactly | Qt::MatchRecursive);
          ASSERT_EQ(items.size(), 1);
          ClickRow(tree, tree->indexFromItem(items.first()));
          break;
        }
        case TRoad::Surface:
          QTest::mouseClick(main->Surface()->Canvas(), Qt::LeftButton, Qt::NoModifier,
                            main->Surface()->CanvasPoint(QPoint(100, 175)));
          break;
        }
        form->Action("SaveAction")->trigger();
        QCoreApplication::processEvents();

        const QStringList refusals = *n.Refusal ? QStringList{n.Refusal} : QStringList();
        EXPECT_EQ(Shown(), refusals);
        const QString project = QString::fromUtf8(ReadBytes(projectFile));
        EXPECT_EQ(ReadBytes(viewsDir + "Second.xml"), secondBefore);
        if (n.View) {
          EXPECT_EQ(app->GetViewByName("Main"), mainView) << "not renamed";
          EXPECT_TRUE(QFileInfo::exists(viewsDir + "Main.xml"));
          EXPECT_FALSE(QFileInfo::exists(viewsDir + "Greeting.xml"));
          EXPECT_TRUE(project.contains("<View Name=\"Main\" />")) << project.toStdString();
        } else if (*n.Refusal) {
          EXPECT_NE(app->GetControlByName("Main", "SayHello"), nullptr) << "not renamed";
          EXPECT_TRUE(MainView().contains("<Name>SayHello</Name>"));
        } else {
          EXPECT_EQ(app->GetControlByName("Main", "SayHello"), nullptr) << "renamed";
          ASSERT_NE(app->GetControlByName("Main", n.Typed), nullptr);
          EXPECT_TRUE(MainView().contains(QString("<Name>%1</Name>").arg(n.Typed)))
              << MainView().toStdString();
          EXPECT_FALSE(app->IsModified()) << "saved";
        }
      }, [&] {
        if (editor && editor->isVisible())
          QTest::keyClick(FieldOf(editor), Qt::Key_Escape);
      });
    }
}

namespace {

// What the surface has selected, as the inspectors should show it: the first selected control, the
// view, or else the app.
TPropertyHost *SurfaceSelected(TDesignSurface *surface, TAppModule *app,
                               TAppViewDesignerModule *view) {
  const QList<TDesignControl *> selection = surface->Selection();
  if (!selection.isEmpty())
    return selection.first();
  if (surface->IsViewSelected())
    return view;
  return app;
}

} // namespace

// A gesture on the surface while a cell holds typed text (nothing, a value the cell takes, a value
// it refuses): afterwards the panels show what the surface selected (the first selected control
// when there are several, the view or the app when none is), their captions and the controls list
// name it, and a value typed next with Enter lands on it. The mouse and the keys go through the
// program window as a person's do; a refusal's message is modal, as for a person: its window takes
// the button's release, which the surface (or the palette) never gets.
TEST_F(TypedCells, ThePanelsFollowTheSurfaceSelectionAfterTheTypedCellIsLeft) {
  enum class TGesture {
    Control, EmptyView, OutsideView, Band, BandOverTwo, ShiftClick, CtrlClick, RightPress, Drag,
    DoubleClick, InsertOnEmptyView, InsertOnControl, Paste, SelectAll, Delete, Arrow, Escape
  };
  const struct {
    TGesture Gesture;
    const char *What;
    bool Edits; // the gesture itself changes the view
  } gestures[] = {
      {TGesture::Control, "OpenAbout clicked", false},
      {TGesture::EmptyView, "the empty view clicked", false},
      {TGesture::OutsideView, "outside the view clicked", false},
      {TGesture::Band, "a rubber band over OpenAbout", false},
      {TGesture::BandOverTwo, "a rubber band over OpenAbout and Spanish", false},
      {TGesture::ShiftClick, "OpenAbout Shift+clicked", false},
      {TGesture::CtrlClick, "OpenAbout Ctrl+clicked", false},
      {TGesture::RightPress, "OpenAbout right-clicked, the menu closed with Escape", false},
      {TGesture::Drag, "OpenAbout dragged", true},
      {TGesture::DoubleClick, "OpenAbout double-clicked", false},
      {TGesture::InsertOnEmptyView, "Range from the palette, then the empty view clicked", true},
      {TGesture::InsertOnControl, "Range from the palette, then OpenAbout clicked", true},
      {TGesture::Paste, "OpenAbout clicked, then text pasted with Ctrl+V", true},
      {TGesture::SelectAll, "OpenAbout clicked, then Ctrl+A", false},
      {TGesture::Delete, "OpenAbout clicked, then Delete", true},
      {TGesture::Arrow, "OpenAbout clicked, then the Right arrow", true},
      {TGesture::Escape, "OpenAbout clicked, then Escape", false},
  };
  const struct {
    const char *What;
    const char *Property;
    const char *Typed; // nullptr: no cell opened
    const char *Refusal;
  } typings[] = {
      {"nothing typed", "Width", nullptr, ""},
      {"a width the cell takes", "Width", "123", ""},
      {"a width the cell refuses", "Width", "abc", "'abc' is not a valid integer value"},
      {"a name its view has", "Name", "SayHello",
       "A control with name \"SayHello\" already exists in the current app view."},
  };
  const QPoint openAbout(100, 235), emptyView(200, 500);
  for (const auto &g : gestures)
    for (const auto &t : typings) {
      SCOPED_TRACE(std::string(g.What) + ", " + t.What);
      QGuiApplication::clipboard()->setText("Pasted words");
      OnFreshHello([&](TAppModule *app) {
        TAppMainDockForm *host = TAppMainDockForm::Of(app);
        TViewDesignerForm *main = OpenDesigner(app, "Main");
        ASSERT_NE(main, nullptr);
        TAppViewDesignerModule *view = app->GetViewByName("Main");
        TDesignSurface *surface = main->Surface();
        TDesignControl *goSecond = app->GetControlByName("Main", "GoSecond");
        main->SelectControl("GoSecond");
        ASSERT_EQ(app->InspectedObject(), goSecond);
        app->SetIsModified(false);
        if (t.Typed) {
          ASSERT_NE(Type(Inspector(app, false), t.Property, t.Typed), nullptr);
        }

        QWindow *window = form->windowHandle();
        QWidget *canvas = surface->Canvas();
        const auto inWindow = [&](const QPoint &designPoint) {
          return canvas->mapTo(form.get(), surface->CanvasPoint(designPoint));
        };
        // A press through the window; a message it shows takes the release in its modal window.
        bool released = false;
        const auto press = [&](QWidget *target, const QPoint &at, Qt::MouseButton button,
                               Qt::KeyboardModifiers mods) {
          ASSERT_EQ(form->childAt(at), target) << "the press reaches its widget";
          released = false;
          messages.OnShow = [&, button, mods] {
            QDialog box(form.get());
            box.setModal(true);
            QTimer::singleShot(50, &box, [&] {
              QTest::mouseRelease(box.windowHandle(), button, mods, box.rect().center());
              released = true;
              box.accept();
            });
            box.exec();
            QApplication::setActiveWindow(form.get()); // the window manager's part
          };
          QTest::mousePress(window, button, mods, at);
          messages.OnShow = nullptr;
        };
        const auto click = [&](QWidget *target, const QPoint &at, const QPoint &to,
                               Qt::KeyboardModifiers mods = Qt::NoModifier) {
          press(target, at, Qt::LeftButton, mods);
          if (!released) {
            QTest::mouseMove(window, to);
            QTest::mouseRelease(window, Qt::LeftButton, mods, to);
          }
          QCoreApplication::processEvents();
        };
        const auto surfaceClick = [&](const QPoint &at, const QPoint &to,
                                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
          click(canvas, inWindow(at), inWindow(to), mods);
        };

        const QRect area = surface->ViewArea();
        switch (g.Gesture) {
        case TGesture::Control:
          surfaceClick(openAbout, openAbout);
          break;
        case TGesture::EmptyView:
          surfaceClick(emptyView, emptyView);
          break;
        case TGesture::OutsideView:
          surfaceClick(QPoint(area.right() + 20, 100), QPoint(area.right() + 20, 100));
          break;
        case TGesture::Band:
          surfaceClick(QPoint(300, 215), QPoint(150, 250));
          break;
        case TGesture::BandOverTwo:
          surfaceClick(QPoint(300, 215), QPoint(150, 300));
          break;
        case TGesture::ShiftClick:
          surfaceClick(openAbout, openAbout, Qt::ShiftModifier);
          break;
        case TGesture::CtrlClick:
          surfaceClick(openAbout, openAbout, Qt::ControlModifier);
          break;
        case TGesture::RightPress:
          press(canvas, inWindow(openAbout), Qt::RightButton, Qt::NoModifier);
          QCoreApplication::processEvents();
          ASSERT_NE(main->PopupMenu(), nullptr) << "the menu opens";
          EXPECT_EQ(QApplication::activePopupWidget(), main->PopupMenu());
          QTest::keyClick(main->PopupMenu(), Qt::Key_Escape);
          if (!released)
            QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, inWindow(openAbout));
          QCoreApplication::processEvents();
          break;
        case TGesture::Drag:
          surfaceClick(openAbout, openAbout + QPoint(30, 12));
          break;
        case TGesture::DoubleClick:
          surfaceClick(openAbout, openAbout);
          QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(openAbout));
          QCoreApplication::processEvents();
          break;
        case TGesture::InsertOnEmptyView:
        case TGesture::InsertOnControl: {
          // The palette is clicked as the cell is left: a refused value's message takes that
          // click's release, and nothing is armed, nor shown armed.
          QTreeWidget *palette = host->ToolsForm()->CategoryButtons();
          const QList<QTreeWidgetItem *> range =
              palette->findItems(" Range", Qt::MatchExactly | Qt::MatchRecursive);
          ASSERT_EQ(range.size(), 1);
          palette->scrollToItem(range.first());
          const QPoint at = palette->viewport()->mapTo(
              form.get(), palette->visualItemRect(range.first()).center());
          click(palette->viewport(), at, at);
          EXPECT_EQ(main->IsArmed(), !*t.Refusal);
          EXPECT_EQ(palette->selectedItems(),
                    *t.Refusal ? QList<QTreeWidgetItem *>() : range)
              << "the palette shows armed what is armed";
          const QPoint on = g.Gesture == TGesture::InsertOnControl ? openAbout : emptyView;
          surfaceClick(on, on);
          EXPECT_FALSE(main->IsArmed());
          EXPECT_TRUE(palette->selectedItems().isEmpty());
          EXPECT_EQ(app->GetControlByName("Main", "range1") != nullptr, !*t.Refusal);
          break;
        }
        case TGesture::Paste:
        case TGesture::SelectAll:
        case TGesture::Delete:
        case TGesture::Arrow:
        case TGesture::Escape: {
          surfaceClick(openAbout, openAbout);
          ASSERT_EQ(QApplication::focusWidget(), canvas);
          const QKeyCombination keys =
              g.Gesture == TGesture::Paste       ? Qt::ControlModifier | Qt::Key_V
              : g.Gesture == TGesture::SelectAll ? Qt::ControlModifier | Qt::Key_A
              : g.Gesture == TGesture::Delete    ? QKeyCombination(Qt::Key_Delete)
              : g.Gesture == TGesture::Arrow     ? QKeyCombination(Qt::Key_Right)
                                                 : QKeyCombination(Qt::Key_Escape);
          QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
          QCoreApplication::processEvents();
          break;
        }
        }

        const QStringList refusals = *t.Refusal ? QStringList{t.Refusal} : QStringList();
        EXPECT_EQ(Shown(), refusals);
        TPropertyHost *selected = SurfaceSelected(surface, app, view);
        EXPECT_EQ(app->InspectedObject(), selected);
        EXPECT_EQ(Inspector(app, false)->Object(), selected);
        const QString name = TInspectorDockForm::InspectedName(selected);
        EXPECT_EQ(host->ToolPanel("AppControlPropsDockPanel")->windowTitle(),
                  name + " Properties");
        const bool control = dynamic_cast<TDesignControl *>(selected);
        if (control) {
          EXPECT_EQ(host->StyleForm()->Caption(), name + " Style");
        }
        EXPECT_EQ(host->ControlsForm()->SelectedName(), control ? name : QString());
        EXPECT_EQ(goSecond->Name(), "GoSecond");
        EXPECT_EQ(goSecond->GetPropText("Width"),
                  t.Typed && !*t.Refusal ? QString(t.Typed) : QString("200"));
        if (!g.Edits && (!t.Typed || *t.Refusal)) {
          EXPECT_FALSE(app->IsModified()) << "nothing stored";
        }

        // The next value typed with Enter lands on what is selected, on disk too.
        if (auto *shown = dynamic_cast<TDesignControl *>(selected)) {
          const QPointer<QWidget> next = Type(Inspector(app, false), "Height", "77");
          ASSERT_NE(next, nullptr);
          ASSERT_NE(FieldOf(next), nullptr);
          QTest::keyClick(FieldOf(next), Qt::Key_Return);
          QCoreApplication::processEvents();
          EXPECT_EQ(shown->GetPropText("Height"), "77");
          if (shown != goSecond) {
            EXPECT_EQ(goSecond->GetPropText("Height"), "40");
          }
          form->Action("SaveAction")->trigger();
          QCoreApplication::processEvents();
          const QString saved = MainView();
          const qsizetype at = saved.indexOf(QString("<Name>%1</Name>").arg(shown->Name()));
          ASSERT_GE(at, 0) << saved.toStdString();
          EXPECT_EQ(saved.mid(at).section("</Control>", 0, 0).count("<Height>77</Height>"), 1)
              << saved.toStdString();
          EXPECT_EQ(saved.count("<Height>77</Height>"), 1) << saved.toStdString();
        }
      }, [&] {
        if (QMenu *menu = QApplication::activePopupWidget() ? qobject_cast<QMenu *>(
                                                                  QApplication::activePopupWidget())
                                                            : nullptr)
          menu->close();
      });
    }
}

// An app closed with a control's events editor in front: closing the editor as the app goes
// brings the view's designer tab to the front, which enters the view; the freed app is not left
// behind as the current one (the main window's rules would read it).
TEST_F(TypedCells, AnAppClosedWithAnEventsEditorInFrontLeavesNoCurrentAppBehind) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  ASSERT_NE(OpenDesigner(app, "Main"), nullptr);
  app->ShowControlCode(app->GetControlByName("Main", "OpenAbout"));
  QCoreApplication::processEvents();
  ASSERT_EQ(app->ControlEventsModules().size(), 1);
  ASSERT_EQ(AppsModule().CurrentApp(), app);
  app->SetIsModified(false);
  ASSERT_TRUE(app->Close());
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
}

// An app's floated Properties and Style panels leave the screen while another app is in front and
// come back with their app, the text typed in a cell still there.
TEST_F(TypedCells, FloatedPanelsShowOnlyWithTheirApp) {
  TAppModule *first = OpenHello();
  ASSERT_NE(first, nullptr);
  TAppMainDockForm *host = TAppMainDockForm::Of(first);
  QDockWidget *props = host->ToolPanel("AppControlPropsDockPanel");
  QDockWidget *style = host->ToolPanel("AppControlStyleDockPanel");
  for (QDockWidget *dock : {props, style}) {
    dock->setFloating(true);
    dock->show();
  }
  QApplication::setActiveWindow(props);
  const QPointer<QWidget> editor = Type(Inspector(first, false), "Text", "Typed while floating");
  ASSERT_NE(editor, nullptr);
  const QRect where = props->geometry();

  const QString other = Mavorin::Test::CopySample("Showcase", dir.Path() + "other/");
  form->OpenPaths({other});
  QCoreApplication::processEvents();
  TAppModule *second = AppsModule().CurrentApp();
  ASSERT_NE(second, first);
  EXPECT_FALSE(props->isVisible());
  EXPECT_FALSE(style->isVisible());
  EXPECT_TRUE(TAppMainDockForm::Of(second)->ToolPanel("AppControlPropsDockPanel")->isVisible());
  EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();

  first->ShowDockPanel();
  QCoreApplication::processEvents();
  EXPECT_TRUE(props->isVisible());
  EXPECT_TRUE(style->isVisible());
  EXPECT_TRUE(props->isFloating());
  EXPECT_EQ(props->geometry(), where);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(FieldOf(editor)->text(), "Typed while floating");
  EXPECT_FALSE(TAppMainDockForm::Of(second)->ToolPanel("AppControlPropsDockPanel")->isVisible());

  QTest::keyClick(FieldOf(editor), Qt::Key_Escape);

  // The app closed while behind another stores its arrangement with its panels away: the next app
  // opened shows them all, floated where they were.
  second->ShowDockPanel();
  QCoreApplication::processEvents();
  ASSERT_FALSE(props->isVisible());
  first->SetIsModified(false);
  ASSERT_TRUE(first->Close());
  TAppModule *third = AppsModule().OpenApp(
      Mavorin::Test::CopySample("Hello", dir.Path() + "third/"));
  ASSERT_NE(third, nullptr);
  QCoreApplication::processEvents();
  for (const char *name : {"AppControlPropsDockPanel", "AppControlStyleDockPanel"}) {
    QDockWidget *dock = TAppMainDockForm::Of(third)->ToolPanel(name);
    EXPECT_TRUE(dock->isVisible()) << name;
    EXPECT_TRUE(dock->isFloating()) << name;
    dock->setFloating(false);
  }
  EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
  third->SetIsModified(false);
  ASSERT_TRUE(third->Close());
  second->SetIsModified(false);
  ASSERT_TRUE(second->Close());
}
