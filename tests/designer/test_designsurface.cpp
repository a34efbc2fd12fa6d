// The design surface's behaviour: hit-testing on the model, selection with the same-parent rule,
// moving and resizing with the veto, keyboard steps, snapping, the range job, alignment,
// z-order and save order, the extent, and the order of its signals.
#include "surfacefixture.h"

#include "controls/controlbase.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <pugixml.hpp>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Mavorin::Designtime;
using namespace Mavorin::Test;

namespace {

// push1 (10,10 100x30) and label1 (60,20 100x30, above push1); box1 (50,100 200x200) holding
// text1 (10,10 80x30) and box2 (20,60 150x120), box2 holding check1 (10,10 100x20) and text2
// (140,100 50x50, mostly outside box2); frame1 (300,10 80x80); timer1 (10,400 120x40).
struct TFixture {
  TTestView view;
  TDesignControl *push1, *label1, *box1, *text1, *box2, *check1, *text2, *frame1, *timer1;
  TFixture() {
    push1 = view.Add(3001, "push1", {10, 10, 100, 30});
    label1 = view.Add(1010, "label1", {60, 20, 100, 30});
    box1 = view.Add(1001, "box1", {50, 100, 200, 200});
    text1 = view.Add(4001, "text1", {10, 10, 80, 30}, box1);
    box2 = view.Add(1001, "box2", {20, 60, 150, 120}, box1);
    check1 = view.Add(5005, "check1", {10, 10, 100, 20}, box2);
    text2 = view.Add(4001, "text2", {140, 100, 50, 50}, box2);
    frame1 = view.Add(1002, "frame1", {300, 10, 80, 80});
    timer1 = view.Add(6002, "timer1", {10, 400, 120, 40});
  }
};

// The lock rule of the view designer: a single locked control neither moves nor resizes.
bool LockVeto(const QList<TDesignControl *> &controls, const QList<QRect> &) {
  return !(controls.size() == 1 && controls.first()->Locked());
}

} // namespace

TEST(DesignSurface, HitTestingFindsTheDeepestControlAboveTheOthers) {
  TFixture f;
  TDesignSurface surface(&f.view);
  const struct {
    QPoint point;
    const char *expected;
  } cases[] = {
      {{15, 15}, "push1"},   // push1 alone
      {{70, 25}, "label1"},  // push1 and label1 overlap: the later one lies above
      {{55, 105}, "box1"},   // box1's own area
      {{65, 115}, "text1"},  // a child, through box1's offset
      {{75, 165}, "box2"},   // nested container
      {{85, 175}, "check1"}, // two levels down
      {{240, 270}, "box1"},  // text2 sticks out of box2 here: clipped, box1 is hit
      {{215, 265}, "text2"}, // the part of text2 inside box2
      {{310, 20}, "frame1"},
      {{20, 410}, "timer1"}, // non-visual controls are on the surface too
      {{260, 150}, nullptr}, // empty view area
      {{600, 600}, nullptr}, // outside the view area
  };
  for (const auto &c : cases) {
    TDesignControl *hit = surface.ControlAt(c.point);
    EXPECT_EQ(hit ? hit->Name() : QString(), QString(c.expected ? c.expected : ""))
        << c.point.x() << "," << c.point.y();
  }
  EXPECT_EQ(TDesignSurface::AbsoluteRect(*f.check1), QRect(80, 170, 100, 20));
  EXPECT_EQ(TDesignSurface::MapToParent(f.box2, {85, 175}), QPoint(15, 15));
  EXPECT_EQ(TDesignSurface::MapToParent(nullptr, {85, 175}), QPoint(85, 175));
}

TEST(DesignSurface, ClickShiftClickAndViewSelection) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  QSignalSpy changed(&s, &TDesignSurface::SelectionChanged);

  h.Click({15, 15});
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1"}));
  h.Click({310, 20}, Qt::ShiftModifier);
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1", "frame1"})) << "selection order kept";
  // A control of another parent cannot join: it is selected alone.
  h.Click({65, 115}, Qt::ShiftModifier);
  EXPECT_EQ(Names(s.Selection()), QStringList({"text1"}));
  h.Click({75, 165}, Qt::ShiftModifier); // box2: same parent as text1
  EXPECT_EQ(Names(s.Selection()), QStringList({"text1", "box2"}));
  h.Click({65, 115}, Qt::ShiftModifier); // shift-click on a selected control takes it out
  EXPECT_EQ(Names(s.Selection()), QStringList({"box2"}));
  // A plain click on a member of a multiple selection keeps the selection (to drag it).
  h.Click({15, 15});
  h.Click({310, 20}, Qt::ShiftModifier);
  h.Click({15, 15});
  EXPECT_EQ(s.Selection().size(), 2);

  h.Click({260, 150}); // empty view area: nothing selected, the view is
  EXPECT_TRUE(s.Selection().isEmpty());
  EXPECT_TRUE(s.IsViewSelected());
  h.Click({600, 300}); // outside the view area: neither
  EXPECT_TRUE(s.Selection().isEmpty());
  EXPECT_FALSE(s.IsViewSelected());
  h.Click({15, 15});
  EXPECT_FALSE(s.IsViewSelected());
  EXPECT_EQ(changed.count(), 10);

  // The programmatic forms keep the same rule.
  s.SetSelection({f.push1, f.check1, f.frame1, f.push1});
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1", "frame1"}));
  s.SelectControl(f.check1, true);
  EXPECT_EQ(Names(s.Selection()), QStringList({"check1"}));
}

TEST(DesignSurface, BandSelectsWithinOneParent) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;

  h.Drag({5, 5}, {130, 45}); // touches push1 and label1
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1", "label1"}));
  // A band over box1 and its children takes only the top-level box1.
  h.Drag({5, 95}, {100, 150});
  EXPECT_EQ(Names(s.Selection()), QStringList({"box1"}));
  // Shift adds to the selection of the same parent.
  h.Drag({290, 5}, {320, 30}, Qt::ShiftModifier);
  EXPECT_EQ(Names(s.Selection()), QStringList({"box1", "frame1"}));
  // Ctrl starts a band inside the container under the pointer: its children only.
  h.Drag({55, 105}, {150, 165}, Qt::ControlModifier);
  EXPECT_EQ(Names(s.Selection()), QStringList({"text1", "box2"}));
  h.Drag({90, 200}, {85, 185}, Qt::ControlModifier); // inside box2
  EXPECT_EQ(Names(s.Selection()), QStringList({"check1"}));
  // A band over nothing clears the selection; inside the view area the view is selected.
  h.Drag({260, 320}, {280, 380});
  EXPECT_TRUE(s.Selection().isEmpty());
  EXPECT_TRUE(s.IsViewSelected());
  // Dragging up and left works as well.
  h.Drag({170, 55}, {5, 5});
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1", "label1"}));
}

TEST(DesignSurface, MoveAndResizeTheSelectionWithTheVeto) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  QList<QList<QRect>> asked;
  s.SetOnMoveSelection([&](const QList<TDesignControl *> &c, const QList<QRect> &r) {
    asked.append(r);
    return LockVeto(c, r);
  });
  s.SetOnResizeSelection(LockVeto);
  QSignalSpy moved(&s, &TDesignSurface::SelectionMoved);
  QSignalSpy resized(&s, &TDesignSurface::SelectionResized);

  // Two controls move together by the drag of one of them.
  h.Click({320, 30});
  h.Click({15, 15}, Qt::ShiftModifier);
  h.Drag({15, 15}, {35, 30});
  EXPECT_EQ(RectOf(f.frame1), QRect(320, 25, 80, 80));
  EXPECT_EQ(RectOf(f.push1), QRect(30, 25, 100, 30));
  EXPECT_EQ(moved.count(), 1) << "one signal at the release";
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.last(), QList<QRect>({QRect(320, 25, 80, 80), QRect(30, 25, 100, 30)}))
      << "the veto sees the new rectangles in selection order";

  // A single locked control is refused; locked with an unlocked one, both move.
  f.push1->SetLocked(true);
  s.SelectControl(f.push1);
  h.Drag({35, 30}, {55, 50});
  EXPECT_EQ(RectOf(f.push1), QRect(30, 25, 100, 30));
  EXPECT_EQ(moved.count(), 1);
  h.Click({330, 30}, Qt::ShiftModifier);
  h.Drag({35, 30}, {45, 40});
  EXPECT_EQ(RectOf(f.push1), QRect(40, 35, 100, 30));
  EXPECT_EQ(RectOf(f.frame1), QRect(330, 35, 80, 80));
  EXPECT_EQ(moved.count(), 2);

  // The bottom-right handle of one control resizes the whole selection.
  h.Drag({140, 65}, {150, 70}); // push1's bottom-right corner is (140, 65)
  EXPECT_EQ(RectOf(f.push1), QRect(40, 35, 110, 35));
  EXPECT_EQ(RectOf(f.frame1), QRect(330, 35, 90, 85));
  EXPECT_EQ(resized.count(), 1);
  // The left handle past the right edge leaves a control one pixel wide, right edge in place.
  h.Drag({40, 52}, {400, 52});
  EXPECT_EQ(RectOf(f.push1), QRect(149, 35, 1, 35));
  EXPECT_EQ(RectOf(f.frame1), QRect(419, 35, 1, 85));

  // The single locked control does not resize either.
  s.SelectControl(f.push1);
  h.Drag({150, 70}, {170, 90});
  EXPECT_EQ(RectOf(f.push1), QRect(149, 35, 1, 35));
  EXPECT_EQ(resized.count(), 2);

  // A press without a drag past the threshold moves nothing.
  f.push1->SetLocked(false);
  h.Drag({149, 50}, {150, 51});
  EXPECT_EQ(RectOf(f.push1), QRect(149, 35, 1, 35));
}

TEST(DesignSurface, KeyboardMovesAndResizes) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  bool allow = true;
  s.SetOnMoveSelection([&](auto &, auto &) { return allow; });
  s.SetOnResizeSelection([&](auto &, auto &) { return allow; });
  QSignalSpy moved(&s, &TDesignSurface::SelectionMoved);
  QSignalSpy resized(&s, &TDesignSurface::SelectionResized);

  s.SetSelection({f.text1, f.box2});
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    QRect text1, box2;
  } steps[] = {
      {Qt::Key_Right, Qt::NoModifier, {11, 10, 80, 30}, {21, 60, 150, 120}},
      {Qt::Key_Down, Qt::NoModifier, {11, 11, 80, 30}, {21, 61, 150, 120}},
      {Qt::Key_Left, Qt::NoModifier, {10, 11, 80, 30}, {20, 61, 150, 120}},
      {Qt::Key_Up, Qt::NoModifier, {10, 10, 80, 30}, {20, 60, 150, 120}},
      {Qt::Key_Right, Qt::ShiftModifier, {10, 10, 81, 30}, {20, 60, 151, 120}},
      {Qt::Key_Down, Qt::ShiftModifier, {10, 10, 81, 31}, {20, 60, 151, 121}},
      {Qt::Key_Left, Qt::ShiftModifier, {10, 10, 80, 31}, {20, 60, 150, 121}},
      {Qt::Key_Up, Qt::ShiftModifier, {10, 10, 80, 30}, {20, 60, 150, 120}},
      // Ctrl and Alt arrows belong to others.
      {Qt::Key_Right, Qt::ControlModifier, {10, 10, 80, 30}, {20, 60, 150, 120}},
      {Qt::Key_Right, Qt::AltModifier, {10, 10, 80, 30}, {20, 60, 150, 120}},
  };
  for (const auto &st : steps) {
    h.Key(st.key, st.mods);
    EXPECT_EQ(RectOf(f.text1), st.text1) << st.key << " " << st.mods;
    EXPECT_EQ(RectOf(f.box2), st.box2) << st.key << " " << st.mods;
  }
  EXPECT_EQ(moved.count(), 4);
  EXPECT_EQ(resized.count(), 4);

  allow = false;
  h.Key(Qt::Key_Right);
  h.Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(RectOf(f.text1), QRect(10, 10, 80, 30));
  EXPECT_EQ(moved.count(), 4);
  EXPECT_EQ(resized.count(), 4);

  // Shift+Up on a control one pixel high keeps it one pixel high.
  allow = true;
  f.check1->SetHeight(1);
  s.SelectControl(f.check1);
  h.Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(f.check1->Height(), 1);
  EXPECT_EQ(resized.count(), 4);

  h.Key(Qt::Key_Escape);
  EXPECT_TRUE(s.Selection().isEmpty());
  h.Key(Qt::Key_Right); // nothing selected: nothing moves, nothing fails
  EXPECT_EQ(moved.count(), 4);
}

TEST(DesignSurface, SnapAppliesToMovesAndResizesButNotToTheInsertionPoint) {
  TFixture f;
  TSurfaceHarness h(f.view, /*snap*/ true);
  TDesignSurface &s = h.surface;

  // push1 at (10,10): a drag of (5,1) puts its corner on the nearest grid point (16,8).
  h.Drag({15, 15}, {20, 16});
  EXPECT_EQ(RectOf(f.push1).topLeft(), QPoint(16, 8));
  // A straight horizontal drag leaves an off-grid top where it is.
  f.push1->SetTop(13);
  h.Drag({20, 20}, {44, 20});
  EXPECT_EQ(RectOf(f.push1).topLeft(), QPoint(40, 13));
  f.push1->SetBounds(16, 8, f.push1->Width(), f.push1->Height());
  // The right edge snaps: 116 + 7 = 123 -> 120.
  h.Drag({116, 23}, {123, 23}); // the right handle
  EXPECT_EQ(RectOf(f.push1), QRect(16, 8, 104, 30));
  // A child snaps where it is painted: text1 at (60,110) on the surface, moved by (3,3) to
  // (63,113) -> (64,112) on the surface, (14,12) in box1.
  h.Drag({65, 115}, {68, 118});
  EXPECT_EQ(RectOf(f.text1).topLeft(), QPoint(14, 12));
  // The keyboard moves by exact pixels.
  h.Key(Qt::Key_Right);
  EXPECT_EQ(RectOf(f.text1).topLeft(), QPoint(15, 12));

  // Off the grid: the drag is taken as it is.
  s.SetGrid(true, false, 8, 8);
  h.Drag({100, 127}, {103, 131});
  EXPECT_EQ(RectOf(f.text1).topLeft(), QPoint(18, 16));

  // The range job reports the press point as it is, even with snapping.
  s.SetGrid(true, true, 8, 8);
  QSignalSpy insert(&s, &TDesignSurface::InsertionRequested);
  s.ArmInsertion();
  h.Click({13, 23});
  ASSERT_EQ(insert.count(), 1);
  EXPECT_EQ(insert.first().first().toRect(), QRect(13, 23, 0, 0));
}

TEST(DesignSurface, RangeJobDrawsTheBandAndReportsIt) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  QSignalSpy insert(&s, &TDesignSurface::InsertionRequested);
  QSignalSpy changed(&s, &TDesignSurface::SelectionChanged);
  s.SelectControl(f.box1);
  changed.clear();

  s.ArmInsertion();
  EXPECT_TRUE(s.IsInsertionArmed());
  // Dragged left and up, starting on a control: a normalised rectangle; the press selects the
  // control under it alone (the insertion target), nothing is moved.
  h.Drag({100, 160}, {40, 130});
  ASSERT_EQ(insert.count(), 1);
  EXPECT_EQ(insert.first().first().toRect(), QRect(40, 130, 60, 30));
  EXPECT_EQ(RectOf(f.box1), QRect(50, 100, 200, 200));
  EXPECT_EQ(Names(s.Selection()), QStringList({"box2"}));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(s.IsInsertionArmed()) << "the release disarms";

  // The point inside a nested container is mapped through every parent.
  EXPECT_EQ(TDesignSurface::MapToParent(f.box2, QPoint(100, 190)), QPoint(30, 30));

  // Disarmed, the same drag moves box1.
  h.Drag({230, 120}, {240, 130});
  EXPECT_EQ(RectOf(f.box1), QRect(60, 110, 200, 200));
  EXPECT_EQ(insert.count(), 1);

  s.ArmInsertion();
  s.DisarmInsertion();
  h.Click({270, 330});
  EXPECT_EQ(insert.count(), 1);
}

TEST(DesignSurface, AlignmentTable) {
  using A = TAlignCommand;
  const struct {
    A command;
    QRect a, b, c; // b is the reference (selected first)
  } cases[] = {
      {A::Lefts, {100, 10, 50, 20}, {100, 40, 80, 30}, {100, 100, 20, 60}},
      {A::Rights, {130, 10, 50, 20}, {100, 40, 80, 30}, {160, 100, 20, 60}},
      {A::Tops, {10, 40, 50, 20}, {100, 40, 80, 30}, {30, 40, 20, 60}},
      {A::Bottoms, {10, 50, 50, 20}, {100, 40, 80, 30}, {30, 10, 20, 60}},
      {A::HorizontalCentres, {115, 10, 50, 20}, {100, 40, 80, 30}, {130, 100, 20, 60}},
      {A::VerticalCentres, {10, 45, 50, 20}, {100, 40, 80, 30}, {30, 25, 20, 60}},
      {A::SameWidth, {10, 10, 80, 20}, {100, 40, 80, 30}, {30, 100, 80, 60}},
      {A::SameHeight, {10, 10, 50, 30}, {100, 40, 80, 30}, {30, 100, 20, 30}},
      {A::SameSize, {10, 10, 80, 30}, {100, 40, 80, 30}, {30, 100, 80, 30}},
      {A::ToGrid, {8, 8, 50, 20}, {104, 40, 80, 30}, {32, 104, 20, 60}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.command));
    TTestView view;
    TDesignControl *a = view.Add(3001, "a", {10, 10, 50, 20});
    TDesignControl *b = view.Add(3001, "b", {100, 40, 80, 30});
    TDesignControl *c = view.Add(3001, "c", {30, 100, 20, 60});
    TDesignSurface s(&view);
    s.SetSettings(PlainSettings());
    QSignalSpy moved(&s, &TDesignSurface::SelectionMoved);
    QSignalSpy resized(&s, &TDesignSurface::SelectionResized);
    s.SetSelection({b, a, c});
    EXPECT_TRUE(s.AlignSelection(tc.command));
    EXPECT_EQ(RectOf(a), tc.a);
    EXPECT_EQ(RectOf(b), tc.b);
    EXPECT_EQ(RectOf(c), tc.c);
    const bool sizing = tc.command == A::SameWidth || tc.command == A::SameHeight ||
                        tc.command == A::SameSize;
    EXPECT_EQ(moved.count(), sizing ? 0 : 1);
    EXPECT_EQ(resized.count(), sizing ? 1 : 0);
  }

  // One control: only align to grid; a veto stops any of them; a child aligns to the grid
  // where it is painted.
  TFixture f;
  TDesignSurface s(&f.view);
  s.SetSettings(PlainSettings());
  s.SelectControl(f.push1);
  EXPECT_FALSE(s.AlignSelection(A::Lefts));
  EXPECT_TRUE(s.AlignSelection(A::ToGrid));
  EXPECT_EQ(RectOf(f.push1).topLeft(), QPoint(8, 8));
  s.SetSelection({f.push1, f.frame1});
  s.SetOnMoveSelection([](auto &, auto &) { return false; });
  EXPECT_FALSE(s.AlignSelection(A::Tops));
  EXPECT_EQ(f.frame1->Top(), 10);
  s.SetOnMoveSelection({});
  f.check1->SetBounds(13, 13, 100, 20); // (83, 173) on the surface
  s.SelectControl(f.check1);
  EXPECT_TRUE(s.AlignSelection(A::ToGrid));
  EXPECT_EQ(TDesignSurface::AbsoluteRect(*f.check1).topLeft(), QPoint(80, 176));
}

TEST(DesignSurface, ZOrderCommandsChangeHitTestingAndSaveOrder) {
  TFixture f;
  TDesignSurface s(&f.view);
  auto savedNames = [&](const char *xpath) {
    pugi::xml_document doc;
    const QByteArray bytes = f.view.BuildViewBytes();
    doc.load_buffer(bytes.constData(), bytes.size());
    QStringList names;
    for (const auto &n : doc.select_nodes(xpath))
      names.append(QString::fromUtf8(n.node().child_value()));
    return names;
  };
  const char *top = "/Mavorin/View/Controls/Control/Name";
  const char *inBox1 = "/Mavorin/View/Controls/Control[Name='box1']/Controls/Control/Name";
  EXPECT_EQ(savedNames(top),
            QStringList({"push1", "label1", "box1", "frame1", "timer1"}));

  s.SelectControl(f.label1);
  EXPECT_TRUE(s.SendToBack());
  EXPECT_EQ(s.ControlAt({70, 25}), f.push1);
  EXPECT_EQ(savedNames(top), QStringList({"label1", "push1", "box1", "frame1", "timer1"}));
  EXPECT_TRUE(s.BringToFront());
  EXPECT_EQ(s.ControlAt({70, 25}), f.label1);
  EXPECT_EQ(savedNames(top), QStringList({"push1", "box1", "frame1", "timer1", "label1"}));

  // Inside a container.
  EXPECT_EQ(savedNames(inBox1), QStringList({"text1", "box2"}));
  s.SelectControl(f.text1);
  EXPECT_TRUE(s.BringToFront());
  EXPECT_EQ(savedNames(inBox1), QStringList({"box2", "text1"}));

  // Two selected: no z-order command.
  s.SetSelection({f.push1, f.frame1});
  EXPECT_FALSE(s.BringToFront());

  // The model's own moves: clamped indexes, strangers refused.
  EXPECT_TRUE(f.view.MoveControl(f.timer1, 99));
  EXPECT_EQ(f.view.Controls().back().get(), f.timer1);
  EXPECT_TRUE(f.view.MoveControl(f.timer1, -5));
  EXPECT_EQ(f.view.Controls().front().get(), f.timer1);
  EXPECT_TRUE(f.view.MoveControl(f.frame1, 2));
  EXPECT_EQ(f.view.Controls()[2].get(), f.frame1);
  EXPECT_FALSE(f.view.MoveControl(f.text1, 0)) << "not a top-level control";
  auto *box2 = static_cast<TContainerControl *>(f.box2);
  EXPECT_FALSE(box2->MoveControl(f.text1, 0));
  EXPECT_TRUE(box2->MoveControl(f.text2, 0));
  EXPECT_EQ(box2->Children().front().get(), f.text2);
}

TEST(DesignSurface, ExtentCoversEveryControl) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  EXPECT_EQ(s.SurfaceRect().topLeft(), QPoint(0, 0));
  EXPECT_GE(s.SurfaceRect().width(), TDesignSurface::MinimumExtent);
  EXPECT_GE(s.SurfaceRect().height(), TDesignSurface::MinimumExtent);

  // An edit elsewhere (the inspector) moves a control far away and notifies the surface.
  f.push1->SetBounds(3500, 200, 80, 80);
  f.push1->RenderHtml();
  EXPECT_TRUE(s.SurfaceRect().contains(TDesignSurface::AbsoluteRect(*f.push1)));

  // A control left of and above the view area can still be reached and picked.
  f.frame1->SetBounds(-120, -60, 100, 30);
  s.ModelChanged();
  EXPECT_TRUE(s.SurfaceRect().contains(TDesignSurface::AbsoluteRect(*f.frame1)));
  h.Click({-100, -50});
  EXPECT_EQ(Names(s.Selection()), QStringList({"frame1"}));
  h.Drag({-100, -50}, {-90, -40});
  EXPECT_EQ(RectOf(f.frame1).topLeft(), QPoint(-110, -50));
  EXPECT_EQ(s.DesignPoint(s.CanvasPoint({7, 9})), QPoint(7, 9));
}

// Tab and Shift+Tab on the canvas, with a control selected, in a window that has another field to
// take the focus: the surface stays scrolled where it was, so the view stays in sight and an
// insertion clicked at a place of the screen lands on the design point seen there.
TEST(DesignSurface, TabKeysLeaveTheScrollWhereItIs) {
  for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier),
                                           Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    SCOPED_TRACE(mods == Qt::NoModifier ? "Tab" : "Shift+Tab");
    TFixture f;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    layout->addWidget(field);
    auto *s = new TDesignSurface(&f.view, &window);
    f.view.Surface = s;
    s->SetSettings(PlainSettings());
    layout->addWidget(s, 1);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kHangGuardMs));
    QWidget *canvas = s->Canvas();
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), canvas);

    s->SelectControl(f.push1);
    const int h0 = s->horizontalScrollBar()->value();
    const int v0 = s->verticalScrollBar()->value();
    ASSERT_GT(s->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(s->verticalScrollBar()->maximum(), 0);
    // Where the design point (120, 200) shows in the viewport before the key.
    const QPoint designPoint(120, 200);
    const QPoint seen = canvas->mapTo(s->viewport(), s->CanvasPoint(designPoint));

    QTest::keyClick(canvas, Qt::Key_Tab, mods);
    EXPECT_EQ(s->horizontalScrollBar()->value(), h0);
    EXPECT_EQ(s->verticalScrollBar()->value(), v0);
    EXPECT_NE(QApplication::focusWidget(), canvas) << "the focus moves on";
    EXPECT_EQ(Names(s->Selection()), QStringList({"push1"}));

    QSignalSpy insert(s, &TDesignSurface::InsertionRequested);
    s->ArmInsertion();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      canvas->mapFrom(s->viewport(), seen));
    ASSERT_EQ(insert.count(), 1);
    EXPECT_EQ(insert.first().first().toRect().topLeft(), designPoint);
    f.view.Surface = nullptr;
  }
}

TEST(DesignSurface, SignalsFollowThePressTimeSelection) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  QStringList log;
  QObject::connect(&s, &TDesignSurface::SelectionChanged,
                   [&] { log << "selection:" + Names(s.Selection()).join(","); });
  QObject::connect(&s, &TDesignSurface::ContextMenuRequested, [&](const QPoint &, const QPoint &p) {
    log << QString("menu:%1,%2:%3").arg(p.x()).arg(p.y()).arg(Names(s.Selection()).join(","));
  });
  QObject::connect(&s, &TDesignSurface::DoubleClicked, [&](TDesignControl *c, const QPoint &) {
    log << "double:" + (c ? c->Name() : QString("view")) + ":" + Names(s.Selection()).join(",");
  });
  QObject::connect(&s, &TDesignSurface::GestureEnded, [&](const QPoint &p, bool atPoint) {
    log << (atPoint ? QString("ended:%1,%2").arg(p.x()).arg(p.y()) : QString("ended"));
  });

  // A right click on an unselected control selects it and ends its gesture (the panels follow)
  // before the menu is asked for; the menu takes the release.
  h.Click({310, 20}, Qt::NoModifier, Qt::RightButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, h.At({310, 20}),
                         h.Canvas()->mapToGlobal(h.At({310, 20})));
  QApplication::sendEvent(h.Canvas(), &menu);
  EXPECT_EQ(log, (QStringList{"selection:frame1", "ended:310,20", "menu:310,20:frame1"}));
  // A right click on a member of a multiple selection keeps it.
  s.SetSelection({f.push1, f.frame1});
  log.clear();
  h.Click({15, 15}, Qt::NoModifier, Qt::RightButton);
  EXPECT_TRUE(log.filter("selection:").isEmpty());

  log.clear();
  QTest::mouseDClick(h.Canvas(), Qt::LeftButton, Qt::NoModifier, h.At({85, 175}));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.last(), "double:check1:check1");
  log.clear();
  QTest::mouseDClick(h.Canvas(), Qt::LeftButton, Qt::NoModifier, h.At({260, 150}));
  EXPECT_EQ(log.last(), "double:view:");
  EXPECT_TRUE(s.IsViewSelected());

  // The release that ends a double click is swallowed (what the window system sends: press,
  // release, double click, release), and only that one.
  log.clear();
  const QPoint at = h.At({85, 175});
  QTest::mousePress(h.Canvas(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(h.Canvas(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(h.Canvas(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(h.Canvas(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(log.filter(QRegularExpression("^(ended|double)")),
            (QStringList{"ended:85,175", "ended:85,175", "double:check1:check1"}));
  log.clear();
  h.Click({15, 15});
  EXPECT_EQ(log.last(), "ended:15,15");
  EXPECT_EQ(Names(s.Selection()), QStringList{"push1"});
  // A double click whose release went elsewhere leaves the next click whole.
  log.clear();
  QTest::mouseDClick(h.Canvas(), Qt::LeftButton, Qt::NoModifier, at);
  h.Click({15, 15});
  EXPECT_EQ(log.filter(QRegularExpression("^(ended|double)")),
            (QStringList{"ended:85,175", "double:check1:check1", "ended:15,15"}));

  // The keys the surface handles end a gesture too, without a point.
  log.clear();
  QTest::keyClick(h.Canvas(), Qt::Key_Right);
  QTest::keyClick(h.Canvas(), Qt::Key_Escape);
  EXPECT_EQ(log, (QStringList{"ended", "selection:", "ended"}));
  QTest::keyClick(h.Canvas(), Qt::Key_Escape);
  EXPECT_EQ(log.size(), 3) << "nothing to let go of";
}

TEST(DesignSurface, RemovedControlsLeaveTheSelection) {
  TFixture f;
  TDesignSurface s(&f.view);
  QSignalSpy changed(&s, &TDesignSurface::SelectionChanged);
  s.SetSelection({f.check1, f.text2});
  changed.clear();
  s.ControlAboutToBeRemoved(f.box1); // the grandparent goes
  EXPECT_TRUE(s.Selection().isEmpty());
  EXPECT_EQ(changed.count(), 1);
  auto gone = f.view.RemoveControl(f.box1);
  gone.reset();

  // A control taken out without notice is dropped at the next edit instead of being used.
  s.SetSelection({f.push1, f.label1});
  auto taken = f.view.RemoveControl(f.label1);
  EXPECT_TRUE(s.MoveSelectionBy(1, 0));
  EXPECT_EQ(Names(s.Selection()), QStringList({"push1"}));
  EXPECT_EQ(f.push1->Left(), 11);
}

TEST(DesignSurface, AControlLeavingTheModelMidDragLetsGoOfEveryHandle) {
  TFixture f;
  TSurfaceHarness h(f.view);
  TDesignSurface &s = h.surface;
  s.Render(); // every control painted once
  // check1 is grabbed and moving when the model takes its grandparent away.
  h.Drag({85, 175}, {95, 185}, Qt::NoModifier, false);
  ASSERT_EQ(Names(s.Selection()), QStringList{"check1"});
  EXPECT_EQ(f.check1->Left(), 20);
  f.view.Structure = 0;
  auto gone = f.view.RemoveControl(f.box1); // the view announces it; the surface hears it
  gone.reset();
  EXPECT_TRUE(s.Selection().isEmpty());
  // The drag is over: the pointer moves and releases without touching what went.
  QTest::mouseMove(h.Canvas(), h.At({120, 200}));
  QTest::mouseRelease(h.Canvas(), Qt::LeftButton, Qt::NoModifier, h.At({120, 200}));
  EXPECT_EQ(s.ControlAt({85, 175}), nullptr);
  s.Render();
  EXPECT_EQ(f.view.Structure, 1) << "one announcement for the container and what it held";
}
