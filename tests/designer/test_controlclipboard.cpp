// The view designer's clipboard: copy, cut, delete, paste and undo of controls, the clipboard
// text, the refusals that keep a paste whole or nothing, and what the edits mark and drop.
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documentsfixture.h"
#include "designer/panels/appcontrolsdockform.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/controlsutils.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "designer/surfacefixture.h"
#include "designer/viewdesignerhelpers.h"

#include "controls/containercontrol.h"
#include "shared/appplugins.h"
#include "shared/limits.h"
#include "shared/programpaths.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Mavorin::Designtime;
using Mavorin::Shared::AppPluginsModule;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Test::RectOf;
using Mavorin::Test::TempDir;

namespace {

// Builds the component ID of the Chart component of the Acme Charts plug-in. The last paste case
// below expects an element with this ID to paste as the control chartA, so it must resolve against
// the plug-ins loaded from the fixture directory. An element naming Acme.Nothing.Gone does not
// resolve.
QString ChartId() {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
}

// The root element that wraps every controls list. Copy writes it exactly like this, with no XML
// declaration. A paste also accepts the same tag in lower case, as one of the paste cases shows.
const QString kStart = QStringLiteral("<QuenlixMavorinControls>");
const QString kEnd = QStringLiteral("</QuenlixMavorinControls>");

// The template places Top before Left, so the arguments are applied top first and then left,
// matching %2 and %3. LabelElement("a", 10, 35) gives <Top>35</Top><Left>10</Left>. The label is
// always 120 by 20 and its text is hi.
QString LabelElement(const QString &name, int left, int top) {
  return QStringLiteral("<Control Role=\"1010\"><Name>%1</Name><Top>%2</Top><Left>%3</Left>"
                        "<Width>120</Width><Height>20</Height><Text><![CDATA[hi]]></Text></Control>")
      .arg(name)
      .arg(top)
      .arg(left);
}

// A small view: the label Greeting, the button SayHello, a timer, and the container Box holding
// the label Inner and the frame control Header.
class ControlClipboard : public Mavorin::Test::TDocumentsTest {
public:
  // The plug-ins module is a member built from the fixture directory, so it exists before SetUp
  // installs it and until TearDown removes it.
  ControlClipboard() : plugins(Mavorin::Test::FixturePath("controls/plugins")) {}
  // The plug-ins module and the program directory are set before the app is created, so everything
  // SetUp builds sees them. The host site is resized and shown first, so the canvas used by the
  // focus and key tests is a visible widget.
  void SetUp() override {
    TDocumentsTest::SetUp();
    AppPluginsModule = &plugins;
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    host.site.resize(1500, 950);
    host.site.show();
    app = AppsModule().CreateApp(360, 640);
    form = Open("view1");
    // Box's children are given rectangles relative to Box. The paste and undo tests expect these
    // same numbers back, for example (5, 6, 100, 20) for Inner.
    greeting = Add(form, 1010, "Greeting", QRect(20, 40, 320, 40));
    greeting->SetPropValue("Text", "Press the button");
    Add(form, 3001, "SayHello", QRect(80, 100, 200, 40));
    Add(form, 6002, "Tick", QRect(400, 10, 200, 50));
    box = Add(form, 1001, "Box", QRect(20, 200, 300, 200));
    Add(form, 1010, "Inner", QRect(5, 6, 100, 20), box);
    Add(form, 1002, "Header", QRect(5, 60, 200, 50), box);
    // Building the fixture marks the view and the app as modified. Clearing both flags here means
    // any modified flag a test sees comes from the action under test.
    form->View().SetIsModified(false);
    app->SetIsModified(false);
    // The clipboard starts empty, so Paste is disabled and no text from an earlier test or table
    // case can be pasted.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    FreeAppsModule();
    // Deferred deletes are flushed after the apps are freed, so objects queued with deleteLater
    // are gone before the plug-ins module and the program directory they may use are cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppPluginsModule = nullptr;
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
    TDocumentsTest::TearDown();
  }

  TViewDesignerForm *Open(const QString &viewName) {
    return Mavorin::Test::OpenDesigner(app, viewName);
  }
  // Passing a null parent puts the control on the view itself. A container parent nests it, with
  // the rectangle taken relative to that container.
  static TDesignControl *Add(TViewDesignerForm *on, int role, const QString &name,
                             const QRect &rect, TDesignControl *parent = nullptr) {
    return Mavorin::Test::AddControl(on, role, name, rect, parent);
  }

  // Returns null when no control has the name. The tests use this to check that a deletion or a
  // cut took effect.
  TDesignControl *Control(const QString &name) const { return form->View().GetControlByName(name); }
  // Lists the names in view order, with each container's children following it. The container test
  // expects Box, Inner, Header, and then the pasted container1, label1, frame1.
  QStringList AllNames() const { return form->View().GetControlsNames(); }
  QStringList SelectedNames() const { return Mavorin::Test::Names(form->Surface()->Selection()); }
  // An unknown name would put a null into the selection, so callers pass only names that exist.
  // Actions are refreshed afterwards so their enabled state follows the new selection.
  void Select(const QStringList &names) {
    QList<TDesignControl *> controls;
    for (const QString &name : names)
      controls << Control(name);
    form->Surface()->SetSelection(controls);
    form->UpdateActions();
  }
  static void SetClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
  // A fresh fixture for the next case of a table.
  void Reset() {
    // TearDown then SetUp frees the app and builds a new one. Each case of a table therefore
    // starts from the fixture view, an empty clipboard and cleared modified flags.
    TearDown();
    SetUp();
  }
  // A disabled QAction ignores trigger(). Refreshing first makes sure the command runs against the
  // current selection and clipboard, and is not silently dropped because of a stale enabled state.
  void Run(const char *command) {
    form->UpdateActions();
    form->Action(command)->trigger();
  }

  TAppPluginsModule plugins;
  // The app, the form and the two controls are owned by the app module. TearDown releases them
  // through FreeAppsModule, and the fixture only points at them.
  TAppModule *app = nullptr;
  TViewDesignerForm *form = nullptr;
  TDesignControl *greeting = nullptr;
  TDesignControl *box = nullptr;
};

} // namespace

// ---- copy and paste -------------------------------------------------------------------------

TEST_F(ControlClipboard, CopyWritesTheRawTextAndPasteTakesTheNextFreeNameAtTheCopiedPlace) {
  // Copying must write the raw one-line form: no declaration, no line breaks, no blank between
  // tags. It must also be exactly the SelectionToXML text.
  Select({"Greeting"});
  Run("CopyToClipboardAction");
  const QString text = Clipboard();
  EXPECT_TRUE(text.startsWith(kStart + "<Control Role=\"1010\"><Name>Greeting</Name>"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("</Control>" + kEnd)) << text.toStdString();
  EXPECT_FALSE(text.contains("<?xml"));
  EXPECT_FALSE(text.contains('\n'));
  EXPECT_FALSE(text.contains("> <"));
  EXPECT_EQ(text, form->SelectionToXML());
  EXPECT_FALSE(form->View().IsModified()) << "copying changes nothing";

  // Greeting is still on the view, so the copy takes the next free default name for a label,
  // label1. It keeps the copied rectangle with no offset, and it lands at the top level because
  // the selected Greeting is not a container.
  Run("PasteFromClipboardAction");
  TDesignControl *pasted = Control("label1");
  ASSERT_TRUE(pasted);
  EXPECT_EQ(RectOf(pasted), QRect(20, 40, 320, 40));
  EXPECT_EQ(pasted->GetPropText("Text"), "Press the button");
  EXPECT_EQ(pasted->Parent(), nullptr);
  // The paste adds to the selection instead of replacing it, so the source control stays selected
  // next to its copy.
  EXPECT_EQ(SelectedNames(), QStringList({"Greeting", "label1"})) << "joins the selection";
  EXPECT_TRUE(form->View().IsModified());
  EXPECT_TRUE(app->IsModified());
  // The controls tree panel must show the pasted name right away, without a separate refresh.
  EXPECT_TRUE(TAppMainDockForm::Of(app)->ControlsForm()->Lines().contains("label1"));

  // Nothing selected: Copy, Cut and Remove are off, Paste stays on while there is text.
  form->Surface()->ClearSelection();
  // Clearing the selection does not refresh the actions by itself, so UpdateActions is called
  // before reading their states.
  form->UpdateActions();
  for (const char *name : {"CopyToClipboardAction", "CutToClipboardAction", "RemoveSelectedAction"})
    EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
  EXPECT_TRUE(form->Action("PasteFromClipboardAction")->isEnabled());
  EXPECT_TRUE(form->SelectionToXML().isEmpty());

  // An empty clipboard has nothing to paste.
  QGuiApplication::clipboard()->clear();
  // Paste is enabled only while the clipboard holds text. Clearing it and refreshing turns Paste
  // off.
  form->UpdateActions();
  EXPECT_FALSE(form->Action("PasteFromClipboardAction")->isEnabled());
}

// The selection is cleared between copy and paste, so the container pastes onto the view. Box,
// Inner and Header are all taken, so the container and each nested control get default names. The
// children keep their relative rectangles and their order.
TEST_F(ControlClipboard, AContainerPastesWithNewNamesAndItsNestedControlsAndFrame) {
  Select({"Box"});
  Run("CopyToClipboardAction");
  form->Surface()->ClearSelection();
  Run("PasteFromClipboardAction");
  EXPECT_EQ(AllNames(), QStringList({"Greeting", "SayHello", "Tick", "Box", "Inner", "Header",
                                     "container1", "label1", "frame1"}));
  auto *copy = dynamic_cast<TContainerControl *>(Control("container1"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(RectOf(copy), QRect(20, 200, 300, 200));
  ASSERT_EQ(copy->Children().size(), 2u);
  EXPECT_EQ(RectOf(copy->Children()[0].get()), QRect(5, 6, 100, 20));
  EXPECT_EQ(copy->Children()[1]->Role(), 1002);
  EXPECT_EQ(RectOf(copy->Children()[1].get()), QRect(5, 60, 200, 50));
  // Only the pasted container is selected. Its nested copies are not added to the selection.
  EXPECT_EQ(SelectedNames(), QStringList{"container1"});
  // The expected tree lists each level in case-insensitive alphabetical order, with children
  // indented two spaces under their container.
  EXPECT_EQ(TAppMainDockForm::Of(app)->ControlsForm()->Lines(),
            QStringList({"Box", "  Header", "  Inner", "container1", "  frame1", "  label1",
                         "Greeting", "SayHello", "Tick"}));
}

// When a container is selected, visual controls from the clipboard go inside it. A non-visual
// control such as the timer goes onto the view, because it cannot be nested.
TEST_F(ControlClipboard, WithAContainerSelectedVisualControlsGoIntoItAndNonVisualOntoTheView) {
  Select({"Greeting", "Tick"}); // the selection shares one parent
  Run("CopyToClipboardAction");
  Select({"Box"});
  Run("PasteFromClipboardAction");
  EXPECT_EQ(Control("label1")->Parent(), box);
  EXPECT_EQ(Control("timer1")->Parent(), nullptr);
  // The pasted controls join the selection, inside the container and beside it.
  EXPECT_EQ(SelectedNames(), QStringList({"Box", "label1", "timer1"}));
}

// ---- delete, cut and undo -------------------------------------------------------------------

TEST_F(ControlClipboard, DeletionsComeBackWithTheirNamesAndPlaces) {
  // Remove empties the selection in its own way, and Restore brings the controls back. After is
  // the expected view order once they return, with restored controls appended at the end. UndoLeft
  // is the number of undo entries still left at the end.
  struct Case {
    const char *What;
    QStringList Selected;
    std::function<void(ControlClipboard &)> Remove;
    std::function<void(ControlClipboard &)> Restore;
    QStringList After;
    int UndoLeft;
  };
  // Turns a command name into a step for the table, so each case can name its action as text.
  auto run = [](const char *command) { return [command](ControlClipboard &t) { t.Run(command); }; };
  // Focus goes to the canvas first, so the Delete key reaches the surface's own key handling. It
  // does not reach the action directly.
  auto deleteKey = [](ControlClipboard &t) {
    t.form->Surface()->Canvas()->setFocus();
    QTest::keyClick(t.form->Surface()->Canvas(), Qt::Key_Delete);
  };
  // Every removal pushes one undo entry, and an undo consumes it. In the cut-and-paste case
  // nothing undoes the cut, so its entry stays and UndoLeft is 1.
  const Case cases[] = {
      {"delete, undo", {"Greeting", "SayHello"}, deleteKey, run("UndoAction"),
       {"Tick", "Box", "Inner", "Header", "Greeting", "SayHello"}, 0},
      {"cut, paste", {"Greeting", "SayHello"}, run("CutToClipboardAction"),
       run("PasteFromClipboardAction"), {"Tick", "Box", "Inner", "Header", "Greeting", "SayHello"},
       1},
      {"cut, undo", {"Tick"}, run("CutToClipboardAction"), run("UndoAction"),
       {"Greeting", "SayHello", "Box", "Inner", "Header", "Tick"}, 0},
      // A container returns under a new name, its children with theirs.
      {"container, undo", {"Box"}, run("RemoveSelectedAction"), run("UndoAction"),
       {"Greeting", "SayHello", "Tick", "container1", "Inner", "Header"}, 0},
  };
  for (const Case &c : cases) {
    Reset();
    // Greeting's rectangle is taken before removal, so a restored Greeting can be checked against
    // its old place.
    const QRect greetingRect = RectOf(greeting);
    Select(c.Selected);
    c.Remove(*this);
    for (const QString &name : c.Selected)
      EXPECT_FALSE(Control(name)) << c.What << ' ' << name.toStdString();
    EXPECT_TRUE(form->View().IsModified()) << c.What;
    // The selection is cleared before restoring, so the selection checked afterwards is the one
    // the restore sets.
    form->Surface()->ClearSelection();
    c.Restore(*this);
    EXPECT_EQ(AllNames(), c.After) << c.What;
    // Where Greeting was removed and came back, it must stand where it stood before. Where it was
    // never removed, the check holds trivially.
    if (Control("Greeting")) {
      EXPECT_EQ(RectOf(Control("Greeting")), greetingRect) << c.What;
    }
    // The restored controls become the selection. A container that returned under a new name
    // appears as container1.
    EXPECT_EQ(SelectedNames(), c.Selected.contains("Box") ? QStringList{"container1"} : c.Selected)
        << c.What;
    EXPECT_EQ(form->View().ControlsUndoList().Count(), c.UndoLeft) << c.What;
  }
}

// Two removals push two entries. The newest entry, SayHello, comes back first and Inner stays gone
// until the second undo.
TEST_F(ControlClipboard, UndoIsNewestFirstAndANestedControlReturnsAtTheTopLevel) {
  Select({"Inner"});
  Run("RemoveSelectedAction");
  Select({"SayHello"});
  Run("RemoveSelectedAction");
  EXPECT_EQ(form->View().ControlsUndoList().Count(), 2);
  form->Surface()->ClearSelection();
  form->UpdateActions();
  ASSERT_TRUE(form->Action("UndoAction")->isEnabled());
  // Ctrl+Z on the canvas runs the same undo as the action, so the key is tested here and the
  // action is tested below.
  QTest::keyClick(form->Surface()->Canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Control("SayHello"));
  EXPECT_FALSE(Control("Inner"));
  EXPECT_TRUE(TAppMainDockForm::Of(app)->ControlsForm()->Lines().contains("SayHello"));
  form->Surface()->ClearSelection();
  Run("UndoAction");
  ASSERT_TRUE(Control("Inner"));
  // Inner was inside Box but returns on the view itself. Its rectangle stays the (5, 6) it had
  // relative to Box and is not shifted to Box's position.
  EXPECT_EQ(Control("Inner")->Parent(), nullptr);
  EXPECT_EQ(RectOf(Control("Inner")), QRect(5, 6, 100, 20));
  form->UpdateActions();
  // Both entries have been used, so the undo list is empty and Undo turns off.
  EXPECT_FALSE(form->Action("UndoAction")->isEnabled());
}

// A control Undo brings back is the one deleted, as whoever held it (an editor) knows it by its
// identity: nested ones too, under new names where theirs were taken meanwhile. A paste of the
// same text makes copies, each an object of its own.
TEST_F(ControlClipboard, UndoBringsBackTheDeletedControlsAndAPasteMakesCopies) {
  // Maps names to the controls' Identity values, so the tests can tell whether two controls are
  // the same object regardless of their names.
  const auto identities = [this](const QStringList &names) {
    QSet<quint64> set;
    for (const QString &name : names)
      set.insert(Control(name)->Identity());
    return set;
  };
  const QStringList deleted = {"Box", "Inner", "Header", "Tick"};
  const QSet<quint64> before = identities(deleted);
  ASSERT_EQ(before.size(), 4);
  Select({"Box", "Tick"});
  // The cut removes Box with its two children and the timer, four controls in all, and pushes one
  // undo entry.
  Run("CutToClipboardAction");
  form->Surface()->ClearSelection();
  Run("PasteFromClipboardAction");
  const QStringList afterPaste = AllNames();
  // After the paste, the four new names are whatever the view holds besides the two controls that
  // were never cut.
  QStringList pasted = afterPaste;
  for (const char *name : {"Greeting", "SayHello"})
    pasted.removeAll(name);
  ASSERT_EQ(pasted.size(), 4) << pasted.join(' ').toStdString();
  EXPECT_FALSE(identities(pasted).intersects(before)) << "a copy is another object";

  form->Surface()->ClearSelection();
  // Undo now restores the cut controls while their copies still hold names. The restored ones are
  // found as the names added by the undo, and they must carry the identities taken before the cut.
  Run("UndoAction");
  QStringList restored = AllNames();
  for (const QString &name : afterPaste)
    restored.removeAll(name);
  ASSERT_EQ(restored.size(), 4) << restored.join(' ').toStdString();
  EXPECT_EQ(identities(restored), before) << restored.join(' ').toStdString();
}

// The view is saved without SayHello, and cache files are then written as if a compile had
// followed. The undo must mark the view and the app as modified and delete the view's cache file
// and the restored control's cache file. Only then does the next save write SayHello back into the
// view file.
TEST_F(ControlClipboard, UndoMarksTheViewAfterTheRestoreSoTheNextSaveAndCompileHaveTheControls) {
  TempDir dir;
  // The save dialog takes its answer from this queue, so Save writes into the temporary directory
  // without asking.
  dialogs.saveAnswers << dir.Path() + "Cached.mvr";
  Select({"SayHello"});
  Run("RemoveSelectedAction");
  ASSERT_TRUE(app->Save());
  ASSERT_FALSE(form->View().IsModified());
  // A compile after the save left the view's cache files.
  ASSERT_TRUE(QDir().mkpath(app->GetCacheDir()));
  const QStringList cached = {"view1_view.js", "view1_SayHello_control.js"};
  for (const QString &file : cached)
    Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");

  Run("UndoAction");
  EXPECT_TRUE(form->View().IsModified());
  EXPECT_TRUE(app->IsModified());
  for (const QString &file : cached)
    EXPECT_FALSE(QFile::exists(app->GetCacheDir() + file)) << file.toStdString();
  ASSERT_TRUE(app->Save());
  EXPECT_TRUE(Mavorin::Test::ReadBytes(form->View().ViewFilePath()).contains("<Name>SayHello</Name>"));
}

TEST_F(ControlClipboard, APasteOfManyControlsIsOneEditForTheSurfaceTreeAndMarks) {
  TempDir dir;
  dialogs.saveAnswers << dir.Path() + "Batch.mvr";
  ASSERT_TRUE(app->Save());
  // The app is saved first so it has a path, and the cache directory is derived from it.
  ASSERT_TRUE(QDir().mkpath(app->GetCacheDir()));
  // A label of a pasted name was deleted after a compile; another control's files stay.
  const QStringList stale = {"view1_view.js", "view1_many7_control.js", "view1_many7_fixed.css"};
  // The stale files are the view's file and a control's files for the name many7, which the paste
  // reuses. SayHello's file belongs to a control the paste does not touch, so it must survive.
  for (const QString &file : stale + QStringList{"view1_SayHello_control.js"})
    Mavorin::Test::WriteBytes(app->GetCacheDir() + file, "x");

  const int count = 400;
  QString text = kStart;
  // Forty labels per row. Left is 10 plus i mod 40, and top moves down 25 per row: i = 41 gives
  // left 11 and top 35.
  for (int i = 0; i < count; ++i)
    text += LabelElement(QString("many%1").arg(i), 10 + i % 40, 10 + i / 40 * 25);
  text += kEnd;
  Select({"Greeting"});
  // The spies check that a paste of 400 controls is announced as one batch. The per-control signal
  // never fires, and the selection changes once.
  QSignalSpy single(&form->View(), &TAppViewDesignerModule::controlAdded);
  QSignalSpy batch(&form->View(), &TAppViewDesignerModule::controlsAdded);
  QSignalSpy selection(form->Surface(), &TDesignSurface::SelectionChanged);
  SetClipboard(text);
  Run("PasteFromClipboardAction");

  EXPECT_EQ(single.count(), 0);
  ASSERT_EQ(batch.count(), 1);
  // This is the first argument of the single emission: the list of added controls in paste order,
  // from many0 to many399.
  const auto added = batch.first().first().value<QList<TDesignControl *>>();
  ASSERT_EQ(added.size(), count);
  EXPECT_EQ(added.first()->Name(), "many0");
  EXPECT_EQ(added.last()->Name(), QString("many%1").arg(count - 1));
  EXPECT_EQ(selection.count(), 1) << "the selection changes once";
  const QStringList selected = SelectedNames();
  // 400 pasted labels plus Greeting, which was selected before the paste, give 401 names with
  // Greeting first.
  ASSERT_EQ(selected.size(), count + 1) << "the pasted labels join the selected one";
  EXPECT_EQ(selected.first(), "Greeting");
  EXPECT_EQ(selected.last(), QString("many%1").arg(count - 1));
  const QStringList tree = TAppMainDockForm::Of(app)->ControlsForm()->Lines();
  EXPECT_TRUE(tree.contains("many0"));
  EXPECT_TRUE(tree.contains(QString("many%1").arg(count - 1)));
  EXPECT_TRUE(form->View().IsModified());
  EXPECT_TRUE(app->IsModified());
  // The paste removes the view's cache file and the cache files of each pasted name, and leaves
  // the files of other controls.
  for (const QString &file : stale)
    EXPECT_FALSE(QFile::exists(app->GetCacheDir() + file)) << file.toStdString();
  EXPECT_TRUE(QFile::exists(app->GetCacheDir() + "view1_SayHello_control.js"));
}

TEST_F(ControlClipboard, DeletingClosesTheDocumentsOfTheControlAndOfEverythingNestedInIt) {
  TDesignControl *inner = Control("Inner");
  // Each call opens a code document for one control, so three are open: one nested in Box, Box
  // itself, and one outside it.
  app->ShowControlCode(inner);
  app->ShowControlCode(box);
  app->ShowControlCode(greeting);
  ASSERT_EQ(app->ControlEventsModules().size(), 3);
  Select({"Box"});
  // Removing Box closes the documents of Box and of Inner nested in it. Only Greeting's document
  // stays open.
  Run("RemoveSelectedAction");
  ASSERT_EQ(app->ControlEventsModules().size(), 1);
  EXPECT_EQ(app->ControlEventsModules().first()->Control(), greeting);
  EXPECT_FALSE(TAppMainDockForm::Of(app)->ControlsForm()->Lines().contains("  Inner"));
}

// ---- refusals and hostile texts -------------------------------------------------------------

// What a later version wrote into a control's element travels with it: a cut and a paste (a
// move to another place or view) keeps it where it stood, and the view file holds it. So do the
// attributes it added (after the writer's own), its comments and processing instructions, in the
// control and in the values and lists the reader walks.
TEST_F(ControlClipboard, ElementsOfALaterVersionTravelWithTheControl) {
  // Foo comes before Role here. The checks below expect Role first when written back, with the
  // added attributes following the writer's own.
  SetClipboard(kStart +
               "<Control Foo=\"bar\" Role=\"1010\"><?later go?><Name>Later</Name>"
               "<FutureProp>x</FutureProp><Top>5</Top><Left>5</Left><Width Unit=\"px\">120</Width>"
               "<!-- tall --><Height>20</Height><FutureTail a=\"1\" /></Control>"
               "<Control Role=\"1001\"><Name>Holder</Name><Top>5</Top><Left>5</Left>"
               "<Width>200</Width><Height>200</Height><Controls Mode=\"x\"><!-- first -->"
               "<Control Role=\"1010\"><Name>Lbl</Name></Control><?after lbl?></Controls></Control>" +
               kEnd);
  Run("PasteFromClipboardAction");
  ASSERT_TRUE(Control("Later"));
  ASSERT_TRUE(Control("Lbl"));
  // Only the two top-level controls are selected after the paste. Lbl, nested in Holder, is not.
  ASSERT_EQ(SelectedNames().size(), 2); // the pasted two
  Run("CutToClipboardAction");
  EXPECT_FALSE(Control("Later"));
  const QString text = Clipboard();
  // Each kept piece must appear in the cut text at the place it held among the known elements.
  for (const char *kept :
       {"<Control Role=\"1010\" Foo=\"bar\"><?later go?><Name>Later</Name><FutureProp>x</FutureProp>"
        "<Top>",
        "<Width Unit=\"px\">120</Width><!-- tall --><Height>20</Height><FutureTail a=\"1\" />",
        "<Controls Mode=\"x\"><!-- first --><Control Role=\"1010\"><Name>Lbl</Name>",
        "</Control><?after lbl?></Controls>"})
    EXPECT_TRUE(text.contains(kept)) << kept << "\n" << text.toStdString();
  // The cut pieces are pasted back, so the view file can be checked for them in its own layout.
  Run("PasteFromClipboardAction");
  ASSERT_TRUE(Control("Later"));
  ASSERT_TRUE(Control("Lbl"));
  const QByteArray bytes = form->View().BuildViewBytes();
  // The view file writes CRLF line ends, so the pieces that stand alone on a line carry \r\n. Each
  // piece must appear exactly once, so a cut followed by a paste must not duplicate it.
  for (const char *kept :
       {"<Control Role=\"1010\" Foo=\"bar\">\r\n", "<?later go?>\r\n", "<FutureProp>x</FutureProp>",
        "<Width Unit=\"px\">120</Width>\r\n", "<!-- tall -->\r\n", "<FutureTail a=\"1\" />",
        "<Controls Mode=\"x\">\r\n", "<!-- first -->\r\n", "<?after lbl?>\r\n"})
    EXPECT_EQ(bytes.count(kept), 1) << kept << "\n" << bytes.toStdString();
}

// What a control or a container keeps unread travels whole through cut and paste and through
// delete and undo: comments, text with its blanks, CDATA, mixed text, and the elements of a
// container's list that become no control (an unknown role, a non-visual kind, another name).
TEST_F(ControlClipboard, KeptElementsTravelWholeThroughCutPasteAndUndo) {
  // The first three pieces belong to the label Lbl. The last three are entries of Holder's
  // controls list that become no control: an unknown role, a non-visual timer, which cannot be
  // nested, and an element of another name.
  const QStringList kept = {
      "<Later>line one\r\n  <b>bold</b> and <!-- note --> tail\t</Later>",
      "<Notes><!-- keep me --><![CDATA[ raw ]]></Notes>",
      "<Spaced>  two  blanks  </Spaced>",
      "<Control Role=\"9999\"><Name>Unknown</Name><Deep a=\"x&#10;y\">t</Deep></Control>",
      "<Control Role=\"6002\"><Name>TickInside</Name></Control>",
      "<LaterEntry k=\"v\" />",
  };
  SetClipboard(kStart + "<Control Role=\"1001\"><Name>Holder</Name><Top>5</Top><Left>5</Left>" +
               "<Width>200</Width><Height>200</Height><Controls>" +
               "<Control Role=\"1010\"><Name>Lbl</Name><Top>1</Top><Left>1</Left><Width>50</Width>" +
               "<Height>20</Height>" + kept[0] + kept[1] + kept[2] + "</Control>" + kept[3] +
               kept[4] + kept[5] + "</Controls></Control>" + kEnd);
  Run("PasteFromClipboardAction");
  // Each piece must appear once in the view file after every round trip. A missing piece fails the
  // check, and so does a duplicate.
  const auto expectKept = [&](const QByteArray &bytes, const char *when) {
    SCOPED_TRACE(when);
    // Written into the view file's layout the mixed and the one-line elements stand as read.
    for (const QString &element : {kept[0], kept[2], kept[5]})
      EXPECT_EQ(bytes.count(element.toUtf8()), 1)
          << element.toStdString() << "\n" << bytes.toStdString();
    EXPECT_EQ(bytes.count("<Control Role=\"9999\">\r\n"), 1);
    EXPECT_EQ(bytes.count("<Name>TickInside</Name>"), 1);
    EXPECT_EQ(bytes.count("<Deep a=\"x&#10;y\">t</Deep>"), 1);
    EXPECT_EQ(bytes.count("<!-- keep me -->"), 1);
    EXPECT_EQ(bytes.count("<![CDATA[ raw ]]>"), 1);
  };
  // The pasted container is the only selected control, so the first entry of the selection is
  // Holder, whatever name it received.
  TDesignControl *holder = form->Surface()->Selection().value(0);
  ASSERT_TRUE(holder);
  expectKept(form->View().BuildViewBytes(), "pasted");

  Select({holder->Name()});
  Run("CutToClipboardAction");
  const QString text = Clipboard();
  // Only the label's own pieces are checked in the cut text. The list entries are checked in the
  // view file after the next paste.
  for (const QString &element : kept.mid(0, 3))
    EXPECT_TRUE(text.contains(element)) << element.toStdString() << "\n" << text.toStdString();
  // Once the holder is cut, the view file no longer holds the label's kept elements.
  EXPECT_EQ(form->View().BuildViewBytes().count("<Later>"), 0);
  Run("PasteFromClipboardAction");
  expectKept(form->View().BuildViewBytes(), "cut and pasted");

  // The second paste may have given the holder another name, so it is looked up again from the
  // selection.
  holder = form->Surface()->Selection().value(0);
  ASSERT_TRUE(holder);
  Select({holder->Name()});
  Run("RemoveSelectedAction");
  EXPECT_EQ(form->View().BuildViewBytes().count("<Later>"), 0);
  Run("UndoAction");
  expectKept(form->View().BuildViewBytes(), "deleted and undone");
}

TEST_F(ControlClipboard, PastedTextsOfEveryShape) {
  // Far deeper than the limit: no walk over it may recurse without a bound.
  const int depth = 50000;
  // 50000 nested containers wrap one label. The paste must refuse this with the nesting message
  // and not exhaust the stack.
  const QString deep = QString("<Control Role=\"1001\"><Controls>").repeated(depth) +
                       LabelElement("bottom", 1, 1) +
                       QString("</Controls></Control>").repeated(depth);
  // Just past the limit.
  const int limit = Mavorin::Shared::kMaxControlNesting;
  // limit containers wrap the label, which places the label one level past what the paste accepts.
  const QString justTooDeep = QString("<Control Role=\"1001\"><Controls>").repeated(limit) +
                              LabelElement("bottom", 1, 1) +
                              QString("</Controls></Control>").repeated(limit);
  // chartA names a component that resolves and chartB one that does not. One unresolved ID is
  // enough to refuse the whole paste.
  const QString unknownPlugin =
      "<Control Role=\"20000\"><ID>" + ChartId() + "</ID><Name>chartA</Name></Control>"
      "<Control Role=\"20000\"><ID>Acme.Nothing.Gone</ID><Name>chartB</Name></Control>";
  // Added lists the names expected after the fixture's own, and Message lists the texts shown to
  // the user. An empty Added also means the view and the app must stay unmodified.
  const struct {
    const char *What;
    QString Text;
    QStringList Added;   // names after the fixture's, in view order
    QStringList Message; // shown
  } cases[] = {
      {"a word becomes HTML", "  hello  ", {"html1"}, {}},
      {"white space does nothing", " \n\t ", {}, {}},
      {"lower-case tag", "<quenlixmavorincontrols>" + LabelElement("Lower", 1, 1) +
                             "</quenlixmavorincontrols>",
       {"Lower"}, {}},
      {"names: separators, case clash, empty, kept",
       kStart + LabelElement("a.b", 1, 1) + LabelElement("x y", 1, 1) +
           LabelElement("greeting", 1, 1) + LabelElement("", 1, 1) + LabelElement("Fresh", 1, 1) +
           LabelElement("fresh", 1, 1) + kEnd,
       {"label1", "label2", "label3", "label4", "Fresh", "label5"}, {}},
      {"unknown and missing roles are skipped",
       kStart + "<Control Role=\"9999\"/><Control/>" + LabelElement("ok", 1, 1) + kEnd, {"ok"}, {}},
      {"one unknown plug-in pastes nothing", kStart + LabelElement("before", 1, 1) + unknownPlugin +
                                                 kEnd,
       {}, {"Missing plugin component with ID: Acme.Nothing.Gone"}},
      {"nesting far too deep pastes nothing", kStart + LabelElement("before", 1, 1) + deep + kEnd,
       {}, {"Controls nested deeper than 256 levels cannot be pasted."}},
      {"one level too deep pastes nothing", kStart + justTooDeep + kEnd, {},
       {"Controls nested deeper than 256 levels cannot be pasted."}},
  };
  const QStringList fixture = AllNames();
  // Names that contain a dot or a blank, names that differ only in case from an existing one, and
  // empty names all get default label names, numbered in paste order. That is why fresh becomes
  // label5 once Fresh is taken. In the two refused cases the valid label before the failing part
  // is not pasted either.
  for (const auto &c : cases) {
    // Every case starts from the fixture, so the names added by one case cannot take a name
    // another case expects.
    Reset();
    messages.Shown.clear();
    SetClipboard(c.Text);
    Run("PasteFromClipboardAction");
    EXPECT_EQ(AllNames(), fixture + c.Added) << c.What;
    EXPECT_EQ(ShownTexts(), c.Message) << c.What;
    // The view and the app are marked as modified exactly when something was pasted. Skipped
    // elements, white space and refusals leave both unmarked.
    EXPECT_EQ(form->View().IsModified(), !c.Added.isEmpty()) << c.What;
    EXPECT_EQ(app->IsModified(), !c.Added.isEmpty()) << c.What;
  }
  Reset();
  // Text that is not a controls list becomes one HTML control. It holds the text, sits at (20, 20)
  // with size 200 by 200, and becomes the whole selection.
  SetClipboard("hello");
  Run("PasteFromClipboardAction");
  TDesignControl *html = Control("html1");
  ASSERT_TRUE(html);
  EXPECT_EQ(RectOf(html), QRect(20, 20, 200, 200));
  EXPECT_EQ(html->GetPropText("Html"), "hello");
  EXPECT_EQ(SelectedNames(), QStringList{"html1"});
  // With exactly one control pasted, the inspectors show that control.
  EXPECT_EQ(app->InspectedObject(), html) << "one pasted control shows in the inspectors";
  // A known plug-in alone pastes.
  SetClipboard(kStart + unknownPlugin.section("</Control>", 0, 0) + "</Control>" + kEnd);
  // The text set just above keeps only the part before the first closing Control tag and closes it
  // again. That leaves chartA alone, whose plug-in is loaded, so it pastes.
  Run("PasteFromClipboardAction");
  EXPECT_TRUE(Control("chartA"));
}

TEST_F(ControlClipboard, AMalformedListIsRefusedWithTheReason) {
  // Every refusal shows one message: this prefix, then the parser's reason.
  const QString prefix = "The clipboard text is not a valid controls list: ";
  const struct {
    const char *What;
    QString Text;
  } cases[] = {
      {"cut short", kStart + "<Control Role=\"1010\"><Name>x</Name>"},
      {"tags crossed", kStart + "<Control Role=\"1010\"><Name>x</Control></Name>" + kEnd},
      {"a DOCTYPE inside", kStart + "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" +
                               LabelElement("Doc", 1, 1) + kEnd},
      {"a DOCTYPE declared", "<!DOCTYPE QuenlixMavorinControls [<!ENTITY j \"x\">]>" + kStart +
                                 LabelElement("j&j;", 1, 1) + kEnd},
      {"a declaration and a DOCTYPE", "<?xml version=\"1.0\"?>\n<!doctype quenlixmavorincontrols>" +
                                          kStart + LabelElement("Doc", 1, 1) + kEnd},
      {"lower-case tag, cut short", "<quenlixmavorincontrols>" + LabelElement("Lower", 1, 1)},
  };
  const QStringList fixture = AllNames();
  // There is no Reset between cases, because each case must leave the view unchanged, so the next
  // case starts from the same state.
  for (const auto &c : cases) {
    messages.Shown.clear();
    SetClipboard(c.Text);
    Run("PasteFromClipboardAction");
    EXPECT_EQ(AllNames(), fixture) << c.What;
    const QStringList shown = ShownTexts();
    ASSERT_EQ(shown.size(), 1) << c.What;
    // The reason must follow the prefix, so the message is longer than the prefix alone.
    EXPECT_TRUE(shown.first().startsWith(prefix)) << c.What << ": " << shown.first().toStdString();
    EXPECT_GT(shown.first().size(), prefix.size()) << c.What << ": the reason is given";
    EXPECT_FALSE(form->View().IsModified()) << c.What;
    EXPECT_FALSE(app->IsModified()) << c.What;
  }
}

TEST_F(ControlClipboard, AnUndoEntryWhosePluginWentStaysInTheList) {
  // The pushed entry names a component that does not resolve, so the undo cannot restore it.
  form->View().ControlsUndoList().AddHistory(
      kStart + "<Control Role=\"20001\"><ID>Acme.Nothing.Gone</ID></Control>" + kEnd);
  Run("UndoAction");
  // A failed undo keeps its entry in the list and does not mark the view as modified.
  EXPECT_EQ(form->View().ControlsUndoList().Count(), 1);
  EXPECT_FALSE(form->View().IsModified());
}

TEST_F(ControlClipboard, AFrameDesignerRefusesNonVisualAndFrameControlsAtEveryLevel) {
  const QString nonVisualRefused =
      "Frames and non visuals controls cannot be inserted inside app frames views.";
  const QString frameRefused =
      "The Frame control can be used inside app views and app dialogs, but not in app frames.";
  // The texts are taken from the main view's selections before the frame view is opened. Every
  // case below therefore pastes exactly what a copy would write.
  Select({"Tick"});
  const QString timer = form->SelectionToXML();
  Select({"Box"}); // holds the frame control Header
  const QString boxWithFrame = form->SelectionToXML();
  Select({"Header"});
  const QString frameControl = form->SelectionToXML();
  // The label alone would paste into a frame, but Box holds a frame control. The whole text is
  // refused and nothing is added.
  Select({"Greeting", "Box"});
  const QString labelAndBox = form->SelectionToXML();
  Select({"Greeting"});
  const QString label = form->SelectionToXML();
  const QString clock =
      kStart + "<Control Role=\"20000\"><ID>" +
      TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Clock") +
      "</ID></Control>" + kEnd;

  // The new view is a frame view. Its designer refuses non-visual controls and frame controls, at
  // the top level and nested in containers.
  app->CreateNewView(true, false); // frame1
  TViewDesignerForm *frame = Open("frame1");
  const struct {
    const char *What;
    QString Text;
    QString Message;
  } cases[] = {
      {"a timer", timer, nonVisualRefused},
      {"a frame control", frameControl, frameRefused},
      {"a frame control inside a container", boxWithFrame, frameRefused},
      {"a label, then a container with a frame control", labelAndBox, frameRefused},
      {"a non-visual plug-in", clock,
       "Non visuals plugin controls cannot be inserted inside app frames views."},
  };
  for (const auto &c : cases) {
    messages.Shown.clear();
    frame->View().SetIsModified(false);
    // The call returns true here even though the paste is refused. The refusal shows only through
    // the message and the empty, unmodified view.
    EXPECT_TRUE(frame->PasteControlsFromXML(c.Text)) << c.What;
    EXPECT_EQ(ShownTexts(), QStringList{c.Message}) << c.What;
    EXPECT_TRUE(frame->View().Controls().empty()) << c.What;
    EXPECT_FALSE(frame->View().IsModified()) << c.What;
  }
  messages.Shown.clear();
  // A label alone is accepted and keeps its name, because the frame view has no Greeting.
  EXPECT_TRUE(frame->PasteControlsFromXML(label));
  EXPECT_TRUE(ShownTexts().isEmpty());
  EXPECT_TRUE(frame->View().GetControlByName("Greeting"));
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(ControlClipboard, TheCanvasKeysRunTheCommandsBeforeTheWindowsShortcuts) {
  QStringList reached;
  std::vector<std::unique_ptr<QAction>> windowActions;
  // Window actions get the same shortcuts as the designer's commands. Any of them that fires
  // records its key text.
  for (const char *keys : {"Del", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z"}) {
    auto &action = windowActions.emplace_back(std::make_unique<QAction>(&host.site));
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    QObject::connect(action.get(), &QAction::triggered, [&reached, keys] { reached << keys; });
    host.site.addAction(action.get());
  }
  QWidget *canvas = form->Surface()->Canvas();
  // The canvas has focus, so every key below goes to the designer first.
  canvas->setFocus();
  Select({"Greeting"});
  QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Clipboard().startsWith(kStart + "<Control Role=\"1010\"><Name>Greeting</Name>"));
  QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Control("label1"));
  Select({"label1"});
  QTest::keyClick(canvas, Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(Control("label1"));
  EXPECT_TRUE(Clipboard().contains("<Name>label1</Name>"));
  Select({"Greeting"});
  QTest::keyClick(canvas, Qt::Key_Delete);
  EXPECT_FALSE(Control("Greeting"));
  // The newest undo entry is the deletion of Greeting, so Ctrl+Z brings Greeting back and not
  // label1.
  QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Control("Greeting"));
  // No window shortcut fired, so each key was handled on the canvas before the window could take
  // it.
  EXPECT_TRUE(reached.isEmpty()) << reached.join(", ").toStdString();
}
