#pragma once
// What a control needs of the view it sits in. The view (the designer's view document, or the
// project reader's view model) implements it; controls never reach a global "current app".
// The owner must outlive its controls (a control leaves the name scope when destroyed).
#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

class TDesignControl;
class TNameScope;

class IControlOwner {
public:
  virtual ~IControlOwner() = default;

  // The names of the view: every control name of the view is checked against it (identifier,
  // unique without regard to case). nullptr: only the identifier rule applies.
  virtual TNameScope *NameScope() = 0;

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

  // A control's preview changed (RenderHtml) or the view's selection frame needs repainting.
  virtual void ControlChanged(TDesignControl &control) { (void)control; }
};

} // namespace Mavorin::Designtime
