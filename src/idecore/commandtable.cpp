/*
 * Holds one constant table of every command the IDE shows, with its id, window context, kind,
 * caption, hint, image, keys, places in bars and menus, and the bar a menu row opens. The helper
 * builders fill rows by window family so each line of the table states only what differs.
 * FindCommand looks a row up by context and id. CommandsIn turns the places into the ordered
 * entries of one bar, with a null between groups, and CommandIdsIn prints the same list with "-".
 * TCommandRegistry binds handlers to rows of one context, refusing ids the table lacks, menu rows
 * and duplicates, and then answers IsEnabled and Run from what was bound.
 */
#include "idecore/commandtable.h"

#include "shared/format.h"
#include "shared/i18n.h"

#include <algorithm>
#include <initializer_list>

namespace Mavorin::IdeCore {

using Mavorin::Shared::Tr;

namespace {

using enum TCommandBar;
using enum TCommandKind;
using TPlaces = std::initializer_list<TCommandPlace>;

// Every builder ends here so a row's members are set in one place and in TCommandInfo's member
// order. The places are copied in the order given, and slots left over keep the value the {} gives
// them. PlaceIn never matches None, so such slots never count as a place. A row may not name more
// places than Places has slots; the table never gives more than three.
constexpr TCommandInfo Row(const char *id, TCommandContext context, TCommandKind kind,
                           const char *caption, const char *hint, TCommandImage image,
                           TCommandKeys shortcuts, TPlaces places, TCommandBar opens) {
  // Places starts as {} and is filled by the loop below, because an initializer_list cannot
  // initialize an array member directly.
  TCommandInfo row{id, context, kind, caption, hint, image, shortcuts, {}, opens};
  int i = 0;
  for (const TCommandPlace &place : places)
    row.Places[i++] = place;
  return row;
}

// The main window.
constexpr TCommandInfo MainMenu(const char *id, const char *caption, TCommandBar opens,
                                TPlaces places, int image = -1) {
  // A menu row has no hint and no keys. The "" shortcut gives no keys because Texts stops at the
  // first empty string. `opens` names the bar this menu shows, such as FileMenu for "FileMenu".
  // The image defaults to -1, the same first value the glyph-based builders pass.
  return Row(id, TCommandContext::MainWindow, Menu, caption, "", {image}, "", places, opens);
}
// A plain command of the main window. `opens` stays None except for a command that also shows a
// bar of its own, such as RecentFilesAction with RecentsMenu.
constexpr TCommandInfo Main(const char *id, const char *caption, const char *hint, int image,
                            TPlaces places, TCommandKeys shortcuts = {}, TCommandBar opens = None) {
  return Row(id, TCommandContext::MainWindow, Command, caption, hint, {image}, shortcuts, places,
             opens);
}
// The view designer: solid glyphs in the text colour.
constexpr TCommandInfo Designer(const char *id, const char *caption, const char *hint,
                                char16_t glyph, TCommandKeys shortcuts, TPlaces places) {
  // Designer rows carry a glyph with -1 as the first image value, and never open a bar.
  return Row(id, TCommandContext::Designer, Command, caption, hint, {-1, glyph}, shortcuts, places,
             None);
}
// The code editor.
constexpr TCommandImage Solid(char16_t glyph, unsigned color) {
  // Solid and Regular differ only in the third image member: false for Solid, true for Regular.
  // The fourth member carries the colour given in the table.
  return {-1, glyph, false, color};
}
constexpr TCommandImage Regular(char16_t glyph, unsigned color) {
  return {-1, glyph, true, color};
}
// `kind` defaults to Command; the two toggles, Wordwrap and Fullscreen, pass Check.
constexpr TCommandInfo Editor(const char *id, const char *caption, const char *hint,
                              TCommandImage image, TCommandKeys shortcuts, TPlaces places,
                              TCommandKind kind = Command) {
  return Row(id, TCommandContext::CodeEditor, kind, caption, hint, image, shortcuts, places, None);
}

// An app panel: captions beside no picture.
constexpr TCommandInfo Panel(const char *id, TCommandContext context, const char *caption,
                             const char *hint, TPlaces places) {
  // Panel rows have an empty image, no keys and no bar to open, so only the caption, hint and
  // places tell them apart.
  return Row(id, context, Command, caption, hint, {}, "", places, None);
}
constexpr TCommandInfo Functions(const char *id, const char *caption, const char *hint,
                                 TPlaces places) {
  return Panel(id, TCommandContext::FunctionsPanel, caption, hint, places);
}
constexpr TCommandInfo Resources(const char *id, const char *caption, const char *hint) {
  // Every resources command sits in group 0 of ResourcesToolBar with the same default order.
  // CommandsIn therefore puts no separator among them, and the stable sort keeps table order: New,
  // Edit, Remove.
  return Panel(id, TCommandContext::ResourcesPanel, caption, hint, {{ResourcesToolBar, 0}});
}
constexpr TCommandInfo Languages(const char *id, const char *caption, const char *hint) {
  // As with the resources panel, one group and an equal order, so the bar reads New, Remove, Edit
  // in table order.
  return Panel(id, TCommandContext::LanguagesPanel, caption, hint, {{LanguagesToolBar, 0}});
}
constexpr TCommandInfo Files(const char *id, const char *caption, const char *hint,
                             TPlaces places) {
  return Panel(id, TCommandContext::FilesPanel, caption, hint, places);
}

// The print preview: captions, keys and its pop-up menu.
constexpr TCommandInfo Preview(const char *id, const char *caption, TCommandKeys shortcuts,
                               TPlaces places) {
  // Preview commands have no hint and no image, only a caption, keys and their places in
  // PreviewMenu.
  return Row(id, TCommandContext::PrintPreview, Command, caption, "", {}, shortcuts, places, None);
}

// Zoom rows are Check items in PreviewMenu. The preview's commands use groups 0, 3 and 4, so zoom
// groups 1 (25% to 400%) and 2 (Page width, Whole page) fall between Print and the page moves,
// each group set off by a separator.
constexpr TCommandInfo PreviewZoom(const char *id, const char *caption, int group) {
  return Row(id, TCommandContext::PrintPreview, Check, caption, "", {}, "", {{PreviewMenu, group}},
             None);
}

// A panel of the program (messages, browser panels, the device preview): a glyph of the icon
// font, no key.
constexpr TCommandInfo ProgramPanel(const char *id, TCommandContext context, const char *caption,
                                    const char *hint, char16_t glyph, TPlaces places) {
  // No keys and no bar to open. The glyph is the only image member set; the messages panel rows
  // pass 0 there.
  return Row(id, context, Command, caption, hint, {-1, glyph}, "", places, None);
}

// Ids repeat across contexts, for example SaveAction in the main window and the code editor, and
// GoBackAction in the browser panel and the device preview. Lookups therefore always pair the id
// with a context. A place reads {bar, group, order}, and an order left out is the same for every
// row that leaves it out, so table order decides among them. In MainToolBar, group 3 is ordered 0
// to 5: NewView, NewDialog, NewFrame, RemoveView, RemoveDialog, RemoveFrame, even though the table
// lists each Remove right after its New. Rows with {} places, such as ZoomInOutAction and
// DevToolsAction, appear in no bar and are reached by key or code only.
constexpr TCommandInfo kCommands[] = {
    // ---- main window: File ----
    MainMenu("FileMenu", "&File", FileMenu, {{MenuBar}}),
    MainMenu("NewMenu", "&New", NewMenu, {{FileMenu, 0}, {MainToolBar, 0}, {TabsMenu, 0}},
             aiNewApp),
    Main("NewAppAction", "&App", "Create a new app", aiNewApp, {{NewMenu, 0}}, "Ctrl+N"),
    Main("NewJsFileAction", "&JS file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewCssFileAction", "&CSS file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewJsonFileAction", "J&SON file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewHtmlFileAction", "&HTML file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewPhpFileAction", "&PHP file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewXmlFileAction", "&XML file", "", aiNewFile, {{NewMenu, 1}}),
    Main("NewTxtFileAction", "&TXT file", "", aiNewTextFile, {{NewMenu, 1}}),
    Main("NewBatchFileAction", "&Batch file", "", aiNewScriptFile, {{NewMenu, 1}}),
    Main("NewShellFileAction", "Sh&ell file", "", aiNewScriptFile, {{NewMenu, 1}}),
    Main("RecentFilesAction", "&Recents", "Reopen recents and favorite apps and files", aiRecents,
         {{FileMenu, 0}, {MainToolBar, 0}}, "", RecentsMenu),
    Main("OpenAction", "&Open...", "Open a previosly saved app or other supported file", aiOpen,
         {{FileMenu, 1}, {MainToolBar, 1}, {TabsMenu, 1}}, "Ctrl+O"),
    Main("OpenSampleAction", "Sa&mples...", "Explore the app samples folder", aiSamples,
         {{FileMenu, 1}, {MainToolBar, 1}, {TabsMenu, 1}}),
    Main("SaveAction", "&Save", "Save the current app, file, app options or program options",
         aiSave, {{FileMenu, 2}, {MainToolBar, 2}, {TabsMenu, 2}}, "Ctrl+S"),
    Main("SaveAsAction", "Sa&ve as...",
         "Save the current app or file with other name and/or location", aiSaveAs,
         {{FileMenu, 2}, {MainToolBar, 2}, {TabsMenu, 2}}),
    Main("SaveAllAction", "S&ave all", "Save all the opened apps and files", aiSaveAll,
         {{FileMenu, 2}, {MainToolBar, 2}, {TabsMenu, 2}}),
    Main("CloseAction", "&Close", "Close the current app or file", aiClose,
         {{FileMenu, 3}, {TabsMenu, 3}}),
    Main("CloseOthersAction", "C&lose others",
         "Close all opened apps or files except the current one", aiCloseOthers,
         {{FileMenu, 3}, {TabsMenu, 3}}),
    Main("CloseAllAction", "Clos&e all", "Close all the opened apps and files", aiCloseAll,
         {{FileMenu, 3}, {TabsMenu, 3}}),
    Main("ExitProgramAction", "E&xit", "Close Quenlix Mavorin", aiExit, {{FileMenu, 4}}),

    // ---- main window: View ----
    MainMenu("ViewMenu", "&View", ViewMenu, {{MenuBar}}),
    Main("WelcomeDockViewAction", "&Welcome page", "Show the program welcome page", aiWelcome,
         {{ViewMenu, 0}}),
    Main("MessagesDockViewAction", "P&rogram messages", "Show the program messages panel",
         aiMessages, {{ViewMenu, 0}}),

    // ---- main window: App (the tool bar puts the three New commands before the Removes) ----
    MainMenu("AppMenu", "&App", AppMenu, {{MenuBar}}),
    Main("NewViewAction", "&New view", "Create a new app view", aiNewView,
         {{AppMenu, 0}, {MainToolBar, 3, 0}, {ViewsListMenu, 1}}),
    Main("RemoveViewAction", "&Remove view", "Remove the selected app view", aiRemove,
         {{AppMenu, 0}, {MainToolBar, 3, 3}, {ViewsListMenu, 1}}),
    Main("MoveViewUpAction", "Mo&ve view up", "Move up the selected app view", aiMoveUp,
         {{AppMenu, 1}, {ViewsListMenu, 0}}),
    Main("MoveViewDownAction", "Move view &down", "Move down the selected app view", aiMoveDown,
         {{AppMenu, 1}, {ViewsListMenu, 0}}),
    Main("NewDialogAction", "Ne&w dialog", "Create a new app dialog", aiNewDialog,
         {{AppMenu, 2}, {MainToolBar, 3, 1}, {DialogsListMenu, 0}}),
    Main("RemoveDialogAction", "Rem&ove dialog", "Remove the selected app dialog", aiRemove,
         {{AppMenu, 2}, {MainToolBar, 3, 4}, {DialogsListMenu, 0}}),
    Main("NewFrameAction", "N&ew frame", "Create a new app frame", aiNewFrame,
         {{AppMenu, 3}, {MainToolBar, 3, 2}, {FramesListMenu, 0}}),
    Main("RemoveFrameAction", "Re&move frame", "Remove the selected app frame", aiRemove,
         {{AppMenu, 3}, {MainToolBar, 3, 5}, {FramesListMenu, 0}}),
    Main("AppSearchDockViewAction", "App searc&h", "Show the app search", aiAppSearch,
         {{AppMenu, 4}, {MainToolBar, 4}}),
    Main("AppOptionsDockViewAction", "&App options", "Show the app options", aiAppOptions,
         {{AppMenu, 4}, {MainToolBar, 4}}),
    Main("ShowAppFilesManagerAction", "F&iles manager", "Show the app files manager",
         aiFilesManager, {{AppMenu, 4}, {MainToolBar, 4}}),
    Main("ShowAppFunctionsManagerAction", "F&unctions manager", "Show the app functions manager",
         aiFunctionsManager, {{AppMenu, 4}, {MainToolBar, 4}}),
    Main("AppResourcesDockViewAction", "App resour&ces", "Show the app resources manager",
         aiResources, {{AppMenu, 5}, {MainToolBar, 5}}),
    Main("AppLanguagesDockViewAction", "App lan&guages", "Show the app languages manager",
         aiLanguages, {{AppMenu, 5}, {MainToolBar, 5}}),
    Main("OpenAppJsFileAction", "O&pen app.js", "Open the compiled app.js file", aiOpenCode,
         {{AppMenu, 6}}),
    Main("OpenAppFolderAction", "Open app folder", "Open the app folder", aiOpenFolder,
         {{AppMenu, 6}}),
    Main("OpenAppFixedFCssFileAction", "Open &fixed.css", "", aiOpenCode, {{AppMenu, 7}}),
    Main("OpenAppScaledFCssFileAction", "Open sca&led.css", "Open the compiled app scaled.css file",
         aiOpenCode, {{AppMenu, 7}}),
    Main("OpenAppSharedCssStyleAction", "Open &shared.css", "", aiOpenCode, {{AppMenu, 7}}),

    // ---- main window: Run ----
    MainMenu("RunMenu", "&Run", RunMenu, {{MenuBar}}),
    Main("RunAppAction", "&Run", "Run the existing app compilation", aiRun,
         {{RunMenu, 0}, {MainToolBar, 7}}, "F8"),
    Main("StopRunAppAction", "&Stop", "Stop the current running app", aiStop,
         {{RunMenu, 0}, {MainToolBar, 7}}),
    Main("CompileAppAction", "&Compile", "Compile the current app", aiCompile,
         {{RunMenu, 1}, {MainToolBar, 8}}, "Ctrl+F9"),
    Main("DebugAppAction", "&Debug", "Save the current app, compile and then run it", aiDebug,
         {{RunMenu, 1}, {MainToolBar, 8}}, "F9"),

    // ---- main window: Tools ----
    MainMenu("ToolsMenu", "&Tools", ToolsMenu, {{MenuBar}}),
    Main("CreateAppBatAction", "&Create app BAT",
         "Create a BAT file to compile the app using the command line compiler", aiBatFile,
         {{ToolsMenu, 0}}),
    Main("MinimizeAppCodeAction", "&Minimize app code", "Minimize the app Javascript and CSS code",
         aiMinimize, {{ToolsMenu, 0}}),
    Main("KeyStoreFilesAction", "&New Key Store file",
         "Create Key Store files to signing your Android apps", aiKeyStore, {{ToolsMenu, 0}}),
    Main("CheckForUpdatesAction", "C&heck for updates", "", aiUpdates, {{ToolsMenu, 1}}),
    Main("ProgramOptionsAction", "&Program options", "Show the program options", aiProgramOptions,
         {{ToolsMenu, 2}, {MainToolBar, 6}}),

    // ---- main window: Help ----
    MainMenu("HelpMenu", "&Help", HelpMenu, {{MenuBar}}),
    Main("ProgramHelpAction", "&Program help", "Show the program help", aiHelp, {{HelpMenu, 0}},
         "F1"),
    Main("SupportForumAction", "&Support forum", "Visit the Quenlix support forum", aiForum,
         {{HelpMenu, 0}}),
    Main("ProgramHistoryAction", "Pr&ogram history", "Read the Quenlix Mavorin history", aiHistory,
         {{HelpMenu, 1}}),
    Main("ProgramLicenseAction", "P&rogram license", "Read the Quenlix Mavorin user license",
         aiLicense, {{HelpMenu, 1}}),
    Main("QuenlixWebsiteAction", "&Quenlix website", "Visit the Quenlix website", aiWebsite,
         {{HelpMenu, 2}}),
    Main("ProgramAboutAction", "&About this program", "Show information about Quenlix Mavorin",
         aiAbout, {{HelpMenu, 3}}),

    // ---- view designer: the pop-up menu's Events, then the tool bar ----
    Designer("EventsAction", "Events", "Show the selected view, control or app events code editor",
             u'\uf121', "F12", {{DesignerMenu, 0}}),
    Designer("RemoveInsertAction", "Remove insert", "Remove insert selection", u'\uf05e', "",
             {{DesignerToolBar, 0}}),
    Designer("LockSelectedAction", "Lock selected", "Lock the selected controls", u'\uf023', "",
             {{DesignerToolBar, 1}}),
    Designer("UnlockSelectedAction", "Unlock selected", "Unlock the selected controls", u'\uf09c',
             "", {{DesignerToolBar, 1}}),
    Designer("SendToBackAction", "Send to back", "Send to back", u'\uf0d7', "",
             {{DesignerToolBar, 2}}),
    Designer("BringToFrontAction", "Bring to front", "Bring to front", u'\uf0d8', "",
             {{DesignerToolBar, 2}}),
    Designer("SameSizeAction", "Make same size", "Make same size", u'\uf31e', "",
             {{DesignerToolBar, 2}}),
    Designer("SameHeightAction", "Make same height", "Make same height", u'\uf338', "",
             {{DesignerToolBar, 2}}),
    Designer("SameWidthAction", "Make same width", "Make same width", u'\uf337', "",
             {{DesignerToolBar, 2}}),
    Designer("AlignToGridAction", "Align to grid", "Align to grid", u'\uf00a', "",
             {{DesignerToolBar, 2}}),
    Designer("HorizontalCentersAction", "Align horizontal", "Align horizontal centers", u'\uf039',
             "", {{DesignerToolBar, 2}}),
    Designer("BottomEdgesAction", "Align bottom", "Align bottom edges", u'\uf063', "",
             {{DesignerToolBar, 2}}),
    Designer("TopEdgesAction", "Align top", "Align top edges", u'\uf062', "",
             {{DesignerToolBar, 2}}),
    Designer("VerticalCentersAction", "Align vertical", "Align vertical centers", u'\uf037', "",
             {{DesignerToolBar, 2}}),
    Designer("AlignRightAction", "Align right", "Align right edges", u'\uf038', "",
             {{DesignerToolBar, 2}}),
    Designer("AlignLeftAction", "Align left", "Align left edges", u'\uf036', "",
             {{DesignerToolBar, 2}}),
    Designer("RemoveSelectedAction", "Remove", "Remove selection", u'\uf1f8', "Del",
             {{DesignerToolBar, 3}}),
    Designer("CopyToClipboardAction", "Copy", "Copy to clipboard", u'\uf0c5', "Ctrl+C",
             {{DesignerToolBar, 3}, {DesignerMenu, 1}}),
    Designer("PasteFromClipboardAction", "Paste", "Paste from clipboard", u'\uf0ea', "Ctrl+V",
             {{DesignerToolBar, 3}, {DesignerMenu, 1}}),
    Designer("CutToClipboardAction", "Cut", "Cut to clipboard", u'\uf0c4', "Ctrl+X",
             {{DesignerToolBar, 3}, {DesignerMenu, 1}}),
    Designer("SelectAllAction", "Select all", "Select all view controls or container childs",
             u'\uf0c8', "Ctrl+A", {{DesignerToolBar, 3}, {DesignerMenu, 1}}),
    Designer("UndoAction", "Undo", "Undo the last deletion", u'\uf0e2', "Ctrl+Z",
             {{DesignerToolBar, 3}, {DesignerMenu, 2}}),
    Designer("TabIndexOrderAction", "Tab index order",
             "View and edit the control's tab index order", u'\uf162', "Ctrl+T",
             {{DesignerToolBar, 4}}),

    // ---- code editor: the tool bar's order (the pop-up menu has Next result first) ----
    Editor("OpenFileAction", "Open", "Open a file and load their contents into the editor",
           Solid(u'\uf07c', 0xd4a017), "", {{EditorToolBar, 0}}),
    Editor("SaveAction", "Save", "Save the editor contents into a file", Solid(u'\uf0c7', 0x2f6fb0),
           "Ctrl+S", {{EditorToolBar, 0}}),
    Editor("EditorWordwrapAction", "Wordwrap", "Toggle the editor wordwrap",
           Solid(u'\uf035', 0x3d7ab8), "", {{EditorToolBar, 1}, {EditorMenu, 0}}, Check),
    Editor("ShowCodeCompletionAction", "Quick code", "Show the editor quick code list",
           Solid(u'\uf121', 0x8e44ad), "Ctrl+Space", {{EditorToolBar, 1}, {EditorMenu, 0}}),
    Editor("IconPickerAction", "Icon picker", "Show the icons dialog", Regular(u'\uf118', 0xd2691e),
           "", {{EditorToolBar, 1}, {EditorMenu, 0}}),
    Editor("CopyAction", "Copy", "Copy the selected text", Regular(u'\uf0c5', 0x5a6b7c), "Ctrl+C",
           {{EditorToolBar, 2}, {EditorMenu, 1}}),
    Editor("CutAction", "Cut", "Cut the selected text", Solid(u'\uf0c4', 0x5a6b7c), "Ctrl+X",
           {{EditorToolBar, 2}, {EditorMenu, 1}}),
    Editor("PasteAction", "Paste", "Paste text from clipboard", Solid(u'\uf0ea', 0x5a6b7c),
           "Ctrl+V", {{EditorToolBar, 2}, {EditorMenu, 1}}),
    Editor("SelectAllAction", "Select all", "Select all text", Regular(u'\uf247', 0x5a6b7c),
           "Ctrl+A", {{EditorToolBar, 2}, {EditorMenu, 1}}),
    Editor("UndoAction", "Undo", "Undo the last operation", Solid(u'\uf0e2', 0x3d7ab8), "Ctrl+Z",
           {{EditorToolBar, 3}, {EditorMenu, 2}}),
    Editor("RedoAction", "Redo", "Redo the last operation", Solid(u'\uf01e', 0x3d7ab8),
           "Ctrl+Shift+Z", {{EditorToolBar, 3}, {EditorMenu, 2}}),
    Editor("FullscreenAction", "Fullscreen", "Toggle the editor fullscreen mode",
           Solid(u'\uf065', 0x3d7ab8), "F11", {{EditorToolBar, 4}, {EditorMenu, 3}}, Check),
    Editor("SearchAction", "Search", "Search for text", Solid(u'\uf002', 0x5a6b7c), "Ctrl+F",
           {{EditorToolBar, 5}, {EditorMenu, 4}}),
    Editor("ReplaceAction", "Replace", "Search and replace text", Solid(u'\uf362', 0x5a6b7c),
           {"Ctrl+R", "Ctrl+H"}, {{EditorToolBar, 5}, {EditorMenu, 4}}),
    Editor("PrevResultAction", "Previous result", "Previous search result",
           Solid(u'\uf053', 0x2e8b57), "F2", {{EditorToolBar, 5}, {EditorMenu, 4, 1}}),
    Editor("NextResultAction", "Next result", "Next search result", Solid(u'\uf054', 0x2e8b57),
           "F3", {{EditorToolBar, 5}, {EditorMenu, 4, 0}}),
    // Printing and export: the pop-up menu has them all after the search commands, the tool bar
    // ends with the HTML and PDF exports.
    Editor("PrintAction", "Print", "Print the source", Solid(u'\uf02f', 0x5a6b7c), "",
           {{EditorMenu, 5}}),
    Editor("PrintPreviewAction", "Preview", "Source print preview", Solid(u'\uf06e', 0x5a6b7c),
           "", {{EditorMenu, 5}}),
    Editor("PrintConfigAction", "Print config", "Open the printer config diaog",
           Solid(u'\uf013', 0x5a6b7c), "", {{EditorMenu, 5}}),
    Editor("ExportToHTMLAction", "Export to HTML", "Export the editor content to HTML",
           Regular(u'\uf1c9', 0xd2691e), "", {{EditorToolBar, 6}, {EditorMenu, 5}}),
    Editor("ExportToRTFAction", "Export to RTF", "Export the editor content to RTF",
           Regular(u'\uf1c2', 0x2f6fb0), "", {{EditorMenu, 5}}),
    Editor("ExportToPDFAction", "Export to PDF", "Export the editor content to PDF",
           Regular(u'\uf1c1', 0xc0392b), "", {{EditorToolBar, 6}, {EditorMenu, 5}}),
    Editor("ExportToTEXAction", "Export to TeX", "Export the editor content to TeX",
           Regular(u'\uf15c', 0x2e8b57), "", {{EditorMenu, 5}}),

    // ---- the functions panel: its tool bar and the pop-up menus of its two lists ----
    Functions("NewFunctionAction", "New function", "Add a new function to the app",
              {{FunctionsToolBar, 0}, {FunctionsListMenu, 0}}),
    Functions("EditFunctionNameAction", "Edit function", "Edit the selected function name",
              {{FunctionsToolBar, 0}, {FunctionsListMenu, 0}}),
    Functions("RemoveFunctionAction", "Remove function", "Remove the selected function",
              {{FunctionsToolBar, 0}, {FunctionsListMenu, 0}}),
    Functions("NewArgumentAction", "New argument", "Add a new argument to the selected function",
              {{FunctionsToolBar, 1}, {ArgumentsListMenu, 0}}),
    Functions("MoveArgUpAction", "Move argument up", "Move up the selected function's argument",
              {{FunctionsToolBar, 2}, {ArgumentsListMenu, 1}}),
    Functions("MoveArgDownAction", "Move argument down",
              "Move down the selected function's argument",
              {{FunctionsToolBar, 2}, {ArgumentsListMenu, 1}}),
    Functions("EditArgumentNameAction", "Edit argument", "Edit the selected function argument",
              {{FunctionsToolBar, 3}, {ArgumentsListMenu, 0}}),
    Functions("RemoveArgumentAction", "Remove argument", "Remove the selected function argument",
              {{FunctionsToolBar, 3}, {ArgumentsListMenu, 0}}),

    // ---- the resources panel: its tool bar ----
    Resources("NewResourceAction", "New resource", "Add a new resource to the app"),
    Resources("EditResourceNameAction", "Edit resource", "Edit the selected resource name"),
    Resources("RemoveResourceAction", "Remove resource", "Remove the selected resource"),

    // ---- the languages panel: its tool bar, after the language box ----
    Languages("NewLanguageAction", "New language", "Add a new language to the app"),
    Languages("RemoveLanguageAction", "Remove language", "Remove the current app language"),
    Languages("EditLanguageAction", "Edit language", "Edit the current app language"),

    // ---- the files panel: its tool bar and the pop-up menu of its list ----
    // New names what the current tab adds (on the bar "New script" ..., in the menu "Add new
    // file" or "Add new folder") and Move up and down carry a hint of their own: all are set on
    // their actions at run time.
    Files("AddFileAction", "New script", "", {{FilesToolBar, 0}}),
    Files("AddFileMenuAction", "Add new file", "", {{FilesListMenu, 0}}),
    Files("EditFilePropsAction", "Edit properties", "Edit the selected file path and query",
          {{FilesToolBar, 1}, {FilesListMenu, 1}}),
    Files("EditFileAction", "Edit contents", "Edit the selected file contents",
          {{FilesToolBar, 1}, {FilesListMenu, 1}}),
    Files("CopyAppPathAction", "Copy app path", "", {{FilesToolBar, 1}, {FilesListMenu, 1}}),
    Files("OpenFileAction", "System open", "Open the file with the system preferred program",
          {{FilesToolBar, 2}, {FilesListMenu, 2, 1}}),
    Files("ExploreFolderAction", "Explore folder", "Explorer the file folder",
          {{FilesToolBar, 2}, {FilesListMenu, 2, 0}}),
    Files("MoveUpAction", "Move up", "", {{FilesToolBar, 3}, {FilesListMenu, 3}}),
    Files("MoveDownAction", "Move down", "", {{FilesToolBar, 3}, {FilesListMenu, 3}}),
    Files("DeleteAction", "Delete selected", "Delete the selected files",
          {{FilesToolBar, 4}, {FilesListMenu, 4}}),

    // ---- the print preview: its commands; the pop-up menu has its zoom items after Print ----
    // Zoom in / Zoom out is a command of the preview that no menu shows and no key runs.
    Preview("FirstPageAction", "First page", "Alt+P", {{PreviewMenu, 3, 0}}),
    Preview("PrevPageAction", "Previous page", "Alt+A", {{PreviewMenu, 3, 2}}),
    Preview("NextPageAction", "Next page", "Alt+S", {{PreviewMenu, 3, 1}}),
    Preview("LastPageAction", "Last page", "Alt+U", {{PreviewMenu, 3, 3}}),
    Preview("ZoomInOutAction", "Zoom in / Zoom out", "", {}),
    Preview("PrintAction", "Print", "Ctrl+I", {{PreviewMenu, 0}}),
    Preview("CloseAction", "Close", "", {{PreviewMenu, 4}}),

    // The zoom items: checked, one of them at a time.
    PreviewZoom("Zoom25", "25%", 1),
    PreviewZoom("Zoom50", "50%", 1),
    PreviewZoom("Zoom100", "100%", 1),
    PreviewZoom("Zoom200", "200%", 1),
    PreviewZoom("Zoom400", "400%", 1),
    PreviewZoom("ZoomPageWidth", "Page width", 2),
    PreviewZoom("ZoomWholePage", "Whole page", 2),

    // ---- the messages panel: the pop-up menu of its list ----
    ProgramPanel("CopyMessagesAction", TCommandContext::MessagesPanel, "&Copy messages",
                 "Copy the messages into the clipboard", 0, {{MessagesMenu, 0}}),
    ProgramPanel("SaveMessagesAction", TCommandContext::MessagesPanel, "&Save to file",
                 "Save the messages into a file", 0, {{MessagesMenu, 0}}),

    // ---- a program browser panel (welcome page, help, about, web browser): its tool bar ----
    // Home goes to the panel's own start page: the panel names it on the action (the web
    // browser has none and leaves it out).
    ProgramPanel("GoBackAction", TCommandContext::BrowserPanel, "Go back", "Go back", u'\uf060',
                 {{BrowserPanelToolBar, 0, 0}}),
    ProgramPanel("GoHomeAction", TCommandContext::BrowserPanel, "Home", "Go to the home page",
                 u'\uf015', {{BrowserPanelToolBar, 0, 1}}),
    ProgramPanel("GoForwardAction", TCommandContext::BrowserPanel, "Go forward", "Go forward",
                 u'\uf061', {{BrowserPanelToolBar, 0, 2}}),

    // ---- the device preview: its tool bar and its pop-up menu ----
    ProgramPanel("GoBackAction", TCommandContext::DevicePreview, "&Go back", "Go back", u'\uf060',
                 {{DevicePreviewToolBar, 0, 0}, {DevicePreviewMenu, 0, 0}}),
    ProgramPanel("GoHomeAction", TCommandContext::DevicePreview, "&Index", "Go to the help index",
                 u'\uf015', {{DevicePreviewToolBar, 0, 1}, {DevicePreviewMenu, 1}}),
    ProgramPanel("GoForwardAction", TCommandContext::DevicePreview, "G&o forward", "Go forward",
                 u'\uf061', {{DevicePreviewToolBar, 0, 2}, {DevicePreviewMenu, 0, 1}}),
    ProgramPanel("RotateAction", TCommandContext::DevicePreview, "Rotate",
                 "Press here to rotate the debugger browser", u'\uf2f1',
                 {{DevicePreviewToolBar, 1}}),
    ProgramPanel("ZoomInAction", TCommandContext::DevicePreview, "Zoom in",
                 "Press here to zoom in the debugger browser", u'\uf00e',
                 {{DevicePreviewToolBar, 2, 0}}),
    ProgramPanel("ZoomOutAction", TCommandContext::DevicePreview, "Zoom out",
                 "Press here to zoom out the debugger browser", u'\uf010',
                 {{DevicePreviewToolBar, 2, 1}}),
    ProgramPanel("ZoomResetAction", TCommandContext::DevicePreview, "Zoom reset",
                 "Press here to reset the zoom in the debugger browser", u'\uf002',
                 {{DevicePreviewToolBar, 2, 2}}),
    ProgramPanel("DevConsoleAction", TCommandContext::DevicePreview, "Console",
                 "Press here to open the Developer Console window", u'\uf120',
                 {{DevicePreviewToolBar, 3}}),

    // ---- an embedded browser: its developer tools, by key only ----
    Row("DevToolsAction", TCommandContext::Browser, Command, "Developer tools", "", {}, "F12", {},
        None),
};

// The window as the registry's refusals name it, its article included: each language then gives
// the name the article that agrees with it.
const char *ContextName(TCommandContext context) {
  // Register passes the result through Tr, so each English name here must match a translatable
  // source text.
  switch (context) {
  case TCommandContext::MainWindow:
    return "the main window";
  case TCommandContext::Designer:
    return "the view designer";
  case TCommandContext::CodeEditor:
    return "the code editor";
  case TCommandContext::FunctionsPanel:
    return "the functions panel";
  case TCommandContext::ResourcesPanel:
    return "the resources panel";
  case TCommandContext::LanguagesPanel:
    return "the languages panel";
  case TCommandContext::FilesPanel:
    return "the files panel";
  case TCommandContext::PrintPreview:
    return "the print preview";
  case TCommandContext::Browser:
    return "the browser";
  case TCommandContext::MessagesPanel:
    return "the messages panel";
  case TCommandContext::BrowserPanel:
    return "the browser panel";
  case TCommandContext::DevicePreview:
    return "the device preview";
  }
  // Reached only for a value that names none of the enumerators above; the refusal message then
  // gets an empty window name.
  return "";
}

} // namespace

// Keys holds C strings, and the first empty one ends the list. "" therefore gives an empty list,
// "F8" gives ["F8"], and {"Ctrl+R", "Ctrl+H"} gives both in that order.
QStringList TCommandKeys::Texts() const {
  QStringList texts;
  for (const char *key : Keys) {
    if (!*key)
      break;
    texts << QString::fromLatin1(key);
  }
  return texts;
}

// Returns the row's first place in `bar`, as a pointer into the static table that stays valid for
// the whole run. Asking for None always gives nullptr, which keeps unused slots from counting as
// places.
const TCommandPlace *TCommandInfo::PlaceIn(TCommandBar bar) const {
  for (const TCommandPlace &place : Places)
    if (place.Bar == bar && bar != None)
      return &place;
  return nullptr;
}

// A view of the static table: no copy is made, and it lives as long as the program.
std::span<const TCommandInfo> CommandTable() {
  return kCommands;
}

// A linear scan in table order returning the first row with both this context and this id, or
// nullptr. Matching is exact and case-sensitive against the Latin-1 id.
const TCommandInfo *FindCommand(TCommandContext context, QStringView id) {
  for (const TCommandInfo &row : kCommands)
    if (row.Context == context && id == QLatin1String(row.Id))
      return &row;
  return nullptr;
}

// Keeps only the rows that have a place in `bar`, sorts them by group and then order, and puts a
// nullptr wherever the group changes. A bar no row names gives an empty list.
QList<const TCommandInfo *> CommandsIn(TCommandBar bar) {
  QList<const TCommandInfo *> rows;
  for (const TCommandInfo &row : kCommands)
    if (row.PlaceIn(bar))
      rows.append(&row);
  // Table order breaks ties.
  std::stable_sort(rows.begin(), rows.end(), [bar](const TCommandInfo *a, const TCommandInfo *b) {
    // Neither pointer can be null: every row here passed the PlaceIn filter above.
    const TCommandPlace *pa = a->PlaceIn(bar), *pb = b->PlaceIn(bar);
    return pa->Group != pb->Group ? pa->Group < pb->Group : pa->Order < pb->Order;
  });
  QList<const TCommandInfo *> entries;
  // A separator is added only between two rows of different groups, so the list never starts or
  // ends with nullptr and never holds two in a row. For MainToolBar this gives NewMenu,
  // RecentFilesAction, null, OpenAction, OpenSampleAction, null, then the save group, and so on up
  // to group 8.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i]->PlaceIn(bar)->Group != rows[i - 1]->PlaceIn(bar)->Group)
      entries.append(nullptr);
    entries.append(rows[i]);
  }
  return entries;
}

// The text form of CommandsIn: each nullptr becomes "-". MainToolBar starts "NewMenu",
// "RecentFilesAction", "-", "OpenAction".
QStringList CommandIdsIn(TCommandBar bar) {
  QStringList ids;
  for (const TCommandInfo *row : CommandsIn(bar))
    ids << (row ? row->IdText() : QStringLiteral("-"));
  return ids;
}

// Binds `does` and its enabling rule to a row of this registry's context_. Both functions are
// stored as given and may be empty; IsEnabled and Run handle either case. Each refusal throws
// ECommandError with a translated message, and the registry is left unchanged.
void TCommandRegistry::Register(QStringView id, std::function<void()> does,
                                std::function<bool()> enabledWhen) {
  const TCommandInfo *row = FindCommand(context_, id);
  // Menu rows only show a bar, so a handler bound to one is refused the same way as an id the
  // table lacks.
  if (!row || row->Kind == TCommandKind::Menu)
    throw ECommandError(mvr::format(Tr("There is no command \"%s\" in %s."), id.toString(),
                                    Tr(ContextName(context_)))
                            .toStdString());
  // A second registration of the same id is an error rather than a replacement, so the first
  // binding stays in force.
  if (commands_.contains(id.toString()))
    throw ECommandError(mvr::format(Tr("The command \"%s\" is registered twice in %s."),
                                    id.toString(), Tr(ContextName(context_)))
                            .toStdString());
  commands_.insert(id.toString(), {std::move(does), std::move(enabledWhen)});
}

// Unregistered ids count as disabled. A registered id with no rule is always enabled. Otherwise
// the rule decides.
bool TCommandRegistry::IsEnabled(QStringView id) const {
  const auto it = commands_.constFind(id.toString());
  if (it == commands_.cend())
    return false;
  if (!it->EnabledWhen)
    return true;
  // The rule is evaluated on every call, so its result is never cached between updates.
  try {
    return it->EnabledWhen();
  } catch (...) {
    return false; // a failing rule disables its command, without a dialog per update
  }
}

// Returns false without running anything when IsEnabled is false. Otherwise it returns true, even
// if the stored action is empty. An exception thrown by the action is not caught here; it reaches
// the caller after `does` has started.
bool TCommandRegistry::Run(QStringView id) const {
  if (!IsEnabled(id))
    return false;
  // A copy: the command may register others meanwhile.
  const std::function<void()> does = commands_.value(id.toString()).Does;
  if (does)
    does();
  return true;
}

} // namespace Mavorin::IdeCore
