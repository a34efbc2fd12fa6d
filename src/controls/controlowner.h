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

// What one edit of a control changed.
struct TControlChange {
  enum class TKind {
    Property,   // a published property: Name holds its name ("Text", "Name", "Locked", the
                // event code "EventOnClick", a style "NormalStyle"/"HoverStyle"/"FocusStyle",
                // a plug-in component property or "EventOn" + a component event)
    Geometry,   // Top, Left, Width and/or Height; Name is empty
    Translation // a stored translation: Name holds the key, Language the language code
  };
  TKind Kind = TKind::Property;
  QString Name;
  QString Language;

  static TControlChange Property(const QString &name) { return {TKind::Property, name, {}}; }
  static TControlChange Geometry() { return {TKind::Geometry, {}, {}}; }
  static TControlChange Translation(const QString &language, const QString &key) {
    return {TKind::Translation, key, language};
  }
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
};

} // namespace Mavorin::Designtime
