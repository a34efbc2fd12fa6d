// The tab index order dialog and the view designer's Tab index order command: which controls are
// listed and in what order, the four move buttons and their enabling, dragging rows, and what OK,
// Reset and Cancel write into the view through its announcements.
#include "designer/dialogkeys.h"
#include "designer/documentsfixture.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/itemeditors/tabindexorderform.h"
#include "designer/services/controlsutils.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"

#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "shared/controltypes.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Mavorin::Designtime;
using Mavorin::Test::Key;
using Mavorin::Test::Press;
namespace Roles = Mavorin::Shared::Roles;

namespace {

class TabIndexOrder : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    // Each kind gets an image of its own colour, so a row's image tells which kind it shows.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    int next = 0;
    for (int role : {Roles::Push, Roles::TextInput, Roles::Checkbox, Roles::Select}) {
      QPixmap pixmap(16, 16);
      pixmap.fill(colours[next++]);
      host.toolImages[TControlsUtils::ImageIndexByControlRole(role)] = QIcon(pixmap);
    }
    host.site.resize(1200, 900);
    host.site.show();
    // The app is created after the site is shown, so its panels come up inside a visible window.
    app = AppsModule().CreateApp(360, 640);
  }

  // The designer of view1, shown.
  TViewDesignerForm *Designer() {
    app->SetCurrentView("view1", true);
    TAppViewDesignerModule *view = app->GetViewByName("view1");
    // The surface is created here, before the designer form is read from the view.
    view->DockPanel()->EnsureSurface();
    auto *form = qobject_cast<TViewDesignerForm *>(view->DesignerForm());
    // An EXPECT rather than an ASSERT, since the helper returns a value; a missing form reaches
    // the caller as null.
    EXPECT_TRUE(form && QTest::qWaitForWindowExposed(form->Surface()->Canvas(), Mavorin::Test::kHangGuardMs));
    // The controls were placed behind the designer's back: its commands learn of them here.
    form->UpdateActions();
    return form;
  }
  // A tabIndex of -2 means the TabIndex property is left unset; any other value, including 0, is
  // written. A given parent must be a container, since it is cast to one.
  TDesignControl *Add(int role, const QString &name, int tabIndex = -2,
                      TDesignControl *parent = nullptr) {
    TAppViewDesignerModule *view = app->GetViewByName("view1");
    auto control =
        TRoleFactory::Create(role, view, QRect(0, 0, view->FrameWidth, view->FrameHeight));
    control->SetName(name);
    control->SetBounds(10, 10, 120, 32);
    if (tabIndex != -2)
      control->SetPropValue("TabIndex", tabIndex);
    // Returns the control as it is added to the view or to the container, so it can serve as a
    // parent for later calls.
    return parent ? static_cast<TContainerControl *>(parent)->AddChild(std::move(control))
                  : view->AddControl(std::move(control));
  }
  // Greeting (a label), b1 (3), box (a container) holding inner (1) and caption (a label), b3
  // (1), b2 (2).
  void AddControls() {
    // The order matters: inner and b3 both have tab index 1, and equal indexes keep the view's
    // order, with the box's children where the box stands.
    Add(Roles::Label, "Greeting");
    Add(Roles::Push, "b1", 3);
    TDesignControl *box = Add(Roles::Container, "box");
    Add(Roles::TextInput, "inner", 1, box);
    Add(Roles::Label, "caption", -2, box);
    Add(Roles::Checkbox, "b3", 1);
    Add(Roles::Select, "b2", 2);
  }
  qint64 TabIndexOf(const QString &name) {
    // The name must exist in view1; a missing control is dereferenced as null.
    return app->GetViewByName("view1")->GetControlByName(name)->GetPropValue("TabIndex").toLongLong();
  }
  QStringList TabIndexes(const QStringList &names) {
    QStringList values;
    for (const QString &name : names)
      values << QString::number(TabIndexOf(name));
    return values;
  }

  // The next tab order dialog that comes up is handed to `act`, which closes it.
  void WhenDialogOpens(std::function<void(TTabIndexOrderForm &)> act) {
    // With an interval of 0 the timer fires on each pass of the dialog's own event loop, so it
    // catches the modal dialog once it is active.
    auto *timer = new QTimer(&host.site);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
      auto *form = qobject_cast<TTabIndexOrderForm *>(QApplication::activeModalWidget());
      // No tab order dialog is up yet: keep polling.
      if (!form)
        return;
      timer->deleteLater();
      // Stopping before `act` keeps the callback from running again while `act` closes the dialog;
      // `act` must close it, or the caller's dialog never returns.
      timer->stop();
      act(*form);
    });
    timer->start();
  }

  Mavorin::Test::TRecordingHelp help;
  TAppModule *app = nullptr;
};

QStringList RowTexts(const QListWidget *list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text();
  return texts;
}

// A shown dialog with the rows a, b, c, d (push, text input, check box, select).
struct TShownForm {
  TShownForm() {
    TTabIndexedControls controls;
    const int roles[] = {Roles::Push, Roles::TextInput, Roles::Checkbox, Roles::Select};
    for (int i = 0; i < 4; ++i)
      controls.Add(QString(QChar('a' + i)), i, roles[i]);
    form.SetControls(controls);
    form.show();
    // The form must be exposed before row rectangles are read for drags.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, Mavorin::Test::kHangGuardMs));
  }
  QListWidget *List() { return form.ControlsListBox; }
  QPoint RowCentre(int row) { return List()->visualItemRect(List()->item(row)).center(); }
  // Presses on `from`, moves in steps to `to` and releases there (list viewport points).
  void Drag(const QPoint &from, const QPoint &to) {
    QWidget *viewport = List()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
      QTest::mouseMove(viewport, from + (to - from) * i / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }
  TTabIndexOrderForm form;
};

} // namespace

// ---- the dialog -----------------------------------------------------------------------------

TEST_F(TabIndexOrder, MoveButtonsAreEnabledByTheSelectedRow) {
  struct Case {
    const char *What;
    int Rows;
    int Selected; // -1: none
    bool First, Up, Down, Last;
  } cases[] = {
      {"no selection", 4, -1, false, false, false, false},
      {"first row", 4, 0, false, false, true, true},
      {"middle row", 4, 2, true, true, true, true},
      {"last row", 4, 3, true, true, false, false},
      {"single row", 1, 0, false, false, false, false},
      {"empty list", 0, -1, false, false, false, false},
  };
  // Each case uses a fresh, unshown form; only the buttons' enabled state is read.
  for (const Case &c : cases) {
    TTabIndexedControls controls;
    for (int i = 0; i < c.Rows; ++i)
      controls.Add(QString(QChar('a' + i)), i, Roles::Push);
    TTabIndexOrderForm form;
    form.SetControls(controls);
    // Clearing the selection covers "no selection", and for the empty list there is no row to
    // select.
    if (c.Selected < 0)
      form.ControlsListBox->clearSelection();
    else
      form.ControlsListBox->setCurrentRow(c.Selected);
    EXPECT_EQ(form.FirstButton->isEnabled(), c.First) << c.What;
    EXPECT_EQ(form.UpButton->isEnabled(), c.Up) << c.What;
    EXPECT_EQ(form.DownButton->isEnabled(), c.Down) << c.What;
    EXPECT_EQ(form.LastButton->isEnabled(), c.Last) << c.What;
  }
}

TEST_F(TabIndexOrder, MovesKeepEachRowWithItsImageAndSelectIt) {
  struct Case {
    const char *Button;
    int From;
    const char *Order;
    int Selected;
  } cases[] = {
      {"FirstButton", 2, "cabd", 0}, {"UpButton", 2, "acbd", 1},   {"DownButton", 1, "acbd", 2},
      {"LastButton", 1, "acdb", 3},  {"FirstButton", 0, "abcd", 0}, {"LastButton", 3, "abcd", 3},
  };
  for (const Case &c : cases) {
    TShownForm shown;
    QIcon images[4];
    for (int i = 0; i < 4; ++i)
      images[i] = shown.List()->item(i)->icon();
    shown.List()->setCurrentRow(c.From);
    // Buttons are found by object name, which is the case's Button string.
    auto *button = shown.form.findChild<QPushButton *>(c.Button);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(RowTexts(shown.List()).join(""), c.Order) << c.Button << " from " << c.From;
    EXPECT_EQ(shown.List()->currentRow(), c.Selected) << c.Button << " from " << c.From;
    EXPECT_TRUE(shown.List()->currentItem()->isSelected());
    for (int i = 0; i < 4; ++i) {
      // The row's letter gives its starting row ("c" is 2), so each row's image must still equal
      // the one captured for that letter before the move.
      const int original = shown.List()->item(i)->text().at(0).unicode() - 'a';
      EXPECT_EQ(shown.List()->item(i)->icon().pixmap(16).toImage(),
                images[original].pixmap(16).toImage())
          << "row " << i << " after " << c.Button;
    }
  }
}

TEST_F(TabIndexOrder, RowsShowTheirKindsImageAndName) {
  TShownForm shown;
  EXPECT_EQ(RowTexts(shown.List()), QStringList({"a", "b", "c", "d"}));
  const int roles[] = {Roles::Push, Roles::TextInput, Roles::Checkbox, Roles::Select};
  for (int i = 0; i < 4; ++i) {
    const QIcon expected = host.ToolImage(TControlsUtils::ImageIndexByControlRole(roles[i]));
    EXPECT_EQ(shown.List()->item(i)->icon().pixmap(16).toImage(), expected.pixmap(16).toImage())
        << i;
    // Each row is at least as tall as its 16-pixel image plus 6 pixels.
    EXPECT_GE(shown.List()->visualItemRect(shown.List()->item(i)).height(), 16 + 6);
  }
  // On opening, the first row is current and the list has the focus.
  EXPECT_EQ(shown.List()->currentRow(), 0);
  EXPECT_EQ(shown.form.focusWidget(), shown.List());
  EXPECT_EQ(shown.form.TabIndexInfoLabel->buddy(), shown.List());
  for (QWidget *w : std::initializer_list<QWidget *>{
           shown.List(), shown.form.FirstButton, shown.form.UpButton, shown.form.DownButton,
           shown.form.LastButton, shown.form.HelpButton, shown.form.ResetButton,
           shown.form.OkButton, shown.form.CancelButton})
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}

TEST_F(TabIndexOrder, DraggingARowOntoAnotherMovesItThereAndNowhereElse) {
  struct Case {
    const char *What;
    int From;  // -1: below the last row
    int To;    // -1: below the last row
    const char *Order;
  } cases[] = {
      {"down onto a row", 0, 2, "bcad"},
      {"up onto a row", 3, 1, "adbc"},
      {"onto itself", 1, 1, "abcd"},
      {"below the last row", 1, -1, "abcd"},
      {"from below the last row", -1, 0, "abcd"},
  };
  for (const Case &c : cases) {
    TShownForm shown;
    QWidget *viewport = shown.List()->viewport();
    // A point 4 pixels above the viewport's bottom edge, which the next line checks is below every
    // row.
    const QPoint below(20, viewport->height() - 4);
    ASSERT_FALSE(shown.List()->itemAt(below)) << "the list has room below its rows";
    const QPoint from = c.From < 0 ? below : shown.RowCentre(c.From);
    const QPoint to = c.To < 0 ? below : shown.RowCentre(c.To);
    shown.Drag(from, to);
    EXPECT_EQ(RowTexts(shown.List()).join(""), c.Order) << c.What;
    // Only a drag that starts on a real row leaves a dragged row to check as current and selected.
    if (c.From >= 0) {
      const QString dragged = QString(QChar('a' + c.From));
      ASSERT_TRUE(shown.List()->currentItem()) << c.What;
      EXPECT_EQ(shown.List()->currentItem()->text(), dragged) << c.What;
      EXPECT_TRUE(shown.List()->currentItem()->isSelected()) << c.What;
    }
  }
}

TEST_F(TabIndexOrder, ResetOkCancelAndHelp) {
  {
    TShownForm shown;
    // Reset accepts the dialog and reports through ResetTabIndexOrder that the indexes are to be
    // reset.
    Press(shown.form.ResetButton);
    EXPECT_EQ(shown.form.result(), QDialog::Accepted);
    EXPECT_TRUE(shown.form.ResetTabIndexOrder());
    EXPECT_FALSE(shown.form.isVisible());
  }
  {
    TShownForm shown;
    Press(shown.form.HelpButton);
    Press(shown.form.CancelButton);
    EXPECT_EQ(shown.form.result(), QDialog::Rejected);
    EXPECT_FALSE(shown.form.ResetTabIndexOrder());
  }
  // Help was pressed once across both blocks, so exactly one topic is recorded.
  EXPECT_EQ(help.Topics, QStringList{"dialog-tabindex-order.html"});
  EXPECT_TRUE(QFile::exists(Mavorin::Test::BinDir() + "Help/en-US/dialog-tabindex-order.html"));
  {
    // Enter in the list is OK.
    TShownForm shown;
    // Return in the list accepts the dialog, but as a plain OK, not a reset.
    Key(shown.List(), Qt::Key_Return);
    EXPECT_EQ(shown.form.result(), QDialog::Accepted);
    EXPECT_FALSE(shown.form.ResetTabIndexOrder());
  }
}

// ---- the designer's command -----------------------------------------------------------------

TEST_F(TabIndexOrder, ListsTheControlsWithATabIndexInTabIndexOrder) {
  AddControls();
  TViewDesignerForm *designer = Designer();
  TTabIndexedControls controls;
  // Fills the list straight from the designer, without the dialog, to check which controls are
  // listed and in what order.
  designer->FillTabIndexedControls(controls);
  // Labels and containers have no tab index; equal tab indexes keep the view's order (a
  // container's children where the container stands).
  EXPECT_EQ(controls.Names(), QStringList({"inner", "b3", "b2", "b1"}));
  // Each entry carries the control's role and tab index: inner is a text input, and b1 keeps its
  // tab index of 3.
  EXPECT_EQ(controls.Data(0).ControlRole, Roles::TextInput);
  EXPECT_EQ(controls.Data(3).TabIndex, 3);

  QStringList listed;
  WhenDialogOpens([&](TTabIndexOrderForm &form) {
    listed = RowTexts(form.ControlsListBox);
    Press(form.CancelButton);
  });
  // The canvas must have the focus for Ctrl+T to reach the designer's command.
  designer->Surface()->Canvas()->setFocus();
  QTest::keyClick(designer->Surface()->Canvas(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(listed, controls.Names()) << "Ctrl+T on the canvas opens the dialog";
}

TEST_F(TabIndexOrder, TheCommandIsOnWhileTheViewHasAControlWithATabIndex) {
  Add(Roles::Label, "Greeting");
  TDesignControl *box = Add(Roles::Container, "box");
  TViewDesignerForm *designer = Designer();
  QAction *action = designer->Action("TabIndexOrderAction");
  // Only a label and a container exist, and neither has a tab index.
  EXPECT_FALSE(action->isEnabled()) << "labels and containers only";
  bool opened = false;
  WhenDialogOpens([&](TTabIndexOrderForm &form) {
    opened = true;
    form.reject();
  });
  designer->Surface()->Canvas()->setFocus();
  QTest::keyClick(designer->Surface()->Canvas(), Qt::Key_T, Qt::ControlModifier);
  // Letting the zero-interval timer run shows that no dialog came up; the timer keeps waiting and
  // serves the trigger below.
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);

  Add(Roles::TextInput, "inner", 0, box);
  // The nested input was added behind the designer's back, so the action's state must be
  // recomputed.
  designer->UpdateActions();
  EXPECT_TRUE(action->isEnabled()) << "a nested input counts";
  EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+T"));
  action->trigger();
  EXPECT_TRUE(opened);
}

TEST_F(TabIndexOrder, OkNumbersTheRowsResetZeroesThemCancelKeepsThem) {
  AddControls();
  TViewDesignerForm *designer = Designer();
  TAppViewDesignerModule &view = designer->View();
  const QStringList listed = {"inner", "b3", "b2", "b1"};
  // Resets both modified marks, so each step's check sees only what that step changed.
  auto clearMarks = [&] {
    view.SetIsModified(false);
    app->SetIsModified(false);
  };
  auto run = [&](std::function<void(TTabIndexOrderForm &)> act) {
    bool opened = false;
    WhenDialogOpens([&opened, act](TTabIndexOrderForm &form) {
      opened = true;
      act(form);
    });
    designer->Action("TabIndexOrderAction")->trigger();
    EXPECT_TRUE(opened);
  };

  // Cancel, even after moves, changes nothing.
  clearMarks();
  run([](TTabIndexOrderForm &form) {
    form.ControlsListBox->setCurrentRow(3);
    form.MoveFirst();
    Press(form.CancelButton);
  });
  // Starting values from AddControls: inner 1, b3 1, b2 2 and b1 3, untouched by the moves made
  // before Cancel.
  EXPECT_EQ(TabIndexes(listed), QStringList({"1", "1", "2", "3"}));
  EXPECT_FALSE(view.IsModified());

  // OK: 1 ... n in the order the user left, each announced by the view, which marks itself and
  // the app.
  QStringList announced;
  QObject context;
  // The connection lives as long as `context`, which ends with the test.
  QObject::connect(&view, &TAppViewDesignerModule::controlChanged, &context,
                   [&announced](TDesignControl *control, const TControlChange &change) {
                     announced << control->Name() + " " + change.Name;
                   });
  run([](TTabIndexOrderForm &form) {
    // Row 3 is b1; moving it first gives b1, inner, b3 and b2, numbered 1 to 4 on OK.
    form.ControlsListBox->setCurrentRow(3); // b1
    form.MoveFirst();
    Key(form.ControlsListBox, Qt::Key_Return);
  });
  EXPECT_EQ(TabIndexes({"b1", "inner", "b3", "b2"}), QStringList({"1", "2", "3", "4"}));
  for (const char *label : {"Greeting", "caption"})
    EXPECT_FALSE(view.GetControlByName(label)->HasProperty("TabIndex")) << label;
  EXPECT_TRUE(view.IsModified());
  EXPECT_TRUE(app->IsModified());
  // Sorted, since only which controls were announced is checked, not their order.
  announced.sort();
  EXPECT_EQ(announced, QStringList({"b1 TabIndex", "b2 TabIndex", "b3 TabIndex", "inner TabIndex"}));

  // OK again with the order as it is changes nothing and marks nothing.
  clearMarks();
  // The rows already carry 1 to 4 in order, so OK writes nothing new.
  run([](TTabIndexOrderForm &form) { Press(form.OkButton); });
  EXPECT_FALSE(view.IsModified());

  // Reset: every listed control, the nested one included, gets 0.
  run([](TTabIndexOrderForm &form) { Press(form.ResetButton); });
  EXPECT_EQ(TabIndexes({"b1", "inner", "b3", "b2"}), QStringList({"0", "0", "0", "0"}));
  EXPECT_TRUE(view.IsModified());

  // The dialog's place was kept.
  EXPECT_NE(Mavorin::Shared::ProgramConfig().TabIndexOrderForm.Position.Width, 0);
}
