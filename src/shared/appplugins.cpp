/*
 * Loads plug-in descriptions from a folder laid out as <root>/<vendor>/<plug-in>/plugin.xml into
 * TAppPluginsModule::Plugins, then answers lookups of plug-ins, components and their files.
 * LoadPlugins walks the vendor and plug-in folders, and LoadPlugin reads one description file,
 * checking names and paths and recording every skipped entry through Note. Each plug-in owns its
 * components, and each component points back to its plug-in through PluginRef. Paths from
 * description files are kept inside the plug-in folder and resolved regardless of letter case by
 * ResolveFile; LanguageFile prefers the interface language's file and falls back to en-US.
 */
#include "shared/appplugins.h"

#include "shared/format.h"
#include "shared/hashes.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>
#include <string_view>

namespace Mavorin::Shared {

TAppPluginsModule *AppPluginsModule = nullptr;

namespace {

// The fallback language for descriptions and for language files.
const QLatin1String kDefaultLanguage("en-US");

// A '/'-separated path inside a plug-in folder, or empty when the path is absolute or its clean
// form leaves the folder.
QString CleanRelativePath(const QString &path) {
  QString p = path;
  // Backslashes become '/' first, so Windows-style paths are checked by the same rules.
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.isEmpty() || p.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(p) ||
      (p.size() >= 2 && p[1] == QLatin1Char(':')))
    return {};
  p = QDir::cleanPath(p);
  // After cleaning, "a/./b" becomes "a/b", while "img/../../x" becomes "../x" and is rejected; "."
  // would name the folder itself.
  if (p == QLatin1String("..") || p.startsWith(QLatin1String("../")) || p == QLatin1String("."))
    return {};
  return p;
}

// The first element child named exactly `name` (names are matched with letter case).
pugi::xml_node Child(const pugi::xml_node &parent, const char *name) {
  return parent.child(name);
}

QString Text(const pugi::xml_node &parent, const char *name, const QString &def = QString()) {
  return Xml::ReadText(parent, QString::fromLatin1(name), def);
}

// The element's first CDATA section, trimmed; plain text is not seen.
QString CData(const pugi::xml_node &parent, const char *name) {
  pugi::xml_node e = Child(parent, name);
  // A missing element or one without CDATA gives an empty string.
  return e ? Xml::Trim(Xml::NodeCData(e)) : QString();
}

bool TextIsTrue(const pugi::xml_node &parent, const char *name, const char *def) {
  // Letter case is ignored, so "TRUE" is true, while "yes", "1" or any other text is false; a
  // missing element takes `def`.
  return Text(parent, name, QString::fromLatin1(def)).toLower() == QLatin1String("true");
}

// Inside `Description`: the interface language's CDATA child, else the "en-US" one.
QString ReadDescription(const pugi::xml_node &owner, const QString &language) {
  // No Description element gives an empty text; an empty or missing interface-language entry falls
  // back to en-US.
  pugi::xml_node desc = Child(owner, "Description");
  if (!desc)
    return {};
  QString text;
  if (pugi::xml_node e = Xml::Child(desc, language))
    text = Xml::Trim(Xml::NodeCData(e));
  if (text.isEmpty())
    if (pugi::xml_node e = Xml::Child(desc, kDefaultLanguage))
      text = Xml::Trim(Xml::NodeCData(e));
  return text;
}

bool IsXmlNameStart(char32_t c) {
  // The XML 1.0 name start characters except ':', so names with a namespace prefix are refused.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsXmlNameChar(char32_t c) {
  return IsXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString TAppPluginComponent::GetPropDefaultValue(const QString &Name) const {
  // The first property with this exact name; empty when there is none, which looks the same as an
  // empty default.
  for (const TPluginCompProp &p : Properties)
    if (p.Name == Name)
      return p.DefaultValue;
  return {};
}

QString TAppPluginComponent::GetPropNameFromPropInsertName(const QString &InsertName) const {
  for (const TPluginCompProp &p : Properties)
    if (p.InsertName == InsertName)
      return p.Name;
  // An insert name that matches no property comes back unchanged.
  return InsertName;
}

// ---------------------------------------------------------------------------------------------

TAppPlugin::TAppPlugin(const QString &dirPath, const QString &vendor, const QString &name)
    : ID(MakePluginID(vendor, name)), Name(name), Vendor(vendor),
      DirPath(TProgramPaths::IncludeTrailingSlash(dirPath)) {}

QString TAppPlugin::MakePluginID(const QString &vendor, const QString &name) {
  // The ID depends only on the vendor text followed by the name text.
  return THashes::IdSlice(vendor + name);
}

QString TAppPlugin::MakeComponentID(const QString &pluginID, const QString &componentName) {
  // A component ID always begins with its plug-in's ID.
  return pluginID + THashes::IdSlice(componentName);
}

QString TAppPlugin::ResolveFile(const QString &relative) const {
  // A path that is absolute or leaves the folder gives an empty result.
  const QString clean = CleanRelativePath(relative);
  if (clean.isEmpty())
    return {};
  QString current = DirPath;
  const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size(); ++i) {
    const QString &part = parts[i];
    // An exact-case match is taken first, without listing the folder.
    if (QFileInfo::exists(current + part)) {
      current += part;
    } else {
      QString match;
      // Entries come in name order, so when several differ only by letter case, the first in that
      // order wins.
      const QStringList entries = QDir(current).entryList(
          QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
      for (const QString &e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          match = e;
          break;
        }
      }
      if (match.isEmpty())
        return DirPath + clean; // not there in any letter case
      current += match;
    }
    // Slashes go only between parts, so the result has no trailing slash; for example,
    // "Images/Logo.PNG" in a folder holding "images/logo.png" gives DirPath + "images/logo.png".
    if (i + 1 < parts.size())
      current += QLatin1Char('/');
  }
  return current;
}

bool TAppPlugin::VendorUrlIsWeb() const {
  const QString url = VendorUrl.trimmed();
  // Only http and https count, in any letter case, after trimming.
  return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------

TAppPluginsModule::TAppPluginsModule() {
  // Loading runs in the constructor, so Plugins and the load messages are filled once the module
  // exists.
  LoadPlugins(TProgramPaths::GetUserPluginsDirPath());
}

TAppPluginsModule::TAppPluginsModule(const QString &pluginsDir) {
  LoadPlugins(pluginsDir);
}

void TAppPluginsModule::Note(const TMessage &message) {
  // The user sees the translated text; the log gets the English one.
  loadMessages_ << message.Translated();
  qWarning("%s", qUtf8Printable(message.English()));
}

bool TAppPluginsModule::IsValidIdentifier(const QString &name) {
  // Characters are taken as UCS-4, so a character outside the BMP is tested as one letter rather
  // than as two halves.
  const QList<uint> chars = name.toUcs4();
  if (chars.isEmpty())
    return false;
  for (int i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // Unicode letters count, so "ä" is accepted; a digit is allowed only after the first
    // character, and "$" or "-" is refused anywhere.
    const bool ok = c == '_' || QChar::isLetter(c) || (i > 0 && QChar::isDigit(c));
    if (!ok)
      return false;
  }
  return true;
}

bool TAppPluginsModule::IsValidXmlName(const QString &name) {
  const QList<uint> chars = name.toUcs4();
  if (chars.isEmpty() || !IsXmlNameStart(chars.first()))
    return false;
  for (uint c : chars)
    if (!IsXmlNameChar(c))
      return false;
  return true;
}

bool TAppPluginsModule::IsSafeFolderName(const QString &name) {
  // Any "..", even inside a name such as "a..b", is refused, as are path separators and control
  // characters.
  if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
    return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
        c.unicode() == 0x7F || c.category() == QChar::Other_Control)
      return false;
  return true;
}

void TAppPluginsModule::LoadPlugins(const QString &rootDir) {
  // An empty root loads nothing.
  if (rootDir.isEmpty())
    return;
  const QDir::Filters dirs = QDir::Dirs | QDir::NoDotAndDotDot;
  // Case-insensitive name order fixes the order of Plugins, and the lookups below return the first
  // match in that order.
  const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
  const QString root = TProgramPaths::IncludeTrailingSlash(rootDir);
  for (const QString &vendorDir : QDir(root).entryList(dirs, order)) {
    const QString vendorPath = root + vendorDir + QLatin1Char('/');
    for (const QString &pluginDir : QDir(vendorPath).entryList(dirs, order)) {
      const QString dirPath = vendorPath + pluginDir + QLatin1Char('/');
      QString xmlPath = dirPath + QLatin1String("plugin.xml");
      if (!QFileInfo(xmlPath).isFile()) {
        // A plug-in made on Windows may spell its description file in another letter case.
        xmlPath.clear();
        // The first case-insensitive match in name order is used; a folder without one is skipped
        // without a message.
        for (const QString &f : QDir(dirPath).entryList(QDir::Files, QDir::Name))
          if (f.compare(QLatin1String("plugin.xml"), Qt::CaseInsensitive) == 0) {
            xmlPath = dirPath + f;
            break;
          }
        if (xmlPath.isEmpty())
          continue;
      }
      LoadPlugin(dirPath, xmlPath);
    }
  }
}

void TAppPluginsModule::LoadPlugin(const QString &dirPath, const QString &xmlPath) {
  pugi::xml_document doc;
  QString error;
  // A malformed file still yields the elements parsed before the fault.
  if (!Xml::LoadFile(doc, xmlPath, &error))
    qWarning("%s", qUtf8Printable(error));

  pugi::xml_node root = doc.document_element();
  // The description may be the root element itself or a direct child of the root.
  if (root && std::string_view(root.name()) != "AppPlugin")
    root = root.child("AppPlugin");
  if (!root)
    return;
  const QString name = Text(root, "Name");
  const QString vendor = Text(root, "Vendor");
  // A plug-in without a name or vendor is skipped without a message.
  if (name.isEmpty() || vendor.isEmpty())
    return;
  if (!IsSafeFolderName(vendor) || !IsSafeFolderName(name)) {
    Note(TMessage("Plugin \"%s\" skipped: its vendor \"%s\" or name \"%s\" cannot be used as a "
                  "folder name.",
                  dirPath, vendor, name));
    return;
  }

  const QString language = TProgramPaths::InterfaceLanguage();
  auto plugin = std::make_unique<TAppPlugin>(dirPath, vendor, name);
  plugin->Description = ReadDescription(root, language);
  plugin->VendorUrl = Text(root, "VendorUrl");

  pugi::xml_node files = Child(root, "Files");
  // Style and script entries may also be web addresses, which are linked as they are.
  auto eachPath = [&](const char *list, auto &&add, bool webAddresses = false) {
    for (pugi::xml_node f = Child(Child(files, list), "File"); f; f = f.next_sibling("File")) {
      const QString raw = Xml::Trim(Xml::ReadAttr(f, QStringLiteral("Path")));
      if (raw.isEmpty())
        continue;
      if (webAddresses && TStrUtils::FilePathIsHttpUrl(raw)) {
        add(raw, f);
        continue;
      }
      const QString path = CleanRelativePath(raw);
      if (path.isEmpty()) {
        Note(TMessage("Plugin \"%s - %s\": the path \"%s\" is outside the plugin folder and "
                      "was skipped.",
                      vendor, name, raw));
        continue;
      }
      add(path, f);
    }
  };
  auto fileDefs = [&](QList<TAppFileDefinition> &target) {
    // The adder keeps a reference to a list inside the plug-in, which lives for the whole of this
    // function.
    return [&target](const QString &path, const pugi::xml_node &f) {
      TAppFileDefinition def;
      def.Path = path;
      def.Query = Xml::Trim(Xml::ReadAttr(f, QStringLiteral("Query")));
      target.append(def);
    };
  };
  auto plain = [](QStringList &target) {
    return [&target](const QString &path, const pugi::xml_node &) { target.append(path); };
  };
  // Only styles and scripts accept web addresses; images, others and folders must be paths inside
  // the plug-in.
  eachPath("Styles", fileDefs(plugin->StyleFiles), true);
  eachPath("Scripts", fileDefs(plugin->ScriptFiles), true);
  eachPath("Images", plain(plugin->ImagesFiles));
  eachPath("Others", plain(plugin->OthersFiles));
  eachPath("Folders", plain(plugin->FoldersPaths));

  for (pugi::xml_node c = Child(Child(root, "Components"), "Component"); c;
       c = c.next_sibling("Component")) {
    const QString compName = Text(c, "Name");
    // A component without a name is skipped without a message.
    if (compName.isEmpty())
      continue;
    auto comp = std::make_unique<TAppPluginComponent>();
    comp->Name = compName;
    comp->ID = TAppPlugin::MakeComponentID(plugin->ID, compName);
    // InsertName defaults to the component's name and must be an identifier, or the whole
    // component is dropped.
    comp->InsertName = Text(c, "InsertName", compName);
    if (!IsValidIdentifier(comp->InsertName)) {
      Note(TMessage("Plugin \"%s - %s\": component \"%s\" skipped: its insert name \"%s\" is "
                    "not a valid identifier.",
                    vendor, name, compName, comp->InsertName));
      continue;
    }
    comp->HtmlName = Text(c, "HtmlName", compName);
    // IsVisual and UseLargeImage default to true when the element is missing, and Width and Height
    // default to 200.
    comp->IsVisual = TextIsTrue(c, "IsVisual", "true");
    comp->Width = Xml::ReadInt(c, QStringLiteral("Width"), 200);
    comp->Height = Xml::ReadInt(c, QStringLiteral("Height"), 200);
    comp->UseLargeImage = TextIsTrue(c, "UseLargeImage", "true");
    // A missing color element keeps the value the new component already holds.
    comp->DegradeToColor = Text(c, "DegradeToColor", comp->DegradeToColor);
    comp->DegradeFromColor = Text(c, "DegradeFromColor", comp->DegradeFromColor);
    comp->BevelShadowColor = Text(c, "BevelShadowColor", comp->BevelShadowColor);
    comp->BevelHighlightColor = Text(c, "BevelHighlightColor", comp->BevelHighlightColor);
    comp->Description = ReadDescription(c, language);
    // The raw pointer stays valid after the unique_ptr is moved into Plugins, because moving a
    // unique_ptr does not move the object.
    comp->PluginRef = plugin.get();

    for (pugi::xml_node p = Child(Child(c, "Properties"), "Property"); p;
         p = p.next_sibling("Property")) {
      TPluginCompProp prop;
      prop.Name = Text(p, "Name");
      if (prop.Name.isEmpty())
        continue;
      // Type defaults to "string"; Value and ListValue are read only from CDATA, so plain text in
      // them is ignored.
      prop.AType = Text(p, "Type", QStringLiteral("string"));
      prop.DefaultValue = CData(p, "Value");
      prop.ListValue = CData(p, "ListValue");
      prop.InsertName = Text(p, "InsertName", prop.Name);
      prop.Translatable = TextIsTrue(p, "Translatable", "false");
      prop.RuntimeOnly = TextIsTrue(p, "RuntimeOnly", "false");
      // The check runs after every field is read, so the message can show the insert name that was
      // used.
      if (!IsValidXmlName(prop.Name) || !IsValidIdentifier(prop.InsertName)) {
        Note(TMessage("Plugin \"%s - %s\": property \"%s\" of component \"%s\" skipped: its "
                      "name must be an XML name and its insert name \"%s\" an identifier.",
                      vendor, name, prop.Name, compName, prop.InsertName));
        continue;
      }
      comp->Properties.append(prop);
    }
    for (pugi::xml_node e = Child(Child(c, "Events"), "Event"); e; e = e.next_sibling("Event")) {
      TPluginCompEvent event;
      event.Name = Text(e, "Name");
      if (event.Name.isEmpty())
        continue;
      if (!IsValidXmlName(event.Name)) {
        Note(TMessage("Plugin \"%s - %s\": event \"%s\" of component \"%s\" skipped: its name "
                      "is not an XML name.",
                      vendor, name, event.Name, compName));
        continue;
      }
      comp->Events.append(event);
    }
    plugin->Components.push_back(std::move(comp));
  }
  // Nothing checks for duplicate IDs; when two plug-ins share one, lookups return the one loaded
  // first.
  Plugins.push_back(std::move(plugin));
}

// ---------------------------------------------------------------------------------------------

TAppPluginComponent *TAppPluginsModule::GetPluginComponentByID(const QString &CompID) const {
  // A linear search over every component of every plug-in, returning the first match.
  for (const auto &plugin : Plugins)
    for (const auto &comp : plugin->Components)
      if (comp->ID == CompID)
        return comp.get();
  return nullptr;
}

TAppPluginComponent &TAppPluginsModule::ComponentOrThrow(const QString &CompID) const {
  TAppPluginComponent *comp = GetPluginComponentByID(CompID);
  // Each component getter below goes through here, so an unknown ID throws instead of returning a
  // default.
  if (!comp)
    throw EPluginError(TMessage(kMissingPluginComponentMsg, CompID));
  return *comp;
}

void TAppPluginsModule::GetPluginComponentDimensions(const QString &CompID, int &Width,
                                                     int &Height) const {
  const TAppPluginComponent &comp = ComponentOrThrow(CompID);
  Width = comp.Width;
  Height = comp.Height;
}

bool TAppPluginsModule::PluginComponentIsVisual(const QString &CompID) const {
  return ComponentOrThrow(CompID).IsVisual;
}

int TAppPluginsModule::GetPluginComponentImageIndex(const QString &CompID) const {
  return ComponentOrThrow(CompID).ImageIndex;
}

QString TAppPluginsModule::GetPluginComponentPropType(const QString &CompID,
                                                      const QString &PropName) const {
  for (const TPluginCompProp &p : ComponentOrThrow(CompID).Properties)
    if (p.Name == PropName)
      return p.AType;
  // A known component without that property gives an empty type.
  return {};
}

QString TAppPluginsModule::LanguageFile(const TAppPlugin &plugin, const QString &kind,
                                        const QString &file) {
  // For example, kind "help" with an interface language "de-DE" tries "help/de-DE/index.html"
  // first.
  const QString path = plugin.ResolveFile(
      kind + QLatin1Char('/') + TProgramPaths::InterfaceLanguage() + QLatin1Char('/') + file);
  if (!path.isEmpty() && QFileInfo(path).isFile())
    return path;
  // The en-US path is returned without checking that it exists, and it is empty when the path is
  // rejected.
  return plugin.ResolveFile(kind + QLatin1Char('/') + kDefaultLanguage + QLatin1Char('/') + file);
}

QString TAppPluginsModule::GetPluginComponentEditorIniFile(const QString &CompID) const {
  const TAppPluginComponent &comp = ComponentOrThrow(CompID);
  // The editor file is named after the component's insert name, for example
  // "<InsertName>.control.ini".
  return LanguageFile(*comp.PluginRef, QStringLiteral("editor"),
                      comp.InsertName + QLatin1String(".control.ini"));
}

QString TAppPluginsModule::GetPluginComponentHelpIndexPathByID(const QString &CompID) const {
  const TAppPluginComponent &comp = ComponentOrThrow(CompID);
  return LanguageFile(*comp.PluginRef, QStringLiteral("help"), QStringLiteral("index.html"));
}

QString TAppPluginsModule::GetPluginEditorIniFile(const QString &PluginID) const {
  const TAppPlugin *plugin = GetPluginById(PluginID);
  // An unknown plug-in ID gives an empty path, where the component getters throw instead.
  return plugin ? LanguageFile(*plugin, QStringLiteral("editor"), QStringLiteral("object.ini"))
                : QString();
}

QString TAppPluginsModule::GetPluginHelpIndexPath(const QString &PluginID) const {
  const TAppPlugin *plugin = GetPluginById(PluginID);
  return plugin ? LanguageFile(*plugin, QStringLiteral("help"), QStringLiteral("index.html"))
                : QString();
}

TAppPlugin *TAppPluginsModule::GetPluginFromVendorAndName(const QString &VendorAndName) const {
  for (const auto &plugin : Plugins)
    if (mvr::format("%s - %s", plugin->Vendor, plugin->Name) == VendorAndName)
      return plugin.get();
  return nullptr;
}

TAppPlugin *TAppPluginsModule::GetPluginById(const QString &PlugID) const {
  for (const auto &plugin : Plugins)
    if (plugin->ID == PlugID)
      return plugin.get();
  return nullptr;
}

QString TAppPluginsModule::GetPluginsHelpFilesJSON() const {
  // Texts are written as JSON strings, so quotes and backslashes in names and paths are escaped.
  auto quoted = [](const QString &s) { return TStrUtils::JsonEscape(s); };
  QStringList objects;
  for (const auto &plugin : Plugins)
    objects << mvr::format(
        R"({"plugin": "%s", "vendor": "%s", "help": "%s"})", quoted(plugin->Name),
        quoted(plugin->Vendor),
        quoted(LanguageFile(*plugin, QStringLiteral("help"), QStringLiteral("index.html"))));
  // With no plug-ins the result is "[]".
  return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace Mavorin::Shared
