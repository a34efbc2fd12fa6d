// The all-roles golden view: every role's control in its default and in a fully set form, a
// container nested two deep, a plug-in control and an orphan plug-in control. Loading each
// element through the role factory and writing it back gives the file byte for byte.
//
// Regenerate on purpose only: MAVORIN_UPDATE_GOLDEN=1 ctest -R controls.Golden
#include "controls/containercontrol.h"
#include "controls/controlowner.h"
#include "controls/ctl_dropdownradio.h"
#include "controls/ctl_inputs.h"
#include "controls/ctl_kindbase.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Mavorin::Designtime;
namespace Xml = Mavorin::Shared::Xml;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Shared::TControlTypes;

namespace {

// Owner stub for every control in these tests: no name scope and no project folder. It accepts
// exactly the two language codes that SetEverything writes translations in, so the orphan's "xx"
// language is not one it offers.
class TTestOwner : public IControlOwner {
public:
  TNameScope *NameScope() override { return nullptr; }
  // Case-sensitive comparison: "de-de" or "ES" would be refused.
  bool TranslationLanguageExists(const QString &code) const override {
    return code == QLatin1String("de-DE") || code == QLatin1String("es");
  }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return QStringLiteral("views.main"); }
};

// Relative to the fixture folder; the round-trip test and the coverage test read the same file.
const QString kGolden = QStringLiteral("controls/allroles.xml");

// Installs a plug-in module from the fixture folder as the global AppPluginsModule for one test
// and clears the global again on destruction. Each test declares it first, so it is destroyed
// after the controls that use it.
struct TPlugins {
  // The member is built before the constructor body runs, so the module already exists when its
  // address is published.
  TPlugins() : module(Mavorin::Test::FixturePath("controls/plugins")) {
    Mavorin::Shared::AppPluginsModule = &module;
  }
  ~TPlugins() { Mavorin::Shared::AppPluginsModule = nullptr; }
  TAppPluginsModule module;
};

// Both IDs are components of the same plug-in; BuildGolden creates the chart as role 20000 and the
// clock as role 20001.
QString ChartID() {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Chart");
}
QString ClockID() {
  return TAppPlugin::MakeComponentID(TAppPlugin::MakePluginID("Acme", "Charts"), "Clock");
}

using TControls = std::vector<std::unique_ptr<TDesignControl>>;

// What the view file reader does: create by role, load with the name, then the children of a
// container from its nested Controls element.
TControls LoadControls(const pugi::xml_node &controls, IControlOwner *owner) {
  TControls result;
  for (pugi::xml_node e = controls.child("Control"); e; e = e.next_sibling("Control")) {
    // A missing or non-numeric Role reads as 0 through toInt, and the factory call below then
    // decides whether anything is created.
    const int role = Xml::ReadAttr(e, "Role").toInt();
    auto control = TRoleFactory::Create(role, owner);
    // EXPECT rather than ASSERT: this function returns a value, and one bad element should not
    // hide failures in the rest.
    EXPECT_TRUE(control) << "role " << role;
    if (!control)
      continue;
    control->LoadFromXML(e, true);
    // Rendered right after loading, as the view reader does, so anything rendering changes also
    // reaches the saved bytes.
    control->RenderHtml();
    // Only containers read a nested Controls element, recursively and with the same owner;
    // children are attached after their parent has loaded.
    if (auto *container = dynamic_cast<TContainerControl *>(control.get()))
      for (auto &child : LoadControls(Xml::Child(e, "Controls"), owner))
        container->AddChild(std::move(child));
    result.push_back(std::move(control));
  }
  return result;
}

// Every control writes itself under one root element, and the serialized bytes are what the
// round-trip test compares.
QByteArray SaveControls(const TControls &controls) {
  pugi::xml_document doc;
  pugi::xml_node root = Xml::AddElement(doc, "Controls");
  for (const auto &c : controls)
    c->SaveToXML(root);
  return Xml::Serialize(doc);
}

// ---- building the golden content (regeneration only) -----------------------------------------

QString FullText(const TPropertyInfo &info, const QString &what) {
  // CData properties get leading spaces, CRLF, a tab, markup characters and the "]]>" sequence
  // that ends a CDATA section. Other properties get markup and quote characters. The golden thus
  // records how each encoding handles them.
  if (info.Xml.Encoding == TXmlEncoding::CData)
    return QStringLiteral("  %1 line 1\r\n\tline <2> & 'quote' \"dq\" ]]> end\r\n").arg(what);
  return QStringLiteral("%1 <x> & 'y' \"z\"").arg(what);
}

void SetEverything(TDesignControl &c) {
  // Gives each property a value unlike its default, chosen by type.
  for (const TPropertyInfo *info : c.PropertyTable().All()) {
    const QString name = info->Name;
    // Name and geometry are skipped because make already gave each control distinct values for
    // them.
    if (name == QLatin1String("Name") || name == QLatin1String("Top") ||
        name == QLatin1String("Left") || name == QLatin1String("Width") ||
        name == QLatin1String("Height"))
      continue;
    switch (info->Type) {
    case TPropType::Boolean:
      c.SetPropValue(name, !c.GetPropValue(name).toBool());
      break;
    case TPropType::Integer:
    case TPropType::Int64:
      // Integers move by 7 from their current value, e.g. 0 becomes 7; TabIndex is pinned to 3
      // instead.
      c.SetPropValue(name,
                     name == QLatin1String("TabIndex") ? 3 : c.GetPropValue(name).toInt() + 7);
      break;
    case TPropType::Real:
      c.SetPropValue(name, c.GetPropValue(name).toDouble() + 0.25);
      break;
    case TPropType::ValueList: {
      // Takes the last non-empty line that differs from the current value, e.g. lines {"", "a",
      // "b"} with value "a" pick "b". When no line qualifies, "custom-value" is stored.
      TStringsProperty *list = c.GetPropList(name);
      QString pick = QStringLiteral("custom-value");
      for (const QString &line : list->Lines())
        if (!line.isEmpty() && line != list->Value())
          pick = line;
      list->SetValue(pick);
      break;
    }
    default:
      c.SetPropValue(name, FullText(*info, name));
    }
  }
  // Three style states on visual controls, so the golden holds a normal, hover and focus style.
  if (auto *v = dynamic_cast<TVisualControl *>(&c)) {
    v->NormalStyle().SetFromString("color: #ff0000; font-size: 12px; text-align: center; ");
    v->HoverStyle().SetFromString("background-color: #00ff00; ");
    v->FocusStyle().SetFromString("border: 1px solid red; ");
  }
  // When a container is also a TVisualControl, this normal style is set after the one above.
  if (auto *k = dynamic_cast<TContainerControl *>(&c)) {
    k->NormalStyle().SetFromString("padding: 4px; ");
  }
  // Every translatable key gets a German text with an apostrophe and a non-ASCII letter and a
  // Spanish text with an embedded CRLF.
  QStringList keys;
  c.GetTranslatableProps(keys);
  for (const QString &key : keys) {
    c.SetLanguageProperty("de-DE", key, QStringLiteral("de %1 'ü'").arg(key));
    c.SetLanguageProperty("es", key, QStringLiteral("es %1\r\nzwei").arg(key));
  }
}

TControls BuildGolden(IControlOwner *owner) {
  TControls list;
  // Counts every control made, so names stay unique and bounds differ: the first control is named
  // "c1_<tag>_default" and gets bounds 11, 21, 101, 41.
  int n = 0;
  auto make = [&](int role, const QString &tag, bool full, const QString &id = QString()) {
    auto c = TRoleFactory::Create(role, owner, QRect(), id);
    c->SetName(QStringLiteral("c%1_%2_%3").arg(++n).arg(tag).arg(full ? "full" : "default"));
    c->SetBounds(10 + n, 20 + n, 100 + n, 40 + n);
    c->SetCaption(c->Name());
    // The palette gives these kinds their name as text.
    if (auto *t = dynamic_cast<TToggleInputControl *>(c.get()))
      t->FText = c->Name();
    if (auto *r = dynamic_cast<TRadioInputControl *>(c.get()))
      r->FText = c->Name();
    if (auto *d = dynamic_cast<TDropdownControl *>(c.get()))
      d->SetText(c->Name());
    if (full)
      SetEverything(*c);
    return c;
  };
  // One default and one fully set control per table row; the coverage test requires at least two
  // of each role.
  for (const auto &row : TControlTypes::Table()) {
    list.push_back(make(row.Role, QString::fromLatin1(row.Name), false));
    list.push_back(make(row.Role, QString::fromLatin1(row.Name), true));
  }
  // A container holding a label and a nested container that holds a button.
  auto outer = make(1001, "Outer", true);
  auto inner = make(1001, "Inner", false);
  // The inner container gets its child before it is moved into the outer one, so the button ends
  // up two levels deep.
  static_cast<TContainerControl *>(inner.get())->AddChild(make(3001, "InnerButton", true));
  auto *outerC = static_cast<TContainerControl *>(outer.get());
  outerC->AddChild(make(1010, "OuterLabel", false));
  outerC->AddChild(std::move(inner));
  list.push_back(std::move(outer));
  // Plug-in controls: visual and non-visual, default and set.
  list.push_back(make(20000, "Chart", false, ChartID()));
  auto chart = make(20000, "Chart", true, ChartID());
  auto *pc = static_cast<TPluginVisualControl *>(chart.get());
  // Component values with quotes, padded lines, an empty line, upper-case "TRUE" and
  // space-separated classes. Also an event with CRLF, a whitespace-only event, and translations
  // under lower-case keys.
  pc->SetCompPropValue("Caption", "Revenue 'q' \"x\"");
  pc->SetCompPropValue("Labels", "a\r\n b \r\n\r\nc");
  pc->SetCompPropValue("Locked", "TRUE");
  pc->SetCompPropValue("Classes", "chart big");
  pc->NormalStyle().SetFromString("color: #123456; ");
  pc->SetCompEventCode("PointClick", "alert(1);\r\n  return;");
  pc->SetCompEventCode("Ready", "   ");
  pc->SetLanguageProperty("de-DE", "caption", "Umsatz");
  pc->SetLanguageProperty("de-DE", "labels", "x\ny");
  list.push_back(std::move(chart));
  // The clock is written only in its full form, which is why the coverage test asks for just one
  // 20001 element.
  list.push_back(make(20001, "Clock", true, ClockID()));
  return list;
}

// An orphan: a plug-in control whose component is not installed.
const char *kOrphan = R"(<Control Role="20000">
    <ID>0123456789ab0123456789ab</ID>
    <Name>orphanChart</Name>
    <Top>5</Top>
    <Left>6</Left>
    <Width>300</Width>
    <Height>200</Height>
    <Classes>kept</Classes>
    <Properties>
      <Caption><![CDATA[kept as read]]></Caption>
      <Unknown><![CDATA[  also kept
]]></Unknown>
    </Properties>
    <Events>
      <Ready><![CDATA[go();]]></Ready>
    </Events>
    <Languages>
      <Language Code="xx">
        <caption><![CDATA[not an app language, kept anyway]]></caption>
      </Language>
    </Languages>
  </Control>)";

} // namespace

TEST(Golden, AllRolesRoundTripByteForByte) {
  TPlugins plugins;
  TTestOwner owner;
  const QString path = Mavorin::Test::FixturePath(kGolden);

  // Regeneration happens only when UpdatingGolden is set; the file is always read back and checked
  // afterwards.
  if (Mavorin::Test::UpdatingGolden()) {
    TControls built = BuildGolden(&owner);
    QByteArray first = SaveControls(built);
    // Add the orphan, then settle the text through one load/save (translation keys a kind reads
    // but does not offer appear empty after the first load).
    pugi::xml_document doc;
    // The first save is parsed again so the orphan element can be appended as XML; the orphan has
    // no component, so BuildGolden cannot make it.
    ASSERT_TRUE(Xml::ParseBytes(doc, first));
    pugi::xml_document orphan;
    ASSERT_TRUE(Xml::ParseBytes(orphan, QByteArray(kOrphan)));
    doc.child("Controls").append_copy(orphan.first_child());
    // One load/save cycle settles the text, so the stored file is already a fixed point of loading
    // and saving.
    TControls settled = LoadControls(doc.child("Controls"), &owner);
    Mavorin::Test::WriteBytes(path, SaveControls(settled));
  }

  const QByteArray golden = Mavorin::Test::ReadBytes(path);
  // An empty or missing file fails here and names the path instead of passing vacuously.
  ASSERT_FALSE(golden.isEmpty()) << path.toStdString();
  pugi::xml_document doc;
  ASSERT_TRUE(Xml::ParseBytes(doc, golden));
  TControls loaded = LoadControls(doc.child("Controls"), &owner);
  const QByteArray written = SaveControls(loaded);
  // Compared as std::string so a mismatch prints both texts.
  EXPECT_EQ(written.toStdString(), golden.toStdString());
}

// Runs without plug-ins installed: only the Role attributes of the stored file are counted, and no
// control is created.
TEST(Golden, CoversEveryRoleDefaultAndFull) {
  const QByteArray golden = Mavorin::Test::ReadBytes(Mavorin::Test::FixturePath(kGolden));
  pugi::xml_document doc;
  ASSERT_TRUE(Xml::ParseBytes(doc, golden));
  QMap<int, int> counts;
  bool nested = false;
  for (pugi::xml_node e = doc.child("Controls").child("Control"); e;
       e = e.next_sibling("Control")) {
    counts[Xml::ReadAttr(e, "Role").toInt()]++;
    // Checks for a container inside a top-level control's Controls element that itself has a child
    // control: two levels of nesting.
    pugi::xml_node inner = e.child("Controls").find_child_by_attribute("Control", "Role", "1001");
    if (inner && inner.child("Controls").child("Control"))
      nested = true;
  }
  for (const auto &row : TControlTypes::Table())
    EXPECT_GE(counts.value(row.Role), 2) << row.Name;
  // Default chart, fully set chart and the orphan all carry role 20000.
  EXPECT_GE(counts.value(20000), 3); // default, set, orphan
  EXPECT_GE(counts.value(20001), 1);
  EXPECT_TRUE(nested);
}

TEST(Golden, OrphanPluginControlKeepsItsElementsAndShowsPlaceholder) {
  TPlugins plugins;
  TTestOwner owner;
  pugi::xml_document doc;
  ASSERT_TRUE(Xml::ParseBytes(doc, QByteArray(kOrphan)));
  // Created without an ID; LoadFromXML takes the ID from the element.
  auto c = TRoleFactory::Create(20000, &owner);
  c->LoadFromXML(doc.first_child(), true);
  c->RenderHtml();
  auto *p = dynamic_cast<TPluginVisualControl *>(c.get());
  ASSERT_TRUE(p);
  // The fixture plug-ins offer no component matching the element's ID, so the control is an
  // orphan.
  EXPECT_TRUE(p->IsOrphan());
  EXPECT_TRUE(p->PreviewLook().Caption.contains("orphanChart"));
  EXPECT_TRUE(p->PreviewLook().Caption.contains("0123456789ab0123456789ab"));
  pugi::xml_document out;
  pugi::xml_node root = out.append_child("Controls");
  pugi::xml_node e = c->SaveToXML(root);
  // The source CDATA was "  also kept" plus a newline: leading spaces and the trailing line break
  // survive as read.
  EXPECT_EQ(Xml::ReadCData(e.child("Properties"), "Unknown"), "  also kept\n");
  EXPECT_EQ(Xml::ReadCData(e.child("Events"), "Ready"), "go();");
  // "xx" is not a code the owner accepts, yet the language element is written back.
  EXPECT_EQ(Xml::ReadAttr(e.child("Languages").child("Language"), "Code"), "xx");
}
