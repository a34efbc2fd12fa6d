// The command table: ids, shortcuts and accelerators, the menus, tool bars and pop-up menus it
// builds, and the registry that refuses what the table does not list.
#include "idecore/commandtable.h"
#include "shared/i18n.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <stdexcept>

using namespace Mavorin::IdeCore;
using enum TCommandBar;

namespace {

// The windows of the table, in the order their rows first come.
QList<TCommandContext> Contexts() {
  QList<TCommandContext> contexts;
  for (const TCommandInfo &row : CommandTable())
    if (!contexts.contains(row.Context))
      contexts << row.Context;
  return contexts;
}

// Every bar a row is placed in or opens.
std::set<TCommandBar> Bars() {
  std::set<TCommandBar> bars;
  for (const TCommandInfo &row : CommandTable()) {
    for (const TCommandPlace &place : row.Places)
      if (place.Bar != None)
        bars.insert(place.Bar);
    if (row.Opens != None)
      bars.insert(row.Opens);
  }
  return bars;
}

// The rows that open a bar (a menu row, or a command's own drop-down menu).
QList<const TCommandInfo *> Openers(TCommandBar bar) {
  QList<const TCommandInfo *> rows;
  for (const TCommandInfo &row : CommandTable())
    if (row.Opens == bar)
      rows << &row;
  return rows;
}

// A shortcut as a key combination, whatever the order or case of its modifiers.
QString KeyOf(const QString &shortcut) {
  QStringList parts = shortcut.toLower().split(QLatin1Char('+'));
  const QString key = parts.takeLast();
  parts.sort();
  parts << key;
  return parts.join(QLatin1Char('+'));
}

} // namespace

TEST(CommandTable, IdsAndShortcutsAreUniqueWithinTheirWindow) {
  const QList<TCommandContext> contexts = Contexts();
  EXPECT_GE(contexts.size(), 9);
  for (TCommandContext context : contexts) {
    SCOPED_TRACE(int(context));
    QSet<QString> ids, keys;
    for (const TCommandInfo &row : CommandTable()) {
      if (row.Context != context)
        continue;
      EXPECT_FALSE(ids.contains(row.IdText())) << row.Id;
      ids.insert(row.IdText());
      EXPECT_EQ(FindCommand(context, row.IdText()), &row);
      // Every key of every row, the second ones too: one key runs one command of a window.
      for (const QString &key : row.Shortcuts.Texts()) {
        EXPECT_NE(row.Kind, TCommandKind::Menu) << row.Id << ": a menu has no key";
        EXPECT_FALSE(key.isEmpty() || key.contains(QLatin1Char(','))) << row.Id << ": one chord";
        EXPECT_FALSE(keys.contains(KeyOf(key))) << row.Id << " " << key.toStdString();
        keys.insert(KeyOf(key));
      }
    }
  }
  // The same id in two windows is two commands: the code editor's Save saves the editor's text
  // into a file, with its own key inside the editor.
  const TCommandInfo *mainSave = FindCommand(TCommandContext::MainWindow, u"SaveAction");
  const TCommandInfo *editorSave = FindCommand(TCommandContext::CodeEditor, u"SaveAction");
  ASSERT_TRUE(mainSave && editorSave);
  EXPECT_NE(mainSave, editorSave);
  EXPECT_EQ(FindCommand(TCommandContext::Designer, u"SaveAction"), nullptr);
  EXPECT_EQ(FindCommand(TCommandContext::MainWindow, u"NoSuchAction"), nullptr);
}

// A row's keys keep their order (the first is the one menus show) and end at the first empty one;
// the keys that used to be bound by hand are rows of the table now.
TEST(CommandTable, ARowHoldsSeveralKeysInOrder) {
  EXPECT_EQ(TCommandKeys().Texts(), QStringList());
  EXPECT_TRUE(TCommandKeys().IsEmpty());
  EXPECT_EQ(TCommandKeys("F3").Texts(), QStringList({"F3"}));
  EXPECT_EQ(TCommandKeys("Ctrl+R", "Ctrl+H").Texts(), QStringList({"Ctrl+R", "Ctrl+H"}));
  EXPECT_EQ(TCommandKeys("", "Ctrl+H").Texts(), QStringList());

  const struct {
    TCommandContext Context;
    const char16_t *Id;
    QStringList Keys;
  } rows[] = {
      {TCommandContext::CodeEditor, u"ReplaceAction", {"Ctrl+R", "Ctrl+H"}},
      {TCommandContext::CodeEditor, u"SearchAction", {"Ctrl+F"}},
      {TCommandContext::Browser, u"DevToolsAction", {"F12"}},
      {TCommandContext::PrintPreview, u"FirstPageAction", {"Alt+P"}},
      {TCommandContext::PrintPreview, u"PrevPageAction", {"Alt+A"}},
      {TCommandContext::PrintPreview, u"NextPageAction", {"Alt+S"}},
      {TCommandContext::PrintPreview, u"LastPageAction", {"Alt+U"}},
      {TCommandContext::PrintPreview, u"PrintAction", {"Ctrl+I"}},
      {TCommandContext::PrintPreview, u"ZoomInOutAction", {}},
      {TCommandContext::PrintPreview, u"CloseAction", {}},
  };
  for (const auto &r : rows) {
    const TCommandInfo *row = FindCommand(r.Context, r.Id);
    ASSERT_NE(row, nullptr) << QString::fromUtf16(r.Id).toStdString();
    EXPECT_EQ(row->Shortcuts.Texts(), r.Keys) << row->Id;
  }
  // The preview's pop-up menu: Print, the zoom items, then the pages, then Close.
  EXPECT_EQ(CommandIdsIn(PreviewMenu),
            QStringList({"PrintAction", "-", "Zoom25", "Zoom50", "Zoom100", "Zoom200", "Zoom400",
                         "-", "ZoomPageWidth", "ZoomWholePage", "-", "FirstPageAction",
                         "NextPageAction", "PrevPageAction", "LastPageAction", "-",
                         "CloseAction"}));
}

// Each bar belongs to one window, is opened by one row at most, and every command can be reached:
// from a bar nothing opens (a menu bar, a tool bar, a pop-up menu), through the menus that open
// the others, or by its key.
TEST(CommandTable, EveryCommandIsReachableThroughItsWindowsBarsOrKey) {
  std::set<TCommandBar> reachable;
  for (TCommandBar bar : Bars()) {
    SCOPED_TRACE(int(bar));
    const QList<const TCommandInfo *> openers = Openers(bar);
    EXPECT_LE(openers.size(), 1) << "a bar opened twice";
    if (openers.isEmpty())
      reachable.insert(bar);
    // One window: the rows placed in it and the row opening it.
    std::set<TCommandContext> windows;
    for (const TCommandInfo *row : CommandsIn(bar))
      if (row)
        windows.insert(row->Context);
    for (const TCommandInfo *row : openers)
      windows.insert(row->Context);
    EXPECT_EQ(windows.size(), 1u);
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (const TCommandInfo &row : CommandTable())
      if (row.Opens != None && !reachable.contains(row.Opens))
        for (const TCommandPlace &place : row.Places)
          if (place.Bar != None && reachable.contains(place.Bar) &&
              reachable.insert(row.Opens).second)
            grew = true;
  }
  for (const TCommandInfo &row : CommandTable()) {
    bool placed = false;
    for (const TCommandPlace &place : row.Places) {
      placed = placed || (place.Bar != None && reachable.contains(place.Bar));
      if (place.Bar != None) {
        EXPECT_EQ(row.PlaceIn(place.Bar), &place) << row.Id << ": twice in one bar";
      }
    }
    // The print preview's Zoom in / Zoom out belongs to its commands but no menu shows it and no
    // key runs it.
    const bool unplaced = row.Context == TCommandContext::PrintPreview &&
                          row.IdText() == QLatin1String("ZoomInOutAction");
    EXPECT_NE(placed || !row.Shortcuts.IsEmpty(), unplaced) << row.Id << " cannot be reached";
    if (row.Kind == TCommandKind::Menu) {
      EXPECT_TRUE(placed) << row.Id;
      ASSERT_NE(row.Opens, None) << row.Id;
      EXPECT_FALSE(CommandsIn(row.Opens).isEmpty()) << row.Id << " opens an empty menu";
    }
  }
}

// A bar lists the rows placed in it, by group, then order, then table order, with one separator
// between two groups and none at either end.
TEST(CommandTable, BarsAreBuiltFromTheRowsPlacedInThem) {
  for (TCommandBar bar : Bars()) {
    SCOPED_TRACE(int(bar));
    QList<const TCommandInfo *> placed;
    for (const TCommandInfo &row : CommandTable())
      if (row.PlaceIn(bar))
        placed << &row;
    std::stable_sort(placed.begin(), placed.end(), [bar](auto *a, auto *b) {
      const TCommandPlace *pa = a->PlaceIn(bar), *pb = b->PlaceIn(bar);
      return std::pair(pa->Group, pa->Order) < std::pair(pb->Group, pb->Order);
    });
    const QList<const TCommandInfo *> entries = CommandsIn(bar);
    QList<const TCommandInfo *> listed;
    QStringList ids;
    for (qsizetype i = 0; i < entries.size(); ++i) {
      ids << (entries[i] ? entries[i]->IdText() : QStringLiteral("-"));
      if (entries[i]) {
        listed << entries[i];
        continue;
      }
      ASSERT_TRUE(i > 0 && i + 1 < entries.size() && entries[i - 1] && entries[i + 1])
          << "a separator at an end or beside another";
      EXPECT_NE(entries[i - 1]->PlaceIn(bar)->Group, entries[i + 1]->PlaceIn(bar)->Group);
    }
    EXPECT_EQ(listed, placed);
    for (qsizetype i = 1; i < entries.size(); ++i)
      if (entries[i] && entries[i - 1]) {
        EXPECT_EQ(entries[i]->PlaceIn(bar)->Group, entries[i - 1]->PlaceIn(bar)->Group)
            << "two groups without a separator";
      }
    EXPECT_EQ(CommandIdsIn(bar), ids);
  }
  EXPECT_TRUE(CommandsIn(None).isEmpty());
  EXPECT_TRUE(CommandIdsIn(None).isEmpty());
}

// Accelerators are for menus: the main window's captions and those of a row placed in a pop-up
// menu carry them, a row shown only on a tool bar or run by its key does not; and no letter twice
// within one menu or submenu in any culture of the catalogue, a translation keeping its caption's
// accelerator (a tool bar shows buttons, whose captions no key picks).
TEST(CommandTable, AcceleratorsAreUniqueWithinEachMenu) {
  const std::set<TCommandBar> toolBars = {
      MainToolBar,      DesignerToolBar,  EditorToolBar,       FunctionsToolBar,
      ResourcesToolBar, LanguagesToolBar, FilesToolBar,        BrowserPanelToolBar,
      DevicePreviewToolBar};
  for (const TCommandInfo &row : CommandTable()) {
    const QString caption = QString::fromLatin1(row.Caption);
    EXPECT_FALSE(caption.isEmpty()) << row.Id;
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    const bool inMenu = std::any_of(std::begin(row.Places), std::end(row.Places),
                                    [&](const TCommandPlace &place) {
                                      return place.Bar != None && !toolBars.contains(place.Bar);
                                    });
    if (row.Context != TCommandContext::MainWindow && !inMenu) {
      EXPECT_EQ(amp, -1) << row.Id;
    } else {
      EXPECT_LT(amp + 1, caption.size()) << row.Id << ": nothing after the accelerator";
    }
  }
  Mavorin::Shared::TI18nCatalog catalog;
  ASSERT_TRUE(catalog.LoadFromFile(MAVORIN_SOURCE_DIR "/resources/I18n/Mavorin.i18n"));
  ASSERT_TRUE(catalog.HasCulture("en-US") && catalog.HasCulture("es-ES"));
  for (const QString &culture : catalog.Cultures()) {
    SCOPED_TRACE(culture.toStdString());
    for (TCommandBar bar : Bars()) {
      if (toolBars.contains(bar))
        continue;
      QHash<QChar, QString> keys; // the accelerators of the menu, with the caption of each
      for (const TCommandInfo *row : CommandsIn(bar)) {
        const QString english = row ? QString::fromLatin1(row->Caption) : QString();
        const QString translated = catalog.Lookup(english, culture);
        const QString caption = translated.isEmpty() ? english : translated;
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        EXPECT_EQ(amp >= 0, english.contains(QLatin1Char('&'))) << caption.toStdString();
        if (amp < 0 || amp + 1 >= caption.size())
          continue;
        const QChar key = caption.at(amp + 1).toLower();
        EXPECT_FALSE(keys.contains(key))
            << int(bar) << ": " << caption.toStdString() << " and "
            << keys.value(key).toStdString();
        keys.insert(key, caption);
      }
    }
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

// The refusals name the window they happen in, and every window's name reads right inside both
// sentences, in English and in Spanish (where the article agrees with each name).
TEST(CommandRegistry, TheRefusalsNameTheirWindowInEveryLanguage) {
  const struct {
    TCommandContext Context;
    const char *English, *Spanish;
  } windows[] = {
      {TCommandContext::MainWindow, "the main window", "la ventana principal"},
      {TCommandContext::Designer, "the view designer", "el diseñador de vistas"},
      {TCommandContext::CodeEditor, "the code editor", "el editor de código"},
      {TCommandContext::FunctionsPanel, "the functions panel", "el panel de funciones"},
      {TCommandContext::ResourcesPanel, "the resources panel", "el panel de recursos"},
      {TCommandContext::LanguagesPanel, "the languages panel", "el panel de idiomas"},
      {TCommandContext::FilesPanel, "the files panel", "el panel de archivos"},
      {TCommandContext::PrintPreview, "the print preview", "la vista previa de impresión"},
      {TCommandContext::Browser, "the browser", "el navegador"},
      {TCommandContext::MessagesPanel, "the messages panel", "el panel de mensajes"},
      {TCommandContext::BrowserPanel, "the browser panel", "el panel del navegador"},
      {TCommandContext::DevicePreview, "the device preview", "la vista previa del dispositivo"},
  };
  ASSERT_EQ(std::size(windows), size_t(Contexts().size())) << "a window of the table is missing";
  const auto refusal = [](const std::function<void()> &registration) {
    try {
      registration();
    } catch (const ECommandError &e) {
      return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no refusal)");
  };
  Mavorin::Shared::TI18nCatalog catalog;
  ASSERT_TRUE(catalog.LoadFromFile(Mavorin::Test::SourceDir() + "/resources/I18n/Mavorin.i18n"));
  Mavorin::Shared::TI18nTranslator spanish(catalog, "es-ES");
  for (const bool inSpanish : {false, true}) {
    if (inSpanish)
      QCoreApplication::installTranslator(&spanish);
    for (const auto &window : windows) {
      SCOPED_TRACE(window.English);
      const TCommandInfo *row = nullptr;
      for (const TCommandInfo &candidate : CommandTable())
        if (candidate.Context == window.Context && candidate.Kind != TCommandKind::Menu) {
          row = &candidate;
          break;
        }
      ASSERT_NE(row, nullptr);
      TCommandRegistry registry(window.Context);
      registry.Register(row->IdText(), [] {});
      const QString unknown = refusal([&] { registry.Register(u"NoSuchAction", [] {}); });
      const QString twice = refusal([&] { registry.Register(row->IdText(), [] {}); });
      if (inSpanish) {
        EXPECT_EQ(unknown, QString("No hay ningún comando \"NoSuchAction\" en %1.")
                               .arg(QString::fromUtf8(window.Spanish)));
        EXPECT_EQ(twice, QString("El comando \"%1\" está registrado dos veces en %2.")
                             .arg(row->IdText(), QString::fromUtf8(window.Spanish)));
      } else {
        EXPECT_EQ(unknown, QString("There is no command \"NoSuchAction\" in %1.")
                               .arg(window.English));
        EXPECT_EQ(twice, QString("The command \"%1\" is registered twice in %2.")
                             .arg(row->IdText(), window.English));
      }
    }
  }
  QCoreApplication::removeTranslator(&spanish);
}
