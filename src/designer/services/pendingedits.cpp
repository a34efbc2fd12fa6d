#include "designer/services/pendingedits.h"

#include "designer/services/ideservices.h"

#include <QObject>
#include <algorithm>
#include <vector>

namespace Mavorin::Designtime {

namespace {

// The panels listed now, in the order they were made.
std::vector<TPendingEdits *> &Listed() {
  static std::vector<TPendingEdits *> listed;
  return listed;
}

} // namespace

TPendingEdits::TPendingEdits(QObject *panel, std::function<bool()> pending,
                             std::function<bool()> commit, TKind kind)
    : panel_(panel), pending_(std::move(pending)), commit_(std::move(commit)), kind_(kind) {
  Listed().push_back(this);
}

TPendingEdits::~TPendingEdits() {
  std::vector<TPendingEdits *> &listed = Listed();
  listed.erase(std::remove(listed.begin(), listed.end(), this), listed.end());
}

bool TPendingEdits::Inside(const QObject *within) const {
  if (!within)
    return true;
  for (const QObject *object = panel_; object; object = object->parent())
    if (object == within)
      return true;
  return false;
}

bool HasPendingEdits(const QObject *within) {
  return std::any_of(Listed().begin(), Listed().end(), [within](const TPendingEdits *edits) {
    return edits->panel_ && edits->Inside(within) && edits->pending_();
  });
}

bool TPendingEdits::CommitListed(const QObject *within, bool cellsOnly) {
  // A store may make or free panels (a renamed view): the list is taken as it is now, and a panel
  // gone meanwhile is left out.
  const std::vector<TPendingEdits *> listed = Listed();
  for (TPendingEdits *edits : listed) {
    const std::vector<TPendingEdits *> &now = Listed();
    if (std::find(now.begin(), now.end(), edits) == now.end() || !edits->panel_ ||
        (cellsOnly && edits->kind_ != TKind::Cell) || !edits->Inside(within) ||
        !edits->pending_())
      continue;
    if (!edits->commit_())
      return false;
  }
  return true;
}

bool CommitPendingEdits(const QObject *within) { return TPendingEdits::CommitListed(within, false); }

bool CommitTypedCells(const QObject *within) { return TPendingEdits::CommitListed(within, true); }

void PendingEditsChanged() { MainHost().RequestUpdateActions(); }

} // namespace Mavorin::Designtime
