#pragma once
// The actions of one window of the command table (the main window, a view designer, a code
// editor, a print preview, a browser ...): made from the table's rows with their captions, hints
// and shortcuts; each runs what was registered for it and is enabled only when something is
// registered and its rule allows. The window's menus, pop-up menus and tool bars are filled from
// the table's places.
#include "idecore/commandtable.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QIcon;
class QKeyEvent;
class QMenu;
class QWidget;

namespace Mavorin::Designtime {

class TCommandActions : public QObject {
  Q_OBJECT
public:
  // The actions belong to `owner`; their shortcuts act in `shortcutContext` once the owner (or a
  // widget they are added to) takes them.
  TCommandActions(IdeCore::TCommandContext context, QWidget *owner,
                  Qt::ShortcutContext shortcutContext);

  IdeCore::TCommandContext Context() const { return registry_.Context(); }
  // The action of a command; nullptr for an id the table does not list in this window.
  QAction *Action(const QString &id) const { return actions_.value(id); }
  // Every command's id, in table order (menus left out).
  const QStringList &Ids() const { return ids_; }

  // What a command does and when it is enabled (no rule: always). Throws IdeCore::ECommandError
  // for an id this window does not list and for a second registration.
  void Register(const QString &id, std::function<void()> does,
                std::function<bool()> enabledWhen = {});
  bool IsRegistered(const QString &id) const { return registry_.IsRegistered(id); }
  // Registered and allowed by its rule now (what Run asks).
  bool IsEnabled(const QString &id) const { return registry_.IsEnabled(id); }
  // Evaluates every rule; commands nothing is registered for stay disabled, and with `blocked`
  // every command is off but those of `unblocked`, which follow their rules.
  void Update(bool blocked = false, const QStringList &unblocked = {});
  // Runs a command (through guarded()) when it is registered and its rule allows and the owner
  // is enabled, as its action would; false when it did not run. A main-window command that saves, closes, compiles or runs
  // an app stores the text typed into a panel's editor first, as leaving the editor does
  // (CommitPendingEdits): the panels of the document it acts on (the current tab of the document
  // area), or of every document for the commands on all of them; a value the panel refuses stops
  // it (false). What another document's panels hold stays typed there. A view designer's command
  // stores what its app's cells hold the same way (CommitTypedCells).
  bool Run(const QString &id);
  // Those commands of the main window.
  static const QStringList &StoringCommandIds();
  // Of those, the ones that act on every document (Save all, Close all, Close others, Exit).
  static const QStringList &EveryDocumentCommandIds();
  // The command one of whose table shortcuts `event` is (keypad or not); empty when none is. A
  // window's key handling asks this instead of keeping a key map of its own.
  QString IdForKey(const QKeyEvent &event) const;
  // The same for any window of the table, read from its rows (a window that keeps no actions of
  // that context asks this: the designer and the inspectors find the main window's help key).
  static QString IdForKey(IdeCore::TCommandContext context, const QKeyEvent &event);
  // The main window's help command: a window that knows what is under the focus shows the help
  // of that (a row, a control) when the key of this command is pressed inside it.
  static const QString &HelpCommandId();
  static bool IsHelpKey(const QKeyEvent &event);

  // A command that says why it is off: while it is off and `why` gives a reason (an empty one
  // when there is nothing to say), its tool tip and status tip are that reason (shown over its
  // entry in a menu too), and its keys, pressed meanwhile, emit refused() with it. Its rule is
  // still the one registered: the reason only tells why.
  void SetWhyOff(const QString &id, std::function<QString()> why);
  // The reason `why` gives now, while the command is off; empty while it is on.
  QString WhyOff(const QString &id) const;

  // The menu a menu row opens, or a command's drop-down menu (made once, owned by the owner).
  QMenu *Menu(IdeCore::TCommandBar bar);
  // Adds the table's entries of `which` to a menu bar, menu or tool bar.
  void Fill(QWidget *bar, IdeCore::TCommandBar which);
  // The pictures of the commands and menus (a null icon: none).
  void SetIcons(const std::function<QIcon(const IdeCore::TCommandInfo &)> &iconOf);

signals:
  // A command ran (also when it threw; the error was shown).
  void ran(const QString &id);
  // The key of a command that is off was pressed, and the command says why (SetWhyOff).
  void refused(const QString &id, const QString &reason);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *owner_;
  Qt::ShortcutContext shortcutContext_;
  IdeCore::TCommandRegistry registry_;
  QHash<QString, QAction *> actions_;
  QHash<int, QMenu *> menus_;
  QStringList ids_;
  // The commands that say why they are off, with the keys that say it.
  struct TWhyOff {
    std::function<QString()> Why;
    QList<QObject *> Keys; // the shortcuts, made in the one file that makes keys
  };
  QHash<QString, TWhyOff> whyOff_;
  // The hint of the command, or the reason it is off.
  void ShowWhyOff(const QString &id, const QString &reason);
};

// Adds the table's entries of `which` to a menu or tool bar, taking the actions from `actionOf`
// (an app panel's pop-up menu of the main window's commands). Separators between groups.
void FillCommandBar(QWidget *bar, IdeCore::TCommandBar which,
                    const std::function<QAction *(const QString &id)> &actionOf);

} // namespace Mavorin::Designtime
