#pragma once
// The user functions panel: the app's functions listed with a filter, the selected one's body in
// the code editor with the app's completion, its description and its typed, described arguments,
// and the commands that create, rename and remove functions and arguments. Every edit goes
// through the app document's EditAppData and drops the function's cached code. The code editor
// holds the shown function (TBoundText): code another editor stores there is shown at once.
#include "designer/apppanels/apppanelparts.h"
#include "designer/documents/boundtext.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace Mavorin::Designtime {

class TCommandActions;

class TAppModule;
class TCodeEditorForm;
class TAppFunctionDefinition;

// Asks for a function name; OK refuses a name some function of the app has already (exact
// comparison).
class TNewAppFunctionForm : public TIdentifierDialog {
  Q_OBJECT
public:
  explicit TNewAppFunctionForm(TAppModule *app, QWidget *parent = nullptr);
  QLineEdit *const &FunctionNameEdit = NameEdit;

protected:
  void OkClicked() override;

private:
  QPointer<TAppModule> app_;
};

// One argument: its name, description and type; OK needs an identifier, a description and a type.
class TFunctionArgumentsForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TFunctionArgumentsForm(QWidget *parent = nullptr);
  QLineEdit *ArgumentNameEdit = nullptr;
  QLineEdit *ArgumentDescEdit = nullptr;
  QComboBox *ArgumentTypeComboBox = nullptr;

protected:
  // Refuses a name the function's code cannot take as an argument.
  void OkClicked() override;

private:
  void UpdateOk();
};

class TAppFunctionsDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppFunctionsDockForm(TAppModule &app, QWidget *parent = nullptr);

  // The app's panel, made inside its document panel on first use, shown as a tab.
  static TAppFunctionsDockForm *ShowFor(TAppModule &app);
  static TAppFunctionsDockForm *Of(const TAppModule &app);

  QPointer<TAppModule> AppModuleRef;
  QLineEdit *FilterEdit = nullptr;
  QListWidget *FunctionsListBox = nullptr;
  TCodeEditorForm *CodeEditor = nullptr;
  QPlainTextEdit *FunctionDescriptionMemo = nullptr;
  QTreeWidget *ArgumentsListView = nullptr;
  QAction *NewFunctionAction = nullptr;
  QAction *EditFunctionNameAction = nullptr;
  QAction *RemoveFunctionAction = nullptr;
  QAction *NewArgumentAction = nullptr;
  QAction *EditArgumentNameAction = nullptr;
  QAction *RemoveArgumentAction = nullptr;
  QAction *MoveArgUpAction = nullptr;
  QAction *MoveArgDownAction = nullptr;

  // Fills the list again from the app's functions and the filter; selects the first.
  void UpdateFunctionsList();
  // Gives the editor the app's current completion lists.
  void ResetCodeCompletion();
  QString SelectedName() const;
  void NewFunction();
  void RenameFunction();
  void RemoveFunction();
  void NewArgument();
  void EditArgument();
  void RemoveArgument();
  void MoveArgument(int direction);

protected:
  void showEvent(QShowEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;

private:
  TAppFunctionDefinition *Selected() const;
  void ShowSelected();
  void FillArguments(const TAppFunctionDefinition *function);
  void RebuildArguments();
  void BodyChanged();
  void DescriptionChanged();
  void UpdateActions();
  // Runs an edit of the function `name` (renamed from `oldName`) through the app document, which
  // announces it; what it makes stale follows from the announcement.
  void Edit(const std::function<bool()> &edit, const QString &name, const QString &oldName = {});
  TFilteredNameList *names_ = nullptr;
  TCommandActions *commands_ = nullptr;
  bool showing_ = false;
  // The code of the function shown.
  TBoundText code_;
};

} // namespace Mavorin::Designtime
