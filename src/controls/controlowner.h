#pragma once
// What a control needs of the view it sits in. The view (the designer's view document, or the
// project reader's view model) implements it; controls never reach a global "current app".
// The owner must outlive its controls (a control leaves the name scope when destroyed).
#include "shared/strutils.h"

#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

class TDesignControl;
class TNameScope;

// What one edit changed: of a control (announced to its owner), or of a view's or an app's own
// properties and data (announced by the IDE's documents with the same type).
struct TControlChange {
  enum class TKind {
    Property,    // a published property: Name holds its name ("Text", "Name", "Locked", the
                 // event code "EventOnClick", a style "NormalStyle"/"HoverStyle"/"FocusStyle",
                 // a plug-in component property or "EventOn" + a component event); a rename
                 // ("Name") carries the name before it in OldName
    Geometry,    // Top, Left, Width and/or Height; Name is empty
    Translation, // a stored translation: Name holds the key, Language the language code
    Data         // app data that is no table property: Name holds the part ("Functions",
                 // "Resources", "Files", "Translations", "Options"), Item what changed in it
                 // (a function or resource name, an option group; empty: the part as a whole),
                 // Language the language whose texts changed (a translation language's code;
                 // empty: none, or every one for a resource) and OldName the item's or the
                 // language's name before a rename
  };
  TKind Kind = TKind::Property;
  QString Name;
  QString Language;
  QString OldName;
  QString Item;

  static TControlChange Property(const QString &name) {
    return {TKind::Property, name, {}, {}, {}};
  }
  static TControlChange Rename(const QString &oldName) {
    return {TKind::Property, QStringLiteral("Name"), {}, oldName, {}};
  }
  static TControlChange Geometry() { return {TKind::Geometry, {}, {}, {}, {}}; }
  static TControlChange Translation(const QString &language, const QString &key) {
    return {TKind::Translation, key, language, {}, {}};
  }
  static TControlChange Data(const QString &part, const QString &item = {},
                             const QString &language = {}, const QString &oldName = {}) {
    return {TKind::Data, part, language, oldName, item};
  }
  bool IsRename() const { return Kind == TKind::Property && Name == QLatin1String("Name"); }
  bool operator==(const TControlChange &) const = default;
};

class IControlOwner {
public:
  virtual ~IControlOwner() = default;

  // The names of the view: every control name of the view is checked against it (identifier,
  // unique without regard to case). nullptr: only the identifier rule applies.
  virtual TNameScope *NameScope() = 0;

  // Where the view's control names become JavaScript names: the controls of a view, of a
  // dialog or of a frame (the reserved names differ).
  virtual Shared::TNamePlace ControlNamePlace() const { return Shared::TNamePlace::ViewControl; }

  // True when a control named `name` would collide with a part of the app outside the view:
  // on a view or dialog page, the name of one of the app's dialogs (the dialog's element id
  // would then be the control's, and the dialog would never open).
  virtual bool CollidesWithApp(const QString &) const { return false; }

  // True when a control of kind `role` may not be named `name` on this view: a reserved name
  // where the view places its controls, or a name that collides with the app.
  bool IsReservedControlName(const QString &name, int role) const {
    return Shared::TStrUtils::IsReservedControlName(name, ControlNamePlace(), role) ||
           CollidesWithApp(name);
  }

  // True when the app that owns the view has a translation language with exactly this code;
  // controls write translations only for such languages.
  virtual bool TranslationLanguageExists(const QString &code) const = 0;

  // The app's project folder (ending with '/'), empty while the app has never been saved.
  // Image properties hold paths relative to it.
  virtual QString ProjectFolder() const = 0;

  // Prefix of the completion entries of the view's controls: "views.<name>",
  // "dialogs.<name>" or "frames.<name>".
  virtual QString CodeCompletionPrefix() const = 0;

  // The app's image files, one path per entry as stored (relative to the project folder or
  // absolute); a picture "app/images/<file name>" shows the entry with that file name.
  virtual QStringList ImagesFiles() const { return {}; }

  // Every edit of a control arrives here once, after the control (its preview included) has
  // taken it: through the property table (any property, event code), geometry, Locked, a value
  // list set directly, a style, a translation, a plug-in property or event. Setting a value
  // equal to the current one sends nothing; neither does reading a control from XML nor making
  // it. The designer's repaint, the modified flag, the cache deletions and the inspectors
  // listen here.
  virtual void ControlChanged(TDesignControl &control, const TControlChange &change) {
    (void)control;
    (void)change;
  }

  // The structure of the view, each edit announced once by the list that changed (the view's or
  // a container's): a control placed (after it is in place), a control about to leave (before;
  // it takes everything nested in it along), the z-order of the children of `parent` changed
  // (after; nullptr: the view's own controls; moving a control to the place it has announces
  // nothing).
  virtual void ControlAdded(TDesignControl &control) { (void)control; }
  virtual void ControlAboutToBeRemoved(TDesignControl &control) { (void)control; }
  virtual void ControlsReordered(TDesignControl *parent) { (void)parent; }
};

} // namespace Mavorin::Designtime
