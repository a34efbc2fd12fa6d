/*
 * Builds the app resources panel and keeps it in step with the app's AppResources list. UpdateData
 * refills the left-hand list whenever the filter changes or the panel is shown. ShowSelectedValue
 * loads the current entry's value into the JavaScript editor, and each change of the editor text
 * is written back through Edit, which wraps the change in the app document's EditAppData. The
 * showing_ flag marks changes the panel makes itself, so refilling the list or loading a value is
 * not taken back as a user edit. New and rename ask through TNewAppResourceForm and refuse names
 * already taken regardless of case.
 */
#include "designer/apppanels/appresourcesdockform.h"

#include "designer/services/commandactions.h"

#include "designer/documents/appmodule.h"
#include "designer/editor/highlighters.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexer.h>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;

namespace {

const char *const kPanelName = "AppResourcesDockPanel";
const char *const kHelpTopic = "app-resources.html";

// Compares without case, unlike FindNamed's exact match: an existing "Title" blocks "title".
bool ResourceExists(const TAppModule &app, const QString &name) {
  for (const auto &resource : app.AppResources)
    if (resource->Name.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Asks for a free resource name until one is given or the dialog is cancelled; empty when
// cancelled.
QString AskResourceName(QWidget *parent, const TAppModule &app, const QString &caption,
                        const QString &initial, const std::function<QString(const QString &)> &taken) {
  // Each round opens a fresh dialog holding the last name typed, so after a refusal the user edits
  // the taken name instead of typing it again.
  QString name = initial;
  for (;;) {
    TNewAppResourceForm form(parent);
    if (!caption.isEmpty())
      form.setWindowTitle(caption);
    form.ResourceNameEdit->setText(name);
    // Cancel ends the loop with an empty string; an accepted name is never empty, because OK needs
    // an identifier.
    if (form.exec() != QDialog::Accepted)
      return QString();
    name = form.ResourceNameEdit->text().trimmed();
    // When renaming, the old name itself counts as taken, so accepting it unchanged shows the
    // warning and asks again.
    if (!ResourceExists(app, name))
      return name;
    ShowWarning(taken(name));
  }
}

} // namespace

// ---- TNewAppResourceForm --------------------------------------------------------------------

TNewAppResourceForm::TNewAppResourceForm(QWidget *parent)
    : TIdentifierDialog(
          ProgramConfig().NewAppResourceForm.Position, QString::fromLatin1(kHelpTopic),
          Tr("Resource name"),
          Tr("Take care with the name of the resource: the resource name must be a sequence of "
             "letters, digits, or underscores. Letters are limited to A-Z and a-z, case "
             "sensitive. The first character cannot be a digit."),
          QStringLiteral("ResourceNameEdit"), parent) {
  setObjectName(QStringLiteral("NewAppResourceForm"));
  setWindowTitle(Tr("New app resource"));
}

// ---- TAppResourcesDockForm ------------------------------------------------------------------

TAppResourcesDockForm *TAppResourcesDockForm::Of(const TAppModule &app) {
  // nullptr until ShowFor has made the form, and always nullptr when the app has no dock host.
  return AppPanelForm<TAppResourcesDockForm>(app, kPanelName);
}

TAppResourcesDockForm *TAppResourcesDockForm::ShowFor(TAppModule &app) {
  TAppResourcesDockForm *form = ShowAppPanelForm<TAppResourcesDockForm>(app, kPanelName);
  if (form) {
    // Refills even a form that already existed, so the list matches the app each time the panel is
    // brought up.
    form->UpdateData();
    form->ResourcesListBox->setFocus();
  }
  return form;
}

TAppResourcesDockForm::TAppResourcesDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppResourcesDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto *bar = NewPanelToolBar(this);
  // The panel's commands are rows of the command table; the enabling rules run in UpdateActions.
  commands_ = new TCommandActions(IdeCore::TCommandContext::ResourcesPanel, this,
                                  Qt::WidgetWithChildrenShortcut);
  // Rename and remove are enabled only while the list has a current entry.
  const auto selected = [this] { return !SelectedName().isEmpty(); };
  commands_->Register(QStringLiteral("NewResourceAction"), [this] { NewResource(); });
  commands_->Register(QStringLiteral("EditResourceNameAction"), [this] { RenameResource(); },
                      selected);
  commands_->Register(QStringLiteral("RemoveResourceAction"), [this] { RemoveResource(); },
                      selected);
  // After any command runs the enabling is checked again, since the list or its current entry may
  // have changed.
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  NewResourceAction = commands_->Action(QStringLiteral("NewResourceAction"));
  EditResourceNameAction = commands_->Action(QStringLiteral("EditResourceNameAction"));
  RemoveResourceAction = commands_->Action(QStringLiteral("RemoveResourceAction"));
  commands_->Fill(bar, IdeCore::TCommandBar::ResourcesToolBar);
  bar->addSeparator();
  layout->addWidget(bar);

  auto *splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("MainSplitter"));
  layout->addWidget(splitter, 1);

  names_ = new TFilteredNameList(splitter, Tr("Write here to filter the app resources"),
                                 QStringLiteral("ResourcesListBox"), Tr("App resources"));
  splitter->addWidget(names_->Pane);
  FilterEdit = names_->FilterEdit;
  ResourcesListBox = names_->ListBox;
  connect(names_, &TFilteredNameList::filterChanged, this,
          [this] { guarded([this] { UpdateData(); }); });
  // Moving the current row loads that resource's value; during a quiet refill ShowSelectedValue
  // returns early.
  connect(ResourcesListBox, &QListWidget::currentRowChanged, this,
          [this] { guarded([this] { ShowSelectedValue(); }); });
  connect(ResourcesListBox, &QListWidget::itemDoubleClicked, this,
          [this] { guarded([this] { RenameResource(); }); });

  auto *right = new QWidget(splitter);
  auto *rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(2, 2, 2, 2);
  ResourceEditor = new QsciScintilla(right);
  ResourceEditor->setObjectName(QStringLiteral("ResourceEditor"));
  ResourceEditor->setAccessibleName(Tr("Resource value"));
  ResourceEditor->setWrapMode(QsciScintilla::WrapWord);
  ResourceEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both margins set to zero, so no line numbers or symbols are shown beside the value.
  ResourceEditor->setMarginWidth(0, 0);
  ResourceEditor->setMarginWidth(1, 0);
  ResourceEditor->setEdgeMode(QsciScintilla::EdgeNone);
  ResourceEditor->setFolding(QsciScintilla::NoFoldStyle);
  connect(ResourceEditor, &QsciScintilla::textChanged, this,
          [this] { guarded([this] { EditorChanged(); }); });
  rightLayout->addWidget(ResourceEditor, 1);
  auto *tip = new QLabel(
      Tr("Remember that the value of an app resource must be a piece of Javascript, so, for "
         "example, strings must be quoted; if you want to use multiple lines, you must separate "
         "it with the right Javascript syntax; you can define arrays, objects, JSON, just by use "
         "the appropriate Javascript syntax. See the app resources help topic for more "
         "information and details."),
      right);
  tip->setWordWrap(true);
  tip->setForegroundRole(QPalette::PlaceholderText);
  rightLayout->addWidget(tip);
  splitter->setStretchFactor(1, 1);

  ApplyTheme();
  UpdateActions();
}

void TAppResourcesDockForm::ApplyTheme() {
  const bool dark = ProgramConfig().GUI.DarkTheme;
  // The lexer may be nullptr; every use below checks it, and setLexer then gets nullptr.
  QsciLexer *lexer = THighlightersModule::CreateLexer(TEditorKind::ekJs, dark, ResourceEditor);
  if (dark) {
    const QColor paper(QStringLiteral("#36454b"));
    if (lexer) {
      // Only the style numbers 0 to 127 that the lexer describes get the dark paper.
      for (int style = 0; style < 128; ++style)
        if (!lexer->description(style).isEmpty())
          lexer->setPaper(paper, style);
      lexer->setDefaultPaper(paper);
    }
    // The editor's own paper is set as well, so the dark background holds even when no lexer was
    // made.
    ResourceEditor->setPaper(paper);
  }
  ResourceEditor->setLexer(lexer);
}

void TAppResourcesDockForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Refilling on every show picks up resource changes made while the panel was hidden.
  guarded([this] { UpdateData(); });
}

void TAppResourcesDockForm::keyReleaseEvent(QKeyEvent *event) {
  if (TCommandActions::IsHelpKey(*event)) {
    guarded([] { HelpSink().ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TAppResourcesDockForm::UpdateData() {
  if (!AppModuleRef)
    return;
  const QString filter = names_->Filter();
  {
    // While showing_ is true, the currentRowChanged signals caused by clearing and adding do not
    // load values; the rollback restores the flag before row 0 is selected, so that selection does
    // load.
    const QScopedValueRollback<bool> quiet(showing_, true);
    ResourcesListBox->clear();
    for (const auto &resource : AppModuleRef->AppResources)
      if (filter.isEmpty() || resource->Name.toLower().contains(filter))
        ResourcesListBox->addItem(resource->Name);
  }
  if (ResourcesListBox->count() > 0)
    ResourcesListBox->setCurrentRow(0);
  // Called directly because setCurrentRow may emit nothing when the current row does not change.
  ShowSelectedValue();
  UpdateActions();
}

QString TAppResourcesDockForm::SelectedName() const { return names_->SelectedName(); }

void TAppResourcesDockForm::UpdateActions() { commands_->Update(); }

void TAppResourcesDockForm::ShowSelectedValue() {
  // Runs before the early return, so the actions follow the selection even during quiet refills.
  UpdateActions();
  if (!AppModuleRef || showing_ || ResourcesListBox->count() == 0)
    return;
  // An exact-name lookup; when nothing matches, the editor is emptied.
  const TAppResourceDefinition *resource = FindNamed(AppModuleRef->AppResources, SelectedName());
  const QScopedValueRollback<bool> quiet(showing_, true);
  // Quiet, so the textChanged signal caused by setText is not written back as an edit.
  ResourceEditor->setText(resource ? resource->Value : QString());
}

void TAppResourcesDockForm::EditorChanged() {
  if (showing_ || !AppModuleRef)
    return;
  TAppResourceDefinition *resource = FindNamed(AppModuleRef->AppResources, SelectedName());
  if (!resource)
    return;
  // The stored value is trimmed while the editor keeps its text as typed; each keystroke becomes
  // one edit of the current language's text only.
  const QString value = ResourceEditor->text().trimmed();
  Edit([&] {
    resource->Value = value;
    return true;
  }, resource->Name, false);
}

void TAppResourcesDockForm::Edit(const std::function<bool()> &edit, const QString &name,
                                 bool everyLanguage, const QString &oldName) {
  // The default language's texts hold the values; a resource that comes or goes or changes its
  // name touches the texts of every language.
  AppModuleRef->EditAppData(
      {TAppDataPart::Resources, name, everyLanguage ? QString() : AppModuleRef->Language, oldName},
      edit);
}

void TAppResourcesDockForm::NewResource() {
  if (!AppModuleRef)
    return;
  const QString name = AskResourceName(this, *AppModuleRef, QString(), QString(), [](const QString &n) {
    return mvr::format(QStringLiteral("The resource \"%s\" already exists!"), n);
  });
  // Checked again because the app can go away while the modal dialog runs, and the QPointer is
  // then null.
  if (name.isEmpty() || !AppModuleRef)
    return;
  // The new resource is appended at the end of the app's list with an empty value.
  Edit([&] {
    auto resource = std::make_unique<TAppResourceDefinition>();
    resource->Name = name;
    AppModuleRef->AppResources.push_back(std::move(resource));
    return true;
  }, name, false);
  // Added straight to the list without a refill, so a name that does not match the current filter
  // still shows until the next refill; sorting puts it in name order.
  QListWidgetItem *item = new QListWidgetItem(name);
  {
    const QScopedValueRollback<bool> quiet(showing_, true);
    ResourcesListBox->addItem(item);
  }
  // Made current outside the quiet scope, so its empty value is loaded; the direct call covers the
  // case where no signal fires.
  ResourcesListBox->setCurrentItem(item);
  ShowSelectedValue();
}

void TAppResourcesDockForm::RenameResource() {
  const QString old = SelectedName();
  if (!AppModuleRef || old.isEmpty())
    return;
  const QString name = AskResourceName(
      this, *AppModuleRef, mvr::format(Tr("Rename \"%s\" resource"), old), old,
      [](const QString &n) { return mvr::format(Tr("The app \"%s\" resource already exists."), n); });
  if (name.isEmpty() || !AppModuleRef)
    return;
  // Looked up after the dialog by the exact old name; nothing happens if the resource is gone by
  // then.
  TAppResourceDefinition *resource = FindNamed(AppModuleRef->AppResources, old);
  if (!resource)
    return;
  Edit([&] {
    resource->Name = name;
    return true;
  }, name, true, old);
  // Only the list entry's text changes, without a refill; the editor keeps showing the same value.
  names_->RenameCurrent(name);
}

void TAppResourcesDockForm::RemoveResource() {
  const QString name = SelectedName();
  if (!AppModuleRef || name.isEmpty())
    return;
  if (!Confirm(mvr::format(Tr("Do you want to remove the \"%s\" app resource? This action "
                              "cannot be undo."),
                           name),
               false))
    return;
  // RemoveLastNamed returns false when no resource has this exact name, and that result is the
  // edit's result.
  Edit([&] {
    return RemoveLastNamed(AppModuleRef->AppResources, name);
  }, name, true);
  {
    const QScopedValueRollback<bool> quiet(showing_, true);
    // Cleared quietly so that emptying the editor is not taken as an edit of a resource.
    ResourceEditor->clear();
  }
  // The refill selects the first remaining entry and loads its value.
  UpdateData();
}

} // namespace Mavorin::Designtime
