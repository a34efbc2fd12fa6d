// The plug-in registry over the fixture tree tests/fixtures/plugins/tree:
//   Acme/Gauge          visual and non-visual components, every property type, files, editor/help
//   Beta/Broken         plugin.xml cut off mid-way
//   Beta/NoDescription  no Description; a component described in de-DE only
//   Beta/NoVendor       blank Vendor (skipped silently)
//   Beta/NoXml          no plugin.xml (skipped silently)
//   Beta/Unsafe         paths leaving the folder, bad insert/property/event names
//   Beta/Wrapped        AppPlugin inside another root; editor files in other letter case
//   Evil/DotDot         vendor ".." (skipped with a message)
//   zz-dup/Gauge        same vendor and name as Acme/Gauge, scanned last
#include "shared/appplugins.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Mavorin::Shared;
using Mavorin::Test::FixturePath;

namespace {

const QString kGaugeID = "d09359bb6a34"; // SHA-256 slice of "AcmeGauge"
const QString kDialID = kGaugeID + "25a050a4c10a";
const QString kTickerID = kGaugeID + "5cc444c0dc83";

// Returns the fixture tree with a trailing slash, so the tests build plug-in paths by plain
// concatenation, as in TreeDir() + "Acme/Gauge/".
QString TreeDir() {
  return FixturePath("plugins/tree/");
}

// Sets the interface language for the lifetime of the object.
class Language {
public:
  // The provider captures the language by value, so it stays valid after the argument is gone.
  explicit Language(const QString &lang) {
    TProgramPaths::SetLanguageProvider([lang] { return lang; });
  }
  // Puts back en-US, not whatever provider was set before; when two Language objects overlap, the
  // interface reads en-US once the inner one ends.
  ~Language() {
    TProgramPaths::SetLanguageProvider([] { return QStringLiteral("en-US"); });
  }
};

// gtest's SCOPED_TRACE and stream messages take std::string, so QString names are converted here.
std::string S(const QString &s) {
  return s.toStdString();
}

} // namespace

// The expected list leaves out Beta/NoVendor, Beta/NoXml and Evil/DotDot, and ends with
// zz-dup/Gauge, which only sorts last.
TEST(PluginRegistry, ScansVendorFoldersInSortedOrderAndSkipsWhatIsNoPlugin) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  QStringList seen;
  for (const auto &p : reg.Plugins)
    seen << QDir(TreeDir()).relativeFilePath(p->DirPath);
  EXPECT_EQ(seen, (QStringList{"Acme/Gauge", "Beta/Broken", "Beta/NoDescription", "Beta/Unsafe",
                               "Beta/Wrapped", "zz-dup/Gauge"}));
  for (const auto &p : reg.Plugins) {
    // A DirPath ending in '/' lets callers append relative file paths to it directly.
    EXPECT_TRUE(p->DirPath.endsWith('/'));
    // The ID depends only on vendor and name, which is why zz-dup/Gauge ends up with the same ID
    // as Acme/Gauge.
    EXPECT_EQ(p->ID, TAppPlugin::MakePluginID(p->Vendor, p->Name));
    EXPECT_EQ(p->ID.size(), 12);
    for (const auto &c : p->Components) {
      // Plugins holds owning pointers; each component's PluginRef must be the raw pointer of the
      // plug-in that lists it.
      EXPECT_EQ(c->PluginRef, p.get());
      // 24 characters: the 12 of the plug-in ID followed by 12 more, which is what the startsWith
      // check relies on.
      EXPECT_EQ(c->ID.size(), 24);
      EXPECT_TRUE(c->ID.startsWith(p->ID));
    }
  }
  // The vendor ".." is refused with a message; the blank vendor and the folder without
  // plugin.xml are skipped silently.
  EXPECT_EQ(reg.LoadMessages().filter("cannot be used as a folder name").size(), 1);
  // The look-up key is "Vendor - Name", so the refused vendor would appear as ".. - x" if it had
  // been registered.
  EXPECT_EQ(reg.GetPluginFromVendorAndName(".. - x"), nullptr);
}

TEST(PluginRegistry, ReadsThePluginDescriptionAndFiles) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  // Returns nullptr for an unknown ID rather than throwing, so the ASSERT guards the dereferences
  // below.
  TAppPlugin *p = reg.GetPluginById(kGaugeID);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "Gauge");
  EXPECT_EQ(p->Vendor, "Acme");
  EXPECT_EQ(p->DirPath, TreeDir() + "Acme/Gauge/");
  EXPECT_EQ(p->Description, "Gauges for dashboards.");
  EXPECT_EQ(p->VendorUrl, "https://acme.example/gauge");
  EXPECT_TRUE(p->VendorUrlIsWeb());
  // Only two entries survive, so the indexes 0 and 1 below are the kept files in their listed
  // order.
  ASSERT_EQ(p->StyleFiles.size(), 2); // blank and missing paths are skipped
  EXPECT_EQ(p->StyleFiles[0].Path, "styles/gauge.css");
  EXPECT_EQ(p->StyleFiles[1].Path, "https://cdn.example.com/gauge.css?x=1"); // addresses kept as they are
  // The query of a local file is held apart from its Path, while the web address above keeps
  // "?x=1" inside Path.
  EXPECT_EQ(p->StyleFiles[0].Query, "v=2");
  EXPECT_FALSE(p->StyleFiles[0].IsContent);
  EXPECT_FALSE(p->StyleFiles[0].IsBackground);
  ASSERT_EQ(p->ScriptFiles.size(), 2);
  EXPECT_EQ(p->ScriptFiles[0].Path, "scripts/gauge.js");
  EXPECT_EQ(p->ScriptFiles[0].Query, "ts=1");
  EXPECT_EQ(p->ScriptFiles[1].Path, "scripts/Gauge.Helpers.js");
  EXPECT_EQ(p->ImagesFiles, QStringList{"images/needle.png"});
  EXPECT_EQ(p->OthersFiles, QStringList{"fonts/digits.woff"});
  EXPECT_EQ(p->FoldersPaths, QStringList{"assets"});
  ASSERT_EQ(p->Components.size(), 2); // the component without a name is skipped

  // Descriptions are picked for the language in force when a registry is built, so a second
  // registry is needed; reg keeps its en-US text.
  Language es("es-ES");
  TAppPluginsModule spanish(TreeDir());
  // The plug-in description exists in es-ES and replaces the en-US one.
  EXPECT_EQ(spanish.GetPluginById(kGaugeID)->Description, "Indicadores para paneles.");
  // The dial has no es-ES description: the en-US one is taken.
  EXPECT_EQ(spanish.GetPluginComponentByID(kDialID)->Description, "A round dial.");
}

TEST(PluginRegistry, ComponentLookUps) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  struct Row {
    QString id, name, insertName, htmlName;
    bool visual;
    int width, height;
    QString description;
  };
  // One row per component of Acme/Gauge; the dial has explicit values and the ticker shows what
  // malformed or missing fields turn into.
  const QList<Row> rows = {
      {kDialID, "AcmeGaugeDial", "gaugeDial", "acme-gauge-dial", true, 320, 200, "A round dial."},
      // "1" is not "true"; a width that is no number gives 200.
      {kTickerID, "AcmeGaugeTicker", "AcmeGaugeTicker", "AcmeGaugeTicker", false, 200, 40, ""},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(S(r.name));
    TAppPluginComponent *c = reg.GetPluginComponentByID(r.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name, r.name);
    EXPECT_EQ(c->InsertName, r.insertName);
    EXPECT_EQ(c->HtmlName, r.htmlName);
    EXPECT_EQ(c->Description, r.description);
    EXPECT_EQ(reg.PluginComponentIsVisual(r.id), r.visual);
    int w = 0, h = 0;
    // The dimensions come back through the two int references.
    reg.GetPluginComponentDimensions(r.id, w, h);
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
    // -1 until something assigns ImageIndex; the dial is given 7 further down.
    EXPECT_EQ(reg.GetPluginComponentImageIndex(r.id), -1);
  }
  // IDs are compared with letter case.
  EXPECT_EQ(reg.GetPluginComponentByID(kDialID.toUpper()), nullptr);

  // A non-const pointer into the registry's own component, so the assignment below is what the
  // registry reports afterwards.
  TAppPluginComponent *dial = reg.GetPluginComponentByID(kDialID);
  EXPECT_EQ(dial->DegradeFromColor, "#112233");
  EXPECT_EQ(dial->DegradeToColor, "#ffffff");
  EXPECT_EQ(dial->BevelShadowColor, "#eeeeee");
  EXPECT_EQ(dial->BevelHighlightColor, "#dddddd");
  EXPECT_FALSE(dial->UseLargeImage);
  // The ticker is the non-visual component, and its UseLargeImage comes out true while the dial's
  // stays false.
  EXPECT_TRUE(reg.GetPluginComponentByID(kTickerID)->UseLargeImage);
  dial->ImageIndex = 7; // set by the palette
  EXPECT_EQ(reg.GetPluginComponentImageIndex(kDialID), 7);

  QStringList events;
  for (const auto &e : dial->Events)
    events << e.Name;
  EXPECT_EQ(events, (QStringList{"onChange", "onClick"}));
}

TEST(PluginRegistry, PropertiesKeepTheirDeclaredTypesAndFlags) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  struct Row {
    QString name, type, insertName, defaultValue;
    bool translatable, runtimeOnly;
  };
  // Rows are compared with Properties by position, so a change in the order the properties are
  // kept would fail every row after it.
  const QList<Row> rows = {
      {"Caption", "string", "Caption", "Speed", true, false},
      {"MaxValue", "number", "MaxValue", "100", false, false},
      {"Animated", "Boolean", "Animated", "true", false, false}, // letter case kept
      {"Shape", "list", "Shape", "round", false, false},
      {"Ticks", "array", "tickList", "0\n50\n100", true, false},
      {"Options", "json", "Options", "{\"a\": 1}", false, true},
      {"Icon", "icon", "Icon", "", false, false}, // plain text instead of CDATA: no default
      {"NeedleColor", "color", "NeedleColor", "#ff0000", false, false},
      {"Label", "string", "Label", "padded", false, false}, // no Type; "yes" is not "true"
  };
  const TAppPluginComponent *dial = reg.GetPluginComponentByID(kDialID);
  ASSERT_EQ(dial->Properties.size(), rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const Row &r = rows[i];
    const TPluginCompProp &p = dial->Properties[i];
    SCOPED_TRACE(S(r.name));
    EXPECT_EQ(p.Name, r.name);
    EXPECT_EQ(p.AType, r.type);
    // The registry look-up must give the same type as the property field; the name is matched with
    // exact letter case, as the "caption" check below shows.
    EXPECT_EQ(reg.GetPluginComponentPropType(kDialID, r.name), r.type);
    EXPECT_EQ(p.InsertName, r.insertName);
    EXPECT_EQ(p.DefaultValue, r.defaultValue);
    EXPECT_EQ(p.Translatable, r.translatable);
    EXPECT_EQ(p.RuntimeOnly, r.runtimeOnly);
  }
  // Shape's list values, one per line; the empty entry between "flat" and "bar" is kept.
  EXPECT_EQ(dial->Properties[3].ListValue, "round\nflat\n\nbar");
  EXPECT_EQ(reg.GetPluginComponentPropType(kDialID, "caption"), ""); // exact letter case
  EXPECT_EQ(reg.GetPluginComponentPropType(kDialID, "Nope"), "");

  EXPECT_EQ(dial->GetPropDefaultValue("Caption"), "Speed");
  // An unknown property gives an empty default.
  EXPECT_EQ(dial->GetPropDefaultValue("Nope"), "");
  EXPECT_EQ(dial->GetPropNameFromPropInsertName("tickList"), "Ticks");
  // An unknown insert name comes back unchanged instead of empty, so callers cannot tell a miss
  // from a property whose name equals its insert name.
  EXPECT_EQ(dial->GetPropNameFromPropInsertName("nope"), "nope");
}

TEST(PluginRegistry, UnknownIDs) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  const QString id = "0123456789ab0123456789ab";
  const std::string msg = "Missing plugin component with ID: 0123456789ab0123456789ab";
  // Each call must throw EPluginError carrying the same message through both the std::exception
  // what() and the QString What().
  auto expectMissing = [&](const std::function<void()> &call) {
    try {
      call();
      // Reached only when call() returned normally.
      ADD_FAILURE() << "no exception";
    } catch (const EPluginError &e) {
      EXPECT_EQ(e.what(), msg);
      EXPECT_EQ(S(e.What()), msg);
    }
  };
  int w = 1, h = 1;
  expectMissing([&] { reg.GetPluginComponentDimensions(id, w, h); });
  expectMissing([&] { reg.PluginComponentIsVisual(id); });
  expectMissing([&] { reg.GetPluginComponentImageIndex(id); });
  expectMissing([&] { reg.GetPluginComponentPropType(id, "Caption"); });
  expectMissing([&] { reg.GetPluginComponentEditorIniFile(id); });
  expectMissing([&] { reg.GetPluginComponentHelpIndexPathByID(id); });
  // The throwing dimensions call leaves the output references as they were.
  EXPECT_EQ(w, 1);
  // Unlike the calls above, these look-ups report a miss with nullptr or an empty string rather
  // than an exception; plug-in-level ones take the 12-character plug-in ID.
  EXPECT_EQ(reg.GetPluginComponentByID(id), nullptr);
  EXPECT_EQ(reg.GetPluginEditorIniFile("0123456789ab"), "");
  EXPECT_EQ(reg.GetPluginHelpIndexPath("0123456789ab"), "");
  EXPECT_EQ(reg.GetPluginById("0123456789ab"), nullptr);
}

// Each row names a language, a look-up and the path it must return; the en-US folder is the
// fallback when the language has no file, and its path is returned even when no file exists.
TEST(PluginRegistry, EditorAndHelpFilesFallBackToEnUS) {
  const QString gauge = TreeDir() + "Acme/Gauge/";
  const QString wrapped = TreeDir() + "Beta/Wrapped/";
  struct Row {
    QString language;
    std::function<QString(const TAppPluginsModule &)> call;
    QString expected;
  };
  // IDs of the wrapped plug-in are computed rather than written out, using the same functions the
  // registry uses.
  auto wrappedID = TAppPlugin::MakePluginID("Beta", "Wrapped");
  auto innerID = TAppPlugin::MakeComponentID(wrappedID, "Inner");
  const QList<Row> rows = {
      {"en-US", [](auto &r) { return r.GetPluginComponentEditorIniFile(kDialID); },
       gauge + "editor/en-US/gaugeDial.control.ini"},
      // No es-ES control file: the en-US one.
      {"es-ES", [](auto &r) { return r.GetPluginComponentEditorIniFile(kDialID); },
       gauge + "editor/en-US/gaugeDial.control.ini"},
      // The file exists in another letter case.
      {"en-US", [](auto &r) { return r.GetPluginComponentEditorIniFile(kTickerID); },
       gauge + "editor/en-US/acmegaugeticker.control.ini"},
      {"es-ES", [](auto &r) { return r.GetPluginEditorIniFile(kGaugeID); },
       gauge + "editor/es-ES/object.ini"},
      {"fr-FR", [](auto &r) { return r.GetPluginEditorIniFile(kGaugeID); },
       gauge + "editor/en-US/object.ini"},
      {"es-ES", [](auto &r) { return r.GetPluginHelpIndexPath(kGaugeID); },
       gauge + "help/es-ES/index.html"},
      {"fr-FR", [](auto &r) { return r.GetPluginComponentHelpIndexPathByID(kTickerID); },
       gauge + "help/en-US/index.html"},
      {"en-US", [&](auto &r) { return r.GetPluginEditorIniFile(wrappedID); },
       wrapped + "Editor/EN-us/Object.INI"},
      // Missing in every language: the en-US path all the same.
      {"es-ES", [&](auto &r) { return r.GetPluginComponentEditorIniFile(innerID); },
       wrapped + "editor/en-US/Inner.control.ini"},
      {"es-ES", [&](auto &r) { return r.GetPluginHelpIndexPath(wrappedID); },
       wrapped + "help/en-US/index.html"},
  };
  for (const Row &r : rows) {
    // The Language object lives for one iteration only, and a fresh registry is built under it, so
    // each row sees just its own language.
    Language lang(r.language);
    TAppPluginsModule reg(TreeDir());
    EXPECT_EQ(r.call(reg), r.expected) << S(r.language);
  }
}

// Acme/Gauge and zz-dup/Gauge both load under one ID; every look-up must resolve to Acme, which is
// scanned first.
TEST(PluginRegistry, DuplicatePluginsShareTheIDAndTheFirstWins) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  int count = 0;
  for (const auto &p : reg.Plugins)
    count += p->ID == kGaugeID;
  // Both folders are kept in Plugins; only the look-ups pick one.
  EXPECT_EQ(count, 2);
  int w = 0, h = 0;
  reg.GetPluginComponentDimensions(kDialID, w, h);
  // 320 is the Acme dial's width, so the component look-up also goes to the first plug-in.
  EXPECT_EQ(w, 320);
  EXPECT_EQ(reg.GetPluginById(kGaugeID)->DirPath, TreeDir() + "Acme/Gauge/");
  EXPECT_EQ(reg.GetPluginFromVendorAndName("Acme - Gauge")->DirPath, TreeDir() + "Acme/Gauge/");
  // The key needs the exact " - " separator and the exact letter case of vendor and name.
  EXPECT_EQ(reg.GetPluginFromVendorAndName("Acme-Gauge"), nullptr);
  EXPECT_EQ(reg.GetPluginFromVendorAndName("acme - gauge"), nullptr);
  // The duplicate's address is no web address and is never to be opened.
  EXPECT_FALSE(reg.Plugins.back()->VendorUrlIsWeb());
}

// Beta/Broken keeps what was read before the XML broke off, Beta/Wrapped is found under another
// root element, and Beta/NoDescription loads with empty texts.
TEST(PluginRegistry, BrokenWrappedAndDescriptionLessFiles) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  TAppPlugin *broken = reg.GetPluginFromVendorAndName("Beta - Broken");
  ASSERT_NE(broken, nullptr); // read as far as it parses
  // Half with width 50 is what the broken plugin.xml yields before it stops.
  ASSERT_GE(broken->Components.size(), 1u);
  EXPECT_EQ(broken->Components[0]->Name, "Half");
  EXPECT_EQ(broken->Components[0]->Width, 50);

  TAppPlugin *wrapped = reg.GetPluginFromVendorAndName("Beta - Wrapped");
  ASSERT_NE(wrapped, nullptr);
  ASSERT_EQ(wrapped->Components.size(), 1u);
  // The Inner component of the wrapped plug-in comes out non-visual.
  EXPECT_FALSE(wrapped->Components[0]->IsVisual);

  TAppPlugin *quiet = reg.GetPluginFromVendorAndName("Beta - NoDescription");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->Description, "");
  EXPECT_EQ(quiet->VendorUrl, "");
  ASSERT_EQ(quiet->Components.size(), 1u);
  // A component described only in de-DE gets no text in en-US, unlike the dial, which falls back
  // to en-US.
  EXPECT_EQ(quiet->Components[0]->Description, ""); // de-DE only, read in en-US
}

// Refused paths and names are dropped one at a time, so the rest of Beta/Unsafe still loads, and
// each refusal adds a load message.
TEST(PluginRegistry, UnsafePathsAndNamesAreSkippedWithAMessage) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  TAppPlugin *p = reg.GetPluginFromVendorAndName("Beta - Unsafe");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->StyleFiles.size(), 1);
  EXPECT_EQ(p->StyleFiles[0].Path, "fine.css"); // stays inside once cleaned
  ASSERT_EQ(p->ScriptFiles.size(), 1);
  EXPECT_EQ(p->ScriptFiles[0].Path, "lib/inside.js");
  EXPECT_TRUE(p->FoldersPaths.isEmpty());

  ASSERT_EQ(p->Components.size(), 1u); // "Bad Name" and the insert name "2fast" are refused
  const TAppPluginComponent &c = *p->Components[0];
  // Non-ASCII letters and digits after the first character are accepted in insert names.
  EXPECT_EQ(c.InsertName, QString::fromUtf8("ñandú_1"));
  ASSERT_EQ(c.Properties.size(), 1);
  EXPECT_EQ(c.Properties[0].Name, "data-value");
  EXPECT_EQ(c.Properties[0].InsertName, "dataValue");
  ASSERT_EQ(c.Events.size(), 1);
  EXPECT_EQ(c.Events[0].Name, "onClick");

  const QStringList msgs = reg.LoadMessages();
  // The counts fix how many messages each kind of refusal leaves; a check that stops reporting, or
  // reports twice, changes them.
  EXPECT_EQ(msgs.filter("outside the plugin folder").size(), 5);
  EXPECT_EQ(msgs.filter("not a valid identifier").size(), 2);
  EXPECT_EQ(msgs.filter("property").size(), 3);
  EXPECT_EQ(msgs.filter("event \"on click\"").size(), 1);

  // A relative path that leaves the folder never resolves.
  EXPECT_EQ(p->ResolveFile("../Wrapped/plugin.xml"), "");
  // An absolute path is refused as well.
  EXPECT_EQ(p->ResolveFile("/etc/passwd"), "");
  TAppPlugin *gauge = reg.GetPluginById(kGaugeID);
  // Backslashes and a different letter case still resolve, and the result is the file's path as it
  // is on disk under DirPath.
  EXPECT_EQ(gauge->ResolveFile("Scripts\\GAUGE.js"), gauge->DirPath + "scripts/gauge.js");
}

TEST(PluginRegistry, NameRules) {
  struct Row {
    QString name;
    bool identifier, xmlName, folder;
  };
  // IsValidIdentifier takes letters, digits and '_' with no leading digit; IsValidXmlName also
  // takes '-' and '.', but not ':' or a space; IsSafeFolderName takes a space and ':', but refuses
  // an empty name, any "..", '/' and control characters.
  const QList<Row> rows = {
      {"gauge", true, true, true},
      {"_g1", true, true, true},
      {QString::fromUtf8("ñandú"), true, true, true},
      {"1abc", false, false, true},
      {"a-b", false, true, true},
      {"a.b", false, true, true},
      {"a b", false, false, true},
      {"", false, false, false},
      {"ns:x", false, false, true},
      {"..", false, false, false},
      {"a..b", false, true, false},
      {"a/b", false, false, false},
      {"a..b", false, true, false},
      {QString("a") + QChar(0x07), false, false, false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(S(r.name));
    EXPECT_EQ(TAppPluginsModule::IsValidIdentifier(r.name), r.identifier);
    EXPECT_EQ(TAppPluginsModule::IsValidXmlName(r.name), r.xmlName);
    EXPECT_EQ(TAppPluginsModule::IsSafeFolderName(r.name), r.folder);
  }
}

TEST(PluginRegistry, HelpFilesJson) {
  Language en("en-US");
  TAppPluginsModule reg(TreeDir());
  QJsonParseError err;
  QJsonDocument doc = QJsonDocument::fromJson(reg.GetPluginsHelpFilesJSON().toUtf8(), &err);
  ASSERT_EQ(err.error, QJsonParseError::NoError) << S(err.errorString());
  QJsonArray arr = doc.array();
  // One array entry per plug-in, in the order of Plugins, duplicates included.
  ASSERT_EQ(arr.size(), int(reg.Plugins.size()));
  QJsonObject first = arr[0].toObject();
  EXPECT_EQ(first["plugin"].toString(), "Gauge");
  EXPECT_EQ(first["vendor"].toString(), "Acme");
  // With en-US in force the help entry is the en-US index page under the plug-in folder.
  EXPECT_EQ(first["help"].toString(), TreeDir() + "Acme/Gauge/help/en-US/index.html");
  // The raw text is compared because parsing hides the layout: key order and the spacing after ':'
  // and ',' are fixed.
  EXPECT_TRUE(reg.GetPluginsHelpFilesJSON().startsWith(
      R"([{"plugin": "Gauge", "vendor": "Acme", "help": ")"));
}

TEST(PluginRegistry, EmptyOrMissingPluginFolder) {
  // A folder that does not exist gives an empty registry rather than an error.
  TAppPluginsModule missing(FixturePath("plugins/does-not-exist"));
  EXPECT_TRUE(missing.Plugins.empty());

  Mavorin::Test::TempHome home;
  // The default constructor uses the user plug-in folder under the temporary home and creates it
  // when missing.
  TAppPluginsModule user; // the user plug-in folder is created and is empty
  EXPECT_TRUE(user.Plugins.empty());
  EXPECT_TRUE(QFileInfo(TProgramPaths::GetUserPluginsDirPath()).isDir());
}
