#pragma once
// Names in a view: the name scope (identifier rule and case-insensitive uniqueness), new control
// names per kind, the undo list of deleted controls and the tab-order list.
#include "controls/properties.h"
#include "shared/strutils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Mavorin::Designtime {

class TDesignControl;
class IControlOwner;

// Raised for a name that is no identifier or that the view holds already.
class EComponentError : public EControlError {
public:
  using EControlError::EControlError;
};

// The names of one view. Controls enter it when named and leave it when renamed or destroyed;
// the view may reserve names of its own (its design panel). Names compare without regard to
// letter case.
class TNameScope {
public:
  // Not empty; a letter or "_" first; then letters, decimal digits or "_".
  static bool IsValidIdentifier(const QString &name);

  // Throws EComponentError when `name` is no identifier ("'%s' is not a valid component name")
  // or belongs to another owner ("A component named %s already exists"). `self` may keep its
  // own name in another letter case.
  void Check(const QString &name, const TDesignControl *self = nullptr) const;
  // Check, then move `control` from `oldName` (may be empty) to `newName`.
  void Rename(TDesignControl *control, const QString &oldName, const QString &newName);
  // Removes a control's entry (when it is the holder of `name`).
  void Remove(TDesignControl *control, const QString &name);
  // A name held by the view itself (not a control).
  void Reserve(const QString &name);

  bool Contains(const QString &name) const;
  // The control holding `name` (any case), nullptr when none or a reserved name.
  TDesignControl *Find(const QString &name) const;
  // Every name in the scope, reserved ones first, then controls in naming order.
  QStringList Names() const;

private:
  struct Entry {
    QString Name;
    TDesignControl *Control = nullptr;
  };
  std::vector<Entry> entries_;
  QHash<QString, int> index_; // lower-case name -> entries_ index
  size_t removed_ = 0;        // entries left empty by Remove
  void Rebuild();
};

// New names of controls: the kind's prefix and the kind's counter, skipping names in use and
// names reserved where the view places its controls. A prefix no number frees (a plug-in's
// insert name "_cam" on a page) gives its next name as it is: the rename refuses it.
class TControlNames {
public:
  // Names in use are those of `scope` (the view's names); `place` is where the view's control
  // names become JavaScript names.
  explicit TControlNames(const TNameScope *scope = nullptr,
                         Shared::TNamePlace place = Shared::TNamePlace::ViewControl)
      : scope_(scope), place_(place) {}
  // The view the names are for: names that collide with its app are skipped too.
  void SetOwner(const IControlOwner *owner) { owner_ = owner; }

  QString GetNewHtmlName();
  QString GetNewHttpClientName();
  QString GetNewIFrameName();
  QString GetNewImageName();
  QString GetNewImagePushName();
  QString GetNewLabelName();
  QString GetNewNavbarName();
  QString GetNewFigureName();
  QString GetNewContainerName();
  QString GetNewFileInputName();
  QString GetNewFrameName();
  QString GetNewPluginControlName(const QString &name);
  QString GetNewProgressName();
  QString GetNewPushButtonName();
  QString GetNewRadioInputName();
  QString GetNewRangeInputName();
  QString GetNewTimerName();
  QString GetNewWebsocketName();
  QString GetNewSelectInputName();
  QString GetNewSwitchInputName();
  QString GetNewVideoPlayerName();
  QString GetNewAudioPlayerName();
  QString GetNewCarouselName();
  QString GetNewCheckboxInputName();
  QString GetNewTableName();
  QString GetNewTextareaInputName();
  QString GetNewTextInputName();
  QString GetNewDesignerCommentName();
  QString GetNewDropdownName();
  // The operation of a built-in role (plug-in roles take the component's insert name); empty
  // for an unknown role.
  QString GetNewNameByRole(int role, const QString &pluginInsertName = QString());

private:
  QString Next(int &counter, const QString &prefix);
  const TNameScope *scope_;
  Shared::TNamePlace place_;
  const IControlOwner *owner_ = nullptr;
  int FHtmlCount = 0, FHttpClientCount = 0, FIFrameCount = 0, FImageCount = 0, FImagePushCount = 0,
      FLabelCount = 0, FNavbarCount = 0, FFigureCount = 0, FContainerCount = 0, FFileInputCount = 0,
      FFrameCount = 0, FPluginControlCount = 0, FProgressCount = 0, FPushButtonCount = 0,
      FRadioInputCount = 0, FRangeInputCount = 0, FTimerCount = 0, FWebsocketInputCount = 0,
      FSelectInputCount = 0, FSwitchInputCount = 0, FVideoPlayerCount = 0, FAudioPlayerCount = 0,
      FCarouselCount = 0, FCheckboxInputCount = 0, FTableCount = 0, FTextareaInputCount = 0,
      FTextInputCount = 0, FDesignerCommentCount = 0, FDropdownCount = 0;
};

// One deleted control: which one it was (TDesignControl::Identity) and its kind.
struct TUndoIdentity {
  quint64 Identity = 0;
  int Role = 0;
  bool operator==(const TUndoIdentity &) const = default;
};

// One deleted selection: the controls as clipboard text, and who they were, in the order the
// text writes them (each control before the controls nested in it), so that the controls Undo
// makes from the text are known as the ones deleted.
class TUndoItem {
public:
  explicit TUndoItem(const QString &itemData, std::vector<TUndoIdentity> identities = {})
      : ItemData(itemData), Identities(std::move(identities)) {}
  QString ItemData;
  std::vector<TUndoIdentity> Identities;
};

// The deleted selections of a view, most recent first, without limit.
class TControlsUndoList {
public:
  void AddHistory(const QString &itemData, std::vector<TUndoIdentity> identities = {});
  bool CanUndo() const { return !history_.empty(); }
  // The most recent item without removing it; false (item untouched) when empty.
  bool GetUndo(TUndoItem *&item) const;
  // Frees the most recent item; nothing when empty.
  void RemoveUndo();
  int Count() const { return int(history_.size()); }

private:
  std::vector<std::unique_ptr<TUndoItem>> history_;
};

struct TTabIndexedItemData {
  qint64 TabIndex = 0;
  int ControlRole = 0;
};

// The list behind the tab-order dialog: control names with their tab index and role.
class TTabIndexedControls {
public:
  void Add(const QString &controlName, qint64 tabIndex, int controlRole);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  QString Name(int index) const { return items_.at(index).first; }
  const TTabIndexedItemData &Data(int index) const { return items_.at(index).second; }
  QStringList Names() const;
  // When set, the list keeps itself sorted by text and Sort does nothing.
  bool Sorted = false;
  // Ascending by tab index (signed 64-bit); nothing with fewer than two lines or when Sorted.
  void Sort();

private:
  std::vector<std::pair<QString, TTabIndexedItemData>> items_;
};

} // namespace Mavorin::Designtime
