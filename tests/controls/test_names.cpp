// Control names: the identifier rule and case-insensitive uniqueness on every path, new names
// per kind, the undo list and the tab order.
#include "controls/containercontrol.h"
#include "testkinds.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Designtime::Test;

TEST(NameScope, IdentifierRule) {
  const std::pair<QString, bool> cases[] = {
      {"label1", true}, {"_x", true},    {"Ünïcode", true}, {"a_1_b", true},
      {"", false},      {"1abc", false}, {"a b", false},    {"a-b", false},
      {"a.b", false},   {"a١", false}, // non-ASCII digits are no decimal digits here
      {"_", true},      {"é9", true},
  };
  for (const auto &[name, valid] : cases)
    EXPECT_EQ(TNameScope::IsValidIdentifier(name), valid) << name.toStdString();
}

TEST(NameScope, EveryPathRefusesBadAndClashingNames) {
  TTestOwner owner;
  TTestVisual a(&owner);
  a.SetName("Label1");
  TTestVisual b(&owner);
  // Direct, inspector (property by name) and load paths.
  EXPECT_THROW(b.SetName("label1"), EComponentError);
  EXPECT_THROW(b.SetPropText("Name", "LABEL1"), EComponentError);
  EXPECT_THROW(b.SetPropText("Name", "2x"), EComponentError);
  TParsed clash("<Control Role=\"1010\"><Name>lAbEl1</Name></Control>");
  EXPECT_THROW(b.LoadFromXML(clash.Control, true), EComponentError);
  TParsed missing("<Control Role=\"1010\"></Control>");
  EXPECT_THROW(b.LoadFromXML(missing.Control, true), EComponentError);
  EXPECT_EQ(b.Name(), "");
  try {
    b.SetName("label1");
  } catch (const EComponentError &e) {
    EXPECT_EQ(e.What(), "A component named label1 already exists");
  }
  try {
    b.SetName("a b");
  } catch (const EComponentError &e) {
    EXPECT_EQ(e.What(), "'a b' is not a valid component name");
  }
  // A control may change the letter case of its own name; the old name is then free.
  a.SetName("LABEL1");
  EXPECT_EQ(a.Name(), "LABEL1");
  a.SetName("label2");
  b.SetName("label1");
  EXPECT_EQ(owner.Scope.Find("LABEL2"), &a);
  // A destroyed control frees its name; nested controls are in the same scope.
  {
    TContainerControl box(&owner);
    box.SetName("box");
    box.AddChild(std::make_unique<TTestVisual>(&owner))->SetName("inner");
    EXPECT_THROW(a.SetName("Inner"), EComponentError);
  }
  a.SetName("inner");
  a.SetName("box");
  // Names the view keeps for itself.
  owner.Scope.Reserve("DesignerPanel");
  EXPECT_THROW(b.SetName("designerpanel"), EComponentError);
  EXPECT_EQ(owner.Scope.Names().first(), "DesignerPanel");
}

TEST(NameScope, ReservedNamesAreRefusedForNewNamesAndKeptWhenRead) {
  using Mavorin::Shared::TNamePlace;
  using Mavorin::Shared::TStrUtils;
  for (const TNamePlace place :
       {TNamePlace::ViewControl, TNamePlace::DialogControl, TNamePlace::FrameControl}) {
    TTestOwner owner;
    owner.Place = place;
    for (const auto &row : TStrUtils::ReservedNames()) {
      QString name = QString::fromLatin1(row.Name);
      if (name.endsWith('*'))
        name = name.chopped(1) + "x1";
      SCOPED_TRACE(name.toStdString() + " at " + std::to_string(unsigned(place)));
      TTestVisual c(&owner);
      c.SetName("label1");
      if ((row.Places & unsigned(place)) && (row.Role == 0 || row.Role == c.Role())) {
        // The designer's insert and the inspector's rename.
        try {
          c.SetName(name);
          ADD_FAILURE() << "taken";
        } catch (const EComponentError &e) {
          EXPECT_EQ(e.What(), "\"" + name + "\" is a reserved name.");
        }
        EXPECT_THROW(c.SetPropText("Name", name), EComponentError);
        EXPECT_EQ(c.Name(), "label1");
        EXPECT_TRUE(owner.Scope.Contains("label1"));
        EXPECT_FALSE(owner.Scope.Contains(name));
      } else {
        c.SetName(name);
        EXPECT_EQ(c.Name(), name);
      }
      // A view file that holds the name keeps its control.
      c.SetName("label1");
      TTestVisual read(&owner);
      TParsed element("<Control Role=\"1010\"><Name>" + name.toUtf8() + "</Name></Control>");
      EXPECT_NO_THROW(read.LoadFromXML(element.Control, true));
      EXPECT_EQ(read.Name(), name);
    }
  }
  // An invalid name is told as such, even where its first letter is reserved.
  TTestOwner owner;
  TTestVisual c(&owner);
  try {
    c.SetName("_a b");
    ADD_FAILURE() << "taken";
  } catch (const EComponentError &e) {
    EXPECT_EQ(e.What(), "'_a b' is not a valid component name");
  }
}

// Names that break one kind or that the app holds: a table on a page may not be named as its
// rows' loop variables, and a control on a view or dialog page may not take a dialog's name (the
// dialog's element id). Other kinds, frames and other letter cases stay free; new names skip
// them.
TEST(NameScope, NamesTakenByTheKindOrTheAppAreRefused) {
  using Mavorin::Shared::TNamePlace;
  class TAppOwner : public TTestOwner {
  public:
    QStringList Dialogs;
    bool CollidesWithApp(const QString &name) const override {
      return Place != TNamePlace::FrameControl && Dialogs.contains(name);
    }
  };
  struct Case {
    const char *name;
    TNamePlace place;
    int role;
    bool refused;
  };
  const Case cases[] = {
      {"record", TNamePlace::ViewControl, 1006, true},
      {"index", TNamePlace::DialogControl, 1006, true},
      {"record", TNamePlace::FrameControl, 1006, false},
      {"record", TNamePlace::ViewControl, 1010, false},
      {"Record", TNamePlace::ViewControl, 1006, false},
      {"Dialog1", TNamePlace::ViewControl, 1010, true},
      {"Dialog1", TNamePlace::DialogControl, 1006, true},
      {"Dialog1", TNamePlace::FrameControl, 1010, false},
      {"dialog1", TNamePlace::ViewControl, 1010, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(unsigned(c.place)) + " role " +
                 std::to_string(c.role));
    TAppOwner owner;
    owner.Place = c.place;
    owner.Dialogs = {"Dialog1"};
    TTestVisual control(&owner);
    control.SetRole(c.role);
    control.SetName("label1");
    EXPECT_EQ(owner.IsReservedControlName(c.name, c.role), c.refused);
    if (c.refused) {
      EXPECT_THROW(control.SetName(c.name), EComponentError);
      EXPECT_EQ(control.Name(), "label1");
    } else {
      control.SetName(c.name);
      EXPECT_EQ(control.Name(), c.name);
    }
  }
  // A new name passes over a dialog's name.
  TAppOwner owner;
  owner.Dialogs = {"label1", "label2"};
  TControlNames names(&owner.Scope, TNamePlace::ViewControl);
  names.SetOwner(&owner);
  EXPECT_EQ(names.GetNewLabelName(), "label3");
}

TEST(ControlNames, EveryRoleHasItsPrefix) {
  const std::pair<int, const char *> roles[] = {
      {1001, "container1"}, {1002, "frame1"},  {1003, "html1"},      {1004, "progress1"},
      {1005, "iframe1"},    {1006, "table1"},  {1007, "image1"},     {1008, "figure1"},
      {1009, "carousel1"},  {1010, "label1"},  {1011, "navbar1"},    {2005, "video1"},
      {2006, "audio1"},     {3001, "button1"}, {3002, "dropdown1"},  {3003, "imgpush1"},
      {4001, "input1"},     {5001, "file1"},   {5002, "select1"},    {5004, "textarea1"},
      {5005, "checkbox1"},  {5006, "switch1"}, {5007, "range1"},     {5008, "radio1"},
      {6001, "http1"},      {6002, "timer1"},  {6003, "websocket1"}, {7001, "comment1"},
  };
  TControlNames names;
  for (const auto &[role, expected] : roles)
    EXPECT_EQ(names.GetNewNameByRole(role), expected) << role;
  EXPECT_EQ(names.GetNewNameByRole(20000, "chart"), "chart1");
  EXPECT_EQ(names.GetNewNameByRole(9999), "");
}

TEST(ControlNames, CountersSkipNamesInUseAndNeverGoBack) {
  TTestOwner owner;
  TControlNames names(&owner.Scope);
  EXPECT_EQ(names.GetNewPushButtonName(), "button1");
  EXPECT_EQ(names.GetNewPushButtonName(), "button2");
  // The nine text inputs share one counter, select and multi-select another.
  EXPECT_EQ(names.GetNewNameByRole(4003), "input1");
  EXPECT_EQ(names.GetNewNameByRole(4009), "input2");
  EXPECT_EQ(names.GetNewNameByRole(5002), "select1");
  EXPECT_EQ(names.GetNewNameByRole(5003), "select2");
  // One counter for all plug-in components.
  EXPECT_EQ(names.GetNewPluginControlName("chart"), "chart1");
  EXPECT_EQ(names.GetNewPluginControlName("map"), "map2");
  // An insert name that no number frees on a page gives its name as it comes (the control's
  // name refuses it); in a frame it is an ordinary name.
  EXPECT_EQ(names.GetNewPluginControlName("_gauge"), "_gauge3");
  TControlNames inFrame(&owner.Scope, Mavorin::Shared::TNamePlace::FrameControl);
  EXPECT_EQ(inFrame.GetNewPluginControlName("_gauge"), "_gauge1");

  // Names in the view are skipped without regard to case.
  TTestVisual a(&owner), b(&owner);
  a.SetName("Label1");
  b.SetName("label2");
  EXPECT_EQ(names.GetNewLabelName(), "label3");
  // A deleted name is not reused while the view stays open.
  {
    TTestVisual c(&owner);
    c.SetName(names.GetNewLabelName());
    EXPECT_EQ(c.Name(), "label4");
  }
  EXPECT_EQ(names.GetNewLabelName(), "label5");

  // A freshly opened view starts at 1 and skips what is present.
  TTestOwner loaded;
  std::vector<std::unique_ptr<TTestVisual>> present;
  for (int i = 1; i <= 5; ++i) {
    present.push_back(std::make_unique<TTestVisual>(&loaded));
    present.back()->SetName(QString("label%1").arg(i));
  }
  TControlNames fresh(&loaded.Scope);
  EXPECT_EQ(fresh.GetNewLabelName(), "label6");
}

TEST(UndoList, MostRecentFirstAndEmptyCases) {
  TControlsUndoList undo;
  TUndoItem *item = nullptr;
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.GetUndo(item));
  EXPECT_EQ(item, nullptr);
  undo.RemoveUndo(); // nothing to remove
  undo.AddHistory("first");
  undo.AddHistory("second");
  ASSERT_TRUE(undo.GetUndo(item));
  EXPECT_EQ(item->ItemData, "second");
  ASSERT_TRUE(undo.GetUndo(item)); // GetUndo does not remove
  EXPECT_EQ(item->ItemData, "second");
  undo.RemoveUndo();
  ASSERT_TRUE(undo.GetUndo(item));
  EXPECT_EQ(item->ItemData, "first");
  undo.RemoveUndo();
  EXPECT_FALSE(undo.CanUndo());
}

TEST(TabOrder, SortsByTabIndex) {
  TTabIndexedControls list;
  list.Add("c", 3, 3001);
  list.Add("a", 1, 4001);
  list.Add("b", 2, 5002);
  list.Add("neg", -5, 5005);
  list.Add("big", qint64(1) << 40, 5006);
  list.Sort();
  EXPECT_EQ(list.Names(), QStringList({"neg", "a", "b", "c", "big"}));
  EXPECT_EQ(list.Data(1).ControlRole, 4001);

  TTabIndexedControls one;
  one.Add("only", 9, 1010);
  one.Sort();
  EXPECT_EQ(one.Names(), QStringList({"only"}));

  TTabIndexedControls sorted; // a list that sorts itself by text ignores Sort
  sorted.Sorted = true;
  sorted.Add("b", 1, 0);
  sorted.Add("a", 2, 0);
  sorted.Sort();
  EXPECT_EQ(sorted.Names(), QStringList({"a", "b"}));
}
