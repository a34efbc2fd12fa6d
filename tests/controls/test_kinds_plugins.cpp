// The controls of plug-in components: values and defaults from the registry, the element they
// write and read, translation values by declared type and the property rows of the inspector.
#include "controls/controlowner.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "shared/appplugins.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
namespace Xml = Mavorin::Shared::Xml;
using Mavorin::Shared::TAppPlugin;

namespace {

// Test owner that knows only "de" as a translation language and counts change notifications.
class TOwner : public IControlOwner {
public:
  int Changes = 0;
  TNameScope *NameScope() override { return nullptr; }
  bool TranslationLanguageExists(const QString &code) const override { return code == "de"; }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return "views.main"; }
  // Incremented on each ControlChanged call; SetCompPropValue expects at least one.
  void ControlChanged(TDesignControl &, const TControlChange &) override { ++Changes; }
};

// Each test gets its own plug-in module built from the fixture folder, published through the
// global AppPluginsModule for as long as the test runs.
class PluginControls : public ::testing::Test {
protected:
  // Points the global module pointer at this fixture's module, which the factory and controls
  // consult to find components.
  PluginControls() : module(Mavorin::Test::FixturePath("controls/plugins")) {
    Mavorin::Shared::AppPluginsModule = &module;
  }
  // Clears the global before the member module is destroyed, so no later code sees a pointer to a
  // freed module.
  ~PluginControls() override { Mavorin::Shared::AppPluginsModule = nullptr; }

  // Component IDs are built from the plug-in ID ("Acme", "Charts") and a component name, here
  // "Chart" and "Clock".
  static QString Chart() {
    return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
  }
  static QString Clock() {
    return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Clock");
  }
  // Passes the component ID to the factory and casts to TPluginControl; these tests use only roles
  // 20000 and 20001.
  std::unique_ptr<TPluginControl> Make(int role, const QString &id) {
    auto c = TRoleFactory::Create(role, &owner, QRect(), id);
    c->SetName("chart1");
    return std::unique_ptr<TPluginControl>(static_cast<TPluginControl *>(c.release()));
  }
  // Takes the role from the Role attribute and creates the control without an ID, leaving the
  // reader to set it from the ID element.
  std::unique_ptr<TPluginControl> Load(const QString &xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(Xml::ParseBytes(doc, xml.toUtf8()));
    const int role = Xml::ReadAttr(doc.first_child(), "Role").toInt();
    auto c = TRoleFactory::Create(role, &owner);
    c->LoadFromXML(doc.first_child(), true);
    return std::unique_ptr<TPluginControl>(static_cast<TPluginControl *>(c.release()));
  }

  Mavorin::Shared::TAppPluginsModule module;
  TOwner owner;
};

} // namespace

TEST_F(PluginControls, ConstructionChecksTheComponent) {
  EXPECT_NO_THROW(Make(20000, Chart()));
  EXPECT_NO_THROW(Make(20001, QString())); // the reader sets the ID later
  try {
    // An ID that names no component makes construction throw EControlError with this message.
    Make(20000, "ffffffffffffffffffffffff");
    FAIL() << "no error";
  } catch (const EControlError &e) {
    EXPECT_EQ(e.What(), "We cannot locate the plugin component by the provided ID");
  }
  auto clock = Make(20001, Clock());
  // The Clock component is non-visual, and Chart is visual.
  EXPECT_FALSE(clock->IsVisual());
  EXPECT_TRUE(Make(20000, Chart())->IsVisual());
}

TEST_F(PluginControls, WritesEveryDeclaredPropertyWithDefaults) {
  auto c = Make(20000, Chart());
  c->SetCompEventCode("PointClick", "go();");
  c->SetCompEventCode("Ready", "  \r\n ");
  pugi::xml_document doc;
  pugi::xml_node e = c->SaveToXML(doc.append_child("Controls"));
  EXPECT_EQ(Xml::ReadAttr(e, "Role"), "20000");
  // ID is the first child, ahead of Name, and holds the component ID.
  EXPECT_EQ(QString::fromUtf8(e.first_child().name()), "ID");
  EXPECT_EQ(Xml::ReadText(e, "ID"), Chart());
  pugi::xml_node props = e.child("Properties");
  QStringList names;
  for (pugi::xml_node p = props.first_child(); p; p = p.next_sibling())
    names << QString::fromUtf8(p.name());
  // Every declared property is written, in declaration order, including ones left at their
  // default.
  EXPECT_EQ(names,
            QStringList({"Caption", "Kind", "Labels", "Options", "Tint", "Animated", "Secret"}));
  // Caption carries the registry default "Sales". Labels is written with empty CDATA rather than
  // left out.
  EXPECT_EQ(Xml::ReadCData(props, "Caption"), "Sales");
  EXPECT_EQ(Xml::ReadCData(props, "Labels", "<none>"), "");
  EXPECT_EQ(Xml::ReadCData(e.child("Events"), "PointClick"), "go();");
  EXPECT_FALSE(e.child("Events").child("Ready")); // blank code is not written
  // A Languages element is written even though no translation was added.
  EXPECT_TRUE(e.child("Languages"));
}

TEST_F(PluginControls, LoadingFollowsTheComponentDefinition) {
  auto c = Load(QStringLiteral(R"(<Control Role="20000"><ID>%1</ID><Name>c1</Name>
      <Properties><Caption><![CDATA[Mine]]></Caption><Gone><![CDATA[x]]></Gone></Properties>
      <Events><Ready><![CDATA[r();]]></Ready><Old><![CDATA[o();]]></Old></Events>
      <Languages><Language Code="de"><caption><![CDATA[Meins]]></caption>
        <kind><![CDATA[]]></kind></Language><Language Code=""/></Languages>
      </Control>)")
                    .arg(Chart()));
  EXPECT_EQ(c->GetCompPropValue("Caption"), "Mine");
  EXPECT_EQ(c->GetCompPropValue("Kind"), "bar"); // newly declared: its default
  EXPECT_EQ(c->GetCompPropValue("Gone"), "");    // no longer declared: dropped
  EXPECT_EQ(c->GetCompEventCode("Ready"), "r();");
  // An event the component no longer declares is dropped, just like the property Gone.
  EXPECT_EQ(c->GetCompEventCode("Old"), "");
  // Neither size is in the element; both read as 200.
  EXPECT_EQ(c->Width(), 200);
  EXPECT_EQ(c->Height(), 200);
  // The language with an empty code is dropped.
  ASSERT_EQ(c->Languages().size(), 1u);
  // The kind key is dropped because Kind is not among the component's translatable properties.
  EXPECT_EQ(c->Languages()[0]->Resources.Keys(), QStringList({"caption"}));
  pugi::xml_document doc;
  pugi::xml_node e = c->SaveToXML(doc.append_child("Controls"));
  EXPECT_FALSE(e.child("Properties").child("Gone"));
  EXPECT_FALSE(e.child("Events").child("Old"));
  QStringList events;
  c->GetCompEventsNames(events);
  // Event names follow the component's declaration order, not the order they were read.
  EXPECT_EQ(events, QStringList({"PointClick", "Ready"}));
}

TEST_F(PluginControls, NonVisualReadsLockedThenIdAndWritesNoStyles) {
  auto c = Load(QStringLiteral(R"(<Control Role="20001"><Locked>1</Locked><ID>%1</ID>
      <Name>clock1</Name><Classes>x</Classes><NormalStyle>color: red; </NormalStyle></Control>)")
                    .arg(Clock()));
  // Locked comes before ID in this element and is still read.
  EXPECT_TRUE(c->Locked());
  EXPECT_EQ(c->ID(), Clock());
  pugi::xml_document doc;
  pugi::xml_node e = c->SaveToXML(doc.append_child("Controls"));
  // The non-visual control writes neither Classes nor NormalStyle, even though both were read.
  EXPECT_FALSE(e.child("Classes"));
  EXPECT_FALSE(e.child("NormalStyle"));
  // Zone was absent from the input, so it is written with its default "UTC".
  EXPECT_EQ(Xml::ReadCData(e.child("Properties"), "Zone"), "UTC");
}

TEST_F(PluginControls, SetCompPropValue) {
  auto c = Make(20000, Chart());
  c->SetBounds(1, 2, 30, 40);
  // Width text that does not parse is ignored, leaving 30; the next call shows that spaces are
  // trimmed.
  c->SetCompPropValue("Width", "abc");
  EXPECT_EQ(c->Width(), 30);
  c->SetCompPropValue("Width", " 55 ");
  EXPECT_EQ(c->Width(), 55);
  struct TCase {
    QString text;
    bool locked;
  };
  // Locked accepts "true" in any case and any non-zero integer as true; other text such as "yes"
  // gives false.
  for (const TCase &tc : {TCase{"TRUE", true}, TCase{"false", false}, TCase{"1", true},
                          TCase{"0", false}, TCase{"7", true}, TCase{"yes", false}}) {
    c->SetCompPropValue("Locked", tc.text);
    EXPECT_EQ(c->Locked(), tc.locked) << tc.text.toStdString();
  }
  c->SetCompPropValue("Classes", "big");
  // Classes is routed to the visual control's own Classes.
  EXPECT_EQ(static_cast<TPluginVisualControl *>(c.get())->Classes(), "big");
  c->SetCompPropValue("Caption", "New");
  EXPECT_EQ(c->GetCompPropValue("Caption"), "New");
  c->SetReloadCodeCompletion(true);
  c->SetCompPropValue("Name", "renamed1");
  EXPECT_EQ(c->Name(), "renamed1");
  EXPECT_FALSE(c->ReloadCodeCompletion()); // a rename makes the completion entries stale
  // Property changes notify the owner.
  EXPECT_GT(owner.Changes, 0);
}

TEST_F(PluginControls, TranslationValuesByDeclaredType) {
  auto c = Make(20000, Chart());
  QStringList keys;
  c->GetTranslatableProps(keys);
  // Keys are the lower-cased declared names in order. Kind, Animated and Secret are not offered,
  // although "animated" still returns a value below.
  EXPECT_EQ(keys, QStringList({"caption", "labels", "options", "tint"}));
  c->SetCompPropValue("Caption", "it's");
  c->SetCompPropValue("Labels", "a\nb");
  EXPECT_EQ(c->GetTranslatablePropValue("caption"), "\"it\\x27s\"");
  // A property of type "Array" turns its lines into a JSON array.
  EXPECT_EQ(c->GetTranslatablePropValue("labels"), R"(["a", "b"])");        // type "Array"
  EXPECT_EQ(c->GetTranslatablePropValue("options"), R"({"Legend": true})"); // JSON unchanged
  EXPECT_EQ(c->GetTranslatablePropValue("tint"), "\"#FFAA00\"");            // colour quoted
  EXPECT_EQ(c->GetTranslatablePropValue("animated"), "true");
  EXPECT_EQ(c->GetTranslatablePropValue("nothing"), "");
}

TEST_F(PluginControls, InspectorRows) {
  auto c = Make(20000, Chart());
  TInspectorDescription inspector;
  c->FillPropsInspectors(inspector);
  QStringList keys;
  for (const auto &r : inspector.Rows)
    keys << r.Key;
  // Common rows come first, then Locked and Classes, then the declared properties except Secret.
  EXPECT_EQ(keys, QStringList({"Name", "Top", "Left", "Width", "Height", "Locked", "Classes",
                               "Caption", "Kind", "Labels", "Options", "Tint", "Animated"}));
  auto row = [&](const QString &key) {
    for (const auto &r : inspector.Rows)
      if (r.Key == key)
        return r;
    return TValueListRow();
  };
  EXPECT_EQ(row("Locked").Value, "False");
  EXPECT_EQ(row("Locked").Kind, TValueListRow::TEditKind::PickList);
  // The pick list keeps the declared entries as they are, including the empty one.
  EXPECT_EQ(row("Kind").PickList, QStringList({"bar", "line", "", "pie"}));
  EXPECT_EQ(row("Labels").Kind, TValueListRow::TEditKind::Ellipsis);
  EXPECT_EQ(row("Labels").EditorType, "array");
  EXPECT_EQ(row("Options").EditorType, "json");
  // A boolean property offers lower-case "true" and "false", unlike Locked, which shows "False".
  EXPECT_EQ(row("Animated").PickList, QStringList({"true", "false"}));
  EXPECT_EQ(row("Caption").Kind, TValueListRow::TEditKind::FreeText);

  TInspectorDescription clockRows;
  Make(20001, Clock())->FillPropsInspectors(clockRows);
  // The non-visual component gets no Classes row.
  for (const auto &r : clockRows.Rows)
    EXPECT_NE(r.Key, "Classes");
}

TEST_F(PluginControls, OrphanKeepsItsDataAndCanBeSavedAgain) {
  const QString xml = R"(<Control Role="20001"><Locked>1</Locked><ID>aaaaaaaaaaaaaaaaaaaaaaaa</ID>
      <Name>lost1</Name><Properties><Zone><![CDATA[CET]]></Zone></Properties></Control>)";
  auto c = Load(xml);
  // No component has this ID, so the control loads as an orphan while keeping its name and data.
  EXPECT_TRUE(c->IsOrphan());
  EXPECT_EQ(c->Name(), "lost1");
  c->RenderHtml();
  // The orphan's preview caption includes the unknown ID.
  EXPECT_TRUE(c->PreviewLook().Caption.contains("aaaaaaaaaaaaaaaaaaaaaaaa"));
  pugi::xml_document doc;
  pugi::xml_node e;
  ASSERT_NO_THROW(e = c->SaveToXML(doc.append_child("Controls")));
  // Properties read from the element are written back unchanged, "CET" here.
  EXPECT_EQ(Xml::ReadCData(e.child("Properties"), "Zone"), "CET");
  EXPECT_FALSE(e.child("Events")); // absent when read, absent when written
  // Filling the inspector for an orphan throws EControlError.
  EXPECT_THROW(
      {
        TInspectorDescription i;
        c->FillPropsInspectors(i);
      },
      EControlError);
  // An orphan gives no translation values.
  EXPECT_EQ(c->GetTranslatablePropValue("zone"), "");
}
