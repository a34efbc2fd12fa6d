// The view designer: inserting the armed kind with the mouse, the tools palette, the controls
// tree and its two-way selection, the lock, z-order and what edits mark and delete.
#include "designer/panels/appcontrolsdockform.h"
#include "designer/documents/appmodule.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appsmodule.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/panels/appviewslistdockform.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"
#include "designer/surface/designsurface.h"
#include "designer/fakemainhost.h"
#include "designer/itemeditors/frameviewform.h"
#include "designer/surface/viewdesignerform.h"
#include "designer/viewdesignerhelpers.h"
#include "idecore/commandtable.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "shared/appplugins.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include "shared/programpaths.h"
#include "designer/services/commandactions.h"
#include "idecore/commandtable.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::AppPluginsModule;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TFakeFileDialogs;
using Mavorin::Test::TFakeMainHost;
using Mavorin::Test::TRecordingHelp;

// Readable values in failure messages.
inline void PrintTo(const QRect &r, std::ostream *os) {
  *os << '(' << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}

namespace {

// Component ID of the Chart component in the Acme/Charts plug-in under the fixture's plugins
// folder. Armed with role 20000, it inserts a visual plug-in control. The palette test compares it
// with ControlToInsert().CompID, so it must be built with the same two TAppPlugin helpers.
QString ChartId() {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
}
// The Clock component of the same plug-in. The cases treat it as non-visual: it lands on the view
// even while a container is selected, and frames refuse it.
QString ClockId() {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Clock");
}

// Packs a control's geometry into one QRect so a whole rectangle is compared in a single
// EXPECT_EQ. Left and Top are relative to the parent container: a control pressed at (60,255)
// inside a container whose view origin is (50,240) reads (10,15).
QRect RectOf(const TDesignControl *c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

// Keeps the order of the list, so selection comparisons also check which control was selected
// first.
QStringList NamesOf(const QList<TDesignControl *> &controls) {
  QStringList names;
  for (const TDesignControl *c : controls)
    names << c->Name();
  return names;
}

// Each test gets a fake main host, a scripted message service, fake file dialogs and the fixture
// plug-in module, all installed as globals, plus one fresh 360 x 640 app. Tests that loop over
// cases call TearDown and SetUp themselves to start every case from an empty app, where generated
// names count from 1 again.
class ViewDesigner : public ::testing::Test {
public:
  // The plug-in folder holds the Acme Charts plug-in, which supplies the Chart and Clock
  // components and the palette's "Acme" category.
  ViewDesigner() : plugins(Mavorin::Test::FixturePath("controls/plugins")) {}
  // The global services are installed before the app is created, since CreateApp is the last step
  // and runs with them in place.
  void SetUp() override {
    SetMainHost(&host);
    SetMessageService(&messages);
    SetFileDialogs(&dialogs);
    AppPluginsModule = &plugins;
    // The events documents read the shipped completion catalogue.
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    ProgramConfig().History.SaveAppBackup = false;
    // The host window needs a real, shown geometry for QTest clicks to land. The view is only 360
    // pixels wide, so design points such as x = 500 fall to the right of the view but still on the
    // canvas.
    host.site.resize(1500, 950);
    host.site.show();
    // Width 360 and height 640 are relied on below: x = 500 is outside the view, and points down
    // to y = 600 are inside it.
    app = AppsModule().CreateApp(360, 640);
  }
  // Undoes SetUp in reverse: the apps are freed first, then the globals they used are cleared.
  void TearDown() override {
    FreeAppsModule();
    // Runs the deleteLater deletions that freeing the apps queued, so those widgets are gone
    // before the globals are reset to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppPluginsModule = nullptr;
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
    SetMainHost(nullptr);
    SetMessageService(nullptr);
    SetFileDialogs(nullptr);
  }

  // The designer of a view, made current and shown.
  TViewDesignerForm *Open(const QString &viewName) {
    // Opening also makes the designer current and shows it, so clicks and keys reach its canvas.
    TViewDesignerForm *form = Mavorin::Test::OpenDesigner(app, viewName);
    // Grid snapping plays no part in insertion; keep moves exact unless a test turns it on.
    form->Surface()->SetGrid(true, false, 8, 8);
    return form;
  }
  // view1 is the first view of every new app.
  TViewDesignerForm *Main() { return Open("view1"); }

  TDesignControl *Add(TViewDesignerForm *form, int role, const QString &name, const QRect &rect,
                      TDesignControl *parent = nullptr) {
    // Places the control straight in the model, without the palette, so it has exactly the given
    // name and rectangle.
    TDesignControl *placed = Mavorin::Test::AddControl(form, role, name, rect, parent);
    // The surface is told about the change so the control placed behind its back can be hit by the
    // clicks and drags that follow.
    form->Surface()->ModelChanged();
    return placed;
  }

  // The tests speak in view coordinates, with the origin at the view's top left. QTest needs
  // canvas widget coordinates, and CanvasPoint does the mapping.
  static QPoint At(TViewDesignerForm *form, const QPoint &design) {
    return form->Surface()->CanvasPoint(design);
  }
  static void Click(TViewDesignerForm *form, const QPoint &p,
                    Qt::MouseButton button = Qt::LeftButton) {
    // One press and release at a single point. With an armed kind this inserts at the default
    // size.
    QTest::mouseClick(form->Surface()->Canvas(), button, Qt::NoModifier, At(form, p));
  }
  // Press, four moves in quarter steps, then release at the target. The canvas thus sees real
  // motion between press and release, which it treats as a drag or a sized insertion rather than a
  // click.
  static void Drag(TViewDesignerForm *form, const QPoint &from, const QPoint &to) {
    QWidget *canvas = form->Surface()->Canvas();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, At(form, from));
    for (int i = 1; i <= 4; ++i)
      QTest::mouseMove(canvas, At(form, from + (to - from) * i / 4));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, At(form, to));
  }

  // The texts of every message box shown through the scripted service since its list was last
  // cleared, in the order they appeared.
  QStringList Texts() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  // Counts recursively, so a container holding two controls counts as 3. The insertion checks
  // therefore see a control that lands inside a container.
  static int CountControls(const std::vector<std::unique_ptr<TDesignControl>> &controls) {
    int n = 0;
    for (const auto &c : controls) {
      ++n;
      if (auto container = dynamic_cast<const TContainerControl *>(c.get()))
        n += CountControls(container->Children());
    }
    return n;
  }

  // Declared first, so it is built before every other member and destroyed after them all.
  TempHome home;
  TAppPluginsModule plugins;
  TFakeMainHost host;
  TScriptedMessages messages;
  TFakeFileDialogs dialogs;
  TRecordingHelp help;
  // The app SetUp created. Tests that close it and make another assign the new one here, so later
  // steps and TearDown work on the live app.
  TAppModule *app = nullptr;
};

} // namespace

// ---- insertion ------------------------------------------------------------------------------

TEST_F(ViewDesigner, InsertionGestures) {
  // One insertion: the role and optional component ID to arm, a setup run before arming, the press
  // and release points (equal points mean a click), the expected name, parent and rectangle, and
  // one property whose initial text is checked.
  struct Case {
    const char *What;
    int Role;
    QString CompID;
    // Prepares the view; returns the control to select before arming (may be null).
    std::function<TDesignControl *(ViewDesigner &, TViewDesignerForm *)> Setup;
    QPoint From, To;
    const char *Name;
    const char *Parent; // "" for the view
    QRect Rect;
    const char *Property;
    QString Value;
  };
  // The setups return the control to select before arming. Null leaves nothing selected.
  auto none = [](ViewDesigner &, TViewDesignerForm *) -> TDesignControl * { return nullptr; };
  // The container is returned and selected, so the cases check both a press inside a selected
  // container and a non-visual insert while a container is selected.
  auto box = [](ViewDesigner &t, TViewDesignerForm *f) {
    return t.Add(f, 1001, "container1", QRect(20, 200, 250, 200));
  };
  // container2 sits at (30,40) inside container1 at (20,200), so its view origin is (50,240). A
  // press at (60,255) gives (10,15) relative to the inner container.
  auto nested = [](ViewDesigner &t, TViewDesignerForm *f) -> TDesignControl * {
    TDesignControl *outer = t.Add(f, 1001, "container1", QRect(20, 200, 250, 200));
    t.Add(f, 1001, "container2", QRect(30, 40, 150, 100), outer);
    return nullptr;
  };
  // The date input's initial value is today's date in yyyy-MM-dd form, read when the test runs.
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  // Worked examples: the drag from (200,100) to (120,60) is normalised to x 120, y 60, 80 x 40.
  // The checkbox pressed at (50,230) in container1 at (20,200) lands at (30,30). The timer with
  // container1 selected still goes onto the view at the press point.
  const Case cases[] = {
      {"click: default size", 3001, {}, none, {40, 48}, {40, 48}, "button1", "",
       {40, 48, 140, 32}, "Text", "button1"},
      {"click on a control that is no container", 1010, {}, [](ViewDesigner &t, TViewDesignerForm *f) {
         t.Add(f, 1010, "label1", QRect(10, 10, 200, 20));
         return static_cast<TDesignControl *>(nullptr);
       }, {50, 15}, {50, 15}, "label2", "", {50, 15, 200, 20}, "Text", "label2"},
      {"drag: the dragged size", 1010, {}, none, {10, 10}, {110, 60}, "label1", "",
       {10, 10, 100, 50}, "Text", "label1"},
      {"leftward and upward drag", 5004, {}, none, {200, 100}, {120, 60}, "textarea1", "",
       {120, 60, 80, 40}, "Value", "textarea1"},
      {"press on a container puts a visual control inside", 5005, {}, box, {50, 230}, {50, 230},
       "checkbox1", "container1", {30, 30, 200, 20}, "Text", "checkbox1"},
      {"nested container: relative to the inner one", 4002, {}, nested, {60, 255}, {60, 255},
       "input1", "container2", {10, 15, 200, 32}, "Value", "0"},
      {"non-visual with a container selected goes onto the view", 6002, {}, box, {300, 500},
       {300, 500}, "timer1", "", {300, 500, 200, 40}, nullptr, {}},
      {"switch", 5006, {}, none, {1, 1}, {1, 1}, "switch1", "", {1, 1, 200, 20}, "Text", "switch1"},
      {"radio", 5008, {}, none, {5, 5}, {5, 5}, "radio1", "", {5, 5, 200, 20}, "Text", "radio1"},
      {"dropdown", 3002, {}, none, {5, 5}, {5, 5}, "dropdown1", "", {5, 5, 140, 32}, "Text",
       "dropdown1"},
      {"text input", 4001, {}, none, {5, 5}, {5, 5}, "input1", "", {5, 5, 200, 32}, "Value",
       "input1"},
      {"color input", 4006, {}, none, {5, 5}, {5, 5}, "input1", "", {5, 5, 200, 32}, "Value",
       "#ffffff"},
      {"phone input", 4007, {}, none, {5, 5}, {5, 5}, "input1", "", {5, 5, 200, 32}, "Value", ""},
      {"date input", 4008, {}, none, {5, 5}, {5, 5}, "input1", "", {5, 5, 200, 32}, "Value", today},
      {"navbar", 1011, {}, none, {0, 300}, {0, 300}, "navbar1", "", {0, 300, 320, 60}, nullptr, {}},
      {"comment", 7001, {}, none, {1, 2}, {1, 2}, "comment1", "", {1, 2, 500, 225}, nullptr, {}},
      {"visual plug-in component: its declared size", 20000, ChartId(), none, {12, 20}, {12, 20},
       "chart1", "", {12, 20, 320, 240}, nullptr, {}},
      {"non-visual plug-in with a container selected", 20001, ClockId(), box, {300, 500},
       {300, 500}, "clock1", "", {300, 500, 200, 200}, nullptr, {}},
  };
  // Each case starts from a fresh app, so every expected name ends in 1 unless the setup already
  // used that name.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    TearDown();
    SetUp();
    TViewDesignerForm *form = Main();
    // The setup runs before the count, so controls it adds are not taken for the insertion.
    TDesignControl *preselect = c.Setup(*this, form);
    if (preselect)
      form->Surface()->SelectControl(preselect);
    const int before = CountControls(form->View().Controls());
    // The flag is cleared so the checks below prove that the insertion itself marked the view and
    // the app.
    form->View().SetIsModified(false);
    form->Arm(c.Role, c.CompID);
    // Equal points mean a click at the default size; anything else is a drag that gives the size.
    if (c.From == c.To)
      Click(form, c.From);
    else
      Drag(form, c.From, c.To);
    // One insertion disarms the designer; a second press would not insert again.
    EXPECT_FALSE(form->IsArmed());
    // Exactly one control more, counted through containers, so an insert that lands inside a
    // container is found too.
    ASSERT_EQ(CountControls(form->View().Controls()), before + 1);
    TDesignControl *made = form->View().GetControlByName(c.Name);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Role(), c.Role);
    // An empty parent name means the control is a top-level control of the view.
    EXPECT_EQ(made->Parent() ? made->Parent()->Name() : QString(), QString(c.Parent));
    EXPECT_EQ(RectOf(made), c.Rect);
    // Cases without a property (non-visuals, the navbar, the comment, plug-in components) check
    // only geometry and placement.
    if (c.Property) {
      EXPECT_EQ(made->GetPropText(c.Property), c.Value);
    }
    EXPECT_TRUE(form->Surface()->IsSelected(made));
    EXPECT_TRUE(form->View().IsModified());
    EXPECT_TRUE(app->IsModified());
    // A successful insertion shows no message.
    EXPECT_TRUE(messages.Shown.isEmpty());
  }
}

// The time input starts at the current time as HH:MM. Only the pattern is checked, since the clock
// keeps moving.
TEST_F(ViewDesigner, TimeInputStartsAtTheCurrentHourAndMinute) {
  TViewDesignerForm *form = Main();
  form->Arm(4009);
  Click(form, {5, 5});
  TDesignControl *made = form->View().GetControlByName("input1");
  ASSERT_TRUE(made);
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(made->GetPropText("Value")).hasMatch())
      << made->GetPropText("Value").toStdString();
}

TEST_F(ViewDesigner, NamesCountPerDesignerAndSkipNamesInUse) {
  TViewDesignerForm *form = Main();
  // button2 is already taken before any insertion.
  Add(form, 3001, "button2", QRect(0, 300, 10, 10));
  // Three armed clicks. The counter moves past the name in use, so they get button1, then button3
  // (button2 is skipped), then button4.
  for (const QPoint p : {QPoint(0, 0), QPoint(0, 50), QPoint(0, 100)}) {
    form->Arm(3001);
    Click(form, p);
  }
  EXPECT_TRUE(form->View().GetControlByName("button1"));
  EXPECT_TRUE(form->View().GetControlByName("button3"));
  EXPECT_TRUE(form->View().GetControlByName("button4"));
  // Four controls: the placed button2 and the three inserted ones.
  EXPECT_EQ(CountControls(form->View().Controls()), 4);
}

// A control on a page may not take a dialog's name, nor a table its rows' loop variables: the
// insert passes over such names, a paste gives a new name and the rename is refused. A frame's
// controls may take them.
TEST_F(ViewDesigner, PagesRefuseDialogNamesAndTablesTheirRowNames) {
  // A dialog is renamed "label1", so no page control may take that name any more.
  TViewDesigner *dialog = app->CreateNewView(false, true); // dialog1
  dialog->Name = "label1";
  TViewDesignerForm *form = Main();
  // The label insert passes over label1, which the dialog holds, and takes label2.
  form->Arm(1010);
  Click(form, {0, 0});
  TDesignControl *label = form->View().GetControlByName("label2");
  ASSERT_TRUE(label);
  EXPECT_FALSE(form->View().GetControlByName("label1"));
  // A rename to a dialog's name throws EComponentError and leaves the name unchanged.
  EXPECT_THROW(label->SetPropText("Name", "label1"), EComponentError);
  EXPECT_EQ(label->Name(), "label2");
  // The table gets table1. Its row loop variables "record" and "index" are then refused as its own
  // name.
  form->Arm(1006);
  Click(form, {0, 100});
  TDesignControl *table = form->View().GetControlByName("table1");
  ASSERT_TRUE(table);
  for (const char *name : {"record", "index"})
    EXPECT_THROW(table->SetPropText("Name", name), EComponentError) << name;
  // The same names are allowed for a control that is not a table.
  label->SetPropText("Name", "record"); // a label's name binds nothing in the rows
  EXPECT_EQ(label->Name(), "record");
  // A pasted label whose name is a dialog's name still arrives, but under another name: the count
  // grows to 3 while label1 stays absent.
  QGuiApplication::clipboard()->setText(
      "<QuenlixMavorinControls><Control Role=\"1010\"><Name>label1</Name></Control>"
      "</QuenlixMavorinControls>");
  form->PasteFromClipboard();
  EXPECT_FALSE(form->View().GetControlByName("label1"));
  EXPECT_EQ(CountControls(form->View().Controls()), 3);
  // A dialog takes no page control's name either, neither by rename nor as a new dialog.
  auto *dialogModule = dynamic_cast<TAppViewDesignerModule *>(dialog);
  ASSERT_TRUE(dialogModule);
  // "record" is now a page control's name, so the dialog rename throws EPropertyError and keeps
  // "label1".
  EXPECT_THROW(dialogModule->SetViewName("record"), EPropertyError);
  EXPECT_EQ(dialog->Name, "label1");
  // With a page control named dialog1, a new dialog skips that name and becomes dialog2.
  label->SetPropText("Name", "dialog1");
  EXPECT_EQ(app->CreateNewView(false, true)->Name, "dialog2");

  // A frame's controls are outside this rule: label1 is accepted there even though a dialog holds
  // the name.
  app->CreateNewView(true, false); // frame1
  TViewDesignerForm *frame = Open("frame1");
  Add(frame, 1010, "label1", QRect(0, 0, 10, 10));
  EXPECT_TRUE(frame->View().GetControlByName("label1"));
}

TEST_F(ViewDesigner, FramesAreRefusedInsideFramesAtEveryDepth) {
  app->CreateNewView(true, false); // frame1
  TViewDesignerForm *frame = Open("frame1");
  // Nesting two deep: container2 at (10,10) inside container1 at (10,10), so container2 starts at
  // (20,20) in view coordinates.
  TDesignControl *box = Add(frame, 1001, "container1", QRect(10, 10, 300, 80));
  Add(frame, 1001, "container2", QRect(10, 10, 200, 50), box);
  // The one message every refused insertion in a frame shows.
  const QString refused =
      "Frames and non visuals controls cannot be inserted inside app frames views.";
  // (330,50) lies right of container1 (10 to 310). (15,15) is inside container1 but before
  // container2, which starts at (20,20). (25,25) is inside container2.
  const struct {
    int Role;
    QString CompID;
    QPoint At;
    QString Message;
  } cases[] = {
      {1002, {}, {330, 50}, refused},           // top level
      {1002, {}, {15, 15}, refused},            // in the container
      {1002, {}, {25, 25}, refused},            // in the nested container
      {6001, {}, {330, 50}, refused},           // non-visual
      {7001, {}, {25, 25}, refused},            // the designer comment
      {20001, ClockId(), {330, 50}, refused}, // a non-visual plug-in component
  };
  // Each refusal is checked on its own: one message, the designer disarmed, and still only the two
  // containers.
  for (const auto &c : cases) {
    messages.Shown.clear();
    frame->Arm(c.Role, c.CompID);
    Click(frame, c.At);
    EXPECT_FALSE(frame->IsArmed());
    EXPECT_EQ(Texts(), QStringList{c.Message}) << c.Role;
    EXPECT_EQ(CountControls(frame->View().Controls()), 2) << c.Role;
  }
  // A visual plug-in component is welcome in a frame.
  frame->Arm(20000, ChartId());
  Click(frame, {330, 50});
  EXPECT_TRUE(frame->View().GetControlByName("chart1"));
}

TEST_F(ViewDesigner, AnInsertNameNoNumberFreesIsRefusedOnPagesAndTakenInFrames) {
  // A plug-in component whose insert name starts with "_": a page's control of that name
  // would not exist in the app, a frame's would.
  TempDir dir;
  // A one-component plug-in is written to a temporary folder. Its InsertName begins with "_", so
  // generated names begin with "_gauge".
  Mavorin::Test::WriteBytes(dir.File("acme/gauges/plugin.xml"),
                            "<AppPlugin><Name>Gauges</Name><Vendor>Acme</Vendor><Components>"
                            "<Component><Name>Gauge</Name><InsertName>_gauge</InsertName>"
                            "</Component></Components></AppPlugin>");
  // This module replaces the fixture's plug-in module as the global for the rest of the test.
  TAppPluginsModule gauges(dir.Path());
  AppPluginsModule = &gauges;
  const QString gauge =
      TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Gauges"), "Gauge");
  // The built ID must resolve in the new module, or the inserts below would not test the name rule
  // at all.
  ASSERT_TRUE(gauges.GetPluginComponentByID(gauge));
  app->CreateNewView(false, true); // dialog1
  app->CreateNewView(true, false); // frame1
  // A view and a dialog both refuse "_gauge1" with the reserved-name message, disarm, and insert
  // nothing.
  for (const char *page : {"view1", "dialog1"}) {
    SCOPED_TRACE(page);
    messages.Shown.clear();
    TViewDesignerForm *form = Open(page);
    form->Arm(20000, gauge);
    Click(form, {20, 20});
    EXPECT_FALSE(form->IsArmed());
    EXPECT_EQ(Texts(), QStringList{"\"_gauge1\" is a reserved name."});
    EXPECT_EQ(CountControls(form->View().Controls()), 0);
  }
  messages.Shown.clear();
  // The frame accepts the same name without a message.
  TViewDesignerForm *frame = Open("frame1");
  frame->Arm(20000, gauge);
  Click(frame, {20, 20});
  EXPECT_TRUE(frame->View().GetControlByName("_gauge1"));
  EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(ViewDesigner, FrameControlsTakeTheirFrameFromThePicker) {
  TViewDesignerForm *form = Main();
  // No frame in the app: only the message.
  form->Arm(1002);
  Click(form, {10, 10});
  EXPECT_EQ(Texts(), QStringList{"There is no frames in this app. You can create one from the "
                                 "Menu -> App -> New frame"});
  EXPECT_TRUE(form->View().Controls().empty());

  // Two frames; frame2's width is changed so the size taken from it can be told apart.
  app->CreateNewView(true, false); // frame1, 97 high
  app->CreateNewView(true, false); // frame2
  app->GetViewByName("frame2")->SetFrameWidth(300);
  // The designer is fetched again after the views were created.
  form = Main();
  QStringList offered;
  // FramePicker stands in for the picker dialog. It receives the frame names in order, and an
  // empty answer cancels, so nothing is inserted.
  form->FramePicker = [&](const QStringList &frames) {
    offered = frames;
    return QString(); // Cancel
  };
  form->Arm(1002);
  Click(form, {10, 10});
  EXPECT_EQ(offered, QStringList({"frame1", "frame2"}));
  EXPECT_TRUE(form->View().Controls().empty());

  // Choosing frame2: the control is still named frame1 from the role's own counter, while its
  // FrameView property names frame2.
  form->FramePicker = [](const QStringList &) { return QStringLiteral("frame2"); };
  form->Arm(1002);
  Click(form, {10, 20});
  TDesignControl *made = form->View().GetControlByName("frame1");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetPropText("FrameView"), "frame2");
  int width = 0, height = 0;
  app->GetFrameSize("frame2", width, height);
  // The inserted control takes the chosen frame's size, here 300 wide, from GetFrameSize rather
  // than a default size.
  EXPECT_EQ(RectOf(made), QRect(10, 20, width, height));
  EXPECT_EQ(width, 300);
}

// A control placed from the palette joins what was selected, wherever it lands: beside the
// selection, inside the selected container or the one pressed on, or on the view while the
// selection lies inside a container. The panels show the first selected control.
TEST_F(ViewDesigner, AnInsertedControlJoinsTheSelectionWhereverItLands) {
  // push1 (10,10 100x30), label1 (10,60 100x20), Box (20,200 250x200) holding Inner (10,10
  // 100x20) and Inner2 (10,40 100x20).
  const struct {
    // One case: the selection before, the point armed-clicked, where the new control must land,
    // and the selection after, in order.
    const char *What;
    QStringList Before;
    int Role;
    QPoint At;
    const char *Parent; // where the new control lands; "" for the view
    QStringList After;
  } cases[] = {
      {"view, nothing selected", {}, 3001, {300, 500}, "", {"button1"}},
      {"view, one selected", {"push1"}, 3001, {300, 500}, "", {"push1", "button1"}},
      {"view, two selected", {"push1", "label1"}, 3001, {300, 500}, "",
       {"push1", "label1", "button1"}},
      {"view, two selected inside a container", {"Inner", "Inner2"}, 3001, {300, 500}, "",
       {"Inner", "Inner2", "button1"}},
      {"container pressed, nothing selected", {}, 3001, {150, 350}, "Box", {"Box", "button1"}},
      {"container pressed, another selected", {"push1"}, 3001, {150, 350}, "Box",
       {"Box", "button1"}},
      {"container pressed, two selected", {"push1", "label1"}, 3001, {150, 350}, "Box",
       {"Box", "button1"}},
      {"selected container, clicked outside it", {"Box"}, 3001, {300, 500}, "Box",
       {"Box", "button1"}},
      {"plain control pressed, nothing selected", {}, 3001, {50, 20}, "", {"push1", "button1"}},
      {"plain control pressed, two selected", {"label1", "Box"}, 3001, {50, 20}, "",
       {"push1", "button1"}},
      {"control inside a container pressed", {}, 3001, {40, 215}, "", {"Inner", "button1"}},
      {"non-visual, container selected", {"Box"}, 6002, {300, 500}, "", {"Box", "timer1"}},
  };
  // Every case starts from a fresh app with the same five controls.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    TearDown();
    SetUp();
    TViewDesignerForm *form = Main();
    Add(form, 3001, "push1", QRect(10, 10, 100, 30));
    Add(form, 1010, "label1", QRect(10, 60, 100, 20));
    TDesignControl *box = Add(form, 1001, "Box", QRect(20, 200, 250, 200));
    Add(form, 1010, "Inner", QRect(10, 10, 100, 20), box);
    Add(form, 1010, "Inner2", QRect(10, 40, 100, 20), box);
    QList<TDesignControl *> before;
    for (const QString &name : c.Before)
      before << form->View().GetControlByName(name);
    // The selection order given is kept, as the assert checks, so the After lists can state order.
    form->Surface()->SetSelection(before);
    ASSERT_EQ(NamesOf(form->Surface()->Selection()), c.Before);

    form->Arm(c.Role);
    Click(form, c.At);
    TDesignControl *made = form->View().GetControlByName(c.After.last());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Parent() ? made->Parent()->Name() : QString(), QString(c.Parent));
    EXPECT_EQ(NamesOf(form->Surface()->Selection()), c.After);
    // The controls tree's selected node and the Properties caption both follow the first control
    // in the selection.
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    EXPECT_EQ(host->ControlsForm()->SelectedName(), c.After.first());
    EXPECT_EQ(host->PropsForm()->Caption(), c.After.first() + " Properties");
  }
}

// A selection that holds a container and a control inside it: a key or a command acts on the
// container, which carries the control; a drag acts on the dragged control and those beside it;
// the control is copied and removed with the container, once.
TEST_F(ViewDesigner, AControlSelectedWithItsContainerGoesWithIt) {
  TViewDesignerForm *form = Main();
  // The label is inserted by a press inside the selected Box at (60,230), so it lands at (40,30)
  // relative to Box and joins Box in the selection.
  TDesignControl *box = Add(form, 1001, "Box", QRect(20, 200, 250, 200));
  form->Surface()->SelectControl(box);
  form->Arm(1010);
  Click(form, {60, 230});
  TDesignControl *label = form->View().GetControlByName("label1");
  ASSERT_TRUE(label);
  ASSERT_EQ(form->Surface()->Selection(), (QList<TDesignControl *>{box, label}));
  // The outermost selection drops the label because its container is selected too.
  EXPECT_EQ(form->Surface()->OutermostSelection(), QList<TDesignControl *>{box});

  form->Surface()->Canvas()->setFocus();
  // Keys act on the outermost selection only: Right moves Box to x 21 and Shift+Down grows it to
  // 201 high. The label's relative place stays (40,30).
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_Right);
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(RectOf(box), QRect(21, 200, 250, 201));
  EXPECT_EQ(RectOf(label), QRect(40, 30, 200, 20));
  // The label now spans view x 61 to 261 and y 230 to 250. A drag on its body by (10,10) moves it
  // to (50,40) relative, and Box does not move.
  Drag(form, {70, 235}, {80, 245}); // the label's body
  EXPECT_EQ(RectOf(label), QRect(50, 40, 200, 20));
  // After the move, the label's bottom right corner is at view (271,260). Dragging that handle by
  // (10,10) resizes it to 210 x 30, and Box again is untouched.
  Drag(form, {271, 260}, {281, 270}); // the label's bottom right handle
  EXPECT_EQ(RectOf(label), QRect(50, 40, 210, 30));
  EXPECT_EQ(RectOf(box), QRect(21, 200, 250, 201));
  ASSERT_EQ(form->Surface()->Selection(), (QList<TDesignControl *>{box, label}));
  // The copy holds each control once, even though both Box and the label inside it are selected.
  form->Action("CopyToClipboardAction")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().count("<Name>label1</Name>"), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text().count("<Name>Box</Name>"), 1);

  // Removing deletes Box and its label together and empties the selection. Undo restores Box with
  // the label still inside.
  form->Action("RemoveSelectedAction")->trigger();
  EXPECT_EQ(CountControls(form->View().Controls()), 0);
  EXPECT_TRUE(form->Surface()->Selection().isEmpty());
  form->Action("UndoAction")->trigger();
  ASSERT_EQ(form->View().Controls().size(), 1u);
  auto *back = dynamic_cast<TContainerControl *>(form->View().Controls().front().get());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Children().size(), 1u);
  EXPECT_EQ(back->Children().front()->Name(), "label1");
}

TEST_F(ViewDesigner, WhileArmedAPressOnEmptyAreaKeepsTheSelectionAndTheDragOnlyDrawsTheBand) {
  TViewDesignerForm *form = Main();
  TDesignControl *label = Add(form, 1010, "label1", QRect(10, 10, 100, 20));
  form->Surface()->SelectControl(label);
  form->Arm(3001);
  // The armed drag runs over empty area. The label at (10,10) is not in the band, so it stays
  // selected and does not move, and the release inserts a button that joins the selection.
  Drag(form, {5, 100}, {105, 150}); // passes over nothing selectable, moves nothing
  EXPECT_EQ(RectOf(label), QRect(10, 10, 100, 20));
  TDesignControl *button = form->View().GetControlByName("button1");
  ASSERT_TRUE(button);
  EXPECT_EQ(form->Surface()->Selection(), (QList<TDesignControl *>{label, button}));
  // The Remove insert command disarms.
  form->Arm(3001);
  EXPECT_TRUE(form->Action("RemoveInsertAction")->isEnabled());
  form->Action("RemoveInsertAction")->trigger();
  EXPECT_FALSE(form->IsArmed());
  EXPECT_FALSE(form->Surface()->IsInsertionArmed());
}

// ---- the palette ----------------------------------------------------------------------------

TEST_F(ViewDesigner, PaletteFilter) {
  TAppToolsDockForm *tools = TAppMainDockForm::Of(app)->ToolsForm();
  ASSERT_TRUE(tools);
  // Category lines have no indent. Kind lines are indented, so a two-space prefix tells them
  // apart.
  auto categories = [&] {
    QStringList names;
    for (const QString &line : tools->Lines())
      if (!line.startsWith("  "))
        names << line;
    return names;
  };
  // A leading "*" in Expected means only the category lines are compared, against the rest of the
  // list.
  const struct {
    const char *Filter;
    QStringList Expected; // categories only when the first entry is "*"
  } cases[] = {
      {"", {"*", "Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design", "Acme"}},
      {"   ", {"*", "Buttons", "Inputs", "Multimedia", "Additional", "Non visuals", "Design", "Acme"}},
      {"se", {"Inputs", "   Search", "   Select", "   MultiSelect", "Additional", "   Carousel"}},
      {" PUSH ", {"Buttons", "   Push", "   ImagePush"}},
      {"chart", {"Acme", "   Chart"}},
      {"c", {"*", "Inputs", "Additional", "Non visuals", "Design", "Acme"}},
      {"zzz", {"No results found"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Filter);
    tools->SetFilterText(c.Filter);
    if (!c.Expected.isEmpty() && c.Expected.first() == "*")
      EXPECT_EQ(categories(), c.Expected.mid(1));
    else
      EXPECT_EQ(tools->Lines(), c.Expected);
  }
  // Escape in the filter box clears it, and the palette is whole again.
  tools->SetFilterText("push");
  // Escape in the filter box empties it, and the full list comes back.
  QTest::keyClick(tools->FilterEdit(), Qt::Key_Escape);
  EXPECT_EQ(tools->FilterText(), "");
  EXPECT_EQ(tools->Lines().size(), 37 + 6 + 1 + 2);
  // The unfiltered palette starts with the Buttons category: Push, Dropdown, ImagePush.
  EXPECT_EQ(tools->Lines().mid(0, 4), QStringList({"Buttons", "   Push", "   Dropdown", "   ImagePush"}));
}

TEST_F(ViewDesigner, PaletteArmsInTheActiveDesignerAndOpensHelpElsewhere) {
  TViewDesignerForm *form = Main();
  TAppToolsDockForm *tools = TAppMainDockForm::Of(app)->ToolsForm();
  // InDesignView is true while a designer is the active document panel, and that decides what a
  // palette click does.
  ASSERT_TRUE(app->InDesignView);
  // ClickKind returns whether the kind was found. A first click arms role 3001; a second click on
  // the same kind disarms (ID 0); another kind replaces the armed one.
  ASSERT_TRUE(tools->ClickKind("Push"));
  EXPECT_EQ(form->ControlToInsert().ID, 3001);
  EXPECT_TRUE(form->Surface()->IsInsertionArmed());
  tools->ClickKind("Push");
  EXPECT_EQ(form->ControlToInsert().ID, 0);
  tools->ClickKind("Label");
  EXPECT_EQ(form->ControlToInsert().ID, 1010);
  tools->ClickKind("Chart");
  // A plug-in kind arms role 20000 together with its component ID.
  EXPECT_EQ(form->ControlToInsert().ID, 20000);
  EXPECT_EQ(form->ControlToInsert().CompID, ChartId());
  EXPECT_TRUE(help.Topics.isEmpty());

  // Another document panel is active: the click disarms and opens the kind's help.
  app->DocumentPanelEntered("AppOptionsDockPanel");
  ASSERT_FALSE(app->InDesignView);
  tools->ClickKind("Push");
  EXPECT_FALSE(form->IsArmed());
  EXPECT_EQ(help.Topics, QStringList{TControlsUtils::HelpTopicByControlRole(3001)});
  tools->ClickKind("Chart");
  ASSERT_EQ(help.Topics.size(), 2);
  // A plug-in component's help topic ends with " chart-component".
  EXPECT_TRUE(help.Topics.last().endsWith(" chart-component")) << help.Topics.last().toStdString();
}

// ---- the controls tree ----------------------------------------------------------------------

TEST_F(ViewDesigner, ControlsTreeNestsSortsFiltersAndFollowsTheSelectionBothWays) {
  TViewDesignerForm *form = Main();
  // Mixed case on purpose, and two children inside Box, to show that sorting ignores case and that
  // children are indented two spaces under their container.
  Add(form, 1010, "beta", QRect(0, 0, 50, 20));
  TDesignControl *box = Add(form, 1001, "Box", QRect(0, 100, 200, 200));
  Add(form, 1010, "zeta", QRect(0, 0, 50, 20), box);
  Add(form, 1010, "Alpha1", QRect(0, 40, 50, 20), box);
  Add(form, 3001, "Gamma", QRect(0, 400, 50, 20));
  TDesignControl *alpha = Add(form, 1010, "alpha", QRect(100, 0, 50, 20));
  TAppControlsDockForm *tree = TAppMainDockForm::Of(app)->ControlsForm();
  tree->UpdateData();
  // Locale order without letter case: code-point order would put "Box" and "Gamma" first.
  EXPECT_EQ(tree->Lines(), QStringList({"alpha", "beta", "Box", "  Alpha1", "  zeta", "Gamma"}));
  EXPECT_EQ(tree->SelectedName(), "") << "nothing is selected on the surface";

  // With filter "A", Box is hidden because its name lacks "a", and its children go with it even
  // though Alpha1 and zeta match.
  tree->SetFilterText("A");
  EXPECT_EQ(tree->Lines(), QStringList({"alpha", "beta", "Gamma"})) << "Box takes its children along";
  tree->SetFilterText("");

  // Tree -> surface and inspectors.
  tree->ClickName("zeta");
  ASSERT_EQ(form->Surface()->Selection().size(), 1);
  EXPECT_EQ(form->Surface()->Selection().first()->Name(), "zeta");
  EXPECT_EQ(app->InspectedObject(), form->View().GetControlByName("zeta"));

  // Surface -> tree and inspectors.
  Click(form, {110, 5});
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{alpha});
  EXPECT_EQ(tree->SelectedName(), "alpha");
  EXPECT_EQ(app->InspectedObject(), alpha);
  // (150,250) lies inside Box at (0,100), 200 x 200, but below both children, so Box itself is
  // selected.
  Click(form, {150, 250}); // Box
  EXPECT_EQ(tree->SelectedName(), "Box");

  // An insertion lists the new control (inside Box: it is still the selected container); the
  // new control joins Box in the selection, and the tree shows the first selected.
  form->Arm(1010);
  Click(form, {300, 600});
  EXPECT_EQ(tree->Lines(),
            QStringList({"alpha", "beta", "Box", "  Alpha1", "  label1", "  zeta", "Gamma"}));
  EXPECT_EQ(NamesOf(form->Surface()->Selection()), QStringList({"Box", "label1"}));
  EXPECT_EQ(tree->SelectedName(), "Box");
}

// After a deletion, whoever made the selection and wherever the focus is, nothing is selected on
// the surface nor in the tree (never a neighbour of the deleted node).
TEST_F(ViewDesigner, AfterADeletionNeitherTheSurfaceNorTheTreeSelectsAnything) {
  TViewDesignerForm *form = Main();
  TAppViewDesignerModule &view = form->View();
  // Removes every top-level control (children go with their containers) and adds the same five
  // again, so each case starts from the same tree.
  auto fill = [&] {
    while (!view.Controls().empty())
      view.RemoveControl(view.Controls().front().get());
    Add(form, 1010, "a", QRect(0, 0, 50, 20));
    Add(form, 1010, "b", QRect(0, 30, 50, 20));
    Add(form, 1010, "c", QRect(0, 60, 50, 20));
    TDesignControl *box = Add(form, 1001, "box", QRect(0, 100, 200, 200));
    Add(form, 1010, "inner", QRect(10, 10, 50, 20), box);
  };
  TAppControlsDockForm *panel = TAppMainDockForm::Of(app)->ControlsForm();
  QTreeWidget *tree = panel->ControlsTreeView();
  // The panel's window is activated and waited for, with a bounded wait, so a click can give the
  // tree keyboard focus.
  panel->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel->window(), Mavorin::Test::kHangGuardMs));

  enum class TPick { Surface, TreeClick };
  enum class TRemove { DeleteKey, CommandFromTheTree, Cut };
  struct TCase {
    const char *What;
    QStringList Selected;
    TPick Pick;
    TRemove Remove;
    QStringList Left;
  };
  // Left lists the tree lines after the removal. Neighbours of the deleted node stay, and none of
  // them may end up selected.
  const TCase cases[] = {
      {"Delete on the surface", {"b"}, TPick::Surface, TRemove::DeleteKey,
       {"a", "box", "  inner", "c"}},
      {"a node clicked, Remove while the tree has the focus", {"b"}, TPick::TreeClick,
       TRemove::CommandFromTheTree, {"a", "box", "  inner", "c"}},
      {"the first node, Remove while the tree has the focus", {"a"}, TPick::TreeClick,
       TRemove::CommandFromTheTree, {"b", "box", "  inner", "c"}},
      {"the node of a nested control", {"inner"}, TPick::TreeClick, TRemove::CommandFromTheTree,
       {"a", "b", "box", "c"}},
      {"two controls", {"a", "c"}, TPick::Surface, TRemove::DeleteKey, {"b", "box", "  inner"}},
      {"cut", {"c"}, TPick::Surface, TRemove::Cut, {"a", "b", "box", "  inner"}},
      {"a container with a control inside", {"box"}, TPick::TreeClick,
       TRemove::CommandFromTheTree, {"a", "b", "c"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    fill();
    ASSERT_EQ(panel->Lines(), QStringList({"a", "b", "box", "  inner", "c"}));
    // A tree pick clicks the centre of the node's row. The search is recursive so the nested
    // "inner" is found, and the tree must hold the focus afterwards.
    if (c.Pick == TPick::TreeClick) {
      ASSERT_EQ(c.Selected.size(), 1);
      const QList<QTreeWidgetItem *> items = tree->findItems(c.Selected.first(),
                                                             Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(items.size(), 1);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                        tree->visualItemRect(items.first()).center());
      ASSERT_TRUE(tree->hasFocus());
    } else {
      QList<TDesignControl *> selection;
      for (const QString &name : c.Selected)
        selection << form->View().GetControlByName(name);
      // A surface pick sets the selection directly and puts the focus on the canvas, so the Delete
      // key goes there.
      form->Surface()->SetSelection(selection);
      form->Surface()->Canvas()->setFocus();
    }
    ASSERT_EQ(form->Surface()->Selection().size(), c.Selected.size());
    // With one control picked, the tree's node must already agree before the removal.
    if (c.Selected.size() == 1) {
      ASSERT_EQ(panel->SelectedName(), c.Selected.first());
    }

    // Enabled states follow the selection, and triggering a disabled QAction does nothing, so the
    // actions are refreshed before the command is fired.
    form->UpdateActions();
    switch (c.Remove) {
    case TRemove::DeleteKey:
      QTest::keyClick(form->Surface()->Canvas(), Qt::Key_Delete);
      break;
    case TRemove::CommandFromTheTree:
      form->Action("RemoveSelectedAction")->trigger();
      break;
    case TRemove::Cut:
      form->CutSelectionToClipboard();
      break;
    }
    // Removing "box" also removes "inner". Whatever did the removal, neither the surface nor the
    // tree keeps any selection.
    EXPECT_EQ(panel->Lines(), c.Left);
    EXPECT_TRUE(form->Surface()->Selection().isEmpty());
    EXPECT_EQ(panel->SelectedName(), "");
  }
}

// Showing a view (opening the app, a click in the views list, a click on the empty view) selects
// no node while nothing is selected on its surface: choosing a view in the views list selects
// the view, not the control selected there before.
TEST_F(ViewDesigner, AShownViewSelectsNoNodeUntilAControlIsSelected) {
  TempDir dir;
  TViewDesignerForm *form = Main();
  Add(form, 1010, "alpha", QRect(0, 0, 50, 20));
  Add(form, 1010, "beta", QRect(0, 30, 50, 20));
  // A second page view, view2, with its own control.
  app->CreateNewView(false, false);
  TViewDesignerForm *second = Open("view2");
  Add(second, 1010, "gamma", QRect(0, 0, 50, 20));
  TAppControlsDockForm *panel = TAppMainDockForm::Of(app)->ControlsForm();
  TAppViewsListDockForm *views = TAppMainDockForm::Of(app)->ViewsListForm();

  // Showing view1 from the views list lists its controls but selects no node.
  views->ClickName("view1");
  EXPECT_EQ(panel->Lines(), QStringList({"alpha", "beta"}));
  EXPECT_EQ(panel->SelectedName(), "");
  // (5,35) hits beta at (0,30). A click on empty area at (200,300) clears both the surface and the
  // tree.
  Click(form, {5, 35});
  EXPECT_EQ(panel->SelectedName(), "beta");
  Click(form, {200, 300});
  EXPECT_EQ(panel->SelectedName(), "") << "nothing selected on the surface";
  EXPECT_TRUE(form->Surface()->Selection().isEmpty());
  Click(form, {5, 35});
  EXPECT_EQ(panel->SelectedName(), "beta");

  // Switching to view2 shows only gamma, with no node and nothing selected on its surface.
  views->ClickName("view2");
  EXPECT_EQ(panel->Lines(), QStringList{"gamma"});
  EXPECT_EQ(panel->SelectedName(), "");
  EXPECT_TRUE(second->Surface()->Selection().isEmpty());
  // Back on view1 the view itself is selected, and beta, selected there before, is not selected
  // again.
  views->ClickName("view1");
  EXPECT_EQ(panel->SelectedName(), "") << "the view is selected";
  EXPECT_TRUE(form->Surface()->Selection().isEmpty());
  EXPECT_TRUE(form->Surface()->IsViewSelected());

  // The save path is queued for the fake save dialog. After the save the app is closed and
  // reopened from that file.
  dialogs.saveAnswers << dir.Path() + "Shown.mvr";
  ASSERT_TRUE(app->Save());
  const QString path = app->FilePath;
  app->CloseWithoutQuery();
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  TAppControlsDockForm *reopened = TAppMainDockForm::Of(opened)->ControlsForm();
  // The reopened app lists the saved controls and still selects no node.
  EXPECT_EQ(reopened->Lines(), QStringList({"alpha", "beta"}));
  EXPECT_EQ(reopened->SelectedName(), "");
}

// The surface, the controls tree and both inspectors show one selection at every moment: an app
// just opened (the app, nothing on the surface), a view chosen in the views list (the view), the
// save question of a close and the app kept by Cancel (the control selected before).
TEST_F(ViewDesigner, ThePanelsShowOneSelection) {
  TempDir dir;
  // A service of its own so OnShow can record the panels at the moment a question appears; the
  // fixture's service is put back at the end.
  TScriptedMessages watched;
  SetMessageService(&watched);
  TViewDesignerForm *form = Main();
  Add(form, 1010, "alpha", QRect(0, 0, 50, 20));
  Add(form, 1010, "beta", QRect(0, 30, 50, 20));
  // beta is selected before the save, so the app is saved with a control selected.
  Click(form, {5, 35});
  app->SetAppName("One");
  dialogs.saveAnswers << dir.Path() + "One.mvr";
  ASSERT_TRUE(app->Save());

  // What each panel shows: the surface's selection (the view's name when the view is selected),
  // the tree's selected node, the inspectors' captions.
  const auto shown = [&] {
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    auto *surface =
        qobject_cast<TViewDesignerForm *>(app->CurrentView()->DesignerForm())->Surface();
    QStringList selected;
    for (TDesignControl *control : surface->Selection())
      selected << control->Name();
    if (surface->IsViewSelected())
      selected << app->CurrentView()->Name;
    return QStringList{selected.join(','), host->ControlsForm()->SelectedName(),
                       host->PropsForm()->Caption(), host->StyleForm()->Caption()};
  };
  QStringList whileAsked;
  // Records the panels while the save question is on screen, before the answer returns.
  watched.OnShow = [&] { whileAsked = shown(); };
  const struct {
    const char *Moment;
    std::function<void()> Do;
    QStringList Shown;
  } moments[] = {
      {"app opened",
       [&] {
         const QString path = app->FilePath;
         app->CloseWithoutQuery();
         // The reopened app replaces the fixture's app, so later moments and TearDown use it.
         app = AppsModule().OpenApp(path);
         ASSERT_NE(app, nullptr);
         // The current view's surface is made ready before the next moment clicks on it.
         app->CurrentView()->DockPanel()->EnsureSurface();
       },
       {"", "", "One Properties", "One Style"}},
      {"a control clicked",
       [&] {
         Click(qobject_cast<TViewDesignerForm *>(app->CurrentView()->DesignerForm()), {5, 35});
       },
       {"beta", "beta", "beta Properties", "beta Style"}},
      {"view chosen in the views list",
       [&] { TAppMainDockForm::Of(app)->ViewsListForm()->ClickName("view1"); },
       {"view1", "", "view1 Properties", "view1 Style"}},
      {"save question shown",
       [&] {
         Click(qobject_cast<TViewDesignerForm *>(app->CurrentView()->DesignerForm()), {5, 35});
         // The edit marks the app modified, so Close asks about saving. Cancel keeps the app open,
         // and Close returns false after one question.
         app->GetControlByName("view1", "alpha")->SetPropText("Text", "edited");
         watched.Answers << mrCancel;
         EXPECT_FALSE(app->Close());
         EXPECT_EQ(watched.Shown.size(), 1);
       },
       {"beta", "beta", "beta Properties", "beta Style"}},
  };
  for (const auto &m : moments) {
    SCOPED_TRACE(m.Moment);
    m.Do();
    EXPECT_EQ(shown(), m.Shown);
  }
  // While the question was on screen, the panels already showed what the last moment expects
  // afterwards.
  EXPECT_EQ(whileAsked, moments[3].Shown) << "while the save question is shown";
  SetMessageService(&messages);
}

// Whatever documents are open, and wherever their tabs stand, every gesture on a control leaves
// the panels listing what the view holds: the controls tree names the view's controls, its
// selected node, the surface's selection, the inspectors and the views list name one object.
// Closing a document (a control's that leaves, or another's) never counts as entering the
// designer beside it.
TEST_F(ViewDesigner, ThePanelsListWhatTheViewHoldsWhateverDocumentsAreOpen) {
  // Where documents stand next to the designer's tab before the gesture. Each is combined with
  // every gesture below.
  enum class TDocuments {
    None,
    PropertyRight,       // the control's long-property document, right of the designer tab
    PropertyLeft,        // the same, left of it: the designer closed and opened again
    EventsLeft,          // the control's events document, left of the designer
    OthersLeft,          // another control's events document, left of the designer
    PropertyLeftFloated, // the property document left of it, the Controls panel floated
  };
  enum class TGesture { RemoveCommand, Cut, DeleteKey, RemoveThenUndo, Rename, CloseDocument };
  const struct {
    const char *What;
    TDocuments Documents;
  } documents[] = {
      {"no document", TDocuments::None},
      {"its property document right of the designer", TDocuments::PropertyRight},
      {"its property document left of the designer", TDocuments::PropertyLeft},
      {"its events document left of the designer", TDocuments::EventsLeft},
      {"another control's events left of the designer", TDocuments::OthersLeft},
      {"its property document left, the Controls panel floated", TDocuments::PropertyLeftFloated},
  };
  const struct {
    const char *What;
    TGesture Gesture;
  } gestures[] = {
      {"the Remove command", TGesture::RemoveCommand},
      {"Cut", TGesture::Cut},
      {"the Delete key", TGesture::DeleteKey},
      {"Remove, then Undo", TGesture::RemoveThenUndo},
      {"a rename", TGesture::Rename},
      {"its document closed", TGesture::CloseDocument},
  };

  // What the panels show and what the view holds, side by side.
  const auto shown = [this] {
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    TAppViewDesignerModule *view = app->CurrentView();
    auto *surface = qobject_cast<TViewDesignerForm *>(view->DesignerForm())->Surface();
    QStringList selected = NamesOf(surface->Selection());
    if (surface->IsViewSelected())
      selected << view->Name;
    QStringList listed;
    for (const QString &line : host->ControlsForm()->Lines())
      listed << line.trimmed();
    listed.sort(Qt::CaseInsensitive);
    QStringList held = view->GetControlsNames();
    held.sort(Qt::CaseInsensitive);
    return QStringList{listed.join(','), held.join(','), selected.join(','),
                       host->ControlsForm()->SelectedName(), host->PropsForm()->Caption(),
                       host->ViewsListForm()->SelectedName()};
  };
  // The same object named everywhere: the surface's one selected control (or the view) is the
  // tree's node (none for the view) and the inspectors' object (the app's with nothing selected);
  // the views list names the view.
  const auto agree = [this](const QStringList &s) {
    const QString &selected = s[2];
    const bool control = !selected.isEmpty() && selected != "view1";
    return s[0] == s[1] && !selected.contains(',') && s[3] == (control ? selected : QString()) &&
           s[4] == (selected.isEmpty() ? app->AppName : selected) + " Properties" &&
           s[5] == "view1";
  };

  for (const auto &d : documents) {
    for (const auto &g : gestures) {
      const std::string what = std::string(d.What) + ", " + g.What;
      SCOPED_TRACE(what);
      // The close gesture needs a document besides the designer, so it is skipped with none open.
      if (g.Gesture == TGesture::CloseDocument && d.Documents == TDocuments::None)
        continue;
      // A fresh app: view1 with html1 and alpha.
      if (app)
        app->CloseWithoutQuery();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      app = AppsModule().CreateApp(360, 640);
      TViewDesignerForm *form = Open("view1");
      TDesignControl *html = Add(form, 1003, "html1", QRect(10, 10, 100, 50));
      TDesignControl *alpha = Add(form, 1010, "alpha", QRect(10, 100, 100, 20));
      TAppMainDockForm *host = TAppMainDockForm::Of(app);
      QTabWidget *site = host->AppDockSite();
      TAppViewDesignerModule &view = form->View();

      // The documents, and the designer's tab where the case wants it.
      switch (d.Documents) {
      case TDocuments::None:
        break;
      case TDocuments::PropertyRight:
        // The property document opens in front, to the right of the designer, and the designer is
        // then made current again.
        app->ShowControlProp(html, "Html", TEditorKind::ekHtml);
        app->SetCurrentView("view1", true);
        break;
      case TDocuments::PropertyLeft:
      case TDocuments::EventsLeft:
      case TDocuments::OthersLeft:
      case TDocuments::PropertyLeftFloated: {
        // The document is opened first. The designer's tab is then closed with its close button
        // and reopened from the views list, which puts it at index 1, right of the document.
        if (d.Documents == TDocuments::EventsLeft)
          app->ShowControlCode(html);
        else if (d.Documents == TDocuments::OthersLeft)
          app->ShowControlCode(alpha);
        else
          app->ShowControlProp(html, "Html", TEditorKind::ekHtml);
        // The designer's tab closed with its button, the view chosen again in the views list.
        const int designer = site->indexOf(view.DockPanel());
        QWidget *close = site->tabBar()->tabButton(designer, QTabBar::RightSide);
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_LT(site->indexOf(view.DockPanel()), 0);
        EXPECT_TRUE(host->ControlsForm()->Lines().isEmpty()) << "the closed designer's tree";
        QListWidget *views = host->ViewsListForm()->findChild<QListWidget *>("ViewsListBox");
        const QList<QListWidgetItem *> items = views->findItems("view1", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(views->viewport(), Qt::LeftButton, Qt::NoModifier,
                          views->visualItemRect(items.first()).center());
        ASSERT_EQ(site->currentWidget(), view.DockPanel());
        ASSERT_EQ(site->indexOf(view.DockPanel()), 1) << "the designer right of the document";
        // The Controls dock floats, and the test waits until it is exposed; it is docked again
        // after the gesture.
        if (d.Documents == TDocuments::PropertyLeftFloated) {
          auto *dock = host->findChild<QDockWidget *>("AppViewControlsDockPanel");
          ASSERT_NE(dock, nullptr);
          dock->setFloating(true);
          ASSERT_TRUE(QTest::qWaitForWindowExposed(dock, Mavorin::Test::kHangGuardMs));
        }
        break;
      }
      }
      // html1 picked in the controls tree with the mouse.
      TAppControlsDockForm *panel = host->ControlsForm();
      QTreeWidget *tree = panel->ControlsTreeView();
      const QList<QTreeWidgetItem *> nodes = tree->findItems("html1", Qt::MatchExactly);
      ASSERT_EQ(nodes.size(), 1);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                        tree->visualItemRect(nodes.first()).center());
      ASSERT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{html});
      EXPECT_TRUE(agree(shown())) << shown().join(" | ").toStdString();

      switch (g.Gesture) {
      case TGesture::RemoveCommand:
        form->UpdateActions();
        form->Action("RemoveSelectedAction")->trigger();
        break;
      case TGesture::Cut:
        form->CutSelectionToClipboard();
        break;
      case TGesture::DeleteKey:
        form->Surface()->Canvas()->setFocus();
        QTest::keyClick(form->Surface()->Canvas(), Qt::Key_Delete);
        break;
      // The panels must agree both after the removal and after the undo brings html1 back.
      case TGesture::RemoveThenUndo:
        form->UpdateActions();
        form->Action("RemoveSelectedAction")->trigger();
        EXPECT_TRUE(agree(shown())) << "removed: " << shown().join(" | ").toStdString();
        form->UpdateActions();
        form->Action("UndoAction")->trigger();
        ASSERT_NE(view.GetControlByName("html1"), nullptr);
        break;
      case TGesture::Rename:
        // After a rename, the tree and the view both list the new name "page".
        html->SetPropText("Name", "page");
        break;
      case TGesture::CloseDocument: {
        // Its tab's close button: the document beside the designer goes, nothing is entered.
        const int document = site->indexOf(view.DockPanel()) == 0 ? 1 : 0;
        QWidget *close = site->tabBar()->tabButton(document, QTabBar::RightSide);
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        // Deferred deletions run first, so exactly one tab is left. The selection on the surface
        // is unchanged.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(site->count(), 1);
        EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{html})
            << "the selection stays";
        break;
      }
      }
      // Widgets torn down by the gesture are deleted before the panels are read.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      const QStringList after = shown();
      EXPECT_TRUE(agree(after)) << after.join(" | ").toStdString();
      // A double click on each node opens its control's events, never another's.
      for (const QString &name : panel->Lines()) {
        const QString node = name.trimmed();
        panel->DoubleClickName(node);
        auto *opened = qobject_cast<TAppCodeDocument *>(site->currentWidget());
        ASSERT_NE(opened, nullptr) << node.toStdString();
        EXPECT_EQ(opened->Control(), view.GetControlByName(node)) << node.toStdString();
      }
      // The dock is put back so the next combination starts docked.
      if (d.Documents == TDocuments::PropertyLeftFloated)
        host->findChild<QDockWidget *>("AppViewControlsDockPanel")->setFloating(false);
    }
  }
}

// A click on a node selects its control on the surface and shows it in the inspectors; the
// arrow keys move along; the focus alone, a refill or a filter selects nothing on the surface.
TEST_F(ViewDesigner, TheTreeSelectsOnTheSurfaceOnlyWhenTheUserPicksANode) {
  TViewDesignerForm *form = Main();
  TDesignControl *alpha = Add(form, 1010, "alpha", QRect(0, 0, 50, 20));
  TDesignControl *beta = Add(form, 1010, "beta", QRect(0, 30, 50, 20));
  TAppControlsDockForm *panel = TAppMainDockForm::Of(app)->ControlsForm();
  QTreeWidget *tree = panel->ControlsTreeView();
  panel->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel->window(), Mavorin::Test::kHangGuardMs));

  // Focus, a filter change and back, and a refill of the tree must each leave the surface's empty
  // selection alone.
  tree->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(tree->hasFocus());
  panel->SetFilterText("a");
  panel->SetFilterText("");
  tree->setFocus(Qt::TabFocusReason);
  panel->UpdateData();
  EXPECT_TRUE(form->Surface()->Selection().isEmpty());
  EXPECT_EQ(panel->SelectedName(), "") << "no node while nothing is selected on the surface";

  // The second top-level node is beta, since alpha sorts first. Clicking it selects beta on the
  // surface and in the inspectors.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                    tree->visualItemRect(tree->topLevelItem(1)).center());
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{beta});
  EXPECT_EQ(app->InspectedObject(), beta);
  EXPECT_EQ(panel->SelectedName(), "beta");
  // Arrow keys in the tree move the selection on the surface along with the node.
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{alpha});
  EXPECT_EQ(app->InspectedObject(), alpha);
  EXPECT_EQ(panel->SelectedName(), "alpha");

  // A control the filter hides has no node: no node is selected, the surface keeps its own.
  panel->SetFilterText("be");
  EXPECT_EQ(panel->SelectedName(), "");
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{alpha});
  // Selecting beta on the surface selects its visible node; selecting alpha again clears the node.
  // Clearing the filter shows alpha's node selected once more.
  form->Surface()->SelectControl(beta);
  EXPECT_EQ(panel->SelectedName(), "beta");
  form->Surface()->SelectControl(alpha);
  EXPECT_EQ(panel->SelectedName(), "");
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{alpha});
  panel->SetFilterText("");
  EXPECT_EQ(panel->SelectedName(), "alpha");
  EXPECT_EQ(form->Surface()->Selection(), QList<TDesignControl *>{alpha});
}

TEST_F(ViewDesigner, ReleasesShowTheViewInsideItsAreaAndTheAppOutside) {
  TViewDesignerForm *form = Main();
  Add(form, 1010, "label1", QRect(10, 10, 100, 20));
  Click(form, {15, 15});
  ASSERT_EQ(app->InspectedObject(), form->View().GetControlByName("label1"));
  // (200,300) is empty area inside the view: the selection clears and the view becomes the
  // inspected object.
  Click(form, {200, 300});
  EXPECT_TRUE(form->Surface()->Selection().isEmpty());
  EXPECT_EQ(app->InspectedObject(), static_cast<TPropertyHost *>(&form->View()));
  EXPECT_EQ(app->CurrentView(), &form->View());
  // Clicking outside the 360-pixel-wide view makes the app the inspected object.
  Click(form, {500, 300}); // right of the 360-pixel view
  EXPECT_EQ(app->InspectedObject(), static_cast<TPropertyHost *>(app));
}

// ---- lock, z-order, modified state and cache ------------------------------------------------

TEST_F(ViewDesigner, ALockedControlAloneNeitherMovesNorResizesButMovesWithOthers) {
  TViewDesignerForm *form = Main();
  TDesignControl *a = Add(form, 1010, "a", QRect(10, 10, 100, 20));
  TDesignControl *b = Add(form, 1010, "b", QRect(10, 100, 100, 20));
  // Only a is selected when it is locked.
  form->Surface()->SelectControl(a);
  form->Action("LockSelectedAction")->trigger();
  EXPECT_TRUE(a->Locked());
  form->View().SetIsModified(false);
  // Dragging the locked control alone leaves it in place.
  Drag(form, {20, 15}, {60, 55});
  EXPECT_EQ(RectOf(a), QRect(10, 10, 100, 20));
  form->Surface()->SelectControl(a);
  // Resizing is refused too. Since nothing changed, the view is still not marked modified.
  EXPECT_FALSE(form->Surface()->ResizeSelectionBy(10, 10));
  EXPECT_FALSE(form->View().IsModified()) << "a refused move changes nothing";

  // Selected together with b, the locked a moves with it by (40,40): a to (50,50), b to (50,140),
  // and the view is marked.
  form->Surface()->SetSelection({a, b});
  Drag(form, {20, 15}, {60, 55});
  EXPECT_EQ(RectOf(a), QRect(50, 50, 100, 20));
  EXPECT_EQ(RectOf(b), QRect(50, 140, 100, 20));
  EXPECT_TRUE(form->View().IsModified());

  form->Surface()->SelectControl(a);
  form->Action("UnlockSelectedAction")->trigger();
  EXPECT_FALSE(a->Locked());
  // Once unlocked, a moves alone: the drag from (60,55) to (70,55) shifts it from 50 to 60.
  Drag(form, {60, 55}, {70, 55});
  EXPECT_EQ(a->Left(), 60);
}

TEST_F(ViewDesigner, LockReachesNestedControls) {
  TViewDesignerForm *form = Main();
  TDesignControl *box = Add(form, 1001, "box", QRect(10, 10, 200, 200));
  TDesignControl *inner = Add(form, 1010, "inner", QRect(5, 5, 50, 20), box);
  form->Surface()->SelectControl(box);
  // Locking a container also locks the controls inside it.
  form->Action("LockSelectedAction")->trigger();
  EXPECT_TRUE(box->Locked());
  EXPECT_TRUE(inner->Locked());
}

TEST_F(ViewDesigner, ZOrderCommandsChangeTheSaveOrderAndMarkTheView) {
  TViewDesignerForm *form = Main();
  TDesignControl *first = Add(form, 1010, "first", QRect(0, 0, 50, 20));
  Add(form, 1010, "second", QRect(0, 30, 50, 20));
  TDesignControl *third = Add(form, 1010, "third", QRect(0, 60, 50, 20));
  // Finds each name's position in the saved bytes and prefixes it zero-padded to six digits, so a
  // plain string sort orders the names by position. The prefix is then dropped: "000120first"
  // becomes "first".
  auto order = [&] {
    const QString bytes = QString::fromUtf8(form->View().BuildViewBytes());
    QStringList names;
    for (const QString name : {"first", "second", "third"})
      names << QString::number(bytes.indexOf("<Name>" + name + "</Name>")).rightJustified(6, '0') + name;
    names.sort();
    for (QString &n : names)
      n = n.mid(6);
    return names;
  };
  form->Surface()->SelectControl(first);
  // With exactly one control selected, SendToBack is enabled.
  EXPECT_FALSE(form->Action("SendToBackAction")->isEnabled() == false);
  form->View().SetIsModified(false);
  // Bring to front moves first to the end of the saved order and marks the view.
  form->Action("BringToFrontAction")->trigger();
  EXPECT_EQ(order(), QStringList({"second", "third", "first"}));
  EXPECT_TRUE(form->View().IsModified());
  form->Surface()->SelectControl(third);
  // Send to back moves third to the start of the saved order.
  form->Action("SendToBackAction")->trigger();
  EXPECT_EQ(order(), QStringList({"third", "second", "first"}));

  // With two selected, the z-order commands are disabled and alignment is enabled. With one
  // selected, alignment is disabled but align-to-grid stays enabled.
  form->Surface()->SetSelection({first, third});
  form->UpdateActions();
  EXPECT_FALSE(form->Action("BringToFrontAction")->isEnabled()) << "exactly one selected";
  EXPECT_TRUE(form->Action("AlignLeftAction")->isEnabled());
  form->Surface()->SelectControl(first);
  EXPECT_FALSE(form->Action("AlignLeftAction")->isEnabled());
  EXPECT_TRUE(form->Action("AlignToGridAction")->isEnabled());
}

// ---- commands and keys ----------------------------------------------------------------------

TEST_F(ViewDesigner, SelectAllTakesTheContainersChildrenOrTheTopLevel) {
  TViewDesignerForm *form = Main();
  TDesignControl *box = Add(form, 1001, "box", QRect(10, 10, 200, 200));
  TDesignControl *empty = Add(form, 1001, "empty", QRect(10, 300, 50, 50));
  TDesignControl *x = Add(form, 1010, "x", QRect(5, 5, 50, 20), box);
  TDesignControl *y = Add(form, 1010, "y", QRect(5, 50, 50, 20), box);
  form->Surface()->SelectControl(box);
  // With a container selected, Select all takes that container's children.
  form->Action("SelectAllAction")->trigger();
  EXPECT_EQ(form->Surface()->Selection(), (QList<TDesignControl *>{x, y}));
  // A container without children leads Ctrl+A to take the top-level controls, box and empty.
  form->Surface()->SelectControl(empty);
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form->Surface()->Selection(), (QList<TDesignControl *>{box, empty}));
}

TEST_F(ViewDesigner, TheFocusedDesignerTakesItsKeysBeforeTheMainWindow) {
  TViewDesignerForm *form = Main();
  Add(form, 1010, "a", QRect(10, 10, 50, 20));
  Add(form, 1010, "b", QRect(10, 50, 50, 20));
  int windowSelectAll = 0, windowHelp = 0;
  // Window actions on the same keys as the designer (Ctrl+A, F1). Their counters must stay at 0
  // while the canvas has the focus.
  QAction selectAll("Select all", &host.site);
  selectAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  QObject::connect(&selectAll, &QAction::triggered, [&] { ++windowSelectAll; });
  host.site.addAction(&selectAll);
  QAction helpAction("Help", &host.site);
  helpAction.setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(&helpAction, &QAction::triggered, [&] { ++windowHelp; });
  host.site.addAction(&helpAction);

  form->Surface()->Canvas()->setFocus();
  // The canvas handles Ctrl+A itself, selecting both labels.
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form->Surface()->Selection().size(), 2);
  EXPECT_EQ(windowSelectAll, 0);

  form->Surface()->SelectControl(form->View().GetControlByName("a"));
  // F1 opens the help for the selected control's role instead of firing the window's help action.
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_F1);
  EXPECT_EQ(windowHelp, 0);
  EXPECT_EQ(help.Topics, QStringList{TControlsUtils::HelpTopicByControlRole(1010)});
}

// The designer's keys are its table rows' shortcuts: each finds its row, the keypad's Delete
// too, and the window's own key (Ctrl+Q) none.
TEST_F(ViewDesigner, EveryShortcutOfTheTableFindsItsRow) {
  TViewDesignerForm *form = Main();
  // The action registry is found as the parent of one of the designer's actions.
  auto *commands = qobject_cast<TCommandActions *>(form->Action("UndoAction")->parent());
  ASSERT_NE(commands, nullptr);
  int rows = 0;
  // Each Designer row's shortcuts are parsed in portable text form. Only the first key combination
  // of each becomes a key press, which must map back to that row's ID.
  for (const Mavorin::IdeCore::TCommandInfo &row : Mavorin::IdeCore::CommandTable()) {
    if (row.Context != Mavorin::IdeCore::TCommandContext::Designer)
      continue;
    for (const QString &text : row.Shortcuts.Texts()) {
      const QKeyCombination key = QKeySequence::fromString(text, QKeySequence::PortableText)[0];
      EXPECT_EQ(
          commands->IdForKey(QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers())),
          row.IdText())
          << row.Id;
      ++rows;
    }
  }
  // At least 8 shortcuts were checked, so a table without Designer shortcuts fails.
  EXPECT_GE(rows, 8);
  // The keypad's Delete also removes; Ctrl+Q maps to no designer command.
  EXPECT_EQ(commands->IdForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::KeypadModifier)),
            "RemoveSelectedAction");
  EXPECT_EQ(commands->IdForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier)), "");
}

// A window without the actions of another reads that window's keys from the table: each of a
// row's shortcuts (a second one too) finds its row. The help key the designer and the inspectors
// answer with their context help is the main window's help command's key, and only that key.
TEST(CommandKeys, EveryWindowsShortcutFindsItsRowAndTheHelpKeyIsTheHelpCommands) {
  using Mavorin::IdeCore::TCommandContext;
  int rows = 0;
  // Every row in every context is checked through the static lookup, which needs only the context
  // and the key press.
  for (const Mavorin::IdeCore::TCommandInfo &row : Mavorin::IdeCore::CommandTable()) {
    for (const QString &text : row.Shortcuts.Texts()) {
      const QKeyCombination key = QKeySequence::fromString(text, QKeySequence::PortableText)[0];
      const QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
      EXPECT_EQ(TCommandActions::IdForKey(row.Context, press), row.IdText())
          << row.Id << " " << text.toStdString();
      // IsHelpKey is true only for a shortcut of the main window's help command.
      EXPECT_EQ(TCommandActions::IsHelpKey(press),
                row.IdText() == TCommandActions::HelpCommandId() &&
                    row.Context == TCommandContext::MainWindow)
          << row.Id;
      ++rows;
    }
  }
  EXPECT_GE(rows, 20);
  // The help command exists in the main window context, so the IsHelpKey check above is not
  // vacuous.
  ASSERT_NE(Mavorin::IdeCore::FindCommand(TCommandContext::MainWindow,
                                          TCommandActions::HelpCommandId()),
            nullptr);
  // Only F1 without modifiers counts as the help key. Shift+F1, Ctrl+F1, F2 and a lone Shift do
  // not.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Help;
  } keys[] = {{Qt::Key_F1, Qt::NoModifier, true},
              {Qt::Key_F1, Qt::ShiftModifier, false},
              {Qt::Key_F1, Qt::ControlModifier, false},
              {Qt::Key_F2, Qt::NoModifier, false},
              {Qt::Key_Shift, Qt::ShiftModifier, false}};
  for (const auto &k : keys)
    EXPECT_EQ(TCommandActions::IsHelpKey(QKeyEvent(QEvent::KeyPress, k.Key, k.Modifiers)), k.Help)
        << k.Key << " " << int(k.Modifiers);
}

TEST_F(ViewDesigner, TheToolBarFollowsTheCommandTableAndEveryCommandIsBuilt) {
  TViewDesignerForm *form = Main();
  TDesignControl *button = Add(form, 3001, "SayHello", QRect(10, 10, 140, 32));
  Add(form, 1010, "label1", QRect(10, 60, 50, 20));
  QStringList bar;
  // Separators are written as "-", so the tool bar compares line for line with the table's list
  // for the designer tool bar.
  for (QAction *a : form->ToolBar()->actions())
    bar << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  EXPECT_EQ(bar, Mavorin::IdeCore::CommandIdsIn(Mavorin::IdeCore::TCommandBar::DesignerToolBar));

  // With a control selected and text in the clipboard, each listed command must be enabled after
  // the refresh.
  form->Surface()->SelectControl(button);
  QGuiApplication::clipboard()->setText(QStringLiteral("<b>x</b>"));
  form->UpdateActions();
  for (const char *name : {"LockSelectedAction", "SelectAllAction", "EventsAction",
                           "RemoveSelectedAction", "CopyToClipboardAction",
                           "PasteFromClipboardAction", "CutToClipboardAction",
                           "TabIndexOrderAction"})
    EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
}

// The events of the selection, by a double click on the surface and by F12 with the pointer
// where the gesture was: one control opens its events (a control without events says so), two or
// more open each one's with F12 and nothing with a double click, nothing selected opens the view's
// (a frame says it has none) or, outside the view, the app's. After the gesture the document in
// front, the inspectors, the selection and the current view name one object.
TEST_F(ViewDesigner, TheEventsOfTheSelectionByDoubleClickAndF12) {
  enum class TGesture { DoubleClick, F12 };
  const QString frameMessage =
      "App frames do not have events. You can use the Frame control events instead.";
  const QString noEvents = "This control do not have events.";
  const struct {
    const char *What;
    const char *View;
    // Clicked in this order (Shift held from the second on); the gesture is made at the first.
    std::vector<QPoint> Clicks;
    TGesture Gesture;
    QStringList Opened; // the objects whose events documents are open, in the order they opened
    QString Front;      // the object of the document in front; empty: the designer stays there
    QStringList Messages;
    QString Inspected; // the object the Properties panel names
    QStringList Selected;
  } cases[] = {
      {"one control, double click", "view1", {{20, 20}}, TGesture::DoubleClick, {"SayHello"},
       "SayHello", {}, "SayHello", {"SayHello"}},
      {"one control, F12", "view1", {{20, 20}}, TGesture::F12, {"SayHello"}, "SayHello", {},
       "SayHello", {"SayHello"}},
      {"a control without events, double click", "view1", {{20, 130}}, TGesture::DoubleClick, {},
       {}, {noEvents}, "note", {"note"}},
      {"a control without events, F12", "view1", {{20, 130}}, TGesture::F12, {}, {}, {noEvents},
       "note", {"note"}},
      {"two controls, double click", "view1", {{20, 20}, {20, 70}}, TGesture::DoubleClick, {}, {},
       {}, "SayHello", {"SayHello", "GoSecond"}},
      {"two controls, F12", "view1", {{20, 20}, {20, 70}}, TGesture::F12,
       {"SayHello", "GoSecond"}, "GoSecond", {}, "SayHello", {"SayHello", "GoSecond"}},
      {"two controls, one without events, double click", "view1", {{20, 20}, {20, 130}},
       TGesture::DoubleClick, {}, {}, {}, "SayHello", {"SayHello", "note"}},
      {"two controls, one without events, F12", "view1", {{20, 20}, {20, 130}}, TGesture::F12,
       {"SayHello"}, "SayHello", {}, "SayHello", {"SayHello", "note"}},
      {"none, inside the view, double click", "view1", {{200, 400}}, TGesture::DoubleClick,
       {"view1"}, "view1", {}, "view1", {"view1"}},
      {"none, inside the view, F12", "view1", {{200, 400}}, TGesture::F12, {"view1"}, "view1", {},
       "view1", {"view1"}},
      {"none, outside the view, double click", "view1", {{500, 100}}, TGesture::DoubleClick,
       {"app"}, "app", {}, "app", {}},
      {"none, outside the view, F12", "view1", {{500, 100}}, TGesture::F12, {"app"}, "app", {},
       "app", {}},
      {"none, inside a frame, double click", "frame1", {{100, 40}}, TGesture::DoubleClick, {}, {},
       {frameMessage}, "frame1", {"frame1"}},
      {"none, inside a frame, F12", "frame1", {{100, 40}}, TGesture::F12, {}, {}, {frameMessage},
       "frame1", {"frame1"}},
  };
  // A fresh app with frame1 and three controls per case, so events documents from earlier cases
  // are not counted.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    if (app)
      app->CloseWithoutQuery();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app = AppsModule().CreateApp(360, 640);
    app->CreateNewView(true, false); // frame1
    TViewDesignerForm *form = Main();
    Add(form, 3001, "SayHello", QRect(10, 10, 140, 32));
    Add(form, 3001, "GoSecond", QRect(10, 60, 140, 32));
    Add(form, 7001, "note", QRect(10, 120, 100, 50));
    // Frame cases move to frame1's designer after the controls were added to view1.
    if (QString(c.View) != "view1")
      form = Open(c.View);
    QWidget *canvas = form->Surface()->Canvas();
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // The first click is plain and the later ones hold Shift, which adds to the selection.
    for (const QPoint &p : c.Clicks) {
      QTest::mouseClick(canvas, Qt::LeftButton, modifiers, At(form, p));
      modifiers = Qt::ShiftModifier;
    }
    // Messages are cleared after the clicks, so only the gesture's messages are compared.
    messages.Shown.clear();
    const QPoint at = At(form, c.Clicks.front());
    if (c.Gesture == TGesture::DoubleClick) {
      QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      // F12 takes the pointer's place, so the cursor is moved to the gesture point in screen
      // coordinates before the key.
      QCursor::setPos(canvas->mapToGlobal(at));
      canvas->setFocus();
      QTest::keyClick(canvas, Qt::Key_F12);
    }
    // Pending events are handled before the documents and panels are read.
    QCoreApplication::processEvents();

    // Names objects the way the cases do: "app" for the app, the view's name for a view, the
    // control's name for a control, and "?" for anything else.
    const auto nameOf = [this](const TPropertyHost *object) -> QString {
      if (object == app)
        return "app";
      if (auto *view = dynamic_cast<const TAppViewDesignerModule *>(object))
        return view->Name;
      if (auto *control = dynamic_cast<const TDesignControl *>(object))
        return control->Name();
      return "?";
    };
    QStringList opened;
    // Every open events document, in the order the app lists them.
    for (const TAppCodeDocument *document : app->ControlEventsModules())
      opened << nameOf(document->Control());
    EXPECT_EQ(opened, c.Opened);
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    auto *front = qobject_cast<TAppCodeDocument *>(host->AppDockSite()->currentWidget());
    EXPECT_EQ(front ? nameOf(front->Control()) : QString(), c.Front);
    // Without a code document in front, the designer's panel must still be the current tab.
    if (!front) {
      EXPECT_EQ(host->AppDockSite()->currentWidget(), form->View().DockPanel());
    }
    EXPECT_EQ(Texts(), c.Messages);
    // The Properties caption names the app by its AppName when the app is inspected.
    EXPECT_EQ(host->PropsForm()->Caption(),
              (c.Inspected == "app" ? app->AppName : c.Inspected) + " Properties");
    QStringList selected = NamesOf(form->Surface()->Selection());
    if (form->Surface()->IsViewSelected())
      selected << form->View().Name;
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(app->CurrentView()->Name, QString(c.View));
  }
}

TEST_F(ViewDesigner, ThePopupMenuListsTheLongPropertiesOfOneControlOnce) {
  TViewDesignerForm *form = Main();
  TDesignControl *html = Add(form, 1003, "html1", QRect(10, 10, 100, 50));
  ASSERT_FALSE(html->GetEditableProps().isEmpty());
  // Two rounds, so entries added on the first opening must not show up twice on the second.
  for (int round = 0; round < 2; ++round) {
    Click(form, {20, 20}, Qt::RightButton);
    // The context menu event is sent directly to the canvas at the same point after the right
    // click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, At(form, {20, 20}),
                            form->Surface()->Canvas()->mapToGlobal(At(form, {20, 20})));
    QCoreApplication::sendEvent(form->Surface()->Canvas(), &event);
    QMenu *menu = form->PopupMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction *a : menu->actions())
      items << (a->isSeparator() ? "-" : a->text());
    // The editable properties come first, in their declared order, followed by the fixed tail of
    // commands.
    const QStringList props = html->GetEditableProps().split(',');
    EXPECT_EQ(items.mid(0, props.size()), props);
    EXPECT_EQ(items.mid(props.size()), QStringList({"-", "Events", "-", "Copy", "Paste", "Cut",
                                                     "Select all", "-", "Undo"}));
    menu->close();
  }
}

TEST_F(ViewDesigner, TheControlsTreeRefusesEventsOfTheDesignerComment) {
  TViewDesignerForm *form = Main();
  Add(form, 7001, "note", QRect(10, 10, 100, 50));
  Add(form, 1010, "label1", QRect(10, 100, 100, 20));
  TAppMainDockForm::Of(app)->ControlsForm()->UpdateData();
  // A label's node opens events without a message. The designer comment's node shows only the
  // no-events message.
  TAppMainDockForm::Of(app)->ControlsForm()->DoubleClickName("label1");
  EXPECT_TRUE(messages.Shown.isEmpty());
  TAppMainDockForm::Of(app)->ControlsForm()->DoubleClickName("note");
  EXPECT_EQ(Texts(), QStringList{"This control do not have events."});
}

TEST_F(ViewDesigner, FramePickerEnablesOkOnlyWithAFrameAndADoubleClickChooses) {
  TFrameViewForm picker;
  // The first frame is selected from the start, so OK is enabled at once.
  picker.SetFrames({"header", "footer"});
  EXPECT_EQ(picker.SelectedFrame(), "header");
  EXPECT_TRUE(picker.OkButton->isEnabled());
  picker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, Mavorin::Test::kHangGuardMs));
  // A click below the names selects nothing.
  QWidget *viewport = picker.FramesNamesListBox()->viewport();
  // A click in the empty space below the names clears the selection and disables OK.
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(10, viewport->height() - 5));
  EXPECT_FALSE(picker.OkButton->isEnabled());
  EXPECT_EQ(picker.SelectedFrame(), "");
  QListWidgetItem *footer = picker.FramesNamesListBox()->item(1);
  footer->setSelected(true);
  // A double click on an item accepts the dialog with that item's frame.
  emit picker.FramesNamesListBox()->itemDoubleClicked(footer);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.SelectedFrame(), "footer");
  EXPECT_EQ(picker.windowTitle(), "Frame picker");
}
