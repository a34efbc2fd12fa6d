// The program options panel's list of browsers: filled from the settings, moved, removed, searched
// for and added.
#include "ide/programoptionsform.h"

#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace Mavorin::Ide {

using Shared::ProgramConfig;
using Shared::Tr;

namespace {

// Compares case-insensitively, so two spellings of one path that differ only in case count as the
// same browser. An empty list gives false.
bool ContainsPath(const QListWidget *list, const QString &path) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace

void TProgramOptionsDockForm::LoadBrowsers() {
  browsers_->clear();
  // A path that appears twice in the settings is listed once, with the first spelling kept.
  for (const QString &path : ProgramConfig().Debugger.Browsers.BrowsersPaths)
    if (!ContainsPath(browsers_, path))
      browsers_->addItem(path);
  UpdateBrowserButtons();
}

// Returns only entries whose file exists now, so a browser whose file is gone drops out of the
// configuration at the next store.
QStringList TProgramOptionsDockForm::ListedBrowsers() const {
  QStringList paths;
  for (int i = 0; i < browsers_->count(); ++i)
    if (QFileInfo(browsers_->item(i)->text()).isFile())
      paths << browsers_->item(i)->text();
  return paths;
}

void TProgramOptionsDockForm::UpdateBrowserButtons() {
  const int row = browsers_->currentRow();
  // A current row is not enough: its item must also be selected, so all three buttons turn off
  // when the selection is cleared.
  const bool selected = row >= 0 && browsers_->currentItem() && browsers_->currentItem()->isSelected();
  upButton_->setEnabled(selected && row > 0);
  downButton_->setEnabled(selected && row < browsers_->count() - 1);
  removeButton_->setEnabled(selected);
}

void TProgramOptionsDockForm::MoveBrowserUp() {
  const int row = browsers_->currentRow();
  if (row <= 0)
    return;
  // takeItem detaches the item and insertItem gives it back to the list, so nothing is deleted.
  // The current row then follows the moved item.
  QListWidgetItem *item = browsers_->takeItem(row);
  browsers_->insertItem(row - 1, item);
  browsers_->setCurrentRow(row - 1);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::MoveBrowserDown() {
  const int row = browsers_->currentRow();
  // No current row (-1) and the last row cannot move down. With three rows, only rows 0 and 1
  // move.
  if (row < 0 || row >= browsers_->count() - 1)
    return;
  QListWidgetItem *item = browsers_->takeItem(row);
  browsers_->insertItem(row + 1, item);
  browsers_->setCurrentRow(row + 1);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::RemoveBrowser() {
  const int row = browsers_->currentRow();
  if (row < 0)
    return;
  if (!Designtime::Confirm(Tr("Confirm you want to delete the selected browser?")))
    return;
  BrowsersHasChanged = true;
  // The text is read before the item is deleted, because the rebase below removes it by that text.
  const QString removed = browsers_->item(row)->text();
  // takeItem hands ownership to the caller, so the item is deleted here.
  delete browsers_->takeItem(row);
  // Acts at once: the removal is no unsaved change.
  RebaseSavedBrowsers([&removed](QStringList &paths) { paths.removeAll(removed); });
  // Selecting the first row keeps the buttons usable after a removal.
  if (browsers_->count() > 0)
    browsers_->setCurrentRow(0);
  // The list of the configuration follows at once, on disk too.
  QStringList paths;
  for (int i = 0; i < browsers_->count(); ++i)
    paths << browsers_->item(i)->text();
  // Every listed path is written here, including ones whose file is missing, unlike
  // ListedBrowsers.
  ProgramConfig().Debugger.Browsers.BrowsersPaths = paths;
  ProgramConfig().SaveConfig();
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::SearchBrowsers() {
  // After a successful search the configuration's paths are read again. Only those not yet listed
  // are appended and remembered.
  if (ProgramConfig().SearchBrowsers()) {
    QStringList found;
    for (const QString &path : ProgramConfig().Debugger.Browsers.BrowsersPaths)
      if (!ContainsPath(browsers_, path)) {
        browsers_->addItem(path);
        found << path;
      }
    // The configuration holds them at once: they are no unsaved change.
    RebaseSavedBrowsers([&found](QStringList &paths) { paths += found; });
    BrowsersHasChanged = true;
    UpdateBrowserButtons();
    // The message depends only on the search's result, not on how many paths were new to the list.
    Designtime::ShowMessage(Tr("Hurray! Quenlix Mavorin found one or more new browsers!"));
  } else {
    Designtime::ShowMessage(
        Tr("Quenlix Mavorin cannot found new browsers... Please, feel free to manually add them!"));
  }
}

void TProgramOptionsDockForm::AddBrowser() {
  const QString path = Designtime::FileDialogs().GetOpenFileName(Tr("Add new browser"), QString(),
                                                                 QString(), Tr("Choose"));
  // A cancelled dialog gives an empty path, and an already listed path is ignored. An added
  // browser remains an unsaved change until the options are saved.
  if (path.isEmpty() || ContainsPath(browsers_, path))
    return;
  browsers_->addItem(path);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

} // namespace Mavorin::Ide
