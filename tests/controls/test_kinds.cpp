// The concrete control kinds: the element quirks each kind has (defaults written or omitted,
// read defaults, role-dependent fields, reading order effects) and their translation values.
#include "controls/controlowner.h"
#include "controls/ctl_common.h"
#include "controls/ctl_dropdownradio.h"
#include "controls/ctl_framelabel.h"
#include "controls/ctl_htmlcarousel.h"
#include "controls/ctl_httpclient.h"
#include "controls/ctl_image.h"
#include "controls/ctl_inputs.h"
#include "controls/ctl_media.h"
#include "controls/ctl_progressnavbar.h"
#include "controls/ctl_pushbutton.h"
#include "controls/ctl_tableiframe.h"
#include "controls/ctl_textinput.h"
#include "controls/ctl_websocketcomment.h"
#include "controls/rolefactory.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
namespace Xml = Mavorin::Shared::Xml;

namespace {

// Test owner with no name scope and no project folder. A translation language counts as defined
// only while its code is in Languages.
class TOwner : public IControlOwner {
public:
  // Starts as {"de"}. TranslationsReadWithTheKindsReadingKeys switches it to {"fr"} and then back,
  // so any test that saves languages relies on that restore.
  QStringList Languages{"de"};
  TNameScope *NameScope() override { return nullptr; }
  bool TranslationLanguageExists(const QString &code) const override {
    return Languages.contains(code);
  }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return "views.main"; }
};

// One owner shared by Make, Load and RoundTrip across every test here, so a change to its
// Languages is seen by later tests until it is reset.
TOwner gOwner;

// Creates the control through the factory with the shared owner and names it ("ctl1" unless
// given), so a saved element carries a non-empty Name.
std::unique_ptr<TDesignControl> Make(int role, const QString &name = "ctl1") {
  auto c = TRoleFactory::Create(role, &gOwner);
  EXPECT_TRUE(c) << role;
  c->SetName(name);
  return c;
}

// Saves the control into a fresh document and returns its Control element (kept alive by doc).
struct TSaved {
  // The document owns every node. The element is only usable while this document lives, which is
  // why Save hands back the whole TSaved rather than a bare node.
  pugi::xml_document doc;
  pugi::xml_node element;
  bool Has(const char *name) const { return bool(element.child(name)); }
  // The "<missing>" fallback lets a test tell an absent element apart from one written with empty
  // text.
  QString Text(const char *name) const { return Xml::ReadText(element, name, "<missing>"); }
  QString CData(const char *name) const { return Xml::ReadCData(element, name, "<missing>"); }
};

// Appends a fresh Controls root and lets the control write itself beneath it. The returned element
// is whatever SaveToXML returns for that root.
std::unique_ptr<TSaved> Save(const TDesignControl &c) {
  auto s = std::make_unique<TSaved>();
  s->element = c.SaveToXML(s->doc.append_child("Controls"));
  return s;
}

// A control of `role` loaded from `<Control Role=..>` + children.
std::unique_ptr<TDesignControl> Load(int role, const QString &children) {
  // The Name element comes before the given children and is fixed as "loaded1", so kinds that copy
  // the name into another field show "loaded1" when that field is missing.
  const QString text = QStringLiteral("<Control Role=\"%1\"><Name>loaded1</Name>%2</Control>")
                           .arg(role)
                           .arg(children);
  pugi::xml_document doc;
  EXPECT_TRUE(Xml::ParseBytes(doc, text.toUtf8()));
  auto c = TRoleFactory::Create(role, &gOwner);
  // Reads with the same flag RoundTrip uses, then renders the HTML so that tests checking
  // PreviewLook see the loaded values.
  c->LoadFromXML(doc.first_child(), true);
  c->RenderHtml();
  return c;
}

// Saves c, makes a new control of the same role and reads it back from the saved element. Unlike
// Load's result, this control is not rendered.
std::unique_ptr<TDesignControl> RoundTrip(const TDesignControl &c) {
  auto s = Save(c);
  auto d = TRoleFactory::Create(c.Role(), &gOwner);
  d->LoadFromXML(s->element, true);
  return d;
}

// Every role the factory makes.
const QList<int> kAllRoles = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,  1009, 1010,
                              1011, 2005, 2006, 3001, 3002, 3003, 4001, 4002,  4003, 4004,
                              4005, 4006, 4007, 4008, 4009, 5001, 5002, 5003,  5004, 5005,
                              5006, 5007, 5008, 6001, 6002, 6003, 7001, 20000, 20001};

// The kinds that have a TabIndex property. They drive the tab index test and supply the TabIndex
// rows of the table-default test.
const QList<int> kTabIndexRoles = {3001, 3002, 3003, 4001, 4002, 4003, 4004, 4005, 4006, 4007,
                                   4008, 4009, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008};

} // namespace

// Every role in kAllRoles must be both registered and creatable even with a null owner, and the
// created control reports the role it was made for.
TEST(Kinds, FactoryKnowsEveryRoleAndGivesItsRole) {
  for (int role : kAllRoles) {
    // ASSERT stops at the first role that fails, so SCOPED_TRACE is not needed; the streamed role
    // names it.
    ASSERT_TRUE(TRoleFactory::IsRegistered(role)) << role;
    auto c = TRoleFactory::Create(role, nullptr);
    ASSERT_TRUE(c) << role;
    EXPECT_EQ(c->Role(), role);
  }
  // For a role that is not registered, Create returns an empty pointer rather than throwing.
  EXPECT_FALSE(TRoleFactory::Create(4010, nullptr));
  EXPECT_FALSE(TRoleFactory::IsRegistered(0));
}

// TabIndex: a new control writes "0"; -1 is the one value not written, and a missing element
// reads as -1 in every kind (so -1 survives a save and a load).
TEST(Kinds, TabIndexNewWritesZeroAndMinusOneRoundTripsEverywhere) {
  for (int role : kTabIndexRoles) {
    SCOPED_TRACE(role);
    auto c = Make(role);
    // A new control writes "0", although a missing element reads as -1, so a new control's value
    // survives a reload.
    EXPECT_EQ(Save(*c)->Text("TabIndex"), "0");
    c->SetPropValue("TabIndex", -1);
    // After the value is set to -1, nothing is written, yet the round trip still yields -1 because
    // absence reads as -1.
    EXPECT_FALSE(Save(*c)->Has("TabIndex"));
    EXPECT_EQ(RoundTrip(*c)->GetPropValue("TabIndex").toInt(), -1);
    EXPECT_EQ(Load(role, "")->GetPropValue("TabIndex").toInt(), -1);
    // Text that does not parse as an integer falls back to the same -1 as a missing element.
    EXPECT_EQ(Load(role, "<TabIndex>x</TabIndex>")->GetPropValue("TabIndex").toInt(), -1);
    // Surrounding spaces are trimmed before parsing: " 4 " reads as 4.
    EXPECT_EQ(Load(role, "<TabIndex> 4 </TabIndex>")->GetPropValue("TabIndex").toInt(), 4);
  }
}

// Kinds whose new control writes only the common part (and TabIndex where it has one).
TEST(Kinds, NewControlsWriteOnlyWhatDiffersFromTheWriterDefault) {
  // One row per kind: its role and the elements it writes after the common part, in document
  // order.
  struct TCase {
    int role;
    QStringList own; // the kind's elements a new control writes
  };
  const QList<TCase> cases = {
      {3001, {"TabIndex"}},
      {3002, {"Items", "TabIndex"}},
      {3003, {"TabIndex"}},
      {5001, {"TabIndex"}},
      {5002, {"TabIndex", "Index"}},
      {5003, {"TabIndex"}},
      {5007, {"TabIndex"}},
      {2005, {"Sources"}},
      {2006, {"Sources"}},
      {1011, {"Items"}},
      {1004, {}},
      {1006, {}},
      {1003, {}},
      {1009, {}},
      {1007, {}},
      {1008, {}},
      {1005, {}},
      {1002, {}},
      {1010, {}},
      {6001, {}},
      {6002, {}},
      {6003, {}},
      {7001, {}},
      {5008, {"Text", "TabIndex", "Group"}},
  };
  // Every listed kind writes these six first and in this order. The test compares whole ordered
  // lists, so an extra, missing or reordered element fails.
  const QStringList common = {"Name", "Top", "Left", "Width", "Height", "Languages"};
  for (const TCase &tc : cases) {
    SCOPED_TRACE(tc.role);
    auto c = Make(tc.role);
    auto s = Save(*c);
    QStringList names;
    // Walks the saved element's children in document order to collect their names.
    for (pugi::xml_node n = s->element.first_child(); n; n = n.next_sibling())
      names << QString::fromUtf8(n.name());
    // Example: role 5008 must give Name, Top, Left, Width, Height, Languages, Text, TabIndex,
    // Group.
    EXPECT_EQ(names, common + tc.own);
  }
}

// The table's default of a property is the value a missing element reads as; a new control
// starts with it too, so that what it does not write reads back as it was. The exceptions are
// the values a new control writes on purpose. (A kind that copies its name at creation, as the
// radio's Text does, copies the empty name of a control not yet named.)
TEST(Kinds, NewControlsStartWithTheirTableDefaults) {
  // A property whose new-control value differs from the table default on purpose, for the listed
  // roles.
  struct TMade {
    QList<int> roles;
    QString property;
    QString value; // the new control's value
  };
  const QList<TMade> made = {
      {kTabIndexRoles, "TabIndex", "0"},
      {{5002}, "ItemIndex", "0"},
      {{3002, 1011}, "Items", "[]"},
      {{2005, 2006}, "Sources", "[]"},
  };
  // Renders a table default as text the way GetPropText is expected to: integers in decimal, reals
  // through RealToText, booleans as "True"/"False", anything else through toString.
  auto tableDefault = [](const TPropertyInfo &info) -> QString {
    const QVariant &d = info.Xml.Default;
    switch (info.Type) {
    case TPropType::Integer:
    case TPropType::Int64:
      return QString::number(d.toLongLong());
    case TPropType::Real:
      return RealToText(d.toDouble());
    case TPropType::Boolean:
      return d.toBool() ? "True" : "False";
    default:
      return d.toString();
    }
  };
  // Collects "role.property" for each made row whose value really differs from the default. The
  // final check requires every made row to land here.
  QStringList madeSeen; // a made value that equals its default would not need its row
  // A made row wins over the table default for its role and property; every other property is
  // expected to hold its table default.
  auto expected = [&](int role, const TPropertyInfo &info) -> QString {
    for (const TMade &m : made)
      if (m.roles.contains(role) && m.property == info.Name) {
        if (m.value != tableDefault(info))
          madeSeen << QString::number(role) + "." + info.Name;
        return m.value;
      }
    return tableDefault(info);
  };
  // Roles that have no property with an XML element of their own, so none of their values were
  // compared.
  QStringList unchecked; // kinds without a declared field of their own
  for (int role : kAllRoles) {
    auto c = TRoleFactory::Create(role, &gOwner);
    ASSERT_TRUE(c) << role;
    int checked = 0;
    for (const TPropertyInfo *info : c->PropertyTable().All()) {
      // Properties with no XML element, and events, are not read from a missing element, so they
      // have no default to compare.
      if (info->Xml.Element.isEmpty() || info->IsEvent())
        continue;
      ++checked;
      EXPECT_EQ(c->GetPropText(info->Name), expected(role, *info))
          << role << " " << info->Name.toStdString();
    }
    if (checked == 0)
      unchecked << QString::number(role);
  }
  // Exactly these three roles check nothing here, per the trailing comment.
  EXPECT_EQ(unchecked, QStringList({"1001", "20000", "20001"})); // they write their own parts
  qsizetype madeRows = 0;
  for (const TMade &m : made)
    madeRows += m.roles.size();
  // Every made row must differ from its default. The expected count is 20 TabIndex roles + 1
  // ItemIndex + 2 Items + 2 Sources = 25.
  EXPECT_EQ(madeSeen.size(), madeRows) << madeSeen.join(' ').toStdString();
}

TEST(Kinds, PushButtonDefaultsAndBadges) {
  auto c = Make(3001);
  auto s = Save(*c);
  for (const char *e : {"Kind", "Size", "LeftBadgeKind", "RightBadgeKind", "LeftBadgePilled"})
    EXPECT_FALSE(s->Has(e)) << e;
  c->SetPropValue("LeftBadgePilled", true);
  // Kind is not checked against a list: "not-a-kind" is stored, written and read back unchanged.
  c->SetPropValue("Kind", "not-a-kind");
  auto r = RoundTrip(*c);
  EXPECT_TRUE(r->GetPropValue("LeftBadgePilled").toBool());
  EXPECT_EQ(r->GetPropValue("Kind").toString(), "not-a-kind");
  // A true boolean is written as "1".
  EXPECT_EQ(Save(*c)->Text("LeftBadgePilled"), "1");
  // With no elements at all, Size reads as "sm" and LeftBadgeKind (next line) as "light".
  EXPECT_EQ(Load(3001, "")->GetPropValue("Size").toString(), "sm");
  EXPECT_EQ(Load(3001, "")->GetPropValue("LeftBadgeKind").toString(), "light");
}

TEST(Kinds, TextInputRoleDecidesReadOnlyAndRange) {
  struct TCase {
    int role;
    bool readOnly, range;
  };
  // Among these kinds, only 4006 lacks ReadOnly and only 4002 has Min, Max and Step.
  for (const TCase tc :
       {TCase{4001, true, false}, TCase{4002, true, true}, TCase{4005, true, false},
        TCase{4006, false, false}, TCase{4009, true, false}}) {
    SCOPED_TRACE(tc.role);
    auto c = Make(tc.role);
    TInspectorDescription inspector;
    c->FillPropsInspectors(inspector);
    // Takes the property list of the inspector's last category. Title must not appear there for
    // any of these kinds.
    const QStringList runtime = inspector.Categories.back().Properties;
    EXPECT_EQ(runtime.contains("ReadOnly"), tc.readOnly);
    EXPECT_EQ(runtime.contains("Min") && runtime.contains("Max") && runtime.contains("Step"),
              tc.range);
    EXPECT_FALSE(runtime.contains("Title"));

    // Setting ReadOnly and Max on a kind that lacks them is accepted, but the save below writes
    // neither.
    c->SetPropValue("ReadOnly", true);
    c->SetPropValue("Max", 50);
    auto s = Save(*c);
    EXPECT_EQ(s->Has("ReadOnly"), tc.readOnly);
    EXPECT_EQ(s->Has("Max"), tc.range);
    // Elements present in the input are ignored by kinds that lack them: such a kind reads
    // ReadOnly as false and Min as 0 even though both were given.
    auto loaded = Load(tc.role, "<ReadOnly>1</ReadOnly><Min>5</Min>");
    EXPECT_EQ(loaded->GetPropValue("ReadOnly").toBool(), tc.readOnly);
    EXPECT_EQ(loaded->GetPropValue("Min").toInt(), tc.range ? 5 : 0);
  }
  auto number = Make(4002);
  auto s = Save(*number);
  // A new 4002 writes none of Min, Max or Step. After Max is set to 50, it writes "50".
  EXPECT_FALSE(s->Has("Min") || s->Has("Max") || s->Has("Step"));
  number->SetPropValue("Max", 50);
  EXPECT_EQ(Save(*number)->Text("Max"), "50");
}

TEST(Kinds, TextareaValueIsElementTextKeepingInnerLineBreaks) {
  auto c = Make(5004);
  c->SetPropValue("Value", "\r\n\r\nfirst\r\nsecond\r\nthird\r\n");
  auto s = Save(*c);
  // The value is written as element text, not as a CDATA section.
  EXPECT_FALSE(s->element.child("Value").first_child().type() == pugi::node_cdata);
  // Leading and trailing line breaks are lost on the round trip, while the inner CRLF pairs are
  // kept.
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("Value").toString(), "first\r\nsecond\r\nthird");
}

TEST(Kinds, SelectIndexAndItems) {
  auto c = Make(5002);
  // The ItemIndex property is written under the element name Index, and a new control writes "0".
  EXPECT_EQ(Save(*c)->Text("Index"), "0");
  c->SetPropValue("ItemIndex", -1);
  // -1 is not written; a missing Index reads back as -1, as the check on the line after next also
  // shows.
  EXPECT_FALSE(Save(*c)->Has("Index"));
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("ItemIndex").toInt(), -1);
  // The index is not checked against the number of items, so 12 round-trips with no items set.
  c->SetPropValue("ItemIndex", 12); // not checked against the items
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("ItemIndex").toInt(), 12);
  EXPECT_EQ(Load(5002, "")->GetPropValue("ItemIndex").toInt(), -1);

  struct TCase {
    QString items, literal;
  };
  // Each line is trimmed. A trailing empty line is dropped, but an inner blank line becomes "". A
  // CRLF counts as one break, and ' and " become \x27 and \x22.
  for (const TCase &tc :
       {TCase{"a\n b \n", R"(["a", "b"])"}, TCase{"", "[]"}, TCase{"a\n  \nb", R"(["a", "", "b"])"},
        TCase{"it's\r\n\"q\"", R"(["it\x27s", "\x22q\x22"])"}}) {
    c->SetPropValue("Items", tc.items);
    EXPECT_EQ(c->GetTranslatablePropValue("items"), tc.literal) << tc.items.toStdString();
  }
  QStringList keys;
  Make(5003)->GetTranslatableProps(keys);
  // The translation keys come in this fixed order for 5003.
  EXPECT_EQ(keys, QStringList({"items", "value", "title"}));
}

TEST(Kinds, CheckboxAndSwitchCaptionWithoutText) {
  // The check box reads its own values before the common part: without Text it keeps the name
  // it had (empty for a control the reader just made); the switch reads the name first.
  auto check = Load(5005, "");
  EXPECT_EQ(check->GetPropValue("Text").toString(), "");
  EXPECT_EQ(check->PreviewLook().Caption, "");
  auto sw = Load(5006, "");
  EXPECT_EQ(sw->GetPropValue("Text").toString(), "loaded1");
  EXPECT_EQ(sw->PreviewLook().Caption, "loaded1");

  for (int role : {5005, 5006}) {
    auto c = Make(role);
    c->SetPropValue("Text", "");
    // An empty Text is still written, so it reads back as empty instead of falling back to a name.
    EXPECT_TRUE(Save(*c)->Has("Text")); // always written
    EXPECT_EQ(RoundTrip(*c)->GetPropValue("Text").toString(), "");
    // Surrounding spaces in Text are trimmed on reading.
    EXPECT_EQ(Load(role, "<Text>  padded  </Text>")->GetPropValue("Text").toString(), "padded");
    // Value is true for "true" and false for text it does not accept, such as "yes" on the next
    // line.
    EXPECT_TRUE(Load(role, "<Value>true</Value>")->GetPropValue("Value").toBool());
    EXPECT_FALSE(Load(role, "<Value>yes</Value>")->GetPropValue("Value").toBool());
  }
}

TEST(Kinds, RangeRealNumbers) {
  struct TCase {
    double value;
    QString text;
  };
  // FormatReal gives up to 15 significant digits. It switches to an exponent with a capital E and
  // no plus sign for 1e-6, 1e15 and 1.5e20, but keeps 0.00001 and 123456.5 in fixed form.
  for (const TCase &tc :
       {TCase{0.25, "0.25"}, TCase{0, "0"}, TCase{1e-6, "1E-6"}, TCase{0.00001, "0.00001"},
        TCase{1e15, "1E15"}, TCase{123456.5, "123456.5"}, TCase{-2.5, "-2.5"},
        TCase{1.0 / 3, "0.333333333333333"}, TCase{1.5e20, "1.5E20"}}) {
    EXPECT_EQ(Kinds::FormatReal(tc.value), tc.text);
    auto c = Make(5007);
    c->SetPropValue("Min", tc.value);
    auto s = Save(*c);
    // Zero is the value Min does not write, so only non-zero values appear in the element.
    if (tc.value == 0)
      EXPECT_FALSE(s->Has("Min"));
    else
      EXPECT_EQ(s->Text("Min"), tc.text);
    // 15 significant digits: the value read back writes the same text again.
    EXPECT_EQ(Kinds::FormatReal(RoundTrip(*c)->GetPropValue("Min").toDouble()), tc.text);
  }
  // Text that is not a finite number, including the empty string, leaves Value at 50.
  for (const char *bad : {"abc", "1,5", "inf", "nan", ""}) {
    auto c = Load(5007, QStringLiteral("<Value>%1</Value>").arg(bad));
    EXPECT_EQ(c->GetPropValue("Value").toDouble(), 50) << bad;
  }
  // Min greater than Max and a negative Step are kept exactly as read; nothing reorders or rejects
  // them.
  auto c =
      Load(5007, "<Min>10</Min><Max>5</Max><Step>-1</Step><Orientation>sideways</Orientation>");
  EXPECT_EQ(c->GetPropValue("Min").toDouble(), 10);
  EXPECT_EQ(c->GetPropValue("Max").toDouble(), 5);
  // An unknown orientation is written back unchanged.
  EXPECT_EQ(Save(*c)->Text("Orientation"), "sideways");
  auto *range = dynamic_cast<TRangeInputControl *>(c.get());
  // Only "vertical" gives a vertical preview, so "sideways" counts as horizontal.
  EXPECT_FALSE(range->VerticalPreview());
  range->SetPropValue("Orientation", "vertical");
  EXPECT_TRUE(range->VerticalPreview());
}

TEST(Kinds, RadioTextAndGroup) {
  auto c = Make(5008);
  // An empty Group is not written, so it reads back as the default "radioGroup" rather than empty.
  c->SetPropValue("Group", "");
  EXPECT_FALSE(Save(*c)->Has("Group"));
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("Group").toString(), "radioGroup");
  // A missing Text takes the control's name, "loaded1", from the Name element read earlier.
  EXPECT_EQ(Load(5008, "")->GetPropValue("Text").toString(), "loaded1");
  c->SetPropValue("Text", "");
  // An empty Text is written, so it survives the round trip instead of becoming the name.
  EXPECT_TRUE(Save(*c)->Has("Text"));
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("Text").toString(), "");
  // Outer spaces are trimmed, inner ones kept: " a b " reads as "a b".
  EXPECT_EQ(Load(5008, "<Text> a b </Text>")->GetPropValue("Text").toString(), "a b");
}

TEST(Kinds, NavbarBrandTextAndStyle) {
  auto c = Make(1011, "navbar1");
  c->SetPropValue("BrandText", "");
  c->RenderHtml();
  // With an empty BrandText, the preview caption falls back to the control's name.
  EXPECT_EQ(c->PreviewLook().Caption, "navbar1");
  auto s = Save(*c);
  EXPECT_TRUE(s->Has("BrandText"));
  // An empty BrandText is still written as an empty element. A missing one reads as "Navbar" (two
  // lines down), so writing it is what keeps it empty.
  EXPECT_EQ(s->Text("BrandText"), "");
  EXPECT_EQ(RoundTrip(*c)->GetPropValue("BrandText").toString(), "");
  EXPECT_EQ(Load(1011, "")->GetPropValue("BrandText").toString(), "Navbar");
  c->SetPropValue("NavbarStyle", "light");
  // The NavbarStyle property is written under the element name Style.
  EXPECT_EQ(Save(*c)->Text("Style"), "light");
  // An element named NavbarStyle is not read, so the style stays at its default "dark".
  EXPECT_EQ(Load(1011, "<NavbarStyle>light</NavbarStyle>")->GetPropValue("NavbarStyle").toString(),
            "dark");
  EXPECT_EQ(Load(1011, "")->GetPropValue("Items").toString(), "");
  QStringList keys;
  c->GetTranslatableProps(keys);
  EXPECT_EQ(keys, QStringList({"items", "brandText", "brandImageUrl"}));
}

TEST(Kinds, MediaSourcesVolumeAndImageFit) {
  for (int role : {2005, 2006}) {
    SCOPED_TRACE(role);
    auto c = Make(role);
    // A new control writes Sources as CDATA "[]", while a missing element reads as "", as checked
    // on the next line.
    EXPECT_EQ(Save(*c)->CData("Sources"), "[]");
    EXPECT_EQ(Load(role, "")->GetPropValue("Sources").toString(), "");
    c->SetPropValue("Volume", 0.5);
    EXPECT_EQ(Save(*c)->Text("Volume"), "0.5");
    c->SetPropValue("Controls", false);
    EXPECT_EQ(Save(*c)->Text("Controls"), "0");
    // Volume text that does not parse reads as 1.0.
    EXPECT_EQ(Load(role, "<Volume>loud</Volume>")->GetPropValue("Volume").toDouble(), 1.0);
  }
  // Role 2006 has no ImageFit property at all.
  EXPECT_FALSE(Make(2006)->HasProperty("ImageFit"));
  auto audio = Load(2006, "<ImageFit>contain</ImageFit>");
  // An ImageFit element in the input is not carried into the saved output for 2006, while 2005
  // reads it.
  EXPECT_FALSE(Save(*audio)->Has("ImageFit"));
  EXPECT_EQ(Load(2005, "<ImageFit>contain</ImageFit>")->GetPropValue("ImageFit").toString(),
            "contain");
}

TEST(Kinds, TableFlags) {
  struct TCase {
    const char *prop;
    QVariant value;
    const char *written;
  };
  // Because a new table writes none of these, the four flags set to false start true, and Small
  // and Borderless start false.
  for (const TCase &tc :
       {TCase{"Hover", false, "0"}, TCase{"Striped", false, "0"}, TCase{"Bordered", false, "0"},
        TCase{"Responsive", false, "0"}, TCase{"Small", true, "1"}, TCase{"Borderless", true, "1"},
        TCase{"ResponsiveBreak", "md", "md"}, TCase{"TableStyle", "dark", "dark"},
        TCase{"HeaderStyle", "light", "light"}}) {
    auto c = Make(1006);
    EXPECT_FALSE(Save(*c)->Has(tc.prop));
    c->SetPropValue(tc.prop, tc.value);
    EXPECT_EQ(Save(*c)->Text(tc.prop), tc.written) << tc.prop;
    // Compares the round-tripped QVariant with the value set, so the written text must parse back
    // to an equal value.
    EXPECT_EQ(RoundTrip(*c)->GetPropValue(tc.prop), c->GetPropValue(tc.prop)) << tc.prop;
  }
  EXPECT_EQ(Load(1006, "")->GetPropValue("TableStyle").toString(), "");
  // Editable properties come back as one comma-separated string, or "" for a kind that has none.
  EXPECT_EQ(Make(1006)->GetEditableProps(), "Rows,Header");
  EXPECT_EQ(Make(1005)->GetEditableProps(), "");
  auto frame = Make(1005);
  frame->SetPropValue("Source", "it's");
  // The Source value is wrapped in double quotes with the apostrophe turned into \x27.
  EXPECT_EQ(frame->GetTranslatablePropValue("source"), "\"it\\x27s\"");
}

TEST(Kinds, CarouselBooleansAndSources) {
  // Controls reads false only for "false". A missing element and unparseable text such as "maybe"
  // both give true.
  EXPECT_FALSE(Load(1009, "<Controls>false</Controls>")->GetPropValue("Controls").toBool());
  EXPECT_TRUE(Load(1009, "")->GetPropValue("Controls").toBool());
  EXPECT_TRUE(Load(1009, "<Controls>maybe</Controls>")->GetPropValue("Controls").toBool());
  auto c = Make(1009);
  c->SetPropValue("Interval", 5000);
  // Setting Interval to 5000 writes nothing; that is the value the writer omits.
  EXPECT_FALSE(Save(*c)->Has("Interval"));
  c->SetPropValue("Sources", R"([{"url": "a'b"}])");
  // Sources is passed through as JSON text: no quotes are added and the apostrophe is not escaped.
  EXPECT_EQ(c->GetTranslatablePropValue("sources"), R"([{"url": "a'b"}])");
  c->SetPropValue("Title", "x\"y");
  // Title is quoted, and its inner double quote becomes \x22.
  EXPECT_EQ(c->GetTranslatablePropValue("title"), "\"x\\x22y\"");
  EXPECT_EQ(Make(1003)->GetEditableProps(), "Html");
  EXPECT_EQ(Make(1009)->GetEditableProps(), "");
}

TEST(Kinds, CommentColoursFollowTheKindUnlessStored) {
  auto c = Make(7001);
  auto *comment = dynamic_cast<TDesignerCommentControl *>(c.get());
  // Without stored colours, background and foreground come from Kind, and they change when Kind
  // changes (next lines).
  EXPECT_EQ(comment->Background(), "#e6e6e6");
  EXPECT_EQ(comment->Foreground(), "#000000");
  c->SetPropValue("Kind", "dark");
  EXPECT_EQ(comment->Background(), "#000000");
  EXPECT_EQ(comment->Foreground(), "#ffffff");
  auto s = Save(*c);
  EXPECT_EQ(s->Text("Kind"), "dark");
  // Saving writes the kind-derived colours explicitly as BgColor and FgColor.
  EXPECT_EQ(s->Text("BgColor"), "#000000");
  EXPECT_EQ(s->Text("FgColor"), "#ffffff");

  auto stored =
      Load(7001, "<Kind>dark</Kind><BgColor>#ff0000</BgColor><Text><![CDATA[Hi]]></Text>");
  // A stored BgColor overrides the one Kind would give, even when Kind is "dark".
  EXPECT_EQ(stored->PreviewLook().FromColor, QColor(255, 0, 0));
  EXPECT_EQ(stored->PreviewLook().FontColor, QColor(0, 0, 0)); // FgColor missing: its default
  EXPECT_EQ(stored->PreviewLook().Caption, "Hi");

  auto named = Load(7001, "<BgColor>tomato</BgColor>");
  // A colour name is kept as text on save, but the preview colour is invalid, so only the stored
  // text survives.
  EXPECT_EQ(Save(*named)->Text("BgColor"), "tomato");
  EXPECT_FALSE(named->PreviewLook().FromColor.isValid());
  EXPECT_EQ(Make(7001)->GetEditableProps(), "Comment");
  TInspectorDescription inspector;
  Make(7001)->FillPropsInspectors(inspector);
  // The comment kind has exactly two inspector categories, both captioned "Designtime".
  ASSERT_EQ(inspector.Categories.size(), 2u);
  EXPECT_EQ(inspector.Categories[0].Caption, "Designtime");
  EXPECT_EQ(inspector.Categories[1].Caption, "Designtime");
}

TEST(Kinds, HttpClientListsAndSecret) {
  auto c = Make(6001);
  auto s = Save(*c);
  // None of these five elements is written by a new client.
  for (const char *e : {"Method", "ContentType", "ResponseType", "Cache", "Timeout"})
    EXPECT_FALSE(s->Has(e)) << e;
  EXPECT_EQ(Load(6001, "")->GetPropValue("Method").toString(), "GET");
  // Timeout text that does not parse reads as 0.
  EXPECT_EQ(Load(6001, "<Timeout>soon</Timeout>")->GetPropValue("Timeout").toInt(), 0);
  // ContentType takes "false" as plain text and writes it unchanged.
  c->SetPropValue("ContentType", "false");
  c->SetPropValue("ResponseType", "blob");
  c->SetPropValue("Timeout", 30);
  c->SetPropValue("Password", "p@ss");
  auto w = Save(*c);
  EXPECT_EQ(w->Text("ContentType"), "false");
  EXPECT_EQ(w->Text("ResponseType"), "blob");
  EXPECT_EQ(w->Text("Timeout"), "30");
  EXPECT_EQ(w->Text("Password"), "p@ss"); // the file format keeps it
  // Password is both written to the file and listed among the kind's secret properties.
  EXPECT_TRUE(THttpClientControl::SecretProperties().contains("Password"));
  // The "es" entry is read even though the owner defines only "de".
  auto t = Load(6001, "<Languages><Language Code=\"de\"><url><![CDATA[u]]></url></Language>"
                      "<Language Code=\"es\"/></Languages>");
  ASSERT_EQ(t->Languages().size(), 2u);
  EXPECT_EQ(t->Languages()[1]->Resources.Value("url", "<none>"), "");
}

TEST(Kinds, TranslationsReadWithTheKindsReadingKeys) {
  // The file input keeps "browse" and "placeholder" although it offers only "title".
  auto file = Load(5001, "<Languages><Language Code=\"de\"><title><![CDATA[T]]></title>"
                         "<browse><![CDATA[B]]></browse></Language>"
                         "<Language Code=\" \"><title><![CDATA[x]]></title></Language>"
                         "</Languages>");
  // The language with code " " is dropped on reading, leaving only "de".
  ASSERT_EQ(file->Languages().size(), 1u);
  // The keys are fixed by the kind: "placeholder" is present although the input lacked it.
  EXPECT_EQ(file->Languages()[0]->Resources.Keys(),
            QStringList({"title", "browse", "placeholder"}));
  auto s = Save(*file);
  pugi::xml_node lang = s->element.child("Languages").child("Language");
  EXPECT_EQ(Xml::ReadCData(lang, "browse"), "B");
  // The empty placeholder entry is written out as well.
  EXPECT_TRUE(lang.child("placeholder"));
  QStringList keys;
  file->GetTranslatableProps(keys);
  EXPECT_EQ(keys, QStringList({"title"}));

  auto drop = Load(3002, "<Languages><Language Code=\"de\"/></Languages>");
  // Each kind fills a language with its own keys in its own order, even from an empty Language
  // element.
  EXPECT_EQ(drop->Languages()[0]->Resources.Keys(), QStringList({"text", "title", "items"}));
  auto push = Load(3003, "<Languages><Language Code=\"de\"/></Languages>");
  EXPECT_EQ(push->Languages()[0]->Resources.Keys(), QStringList({"image", "title"}));
  // Timer and WebSocket read no translations.
  EXPECT_TRUE(Load(6002, "<Languages><Language Code=\"de\"/></Languages>")->Languages().empty());
  // A language the app does not define is not written.
  gOwner.Languages = {"fr"};
  // With only "fr" defined by the owner, the loaded "de" translation is not written.
  EXPECT_FALSE(Save(*drop)->element.child("Languages").child("Language"));
  // Restores the language list that the other tests in this file depend on.
  gOwner.Languages = {"de"};
}

TEST(Kinds, TranslationValuesEscapeQuotes) {
  struct TCase {
    int role;
    const char *prop, *key;
  };
  for (const TCase &tc :
       {TCase{1002, "Title", "title"}, TCase{1010, "Text", "text"}, TCase{5005, "Text", "text"},
        TCase{1007, "Url", "url"}, TCase{3003, "Image", "image"}, TCase{5007, "Title", "title"},
        TCase{2005, "Title", "title"}, TCase{1011, "BrandText", "brandText"}}) {
    auto c = Make(tc.role);
    c->SetPropValue(tc.prop, "it's \"x\"");
    // For each kind, ' and " become \x27 and \x22 inside a double-quoted literal.
    EXPECT_EQ(c->GetTranslatablePropValue(tc.key), "\"it\\x27s \\x22x\\x22\"") << tc.role;
    // An unknown key yields an empty string.
    EXPECT_EQ(c->GetTranslatablePropValue("nope"), "");
  }
}

TEST(Kinds, EventsAreReadBackIntoTheirOwnProperties) {
  for (int role : {5002, 5003, 5007, 1009, 2005, 1011, 3002, 1006}) {
    auto c = Make(role);
    const QStringList events = c->EventPropNames();
    ASSERT_FALSE(events.isEmpty()) << role;
    for (const QString &e : events)
      c->SetPropValue(e, "  // " + e + "\r\n  go();");
    auto r = RoundTrip(*c);
    for (const QString &e : events)
      EXPECT_EQ(r->GetPropValue(e).toString(), "  // " + e + "\r\n  go();") << role;
  }
  // The comment kind has no events.
  EXPECT_TRUE(Make(7001)->EventPropNames().isEmpty());
}

TEST(Kinds, StyleGroupsByKind) {
  // Fills a fresh control's style inspector and returns the group captions in order.
  auto captions = [](int role) {
    TStyleInspectorDescription styles;
    Make(role)->FillStyleInspectors(styles);
    QStringList list;
    for (const auto &g : styles.Groups)
      list << g.Caption;
    return list;
  };
  EXPECT_EQ(captions(1002), QStringList({"Animation", "Color", "Interface", "Font", "Background",
                                         "Border", "Box", "Layout"}));
  EXPECT_TRUE(captions(1010).contains("Text"));
  EXPECT_FALSE(captions(5005).contains("Background"));
  EXPECT_EQ(captions(2005), QStringList({"Animation", "Interface", "Border", "Layout"}));
  EXPECT_EQ(captions(1005), QStringList({"Border", "Box", "Layout"}));
  EXPECT_FALSE(captions(1008).contains("Font"));
  EXPECT_TRUE(captions(6001).isEmpty());
  TStyleInspectorDescription html, carousel;
  Make(1003)->FillStyleInspectors(html);
  Make(1009)->FillStyleInspectors(carousel);
  // Only the last style group is inspected: 1003 offers LineHeight there and 1009 does not.
  EXPECT_TRUE(html.Groups.back().Properties.contains("LineHeight"));
  EXPECT_FALSE(carousel.Groups.back().Properties.contains("LineHeight"));
}

TEST(Kinds, EveryTranslationKeyNamesAProperty) {
  for (int role : {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 2005, 2006, 3001,
                   3002, 3003, 4001, 4002, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 6001,
                   6002, 6003, 7001}) {
    auto c = Make(role);
    QStringList keys;
    c->GetTranslatableProps(keys);
    for (const QString &key : keys) {
      // Every key a kind offers must produce a value without throwing.
      EXPECT_NO_THROW(c->GetTranslatablePropValue(key)) << role << " " << key.toStdString();
      // Each key starts with a lower-case letter; the rest is unchanged.
      EXPECT_EQ(key, key.left(1).toLower() + key.mid(1)) << role;
    }
  }
}
