#pragma once
// Text typed into an editor of a panel (an inspector cell, an options field) and not stored yet:
// a cell stores what was typed when the typing ends (Enter, the focus leaving it, or the object it
// was typed for giving way to another in the inspectors), the options panel when it is saved. The
// main window's commands that save, close, compile or run an app store it first, as leaving the
// cell does (TCommandActions::Run), and so does an app asked to close before its question; a value
// the panel refuses stops them, its message shown and its text kept. A panel whose editors can
// hold such text lists itself here with a TPendingEdits member.
#include <QPointer>

#include <functional>

class QObject;

namespace Mavorin::Designtime {

class TPendingEdits {
public:
  // Typed into a cell, which stores it as the typing ends; or edits the panel holds on purpose
  // until it is saved (the app options), which only the storing commands store.
  enum class TKind { Cell, HeldUntilSaved };

  // `pending`: whether an editor of `panel` holds typed text other than the stored value.
  // `commit`: stores it as leaving the editor does, the editor staying open; false when the
  // value was refused (its message shown, the typed text left in the editor).
  TPendingEdits(QObject *panel, std::function<bool()> pending, std::function<bool()> commit,
                TKind kind = TKind::Cell);
  ~TPendingEdits();
  TPendingEdits(const TPendingEdits &) = delete;
  TPendingEdits &operator=(const TPendingEdits &) = delete;

private:
  friend bool HasPendingEdits(const QObject *within);
  friend bool CommitPendingEdits(const QObject *within);
  friend bool CommitTypedCells(const QObject *within);
  static bool CommitListed(const QObject *within, bool cellsOnly);
  bool Inside(const QObject *within) const;

  QPointer<QObject> panel_;
  std::function<bool()> pending_;
  std::function<bool()> commit_;
  TKind kind_;
};

// Whether a panel (inside `within`, when given) holds typed text not stored yet.
bool HasPendingEdits(const QObject *within = nullptr);
// Stores the typed text of every panel (inside `within`, when given); false as soon as one value
// was refused.
bool CommitPendingEdits(const QObject *within = nullptr);
// The same for the cells only (inside `within`, when given): what leaving them would store, the
// edits a panel holds until it is saved left alone.
bool CommitTypedCells(const QObject *within = nullptr);
// The typed text of a panel changed: the main window asks its enabling rules again (Save is on
// while a panel holds typed text).
void PendingEditsChanged();

} // namespace Mavorin::Designtime
