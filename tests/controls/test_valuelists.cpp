// The value lists of the styles and views: lines, initial values and the change rule.
#include "controls/valuelists.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Mavorin::Designtime;

namespace {

// One row of the table below: a fresh list made by `make` must have `count` lines, begin with
// `first`, end with `last` and start out holding `initial`.
struct ListCase {
  const char *name;
  std::function<std::unique_ptr<TStringsProperty>()> make;
  int count;
  QString first;
  QString last;
  QString initial;
};

// Each call of the returned factory builds a new list, so every test works on its own value and
// listeners.
template <class T> std::function<std::unique_ptr<TStringsProperty>()> Make() {
  return [] { return std::make_unique<T>(); };
}

// Every initial value is empty except BootstrapSize's "md". In InAnimation, OutAnimation and
// TransitionMode the first line is the empty text itself.
const ListCase kLists[] = {
    {"Resize", Make<TResizeProperty>(), 6, "none", "inherit", ""},
    {"Cursor", Make<TCursorProperty>(), 37, "alias", "initial", ""},
    {"Overflow", Make<TOverflowProperty>(), 6, "visible", "inherit", ""},
    {"FontStyle", Make<TFontStyleProperty>(), 5, "normal", "inherit", ""},
    {"FontWeight", Make<TFontWeightProperty>(), 15, "normal", "inherit", ""},
    {"FontFamily", Make<TFontFamilyProperty>(), 13, "Georgia, serif",
     "\"Lucida Console\", Monaco, monospace", ""},
    {"TextAlign", Make<TTextAlignStyleProperty>(), 6, "left", "inherit", ""},
    {"ObjectFit", Make<TObjectFitStyleProperty>(), 5, "fill", "scale-down", ""},
    {"InAnimation", Make<TInAnimationProperty>(), 44, "", "jello", ""},
    {"OutAnimation", Make<TOutAnimationProperty>(), 53, "", "hinge", ""},
    {"BootstrapSize", Make<TBootstrapSizeProperty>(), 4, "sm", "xl", "md"},
    {"TransitionMode", Make<TTransitionModeProperty>(), 3, "", "in-out", ""},
};

} // namespace

TEST(ValueLists, EveryListHasItsLinesAndInitialValue) {
  for (const ListCase &c : kLists) {
    SCOPED_TRACE(c.name);
    auto list = c.make();
    // ASSERT rather than EXPECT: the checks below index `c.count - 1`, which must not run on a
    // list of another length.
    ASSERT_EQ(list->Count(), c.count);
    EXPECT_EQ((*list)[0], c.first);
    EXPECT_EQ((*list)[c.count - 1], c.last);
    EXPECT_EQ(list->Value(), c.initial);
    // removeDuplicates works on a copy and returns how many entries it dropped, so zero means
    // every line is unique and the list's own lines stay untouched.
    EXPECT_EQ(QStringList(list->Lines()).removeDuplicates(), 0) << "no line twice";
  }
}

// "left" is sent to every list, even those that do not hold it as a line. No initial value in the
// table is "left", so the first SetValue("left") is always a change.
TEST(ValueLists, NotifiesOnlyWhenTheTextChanges) {
  for (const ListCase &c : kLists) {
    SCOPED_TRACE(c.name);
    auto list = c.make();
    int calls = 0;
    TStringsProperty *sender = nullptr;
    list->OnSelectedChange.Add([&](TStringsProperty *s) {
      ++calls;
      sender = s;
    });
    list->SetValue(c.initial); // unchanged
    EXPECT_EQ(calls, 0);
    // For TextAlign this is a line of the list; for the others it is free text, which must notify
    // all the same.
    list->SetValue("left");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, list.get());
    list->SetValue("left");
    EXPECT_EQ(calls, 1);
    list->SetValue("Left"); // comparison is case-sensitive
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list->Value(), "Left");
  }
}

TEST(ValueLists, AcceptsTextOutsideTheLinesAndEmptyText) {
  TCursorProperty cursor;
  int calls = 0;
  cursor.OnSelectedChange.Add([&](TStringsProperty *) { ++calls; });
  // A text that is in none of the lines is still taken, and so is the empty text afterwards; each
  // one counts as a change.
  cursor.SetValue("url(hand.cur), pointer");
  EXPECT_EQ(cursor.Value(), "url(hand.cur), pointer");
  cursor.SetValue("");
  EXPECT_EQ(cursor.Value(), "");
  EXPECT_EQ(calls, 2);

  TBootstrapSizeProperty size; // an owner can append a line (the table's ResponsiveBreak)
  // Add works on this instance only: `other` below still has 4 lines, and a fresh list still has
  // the four built-in ones.
  size.Add("");
  EXPECT_EQ(size.Count(), 5);
  EXPECT_EQ(size[4], "");
  // The lines are shared by every list of the kind: the added line stays with this one.
  TBootstrapSizeProperty other;
  EXPECT_EQ(other.Count(), 4);
  EXPECT_EQ(TBootstrapSizeProperty().Lines(), QStringList({"sm", "md", "lg", "xl"}));
}

TEST(ValueLists, ListsOfOneKindShareLinesButNotValuesOrListeners) {
  TOverflowProperty a, b;
  // The same data pointer means both lists hold one implicitly shared QStringList, not two equal
  // copies.
  EXPECT_EQ(a.Lines().constData(), b.Lines().constData()); // built once, not per list
  int callsA = 0, callsB = 0;
  a.OnSelectedChange.Add([&](TStringsProperty *) { ++callsA; });
  b.OnSelectedChange.Add([&](TStringsProperty *) { ++callsB; });
  a.SetValue("hidden");
  EXPECT_EQ(a.Value(), "hidden");
  EXPECT_EQ(b.Value(), "");
  EXPECT_EQ(callsA, 1);
  EXPECT_EQ(callsB, 0);
}

// TListeners hands out a number from Add and takes it back in Remove. A call goes only to the
// listeners that were registered when the call began.
TEST(ValueLists, ListenersChangedDuringACallCountFromTheNextCall) {
  TListeners<int> none; // a notification nobody listens to
  EXPECT_EQ(none.Count(), 0);
  // Removing a number that was never handed out, on an empty set, must do nothing, and calling an
  // empty set must not fail.
  none.Remove(1);
  none(1);

  TListeners<int> on;
  QStringList heard;
  int late = 0;
  int second = 0;
  // On the call with 1 this listener removes `second` and registers `late`. The expected lists at
  // 133 and 135 show that neither change affects the call in progress.
  const int first = on.Add([&](int v) {
    heard << QStringLiteral("first %1").arg(v);
    if (v == 1) {
      on.Remove(second);
      late = on.Add([&](int w) { heard << QStringLiteral("late %1").arg(w); });
    }
  });
  second = on.Add([&](int v) { heard << QStringLiteral("second %1").arg(v); });
  EXPECT_EQ(on.Count(), 2);
  on(1); // the removed one still hears this call, the added one not yet
  EXPECT_EQ(heard, QStringList({"first 1", "second 1"}));
  on(2);
  EXPECT_EQ(heard, QStringList({"first 1", "second 1", "first 2", "late 2"}));
  on.Remove(first);
  on.Remove(late);
  EXPECT_EQ(on.Count(), 0);
  on(3);
  EXPECT_EQ(heard.size(), 4);
  // The new number is larger than `late`, even though every earlier listener has been removed.
  EXPECT_GT(on.Add([](int) {}), late); // numbers are not given twice
}

TEST(ValueLists, AnimationListsKeepTheirDocumentedOrder) {
  TInAnimationProperty in;
  EXPECT_EQ(in[1], "bounceIn");
  // Index 35 is where "bounce" stands in the in-animation lines. "slideInUp" is in none of them,
  // while "backOutUp" is in the out-animation lines.
  EXPECT_EQ(in.Lines().indexOf("bounce"), 35); // attention animations follow the entrances
  EXPECT_FALSE(in.Lines().contains("slideInUp"));
  TOutAnimationProperty out;
  EXPECT_EQ(out[17], "fadeOutBottomRight"); // before fadeOutBottomLeft in this list
  EXPECT_EQ(out[18], "fadeOutBottomLeft");
  EXPECT_TRUE(out.Lines().contains("backOutUp"));
  TFontFamilyProperty family;
  EXPECT_EQ(family[1], "\"Palatino Linotype\", \"Book Antiqua\", Palatino, serif");
}
