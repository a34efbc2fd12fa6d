/*
 * Builds an options panel from a tree of page nodes and a stack of pages, where each page
 * registers bindings that pair a control with a reader, a filler and a writer of one app value.
 * LoadOptions copies every app value into its control and clears the change marks. A user edit
 * marks its binding. SaveOptions writes only marked bindings, each under its page's option group,
 * then FollowApp refreshes any control whose app value moved since it was last taken. The app's
 * appChanged and appUpdated signals drive FollowApp, which does nothing before the first load and
 * while a save runs. Each tree node stores its page index in UserRole and its group path in
 * UserRole + 1.
 */
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/ideservices.h"
#include "designer/services/optionsframe.h"
#include "designer/services/savednotice.h"
#include "shared/i18n.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// The dock panel body that Of looks up through the app's dock host and that ShowAppOptions brings
// forward.
const char *const kPanelName = "AppOptionsDockPanel";

// Indexed by page position in the stack, so the order must match the order in which BuildPages
// adds pages; PageHelpAnchor returns an empty anchor past the 20th entry.
const char *const kHelpAnchors[] = {"interface-options",
                                    "information-options",
                                    "appplugins-options",
                                    "sidebar-options",
                                    "metatags-options",
                                    "style-options",
                                    "buildprograms-options",
                                    "webapp-options",
                                    "webextension-options",
                                    "cordovageneral-options",
                                    "cordovaconfiguration-options",
                                    "cordovabatchfiles-options",
                                    "cordovashellfiles-options",
                                    "cordovatoolspaths-options",
                                    "cordovasplashscreens-options",
                                    "cordovaandroid-options",
                                    "cordovaios-options",
                                    "cordovaelectron-options",
                                    "cordovawindows-options",
                                    "cordovaphonegap-options"};

} // namespace

// ---- creation -------------------------------------------------------------------------------

TAppOptionsDockForm::TAppOptionsDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), app_(&app) {
  setObjectName(QStringLiteral("AppOptionsDockForm"));
  setFocusPolicy(Qt::StrongFocus);
  // The pages are built before the filters below are installed, so findChildren reaches every
  // control of every page; a widget added later gets no filter.
  BuildPages();
  // The controls follow the app's values wherever they are edited (the inspector, a property
  // document, another panel) or changed without an edit (a compile's build number).
  connect(&app, &TAppModule::appChanged, this, [this] { guarded([this] { FollowApp(); }); });
  connect(&app, &TAppModule::appUpdated, this, [this] { guarded([this] { FollowApp(); }); });
  // Filtering the form and each child lets the help key be taken wherever the focus sits inside
  // the panel.
  installEventFilter(this);
  for (QWidget *child : findChildren<QWidget *>())
    child->installEventFilter(this);
}

TAppOptionsDockForm::~TAppOptionsDockForm() = default;

// Returns nullptr for a null app, an app without a dock host, or a host without a body of that
// name; otherwise it reuses a form that is a direct child of the body, so there is one form per
// panel.
TAppOptionsDockForm *TAppOptionsDockForm::Of(TAppModule *app) {
  TAppDockHost *host = app ? app->DockForm() : nullptr;
  QWidget *panel = host ? host->DocumentPanelBody(QString::fromLatin1(kPanelName)) : nullptr;
  if (!panel)
    return nullptr;
  if (auto *form = panel->findChild<TAppOptionsDockForm *>(QString(), Qt::FindDirectChildrenOnly))
    return form;
  auto *form = new TAppOptionsDockForm(*app, panel);
  if (panel->layout())
    panel->layout()->addWidget(form);
  return form;
}

void TAppOptionsDockForm::ShowAppOptions(TAppModule *app) {
  TAppOptionsDockForm *form = Of(app);
  if (!form)
    return;
  app->DockForm()->ShowDocumentPanel(QString::fromLatin1(kPanelName));
  form->show();
  form->PanelShown();
  // The first time no node is selected; PanelShown normally selects page 0 already, and this
  // covers a form whose pages were built but left unselected.
  if (!form->tree_->currentItem())
    form->SetCurrentPage(0);
  form->tree_->setFocus();
  // Reselects the tree node of the page the stack shows, keeping the tree and the stack in step
  // after the focus moves.
  form->SetCurrentPage(form->CurrentPage());
}

void TAppOptionsDockForm::BuildPages() {
  // The frame supplies the tree, the page stack and the saved notice that every other method of
  // the form uses.
  const TOptionsFrame frame = BuildOptionsFrame(this, 190);
  tree_ = frame.Tree;
  // Cordova's sub-nodes are always shown: no expansion marks, no collapsing, and expandAll below.
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  pages_ = frame.Pages;
  savedNotice_ = frame.Notice;

  BuildInterfacePage();
  BuildInformationPage();
  BuildPluginsPage();
  BuildSidebarPage();
  BuildMetatagsPage();
  BuildStylePage();
  BuildBuildProgramsPage();
  BuildWebAppPage();
  BuildWebExtensionPage();
  // The Cordova node stores the index the next page will take, so selecting it shows the first
  // page built after it; its untranslated name becomes the group prefix of its children.
  auto *cordova = new QTreeWidgetItem(tree_, QStringList{Tr("Apache Cordova")});
  cordova->setData(0, Qt::UserRole, pages_->count());
  cordova->setData(0, Qt::UserRole + 1, QStringLiteral("Apache Cordova"));
  BuildCordovaGeneralPage(cordova);
  BuildCordovaConfigurationPage(cordova);
  BuildCordovaScriptPages(cordova);
  BuildCordovaToolsPathsPage(cordova);
  BuildCordovaSplashPage(cordova);
  BuildCordovaAndroidPage(cordova);
  BuildCordovaIOSPage(cordova);
  BuildCordovaElectronPage(cordova);
  BuildCordovaWindowsPage(cordova);
  BuildCordovaPhonegapPage(cordova);

  tree_->expandAll();
  // Switches the stack to the page index stored on the node and hides the saved notice; a null
  // item (no current node) leaves the page as it is.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    guarded([&] {
      if (!item)
        return;
      pages_->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
      savedNotice_->Dismiss();
    });
  });
}

QTabWidget *TAppOptionsDockForm::AddTabsPage(const char *node, const char *header,
                                             QTreeWidgetItem *parentNode) {
  QWidget *body = AddPage(node, header, parentNode);
  auto *layout = new QVBoxLayout(body);
  auto *tabs = new QTabWidget(body);
  layout->addWidget(tabs, 1);
  return tabs;
}

QWidget *TAppOptionsDockForm::AddPage(const char *node, const char *header,
                                      QTreeWidgetItem *parentNode) {
  // The stack's count before the page is added is the index that the tree node keeps to find the
  // page again.
  const int index = pages_->count();
  // The page's option group: its node's untranslated name, below its parent's ("Apache
  // Cordova/Android").
  buildingGroup_ = QString::fromLatin1(node ? node : header);
  // buildingGroup_ stays set until the next AddPage, so every Bind made while this page is built
  // takes this group.
  if (parentNode)
    buildingGroup_.prepend(parentNode->data(0, Qt::UserRole + 1).toString() + QLatin1Char('/'));
  // A page without a node gets no tree item, so it is reached only through SetCurrentPage with its
  // index.
  if (node) {
    auto *item = parentNode ? new QTreeWidgetItem(parentNode, QStringList{Tr(node)})
                            : new QTreeWidgetItem(tree_, QStringList{Tr(node)});
    item->setData(0, Qt::UserRole, index);
    item->setData(0, Qt::UserRole + 1, buildingGroup_);
  }

  return AddOptionsPage(pages_, Tr(header));
}

// ---- bindings -------------------------------------------------------------------------------

void TAppOptionsDockForm::Bind(QWidget *control, TValue value, TShow show,
                               std::function<void()> save) {
  // The mark captures an index rather than a pointer because push_back may move the vector's
  // elements.
  const size_t index = bindings_.size();
  bindings_.push_back(
      {std::move(value), std::move(show), std::move(save), false, buildingGroup_, QVariant()});
  // Fills made by Show run with loading_ set and leave the mark clear, so only user edits count as
  // changes.
  const auto mark = [this, index] {
    if (!loading_)
      bindings_[index].Changed = true;
  };
  // The first matching type picks the change signal. A checkable button is tried before a combo
  // box. A non-checkable button, or any other control, gets no signal here.
  if (auto *edit = qobject_cast<QLineEdit *>(control))
    connect(edit, &QLineEdit::textChanged, this, mark);
  else if (auto *spin = qobject_cast<QSpinBox *>(control))
    connect(spin, &QSpinBox::valueChanged, this, mark);
  else if (auto *check = qobject_cast<QAbstractButton *>(control); check && check->isCheckable())
    connect(check, &QAbstractButton::toggled, this, mark);
  else if (auto *combo = qobject_cast<QComboBox *>(control))
    connect(combo, &QComboBox::currentIndexChanged, this, mark);
  else if (auto *list = qobject_cast<QListWidget *>(control)) {
    // A list is marked both on a selection change and on an item edit or a check-state change.
    connect(list, &QListWidget::itemSelectionChanged, this, mark);
    connect(list, &QListWidget::itemChanged, this, mark);
  } else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
    connect(text, &QPlainTextEdit::textChanged, this, mark);
  else if (auto *code = qobject_cast<QsciScintilla *>(control))
    connect(code, &QsciScintilla::textChanged, this, mark);
  // Colour buttons mark their binding when a colour is picked.
}

void TAppOptionsDockForm::SetAppProp(const char *name, const QVariant &value) {
  app_->SetPropValue(QString::fromLatin1(name), value);
}

void TAppOptionsDockForm::EditOptions(const std::function<void()> &edit) {
  // The edit carries savingGroup_, which SaveOptions sets to the group of the binding being
  // written; outside a save it holds its previous value.
  app_->EditAppData({TAppDataPart::Options, savingGroup_, {}, {}}, [&] {
    edit();
    return true;
  });
}

bool TAppOptionsDockForm::HasEdits() const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [](const TBinding &binding) { return binding.Changed; });
}

void TAppOptionsDockForm::LoadOptions() {
  if (!app_)
    return;
  // While loading_ is set, Show's fills don't mark the bindings.
  loading_ = true;
  for (TBinding &binding : bindings_) {
    // Taken records the app's value, so that FollowApp can later tell which values moved.
    binding.Taken = binding.Value();
    binding.Show(binding.Taken);
    binding.Changed = false;
  }
  loading_ = false;
  loaded_ = true;
  // The previews and plug-in details are refreshed after all controls are filled, because they
  // read the filled controls.
  ModifiedAppPlugins = false;
  UpdateIconPreview();
  ShowPluginDetails();
}

void TAppOptionsDockForm::SaveOptions() {
  if (!app_)
    return;
  {
    // Each write is announced; the control written keeps what it shows.
    const QScopedValueRollback<bool> saving(saving_, true);
    for (TBinding &binding : bindings_)
      if (binding.Changed) {
        const QScopedValueRollback<QString> group(savingGroup_, binding.Group);
        binding.Save();
        binding.Changed = false;
        // Taking the value after the write makes the next FollowApp treat this binding as unmoved,
        // even where the app stored the value in another form.
        binding.Taken = binding.Value();
      }
  }
  // A write that changed another value of the app shows there.
  FollowApp();
}

void TAppOptionsDockForm::FollowApp() {
  if (!app_ || !loaded_ || saving_)
    return;
  const QScopedValueRollback<bool> loading(loading_, true);
  for (TBinding &binding : bindings_) {
    QVariant value = binding.Value();
    // An unmoved value keeps both the control's content and its mark, so panel edits survive
    // announcements that concern other values.
    if (value == binding.Taken)
      continue;
    binding.Show(value);
    binding.Taken = std::move(value);
    // The later app value wins. For example, if a compile raises BuildNumber from 5 to 6 while the
    // spin box shows a typed 7, the box shows 6 and the 7 is never written.
    binding.Changed = false;
  }
}

void TAppOptionsDockForm::SaveOptionsFromMainForm() {
  SaveOptions();
  savedNotice_->Popup();
}

void TAppOptionsDockForm::StoreEdits() {
  SaveOptions();
  // The tool palette is rebuilt only when the main dock host has a tools form, and the flag is
  // cleared either way.
  if (ModifiedAppPlugins && app_) {
    if (TAppMainDockForm *host = TAppMainDockForm::Of(app_); host && host->ToolsForm())
      host->ToolsForm()->ResetAppControls();
    ModifiedAppPlugins = false;
  }
}

void TAppOptionsDockForm::PanelShown() {
  if (!loaded_) {
    // The theme lists are filled before the first load, so that Show finds lines to select.
    FillThemes();
    LoadOptions();
    if (!tree_->currentItem())
      SetCurrentPage(0);
  } else if (!HasEdits()) {
    // Later shows reload only a panel without edits; otherwise FollowApp keeps the edits on values
    // the app didn't change.
    LoadOptions();
  } else {
    // A value the app holds otherwise than the panel last took it is the later one.
    FollowApp();
  }
}

// ---- pages and help -------------------------------------------------------------------------

int TAppOptionsDockForm::CurrentPage() const {
  return pages_->currentIndex();
}

void TAppOptionsDockForm::SetCurrentPage(int page) {
  // Nodes are visited in tree order and the first with the index wins, so a parent that shares its
  // first child's index is chosen over the child. An index with no node leaves the selection
  // unchanged.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == page) {
      tree_->setCurrentItem(*it);
      return;
    }
}

QString TAppOptionsDockForm::PageHelpAnchor(int page) {
  // For example, page 0 gives "#interface-options"; a negative page or one from 20 up gives an
  // empty anchor.
  if (page < 0 || page >= int(std::size(kHelpAnchors)))
    return {};
  return QLatin1Char('#') + QString::fromLatin1(kHelpAnchors[page]);
}

void TAppOptionsDockForm::ShowCurrentPageHelp() {
  if (tree_->currentItem())
    HelpSink().ShowHelpTopic(QStringLiteral("app-options.html"), PageHelpAnchor(CurrentPage()));
}

bool TAppOptionsDockForm::eventFilter(QObject *watched, QEvent *event) {
  // A key press that TakeOptionsHelpKey takes opens the current page's help and is consumed; any
  // other event goes to QWidget's filter.
  if (TakeOptionsHelpKey(event, QEvent::KeyPress, [this] { ShowCurrentPageHelp(); }))
    return true;
  return QWidget::eventFilter(watched, event);
}

// ---- document -------------------------------------------------------------------------------

QString TAppOptionsDockForm::DocumentCaption() const {
  return app_ ? app_->DocumentCaption() : QString();
}

QString TAppOptionsDockForm::DocumentFilePath() const {
  return app_ ? app_->DocumentFilePath() : QString();
}

bool TAppOptionsDockForm::SaveDocument() {
  if (!app_)
    return false;
  QPointer<TAppModule> app = app_;
  // The app is saved first, and the panel's edits are stored only when that save succeeds. The
  // second save then writes the stored edits to the file.
  if (!app->Save())
    return false;
  StoreEdits();
  savedNotice_->Popup();
  return app->Save();
}

void TAppOptionsDockForm::SaveDocumentAs() {
  if (app_)
    app_->SaveDocumentAs();
}

bool TAppOptionsDockForm::DocumentCloseQuery() {
  return app_ && app_->DocumentCloseQuery();
}

void TAppOptionsDockForm::CloseDocument() {
  if (app_)
    app_->CloseDocument();
}

QString TAppOptionsDockForm::ProjectFolder() const {
  // Returns empty for no app, an empty file path or a file not on disk; otherwise the folder
  // holding the app's file.
  if (!app_ || app_->FilePath.isEmpty() || !QFileInfo::exists(app_->FilePath))
    return {};
  return QFileInfo(app_->FilePath).absolutePath();
}

} // namespace Mavorin::Designtime
