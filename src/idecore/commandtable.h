#pragma once
// Every command of the IDE in one table: the main window's menus, tool bar and pop-up menus, the
// view designer's tool bar and pop-up menu, the code editor's tool bar and pop-up menu.
//
// A row gives a command's id (the object name of its action), the window it belongs to, its
// caption (with its accelerator), hint, picture and shortcuts, and the places it shows in. Menus
// are rows too: a menu row opens the bar it names. The rows run in the order of the menus. A bar
// lists its entries by group, then by order, then in table order, with a separator between two
// groups.
//
// What a command does and when it is enabled is registered (TCommandRegistry) by the code that
// builds it; a command nothing is registered for stays disabled, and an id the table does not list
// or one registered twice is refused with an exception.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <stdexcept>

namespace Mavorin::IdeCore {

// The main window's command pictures, in the order of its image list.
// clang-format off
enum TActionImage : int {
  aiNewApp, aiNewFile, aiNewTextFile, aiNewScriptFile, aiRecents, aiOpen, aiSamples, aiSave,
  aiSaveAs, aiSaveAll, aiClose, aiCloseOthers, aiCloseAll, aiExit, aiWelcome, aiMessages,
  aiNewView, aiNewDialog, aiNewFrame, aiRemove, aiMoveUp, aiMoveDown, aiAppSearch, aiAppOptions,
  aiFilesManager, aiFunctionsManager, aiResources, aiLanguages, aiOpenCode, aiOpenFolder, aiRun,
  aiStop, aiCompile, aiDebug, aiBatFile, aiMinimize, aiKeyStore, aiUpdates, aiProgramOptions,
  aiHelp, aiForum, aiHistory, aiLicense, aiWebsite, aiAbout, aiCopy, aiBrowser,
  aiCount
};
// clang-format on

// The window whose actions a command is: ids are unique within one.
// An app panel's commands are a window of their own (one per panel kind).
enum class TCommandContext : unsigned char {
  MainWindow,
  Designer,
  CodeEditor,
  FunctionsPanel,
  ResourcesPanel,
  LanguagesPanel,
  FilesPanel,
  PrintPreview,  // the code editor's print preview
  Browser,       // an embedded browser (its developer tools)
  MessagesPanel, // the program's messages panel
  BrowserPanel,  // the program's browser panels (welcome page, help)
  DevicePreview  // the device preview of a running app
};

// The menus, pop-up menus and tool bars commands are placed in.
enum class TCommandBar : unsigned char {
  None,
  // main window
  MenuBar,
  FileMenu,
  NewMenu,
  RecentsMenu, // filled at run time with the recent and favourite files
  ViewMenu,
  AppMenu,
  RunMenu,
  ToolsMenu,
  HelpMenu,
  MainToolBar,
  TabsMenu,      // the document area's pop-up menu
  ViewsListMenu, // the pop-up menus of an app's views, dialogs and frames lists
  DialogsListMenu,
  FramesListMenu,
  // view designer
  DesignerToolBar,
  DesignerMenu,
  // code editor
  EditorToolBar,
  EditorMenu,
  // the functions panel
  FunctionsToolBar,
  FunctionsListMenu,
  ArgumentsListMenu,
  // the resources panel
  ResourcesToolBar,
  // the languages panel
  LanguagesToolBar,
  // the files panel: its tool bar and the pop-up menu of its list
  FilesToolBar,
  FilesListMenu,
  // the print preview: the pop-up menu of its pages
  PreviewMenu,
  // the messages panel: the pop-up menu of its list
  MessagesMenu,
  // a program browser panel: its tool bar
  BrowserPanelToolBar,
  // the device preview: its tool bar and pop-up menu
  DevicePreviewToolBar,
  DevicePreviewMenu,
};

enum class TCommandKind : unsigned char {
  Command,
  Check, // a command with a checked state
  Menu,  // a submenu; in a tool bar, a button that runs the menu's first command and drops the menu
};

struct TCommandPlace {
  TCommandBar Bar = TCommandBar::None;
  int Group = 0;
  int Order = 0;
};

struct TCommandImage {
  int Index = -1;       // main window: its command picture (TActionImage); -1 none
  char16_t Glyph = 0;   // designer and code editor: a glyph of the icon fonts; 0 none
  bool Regular = false; // the glyph's regular set (else the solid one)
  unsigned Color = 0;   // the glyph's colour in the light theme (0xRRGGBB); 0: the text colour
};

// A command's keys, as portable key texts ("Ctrl+S"): the first is the one menus show, the others
// run the command too. "" ends the list.
struct TCommandKeys {
  static constexpr int kMax = 2;
  const char *Keys[kMax] = {"", ""};

  constexpr TCommandKeys(const char *key = "") : Keys{key, ""} {}
  constexpr TCommandKeys(const char *key, const char *other) : Keys{key, other} {}
  bool IsEmpty() const { return !*Keys[0]; }
  // The keys in their order.
  QStringList Texts() const;
};

struct TCommandInfo {
  const char *Id;
  TCommandContext Context;
  TCommandKind Kind;
  const char *Caption; // English, translated where shown; "&" marks the accelerator
  const char *Hint;    // "": none (the tool tip is the caption)
  TCommandImage Image;
  TCommandKeys Shortcuts; // none: no key
  TCommandPlace Places[3];
  // A menu row: the bar it opens. A command: its own drop-down menu (Recents), else None.
  TCommandBar Opens;

  QString IdText() const { return QString::fromLatin1(Id); }
  // Its place in `bar`, or nullptr.
  const TCommandPlace *PlaceIn(TCommandBar bar) const;
};

std::span<const TCommandInfo> CommandTable();
// The row of a context's id; nullptr when the table has none.
const TCommandInfo *FindCommand(TCommandContext context, QStringView id);
// The rows placed in `bar`, in their order; nullptr stands for a separator.
QList<const TCommandInfo *> CommandsIn(TCommandBar bar);
// The same as ids, "-" for a separator.
QStringList CommandIdsIn(TCommandBar bar);

// A command registered for an id the table does not list in its context, or registered twice.
class ECommandError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// What the code that builds the commands of one context registers for them.
class TCommandRegistry {
public:
  explicit TCommandRegistry(TCommandContext context) : context_(context) {}
  TCommandContext Context() const { return context_; }

  // `does` runs the command; `enabledWhen` (none: always) is its enabling rule. Throws
  // ECommandError for an id the table does not list in this context and for a second
  // registration of the same id.
  void Register(QStringView id, std::function<void()> does, std::function<bool()> enabledWhen = {});
  bool IsRegistered(QStringView id) const { return commands_.contains(id.toString()); }
  // Registered and allowed by its rule; a rule that throws disables its command.
  bool IsEnabled(QStringView id) const;
  // Runs the command when it is enabled (its own exceptions reach the caller); false otherwise.
  bool Run(QStringView id) const;

private:
  struct TEntry {
    std::function<void()> Does;
    std::function<bool()> EnabledWhen;
  };
  TCommandContext context_;
  QHash<QString, TEntry> commands_;
};

} // namespace Mavorin::IdeCore
