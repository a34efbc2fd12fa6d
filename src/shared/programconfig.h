#pragma once
// The program configuration: one tree of settings shared by the IDE and MavorinCLI, kept in
// <user>/Config/General.xml.
//
// Every settings class describes its settings once, in file order, through Describe(): name,
// field and default (configobject.h). The same description fills the defaults, reads
// General.xml and writes it (configxml.h), so the three can never disagree.
#include "shared/configobject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Mavorin::Shared {

class TGUIConfig : public TConfigObject {
public:
  QString Language;
  bool ShowHints;
  bool DarkTheme;
  int HintsDuration;
  void Describe(IConfigVisitor &v) override;
};

class TLayoutsConfig : public TConfigObject {
public:
  QString DebugLayout;
  QString CurrentLayout;
  void Describe(IConfigVisitor &v) override;
};

class TDebuggerBrowsersConfig : public TConfigObject {
public:
  QStringList BrowsersPaths;
  void Describe(IConfigVisitor &v) override;
};

class TDebuggerConfig : public TConfigObject {
public:
  static constexpr int kDefaultServerPort = 8888;
  // The port numbers the preview server can listen on.
  static constexpr int kMinServerPort = 1, kMaxServerPort = 65535;
  TDebuggerBrowsersConfig Browsers;
  int BrowserWidth;
  int BrowserHeight;
  int ServerPort;
  double ZoomFactor;
  void Describe(IConfigVisitor &v) override;
  // The port the preview server listens on and the previews open: ServerPort when it is a port
  // number (kMinServerPort to kMaxServerPort), else the default port (a hand-edited 0, -1,
  // 70000 or a text that is no number).
  int PreviewPort() const;
  // ServerPort as the file holds it: the number, or the text there that is no number (the
  // setting then has its default, and the file keeps the text until the port is changed).
  QString StoredServerPort() const;
  // The stored port is a port number (PreviewPort() is that port).
  bool ServerPortIsAPort() const;
};

class TBehaviourConfig : public TConfigObject {
public:
  qint64 ExecCount;
  bool ShowWelcomePage;
  bool StartWithNewApp;
  int DefaultAppWidth;
  int DefaultAppHeight;
  bool StartWithLastApp;
  int IconsCompressionLevel;
  int SplashCompressionLevel;
  bool CheckForNewReleasesAtStart;
  void Describe(IConfigVisitor &v) override;
};

class TBatFileConfig : public TConfigObject {
public:
  bool IncludeDebug;
  bool IncludeMinimize;
  bool IncludePause;
  void Describe(IConfigVisitor &v) override;
};

class THandlingControl : public TConfigObject {
public:
  THandlingControl(int penColor, int brushColor) : defPen_(penColor), defBrush_(brushColor) {}
  int PenColor;
  int BrushColor;
  void Describe(IConfigVisitor &v) override;

private:
  int defPen_, defBrush_;
};

class TGridConfig : public TConfigObject {
public:
  explicit TGridConfig(bool dark) : dark_(dark) {}
  int Color;
  int Style;
  bool Visible;
  bool SnapToGrid;
  int RowSize;
  int ColumnSize;
  void Describe(IConfigVisitor &v) override;

private:
  bool dark_;
};

class TDesignerConfig : public TConfigObject {
public:
  explicit TDesignerConfig(bool dark);
  int ViewColor;
  int GuidesColor;
  int DesignerColor;
  THandlingControl HandlingControl;
  THandlingControl HandlingControls;
  TGridConfig Grid;
  void Describe(IConfigVisitor &v) override;

private:
  bool dark_;
};

class THistoryConfig : public TConfigObject {
public:
  QStringList Searchs;
  QStringList Replaces;
  int MaxSearchs;
  int MaxReplaces;
  bool SaveAppBackup;
  void Describe(IConfigVisitor &v) override;
  // Trims Searchs and Replaces to their maximum, dropping the oldest (last) entries.
  void FixHistory();
};

class TRecentFilesConfig : public TConfigObject {
public:
  int MaxRecentFiles;
  QStringList RecentOpenedFiles;
  QStringList FavoriteOpenedFiles;
  void Describe(IConfigVisitor &v) override;

  // Paths are compared with letter case (file names on Linux are case-sensitive).
  void AddToRecents(const QString &filePath);
  // Drops entries whose file no longer exists, then trims both lists to MaxRecentFiles.
  void FixRecentFiles();
  void Clear();
};

class TEditorGeneralConfig : public TConfigObject {
public:
  explicit TEditorGeneralConfig(bool dark) : dark_(dark) {}
  int BgColor;
  int FgColor;
  QString FontName;
  bool Wordwrap;
  int FontSize;
  int TabWidth;
  int LineSpace;
  bool GroupUndo;
  bool AutoIndent;
  int FontQuality;
  bool TabToSpaces;
  int InsertCaret;
  int SelectionMode;
  int OverwriteCaret;
  int ActiveLineColor;
  bool DragDropEditing;
  int SelectionBgColor;
  int SelectionFgColor;
  int OpenCharsBgColor;
  int OpenCharsFgColor;
  bool ShowSpecialChars;
  bool TrimTrailingSpaces;
  bool SwitchToColumnMode;
  bool UseInSearchRegExp;
  bool UseInSearchWholeWord;
  bool UseInSearchMatchCase;
  void Describe(IConfigVisitor &v) override;

private:
  bool dark_;
};

class TEditorPrintConfig : public TConfigObject {
public:
  QString Header;
  QString Footer;
  bool Syntax;
  bool Colors;
  bool Wordwrap;
  bool LineNumbers;
  bool MirrorMargins;
  int MarginTop;
  int MarginRight;
  int MarginBottom;
  int MarginLeft;
  int MarginGutter;
  int MarginHeader;
  int MarginFooter;
  int MarginLeftHTextIndent;
  int MarginRightHTextIndent;
  int MarginHFInternalMargin;
  int UnitSystem;
  void Describe(IConfigVisitor &v) override;
};

class TEditorGutterConfig : public TConfigObject {
public:
  explicit TEditorGutterConfig(bool dark) : dark_(dark) {}
  bool Visible;
  int BgColor;
  int FgColor;
  QString FontName;
  int FontSize;
  bool Autosize;
  bool ZeroStart;
  int DigitCount;
  int BorderColor;
  int BorderStyle;
  bool LineNumbers;
  bool LeadingZeros;
  int GradientEndColor;
  int GradientStartColor;
  void Describe(IConfigVisitor &v) override;

private:
  bool dark_;
};

class TKeyStoreToolConfig : public TConfigObject {
public:
  QString KeytoolPath;
  QString StoreFilePath;
  QString KeyAlias;
  QString KeyPassword; // never stored in General.xml
  int ValidityYears;
  QString StorePassword; // never stored in General.xml
  QString CountryCode;
  QString Organization;
  QString CityOrLocality;
  QString StateOrProvince;
  QString FirstAndLastName;
  QString OrganizationalUnit;
  void Describe(IConfigVisitor &v) override;
};

class TJARSignerToolConfig : public TConfigObject {
public:
  QString APKFilePath;
  QString JARSignerPath;
  void Describe(IConfigVisitor &v) override;
};

class TZipAlignToolConfig : public TConfigObject {
public:
  QString ZipAlignPath;
  QString InputAPKFilePath;
  QString OutputAPKFilePath;
  void Describe(IConfigVisitor &v) override;
};

class TEditorCodeCompletionConfig : public TConfigObject {
public:
  int CodeCompletionListWidth;
  int CodeCompletionListHeight;
  void Describe(IConfigVisitor &v) override;
};

// A stored window position; Width 0 means none stored yet. State: 0 normal, 1 minimized,
// 2 maximized.
class TFormPosition : public TConfigObject {
public:
  int Top;
  int Left;
  int Width;
  int Height;
  int State;
  void Describe(IConfigVisitor &v) override;
};

class TFormConfig : public TConfigObject {
public:
  TFormPosition Position;
  void Describe(IConfigVisitor &v) override;
};

// One class per dialog, so each keeps its own position.
class TMainFormConfig : public TFormConfig {};
class TFrameViewFormConfig : public TFormConfig {};
class TIconPickerFormConfig : public TFormConfig {};
class TMediaSourcesFormConfig : public TFormConfig {};
class TNavbarItemsFormConfig : public TFormConfig {};
class TSidebarItemsFormConfig : public TFormConfig {};
class TKeyStoreToolFormConfig : public TFormConfig {};
class TCarouselSourcesFormConfig : public TFormConfig {};
class TDropdownItemsFormConfig : public TFormConfig {};
class TAppBatFileFormConfig : public TFormConfig {};
class TNewVersionInfoFormConfig : public TFormConfig {};
class TNewAppFunctionFormConfig : public TFormConfig {};
class TNewAppResourceFormConfig : public TFormConfig {};
class TNewAppTranslationFormConfig : public TFormConfig {};
class TFunctionArgumentsForm : public TFormConfig {};
class TCodeMinimizerFormConfig : public TFormConfig {};
class TAppFilePickerFormConfig : public TFormConfig {};
class TTabIndexOrderFormConfig : public TFormConfig {};
class TArrayPropertyFormConfig : public TFormConfig {};
class TStringPropertyFormConfig : public TFormConfig {};

class TProgramConfig : public TConfigObject {
public:
  // The whole tree with every default; nothing is read.
  TProgramConfig();

  TGUIConfig GUI;
  TLayoutsConfig Layouts;
  TDebuggerConfig Debugger;
  TBehaviourConfig Behaviour;
  TBatFileConfig BatFile;
  TDesignerConfig Designer{false};
  TDesignerConfig DarkDesigner{true};
  THistoryConfig History;
  TRecentFilesConfig RecentFiles;
  TEditorGeneralConfig EditorGeneral{false};
  TEditorGeneralConfig DarkEditorGeneral{true};
  TEditorPrintConfig EditorPrint;
  TEditorGutterConfig EditorGutter{false};
  TEditorGutterConfig DarkEditorGutter{true};
  TKeyStoreToolConfig KeyStoreTool;
  TJARSignerToolConfig JARSignerTool;
  TZipAlignToolConfig ZipAlignTool;
  TMainFormConfig MainForm;
  TFrameViewFormConfig FrameViewForm;
  TIconPickerFormConfig IconPickerForm;
  TMediaSourcesFormConfig MediaSourcesForm;
  TNavbarItemsFormConfig NavbarItemsForm;
  TSidebarItemsFormConfig SidebarItemsForm;
  TKeyStoreToolFormConfig KeyStoreToolForm;
  TCarouselSourcesFormConfig CarouselSourcesForm;
  TDropdownItemsFormConfig DropdownItemsForm;
  TAppBatFileFormConfig AppBatFileForm;
  TNewVersionInfoFormConfig NewVersionInfoForm;
  TNewAppFunctionFormConfig NewAppFunctionForm;
  TNewAppResourceFormConfig NewAppResourceForm;
  TNewAppTranslationFormConfig NewAppTranslationForm;
  TFunctionArgumentsForm FunctionArgumentsForm;
  TCodeMinimizerFormConfig CodeMinimizerForm;
  TAppFilePickerFormConfig AppFilePickerForm;
  TTabIndexOrderFormConfig TabIndexOrderForm;
  TArrayPropertyFormConfig ArrayPropertyForm;
  TStringPropertyFormConfig StringPropertyForm;
  TEditorCodeCompletionConfig EditorCodeCompletion;

  void Describe(IConfigVisitor &v) override;

  // <user config folder>/General.xml
  static QString ConfigFilePath();

  // Overlays the settings found in the file's bytes. A setting missing inside a present object
  // keeps its value; a value that does not convert keeps its value and is listed in the
  // returned errors ("Invalid integer value (x)." ...). A damaged document is read as far as it
  // parses. Returns the conversion errors (empty when there were none).
  QStringList LoadFromBytes(const QByteArray &bytes);
  // The same from a file; a missing file reads nothing.
  QStringList LoadFromFile(const QString &path);
  // The file's bytes for the current tree.
  QByteArray SaveToBytes() const;
  // Writes atomically, creating the folder; throws EFileError.
  void SaveToFile(const QString &path) const;

  // Writes General.xml (the configuration folder is kept owner-only).
  void SaveConfig() const;

  // Adds the installed browsers (BrowserCandidates that exist) not yet in
  // Debugger.Browsers.BrowsersPaths at its end; true when at least one was added.
  bool SearchBrowsers();
  static QStringList BrowserCandidates();
  static void SetBrowserCandidates(const QStringList &paths); // empty list: the built-in one

  void FixHistory() { History.FixHistory(); }
  void FixRecentFiles() { RecentFiles.FixRecentFiles(); }
};

// The process-wide configuration. Until a program installs its loaded instance (TConfigSession),
// this is a tree with every default, so libraries and tests can read settings at any time.
TProgramConfig &ProgramConfig();

// Start-up and shut-down of the configuration, shared by both programs:
// the constructor builds the tree, overlays General.xml (a file that does not parse as XML is
// renamed General.xml.bad, replacing an older one, and the defaults are used), fixes the lists,
// installs it as ProgramConfig() and makes TProgramPaths use GUI.Language. WriteBack() adds one to
// ExecCount, fixes the lists and writes General.xml, throwing EFileError when the write fails: the
// IDE calls it while its window closes, where the failure can still be shown. The destructor writes
// back what was not written yet (never throwing: a failed write is reported on stderr): the whole
// write when WriteBack() never ran (MavorinCLI, an IDE that ended before its window closed), else
// the tree again only when it changed since.
// In ExecCountOnly mode (MavorinCLI) the write-back re-reads the file as it is now and writes it
// back with only ExecCount (and a first-run language) changed, so settings that the IDE saved
// meanwhile are kept.
class TConfigSession {
public:
  enum class SaveMode { WholeTree, ExecCountOnly };
  explicit TConfigSession(SaveMode mode = SaveMode::WholeTree);
  ~TConfigSession();
  TConfigSession(const TConfigSession &) = delete;
  TConfigSession &operator=(const TConfigSession &) = delete;

  TProgramConfig &Config() { return *config_; }
  // Writes the configuration back now (see above); ExecCount grows once per session, however
  // often it is called. Throws EFileError.
  void WriteBack();
  bool WrittenBack() const { return writtenBack_; }
  // Conversion errors found in General.xml at start (to be shown once by the program).
  QStringList LoadErrors() const { return loadErrors_; }
  // When General.xml was not XML at start: the notice that it was kept as General.xml.bad and
  // the defaults are used (already written to stderr once; the IDE shows it in its messages).
  // Empty otherwise.
  QString DamagedFileNotice() const { return damagedNotice_; }

private:
  SaveMode mode_;
  std::unique_ptr<TProgramConfig> config_;
  QStringList loadErrors_;
  QString damagedNotice_;
  QString startLanguage_;
  qint64 startExecCount_ = 0;
  bool writtenBack_ = false;
  bool counted_ = false;
  QByteArray writtenTree_; // the tree as WriteBack() left it
};

} // namespace Mavorin::Shared
