/*
 * Implements the settings tree and its start-up and shut-down. Each settings class's Describe()
 * passes every setting to a visitor as element name, field and default, in file order. The same
 * call fills the defaults, is read by ReadConfigXml and is written by WriteConfigXml. The dark
 * variants differ from the light ones only through the dark_ flag each gets at construction, which
 * picks other colour defaults. TConfigSession loads General.xml, or sets it aside when it is not
 * well-formed XML, and installs the tree as ProgramConfig(). Its WriteBack() or its destructor
 * then writes the tree back, whole or as a counter-only update of the file, and the destructor
 * uninstalls it.
 */
#include "shared/programconfig.h"

#include "shared/configxml.h"
#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "shared/translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <mutex>

namespace Mavorin::Shared {

namespace {

// Colour values as the file stores them: red in the lowest byte; system colours as
// 0xFF000000 | index.
constexpr int SysColor(int index) {
  // Index 13 gives 0xFF00000D; with the top bit set, the stored int is negative, which keeps
  // system colours apart from every plain 0x00BBGGRR value.
  return static_cast<int>(0xFF000000u | unsigned(index));
}
constexpr int clHighlight = SysColor(13);
constexpr int clBtnFace = SysColor(15);
constexpr int cl3DLight = SysColor(22);
constexpr int clHotLight = SysColor(26);
// Plain colours are 0x00BBGGRR: clRed 255 is 0x0000FF, clYellow 65535 is 0x00FFFF (red and green),
// clWhite 16777215 is 0xFFFFFF.
constexpr int clWhite = 16777215;
constexpr int clBlack = 0;
constexpr int clRed = 255;
constexpr int clYellow = 65535;
constexpr int clGray = 8421504;
constexpr int clSilver = 12632256;
constexpr int clSkyBlue = 15780518;

// "#rrggbb" in the platform's colour value (red lowest).
constexpr int Html(unsigned rgb) {
  // Swaps the red and blue bytes: Html(0x1c2a35) moves red 0x1c to the low byte and blue 0x35 to
  // the high one, giving 0x352a1c.
  return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// --- browsers ----------------------------------------------------------------------------------

std::mutex &candidatesLock() {
  // Function-local statics are built on first use, so static initialisation order does not matter.
  // The mutex guards every read and write of candidateOverride().
  static std::mutex m;
  return m;
}
QStringList &candidateOverride() {
  static QStringList list;
  return list;
}

// Ten names in each of three folders make 30 paths, ordered folder by folder. That order is the
// order in which SearchBrowsers() appends the ones it finds.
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

// Removes every equal entry, compared with letter case.
void RemoveAll(QStringList &list, const QString &value) {
  list.removeAll(value);
}

// A negative maximum counts as 0 and empties the list; 53 entries with max 50 lose the last 3, the
// oldest.
void Trim(QStringList &list, int max) {
  if (max < 0)
    max = 0;
  while (list.size() > max)
    list.removeLast();
}

} // namespace

// --- the descriptions ------------------------------------------------------------------------

void TGUIConfig::Describe(IConfigVisitor &v) {
  // The order of these calls is the element order in the file, and the third argument is the value
  // a missing setting gets.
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
  // A stored value outside 1 to 65535 is kept as it is; only PreviewPort() replaces it when it is
  // used.
  v.Int("ServerPort", ServerPort, kDefaultServerPort);
  v.Double("ZoomFactor", ZoomFactor, 1.0);
}

// 8080 gives 8080; 0, -1 and 70000 give kDefaultServerPort, 8888.
int TDebuggerConfig::PreviewPort() const {
  return ServerPort >= kMinServerPort && ServerPort <= kMaxServerPort ? ServerPort
                                                                      : kDefaultServerPort;
}

QString TDebuggerConfig::StoredServerPort() const {
  // If the file holds "abc", ServerPort keeps its default 8888 and UnreadText returns "abc", so
  // that text is what is shown and kept.
  const QString unread = UnreadText("ServerPort", ServerPort);
  return unread.isEmpty() ? QString::number(ServerPort) : unread;
}

bool TDebuggerConfig::ServerPortIsAPort() const {
  // Both must hold: the stored text converted, and the number is in range. "abc" and 70000 both
  // give false, the latter because PreviewPort() is then 8888.
  return UnreadText("ServerPort", ServerPort).isEmpty() && ServerPort == PreviewPort();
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
  // The defaults come from the constructor, so HandlingControl and HandlingControls share this
  // description but fall back to different colours.
  v.Int("PenColor", PenColor, defPen_);
  v.Int("BrushColor", BrushColor, defBrush_);
}

void TGridConfig::Describe(IConfigVisitor &v) {
  // dark_ is fixed at construction, so Designer and DarkDesigner keep separate grid colours under
  // separate elements.
  v.Int("Color", Color, dark_ ? Html(0x49545c) : cl3DLight);
  v.Int("Style", Style, 1);
  v.Bool("Visible", Visible, true);
  v.Bool("SnapToGrid", SnapToGrid, true);
  v.Int("RowSize", RowSize, 8);
  v.Int("ColumnSize", ColumnSize, 8);
}

// These pen and brush defaults are the same for the light and the dark designer; only Grid and the
// colours in Describe() depend on dark.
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

// Uses the maximums as they stand, read from the file when present, so lowering MaxSearchs drops
// entries on the next fix.
void THistoryConfig::FixHistory() {
  Trim(Searchs, MaxSearchs);
  Trim(Replaces, MaxReplaces);
}

void TRecentFilesConfig::Describe(IConfigVisitor &v) {
  v.Int("MaxRecentFiles", MaxRecentFiles, 10);
  v.List("RecentOpenedFiles", RecentOpenedFiles);
  v.List("FavoriteOpenedFiles", FavoriteOpenedFiles);
}

// Removing first keeps one entry per path and moves a path already listed to the front. The fix
// that follows also drops the new entry if it is not an existing file.
void TRecentFilesConfig::AddToRecents(const QString &filePath) {
  RemoveAll(RecentOpenedFiles, filePath);
  RecentOpenedFiles.prepend(filePath);
  FixRecentFiles();
}

// Walks backwards so that removeAt() never shifts an index not yet visited. The favourites are
// capped by MaxRecentFiles too.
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
  // Member initialisers run before this body, so every dark_ flag is already set when the defaults
  // are filled and the dark members get their dark colours.
  ResetToDefaults();
}

// The element names here, not the field names, are what the file holds. Renaming one loses that
// object's stored settings on the next read.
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
  // Concatenated without a separator, so the folder string must end with one.
  return TProgramPaths::GetUserConfigDir() + QStringLiteral("General.xml");
}

QStringList TProgramConfig::LoadFromBytes(const QByteArray &bytes) {
  return ReadConfigXml(bytes, "TProgramConfig", *this);
}

QStringList TProgramConfig::LoadFromFile(const QString &path) {
  // Something other than a file at its place (a pipe) is never opened: the defaults stay.
  QByteArray bytes;
  try {
    // A read that throws leaves the tree untouched and reports no conversion errors.
    bytes = ReadFileBytes(path);
  } catch (const EFileError &) {
    return {};
  }
  return LoadFromBytes(bytes);
}

QByteArray TProgramConfig::SaveToBytes() const {
  // Describe() is the one description of the tree; writing does not change any field.
  return WriteConfigXml(const_cast<TProgramConfig &>(*this), "TProgramConfig");
}

void TProgramConfig::SaveToFile(const QString &path) const {
  const QString dir = QFileInfo(path).absolutePath();
  // mkpath's result is not checked; a folder that cannot be made shows up as the EFileError of the
  // write.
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
  // Returns a copy, so callers iterate it outside the lock.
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
    // Folders, missing paths and files without execute permission are skipped; an exact path
    // already listed is not added twice.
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
// Returns a reference to the pointer so that the session can install and clear it.
TProgramConfig *&installedConfig() {
  static TProgramConfig *config = nullptr;
  return config;
}
} // namespace

TProgramConfig &ProgramConfig() {
  // The fallback tree is separate and built once on first need; changes to it are never written
  // anywhere.
  if (TProgramConfig *c = installedConfig())
    return *c;
  static TProgramConfig defaults;
  return defaults;
}

namespace {

// True when the file exists and is not a well-formed XML document.
bool IsDamagedXmlFile(const QString &path) {
  try {
    // A read that throws EFileError counts as not damaged; LoadFromFile() then deals with that
    // path its own way.
    return !IsWellFormedXml(ReadFileBytes(path));
  } catch (const EFileError &) {
    return false;
  }
}

} // namespace

TConfigSession::TConfigSession(SaveMode mode) : mode_(mode), config_(new TProgramConfig) {
  const QString path = TProgramConfig::ConfigFilePath();
  if (IsDamagedXmlFile(path)) {
    // The damaged file is kept for its owner to look at; it is never read half-way.
    const QString kept = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite an existing file, so an older .bad file is removed first.
    // If the rename still fails, the damaged file stays at its place.
    QFile::remove(kept);
    const bool renamed = QFile::rename(path, kept);
    damagedNotice_ =
        renamed ? mvr::format(Tr("The configuration file %s could not be read; it was kept as %s "
                                 "and the default settings are used."),
                              path, kept)
                : mvr::format(Tr("The configuration file %s could not be read; the default "
                                 "settings are used."),
                              path);
    // Flushed at once so the notice reaches stderr even if the program stops before a normal exit.
    std::fprintf(stderr, "%s\n", damagedNotice_.toUtf8().constData());
    std::fflush(stderr);
  } else {
    loadErrors_ = config_->LoadFromFile(path);
  }
  // The lists are fixed after loading, and for the defaults too, so every reader sees them within
  // their limits.
  config_->FixHistory();
  config_->FixRecentFiles();
  // The starting language lets the counter-only write-back tell whether the language was changed
  // during this session.
  startLanguage_ = config_->GUI.Language;
  startExecCount_ = config_->Behaviour.ExecCount;
  // Installed only after loading. The providers call ProgramConfig() on each use, so they see
  // later changes, and they see the default tree once the destructor uninstalls this one.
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
    // In this branch counted_ is set only after the save returns, so a save that throws leaves it
    // unset.
    if (!counted_)
      current.Behaviour.ExecCount += 1;
    // Only a language changed during this session replaces the one the file holds.
    if (config_->GUI.Language != startLanguage_)
      current.GUI.Language = config_->GUI.Language;
    // Every exit trims the history and drops recent files that no longer exist.
    current.FixHistory();
    current.FixRecentFiles();
    current.SaveConfig();
    counted_ = true;
  }
  // writtenTree_ holds this session's tree, not the file's, so the destructor can tell whether it
  // changed after this point.
  writtenBack_ = true;
  writtenTree_ = config_->SaveToBytes();
}

TConfigSession::~TConfigSession() {
  try {
    // A session that never wrote back writes now. Later, only the whole-tree mode writes again,
    // and only when the tree's bytes differ from those left at the write-back.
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
  // Cleared only if this session's tree is still the installed one; the providers are reset in
  // every case.
  if (installedConfig() == config_.get())
    installedConfig() = nullptr;
  TProgramPaths::SetLanguageProvider({});
  TProgramPaths::SetDarkThemeProvider({});
}

} // namespace Mavorin::Shared
