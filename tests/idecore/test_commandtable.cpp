// The command table: ids, shortcuts and accelerators, the menus, tool bars and pop-up menus it
// builds, and the registry that refuses what the table does not list.
#include "idecore/commandtable.h"

#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace Mavorin::IdeCore;
using enum TCommandBar;

namespace {

const TCommandContext kContexts[] = {TCommandContext::MainWindow, TCommandContext::Designer,
                                     TCommandContext::CodeEditor};

TCommandContext ContextOfBar(TCommandBar bar) {
  switch (bar) {
  case DesignerToolBar:
  case DesignerMenu:
    return TCommandContext::Designer;
  case EditorToolBar:
  case EditorMenu:
    return TCommandContext::CodeEditor;
  case FunctionsToolBar:
  case FunctionsListMenu:
  case ArgumentsListMenu:
    return TCommandContext::FunctionsPanel;
  case ResourcesToolBar:
    return TCommandContext::ResourcesPanel;
  case LanguagesToolBar:
    return TCommandContext::LanguagesPanel;
  default:
    return TCommandContext::MainWindow;
  }
}

// A bar's entries as captions ("-" a separator).
QStringList Captions(TCommandBar bar) {
  QStringList captions;
  for (const TCommandInfo *row : CommandsIn(bar))
    captions << (row ? QString::fromLatin1(row->Caption) : QStringLiteral("-"));
  return captions;
}

} // namespace

TEST(CommandTable, IdsAndShortcutsAreUniqueWithinTheirWindow) {
  for (TCommandContext context : kContexts) {
    QSet<QString> ids, keys;
    int rows = 0;
    for (const TCommandInfo &row : CommandTable()) {
      if (row.Context != context)
        continue;
      ++rows;
      EXPECT_FALSE(ids.contains(row.IdText())) << row.Id;
      ids.insert(row.IdText());
      EXPECT_EQ(FindCommand(context, row.IdText()), &row);
      if (*row.Shortcut) {
        EXPECT_FALSE(keys.contains(QString::fromLatin1(row.Shortcut))) << row.Id;
        keys.insert(QString::fromLatin1(row.Shortcut));
      }
    }
    EXPECT_GT(rows, 20);
  }
  // The same id in two windows is two commands: the code editor's Save saves the editor's text
  // into a file, with Ctrl+S inside the editor.
  const TCommandInfo *mainSave = FindCommand(TCommandContext::MainWindow, u"SaveAction");
  const TCommandInfo *editorSave = FindCommand(TCommandContext::CodeEditor, u"SaveAction");
  ASSERT_TRUE(mainSave && editorSave);
  EXPECT_STREQ(mainSave->Caption, "&Save");
  EXPECT_STREQ(editorSave->Caption, "Save");
  EXPECT_STREQ(editorSave->Hint, "Save the editor contents into a file");
  EXPECT_STREQ(editorSave->Shortcut, "Ctrl+S");
  EXPECT_EQ(FindCommand(TCommandContext::Designer, u"SaveAction"), nullptr);
  EXPECT_EQ(FindCommand(TCommandContext::MainWindow, u"NoSuchAction"), nullptr);
}

TEST(CommandTable, PlacesBelongToTheirWindowAndEveryMenuIsOpenedOnce) {
  std::map<TCommandBar, int> openers;
  for (const TCommandInfo &row : CommandTable()) {
    for (const TCommandPlace &place : row.Places) {
      if (place.Bar == None)
        continue;
      EXPECT_EQ(ContextOfBar(place.Bar), row.Context) << row.Id;
      EXPECT_EQ(row.PlaceIn(place.Bar), &place) << row.Id << ": twice in one bar";
    }
    if (row.Kind == TCommandKind::Menu) {
      EXPECT_NE(row.Opens, None) << row.Id;
    }
    if (row.Opens != None) {
      ++openers[row.Opens];
      EXPECT_EQ(ContextOfBar(row.Opens), row.Context) << row.Id;
    }
  }
  for (TCommandBar bar : {FileMenu, NewMenu, RecentsMenu, ViewMenu, AppMenu, RunMenu, ToolsMenu,
                          HelpMenu})
    EXPECT_EQ(openers[bar], 1) << int(bar);
  for (TCommandBar bar : {MenuBar, MainToolBar, TabsMenu, ViewsListMenu, DialogsListMenu,
                          FramesListMenu, DesignerToolBar, DesignerMenu, EditorToolBar, EditorMenu,
                          FunctionsToolBar, FunctionsListMenu, ArgumentsListMenu,
                          ResourcesToolBar, LanguagesToolBar})
    EXPECT_EQ(openers[bar], 0) << int(bar);
}

TEST(CommandTable, TheMainMenusWithTheirAccelerators) {
  EXPECT_EQ(Captions(MenuBar), QStringList({"&File", "&View", "&App", "&Run", "&Tools", "&Help"}));
  const std::map<TCommandBar, QStringList> menus = {
      {FileMenu,
       {"&New", "&Recents", "-", "&Open...", "Sa&mples...", "-", "&Save", "Sa&ve as...",
        "S&ave all", "-", "&Close", "C&lose others", "Clos&e all", "-", "E&xit"}},
      {NewMenu,
       {"&App", "-", "&JS file", "&CSS file", "J&SON file", "&HTML file", "&PHP file",
        "&XML file", "&TXT file", "&Batch file", "Sh&ell file"}},
      {RecentsMenu, {}},
      {ViewMenu, {"&Welcome page", "P&rogram messages"}},
      {AppMenu,
       {"&New view", "&Remove view", "-", "Mo&ve view up", "Move view &down", "-", "Ne&w dialog",
        "Rem&ove dialog", "-", "N&ew frame", "Re&move frame", "-", "App searc&h", "&App options",
        "F&iles manager", "F&unctions manager", "-", "App resour&ces", "App lan&guages", "-",
        "O&pen app.js", "Open app folder", "-", "Open &fixed.css", "Open sca&led.css",
        "Open &shared.css"}},
      {RunMenu, {"&Run", "&Stop", "-", "&Compile", "&Debug"}},
      {ToolsMenu,
       {"&Create app BAT", "&Minimize app code", "&New Key Store file", "-", "C&heck for updates",
        "-", "&Program options"}},
      {HelpMenu,
       {"&Program help", "&Support forum", "-", "Pr&ogram history", "P&rogram license", "-",
        "&Quenlix website", "-", "&About this program"}},
  };
  for (const auto &[bar, captions] : menus)
    EXPECT_EQ(Captions(bar), captions) << int(bar);

  // Within each menu no accelerator letter is used twice; tool bars and the designer's and
  // editor's menus carry none.
  for (TCommandBar bar : {MenuBar, FileMenu, NewMenu, ViewMenu, AppMenu, RunMenu, ToolsMenu,
                          HelpMenu, TabsMenu, ViewsListMenu, DialogsListMenu, FramesListMenu,
                          DesignerToolBar, DesignerMenu, EditorToolBar, EditorMenu}) {
    QSet<QChar> keys;
    for (const QString &caption : Captions(bar)) {
      const qsizetype amp = caption.indexOf(QLatin1Char('&'));
      if (caption == QLatin1String("-") || amp < 0)
        continue;
      EXPECT_EQ(ContextOfBar(bar), TCommandContext::MainWindow) << caption.toStdString();
      const QChar key = caption.at(amp + 1).toLower();
      EXPECT_FALSE(keys.contains(key)) << caption.toStdString();
      keys.insert(key);
    }
  }
  for (const TCommandInfo &row : CommandTable()) {
    if (row.Context != TCommandContext::MainWindow) {
      EXPECT_EQ(QString::fromLatin1(row.Caption).indexOf(QLatin1Char('&')), -1) << row.Id;
    }
  }
}

TEST(CommandTable, ToolBarsAndPopupMenusInTheirOrder) {
  const std::map<TCommandBar, QStringList> bars = {
      {MainToolBar,
       {"NewMenu", "RecentFilesAction", "-", "OpenAction", "OpenSampleAction", "-", "SaveAction",
        "SaveAsAction", "SaveAllAction", "-", "NewViewAction", "NewDialogAction",
        "NewFrameAction", "RemoveViewAction", "RemoveDialogAction", "RemoveFrameAction", "-",
        "AppSearchDockViewAction", "AppOptionsDockViewAction", "ShowAppFilesManagerAction",
        "ShowAppFunctionsManagerAction", "-", "AppResourcesDockViewAction",
        "AppLanguagesDockViewAction", "-", "ProgramOptionsAction", "-", "RunAppAction",
        "StopRunAppAction", "-", "CompileAppAction", "DebugAppAction"}},
      {TabsMenu,
       {"NewMenu", "-", "OpenAction", "OpenSampleAction", "-", "SaveAction", "SaveAsAction",
        "SaveAllAction", "-", "CloseAction", "CloseOthersAction", "CloseAllAction"}},
      {ViewsListMenu,
       {"MoveViewUpAction", "MoveViewDownAction", "-", "NewViewAction", "RemoveViewAction"}},
      {DialogsListMenu, {"NewDialogAction", "RemoveDialogAction"}},
      {FramesListMenu, {"NewFrameAction", "RemoveFrameAction"}},
      {DesignerToolBar,
       {"RemoveInsertAction", "-", "LockSelectedAction", "UnlockSelectedAction", "-",
        "SendToBackAction", "BringToFrontAction", "SameSizeAction", "SameHeightAction",
        "SameWidthAction", "AlignToGridAction", "HorizontalCentersAction", "BottomEdgesAction",
        "TopEdgesAction", "VerticalCentersAction", "AlignRightAction", "AlignLeftAction", "-",
        "RemoveSelectedAction", "CopyToClipboardAction", "PasteFromClipboardAction",
        "CutToClipboardAction", "SelectAllAction", "UndoAction", "-", "TabIndexOrderAction"}},
      {DesignerMenu,
       {"EventsAction", "-", "CopyToClipboardAction", "PasteFromClipboardAction",
        "CutToClipboardAction", "SelectAllAction", "-", "UndoAction"}},
      {EditorToolBar,
       {"OpenFileAction", "SaveAction", "-", "EditorWordwrapAction", "ShowCodeCompletionAction",
        "IconPickerAction", "-", "CopyAction", "CutAction", "PasteAction", "SelectAllAction", "-",
        "UndoAction", "RedoAction", "-", "FullscreenAction", "-", "SearchAction", "ReplaceAction",
        "PrevResultAction", "NextResultAction", "-", "ExportToHTMLAction", "ExportToPDFAction"}},
      {EditorMenu,
       {"EditorWordwrapAction", "ShowCodeCompletionAction", "IconPickerAction", "-", "CopyAction",
        "CutAction", "PasteAction", "SelectAllAction", "-", "UndoAction", "RedoAction", "-",
        "FullscreenAction", "-", "SearchAction", "ReplaceAction", "NextResultAction",
        "PrevResultAction", "-", "PrintAction", "PrintPreviewAction", "PrintConfigAction",
        "ExportToHTMLAction",
        "ExportToRTFAction", "ExportToPDFAction", "ExportToTEXAction"}},
      {FunctionsToolBar,
       {"NewFunctionAction", "EditFunctionNameAction", "RemoveFunctionAction", "-",
        "NewArgumentAction", "-", "MoveArgUpAction", "MoveArgDownAction", "-",
        "EditArgumentNameAction", "RemoveArgumentAction"}},
      {FunctionsListMenu, {"NewFunctionAction", "EditFunctionNameAction", "RemoveFunctionAction"}},
      {ArgumentsListMenu,
       {"NewArgumentAction", "EditArgumentNameAction", "RemoveArgumentAction", "-",
        "MoveArgUpAction", "MoveArgDownAction"}},
      {ResourcesToolBar,
       {"NewResourceAction", "EditResourceNameAction", "RemoveResourceAction"}},
      {LanguagesToolBar, {"NewLanguageAction", "RemoveLanguageAction", "EditLanguageAction"}},
  };
  for (const auto &[bar, ids] : bars)
    EXPECT_EQ(CommandIdsIn(bar), ids) << int(bar);
  EXPECT_TRUE(CommandIdsIn(None).isEmpty());

  // Shortcuts as the menus show them.
  const struct {
    TCommandContext Context;
    const char16_t *Id;
    const char *Keys;
  } shortcuts[] = {
      {TCommandContext::MainWindow, u"NewAppAction", "Ctrl+N"},
      {TCommandContext::MainWindow, u"OpenAction", "Ctrl+O"},
      {TCommandContext::MainWindow, u"RunAppAction", "F8"},
      {TCommandContext::MainWindow, u"CompileAppAction", "Ctrl+F9"},
      {TCommandContext::MainWindow, u"DebugAppAction", "F9"},
      {TCommandContext::MainWindow, u"ProgramHelpAction", "F1"},
      {TCommandContext::MainWindow, u"OpenAppFolderAction", ""},
      {TCommandContext::Designer, u"RemoveSelectedAction", "Del"},
      {TCommandContext::Designer, u"TabIndexOrderAction", "Ctrl+T"},
      {TCommandContext::Designer, u"EventsAction", "F12"},
      {TCommandContext::CodeEditor, u"RedoAction", "Ctrl+Shift+Z"},
      {TCommandContext::CodeEditor, u"ShowCodeCompletionAction", "Ctrl+Space"},
      {TCommandContext::CodeEditor, u"PrevResultAction", "F2"},
      {TCommandContext::CodeEditor, u"FullscreenAction", "F11"},
  };
  for (const auto &s : shortcuts) {
    const TCommandInfo *row = FindCommand(s.Context, s.Id);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Shortcut, s.Keys) << row->Id;
  }
}

TEST(CommandRegistry, RefusesUnknownIdsAndSecondRegistrationsAndRunsOnlyEnabledCommands) {
  TCommandRegistry registry(TCommandContext::Designer);
  // Unknown here: no such id, the main window's own id, a menu.
  for (const char16_t *id : {u"NoSuchAction", u"ExitProgramAction", u"FileMenu"})
    EXPECT_THROW(registry.Register(id, [] {}), ECommandError);
  TCommandRegistry main(TCommandContext::MainWindow);
  EXPECT_THROW(main.Register(u"FileMenu", [] {}), ECommandError);

  int runs = 0;
  bool allowed = false;
  EXPECT_FALSE(registry.IsEnabled(u"AlignLeftAction")) << "nothing registered";
  EXPECT_FALSE(registry.Run(u"AlignLeftAction"));
  registry.Register(u"AlignLeftAction", [&] { ++runs; }, [&] { return allowed; });
  EXPECT_THROW(registry.Register(u"AlignLeftAction", [] {}), ECommandError);
  EXPECT_TRUE(registry.IsRegistered(u"AlignLeftAction"));
  EXPECT_FALSE(registry.Run(u"AlignLeftAction"));
  allowed = true;
  EXPECT_TRUE(registry.Run(u"AlignLeftAction"));
  EXPECT_EQ(runs, 1);

  // No rule: always enabled; a rule that throws: disabled. The command's own error reaches the
  // caller.
  registry.Register(u"SelectAllAction", [] { throw std::runtime_error("failed"); });
  EXPECT_TRUE(registry.IsEnabled(u"SelectAllAction"));
  EXPECT_THROW(registry.Run(u"SelectAllAction"), std::runtime_error);
  registry.Register(u"UndoAction", [] {}, []() -> bool { throw std::runtime_error("rule"); });
  EXPECT_FALSE(registry.IsEnabled(u"UndoAction"));
  EXPECT_FALSE(registry.Run(u"UndoAction"));
}
