// The view file: the View element by kind, controls created by role (nested containers, damaged
// and non-visual elements), plug-in registration and translations per owning app.
#include "controls/containercontrol.h"
#include "controls/ctl_textinput.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QFile>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
namespace Xml = Mavorin::Shared::Xml;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

// Builds one control element with role 1010 and only a Name, so every other value comes from the
// reader's defaults; the tests treat this role as a plain label.
QByteArray Label(const char *name) {
  return QByteArray("<Control Role=\"1010\"><Name>") + name + "</Name></Control>";
}

// Wraps control elements in a complete view file: a byte order mark, an XML declaration ending in
// CRLF, a root with a Version attribute, and a View named main at 320x480. `extra` goes between
// Height and Controls, so view-level elements such as Classes or IsDialog are read before the
// control list.
QByteArray View(const QByteArray &controls, const QByteArray &extra = QByteArray()) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Mavorin "
         "Version=\"2021.41\"><View>"
         "<Name>main</Name><Width>320</Width><Height>480</Height>" +
         extra + "<Controls>" + controls + "</Controls></View></Mavorin>";
}

// Gives each test one app whose root, project and views directories all lie in a fresh temporary
// directory, holding one designer named main at 320x480. The kind of designer follows the two
// flags. The app owns the designer through ViewsList; `view` only borrows it and stays valid while
// the fixture lives.
struct TViewFixture {
  TempDir tmp;
  TAppData app;
  TViewDesigner *view = nullptr;
  explicit TViewFixture(bool isFrame = false, bool isDialog = false) {
    app.RootDirPath = tmp.Path();
    // The directory paths end in "/" because file paths are later built by appending to them.
    app.ProjectDirPath = tmp.Path() + "__project/";
    app.ProjectViewsDirPath = tmp.Path() + "__project/views/";
    app.ViewsList.push_back(
        std::make_unique<TViewDesigner>(&app, "main", 320, 480, isFrame, isDialog));
    // The pointer is taken after the push, from the unique_ptr now held by the list.
    view = app.ViewsList.back().get();
  }
  // Writes `bytes` to the file the designer reads and loads it. A load that fails makes the test
  // fail and prints the error text. Problems that do not stop the load are returned, so each test
  // can check the exact messages.
  QStringList Load(const QByteArray &bytes) {
    WriteBytes(view->ViewFilePath(), bytes);
    QStringList problems;
    QString error;
    EXPECT_TRUE(view->LoadFromXML(true, &error, &problems)) << error.toStdString();
    return problems;
  }
  // Only the view's top-level controls are listed; children of containers are reached through
  // Children().
  QStringList Names() const {
    QStringList names;
    for (const auto &c : view->Controls())
      names.append(c->Name());
    return names;
  }
};

// The three kinds of view file, named for the trace.
struct TViewKind {
  const char *name;
  bool isFrame, isDialog;
};
// Each kind sets at most one of the two flags; the plain view sets neither.
const TViewKind kViewKinds[] = {
    {"view", false, false}, {"dialog", false, true}, {"frame", true, false}};

// `saved` is `want` byte for byte; otherwise tells where they first differ, with the text around.
void ExpectSameBytes(const QByteArray &saved, const QByteArray &want) {
  // `at` ends at the first index where the arrays differ. When one array is a prefix of the other,
  // it ends at the shorter length.
  qsizetype at = 0;
  while (at < saved.size() && at < want.size() && saved[at] == want[at])
    ++at;
  // The printed window is centred on the difference: a mismatch at byte 500 prints bytes 420 to
  // 579.
  EXPECT_TRUE(saved == want) << "first difference at byte " << at << ": "
                             << saved.mid(at - 80, 160).toStdString();
}

// The file of a `kind` view holding the controls `add` puts in it (the one a test moves at
// `top`), with the elements `keep` adds to its bytes.
QByteArray ViewFileOf(const TViewKind &kind, void (*add)(TViewDesigner &, int), int top,
                      QByteArray (*keep)(const QByteArray &)) {
  // A separate fixture with its own temporary directory, so the bytes come from this version's
  // writer and not from the designer under test. BuildViewBytes only serialises; no file is
  // written. Calling this twice with the same `add` and `keep` but another `top` gives files that
  // differ only in that one control.
  TViewFixture source(kind.isFrame, kind.isDialog);
  add(*source.view, top);
  return keep(source.view->BuildViewBytes());
}

} // namespace

// The six elements are, in order: lblA, one with no Role, lblC, one whose Role is not a number,
// one whose role is 9999, and lblE. The unreadable ones are not turned into controls, and loading
// goes on past them.
TEST(ViewFile, ADamagedControlIsSkippedAndTheRestLoads) {
  TViewFixture f;
  const QStringList problems =
      f.Load(View(Label("lblA") + "<Control><Name>lblB</Name></Control>" + Label("lblC") +
                  "<Control Role=\"abc\"><Name>lblD</Name></Control>" +
                  "<Control Role=\"9999\"><Name>odd</Name></Control>" + Label("lblE")));
  EXPECT_EQ(f.Names(), QStringList({"lblA", "lblC", "lblE"}));
  // Two per-element lines name elements 2 and 4 by their 1-based position among the view's
  // controls. The unknown role gets no line of its own and is only counted in the summary.
  ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
  EXPECT_TRUE(problems[0].contains("Control 2"));
  EXPECT_TRUE(problems[1].contains("Control 4"));
  // The summary groups the three skipped elements by cause: the missing and the non-numeric Role
  // both count as "without a valid role".
  EXPECT_EQ(problems[2], "View \"main\" keeps 3 control elements it cannot read: 1 with a role "
                         "this version does not know, 2 without a valid role. The designer does "
                         "not show them; saving writes them back unchanged.");
  // All three skipped elements sit directly under the view, so all three are kept at view level.
  EXPECT_EQ(f.view->KeptElements().Count(), 3);
}

TEST(ViewFile, ContainersNestToAnyDepthAndHoldNoNonVisualControls) {
  TViewFixture f;
  // box holds lblIn, a role 6002 element, and a container chain inner then deep. deep holds
  // lblDeep, a role 6003 element, an element without a role, and lblAfter. A second role 6002
  // element sits at top level. The load result is not checked here; only the resulting tree is.
  f.Load(View("<Control Role=\"1001\"><Name>box</Name><Controls>" + Label("lblIn") +
              "<Control Role=\"6002\"><Name>tmrIn</Name></Control>"
              "<Control Role=\"1001\"><Name>inner</Name><Controls>"
              "<Control Role=\"1001\"><Name>deep</Name><Controls>" +
              Label("lblDeep") +
              "<Control Role=\"6003\"><Name>wsDeep</Name></Control>"
              "<Control><Name>broken</Name></Control>" +
              Label("lblAfter") +
              "</Controls></Control></Controls></Control></Controls></Control>"
              "<Control Role=\"6002\"><Name>tmrTop</Name></Control>"));
  // The top-level role 6002 element becomes a control, while the same role inside box does not.
  // That is why box ends up with two children, not three.
  EXPECT_EQ(f.Names(), QStringList({"box", "tmrTop"}));
  auto *box = dynamic_cast<TContainerControl *>(f.view->Controls()[0].get());
  ASSERT_TRUE(box);
  ASSERT_EQ(box->Children().size(), 2u);
  EXPECT_EQ(box->Children()[0]->Name(), "lblIn");
  auto *inner = dynamic_cast<TContainerControl *>(box->Children()[1].get());
  ASSERT_TRUE(inner);
  // Parent links are set at every level, not just the first.
  EXPECT_EQ(inner->Parent(), box);
  auto *deep = dynamic_cast<TContainerControl *>(inner->Children().at(0).get());
  ASSERT_TRUE(deep);
  // deep keeps only its two labels: the role 6003 element and the element without a role are
  // skipped, and lblAfter is still read after them.
  ASSERT_EQ(deep->Children().size(), 2u);
  EXPECT_EQ(deep->Children()[0]->Name(), "lblDeep");
  EXPECT_EQ(deep->Children()[1]->Name(), "lblAfter");
  EXPECT_EQ(deep->Children()[0]->Parent(), deep);

  // Written back: the nesting survives.
  f.view->SaveToXML();
  // A second fixture with its own directory reads the file the first one saved, so the check
  // covers the writer and the reader together.
  TViewFixture g;
  g.Load(ReadBytes(f.view->ViewFilePath()));
  auto *box2 = dynamic_cast<TContainerControl *>(g.view->Controls()[0].get());
  ASSERT_TRUE(box2);
  // Walks box, then its child 1 (inner), then that child's child 0 (deep).
  auto *deep2 = dynamic_cast<TContainerControl *>(
      dynamic_cast<TContainerControl *>(box2->Children().at(1).get())->Children().at(0).get());
  ASSERT_TRUE(deep2);
  EXPECT_EQ(deep2->Children().size(), 2u);
}

// Far deeper nesting than the bound: the controls below it are skipped with one problem line
// naming the view, and loading does not run out of stack.
TEST(ViewFile, NestingDeeperThanTheBoundIsCutWithOneProblem) {
  // 100000 levels of nested containers named c0, c1 and so on. That is far more than the bound the
  // reader applies, so a reader that recursed without a limit would exhaust the stack.
  const int levels = 100000;
  QByteArray controls;
  for (int i = 0; i < levels; ++i)
    controls += "<Control Role=\"1001\"><Name>c" + QByteArray::number(i) + "</Name><Controls>";
  for (int i = 0; i < levels; ++i)
    controls += "</Controls></Control>";
  TViewFixture f;
  const QStringList problems = f.Load(View(controls));
  // One line reports the cut: it names the view and the 256 bound. The summary then counts the
  // whole subtree below the bound as a single kept element.
  ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
  EXPECT_TRUE(problems[0].contains("256") && problems[0].contains("\"main\""));
  EXPECT_TRUE(problems[1].contains("keeps one control element") &&
              problems[1].contains("1 nested deeper than 256 levels"))
      << problems[1].toStdString();
  // Follows the first child down the chain. Containers c0 to c255 become controls, so the count is
  // 256; c256 and everything inside it is the one kept element.
  int depth = 0;
  const TDesignControl *c = f.view->Controls().empty() ? nullptr : f.view->Controls()[0].get();
  while (c) {
    ++depth;
    auto *box = dynamic_cast<const TContainerControl *>(c);
    c = box && !box->Children().empty() ? box->Children()[0].get() : nullptr;
  }
  EXPECT_EQ(depth, 256);

  // The part below the bound is kept and written back whole, without running out of stack.
  f.view->SaveToXML();
  const QByteArray saved = ReadBytes(f.view->ViewFilePath());
  // All 100000 container openings come back, because the kept subtree is written out whole. The
  // innermost name shows that nothing at the bottom was lost.
  EXPECT_EQ(saved.count("<Control Role=\"1001\">"), levels);
  EXPECT_TRUE(saved.contains("<Name>c" + QByteArray::number(levels - 1) + "</Name>"));
}

namespace {

// The elements a view keeps unread, put among the controls of `bytes` (a view file) as a later
// version or a hand edit would: a role this version does not know and a refused (repeated) name
// among the view's controls, a timer inside a container, a label below the deepest level, an
// element without a valid role last.
QByteArray WithUnreadElements(const QByteArray &bytes) {
  // The input is bytes from this version's writer, edited as a DOM and serialised again. The
  // test's `read` and `want` files both come through this one path.
  pugi::xml_document doc;
  EXPECT_TRUE(Xml::ParseBytes(doc, bytes));
  // Inserts before the `position`-th Control child of `list`, counting from 0. When there are
  // fewer Control children, it appends instead. Other child elements are not counted.
  auto insert = [](pugi::xml_node list, int position, const char *xml) {
    pugi::xml_document element;
    EXPECT_TRUE(Xml::ParseBytes(element, xml));
    pugi::xml_node at = list.child("Control");
    for (int i = 0; at && i < position; ++i)
      at = at.next_sibling("Control");
    if (at)
      list.insert_copy_before(element.first_child(), at);
    else
      list.append_copy(element.first_child());
  };
  auto find = [](pugi::xml_node list, const char *name) {
    return list.find_child([name](pugi::xml_node c) { return Xml::ReadText(c, "Name") == name; });
  };
  // The top-level controls start as lblA, box, c1, lblB. Inserting at 1 gives lblA, future1, box,
  // c1, lblB. Inserting at 3 puts lblIn before c1; lblIn is already the name of box's child.
  // Inserting at 6 finds no sixth control, so odd is appended last.
  pugi::xml_node controls = doc.document_element().child("View").child("Controls");
  insert(controls, 1,
         "<Control Role=\"9999\"><Name>future1</Name><Top>5</Top>"
         "<Gadget Mode=\"a&amp;b\"><Part>one</Part><![CDATA[x < y]]></Gadget><Languages>"
         "<Language Code=\"fr\"><Text><![CDATA[Salut]]></Text></Language></Languages></Control>");
  insert(controls, 3, "<Control Role=\"1010\"><Name>lblIn</Name><Top>7</Top></Control>");
  insert(controls, 6, "<Control Role=\"x1\"><Name>odd</Name></Control>");
  // Inside box, before lblIn.
  insert(find(controls, "box").child("Controls"), 0,
         "<Control Role=\"6002\"><Name>tmrIn</Name><Interval>500</Interval></Control>");
  // Descends from c1 through the first control at each level down to c256, which is the deepest
  // level the writer produced.
  pugi::xml_node deepest = find(controls, "c1");
  while (pugi::xml_node inner = deepest.child("Controls").child("Control"))
    deepest = inner;
  // A new Controls element on c256 holds lblDeep, one level past the bound, so the reader has to
  // cut it.
  insert(deepest.append_child("Controls"), 0,
         "<Control Role=\"1010\"><Name>lblDeep</Name><Top>9</Top></Control>");
  return Xml::Serialize(doc);
}

// The controls this version reads, written by its own writer: lblA, box (holding lblIn), a chain
// of containers c1 ... c256 down to the deepest level a control can have, lblB.
void AddReadableControls(TViewDesigner &view, int lblBTop) {
  // Each control is created at the full 320x480 rect. Only lblB is given its own bounds
  // afterwards.
  const QRect rect(0, 0, 320, 480);
  auto make = [&](int role, const QString &name) {
    auto control = TRoleFactory::Create(role, &view, rect);
    control->SetName(name);
    return control;
  };
  view.AddControl(make(1010, "lblA"));
  auto box = make(1001, "box");
  static_cast<TContainerControl &>(*box).AddChild(make(1010, "lblIn"));
  view.AddControl(std::move(box));
  // c1 is level 1 at the top. Each turn of the loop adds the next container as the only child of
  // the previous one and moves `chain` to the pointer AddChild returns, so c256 ends 256 levels
  // deep.
  TDesignControl *chain = view.AddControl(make(1001, "c1"));
  for (int level = 2; level <= 256; ++level)
    chain = static_cast<TContainerControl *>(chain)->AddChild(make(1001, mvr::format("c%d", level)));
  auto lblB = make(1010, "lblB");
  // lblB's top is the one value the test changes between the file it reads and the file it
  // expects.
  lblB->SetBounds(10, lblBTop, 100, 30);
  view.AddControl(std::move(lblB));
}

} // namespace

// Control elements the reader cannot turn into controls are kept: after an edit of another
// control and a save the file is the one read with that edit only, so every kept element stands
// byte for byte at its place. The designer shows none of them, their names block nothing, and
// one message tells how many the view keeps and why.
TEST(ViewFile, ElementsItCannotReadAreWrittenBackAtTheirPlaces) {
  for (const TViewKind &kind : kViewKinds) {
    SCOPED_TRACE(kind.name);
    // The file as read. lblB is at top 50, and the five unreadable elements sit among its
    // controls.
    const QByteArray read = ViewFileOf(kind, AddReadableControls, 50, WithUnreadElements);

    TViewFixture f(kind.isFrame, kind.isDialog);
    const QStringList problems = f.Load(read);
    // None of the kept elements appears as a control, and the duplicate lblIn does not replace
    // box's own child.
    EXPECT_EQ(f.Names(), QStringList({"lblA", "box", "c1", "lblB"}));
    // Other problem lines may come first. Exactly one line is the summary, and it comes last.
    ASSERT_EQ(problems.filter("keeps").size(), 1) << problems.join('\n').toStdString();
    EXPECT_EQ(problems.last(),
              "View \"main\" keeps 5 control elements it cannot read: 1 with a role this version "
              "does not know, 1 with a name that is refused, 1 nested deeper than 256 levels, 1 "
              "without a valid role, 1 non-visual inside a container. The designer does not show "
              "them; saving writes them back unchanged.");
    // The names of kept elements are not entered into the view's name scope, so checking them
    // raises nothing.
    for (const char *name : {"future1", "tmrIn", "lblDeep", "odd"})
      EXPECT_NO_THROW(f.view->NameScope()->Check(name)) << name;

    // Controls().back() is lblB, because kept elements are not controls.
    f.view->Controls().back()->SetBounds(10, 60, 100, 30); // lblB
    f.view->SaveToXML();
    // The expected file is built the same way with lblB at top 60. EXPECT_NE shows the edit really
    // changes the bytes, so a save that just copied the file it read would not pass.
    const QByteArray want = ViewFileOf(kind, AddReadableControls, 60, WithUnreadElements);
    const QByteArray saved = ReadBytes(f.view->ViewFilePath());
    EXPECT_NE(want, read);
    ExpectSameBytes(saved, want);
  }
}

// An element kept inside a container belongs to it and moves with it.
TEST(ViewFile, ElementsKeptInsideAContainerMoveWithIt) {
  TViewFixture f;
  f.Load(View("<Control Role=\"1001\"><Name>box</Name><Controls>" + Label("lblIn") +
              "<Control Role=\"9999\"><Name>gizmo</Name></Control></Controls></Control>" +
              Label("lblA")));
  auto *box = dynamic_cast<TContainerControl *>(f.view->Controls().at(0).get());
  ASSERT_TRUE(box);
  // gizmo is kept by box, not by the view, so the view's own list stays empty.
  EXPECT_TRUE(f.view->KeptElements().IsEmpty());
  // Moving box to index 1 puts it after lblA. gizmo has to travel with box and keep its place
  // after lblIn.
  ASSERT_TRUE(f.view->MoveControl(box, 1));
  pugi::xml_document doc;
  ASSERT_TRUE(Xml::ParseBytes(doc, f.view->BuildViewBytes()));
  auto names = [](pugi::xml_node controls) {
    QStringList list;
    for (pugi::xml_node c : controls.children("Control"))
      list << Xml::ReadText(c, "Name");
    return list;
  };
  const pugi::xml_node top = doc.document_element().child("View").child("Controls");
  EXPECT_EQ(names(top), QStringList({"lblA", "box"}));
  EXPECT_EQ(names(top.last_child().child("Controls")), QStringList({"lblIn", "gizmo"}));
}

namespace {

// What a later version may write into a view file: elements this version does not read, in View
// (first, between its values, last), in a label, a container, a label inside it and a timer.
QByteArray WithLaterVersionElements(const QByteArray &bytes) {
  // Same idea as WithUnreadElements, except that every insert here is an unknown child element
  // inside a known element, not a whole control.
  pugi::xml_document doc;
  EXPECT_TRUE(Xml::ParseBytes(doc, bytes));
  // Each fragment lives in its own shared document, which stays alive until its first child has
  // been copied into `doc`.
  auto parse = [](const char *xml) {
    auto element = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(Xml::ParseBytes(*element, xml)) << xml;
    return element;
  };
  // After the child named `after` of `parent`; first when `after` is empty, last when it is "*".
  auto insert = [&](pugi::xml_node parent, const char *after, const char *xml) {
    const auto element = parse(xml);
    if (!*after)
      parent.prepend_copy(element->first_child());
    else if (QByteArray(after) == "*")
      parent.append_copy(element->first_child());
    else
      parent.insert_copy_after(element->first_child(), parent.child(after));
  };
  auto find = [](pugi::xml_node list, const char *name) {
    return list.find_child([name](pugi::xml_node c) { return Xml::ReadText(c, "Name") == name; });
  };
  // Nine elements are added in all. Three go on View (first, after Height, last), three on lblA,
  // one on box, one on lblIn inside box, and one on tmr.
  pugi::xml_node view = doc.document_element().child("View");
  pugi::xml_node controls = view.child("Controls");
  insert(view, "", "<FutureFirst>1</FutureFirst>");
  insert(view, "Height", "<FutureViewSetting Mode=\"a&amp;b\">v</FutureViewSetting>");
  insert(view, "*", "<FutureLast />");
  pugi::xml_node lblA = find(controls, "lblA");
  insert(lblA, "Name", "<FutureProp>x</FutureProp>");
  insert(lblA, "*", "<FutureA />");
  insert(lblA, "*", "<FutureB><Part>one</Part><![CDATA[b < c]]></FutureB>");
  pugi::xml_node box = find(controls, "box");
  insert(box, "Name", "<FutureBox><Deep a=\"1\">t</Deep></FutureBox>");
  // The element goes inside lblIn, which is inside box's Controls, so it is one level deeper than
  // the others.
  insert(find(box.child("Controls"), "lblIn"), "*", "<FutureIn>in</FutureIn>");
  insert(find(controls, "tmr"), "Name", "<FutureTimer>2</FutureTimer>");
  return Xml::Serialize(doc);
}

// lblA, box holding lblIn, tmr; lblA at `lblATop`.
void AddLaterVersionControls(TViewDesigner &view, int lblATop) {
  // tmr uses role 6002 at top level, where such a control is read. This lets the test check that
  // unknown elements inside such a control are kept too.
  const QRect rect(0, 0, 320, 480);
  auto make = [&](int role, const QString &name) {
    auto control = TRoleFactory::Create(role, &view, rect);
    control->SetName(name);
    return control;
  };
  auto lblA = make(1010, "lblA");
  lblA->SetBounds(10, lblATop, 100, 30);
  view.AddControl(std::move(lblA));
  auto box = make(1001, "box");
  static_cast<TContainerControl &>(*box).AddChild(make(1010, "lblIn"));
  view.AddControl(std::move(box));
  view.AddControl(make(6002, "tmr"));
}

} // namespace

// A view file written by a later version survives an edit and a save here: every element this
// version does not read stands byte for byte where it stood (after the element it followed), and
// one message tells how many the view keeps.
TEST(ViewFile, ElementsOfALaterVersionAreWrittenBackAtTheirPlaces) {
  for (const TViewKind &kind : kViewKinds) {
    SCOPED_TRACE(kind.name);
    // The file as read, with lblA at top 50.
    const QByteArray read = ViewFileOf(kind, AddLaterVersionControls, 50, WithLaterVersionElements);

    TViewFixture f(kind.isFrame, kind.isDialog);
    const QStringList problems = f.Load(read);
    EXPECT_EQ(f.Names(), QStringList({"lblA", "box", "tmr"}));
    // The message gives the total of nine and names the first five, in the order they appear in
    // the file, then "...".
    EXPECT_EQ(problems,
              QStringList("View \"main\" keeps 9 elements this version does not know "
                          "(FutureFirst, FutureViewSetting, FutureLast, FutureProp, FutureA, "
                          "...); saving writes them back unchanged."));
    // Only the three elements placed directly on View are counted here; the other six belong to
    // the controls that hold them.
    EXPECT_EQ(f.view->UnknownElements().Count(), 3);

    // Controls().front() is lblA, the one control whose bytes change.
    f.view->Controls().front()->SetBounds(10, 60, 100, 30); // lblA moved
    f.view->SaveToXML();
    const QByteArray want = ViewFileOf(kind, AddLaterVersionControls, 60, WithLaterVersionElements);
    const QByteArray saved = ReadBytes(f.view->ViewFilePath());
    EXPECT_NE(want, read);
    ExpectSameBytes(saved, want);

    // Read again, the saved file gives the same file.
    TViewFixture again(kind.isFrame, kind.isDialog);
    // Reading the saved file gives the same single summary line and builds exactly the same bytes,
    // so repeated saves do not drift.
    EXPECT_EQ(again.Load(saved).size(), 1);
    EXPECT_EQ(again.view->BuildViewBytes(), saved);
  }
}

// Only what this version does not know is kept: an element it reads and the user changed is
// written as the user left it, never brought back from the file; an element it writes itself
// (even one it does not read) is neither kept nor reported.
TEST(ViewFile, ElementsThisVersionKnowsAreNeverKept) {
  // Each case loads a file with no problems, applies one edit, and names a string that must not
  // appear in the bytes built afterwards.
  const struct {
    const char *label;
    QByteArray controls, extra;
    std::function<void(TViewFixture &)> edit;
    const char *absent; // not in the saved file
  } cases[] = {
      {"a label's value cleared",
       "<Control Role=\"1010\"><Name>lblA</Name><Hidden>1</Hidden><Classes>big</Classes>"
       "</Control>",
       "",
       [](TViewFixture &f) {
         // Both values go back to their defaults. The check is that Hidden is then left out of the
         // output and not restored from the file.
         f.view->Controls().front()->SetPropValue("Hidden", false);
         f.view->Controls().front()->SetPropValue("Classes", QString());
       },
       "<Hidden>"},
      {"the view's classes cleared", Label("lblA"), "<Classes>wide</Classes>",
       [](TViewFixture &f) { f.view->Classes.clear(); }, "<Classes>"},
      {"a container's last child deleted",
       "<Control Role=\"1001\"><Name>box</Name><Controls>" + Label("lblIn") +
           "</Controls></Control>",
       "",
       [](TViewFixture &f) {
         auto *box = dynamic_cast<TContainerControl *>(f.view->Controls().front().get());
         ASSERT_TRUE(box);
         // After the last child is removed, the file's copy of lblIn must not come back.
         box->RemoveChild(box->Children().front().get());
       },
       "lblIn"},
      {"a view's IsDialog, written for dialogs only", Label("lblA"), "<IsDialog>1</IsDialog>",
       [](TViewFixture &) {}, "IsDialog"},
      {"a timer's empty Languages", "<Control Role=\"6002\"><Name>tmr</Name><Languages /></Control>",
       "", [](TViewFixture &) {}, "<Languages>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    TViewFixture f;
    // The empty list shows that known elements produce no problem lines.
    EXPECT_EQ(f.Load(View(c.controls, c.extra)), QStringList());
    EXPECT_TRUE(f.view->UnknownElements().IsEmpty());
    c.edit(f);
    EXPECT_FALSE(f.view->BuildViewBytes().contains(c.absent));
  }
}

TEST(ViewFile, TextInputRolesCreateTextInputs) {
  TViewFixture f;
  // Role 4005 is not the label role, yet it yields a text input that keeps its exact role.
  f.Load(View("<Control Role=\"4005\"><Name>txtMail</Name></Control>"));
  ASSERT_EQ(f.view->Controls().size(), 1u);
  auto *input = dynamic_cast<TTextInputControl *>(f.view->Controls()[0].get());
  ASSERT_TRUE(input);
  EXPECT_EQ(input->Role(), 4005);
}

TEST(ViewFile, TheViewElementDependsOnTheKind) {
  struct Case {
    bool isFrame, isDialog;
    QStringList elements;
  };
  // The twelve view events, in the order the writer emits them, shared by all three kinds.
  const QStringList events = {"ShowEvent",        "HideEvent",       "ClickEvent",
                              "DblClickEvent",    "MouseUpEvent",    "MouseDownEvent",
                              "MouseEnterEvent",  "MouseLeaveEvent", "MouseMoveEvent",
                              "ContextMenuEvent", "SwipeRightEvent", "SwipeLeftEvent"};
  // A plain view writes classes, styles, animations and transition. A dialog writes DialogSize and
  // IsDialog but no animations or transition. A frame writes only its size, IsFrame, events and
  // Controls.
  const Case cases[] = {
      {false, false,
       QStringList({"Name", "Width", "Height", "Classes", "NormalStyle", "HoverStyle", "FocusStyle",
                    "InAnimation", "OutAnimation", "TransitionName", "TransitionMode"}) +
           events + QStringList({"Controls"})},
      {false, true,
       QStringList({"Name", "Width", "Height", "DialogSize", "IsDialog", "Classes", "NormalStyle",
                    "HoverStyle", "FocusStyle"}) +
           events + QStringList({"Controls"})},
      {true, false,
       QStringList({"Name", "Width", "Height", "IsFrame"}) + events + QStringList({"Controls"})},
  };
  for (const Case &c : cases) {
    TViewFixture f(c.isFrame, c.isDialog);
    TViewDesigner &v = *f.view;
    // Every value is set on every kind, so an element missing from a kind's list shows that the
    // writer skips it for that kind.
    v.Classes = "full";
    v.NormalStyle.SetFromString("color: #112233; ");
    v.HoverStyle.SetFromString("color: #445566; ");
    v.FocusStyle.SetFromString("color: #778899; ");
    for (const auto &event : TViewDesigner::ViewEvents())
      v.*event.Member = "on();";
    v.InAnimation.SetValue("fadeIn");
    v.OutAnimation.SetValue("fadeOut");
    v.TransitionName = "slide";
    v.TransitionMode.SetValue("out-in");
    // Set after the loop over all events, so this one event reads back a value different from the
    // others.
    v.EventOnShow = "shown();";
    v.Size.SetValue("sm");
    pugi::xml_document doc;
    ASSERT_TRUE(Xml::ParseBytes(doc, v.BuildViewBytes()));
    QStringList names;
    pugi::xml_node view = doc.document_element().child("View");
    for (pugi::xml_node n : view.children())
      names.append(QString::fromUtf8(n.name()));
    EXPECT_EQ(names, c.elements);
    if (c.isDialog) {
      EXPECT_STREQ(view.child_value("DialogSize"), "sm");
      EXPECT_STREQ(view.child_value("IsDialog"), "1");
    }
    if (c.isFrame) {
      EXPECT_STREQ(view.child_value("IsFrame"), "1");
    }

    // Read back into a fresh designer of the same kind.
    v.SaveToXML();
    // A second designer with the same app and name reads the same file path. Its 1x1 size checks
    // that Width and Height come from the file.
    TViewDesigner back(&f.app, "main", 1, 1, c.isFrame, c.isDialog);
    ASSERT_TRUE(back.LoadFromXML(true));
    EXPECT_EQ(back.EventOnShow, "shown();");
    EXPECT_EQ(back.FrameWidth, 320);
    // Values a kind does not write come back at their defaults: empty for classes and transition,
    // and "xl" for Size when no DialogSize is written.
    EXPECT_EQ(back.Classes, c.isFrame ? "" : "full");
    EXPECT_EQ(back.TransitionName, c.isFrame || c.isDialog ? "" : "slide");
    EXPECT_EQ(back.Size.Value(), c.isDialog ? "sm" : "xl");
    if (c.isFrame) {
      EXPECT_EQ(back.LayoutRect, QRect(0, 0, 320, 480));
    }
  }
}

TEST(ViewFile, ANameFromTheFileMustBeAnIdentifier) {
  TViewFixture f;
  QByteArray bytes = View(Label("lblA"));
  // A name that is not an identifier is rejected with one problem line. The view keeps the name it
  // was built with, and the rest of the file still loads.
  bytes.replace("<Name>main</Name>", "<Name>../../etc</Name>");
  const QStringList problems = f.Load(bytes);
  EXPECT_EQ(f.view->Name, "main");
  EXPECT_EQ(problems.size(), 1);
  // An identifier from the file does replace the constructor's name.
  bytes.replace("<Name>../../etc</Name>", "<Name>renamed</Name>");
  TViewFixture g;
  g.Load(bytes);
  EXPECT_EQ(g.view->Name, "renamed");
}

TEST(ViewFile, ReservedNamesAreReadWithTheirControlsAndWrittenBack) {
  using Mavorin::Shared::TStrUtils;
  for (const TViewKind &kind : kViewKinds) {
    SCOPED_TRACE(kind.name);
    TViewFixture f(kind.isFrame, kind.isDialog);
    // ControlNamePlace is a bit. Only reserved-name rows whose Places include that bit apply to
    // this kind of view.
    const unsigned place = unsigned(f.view->ControlNamePlace());
    QStringList names;
    QByteArray controls;
    for (const auto &row : TStrUtils::ReservedNames()) {
      if (!(row.Places & place))
        continue;
      QByteArray name = row.Name;
      // A row ending in '*' stands for a prefix. Adding "x1" turns it into a concrete name.
      if (name.endsWith('*'))
        name = name.chopped(1) + "x1";
      names << QString::fromLatin1(name);
      controls += Label(name.constData());
    }
    // Puts the place bit into the failure trace alongside the kind.
    SCOPED_TRACE(place);
    ASSERT_FALSE(names.isEmpty());
    // One of them inside a container, which is read by the same road.
    controls = "<Control Role=\"1001\"><Name>box</Name><Controls>" + Label("__proto__") +
               "</Controls></Control>" + controls.replace(Label("__proto__"), "");
    names.removeOne("__proto__");
    names.prepend("box");
    QByteArray bytes = View(controls);
    bytes.replace("<Name>main</Name>", "<Name>__proto__</Name>");
    // Reserved names are accepted from the file with no problem line, at top level, inside a
    // container and as the view's name.
    EXPECT_EQ(f.Load(bytes), QStringList());
    EXPECT_EQ(f.view->Name, "__proto__");
    EXPECT_EQ(f.Names(), names);
    auto *box = dynamic_cast<TContainerControl *>(f.view->Controls().front().get());
    ASSERT_TRUE(box);
    ASSERT_EQ(box->Children().size(), 1u);
    EXPECT_EQ(box->Children().front()->Name(), "__proto__");
    const QByteArray saved = f.view->BuildViewBytes();
    for (const QString &name : names)
      EXPECT_TRUE(saved.contains("<Name>" + name.toUtf8() + "</Name>")) << name.toStdString();
    EXPECT_TRUE(saved.contains("<Name>__proto__</Name>"));
  }
}

TEST(ViewFile, MissingOrBrokenViewFilesAreErrors) {
  TViewFixture f;
  QString error;
  // No file has been written yet. The error names the view's file, main.xml.
  EXPECT_FALSE(f.view->LoadFromXML(true, &error));
  EXPECT_TRUE(error.contains("main.xml"));
  // Truncated XML fails to load, and so does a well-formed root that has no View.
  WriteBytes(f.view->ViewFilePath(), "<Mavorin><View>");
  EXPECT_FALSE(f.view->LoadFromXML(true, &error));
  WriteBytes(f.view->ViewFilePath(), "<Mavorin/>");
  EXPECT_FALSE(f.view->LoadFromXML(true, &error));
}

TEST(ViewFile, PluginControlsRegisterTheirPluginAtAnyDepth) {
  // Loads the plug-in modules from a fixture directory and publishes them through the global
  // AppPluginsModule. The later orphan case clears the global again.
  Mavorin::Shared::TAppPluginsModule plugins(Mavorin::Test::FixturePath("plugins/tree"));
  Mavorin::Shared::AppPluginsModule = &plugins;
  const Mavorin::Shared::TAppPluginComponent *visual = nullptr;
  // Takes the first visual component found, in module and component order.
  for (const auto &plugin : plugins.Plugins)
    for (const auto &component : plugin->Components)
      if (component->IsVisual && !visual)
        visual = component.get();
  ASSERT_TRUE(visual);
  const QString pluginId = visual->PluginRef->ID;

  TViewFixture f;
  const QRect rect(0, 0, 320, 480);
  auto box = TRoleFactory::Create(1001, f.view, rect);
  box->SetName("box");
  // Role 20000 with the component's ID creates a plug-in control. It goes inside box, so
  // registration has to look below the top level.
  auto nested = TRoleFactory::Create(20000, f.view, rect, visual->ID);
  nested->SetName("gaugeIn");
  static_cast<TContainerControl *>(box.get())->AddChild(std::move(nested));
  f.view->AddControl(std::move(box));
  // Only modified views are written by SaveViewFiles, so the view is marked before the save.
  f.view->SetIsModified(true);

  f.app.SaveViewFiles();
  const QByteArray project = f.app.BuildProjectBytes();
  EXPECT_EQ(f.app.IncludedAppPlugins, QStringList({pluginId}));
  // BuildProjectBytes, called after the save, already lists the plug-in ID in a CDATA section.
  EXPECT_TRUE(project.contains("<![CDATA[" + pluginId.toUtf8() + "]]>"))
      << "the same save lists the plug-in";

  // An orphan (component not installed) round-trips and adds nothing.
  Mavorin::Shared::AppPluginsModule = nullptr;
  TViewFixture g;
  const QByteArray orphan =
      "<Control Role=\"20000\"><ID>0a1b2c3d4e5f061728394a5b</ID><Name>gauge1</Name>"
      "<Properties><Value><![CDATA[42]]></Value></Properties><Events /><Languages /></Control>";
  // With no plug-in module, a control whose component cannot be found still loads without a
  // problem. Its ID and property values are kept as they were read.
  EXPECT_TRUE(g.Load(View(orphan)).isEmpty());
  ASSERT_EQ(g.view->Controls().size(), 1u);
  g.view->SaveToXML();
  // An orphan registers no plug-in.
  EXPECT_TRUE(g.app.IncludedAppPlugins.isEmpty());
  const QByteArray saved = ReadBytes(g.view->ViewFilePath());
  EXPECT_TRUE(saved.contains("<ID>0a1b2c3d4e5f061728394a5b</ID>"));
  EXPECT_TRUE(saved.contains("<![CDATA[42]]>"));
}

// The plug-ins of the controls placed directly on the surface of a modified view reach
// IncludedAppPlugins and the Plugins element of the same save; an unmodified view is not written
// and registers nothing.
TEST(ViewFile, TopLevelPluginControlsOfModifiedViewsAreListedInTheSameSave) {
  Mavorin::Shared::TAppPluginsModule plugins(Mavorin::Test::FixturePath("plugins/tree"));
  // Clears the global pointer when the test ends, including when an ASSERT returns early.
  struct TRegistry {
    explicit TRegistry(Mavorin::Shared::TAppPluginsModule *m) {
      Mavorin::Shared::AppPluginsModule = m;
    }
    ~TRegistry() { Mavorin::Shared::AppPluginsModule = nullptr; }
  } registry(&plugins);
  const Mavorin::Shared::TAppPluginComponent *visual = nullptr, *nonVisual = nullptr;
  for (const auto &plugin : plugins.Plugins)
    for (const auto &component : plugin->Components) {
      // The first visual and the first non-visual component may belong to the same plug-in. The
      // expected list below allows for that.
      if (component->IsVisual && !visual)
        visual = component.get();
      if (!component->IsVisual && !nonVisual)
        nonVisual = component.get();
    }
  ASSERT_TRUE(visual && nonVisual);
  const QString nonVisualPlugin = nonVisual->PluginRef->ID;
  const QString visualPlugin = visual->PluginRef->ID;

  TViewFixture f;
  const QRect rect(0, 0, 320, 480);
  // Role 20001 with the non-visual component's ID is placed directly on the main view, which is
  // then marked modified.
  auto ticker = TRoleFactory::Create(20001, f.view, rect, nonVisual->ID);
  ticker->SetName("ticker");
  f.view->AddControl(std::move(ticker));
  f.view->SetIsModified(true);
  // A second view in the same app holds the visual plug-in control but is left unmodified.
  f.app.ViewsList.push_back(
      std::make_unique<TViewDesigner>(&f.app, "other", 320, 480, false, false));
  TViewDesigner *other = f.app.ViewsList.back().get();
  auto dial = TRoleFactory::Create(20000, other, rect, visual->ID);
  dial->SetName("dial");
  other->AddControl(std::move(dial));

  f.app.SaveViewFiles();
  const QByteArray project = f.app.BuildProjectBytes();
  EXPECT_EQ(f.app.IncludedAppPlugins, QStringList({nonVisualPlugin}));
  EXPECT_TRUE(project.contains("<![CDATA[" + nonVisualPlugin.toUtf8() + "]]>"));
  // The unmodified view was not written, and its plug-in was not registered.
  EXPECT_FALSE(QFile::exists(other->ViewFilePath()));

  // Once the second view is marked modified, the next save adds its plug-in after the one already
  // listed.
  other->SetIsModified(true);
  f.app.SaveViewFiles();
  QStringList expected({nonVisualPlugin});
  if (visualPlugin != nonVisualPlugin)
    expected.append(visualPlugin);
  EXPECT_EQ(f.app.IncludedAppPlugins, expected) << "each plug-in once, in the order met";
}

TEST(ViewFile, ControlsWriteTheTranslationsOfTheirOwnApp) {
  // Adds a language to one app's translation list, using the code as its name as well.
  auto addLanguage = [](TAppData &app, const char *code) {
    auto l = std::make_unique<TAppTranslationLanguage>();
    l->Code = code;
    l->Name = code;
    app.Translations.Languages.push_back(std::move(l));
  };
  // Two separate apps. "fr" exists only in `a`, and "de" only in `b`.
  TViewFixture a, b;
  addLanguage(a.app, "fr");
  addLanguage(b.app, "de");
  auto label = TRoleFactory::Create(1010, b.view, QRect(0, 0, 320, 480));
  label->SetName("lbl");
  // The label belongs to `b`'s view but holds texts for both codes.
  label->SetLanguageProperty("de", "text", "Hallo");
  label->SetLanguageProperty("fr", "text", "Bonjour");
  b.view->AddControl(std::move(label));
  b.view->SaveToXML();
  const QByteArray saved = ReadBytes(b.view->ViewFilePath());
  EXPECT_TRUE(saved.contains("Code=\"de\""));
  // Only languages of the control's own app are written, so the "fr" text is left out even though
  // the label holds it.
  EXPECT_FALSE(saved.contains("Code=\"fr\""));
}

TEST(ViewFile, EveryViewEventRoundTripsUnderItsElement) {
  for (const auto &event : TViewDesigner::ViewEvents()) {
    SCOPED_TRACE(event.Element);
    // A frame view (first flag true), which still writes every event.
    TViewFixture f(true, false);
    // The value mixes CRLF and LF line ends and contains "]]>", which cannot sit inside a single
    // CDATA section. An exact match after reading back shows all of it survives.
    f.view->*event.Member = QStringLiteral("a();\r\nb(']]>');\n");
    pugi::xml_document doc;
    ASSERT_TRUE(Xml::ParseBytes(doc, f.view->BuildViewBytes()));
    EXPECT_TRUE(doc.document_element().child("View").child(event.Element));
    f.view->SaveToXML();
    // A fresh frame designer of the same app and name reads the saved file.
    TViewDesigner back(&f.app, "main", 1, 1, true, false);
    ASSERT_TRUE(back.LoadFromXML(true));
    EXPECT_EQ(back.*event.Member, f.view->*event.Member);
    // Every other event stays empty, so each element is read into its own member and no other.
    for (const auto &other : TViewDesigner::ViewEvents()) {
      if (other.Member != event.Member) {
        EXPECT_TRUE((back.*other.Member).isEmpty()) << other.Element;
      }
    }
  }
}
