/*
 * Implements the view's name scope, the generator of new control names, the undo list of deleted
 * selections and the tab-order list. TNameScope keeps its entries in a vector and a hash from
 * lower-case name to vector position. Remove blanks entries in place, and Reserve inserts at the
 * front, so the hash is rebuilt whenever positions shift. TControlNames::Next advances a per-kind
 * counter until the candidate is free in the scope, allowed where the view places controls and
 * clear of the app, and GetNewNameByRole routes a role to its kind's generator.
 */
#include "controls/controlnames.h"

#include "controls/controlowner.h"

#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/translate.h"

#include <algorithm>

namespace Mavorin::Designtime {

namespace Roles = Shared::Roles;

// ---- name scope ---------------------------------------------------------------------------

bool TNameScope::IsValidIdentifier(const QString &name) {
  return Shared::TStrUtils::IsIdentifier(name);
}

void TNameScope::Check(const QString &name, const TDesignControl *self) const {
  if (!IsValidIdentifier(name))
    throw EComponentError(mvr::format(Shared::Tr("'%s' is not a valid component name"), name));
  // The lookup is by lower-case name, so "Button1" and "button1" hold the same slot.
  const auto it = index_.constFind(name.toLower());
  if (it == index_.constEnd())
    return;
  const Entry &holder = entries_[size_t(*it)];
  // Lets a control change only the letter case of its own name: renaming button1 to Button1 finds
  // itself as holder and passes.
  if (self && holder.Control == self)
    return;
  throw EComponentError(mvr::format(Shared::Tr("A component named %s already exists"), name));
}

void TNameScope::Rename(TDesignControl *control, const QString &oldName, const QString &newName) {
  // Check throws before anything is touched, so a refused rename leaves the old entry and index as
  // they were.
  Check(newName, control);
  Remove(control, oldName);
  // The new name goes to the end, so Names lists controls in the order they were last named.
  entries_.push_back({newName, control});
  index_.insert(newName.toLower(), int(entries_.size()) - 1);
}

void TNameScope::Remove(TDesignControl *control, const QString &name) {
  if (name.isEmpty())
    return;
  const auto it = index_.constFind(name.toLower());
  // Only the holder may free a name; reserved entries carry a null control, so Remove never frees
  // them.
  if (it == index_.constEnd() || entries_[size_t(*it)].Control != control || !control)
    return;
  // The entry is left empty and skipped; the list is compacted once half of it is empty, so
  // that removing every control of a large view (closing it) stays linear.
  entries_[size_t(*it)] = Entry{};
  index_.erase(it);
  // removed_ counts blanks since the last Rebuild. With 10 entries, the 6th blank (6 > 5) triggers
  // compaction, and Rebuild resets the count to 0.
  if (++removed_ > entries_.size() / 2) {
    std::erase_if(entries_, [](const Entry &e) { return e.Name.isEmpty(); });
    Rebuild();
  }
}

void TNameScope::Reserve(const QString &name) {
  if (name.isEmpty() || Contains(name))
    return;
  // Inserting at the front shifts every position, so blanks are dropped and the whole index is
  // rebuilt. This is also why reserved names come first in Names.
  entries_.insert(entries_.begin(), Entry{name, nullptr});
  std::erase_if(entries_, [](const Entry &e) { return e.Name.isEmpty(); });
  Rebuild();
}

bool TNameScope::Contains(const QString &name) const {
  return index_.contains(name.toLower());
}

TDesignControl *TNameScope::Find(const QString &name) const {
  const auto it = index_.constFind(name.toLower());
  // A reserved name is found in the index but holds no control, so Contains is true while Find
  // returns nullptr.
  return it == index_.constEnd() ? nullptr : entries_[size_t(*it)].Control;
}

QStringList TNameScope::Names() const {
  QStringList names;
  for (const Entry &e : entries_)
    if (!e.Name.isEmpty())
      names << e.Name;
  return names;
}

void TNameScope::Rebuild() {
  removed_ = 0;
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i)
    index_.insert(entries_[i].Name.toLower(), int(i));
}

// ---- new names ----------------------------------------------------------------------------

QString TControlNames::Next(int &counter, const QString &prefix) {
  // For a reserved prefix, the reserved-name test below is skipped, so the loop still ends at the
  // first name not in use; setting that name may then be refused.
  const bool reservedPrefix = Shared::TStrUtils::IsReservedPrefix(prefix, place_);
  QString name;
  do {
    // The counter is the kind's member and keeps every skipped number. With label1 and label2 in
    // use and the counter at 0, the result is label3 and the counter stays 3, so the next call
    // starts at label4.
    ++counter;
    name = prefix + QString::number(counter);
  } while ((scope_ && scope_->Contains(name)) ||
           (!reservedPrefix && Shared::TStrUtils::IsReservedName(name, place_)) ||
           (owner_ && owner_->CollidesWithApp(name)));
  return name;
}

QString TControlNames::GetNewHtmlName() {
  return Next(FHtmlCount, "html");
}
QString TControlNames::GetNewHttpClientName() {
  return Next(FHttpClientCount, "http");
}
QString TControlNames::GetNewIFrameName() {
  return Next(FIFrameCount, "iframe");
}
QString TControlNames::GetNewImageName() {
  return Next(FImageCount, "image");
}
QString TControlNames::GetNewImagePushName() {
  return Next(FImagePushCount, "imgpush");
}
QString TControlNames::GetNewLabelName() {
  return Next(FLabelCount, "label");
}
QString TControlNames::GetNewNavbarName() {
  return Next(FNavbarCount, "navbar");
}
QString TControlNames::GetNewFigureName() {
  return Next(FFigureCount, "figure");
}
QString TControlNames::GetNewContainerName() {
  return Next(FContainerCount, "container");
}
QString TControlNames::GetNewFileInputName() {
  return Next(FFileInputCount, "file");
}
QString TControlNames::GetNewFrameName() {
  return Next(FFrameCount, "frame");
}
QString TControlNames::GetNewPluginControlName(const QString &name) {
  return Next(FPluginControlCount, name);
}
QString TControlNames::GetNewProgressName() {
  return Next(FProgressCount, "progress");
}
QString TControlNames::GetNewPushButtonName() {
  return Next(FPushButtonCount, "button");
}
QString TControlNames::GetNewRadioInputName() {
  return Next(FRadioInputCount, "radio");
}
QString TControlNames::GetNewRangeInputName() {
  return Next(FRangeInputCount, "range");
}
QString TControlNames::GetNewTimerName() {
  return Next(FTimerCount, "timer");
}
QString TControlNames::GetNewWebsocketName() {
  return Next(FWebsocketInputCount, "websocket");
}
QString TControlNames::GetNewSelectInputName() {
  return Next(FSelectInputCount, "select");
}
QString TControlNames::GetNewSwitchInputName() {
  return Next(FSwitchInputCount, "switch");
}
QString TControlNames::GetNewVideoPlayerName() {
  return Next(FVideoPlayerCount, "video");
}
QString TControlNames::GetNewAudioPlayerName() {
  return Next(FAudioPlayerCount, "audio");
}
QString TControlNames::GetNewCarouselName() {
  return Next(FCarouselCount, "carousel");
}
QString TControlNames::GetNewCheckboxInputName() {
  return Next(FCheckboxInputCount, "checkbox");
}
QString TControlNames::GetNewTableName() {
  return Next(FTableCount, "table");
}
QString TControlNames::GetNewTextareaInputName() {
  return Next(FTextareaInputCount, "textarea");
}
QString TControlNames::GetNewTextInputName() {
  return Next(FTextInputCount, "input");
}
QString TControlNames::GetNewDesignerCommentName() {
  return Next(FDesignerCommentCount, "comment");
}
QString TControlNames::GetNewDropdownName() {
  return Next(FDropdownCount, "dropdown");
}

QString TControlNames::GetNewNameByRole(int role, const QString &pluginInsertName) {
  // Every text-input role is caught before the switch and shares the "input" prefix and counter.
  if (Shared::TControlTypes::IsTextInputControl(role))
    return GetNewTextInputName();
  switch (role) {
  case Roles::Container:
    return GetNewContainerName();
  case Roles::Frame:
    return GetNewFrameName();
  case Roles::Html:
    return GetNewHtmlName();
  case Roles::Progress:
    return GetNewProgressName();
  case Roles::IFrame:
    return GetNewIFrameName();
  case Roles::Table:
    return GetNewTableName();
  case Roles::Image:
    return GetNewImageName();
  case Roles::Figure:
    return GetNewFigureName();
  case Roles::Carousel:
    return GetNewCarouselName();
  case Roles::Label:
    return GetNewLabelName();
  case Roles::Navbar:
    return GetNewNavbarName();
  case Roles::VideoPlayer:
    return GetNewVideoPlayerName();
  case Roles::AudioPlayer:
    return GetNewAudioPlayerName();
  case Roles::Push:
    return GetNewPushButtonName();
  case Roles::Dropdown:
    return GetNewDropdownName();
  case Roles::ImagePush:
    return GetNewImagePushName();
  case Roles::File:
    return GetNewFileInputName();
  case Roles::Select:
  // Select and MultiSelect share one prefix and counter.
  case Roles::MultiSelect:
    return GetNewSelectInputName();
  case Roles::Textarea:
    return GetNewTextareaInputName();
  case Roles::Checkbox:
    return GetNewCheckboxInputName();
  case Roles::Switch:
    return GetNewSwitchInputName();
  case Roles::Range:
    return GetNewRangeInputName();
  case Roles::Radio:
    return GetNewRadioInputName();
  case Roles::Http:
    return GetNewHttpClientName();
  case Roles::Timer:
    return GetNewTimerName();
  case Roles::Websocket:
    return GetNewWebsocketName();
  case Roles::Comment:
    return GetNewDesignerCommentName();
  case Roles::PluginVisual:
  case Roles::PluginNonVisual:
    return GetNewPluginControlName(pluginInsertName);
  // An unknown role advances no counter.
  default:
    return QString();
  }
}

// ---- undo list ----------------------------------------------------------------------------

void TControlsUndoList::AddHistory(const QString &itemData,
                                   std::vector<TUndoIdentity> identities) {
  // The newest item goes to the front, so GetUndo and RemoveUndo work on index 0.
  history_.insert(history_.begin(), std::make_unique<TUndoItem>(itemData, std::move(identities)));
}

bool TControlsUndoList::GetUndo(TUndoItem *&item) const {
  if (history_.empty())
    return false;
  // The item stays owned by the list; the pointer is valid until RemoveUndo frees it.
  item = history_.front().get();
  return true;
}

void TControlsUndoList::RemoveUndo() {
  if (!history_.empty())
    history_.erase(history_.begin());
}

// ---- tab order ----------------------------------------------------------------------------

void TTabIndexedControls::Add(const QString &controlName, qint64 tabIndex, int controlRole) {
  std::pair<QString, TTabIndexedItemData> item{controlName, {tabIndex, controlRole}};
  if (!Sorted) {
    items_.push_back(std::move(item));
    return;
  }
  // upper_bound with a case-insensitive name compare keeps the list ordered, and equal names stay
  // in the order they were added.
  auto pos = std::upper_bound(items_.begin(), items_.end(), item, [](const auto &a, const auto &b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  items_.insert(pos, std::move(item));
}

QStringList TTabIndexedControls::Names() const {
  QStringList names;
  for (const auto &item : items_)
    names << item.first;
  return names;
}

void TTabIndexedControls::Sort() {
  // A Sorted list is ordered by name and stays so; fewer than two items need no work.
  if (Sorted || items_.size() < 2)
    return;
  // stable_sort keeps controls with equal tab indexes in the order they were added.
  std::stable_sort(items_.begin(), items_.end(), [](const auto &a, const auto &b) {
    return a.second.TabIndex < b.second.TabIndex;
  });
}

} // namespace Mavorin::Designtime
