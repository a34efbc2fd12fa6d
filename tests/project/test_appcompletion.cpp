// The completion entries an app's code editors receive: the app-level part and its cache, the
// views' own entries and the order in which app, Cordova plug-ins, plug-ins, views and controls
// are collected.
#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/appplugins.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Test;
using Mavorin::Shared::TProgramPaths;

namespace {

// A program folder with a small catalogue, and an app with a view, a dialog and controls.
struct TCatalogueFixture {
  // A scratch program folder; the constructor writes the catalogue files under it and points the
  // program paths at it.
  TempDir program;
  TAppData app;
  // Loaded from the fixture's plug-in tree and installed as the global plug-in module in the
  // constructor; the destructor clears that pointer again, because it would otherwise point at a
  // member of a dead fixture.
  Mavorin::Shared::TAppPluginsModule plugins{FixturePath("plugins/tree")};

  TCatalogueFixture() {
    const QString editor = program.Path() + "Editor/en-US/";
    // The appHead section becomes the "App" heading, alert's args give its parameter entry, and
    // version's exec gives the insert "version()".
    WriteBytes(editor + "app.ini", "[appHead]\nhead=App\n[alert]\nargs=\"text: string\"\n"
                                   "hint=Shows a message\n[version]\nexec=version()\n");
    WriteBytes(editor + "window.ini", "[window]\nhint=The browser window\n");
    // The head of "grouped" is not used for views: the tests expect "views.Main.grouped" as a
    // plain entry inserting its own name.
    WriteBytes(editor + "view.ini", "[show]\nexec=show()\nargs=\"a\", \"b\"\nhint=Shows it\n"
                                    "[grouped]\nhead=ignored for views\n");
    WriteBytes(editor + "dialog.ini", "[close]\n");
    // Control catalogues are named by role number: 1001 gives "hide" to the box, 1010 gives "text"
    // to the labels.
    WriteBytes(editor + "1001.ini", "[hide]\n");
    WriteBytes(editor + "1010.ini", "[text]\n");
    // Cordova catalogues live in one folder per plug-in; camera's file has no hint, so camera
    // never shows up among the hint items.
    WriteBytes(program.Path() + "Cordova/device/en-US/editor.ini", "[device]\nhint=Device\n");
    WriteBytes(program.Path() + "Cordova/camera/en-US/editor.ini", "[camera]\n");
    // Catalogues are looked up under the program folder, so this must happen before any completion
    // is built; the destructor sets it back to the binary folder for later tests.
    TProgramPaths::SetProgramDir(program.Path());
    Mavorin::Shared::AppPluginsModule = &plugins;

    // The last flag true turns the second view into a dialog, listed as "dialogs.Ask"; both views
    // here use the view and dialog files written above.
    app.ViewsList.push_back(std::make_unique<TViewDesigner>(&app, "Main", 320, 480, false, false));
    TViewDesigner *main = app.ViewsList.back().get();
    auto box = make(main, 1001, "box");
    // The container's child is listed right after the box and before "after", so nested controls
    // come in depth-first order.
    static_cast<TContainerControl &>(*box).AddChild(make(main, 1010, "inner"));
    main->AddControl(std::move(box));
    main->AddControl(make(main, 1010, "after"));
    app.ViewsList.push_back(std::make_unique<TViewDesigner>(&app, "Ask", 320, 480, false, true));
  }
  ~TCatalogueFixture() {
    Mavorin::Shared::AppPluginsModule = nullptr;
    TProgramPaths::SetProgramDir(BinDir() + "/");
  }
  // Index into the app's view list; the caller must keep it within the list's size.
  TViewDesigner &View(int index) { return *app.ViewsList[index]; }
  static std::unique_ptr<TDesignControl> make(TViewDesigner *view, int role, const QString &name) {
    // Every control is created with the same full-view rectangle; only its role and name matter to
    // completion.
    auto control = TRoleFactory::Create(role, view, QRect(0, 0, 320, 480));
    control->SetName(name);
    return control;
  }
};

} // namespace

TEST(AppCompletion, EntriesInCollectionOrder) {
  TCatalogueFixture f;
  auto resource = std::make_unique<TAppResourceDefinition>();
  resource->Name = "greeting";
  // 351 characters is one past the hint limit: the hint keeps 350 of them and appends "...".
  resource->Value = QString(351, 'x');
  f.app.AppResources.push_back(std::move(resource));
  auto go = std::make_unique<TAppFunctionDefinition>();
  go->Name = "go";
  f.app.AppFunctions.push_back(std::move(go));
  auto sum = std::make_unique<TAppFunctionDefinition>();
  sum->Name = "sum";
  sum->Description = "Adds";
  // Two typed arguments give the parameter insert "\"a: string\", \"b: number\"", and the insert
  // becomes "app.sum(" instead of "app.go();".
  for (auto [name, type] : {std::pair{"a", "string"}, std::pair{"b", "number"}}) {
    auto arg = std::make_unique<TAppFunctionArgument>();
    arg->Name = name;
    arg->AType = type;
    sum->Arguments.push_back(std::move(arg));
  }
  f.app.AppFunctions.push_back(std::move(sum));
  // Cordova entries follow their fixed order, not the order they were enabled in.
  f.app.CordovaOptions.Plugins.Camera = true;
  f.app.CordovaOptions.Plugins.Device = true;
  // The first plug-in of the fixture tree adds the "gauge" heading after the Cordova entries.
  f.app.IncludedAppPlugins << f.plugins.Plugins.front()->ID;

  TCodeCompletionLists lists;
  // The call replaces these stale entries: the expected lists below start with the app resources
  // heading.
  lists.Items << "stale";
  lists.Inserts << "stale";
  f.app.GetControlsCodeCompletion(lists);
  EXPECT_EQ(lists.Items, QStringList({"\\color{$000000E1}App resources",
                                      "greeting",
                                      "\\color{$000000E1}User functions",
                                      "app.go",
                                      "app.sum",
                                      "\\color{$000000E1}App",
                                      "alert",
                                      "version",
                                      "device",
                                      "camera",
                                      "\\color{$000000E1}gauge",
                                      "window",
                                      "\\color{$000000E1}app views",
                                      "\\color{$FF0000}views.Main",
                                      "views.Main.show",
                                      "views.Main.grouped",
                                      "\\color{$FF0000}views.Main.box",
                                      "views.Main.box.hide",
                                      "\\color{$FF0000}views.Main.inner",
                                      "views.Main.inner.text",
                                      "\\color{$FF0000}views.Main.after",
                                      "views.Main.after.text",
                                      "\\color{$FF0000}dialogs.Ask",
                                      "dialogs.Ask.close"}));
  // Headings insert nothing, so they hold empty strings and keep the insert list aligned with the
  // item list.
  EXPECT_EQ(lists.Inserts.mid(0, 8), QStringList({"", "app.resource('greeting')", "", "app.go();",
                                                  "app.sum(", "", "alert", "version()"}));
  // Index 13 is views.Main: a view inserts its name, "show" inserts its exec text, and "grouped",
  // having none, inserts its name.
  EXPECT_EQ(lists.Inserts.mid(13, 3),
            QStringList({"views.Main", "views.Main.show()", "views.Main.grouped"}));
  // Only entries with args have parameter items, in the order they were collected.
  EXPECT_EQ(lists.ParamsItems, QStringList({"app.sum", "alert", "show"}));
  EXPECT_EQ(lists.ParamsInserts,
            QStringList({"\"a: string\", \"b: number\"", "\"text: string\"", "\"a\", \"b\""}));
  // An entry without a hint is skipped, except a user function, which gets a fixed description;
  // views get a fixed one too.
  EXPECT_EQ(lists.HintItems.mid(0, 7),
            QStringList({"greeting", "app.go", "app.sum", "alert", "device", "window",
                         "\\color{$FF0000}views.Main"}));
  EXPECT_EQ(
      lists.HintInserts.mid(0, 7),
      QStringList({QString(350, 'x') + "...", "This user function has no description.", "Adds",
                   "Shows a message", "Device", "The browser window",
                   "Object variable. Store all the properties and methods of the app view."}));
  EXPECT_EQ(lists.HintItems.mid(7),
            QStringList({"views.Main.show", "\\color{$FF0000}dialogs.Ask"}));
  EXPECT_EQ(lists.HintInserts.last(),
            "Object variable. Store all the properties and methods of the app dialog.");
}

TEST(AppCompletion, CachesRebuildOnlyWhenStaleOrRenamed) {
  TCatalogueFixture f;
  TCodeCompletionLists first;
  f.app.GetControlsCodeCompletion(first);
  EXPECT_TRUE(f.app.ReloadCodeCompletion());
  // The read counter is process-wide and other tests move it, so only differences from this
  // reading are checked.
  const int read = TCodeCompletion::FilesRead();
  TCodeCompletionLists again;
  f.app.GetControlsCodeCompletion(again);
  // The lists built from the caches equal the first build entry by entry.
  EXPECT_EQ(again, first);
  EXPECT_EQ(TCodeCompletion::FilesRead(), read); // everything from the caches

  // A new user function is offered once the app-level copy is marked stale.
  auto fn = std::make_unique<TAppFunctionDefinition>();
  fn->Name = "later";
  f.app.AppFunctions.push_back(std::move(fn));
  // Marking the app stale rebuilds its app-level part, while the catalogue files it needs stay
  // cached.
  f.app.SetReloadCodeCompletion(false);
  f.app.GetControlsCodeCompletion(again);
  EXPECT_TRUE(again.Items.contains("app.later"));
  EXPECT_EQ(TCodeCompletion::FilesRead(), read); // app and window as read before

  // Renaming a view rebuilds its entries and its controls' entries, nested ones included.
  f.View(0).Name = "Start";
  f.app.GetControlsCodeCompletion(again);
  EXPECT_TRUE(again.Items.contains("views.Start.show"));
  EXPECT_TRUE(again.Items.contains("\\color{$FF0000}views.Start.inner"));
  EXPECT_FALSE(again.Items.join(' ').contains("views.Main"));
}

TEST(AppCompletion, MissingFiles) {
  TCatalogueFixture f;
  // App-level files that are missing contribute nothing.
  QFile::remove(f.program.Path() + "Editor/en-US/window.ini");
  QFile::remove(f.program.Path() + "Editor/en-US/app.ini");
  // A Cordova plug-in without a catalogue file adds neither entries nor an error.
  f.app.CordovaOptions.Plugins.Media = true; // no catalogue file for it
  // This drops the dialog, and the next call drops Main's controls, leaving only the view's own
  // entries; with no resources or functions their headings are absent too.
  f.app.ViewsList.pop_back();
  f.View(0).ClearControls();
  TCodeCompletionLists lists;
  f.app.GetControlsCodeCompletion(lists);
  EXPECT_EQ(lists.Items, QStringList({"\\color{$000000E1}app views", "\\color{$FF0000}views.Main",
                                      "views.Main.show", "views.Main.grouped"}));

  // A view kind without its file raises; the view's cache stays stale and empty.
  f.app.ViewsList.push_back(std::make_unique<TViewDesigner>(&f.app, "Part", 320, 480, true, false));
  try {
    f.app.GetControlsCodeCompletion(lists);
    // Reaching this line means the missing file went unnoticed.
    FAIL() << "no error";
  } catch (const EControlError &e) {
    EXPECT_EQ(e.What(), "The specified INI file do not exists!");
  }
  // The failed build leaves the view's cache marked stale, so the next call tries the file again.
  EXPECT_FALSE(f.View(1).ReloadCodeCompletion());
}

// Every control of a kind takes its entries from one reading of the kind's file, and every view
// of a kind from one of its own: an app of many controls reads each catalogue file once, another
// app none, and the entries are those each control had from a reading of its own.
TEST(AppCompletion, EachCatalogueFileIsReadOncePerKind) {
  TCatalogueFixture f;
  // A third plain view with three labels and one container, added to the fixture's two views.
  f.app.ViewsList.push_back(std::make_unique<TViewDesigner>(&f.app, "More", 320, 480, false, false));
  TViewDesigner &more = f.View(2);
  for (const char *name : {"first", "second", "third"})
    more.AddControl(f.make(&more, 1010, name));
  more.AddControl(f.make(&more, 1001, "panel"));

  const int before = TCodeCompletion::FilesRead();
  TCodeCompletionLists lists;
  f.app.GetControlsCodeCompletion(lists);
  // Cordova plug-ins are off in this test, so only these six files are read, however many controls
  // share a kind.
  EXPECT_EQ(TCodeCompletion::FilesRead(), before + 6)
      << "app, window, view, dialog, 1001 and 1010, each once";
  // The slice starts at the views heading so the app-level entries before it do not enter the
  // comparison.
  const QStringList items = lists.Items.mid(lists.Items.indexOf("\\color{$000000E1}app views"));
  EXPECT_EQ(items, QStringList({"\\color{$000000E1}app views",
                                "\\color{$FF0000}views.Main",
                                "views.Main.show",
                                "views.Main.grouped",
                                "\\color{$FF0000}views.Main.box",
                                "views.Main.box.hide",
                                "\\color{$FF0000}views.Main.inner",
                                "views.Main.inner.text",
                                "\\color{$FF0000}views.Main.after",
                                "views.Main.after.text",
                                "\\color{$FF0000}dialogs.Ask",
                                "dialogs.Ask.close",
                                "\\color{$FF0000}views.More",
                                "views.More.show",
                                "views.More.grouped",
                                "\\color{$FF0000}views.More.first",
                                "views.More.first.text",
                                "\\color{$FF0000}views.More.second",
                                "views.More.second.text",
                                "\\color{$FF0000}views.More.third",
                                "views.More.third.text",
                                "\\color{$FF0000}views.More.panel",
                                "views.More.panel.hide"}));
  EXPECT_EQ(lists.Inserts.mid(lists.Inserts.indexOf("views.More")),
            QStringList({"views.More", "views.More.show()", "views.More.grouped", "views.More.first",
                         "views.More.first.text", "views.More.second", "views.More.second.text",
                         "views.More.third", "views.More.third.text", "views.More.panel",
                         "views.More.panel.hide"}));
  // Both plain views list "show" with its arguments; the dialog's "close" has none and adds
  // nothing.
  EXPECT_EQ(lists.ParamsItems, QStringList({"alert", "show", "show"}));
  EXPECT_EQ(lists.HintItems.mid(lists.HintItems.indexOf("\\color{$FF0000}views.More")),
            QStringList({"\\color{$FF0000}views.More", "views.More.show"}));

  // Another app of the same kinds reads nothing.
  TAppData other;
  other.ViewsList.push_back(std::make_unique<TViewDesigner>(&other, "Else", 320, 480, false, false));
  TViewDesigner &view = *other.ViewsList.back();
  view.AddControl(f.make(&view, 1010, "label"));
  view.AddControl(f.make(&view, 1001, "box"));
  TCodeCompletionLists otherLists;
  other.GetControlsCodeCompletion(otherLists);
  // The counter has not moved, so this app's views and controls were served from the per-kind
  // readings already made.
  EXPECT_EQ(TCodeCompletion::FilesRead(), before + 6);
  EXPECT_TRUE(otherLists.Items.contains("views.Else.label.text"));
  EXPECT_TRUE(otherLists.Items.contains("views.Else.box.hide"));
}
