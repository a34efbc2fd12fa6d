#pragma once
// The app resources panel: the app's named JavaScript values, listed with a filter, the selected
// one's default value in a JavaScript editor, and the new, rename and remove commands. Every edit
// goes through the app document's EditAppData and drops the language caches it makes stale.
#include "designer/apppanels/apppanelparts.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QsciScintilla;
class QToolBar;

namespace Mavorin::Designtime {

class TCommandActions;

class TAppModule;

// Asks for a resource name; OK is enabled while the name is an identifier.
class TNewAppResourceForm : public TIdentifierDialog {
  Q_OBJECT
public:
  explicit TNewAppResourceForm(QWidget *parent = nullptr);
  QLineEdit *const &ResourceNameEdit = NameEdit;
};

class TAppResourcesDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppResourcesDockForm(TAppModule &app, QWidget *parent = nullptr);

  // The app's panel, made inside its document panel on first use, shown as a tab.
  static TAppResourcesDockForm *ShowFor(TAppModule &app);
  // The app's panel when it was made.
  static TAppResourcesDockForm *Of(const TAppModule &app);

  QPointer<TAppModule> AppModuleRef;
  QLineEdit *FilterEdit = nullptr;
  QListWidget *ResourcesListBox = nullptr;
  QsciScintilla *ResourceEditor = nullptr;
  QAction *NewResourceAction = nullptr;
  QAction *EditResourceNameAction = nullptr;
  QAction *RemoveResourceAction = nullptr;

  // Fills the list again with the resources whose names hold the filter; selects the first.
  void UpdateData();
  QString SelectedName() const;
  void NewResource();
  void RenameResource();
  void RemoveResource();

protected:
  void showEvent(QShowEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;

private:
  void ShowSelectedValue();
  void EditorChanged();
  void UpdateActions();
  void ApplyTheme();
  // Runs an edit of the resource `name` (renamed from `oldName`) through the app document: of
  // its default language's text, or with `everyLanguage` of the texts of every language.
  void Edit(const std::function<bool()> &edit, const QString &name, bool everyLanguage,
            const QString &oldName = {});
  TFilteredNameList *names_ = nullptr;
  TCommandActions *commands_ = nullptr;
  bool showing_ = false;
};

} // namespace Mavorin::Designtime
