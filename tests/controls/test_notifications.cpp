// Every edit the IDE can make to a control reaches the owner once, naming what changed; the same
// value, making a control and reading it from XML announce nothing.
#include "controls/controlowner.h"
#include "controls/inspectors.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "controls/valuelists.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mavorin::Designtime;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TControlTypes;

namespace {

class TRecorder : public IControlOwner {
public:
  // Filled in arrival order. The style-panel test reads its size directly, to see whether the
  // owner had already heard an edit when another listener ran.
  std::vector<TControlChange> Changes;
  TNameScope *NameScope() override { return nullptr; }
  // Only "de" is an existing translation language, which matches the translation edits the tests
  // make.
  bool TranslationLanguageExists(const QString &code) const override { return code == "de"; }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return "views.main"; }
  // Keeps a copy of each change. Which control sent it is not recorded, since each test uses one
  // owner per control or checks the control in an override.
  void ControlChanged(TDesignControl &, const TControlChange &change) override {
    Changes.push_back(change);
  }
  // The changes since the last call.
  std::vector<TControlChange> Take() { return std::exchange(Changes, {}); }
};

// Flattens changes into "kind:name:language " pieces, so a failing comparison prints readable
// text. An empty list gives "". A change of kind k on "Top" with no language gives "k:Top: ".
std::string Describe(const std::vector<TControlChange> &changes) {
  std::string s;
  for (const TControlChange &c : changes)
    s += std::to_string(int(c.Kind)) + ":" + c.Name.toStdString() + ":" + c.Language.toStdString() +
         " ";
  return s;
}

// These four properties announce a single Geometry change instead of Property(name).
bool IsGeometry(const QString &name) {
  return name == "Top" || name == "Left" || name == "Width" || name == "Height";
}

// A value of the property's type that differs from `current`.
QVariant OtherValue(const TPropertyInfo &info, const QVariant &current, TStringsProperty *list) {
  // Makes a value that must differ from current. For example, Integer 10 becomes 17, Real 1.0
  // becomes 3.5 and true becomes false. A value list gives its first line that differs from
  // current, or current plus "x" when there is no list or no such line.
  switch (info.Type) {
  case TPropType::Integer:
  case TPropType::Int64:
    return current.toLongLong() + 7;
  case TPropType::Real:
    return current.toDouble() + 2.5;
  case TPropType::Boolean:
    return !current.toBool();
  case TPropType::ValueList:
    // list is null for properties that have no value list.
    if (list)
      for (const QString &line : list->Lines())
        if (line != current.toString())
          return line;
    return current.toString() + "x";
  default:
    return current.toString() + "x";
  }
}

// The role table's rows: every built-in kind.
std::vector<int> BuiltInRoles() {
  std::vector<int> roles;
  for (const auto &row : TControlTypes::Table())
    roles.push_back(row.Role);
  return roles;
}

std::unique_ptr<TDesignControl> Make(int role, TRecorder &owner) {
  // Every control gets 800x600 bounds at the origin. EXPECT_TRUE logs the role that failed to
  // build without stopping the test.
  auto c = TRoleFactory::Create(role, &owner, QRect(0, 0, 800, 600));
  EXPECT_TRUE(c) << role;
  return c;
}

} // namespace

TEST(ChangeNotification, EveryPropertyOfEveryKindAnnouncesItselfOnceAndOnlyWhenItChanges) {
  // Runs the whole check once for each row of the role table.
  for (int role : BuiltInRoles()) {
    SCOPED_TRACE(role);
    TRecorder owner;
    auto c = Make(role, owner);
    // Building a control through the factory must not notify the owner.
    EXPECT_EQ(Describe(owner.Take()), "") << "making a control announces nothing";
    c->SetName("ctl1");
    // The first rename carries an empty old name, because the control had none.
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Rename("")});
    // A rename names the old name, also through the table.
    c->SetPropText("Name", "ctl2");
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Rename("ctl1")});

    // Each property except Name must announce exactly once when set to a differing value. Writing
    // back the same value, by value or by text, must stay silent.
    for (const TPropertyInfo *info : c->PropertyTable().All()) {
      if (info->Name == "Name")
        continue;
      SCOPED_TRACE(info->Name.toStdString());
      const QVariant before = c->GetPropValue(info->Name);
      const QVariant other = OtherValue(*info, before, c->GetPropList(info->Name));
      c->SetPropValue(info->Name, other);
      // Geometry properties are expected as Geometry(); all others as Property(name).
      const TControlChange expected = IsGeometry(info->Name) ? TControlChange::Geometry()
                                                             : TControlChange::Property(info->Name);
      EXPECT_EQ(Describe(owner.Take()), Describe({expected}));
      c->SetPropValue(info->Name, c->GetPropValue(info->Name));
      c->SetPropText(info->Name, c->GetPropText(info->Name));
      EXPECT_EQ(Describe(owner.Take()), "") << "the same value announces nothing";

      // A panel that holds the value list sets it directly.
      if (TStringsProperty *list = c->GetPropList(info->Name)) {
        list->SetValue(OtherValue(*info, list->Value(), list).toString());
        EXPECT_EQ(Describe(owner.Take()), Describe({expected})) << "set through the list";
        list->SetValue(list->Value());
        EXPECT_EQ(Describe(owner.Take()), "");
      }
    }
  }
}

TEST(ChangeNotification, GeometryLockedStylesAndTranslations) {
  for (int role : BuiltInRoles()) {
    SCOPED_TRACE(role);
    TRecorder owner;
    auto c = Make(role, owner);
    // Each single geometry setter and SetBounds must yield exactly this one-entry list.
    const std::vector geometry{TControlChange::Geometry()};
    c->SetTop(c->Top() + 1);
    EXPECT_EQ(owner.Take(), geometry);
    c->SetLeft(c->Left() + 1);
    EXPECT_EQ(owner.Take(), geometry);
    c->SetWidth(c->Width() + 1);
    EXPECT_EQ(owner.Take(), geometry);
    c->SetHeight(c->Height() + 1);
    EXPECT_EQ(owner.Take(), geometry);
    // Four values change at once, yet only one Geometry change is expected.
    c->SetBounds(1, 2, 3, 4); // one notification for the four values
    EXPECT_EQ(owner.Take(), geometry);
    // Repeats the same bounds. SetTop(2) then matches the top SetBounds already set, so nothing is
    // announced.
    c->SetBounds(1, 2, 3, 4);
    c->SetTop(2);
    EXPECT_TRUE(owner.Take().empty());

    c->SetLocked(true);
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("Locked")});
    c->SetLocked(true);
    EXPECT_TRUE(owner.Take().empty());

    // A translation is announced with its language and key. The same text again is silent; a
    // different text announces again.
    c->SetLanguageProperty("de", "title", "Titel");
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Translation("de", "title")});
    c->SetLanguageProperty("de", "title", "Titel");
    EXPECT_TRUE(owner.Take().empty());
    c->SetLanguageProperty("de", "title", "Überschrift");
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Translation("de", "title")});

    TStyleInspectorDescription styles;
    c->FillStyleInspectors(styles);
    // Kinds without styles leave NormalStyle null and skip the style checks. FocusStyle is then
    // used as if it were present.
    if (styles.NormalStyle) {
      const std::vector normal{TControlChange::Property("NormalStyle")};
      styles.NormalStyle->SetPropValue("Color", "#ff0000");
      EXPECT_EQ(owner.Take(), normal);
      styles.NormalStyle->TextAlign().SetValue("right"); // the inspector's pick list
      EXPECT_EQ(owner.Take(), normal);
      // A text with several declarations produces a single notification.
      styles.NormalStyle->SetFromString("color: #00ff00; text-align: center; ");
      EXPECT_EQ(owner.Take(), normal) << "one notification for the whole text";
      // Re-applying the colour that is already set, first as text and then as a property,
      // announces nothing.
      styles.NormalStyle->SetFromString("color: #00ff00; ");
      styles.NormalStyle->SetPropValue("Color", "#00ff00");
      EXPECT_TRUE(owner.Take().empty());
      styles.FocusStyle->SetPropValue("Opacity", "0.5");
      EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("FocusStyle")});
    }
  }
}

// Hover and focus styles are made only when first asked for writing: until then they read and
// save as empty, and once made (by reading a text or by the inspector) they announce their edits.
TEST(ChangeNotification, HoverAndFocusStylesMadeLateBehaveAsAlwaysThere) {
  for (int role : BuiltInRoles()) {
    SCOPED_TRACE(role);
    TRecorder owner;
    auto plain = Make(role, owner);
    plain->SetName("plain1");
    owner.Take();
    pugi::xml_document doc;
    // A control whose hover and focus styles were never asked for writes neither element.
    const pugi::xml_node saved = plain->SaveToXML(doc.append_child("Controls"));
    EXPECT_FALSE(saved.child("HoverStyle"));
    EXPECT_FALSE(saved.child("FocusStyle"));
    TStyleInspectorDescription plainStyles;
    plain->FillStyleInspectors(plainStyles);
    if (!plainStyles.NormalStyle)
      continue; // a kind without styles
    // Filling the style inspectors, which makes the late styles, must not announce anything.
    EXPECT_TRUE(owner.Take().empty());

    // Read: the focus text only; the hover style stays empty and is not written.
    pugi::xml_document source;
    pugi::xml_node element = plain->SaveToXML(source.append_child("Controls"));
    // Adds only a focus text to the saved element, so after reading the hover style should still
    // be absent.
    element.append_child("FocusStyle").text().set("opacity: 0.5; cursor: move; ");
    auto read = Make(role, owner);
    read->LoadFromXML(element, true);
    EXPECT_TRUE(owner.Take().empty());
    pugi::xml_document again;
    const pugi::xml_node resaved = read->SaveToXML(again.append_child("Controls"));
    // The focus text is saved back exactly as read, trailing space included.
    EXPECT_STREQ(resaved.child("FocusStyle").text().get(), "opacity: 0.5; cursor: move; ");
    EXPECT_FALSE(resaved.child("HoverStyle"));

    // Edited through the inspector: each state announces itself, a pick list too.
    TStyleInspectorDescription styles;
    read->FillStyleInspectors(styles);
    ASSERT_TRUE(styles.HoverStyle && styles.FocusStyle);
    // The cursor value shows that the focus style was filled from the text that was read.
    EXPECT_EQ(styles.FocusStyle->Cursor().Value(), "move");
    styles.HoverStyle->Cursor().SetValue("pointer");
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("HoverStyle")});
    styles.FocusStyle->SetPropValue("Opacity", "0.7");
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("FocusStyle")});
    TStyleInspectorDescription same;
    read->FillStyleInspectors(same);
    // A second fill hands back the same style object rather than a new one.
    EXPECT_EQ(same.HoverStyle, styles.HoverStyle) << "made once";
    pugi::xml_document last;
    const pugi::xml_node edited = read->SaveToXML(last.append_child("Controls"));
    EXPECT_STREQ(edited.child("HoverStyle").text().get(), "cursor: pointer; ");
    // Opacity is changed in place and cursor keeps its position after it.
    EXPECT_STREQ(edited.child("FocusStyle").text().get(), "opacity: 0.7; cursor: move; ");
  }
}

TEST(ChangeNotification, ReadingAControlAnnouncesNothing) {
  for (int role : BuiltInRoles()) {
    SCOPED_TRACE(role);
    TRecorder owner;
    auto source = Make(role, owner);
    source->SetName("source1");
    // Moves every property off its default, so that reading the element has real values to apply.
    for (const TPropertyInfo *info : source->PropertyTable().All())
      if (info->Name != "Name")
        source->SetPropValue(info->Name, OtherValue(*info, source->GetPropValue(info->Name),
                                                    source->GetPropList(info->Name)));
    source->SetLocked(true);
    pugi::xml_document doc;
    const pugi::xml_node element = source->SaveToXML(doc.append_child("Controls"));
    // Drops the announcements made while preparing the source control.
    owner.Take();

    auto read = Make(role, owner);
    read->LoadFromXML(element, true);
    // Both values of LoadFromXML's second argument must read silently.
    read->LoadFromXML(element, false);
    EXPECT_EQ(Describe(owner.Take()), "");
    // The locked state is carried through the saved element.
    EXPECT_TRUE(read->Locked());
  }
}

TEST(ChangeNotification, APanelListeningToAValueListKeepsThePreviewRefresh) {
  TRecorder owner;
  auto push = Make(Mavorin::Shared::Roles::Push, owner);
  TStringsProperty *kind = push->GetPropList("Kind");
  ASSERT_TRUE(kind);
  QStringList heard;
  // Add returns an id, and Remove takes that id to unhook the listener again.
  const int id = kind->OnSelectedChange.Add([&](TStringsProperty *s) { heard << s->Value(); });
  kind->SetValue("dark");
  EXPECT_EQ(heard, QStringList{"dark"});
  // The control's own preview refresh still runs while an outside listener is attached.
  EXPECT_EQ(push->PreviewLook().FromColor, QColor(Qt::black)); // the control still renders
  EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("Kind")});
  kind->OnSelectedChange.Remove(id);
  kind->SetValue("warning");
  EXPECT_EQ(heard, QStringList{"dark"});
  // After removal the listener hears nothing more, but the preview still follows the list.
  EXPECT_EQ(push->PreviewLook().FromColor, QColor(0xff, 0xc1, 0x07));
}

TEST(ChangeNotification, APropertyWithoutPreviewEffectIsStillHeard) {
  TRecorder owner;
  auto push = Make(Mavorin::Shared::Roles::Push, owner);
  // Renders first, so the look captured next is the one the designer would show.
  push->RenderHtml(); // as the designer does once it made the control
  const TPreviewLook look = push->PreviewLook();
  push->SetPropValue("Outline", true);
  EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("Outline")});
  // Outline is announced but leaves the preview look unchanged.
  EXPECT_EQ(push->PreviewLook(), look);
}

TEST(ChangeNotification, AFailedEditAnnouncesNothing) {
  TRecorder owner;
  auto c = Make(Mavorin::Shared::Roles::Label, owner);
  // A bad name fails with EControlError and a non-numeric Top fails with EConvertError. Neither
  // may leave a notification behind.
  EXPECT_THROW(c->SetPropValue("Name", "1 bad"), EControlError);
  EXPECT_THROW(c->SetPropText("Top", "abc"), EConvertError);
  EXPECT_TRUE(owner.Take().empty());
}

TEST(ChangeNotification, PluginPropertiesEventsAndGeometry) {
  Mavorin::Shared::TAppPluginsModule module(Mavorin::Test::FixturePath("controls/plugins"));
  // The global plugin module pointer is set for the block and cleared after it, so the plugin
  // control is destroyed while the module is still reachable.
  Mavorin::Shared::AppPluginsModule = &module;
  const QString chart =
      TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
  {
    TRecorder owner;
    auto made = TRoleFactory::Create(Mavorin::Shared::Roles::PluginVisual, &owner, QRect(), chart);
    // The factory's object for this role is used as a TPluginControl.
    auto *c = static_cast<TPluginControl *>(made.get());
    EXPECT_TRUE(owner.Take().empty());
    struct TCase {
      QString key, value;
      TControlChange expected;
    };
    // For each key, the first set announces the expected change and repeating the same value is
    // silent. Name gives Rename("") because the control had no name yet.
    for (const TCase &tc : {TCase{"Caption", "New", TControlChange::Property("Caption")},
                            TCase{"Classes", "big", TControlChange::Property("Classes")},
                            TCase{"Top", "55", TControlChange::Geometry()},
                            TCase{"Locked", "true", TControlChange::Property("Locked")},
                            TCase{"Name", "chart9", TControlChange::Rename("")}}) {
      SCOPED_TRACE(tc.key.toStdString());
      c->SetCompPropValue(tc.key, tc.value);
      EXPECT_EQ(owner.Take(), std::vector{tc.expected});
      c->SetCompPropValue(tc.key, tc.value);
      EXPECT_TRUE(owner.Take().empty());
    }
    // An unparseable Top is dropped quietly, with no exception and no notification.
    c->SetCompPropValue("Top", "not a number");
    EXPECT_TRUE(owner.Take().empty());
    c->SetCompEventCode("PointClick", "go();");
    // Event code is announced as a property named "EventOn" plus the event name.
    EXPECT_EQ(owner.Take(), std::vector{TControlChange::Property("EventOnPointClick")});
    c->SetCompEventCode("PointClick", "go();");
    EXPECT_TRUE(owner.Take().empty());
  }
  Mavorin::Shared::AppPluginsModule = nullptr;
}

TEST(ChangeNotification, TheOwnerHearsTheEditAfterThePreviewTookIt) {
  class TLookRecorder : public TRecorder {
  public:
    QList<QColor> Seen;
    // Records the preview colour at the moment the owner hears the edit, which shows the look was
    // updated first.
    void ControlChanged(TDesignControl &control, const TControlChange &change) override {
      TRecorder::ControlChanged(control, change);
      Seen << control.PreviewLook().FromColor;
    }
  } owner;
  auto push = Make(Mavorin::Shared::Roles::Push, owner);
  push->SetPropValue("Kind", "dark");
  push->GetPropList("Kind")->SetValue("warning");
  // One colour per edit, whether it came through SetPropValue or through the value list.
  EXPECT_EQ(owner.Seen, (QList<QColor>{QColor(Qt::black), QColor(0xff, 0xc1, 0x07)}));
}

// A panel listening to a control's style (the style inspector) hears an edit after the control
// announced it, and the label's preview already shows it then.
TEST(ChangeNotification, APanelListeningToAStyleHearsAfterTheOwner) {
  TRecorder owner;
  auto label = Make(1010, owner);
  TStyleInspectorDescription styles;
  label->FillStyleInspectors(styles);
  ASSERT_TRUE(styles.NormalStyle);
  std::vector<size_t> announcedBefore;
  QList<QColor> seen;
  // Notes how many changes the owner had received when this listener fired. Values of 1 and then 2
  // mean the owner always heard first.
  styles.NormalStyle->OnChanged.Add([&] {
    announcedBefore.push_back(owner.Changes.size());
    // The preview's font colour read here already reflects the edit.
    seen << label->PreviewLook().FontColor;
  });
  // Set also announces, the same way SetFromString does.
  styles.NormalStyle->Set("Color", "#ff0000");
  styles.NormalStyle->SetFromString("color: #00ff00; text-align: right; ");
  EXPECT_EQ(announcedBefore, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(seen, (QList<QColor>{QColor(255, 0, 0), QColor(0, 255, 0)}));
  EXPECT_EQ(owner.Take(), (std::vector{TControlChange::Property("NormalStyle"),
                                       TControlChange::Property("NormalStyle")}));
}
