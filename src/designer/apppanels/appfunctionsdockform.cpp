/*
 * The app functions panel: a filtered list of the app's user functions beside a JavaScript code
 * editor, a description memo and an arguments table for the selected function, plus the dialogs
 * that name a function and edit an argument. Commands are registered with TCommandActions together
 * with enabling predicates, which UpdateActions runs again after each command and each selection
 * change. Each change to the stored functions goes through Edit, and so through the app's
 * EditAppData. The showing_ flag is raised while the panel fills its own widgets, so that their
 * change signals are not written back into the function. Argument rows carry their index in the
 * stored list, which RebuildArguments uses to rebuild that list in row order.
 */
#include "designer/apppanels/appfunctionsdockform.h"

#include "designer/services/commandactions.h"

#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/ideservices.h"
#include "designer/services/vclutils.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;

namespace {

const char *const kPanelName = "AppFunctionsDockPanel";
const char *const kHelpTopic = "app-user-functions.html";
// DescriptionChanged cuts the description memo to this many characters.
constexpr int kMaxDescription = 1000;
constexpr int kArgumentIndexRole = Qt::UserRole; // a row's argument, by its place in the stored list

} // namespace

// ---- TNewAppFunctionForm --------------------------------------------------------------------

TNewAppFunctionForm::TNewAppFunctionForm(TAppModule *app, QWidget *parent)
    : TIdentifierDialog(
          ProgramConfig().NewAppFunctionForm.Position, QString::fromLatin1(kHelpTopic),
          Tr("Function name"),
          Tr("Take care with the name of the function: the function name must be a sequence of "
             "letters, digits, or underscores. Letters are limited to A-Z and a-z, case "
             "sensitive. The first character cannot be a digit."),
          QStringLiteral("FunctionNameEdit"), parent),
      app_(app) {
  setObjectName(QStringLiteral("NewAppFunctionForm"));
  setWindowTitle(Tr("New app function"));
}

// The dialog stays open on either warning. The reserved-name check comes first; the duplicate
// check is skipped when no app was given.
void TNewAppFunctionForm::OkClicked() {
  const QString name = NameEdit->text().trimmed();
  if (Shared::TStrUtils::IsReservedName(name, Shared::TNamePlace::Function)) {
    ShowWarning(mvr::format(Tr("\"%s\" is a reserved name."), name));
    return;
  }
  if (app_ && FindNamed(app_->AppFunctions, name)) {
    ShowWarning(Tr("There is an existing app function with the specified name"));
    return;
  }
  accept();
}

// ---- TFunctionArgumentsForm -----------------------------------------------------------------

TFunctionArgumentsForm::TFunctionArgumentsForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().FunctionArgumentsForm.Position,
                        QString::fromLatin1(kHelpTopic), parent) {
  setObjectName(QStringLiteral("FunctionArgumentsForm"));
  auto *layout = new QVBoxLayout(this);
  // Puts each caption above its field. The buddy lets the caption's mnemonic focus the field, and
  // the field takes the caption as its accessible name.
  const auto field = [&](const QString &caption, QWidget *edit, const char *name) {
    auto *label = new QLabel(caption, this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
  };
  ArgumentNameEdit = new QLineEdit(this);
  field(Tr("Argument name"), ArgumentNameEdit, "ArgumentNameEdit");
  ArgumentDescEdit = new QLineEdit(this);
  field(Tr("Argument description"), ArgumentDescEdit, "ArgumentDescEdit");
  ArgumentTypeComboBox = new QComboBox(this);
  // Editable, so the type may be any text; the five items are only suggestions, and UpdateOk asks
  // only that the text is not blank.
  ArgumentTypeComboBox->setEditable(true);
  ArgumentTypeComboBox->addItems({QStringLiteral("string"), QStringLiteral("number"),
                                  QStringLiteral("array"), QStringLiteral("object"),
                                  QStringLiteral("mixed")});
  ArgumentTypeComboBox->setCurrentIndex(0);
  field(Tr("Argument type"), ArgumentTypeComboBox, "ArgumentTypeComboBox");
  layout->addWidget(MakeTip(
      Tr("Take care with the name of the argument:  the argument name must be a sequence of "
         "letters, digits, or underscores. Letters are limited to A-Z and a-z, case sensitive. "
         "The first character cannot be a digit. The argument description is also mandatory.")));
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow(Tr("OK")));
  HelpButton->setAccessibleName(Tr("Help"));
  OkButton->setAccessibleName(Tr("OK"));
  CancelButton->setAccessibleName(Tr("Cancel"));
  connect(ArgumentNameEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(ArgumentDescEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(ArgumentTypeComboBox, &QComboBox::currentTextChanged, this, [this] { UpdateOk(); });
  // Run once here so that OK starts disabled while the fields are empty.
  UpdateOk();
}

// UpdateOk already requires an identifier, so only reserved names are refused here. Duplicate
// argument names are handled by EditArgument, not by this dialog.
void TFunctionArgumentsForm::OkClicked() {
  const QString name = ArgumentNameEdit->text().trimmed();
  if (Shared::TStrUtils::IsReservedName(name, Shared::TNamePlace::Argument)) {
    ShowWarning(mvr::format(Tr("\"%s\" is a reserved name."), name));
    return;
  }
  accept();
}

void TFunctionArgumentsForm::UpdateOk() {
  // All three texts are judged trimmed, so a name typed as " count " is checked as "count".
  OkButton->setEnabled(TStrUtils::IsIdentifier(ArgumentNameEdit->text().trimmed()) &&
                       !ArgumentDescEdit->text().trimmed().isEmpty() &&
                       !ArgumentTypeComboBox->currentText().trimmed().isEmpty());
}

// ---- TAppFunctionsDockForm ------------------------------------------------------------------

TAppFunctionsDockForm *TAppFunctionsDockForm::Of(const TAppModule &app) {
  // Finds the panel without showing it and may return null; ShowFor also refills the list and
  // focuses it.
  return AppPanelForm<TAppFunctionsDockForm>(app, kPanelName);
}

TAppFunctionsDockForm *TAppFunctionsDockForm::ShowFor(TAppModule &app) {
  TAppFunctionsDockForm *form = ShowAppPanelForm<TAppFunctionsDockForm>(app, kPanelName);
  if (form) {
    form->UpdateFunctionsList();
    form->FunctionsListBox->setFocus();
  }
  return form;
}

TAppFunctionsDockForm::TAppFunctionsDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppFunctionsDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto *bar = NewPanelToolBar(this);
  // The panel's commands are rows of the command table; the enabling rules run in UpdateActions.
  commands_ = new TCommandActions(IdeCore::TCommandContext::FunctionsPanel, this,
                                  Qt::WidgetWithChildrenShortcut);
  // The current item counts only while it is also selected, since a row can stay current after its
  // selection is cleared. The result is the row's index, or -1.
  const auto selectedArgument = [this] {
    QTreeWidgetItem *argument = ArgumentsListView->currentItem();
    return argument && argument->isSelected() ? ArgumentsListView->indexOfTopLevelItem(argument)
                                              : -1;
  };
  // True while a name is selected in the list; the function itself is found again by name when a
  // command runs.
  const auto function = [this] { return !SelectedName().isEmpty(); };
  const auto count = [this] { return ArgumentsListView->topLevelItemCount(); };
  commands_->Register(QStringLiteral("NewFunctionAction"), [this] { NewFunction(); });
  commands_->Register(QStringLiteral("EditFunctionNameAction"), [this] { RenameFunction(); },
                      function);
  commands_->Register(QStringLiteral("RemoveFunctionAction"), [this] { RemoveFunction(); },
                      function);
  commands_->Register(QStringLiteral("NewArgumentAction"), [this] { NewArgument(); }, function);
  commands_->Register(QStringLiteral("EditArgumentNameAction"), [this] { EditArgument(); },
                      [=] { return function() && selectedArgument() >= 0; });
  commands_->Register(QStringLiteral("RemoveArgumentAction"), [this] { RemoveArgument(); },
                      [=] { return selectedArgument() >= 0; });
  // With three arguments, Up is enabled for rows 1 and 2 and Down for rows 0 and 1; a single
  // argument enables neither.
  commands_->Register(QStringLiteral("MoveArgUpAction"), [this] { MoveArgument(-1); },
                      [=] { return selectedArgument() > 0 && count() >= 2; });
  commands_->Register(QStringLiteral("MoveArgDownAction"), [this] { MoveArgument(1); }, [=] {
    const int row = selectedArgument();
    return row >= 0 && count() >= 2 && row < count() - 1;
  });
  // After any command runs, every predicate above is evaluated again.
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  // The actions exist only after registration, so they are fetched by name here.
  NewFunctionAction = commands_->Action(QStringLiteral("NewFunctionAction"));
  EditFunctionNameAction = commands_->Action(QStringLiteral("EditFunctionNameAction"));
  RemoveFunctionAction = commands_->Action(QStringLiteral("RemoveFunctionAction"));
  NewArgumentAction = commands_->Action(QStringLiteral("NewArgumentAction"));
  EditArgumentNameAction = commands_->Action(QStringLiteral("EditArgumentNameAction"));
  RemoveArgumentAction = commands_->Action(QStringLiteral("RemoveArgumentAction"));
  MoveArgUpAction = commands_->Action(QStringLiteral("MoveArgUpAction"));
  MoveArgDownAction = commands_->Action(QStringLiteral("MoveArgDownAction"));
  commands_->Fill(bar, IdeCore::TCommandBar::FunctionsToolBar);
  layout->addWidget(bar);

  auto *splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("MainSplitter"));
  layout->addWidget(splitter, 1);

  names_ = new TFilteredNameList(splitter, Tr("Write here to filter the app user functions"),
                                 QStringLiteral("FunctionsListBox"), Tr("App functions"));
  splitter->addWidget(names_->Pane);
  FilterEdit = names_->FilterEdit;
  FunctionsListBox = names_->ListBox;
  // A new filter rebuilds the list, and that selects its first row.
  connect(names_, &TFilteredNameList::filterChanged, this,
          [this] { guarded([this] { UpdateFunctionsList(); }); });
  // Ignored by ShowSelected while the panel is filling the list itself.
  connect(FunctionsListBox, &QListWidget::currentRowChanged, this,
          [this] { guarded([this] { ShowSelected(); }); });
  connect(FunctionsListBox, &QListWidget::itemDoubleClicked, this,
          [this] { guarded([this] { RenameFunction(); }); });

  auto *right = new QSplitter(Qt::Vertical, splitter);
  CodeEditor = new TCodeEditorForm(right);
  CodeEditor->setObjectName(QStringLiteral("CodeEditorForm"));
  CodeEditor->SetEditorKind(TEditorKind::ekJs);
  CodeEditor->IsFileEditor = false;
  CodeEditor->Editor()->setAccessibleName(Tr("Function code"));
  CodeEditor->OnEditorChange = [this] { guarded([this] { BodyChanged(); }); };
  CodeEditor->OnHelpKey = [] { HelpSink().ShowHelpTopic(QString::fromLatin1(kHelpTopic)); };

  auto *bottom = new QWidget(right);
  auto *grid = new QGridLayout(bottom);
  grid->setContentsMargins(2, 2, 2, 2);
  auto *descriptionLabel = new QLabel(Tr("Function description"), bottom);
  auto *argumentsLabel = new QLabel(Tr("Function arguments"), bottom);
  // The labels wrap over their fields in a narrow panel rather than widen it.
  descriptionLabel->setWordWrap(true);
  argumentsLabel->setWordWrap(true);
  FunctionDescriptionMemo = new QPlainTextEdit(bottom);
  FunctionDescriptionMemo->setObjectName(QStringLiteral("FunctionDescriptionMemo"));
  FunctionDescriptionMemo->setAccessibleName(Tr("Function description"));
  FunctionDescriptionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FunctionDescriptionMemo->setTabChangesFocus(true);
  descriptionLabel->setBuddy(FunctionDescriptionMemo);
  connect(FunctionDescriptionMemo, &QPlainTextEdit::textChanged, this,
          [this] { guarded([this] { DescriptionChanged(); }); });
  ArgumentsListView = new QTreeWidget(bottom);
  ArgumentsListView->setObjectName(QStringLiteral("ArgumentsListView"));
  ArgumentsListView->setAccessibleName(Tr("Function arguments"));
  ArgumentsListView->setRootIsDecorated(false);
  ArgumentsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ArgumentsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The column order (name, type, description) is what EditArgument and RebuildArguments read back
  // as text(0), text(1) and text(2).
  ArgumentsListView->setHeaderLabels(
      {Tr("Argument Name"), Tr("Argument Type"), Tr("Argument Description")});
  ArgumentsListView->header()->setSectionsClickable(false);
  ArgumentsListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  commands_->Fill(ArgumentsListView, IdeCore::TCommandBar::ArgumentsListMenu);
  argumentsLabel->setBuddy(ArgumentsListView);
  // Selection changes only re-enable commands; they store nothing.
  connect(ArgumentsListView, &QTreeWidget::itemSelectionChanged, this,
          [this] { UpdateActions(); });
  connect(ArgumentsListView, &QTreeWidget::itemDoubleClicked, this,
          [this] { guarded([this] { EditArgument(); }); });
  FunctionsListBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  commands_->Fill(FunctionsListBox, IdeCore::TCommandBar::FunctionsListMenu);
  grid->addWidget(descriptionLabel, 0, 0);
  grid->addWidget(argumentsLabel, 0, 1);
  grid->addWidget(FunctionDescriptionMemo, 1, 0);
  grid->addWidget(ArgumentsListView, 1, 1);
  // Arguments get twice the width of the description, and the code editor three times the height
  // of the bottom row.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 2);
  right->setStretchFactor(0, 3);
  right->setStretchFactor(1, 1);
  splitter->setStretchFactor(1, 1);

  // Code stored into the shown function elsewhere (the app search's result editor) is shown; a
  // function removed leaves the list.
  connect(&code_, &TBoundText::changedElsewhere, this,
          [this] { CodeEditor->TakeText(code_.Take()); });
  // A removed function drops out of the refilled list, and the first remaining row is shown.
  connect(&code_, &TBoundText::gone, this, [this] { guarded([this] { UpdateFunctionsList(); }); });

  // The completion lists follow the app each time the panel's tab is entered.
  if (TAppDockHost *host = app.DockForm())
    if (QTabWidget *site = host->AppDockSite())
      connect(site, &QTabWidget::currentChanged, this, [this, site] {
        // Runs only when the newly current tab page holds this panel.
        if (site->currentWidget() && site->currentWidget() == parentWidget())
          guarded([this] { ResetCodeCompletion(); });
      });
  // Sets the commands' first state, with nothing selected yet.
  UpdateActions();
}

// Refills on each show, so edits made while the panel was hidden are listed.
void TAppFunctionsDockForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  guarded([this] { UpdateFunctionsList(); });
}

// The help key opens this panel's topic; every other key goes on to QWidget.
void TAppFunctionsDockForm::keyReleaseEvent(QKeyEvent *event) {
  if (TCommandActions::IsHelpKey(*event)) {
    guarded([] { HelpSink().ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TAppFunctionsDockForm::ResetCodeCompletion() {
  if (!AppModuleRef)
    return;
  // Gathered when the completion is first asked for: entering the panel stays quick in an app
  // of many controls.
  CodeEditor->PrepareJavascriptAutoCompletionLater(AppModuleRef->CodeCompletionWhenAsked());
}

QString TAppFunctionsDockForm::SelectedName() const { return names_->SelectedName(); }

// Looks the function up by name on each call, so it is null when the app is gone, nothing is
// selected, or the name is no longer stored. Callers fetch it again after a modal dialog rather
// than keeping the pointer.
TAppFunctionDefinition *TAppFunctionsDockForm::Selected() const {
  const QString name = SelectedName();
  return AppModuleRef && !name.isEmpty() ? FindNamed(AppModuleRef->AppFunctions, name) : nullptr;
}

// The filter keeps functions whose lower-cased name contains it; "load" matches "OnLoadData". The
// refill runs quietly, and the explicit ShowSelected at the end also covers an empty list, where
// no row change is signalled and the editor must be unbound and cleared.
void TAppFunctionsDockForm::UpdateFunctionsList() {
  if (!AppModuleRef)
    return;
  const QString filter = names_->Filter();
  {
    const QScopedValueRollback<bool> quiet(showing_, true);
    FunctionsListBox->clear();
    for (const auto &function : AppModuleRef->AppFunctions)
      if (filter.isEmpty() || function->Name.toLower().contains(filter))
        FunctionsListBox->addItem(function->Name);
  }
  if (FunctionsListBox->count() > 0)
    FunctionsListBox->setCurrentRow(0);
  ShowSelected();
}

void TAppFunctionsDockForm::ShowSelected() {
  // Stops re-entry through currentRowChanged while the list or the widgets are being filled.
  if (showing_)
    return;
  const TAppFunctionDefinition *function = Selected();
  // Raised only after Selected() has run. While it is up, the code, memo and table updates below
  // do not trigger BodyChanged or DescriptionChanged.
  const QScopedValueRollback<bool> quiet(showing_, true);
  if (function)
    code_.BindFunction(*AppModuleRef, *function);
  else
    code_.Unbind();
  // The editor shows whatever code_ now holds for the bound function, or its text after Unbind.
  CodeEditor->SetTextSilently(code_.Take());
  // Without a function there is nowhere to store what would be typed.
  CodeEditor->SetReadOnly(!function);
  FunctionDescriptionMemo->setPlainText(function ? function->Description : QString());
  FunctionDescriptionMemo->setReadOnly(!function);
  FillArguments(function);
  UpdateActions();
}

// Each row stores the index of its argument in function->Arguments, which RebuildArguments relies
// on. A null function leaves the table empty.
void TAppFunctionsDockForm::FillArguments(const TAppFunctionDefinition *function) {
  ArgumentsListView->clear();
  if (!function)
    return;
  int index = 0;
  for (const auto &argument : function->Arguments) {
    auto *row = new QTreeWidgetItem(ArgumentsListView,
                                    {argument->Name, argument->AType, argument->Description});
    row->setData(0, kArgumentIndexRole, index++);
  }
}

void TAppFunctionsDockForm::UpdateActions() { commands_->Update(); }

// Every change to the stored functions comes here. The lambda returns whether anything changed
// (RemoveFunction passes on RemoveLastNamed's result), and only a rename passes the old name
// along.
void TAppFunctionsDockForm::Edit(const std::function<bool()> &edit, const QString &name,
                                 const QString &oldName) {
  AppModuleRef->EditAppData({TAppDataPart::Functions, name, {}, oldName}, edit);
}

void TAppFunctionsDockForm::BodyChanged() {
  // Into the function shown, whatever it is called now.
  if (!showing_)
    code_.Write(CodeEditor->StoredText());
}

// The cap runs before the store. Pasting 1,200 characters keeps the first 1,000 and puts the
// cursor at position 1,000; the raised flag stops the shortened text from running this handler
// again.
void TAppFunctionsDockForm::DescriptionChanged() {
  if (showing_)
    return;
  if (FunctionDescriptionMemo->toPlainText().size() > kMaxDescription) {
    QTextCursor cursor = FunctionDescriptionMemo->textCursor();
    const QScopedValueRollback<bool> quiet(showing_, true);
    FunctionDescriptionMemo->setPlainText(
        FunctionDescriptionMemo->toPlainText().left(kMaxDescription));
    cursor.setPosition(kMaxDescription);
    FunctionDescriptionMemo->setTextCursor(cursor);
  }
  // Typing with no function selected changes nothing stored; ShowSelected makes the memo read-only
  // in that case.
  TAppFunctionDefinition *function = Selected();
  if (!function)
    return;
  const QString text = FunctionDescriptionMemo->toPlainText();
  Edit([&] {
    function->Description = text;
    return true;
  }, function->Name);
}

void TAppFunctionsDockForm::NewFunction() {
  if (!AppModuleRef)
    return;
  TNewAppFunctionForm form(AppModuleRef, this);
  // AppModuleRef is checked again because the app can go away while the modal dialog runs.
  if (form.exec() != QDialog::Accepted || !AppModuleRef)
    return;
  const QString name = form.FunctionNameEdit->text().trimmed();
  // Clears the filter so the new function is sure to be listed and can be selected below.
  FilterEdit->clear();
  Edit([&] {
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = name;
    AppModuleRef->AppFunctions.push_back(std::move(function));
    return true;
  }, name);
  UpdateFunctionsList();
  // The function is appended at the end of the list, so it is found by its exact name and made
  // current, and that shows it.
  const QList<QListWidgetItem *> found = FunctionsListBox->findItems(name, Qt::MatchExactly);
  if (!found.isEmpty())
    FunctionsListBox->setCurrentItem(found.first());
}

void TAppFunctionsDockForm::RenameFunction() {
  const QString old = SelectedName();
  if (!AppModuleRef || old.isEmpty())
    return;
  // Each new dialog starts from the last typed name. The dialog's own check already refuses any
  // name FindNamed finds, including the old one, and the loop then also refuses a name matching a
  // listed name without regard to case: with "loadData" listed, typing "LoadData" warns and asks
  // again.
  QString name = old;
  for (;;) {
    TNewAppFunctionForm form(AppModuleRef, this);
    form.setWindowTitle(mvr::format(Tr("Rename \"%s\" function"), old));
    form.FunctionNameEdit->setText(name);
    if (form.exec() != QDialog::Accepted || !AppModuleRef)
      return;
    name = form.FunctionNameEdit->text().trimmed();
    bool listed = false;
    for (int i = 0; i < FunctionsListBox->count() && !listed; ++i)
      listed = FunctionsListBox->item(i)->text().compare(name, Qt::CaseInsensitive) == 0;
    if (!listed)
      break;
    ShowWarning(mvr::format(Tr("The app \"%s\" function already exists."), name));
  }
  // Found again by the old name, since the dialogs let other changes run.
  TAppFunctionDefinition *function = FindNamed(AppModuleRef->AppFunctions, old);
  if (!function)
    return;
  Edit([&] {
    function->Name = name;
    return true;
  }, name, old);
  // Renames the list entry in place, which keeps the selection; a full refill would jump to the
  // first row.
  names_->RenameCurrent(name);
}

void TAppFunctionsDockForm::RemoveFunction() {
  const QString name = SelectedName();
  if (!AppModuleRef || name.isEmpty())
    return;
  if (!Confirm(mvr::format(Tr("Do you want to remove the \"%s\" app function? This action "
                              "cannot be undo."),
                           name),
               false))
    return;
  // RemoveLastNamed removes the last stored function with that name, and its result tells Edit
  // whether anything changed.
  Edit([&] {
    return RemoveLastNamed(AppModuleRef->AppFunctions, name);
  }, name);
  // The refill then shows the first remaining function, or an empty, read-only editor.
  UpdateFunctionsList();
}

void TAppFunctionsDockForm::NewArgument() {
  TAppFunctionDefinition *function = Selected();
  if (!function)
    return;
  // Only the name is kept across the dialog; the function is found again by it afterwards.
  const QString functionName = function->Name;
  TFunctionArgumentsForm form(this);
  form.setWindowTitle(mvr::format(Tr("New \"%s\" argument"), functionName));
  if (form.exec() != QDialog::Accepted || !AppModuleRef)
    return;
  function = FindNamed(AppModuleRef->AppFunctions, functionName);
  if (!function)
    return;
  // The new argument takes the dialog's trimmed texts and goes at the end of the list.
  Edit([&] {
    auto argument = std::make_unique<TAppFunctionArgument>();
    argument->Name = form.ArgumentNameEdit->text().trimmed();
    argument->AType = form.ArgumentTypeComboBox->currentText().trimmed();
    argument->Description = form.ArgumentDescEdit->text().trimmed();
    function->Arguments.push_back(std::move(argument));
    return true;
  }, functionName);
  // Refilled rather than adding one row, so every row is numbered afresh for RebuildArguments.
  FillArguments(function);
  UpdateActions();
}

void TAppFunctionsDockForm::EditArgument() {
  QTreeWidgetItem *row = ArgumentsListView->currentItem();
  if (!Selected() || !row)
    return;
  TFunctionArgumentsForm form(this);
  form.setWindowTitle(mvr::format(Tr("Edit \"%s\" argument"), row->text(0)));
  form.ArgumentNameEdit->setText(row->text(0));
  form.ArgumentDescEdit->setText(row->text(2));
  form.ArgumentTypeComboBox->setCurrentText(row->text(1));
  // Gives up if the function is no longer selected or a different row has become current while the
  // dialog was open.
  if (form.exec() != QDialog::Accepted || !Selected() || ArgumentsListView->currentItem() != row)
    return;
  const QString name = form.ArgumentNameEdit->text().trimmed();
  // The check is exact and includes the row's own name, so an unchanged name passes through. A
  // name used by another argument is quietly not applied, though the type and description still
  // are.
  bool exists = false;
  for (const auto &argument : Selected()->Arguments)
    exists = exists || argument->Name == name;
  if (!exists)
    row->setText(0, name);
  row->setText(1, form.ArgumentTypeComboBox->currentText().trimmed());
  row->setText(2, form.ArgumentDescEdit->text().trimmed());
  // Writes every row, in order, back into the stored arguments.
  RebuildArguments();
}

void TAppFunctionsDockForm::RemoveArgument() {
  QTreeWidgetItem *row = ArgumentsListView->currentItem();
  if (!row || !row->isSelected() || !Selected())
    return;
  // Deleting the item removes its row; RebuildArguments then drops the stored argument, since no
  // row points at its index any longer.
  delete row;
  RebuildArguments();
}

// The row keeps its index data when it moves, so the rebuild keeps the same argument objects, only
// in the new order.
void TAppFunctionsDockForm::MoveArgument(int direction) {
  if (!Selected() || !ArgumentsListView->currentItem())
    return;
  if (direction < 0)
    TVclUtils::ListViewItemUp(ArgumentsListView);
  else
    TVclUtils::ListViewItemDown(ArgumentsListView);
  RebuildArguments();
}

void TAppFunctionsDockForm::RebuildArguments() {
  TAppFunctionDefinition *function = Selected();
  if (!function)
    return;
  Edit([&] {
    // A row that stands for a stored argument takes that argument over, with what it keeps
    // beyond the row's texts (the elements a later version wrote on it).
    TOwnedList<TAppFunctionArgument> old = std::move(function->Arguments);
    function->Arguments.clear();
    for (int i = 0; i < ArgumentsListView->topLevelItemCount(); ++i) {
      QTreeWidgetItem *row = ArgumentsListView->topLevelItem(i);
      bool numbered = false;
      const int from = row->data(0, kArgumentIndexRole).toInt(&numbered);
      std::unique_ptr<TAppFunctionArgument> argument;
      // Stored [a, b, c] with c moved up gives rows numbered 0, 2, 1, so the list becomes old[0],
      // old[2], old[1]. A taken slot is null, so an index seen twice gets a new argument instead.
      // Arguments no row points to stay in old and are destroyed with it.
      if (numbered && from >= 0 && from < static_cast<int>(old.size()) && old[from])
        argument = std::move(old[from]);
      else
        argument = std::make_unique<TAppFunctionArgument>();
      // Renumbered to the row's new place, so the next rebuild reads indexes into the list just
      // built.
      row->setData(0, kArgumentIndexRole, i);
      argument->Name = row->text(0);
      argument->AType = row->text(1);
      argument->Description = row->text(2);
      function->Arguments.push_back(std::move(argument));
    }
    return true;
  }, function->Name);
  UpdateActions();
}

} // namespace Mavorin::Designtime
