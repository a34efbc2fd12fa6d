#include "shared/programconfig.h"

#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "shared/translate.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <limits>
#include <mutex>
#include <pugixml.hpp>

namespace Mavorin::Shared {

namespace {

constexpr int kMissingInt = std::numeric_limits<int>::min();
// A damaged Count attribute never makes a list larger than this.
constexpr int kMaxListCount = 1 << 20;

// Colour values as the file stores them: red in the lowest byte; system colours as
// 0xFF000000 | index.
constexpr int SysColor(int index) {
  return static_cast<int>(0xFF000000u | unsigned(index));
}
constexpr int clHighlight = SysColor(13);
constexpr int clBtnFace = SysColor(15);
constexpr int cl3DLight = SysColor(22);
constexpr int clHotLight = SysColor(26);
constexpr int clWhite = 16777215;
constexpr int clBlack = 0;
constexpr int clRed = 255;
constexpr int clYellow = 65535;
constexpr int clGray = 8421504;
constexpr int clSilver = 12632256;
constexpr int clSkyBlue = 15780518;

// "#rrggbb" in the platform's colour value (red lowest).
constexpr int Html(unsigned rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// --- defaults ----------------------------------------------------------------------------------

class DefaultsVisitor : public IConfigVisitor {
public:
  void Int(const char *, int &v, int def) override { v = def; }
  void Int64(const char *, qint64 &v, qint64 def) override { v = def; }
  void Bool(const char *, bool &v, bool def) override { v = def; }
  void Str(const char *, QString &v, const QString &def) override { v = def; }
  void Double(const char *, double &v, double def) override { v = def; }
  void List(const char *, QStringList &v) override { v.clear(); }
  void Object(const char *, TConfigObject &o) override { o.Describe(*this); }
  void Secret(const char *, QString &v) override { v.clear(); }
};

// --- writing -----------------------------------------------------------------------------------

class WriteVisitor : public IConfigVisitor {
public:
  explicit WriteVisitor(pugi::xml_node parent) : parent_(parent) {}

  void Int(const char *name, int &v, int) override {
    if (v != kMissingInt)
      add(name, QByteArray::number(v));
  }
  void Int64(const char *name, qint64 &v, qint64) override {
    if (v != 0)
      add(name, QByteArray::number(v));
  }
  void Bool(const char *name, bool &v, bool) override { add(name, v ? "1" : "0"); }
  void Str(const char *name, QString &v, const QString &) override {
    if (!v.isEmpty())
      add(name, v.toUtf8());
  }
  void Double(const char *name, double &v, double) override {
    if (v != 0.0)
      add(name, QByteArray::number(v, 'g', 15));
  }
  void List(const char *name, QStringList &v) override {
    pugi::xml_node e = parent_.append_child(name);
    e.append_attribute("Count").set_value(QByteArray::number(v.size()).constData());
    for (int i = 0; i < v.size(); ++i) {
      if (v[i].isEmpty())
        continue;
      pugi::xml_node l = e.append_child(("l" + QByteArray::number(i)).constData());
      l.append_child(pugi::node_pcdata).set_value(v[i].toUtf8().constData());
    }
  }
  void Object(const char *name, TConfigObject &o) override {
    pugi::xml_node e = parent_.append_child(name);
    WriteVisitor inner(e);
    o.Describe(inner);
    if (!e.first_child())
      parent_.remove_child(e);
  }
  void Secret(const char *, QString &) override {}

private:
  void add(const char *name, const QByteArray &text) {
    pugi::xml_node e = parent_.append_child(name);
    e.append_child(pugi::node_pcdata).set_value(text.constData());
  }
  pugi::xml_node parent_;
};

// --- reading -----------------------------------------------------------------------------------

bool EqualsCI(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b) {
    char ca = *a, cb = *b;
    if (ca >= 'A' && ca <= 'Z')
      ca = char(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z')
      cb = char(cb - 'A' + 'a');
    if (ca != cb)
      return false;
  }
  return *a == *b;
}

pugi::xml_node ChildElementCI(const pugi::xml_node &parent, const char *name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && EqualsCI(c.name(), name))
      return c;
  return {};
}

pugi::xml_attribute AttributeCI(const pugi::xml_node &node, const char *name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (EqualsCI(a.name(), name))
      return a;
  return {};
}

// The element's text as written (plain text and CDATA children joined, untrimmed).
QString ElementText(const pugi::xml_node &e) {
  QByteArray bytes;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      bytes.append(c.value());
  return QString::fromUtf8(bytes);
}

bool ParseConfigInt(const QString &raw, int &out) {
  const QString text = raw.trimmed();
  bool ok = false;
  qlonglong v = 0;
  if (text.startsWith(QLatin1Char('$')))
    v = text.mid(1).toLongLong(&ok, 16);
  else if (text.startsWith(QLatin1String("-$")))
    v = -text.mid(2).toLongLong(&ok, 16);
  else
    v = text.toLongLong(&ok, 10);
  if (!ok)
    return false;
  // Hexadecimal values up to FFFFFFFF give the 32-bit pattern (system colours are written so).
  if (text.contains(QLatin1Char('$')) && v >= 0 && v <= 0xFFFFFFFFLL)
    v = static_cast<qint32>(static_cast<quint32>(v));
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

class ReadVisitor : public IConfigVisitor {
public:
  ReadVisitor(pugi::xml_node element, bool attrForm, QStringList &errors)
      : element_(element), attrForm_(attrForm), errors_(errors) {}

  void Int(const char *name, int &v, int) override {
    QString text;
    if (!scalar(name, text))
      return;
    int parsed = 0;
    if (ParseConfigInt(text, parsed))
      v = parsed;
    else
      errors_ << mvr::format("Invalid integer value (%s).", text);
  }
  void Int64(const char *name, qint64 &v, qint64) override {
    QString text;
    if (!scalar(name, text))
      return;
    bool ok = false;
    const qint64 parsed = text.trimmed().toLongLong(&ok, 10);
    if (ok)
      v = parsed;
    else
      errors_ << mvr::format("Invalid int64 value (%s).", text);
  }
  void Bool(const char *name, bool &v, bool) override {
    QString text;
    if (!scalar(name, text))
      return;
    const QString t = text.trimmed();
    if (t == QLatin1String("1") || t == QLatin1String("true"))
      v = true;
    else if (t == QLatin1String("0") || t == QLatin1String("false"))
      v = false;
    else
      errors_ << mvr::format("Invalid boolean value (%s).", text);
  }
  void Str(const char *name, QString &v, const QString &) override {
    QString text;
    if (scalar(name, text))
      v = text;
  }
  void Double(const char *name, double &v, double) override {
    QString text;
    if (!scalar(name, text))
      return;
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok); // C locale: "." separator
    // Text that is no number keeps the value (a zoom of 0 would be unusable).
    if (ok)
      v = parsed;
  }
  void List(const char *name, QStringList &v) override {
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return;
    bool ok = false;
    int count = QString::fromUtf8(AttributeCI(e, "Count").value()).trimmed().toInt(&ok);
    if (!ok || count < 0)
      count = 0;
    count = std::min(count, kMaxListCount);
    // A Count larger than the lines present reads as the lines present (up to the last one).
    int present = 0;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      const char *n = c.name();
      if (c.type() != pugi::node_element || (n[0] != 'l' && n[0] != 'L') || n[1] < '0' ||
          n[1] > '9')
        continue;
      bool numOk = false;
      const int index = QString::fromUtf8(n + 1).toInt(&numOk, 10);
      if (numOk && index >= 0 && index < count)
        present = std::max(present, index + 1);
    }
    count = present;
    v.clear();
    for (int i = 0; i < count; ++i)
      v << QString();
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element)
        continue;
      const char *n = c.name();
      if (n[0] != 'l' && n[0] != 'L')
        continue;
      bool numOk = false;
      const int index = QString::fromUtf8(n + 1).toInt(&numOk, 10);
      if (numOk && n[1] >= '0' && n[1] <= '9' && index >= 0 && index < count)
        v[index] = ElementText(c);
    }
  }
  void Object(const char *name, TConfigObject &o) override {
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return;
    ReadVisitor inner(e, attrForm_, errors_);
    o.Describe(inner);
  }
  void Secret(const char *, QString &) override {}

private:
  // The text of a scalar setting; false when its element (or attribute) is missing, which keeps
  // the current value.
  bool scalar(const char *name, QString &text) {
    if (attrForm_) {
      pugi::xml_attribute a = AttributeCI(element_, name);
      if (!a)
        return false;
      text = QString::fromUtf8(a.value());
      return true;
    }
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return false;
    text = ElementText(e);
    return true;
  }

  pugi::xml_node element_;
  bool attrForm_;
  QStringList &errors_;
};

// --- browsers ----------------------------------------------------------------------------------

std::mutex &candidatesLock() {
  static std::mutex m;
  return m;
}
QStringList &candidateOverride() {
  static QStringList list;
  return list;
}

QStringList BuiltInBrowserCandidates() {
  QStringList names = {QStringLiteral("firefox"),        QStringLiteral("firefox-esr"),
                       QStringLiteral("chromium"),       QStringLiteral("chromium-browser"),
                       QStringLiteral("google-chrome"),  QStringLiteral("google-chrome-stable"),
                       QStringLiteral("microsoft-edge"), QStringLiteral("opera"),
                       QStringLiteral("vivaldi"),        QStringLiteral("brave-browser")};
  QStringList paths;
  for (const QString &dir : {QStringLiteral("/usr/bin/"), QStringLiteral("/usr/local/bin/"),
                             QStringLiteral("/snap/bin/")})
    for (const QString &n : names)
      paths << dir + n;
  return paths;
}

void RemoveAll(QStringList &list, const QString &value) {
  list.removeAll(value);
}

void Trim(QStringList &list, int max) {
  if (max < 0)
    max = 0;
  while (list.size() > max)
    list.removeLast();
}

} // namespace

// --- TConfigObject and the descriptions -------------------------------------------------------

void TConfigObject::ResetToDefaults() {
  DefaultsVisitor d;
  Describe(d);
}

void TGUIConfig::Describe(IConfigVisitor &v) {
  v.Str("Language", Language, QStringLiteral("en-US"));
  v.Bool("ShowHints", ShowHints, true);
  v.Bool("DarkTheme", DarkTheme, false);
  v.Int("HintsDuration", HintsDuration, 30);
}

void TLayoutsConfig::Describe(IConfigVisitor &v) {
  v.Str("DebugLayout", DebugLayout, QString());
  v.Str("CurrentLayout", CurrentLayout, QString());
}

void TDebuggerBrowsersConfig::Describe(IConfigVisitor &v) {
  v.List("BrowsersPaths", BrowsersPaths);
}

void TDebuggerConfig::Describe(IConfigVisitor &v) {
  v.Object("Browsers", Browsers);
  v.Int("BrowserWidth", BrowserWidth, -1);
  v.Int("BrowserHeight", BrowserHeight, -1);
  v.Int("ServerPort", ServerPort, 8888);
  v.Double("ZoomFactor", ZoomFactor, 1.0);
}

void TBehaviourConfig::Describe(IConfigVisitor &v) {
  v.Int64("ExecCount", ExecCount, 0);
  v.Bool("ShowWelcomePage", ShowWelcomePage, true);
  v.Bool("StartWithNewApp", StartWithNewApp, false);
  v.Int("DefaultAppWidth", DefaultAppWidth, 320);
  v.Int("DefaultAppHeight", DefaultAppHeight, 480);
  v.Bool("StartWithLastApp", StartWithLastApp, false);
  v.Int("IconsCompressionLevel", IconsCompressionLevel, 5);
  v.Int("SplashCompressionLevel", SplashCompressionLevel, 5);
  v.Bool("CheckForNewReleasesAtStart", CheckForNewReleasesAtStart, true);
}

void TBatFileConfig::Describe(IConfigVisitor &v) {
  v.Bool("IncludeDebug", IncludeDebug, false);
  v.Bool("IncludeMinimize", IncludeMinimize, false);
  v.Bool("IncludePause", IncludePause, true);
}

void THandlingControl::Describe(IConfigVisitor &v) {
  v.Int("PenColor", PenColor, defPen_);
  v.Int("BrushColor", BrushColor, defBrush_);
}

void TGridConfig::Describe(IConfigVisitor &v) {
  v.Int("Color", Color, dark_ ? Html(0x49545c) : cl3DLight);
  v.Int("Style", Style, 1);
  v.Bool("Visible", Visible, true);
  v.Bool("SnapToGrid", SnapToGrid, true);
  v.Int("RowSize", RowSize, 8);
  v.Int("ColumnSize", ColumnSize, 8);
}

TDesignerConfig::TDesignerConfig(bool dark)
    : HandlingControl(clHighlight, clSkyBlue), HandlingControls(clHotLight, clHighlight),
      Grid(dark), dark_(dark) {}

void TDesignerConfig::Describe(IConfigVisitor &v) {
  v.Int("ViewColor", ViewColor, dark_ ? Html(0x1c2a35) : clWhite);
  v.Int("GuidesColor", GuidesColor, dark_ ? clRed : clHighlight);
  v.Int("DesignerColor", DesignerColor, dark_ ? Html(0x36454b) : clBtnFace);
  v.Object("HandlingControl", HandlingControl);
  v.Object("HandlingControls", HandlingControls);
  v.Object("Grid", Grid);
}

void THistoryConfig::Describe(IConfigVisitor &v) {
  v.List("Searchs", Searchs);
  v.List("Replaces", Replaces);
  v.Int("MaxSearchs", MaxSearchs, 50);
  v.Int("MaxReplaces", MaxReplaces, 50);
  v.Bool("SaveAppBackup", SaveAppBackup, true);
}

void THistoryConfig::FixHistory() {
  Trim(Searchs, MaxSearchs);
  Trim(Replaces, MaxReplaces);
}

void TRecentFilesConfig::Describe(IConfigVisitor &v) {
  v.Int("MaxRecentFiles", MaxRecentFiles, 10);
  v.List("RecentOpenedFiles", RecentOpenedFiles);
  v.List("FavoriteOpenedFiles", FavoriteOpenedFiles);
}

void TRecentFilesConfig::AddToRecents(const QString &filePath) {
  RemoveAll(RecentOpenedFiles, filePath);
  RecentOpenedFiles.prepend(filePath);
  FixRecentFiles();
}

void TRecentFilesConfig::AddToFavorites(const QString &filePath) {
  RemoveAll(FavoriteOpenedFiles, filePath);
  FavoriteOpenedFiles.prepend(filePath);
  FixRecentFiles();
}

void TRecentFilesConfig::RemoveRecent(const QString &filePath) {
  RemoveAll(RecentOpenedFiles, filePath);
}
void TRecentFilesConfig::RemoveFavorite(const QString &filePath) {
  RemoveAll(FavoriteOpenedFiles, filePath);
}

void TRecentFilesConfig::FixRecentFiles() {
  for (QStringList *list : {&RecentOpenedFiles, &FavoriteOpenedFiles}) {
    for (int i = list->size() - 1; i >= 0; --i)
      if (!QFileInfo(list->at(i)).isFile())
        list->removeAt(i);
    Trim(*list, MaxRecentFiles);
  }
}

void TRecentFilesConfig::Clear() {
  RecentOpenedFiles.clear();
  FavoriteOpenedFiles.clear();
}

void TEditorGeneralConfig::Describe(IConfigVisitor &v) {
  v.Int("BgColor", BgColor, dark_ ? Html(0x1c2a35) : clWhite);
  v.Int("FgColor", FgColor, dark_ ? clWhite : clBlack);
  v.Str("FontName", FontName, QStringLiteral("Courier New"));
  v.Bool("Wordwrap", Wordwrap, false);
  v.Int("FontSize", FontSize, 10);
  v.Int("TabWidth", TabWidth, 2);
  v.Int("LineSpace", LineSpace, 1);
  v.Bool("GroupUndo", GroupUndo, true);
  v.Bool("AutoIndent", AutoIndent, true);
  v.Int("FontQuality", FontQuality, 0);
  v.Bool("TabToSpaces", TabToSpaces, true);
  v.Int("InsertCaret", InsertCaret, 0);
  v.Int("SelectionMode", SelectionMode, 0);
  v.Int("OverwriteCaret", OverwriteCaret, 3);
  v.Int("ActiveLineColor", ActiveLineColor, dark_ ? Html(0x36454b) : 16771797);
  v.Bool("DragDropEditing", DragDropEditing, false);
  v.Int("SelectionBgColor", SelectionBgColor, dark_ ? clGray : clHighlight);
  v.Int("SelectionFgColor", SelectionFgColor, dark_ ? clSilver : clWhite);
  v.Int("OpenCharsBgColor", OpenCharsBgColor, clYellow);
  v.Int("OpenCharsFgColor", OpenCharsFgColor, clRed);
  v.Bool("ShowSpecialChars", ShowSpecialChars, false);
  v.Bool("TrimTrailingSpaces", TrimTrailingSpaces, true);
  v.Bool("SwitchToColumnMode", SwitchToColumnMode, true);
  v.Bool("UseInSearchRegExp", UseInSearchRegExp, false);
  v.Bool("UseInSearchWholeWord", UseInSearchWholeWord, false);
  v.Bool("UseInSearchMatchCase", UseInSearchMatchCase, false);
}

void TEditorPrintConfig::Describe(IConfigVisitor &v) {
  v.Str("Header", Header, QString());
  v.Str("Footer", Footer, QString());
  v.Bool("Syntax", Syntax, true);
  v.Bool("Colors", Colors, true);
  v.Bool("Wordwrap", Wordwrap, true);
  v.Bool("LineNumbers", LineNumbers, true);
  v.Bool("MirrorMargins", MirrorMargins, false);
  v.Int("MarginTop", MarginTop, 25);
  v.Int("MarginRight", MarginRight, 15);
  v.Int("MarginBottom", MarginBottom, 25);
  v.Int("MarginLeft", MarginLeft, 15);
  v.Int("MarginGutter", MarginGutter, 0);
  v.Int("MarginHeader", MarginHeader, 15);
  v.Int("MarginFooter", MarginFooter, 15);
  v.Int("MarginLeftHTextIndent", MarginLeftHTextIndent, 1);
  v.Int("MarginRightHTextIndent", MarginRightHTextIndent, 2);
  v.Int("MarginHFInternalMargin", MarginHFInternalMargin, 2);
  v.Int("UnitSystem", UnitSystem, 0);
}

void TEditorGutterConfig::Describe(IConfigVisitor &v) {
  v.Bool("Visible", Visible, true);
  v.Int("BgColor", BgColor, dark_ ? Html(0x1c2a35) : clWhite);
  v.Int("FgColor", FgColor, dark_ ? clSilver : clGray);
  v.Str("FontName", FontName, QStringLiteral("Courier New"));
  v.Int("FontSize", FontSize, 8);
  v.Bool("Autosize", Autosize, true);
  v.Bool("ZeroStart", ZeroStart, false);
  v.Int("DigitCount", DigitCount, 2);
  v.Int("BorderColor", BorderColor, dark_ ? clGray : clSilver);
  v.Int("BorderStyle", BorderStyle, 0);
  v.Bool("LineNumbers", LineNumbers, true);
  v.Bool("LeadingZeros", LeadingZeros, false);
  v.Int("GradientEndColor", GradientEndColor, dark_ ? Html(0x1c2a35) : clWhite);
  v.Int("GradientStartColor", GradientStartColor, dark_ ? Html(0x36454b) : clWhite);
}

void TKeyStoreToolConfig::Describe(IConfigVisitor &v) {
  v.Str("KeytoolPath", KeytoolPath, QString());
  v.Str("StoreFilePath", StoreFilePath, QString());
  v.Str("KeyAlias", KeyAlias, QString());
  v.Secret("KeyPassword", KeyPassword);
  v.Int("ValidityYears", ValidityYears, 25);
  v.Secret("StorePassword", StorePassword);
  v.Str("CountryCode", CountryCode, QString());
  v.Str("Organization", Organization, QString());
  v.Str("CityOrLocality", CityOrLocality, QString());
  v.Str("StateOrProvince", StateOrProvince, QString());
  v.Str("FirstAndLastName", FirstAndLastName, QString());
  v.Str("OrganizationalUnit", OrganizationalUnit, QString());
}

void TJARSignerToolConfig::Describe(IConfigVisitor &v) {
  v.Str("APKFilePath", APKFilePath, QString());
  v.Str("JARSignerPath", JARSignerPath, QString());
}

void TZipAlignToolConfig::Describe(IConfigVisitor &v) {
  v.Str("ZipAlignPath", ZipAlignPath, QString());
  v.Str("InputAPKFilePath", InputAPKFilePath, QString());
  v.Str("OutputAPKFilePath", OutputAPKFilePath, QString());
}

void TEditorCodeCompletionConfig::Describe(IConfigVisitor &v) {
  v.Int("CodeCompletionListWidth", CodeCompletionListWidth, 600);
  v.Int("CodeCompletionListHeight", CodeCompletionListHeight, 250);
}

void TFormPosition::Describe(IConfigVisitor &v) {
  v.Int("Top", Top, 0);
  v.Int("Left", Left, 0);
  v.Int("Width", Width, 0);
  v.Int("Height", Height, 0);
  v.Int("State", State, 0);
}

void TFormConfig::Describe(IConfigVisitor &v) {
  v.Object("Position", Position);
}

// --- TProgramConfig ----------------------------------------------------------------------------

TProgramConfig::TProgramConfig() {
  ResetToDefaults();
}

void TProgramConfig::Describe(IConfigVisitor &v) {
  v.Object("GUI", GUI);
  v.Object("Layouts", Layouts);
  v.Object("Debugger", Debugger);
  v.Object("Behaviour", Behaviour);
  v.Object("BatFile", BatFile);
  v.Object("Designer", Designer);
  v.Object("DarkDesigner", DarkDesigner);
  v.Object("History", History);
  v.Object("RecentFiles", RecentFiles);
  v.Object("EditorGeneral", EditorGeneral);
  v.Object("DarkEditorGeneral", DarkEditorGeneral);
  v.Object("EditorPrint", EditorPrint);
  v.Object("EditorGutter", EditorGutter);
  v.Object("DarkEditorGutter", DarkEditorGutter);
  v.Object("KeyStoreTool", KeyStoreTool);
  v.Object("JARSignerTool", JARSignerTool);
  v.Object("ZipAlignTool", ZipAlignTool);
  v.Object("MainForm", MainForm);
  v.Object("FrameViewForm", FrameViewForm);
  v.Object("IconPickerForm", IconPickerForm);
  v.Object("MediaSourcesForm", MediaSourcesForm);
  v.Object("NavbarItemsForm", NavbarItemsForm);
  v.Object("SidebarItemsForm", SidebarItemsForm);
  v.Object("KeyStoreToolForm", KeyStoreToolForm);
  v.Object("CarouselSourcesForm", CarouselSourcesForm);
  v.Object("DropdownItemsForm", DropdownItemsForm);
  v.Object("AppBatFileForm", AppBatFileForm);
  v.Object("NewVersionInfoForm", NewVersionInfoForm);
  v.Object("NewAppFunctionForm", NewAppFunctionForm);
  v.Object("NewAppResourceForm", NewAppResourceForm);
  v.Object("NewAppTranslationForm", NewAppTranslationForm);
  v.Object("FunctionArgumentsForm", FunctionArgumentsForm);
  v.Object("CodeMinimizerForm", CodeMinimizerForm);
  v.Object("AppFilePickerForm", AppFilePickerForm);
  v.Object("TabIndexOrderForm", TabIndexOrderForm);
  v.Object("ArrayPropertyForm", ArrayPropertyForm);
  v.Object("StringPropertyForm", StringPropertyForm);
  v.Object("EditorCodeCompletion", EditorCodeCompletion);
}

QString TProgramConfig::ConfigFilePath() {
  return TProgramPaths::GetUserConfigDir() + QStringLiteral("General.xml");
}

QStringList TProgramConfig::LoadFromBytes(const QByteArray &bytes) {
  QStringList errors;
  pugi::xml_document doc;
  // A damaged document keeps what was parsed before the fault.
  // A value made only of blanks (a remembered search for "  ") is a value, not layout.
  doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                  (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single,
                  pugi::encoding_auto);
  pugi::xml_node root = doc.document_element();
  if (!root)
    return errors;
  const QString format = QString::fromUtf8(AttributeCI(root, "PropFormat").value());
  bool attrForm = false;
  if (format.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
    errors << QStringLiteral("Auto PropFormat not allowed here.");
    return errors;
  }
  if (format.compare(QLatin1String("attr"), Qt::CaseInsensitive) == 0)
    attrForm = true;
  pugi::xml_node tree = ChildElementCI(root, "TProgramConfig");
  if (!tree)
    return errors;
  ReadVisitor reader(tree, attrForm, errors);
  Describe(reader);
  return errors;
}

QStringList TProgramConfig::LoadFromFile(const QString &path) {
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly))
    return {};
  return LoadFromBytes(f.readAll());
}

QByteArray TProgramConfig::SaveToBytes() const {
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("data");
  data.append_attribute("PropFormat").set_value("node");
  pugi::xml_node tree = data.append_child("TProgramConfig");
  WriteVisitor writer(tree);
  // Describe() is the one description of the tree; writing does not change any field.
  const_cast<TProgramConfig *>(this)->Describe(writer);
  Xml::SerializeOptions options;
  options.byteOrderMarks = 1;
  options.declaration = false;
  return Xml::Serialize(doc, options);
}

void TProgramConfig::SaveToFile(const QString &path) const {
  const QString dir = QFileInfo(path).absolutePath();
  QDir().mkpath(dir);
  WriteFileBytes(path, SaveToBytes());
}

void TProgramConfig::SaveConfig() const {
  const QString path = ConfigFilePath();
  // The configuration folder is private to its user.
  QFile::setPermissions(QFileInfo(path).absolutePath(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  SaveToFile(path);
}

QStringList TProgramConfig::BrowserCandidates() {
  std::lock_guard g(candidatesLock());
  return candidateOverride().isEmpty() ? BuiltInBrowserCandidates() : candidateOverride();
}

void TProgramConfig::SetBrowserCandidates(const QStringList &paths) {
  std::lock_guard g(candidatesLock());
  candidateOverride() = paths;
}

bool TProgramConfig::SearchBrowsers() {
  bool added = false;
  QStringList &list = Debugger.Browsers.BrowsersPaths;
  for (const QString &candidate : BrowserCandidates()) {
    const QFileInfo info(candidate);
    if (!info.isFile() || !info.isExecutable())
      continue;
    if (list.contains(candidate))
      continue;
    list << candidate;
    added = true;
  }
  return added;
}

// --- process-wide instance and session ---------------------------------------------------------

namespace {
TProgramConfig *&installedConfig() {
  static TProgramConfig *config = nullptr;
  return config;
}
} // namespace

TProgramConfig &ProgramConfig() {
  if (TProgramConfig *c = installedConfig())
    return *c;
  static TProgramConfig defaults;
  return defaults;
}

namespace {

// True when the file exists and is not a well-formed XML document.
bool IsDamagedXmlFile(const QString &path) {
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = f.readAll();
  pugi::xml_document doc;
  return !doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                          (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single,
                          pugi::encoding_auto);
}

} // namespace

TConfigSession::TConfigSession(SaveMode mode) : mode_(mode), config_(new TProgramConfig) {
  const QString path = TProgramConfig::ConfigFilePath();
  if (IsDamagedXmlFile(path)) {
    // The damaged file is kept for its owner to look at; it is never read half-way.
    const QString kept = path + QStringLiteral(".bad");
    QFile::remove(kept);
    const bool renamed = QFile::rename(path, kept);
    damagedNotice_ =
        renamed ? mvr::format(Tr("The configuration file %s could not be read; it was kept as %s "
                                 "and the default settings are used."),
                              path, kept)
                : mvr::format(Tr("The configuration file %s could not be read; the default "
                                 "settings are used."),
                              path);
    std::fprintf(stderr, "%s\n", damagedNotice_.toUtf8().constData());
    std::fflush(stderr);
  } else {
    loadErrors_ = config_->LoadFromFile(path);
  }
  config_->FixHistory();
  config_->FixRecentFiles();
  startLanguage_ = config_->GUI.Language;
  startExecCount_ = config_->Behaviour.ExecCount;
  installedConfig() = config_.get();
  TProgramPaths::SetLanguageProvider([] { return ProgramConfig().GUI.Language; });
  TProgramPaths::SetDarkThemeProvider([] { return ProgramConfig().GUI.DarkTheme; });
}

void TConfigSession::WriteBack() {
  // Without a file to keep (deleted meanwhile) the tree in memory is the best there is.
  if (mode_ == SaveMode::WholeTree || !QFileInfo::exists(TProgramConfig::ConfigFilePath())) {
    if (!counted_) {
      config_->Behaviour.ExecCount += 1;
      counted_ = true;
    }
    config_->FixHistory();
    config_->FixRecentFiles();
    config_->SaveConfig();
  } else {
    // Keep whatever the file holds now; change only the run counter and a first-run language.
    TProgramConfig current;
    current.LoadFromFile(TProgramConfig::ConfigFilePath());
    if (!counted_)
      current.Behaviour.ExecCount += 1;
    if (config_->GUI.Language != startLanguage_)
      current.GUI.Language = config_->GUI.Language;
    // Every exit trims the history and drops recent files that no longer exist.
    current.FixHistory();
    current.FixRecentFiles();
    current.SaveConfig();
    counted_ = true;
  }
  writtenBack_ = true;
  writtenTree_ = config_->SaveToBytes();
}

TConfigSession::~TConfigSession() {
  try {
    if (!writtenBack_) {
      WriteBack();
    } else if (mode_ == SaveMode::WholeTree && config_->SaveToBytes() != writtenTree_) {
      // Changed after the write-back (a window that stored its place as it went): once more.
      config_->FixHistory();
      config_->FixRecentFiles();
      config_->SaveConfig();
    }
  } catch (const EFileError &e) {
    std::fprintf(stderr, "%s\n", e.What().toLocal8Bit().constData());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  if (installedConfig() == config_.get())
    installedConfig() = nullptr;
  TProgramPaths::SetLanguageProvider({});
  TProgramPaths::SetDarkThemeProvider({});
}

} // namespace Mavorin::Shared
