/*
 * Turns the IDE command table into QActions for one context and lays them out in menus, tool bars
 * and menu bars. The constructor makes one disabled action for each non-menu row of the context.
 * Register gives an id its run and enabled rules in registry_, and Update enables actions from
 * those rules and an optional block. Each trigger goes through Run, which for storing commands
 * first commits pending edits. SetWhyOff adds extra shortcuts and menu tool tips that report why a
 * disabled command is off, and menus are built on demand and cached by bar.
 */
#include "designer/services/commandactions.h"

#include "designer/services/ideservices.h"
#include "designer/services/pendingedits.h"
#include "shared/i18n.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace Mavorin::Designtime {

using IdeCore::TCommandBar;
using IdeCore::TCommandInfo;
using IdeCore::TCommandKind;
using Mavorin::Shared::Tr;

namespace {

// The document a window's widget belongs to: its page of the main window's document area (an
// app's tab), else its own window.
QWidget *DocumentPageOf(QWidget *widget) {
  // Walks up from widget to the first ancestor that is a page of the dock site's tab widget; with
  // no dock site or no such ancestor, the top-level window stands for the document.
  if (const QTabWidget *site = MainHost().DockSite())
    for (QWidget *page = widget; page; page = page->parentWidget())
      if (site->indexOf(page) >= 0)
        return page;
  return widget ? widget->window() : nullptr;
}

void AddSeparator(QWidget *bar) {
  // Menus, tool bars and menu bars get their own separators; any other widget gets a separator
  // action appended to its actions.
  if (auto *menu = qobject_cast<QMenu *>(bar))
    menu->addSeparator();
  else if (auto *tools = qobject_cast<QToolBar *>(bar))
    tools->addSeparator();
  else if (auto *menuBar = qobject_cast<QMenuBar *>(bar))
    menuBar->addSeparator();
  else {
    // A widget whose pop-up menu is its actions.
    auto *separator = new QAction(bar);
    separator->setSeparator(true);
    bar->addAction(separator);
  }
}

// A tool bar button that runs `action` on a click and drops `menu` down from its arrow.
void AddMenuButton(QToolBar *bar, const QString &name, QAction *action, QMenu *menu) {
  auto *button = new QToolButton(bar);
  button->setObjectName(name + QStringLiteral("ToolButton"));
  button->setDefaultAction(action);
  // Without menu, the button drops down the default action's own menu, if it has one.
  if (menu)
    button->setMenu(menu);
  // MenuButtonPopup splits the button: the main part triggers the action and the arrow opens the
  // menu.
  button->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(button);
}

void FillBar(QWidget *bar, TCommandBar which,
             const std::function<QAction *(const QString &)> &actionOf,
             const std::function<QMenu *(TCommandBar)> &menuOf) {
  auto *tools = qobject_cast<QToolBar *>(bar);
  // A null row in the bar's list marks a separator.
  for (const TCommandInfo *row : IdeCore::CommandsIn(which)) {
    if (!row) {
      AddSeparator(bar);
      continue;
    }
    if (row->Kind == TCommandKind::Menu) {
      // With no menuOf, as from FillCommandBar, sub-menu rows are skipped entirely.
      QMenu *menu = menuOf ? menuOf(row->Opens) : nullptr;
      if (!menu)
        continue;
      // On a tool bar a sub-menu becomes a split button that runs the sub-menu's first command; if
      // that first entry is a separator or has no action, the sub-menu is left out.
      if (tools) {
        // The menu's first command runs on a click.
        const QList<const TCommandInfo *> items = IdeCore::CommandsIn(row->Opens);
        QAction *first = items.isEmpty() || !items.first() ? nullptr
                                                           : actionOf(items.first()->IdText());
        if (first)
          AddMenuButton(tools, row->IdText(), first, menu);
      } else if (auto *menuBar = qobject_cast<QMenuBar *>(bar)) {
        menuBar->addMenu(menu);
      } else if (auto *parent = qobject_cast<QMenu *>(bar)) {
        parent->addMenu(menu);
      }
      continue;
    }
    // Rows with no action for their id are skipped, whether they belong to another context or the
    // caller has none for them.
    QAction *action = actionOf(row->IdText());
    if (!action)
      continue;
    // On a tool bar an action with its own menu gets a split button instead of a plain one.
    if (tools && action->menu())
      AddMenuButton(tools, row->IdText(), action, nullptr);
    else
      bar->addAction(action);
  }
}

// The keys of a row, its first one first.
QList<QKeySequence> KeysOf(const TCommandInfo &row) {
  QList<QKeySequence> keys;
  // Each text is parsed in portable form, such as "Ctrl+S". The order of Texts() is kept, so the
  // first one becomes the primary shortcut.
  for (const QString &text : row.Shortcuts.Texts())
    keys << QKeySequence::fromString(text, QKeySequence::PortableText);
  return keys;
}

// The tips of a row's action: the row's hint (without one, the caption without its accelerator as
// the tool tip), or `reason` while the command is off for it.
void ShowTips(QAction *action, const TCommandInfo &row, const QString &reason) {
  QString toolTip = reason, statusTip = reason;
  // A reason overrides everything. With no reason but a hint, both tips show the translated hint.
  // With neither, the tool tip is the caption without '&' ("&Save" gives "Save") and the status
  // tip stays empty.
  if (reason.isEmpty() && *row.Hint)
    toolTip = statusTip = Tr(row.Hint);
  else if (reason.isEmpty())
    toolTip = action->text().remove(QLatin1Char('&'));
  // Setting only on change keeps repeated Update calls from rewriting the tips.
  if (action->toolTip() != toolTip)
    action->setToolTip(toolTip);
  if (action->statusTip() != statusTip)
    action->setStatusTip(statusTip);
}

} // namespace

TCommandActions::TCommandActions(IdeCore::TCommandContext context, QWidget *owner,
                                 Qt::ShortcutContext shortcutContext)
    : QObject(owner), owner_(owner), shortcutContext_(shortcutContext), registry_(context) {
  for (const TCommandInfo &row : IdeCore::CommandTable()) {
    // Menu rows get no action: they name bars that Menu builds.
    if (row.Context != context || row.Kind == TCommandKind::Menu)
      continue;
    const QString id = row.IdText();
    auto *action = new QAction(Tr(row.Caption), this);
    action->setObjectName(id);
    action->setCheckable(row.Kind == TCommandKind::Check);
    if (!row.Shortcuts.IsEmpty()) {
      action->setShortcuts(KeysOf(row));
      action->setShortcutContext(shortcutContext);
    }
    // Every action stays off until Update consults registry_.
    action->setEnabled(false);
    // Triggers go through Run, so its enable and commit rules apply to clicks and keys alike.
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    actions_.insert(id, action);
    ids_ << id;
    ShowTips(action, row, QString());
  }
  // A command with its own drop-down menu (Recents).
  for (const TCommandInfo &row : IdeCore::CommandTable())
    if (row.Context == context && row.Kind != TCommandKind::Menu &&
        row.Opens != TCommandBar::None)
      actions_.value(row.IdText())->setMenu(Menu(row.Opens));
}

void TCommandActions::Register(const QString &id, std::function<void()> does,
                               std::function<bool()> enabledWhen) {
  registry_.Register(id, std::move(does), std::move(enabledWhen));
}

void TCommandActions::Update(bool blocked, const QStringList &unblocked) {
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
    // An action is on when its rule says so and, during a block, only if its id is in unblocked:
    // Update(true, {"SaveAllAction"}) lets only Save All turn on.
    const bool enabled =
        (!blocked || unblocked.contains(it.key())) && registry_.IsEnabled(it.key());
    if (it.value()->isEnabled() != enabled)
      it.value()->setEnabled(enabled);
  }
  // Each command's extra keys are the reverse of its action: they are on exactly while WhyOff
  // gives a reason.
  for (auto it = whyOff_.cbegin(); it != whyOff_.cend(); ++it) {
    const QString reason = WhyOff(it.key());
    ShowWhyOff(it.key(), reason);
    for (QObject *made : it.value().Keys)
      if (auto *key = qobject_cast<QShortcut *>(made); key && key->isEnabled() == reason.isEmpty())
        key->setEnabled(!reason.isEmpty());
  }
}

void TCommandActions::ShowWhyOff(const QString &id, const QString &reason) {
  QAction *action = actions_.value(id);
  // Needs both the action and its table row, otherwise nothing changes.
  if (const TCommandInfo *row = IdeCore::FindCommand(Context(), id); action && row)
    ShowTips(action, *row, reason);
}

void TCommandActions::SetWhyOff(const QString &id, std::function<QString()> why) {
  QAction *action = actions_.value(id);
  // Unknown ids and empty functions are ignored.
  if (!action || !why)
    return;
  TWhyOff &entry = whyOff_[id];
  entry.Why = std::move(why);
  // Extra keys are made only on the first call for an id, from its shortcuts at that time; later
  // calls only replace the reason function.
  if (entry.Keys.isEmpty()) {
    // The command's own keys act while it is on; these only while it is off with a reason.
    for (const QKeySequence &sequence : action->shortcuts()) {
      // Parented to owner_ with the actions' context, so they fire where the real keys would.
      auto *key = new QShortcut(sequence, owner_);
      key->setContext(shortcutContext_);
      key->setEnabled(false);
      connect(key, &QShortcut::activated, this, [this, id] {
        const QString reason = WhyOff(id);
        if (!reason.isEmpty())
          emit refused(id, reason);
      });
      entry.Keys << key;
    }
  }
  // A menu shows no tips of its entries: the one of an entry that is off with a reason it shows.
  for (QMenu *menu : std::as_const(menus_))
    if (menu->actions().contains(action))
      menu->installEventFilter(this);
  // Shows the new reason and key states at once.
  Update();
}

QString TCommandActions::WhyOff(const QString &id) const {
  const QAction *action = actions_.value(id);
  const auto entry = whyOff_.constFind(id);
  // A reason exists only while the action is disabled and a why-off was set for it.
  if (!action || action->isEnabled() || entry == whyOff_.cend())
    return QString();
  return entry->Why();
}

bool TCommandActions::eventFilter(QObject *watched, QEvent *event) {
  auto *menu = qobject_cast<QMenu *>(watched);
  if (menu && event->type() == QEvent::ToolTip) {
    const auto *help = static_cast<QHelpEvent *>(event);
    // The hovered entry's object name is its command id, as set in the constructor.
    const QAction *action = menu->actionAt(help->pos());
    const QString reason = action ? WhyOff(action->objectName()) : QString();
    if (!reason.isEmpty()) {
      // Returning true stops the menu's own tool tip handling for that entry.
      QToolTip::showText(help->globalPos(), reason, menu,
                         menu->actionGeometry(const_cast<QAction *>(action)));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Main-window commands that first commit pending edits before they run.
const QStringList &TCommandActions::StoringCommandIds() {
  static const QStringList ids = {
      QStringLiteral("SaveAction"),        QStringLiteral("SaveAsAction"),
      QStringLiteral("SaveAllAction"),     QStringLiteral("CloseAction"),
      QStringLiteral("CloseOthersAction"), QStringLiteral("CloseAllAction"),
      QStringLiteral("ExitProgramAction"), QStringLiteral("CompileAppAction"),
      QStringLiteral("DebugAppAction"),    QStringLiteral("RunAppAction")};
  return ids;
}

// The subset that commits the edits of every document; the other storing commands commit only the
// current page.
const QStringList &TCommandActions::EveryDocumentCommandIds() {
  static const QStringList ids = {
      QStringLiteral("SaveAllAction"), QStringLiteral("CloseOthersAction"),
      QStringLiteral("CloseAllAction"), QStringLiteral("ExitProgramAction")};
  return ids;
}

// Returns false when the command is off, its window is disabled or the commit fails, and in that
// last case the command doesn't run. ran is emitted whenever the first check passes, whether the
// command ran or not.
bool TCommandActions::Run(const QString &id) {
  // A window that is off (an app's panels while the app compiles) runs no command, by key either.
  if (!registry_.IsEnabled(id) || (owner_ && !owner_->isEnabled()))
    return false;
  // Stays true for commands that need no commit, so they run directly.
  bool stored = true;
  guarded([&] {
    if (Context() == IdeCore::TCommandContext::MainWindow && StoringCommandIds().contains(id)) {
      if (EveryDocumentCommandIds().contains(id)) {
        // Save All or Exit commits the edits of all documents, while Save commits only those of
        // the current tab's page.
        stored = CommitPendingEdits();
      } else {
        // The current document's panels only.
        QTabWidget *site = MainHost().DockSite();
        if (QWidget *current = site ? site->currentWidget() : nullptr)
          stored = CommitPendingEdits(current);
      }
    } else if (Context() == IdeCore::TCommandContext::Designer) {
      // A designer's tool bar takes no focus from a cell: its command acts on what the user
      // sees, the typed value stored first (a control removed, and brought back by Undo, with
      // the width typed for it).
      stored = CommitTypedCells(DocumentPageOf(owner_));
    }
    if (stored)
      registry_.Run(id);
  });
  emit ran(id);
  return stored;
}

namespace {

// The key combination of `event` as a shortcut is compared (keypad or not); empty for a lone
// modifier.
QKeySequence PressedKey(const QKeyEvent &event) {
  const int key = event.key();
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
      key == Qt::Key_Alt || key == Qt::Key_Meta)
    return QKeySequence();
  // Dropping KeypadModifier lets keypad keys match shortcuts defined without it: Ctrl with keypad
  // plus compares as Ctrl++.
  return QKeySequence(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(key)));
}

} // namespace

QString TCommandActions::IdForKey(const QKeyEvent &event) const {
  const QKeySequence pressed = PressedKey(event);
  if (pressed.isEmpty())
    return QString();
  // Scans in table order, so when two commands share a key, the first one wins.
  for (const QString &id : ids_) {
    const QAction *action = actions_.value(id);
    if (action && action->shortcuts().contains(pressed))
      return id;
  }
  return QString();
}

QString TCommandActions::IdForKey(IdeCore::TCommandContext context, const QKeyEvent &event) {
  const QKeySequence pressed = PressedKey(event);
  if (pressed.isEmpty())
    return QString();
  // Reads the table's shortcuts directly, so it needs no actions and works for any context.
  for (const TCommandInfo &row : IdeCore::CommandTable())
    if (row.Context == context && row.Kind != TCommandKind::Menu && KeysOf(row).contains(pressed))
      return row.IdText();
  return QString();
}

const QString &TCommandActions::HelpCommandId() {
  static const QString id = QStringLiteral("ProgramHelpAction");
  return id;
}

bool TCommandActions::IsHelpKey(const QKeyEvent &event) {
  return IdForKey(IdeCore::TCommandContext::MainWindow, event) == HelpCommandId();
}

QMenu *TCommandActions::Menu(TCommandBar bar) {
  // Each bar's menu is built once and cached, and later calls return the same menu.
  if (QMenu *made = menus_.value(int(bar)))
    return made;
  auto *menu = new QMenu(owner_);
  // Cached before Fill, so a bar that opens itself again gets this menu back instead of recursing
  // endlessly.
  menus_.insert(int(bar), menu);
  for (const TCommandInfo &row : IdeCore::CommandTable()) {
    // Title and object name come from the menu row that opens this bar: with several matches the
    // last one wins, and with none the menu stays untitled.
    if (row.Context == Context() && row.Kind == TCommandKind::Menu && row.Opens == bar) {
      menu->setObjectName(row.IdText());
      menu->setTitle(Tr(row.Caption));
    }
  }
  Fill(menu, bar);
  return menu;
}

void TCommandActions::Fill(QWidget *bar, TCommandBar which) {
  FillBar(
      bar, which, [this](const QString &id) { return Action(id); },
      [this](TCommandBar opens) { return Menu(opens); });
}

void TCommandActions::SetIcons(const std::function<QIcon(const TCommandInfo &)> &iconOf) {
  for (const TCommandInfo &row : IdeCore::CommandTable()) {
    if (row.Context != Context())
      continue;
    // Icons go only to menus already built.
    if (row.Kind == TCommandKind::Menu) {
      if (QMenu *menu = menus_.value(int(row.Opens)))
        menu->setIcon(iconOf(row));
    } else if (QAction *action = Action(row.IdText())) {
      action->setIcon(iconOf(row));
    }
  }
}

// Fills bar without a TCommandActions: actionOf supplies the actions, and sub-menu rows are
// skipped because menuOf is empty.
void FillCommandBar(QWidget *bar, TCommandBar which,
                    const std::function<QAction *(const QString &id)> &actionOf) {
  FillBar(bar, which, actionOf, {});
}

} // namespace Mavorin::Designtime
