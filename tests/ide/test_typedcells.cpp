// Text typed into an inspector cell and not stored yet, under the main window's commands that
// save, close, compile or run an app, pressed while the cell is still open: each command stores
// it first as leaving the cell does, so it reaches the model, the saved files and the close
// question; a value the cell refuses shows its message once, stops the command and stays typed in
// the open cell.
#include "controls/rolefactory.h"
#include "designer/cellfield.h"
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/appcontrolstyledockform.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/panels/appmaindockform.h"
#include "ide/compilefixture.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Test::FieldOf;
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
  // cell: the cell's editor.
  QWidget *Type(TPropertyInspector *inspector, const char *property, const char *text) {
    QWidget *editor = inspector->EditValue(property);
    if (!editor)
      return nullptr;
    FieldOf(editor)->setFocus();
    QWidget *keys = QApplication::focusWidget();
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
        EXPECT_EQ(Shown(), QStringList{"The Hello app is modified. Do you want to save the changes?"});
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
      {"Save all", [](TMvIdeMainForm &form, TAppModule *) { form.Action("SaveAllAction")->trigger(); },
       false},
      {"Close all",
       [](TMvIdeMainForm &form, TAppModule *) { form.Action("CloseAllAction")->trigger(); }, true},
      {"the app's tab",
       [](TMvIdeMainForm &form, TAppModule *app) {
         emit form.DockSite()->tabCloseRequested(form.DockSite()->indexOf(app->DockPanel()));
       },
       true},
      {"Exit", [](TMvIdeMainForm &form, TAppModule *) { form.Action("ExitProgramAction")->trigger(); },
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
  auto made = Mavorin::Designtime::TRoleFactory::Create(3001, app->CurrentView(),
                                                        QRect(20, 20, 200, 40));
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
        QApplication::setActiveWindow(form.get());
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
