/*
 * Builds the Tools palette of one app: a filter line over a tree whose top-level rows are
 * categories and whose child rows are buttons, the built-in kinds from TControlTypes::Table()
 * first, then each plug-in's components under its vendor. Every change of the filter text clears
 * and refills the tree through Build, and each button keeps its role and component ID in item
 * data. A click reaches ButtonClick, which arms or disarms the kind in the current view's designer
 * while InDesignView is set and otherwise opens help. WatchForm connects to that designer's
 * insertionChanged, so ShowArmed keeps the armed kind's button selected. Icons are cached across
 * rebuilds in icons_ and pluginIcons_.
 */
#include "designer/panels/apptoolsdockform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/programhint.h"
#include "designer/surface/viewdesignerform.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::TAppPluginComponent;
using Mavorin::Shared::TControlTypes;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;

namespace {

// The pictures of those files that exist, as one icon of their sizes.
QIcon PicturesOf(const QStringList &paths) {
  // Each existing file adds one size to the icon; when none exists the icon stays null, and
  // ComponentPicture's callers read that as no own picture.
  QIcon icon;
  for (const QString &path : paths)
    if (!path.isEmpty() && QFileInfo(path).isFile())
      icon.addFile(path);
  return icon;
}

QIcon DefaultPluginPicture() {
  return PicturesOf({TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath(),
                     TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath()});
}

// The pictures a component brings in its plug-in's images folder (null when none).
QIcon ComponentPicture(const TAppPluginComponent &component) {
  // Without a plug-in there is no folder to resolve the file names against.
  if (!component.PluginRef)
    return {};
  QStringList paths;
  // For an insert name Gauge the plug-in resolves images/Gauge.control.16.png and
  // images/Gauge.control.32.png.
  for (const char *pattern : {"images/%s.control.16.png", "images/%s.control.32.png"})
    paths << component.PluginRef->ResolveFile(
        mvr::format(QString::fromLatin1(pattern), component.InsertName));
  return PicturesOf(paths);
}

} // namespace

void TAppToolsDockForm::AddPluginImages() {
  Shared::TAppPluginsModule *plugins = Shared::AppPluginsModule;
  if (!plugins)
    return;
  // The default pictures are added first, so DefaultImageIndex is valid before any component falls
  // back to it.
  plugins->DefaultImageIndex = MainHost().AddToolImage(DefaultPluginPicture());
  for (const auto &plugin : plugins->Plugins)
    for (const auto &component : plugin->Components) {
      const QIcon own = ComponentPicture(*component);
      // A component without pictures of its own shares the default index instead of adding another
      // copy.
      component->ImageIndex =
          own.isNull() ? plugins->DefaultImageIndex : MainHost().AddToolImage(own);
    }
}

TAppToolsDockForm::TAppToolsDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppToolsDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 3, 2, 2);
  layout->setSpacing(2);

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("FilterEdit"));
  filter_->setPlaceholderText(Tr("Search"));
  filter_->setToolTip(Tr("Write here to filter the app tools"));
  clearAction_ = filter_->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                    QLineEdit::TrailingPosition);
  clearAction_->setToolTip(Tr("Click here or press Escape to clear the current filter"));
  clearAction_->setVisible(false);
  // Clearing the text fires textChanged, so the clear button hides and the palette rebuilds
  // through the handler below.
  connect(clearAction_, &QAction::triggered, this, [this] { guarded([this] { filter_->clear(); }); });
  connect(filter_, &QLineEdit::textChanged, this, [this] {
    guarded([this] {
      // Only blanks count as empty here, matching the trimmed filter that Build applies.
      clearAction_->setVisible(!filter_->text().trimmed().isEmpty());
      Build();
    });
  });
  filter_->installEventFilter(this);
  layout->addWidget(filter_);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("CategoryButtons"));
  tree_->setHeaderHidden(true);
  // Categories carry their own plus and minus signs; the buttons need the width for their names.
  tree_->setRootIsDecorated(false);
  tree_->setIndentation(6);
  tree_->setIconSize(QSize(16, 16));
  // The selected button is the armed kind's (ShowArmed): a press alone selects nothing, so a click
  // whose release went elsewhere (a refused value's message took it) shows nothing armed.
  tree_->setSelectionMode(QAbstractItemView::NoSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  InstallRowHints(tree_);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->installEventFilter(this);
  // Top-level rows are categories and child rows are buttons. ShowArmed runs after whatever
  // ButtonClick did, so the selection follows the designer's armed kind rather than the clicked
  // row.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    if (!item)
      return;
    if (!item->parent()) { // a category folds and unfolds
      // The "No results found" row has no children, so clicking it does nothing.
      if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        item->setIcon(0, Sign(item->isExpanded()));
      }
      return;
    }
    // Built-in buttons carry no CompIdData, so compId is empty, and ButtonClick reads that as a
    // built-in kind.
    const int role = item->data(0, RoleData).toInt();
    const QString compId = item->data(0, CompIdData).toString();
    guarded([&] { ButtonClick(role, compId); });
    ShowArmed();
  });
  layout->addWidget(tree_, 1);
  Build();

  // The palette shows what the current view's designer has armed.
  connect(&app, &TAppModule::currentViewChanged, this, [this] {
    guarded([this] {
      // false: following the current view must not create its designer surface.
      WatchForm(DesignForm(false));
      ShowArmed();
    });
  });
}

void TAppToolsDockForm::ResetAppControls() { Build(); }

// Searches by caption, so every button of one category, or of one vendor, lands under a single
// row. A new row is enabled only, never selectable, and starts with the minus sign because Build
// expands everything.
QTreeWidgetItem *TAppToolsDockForm::Category(const QString &caption) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->text(0) == caption)
      return tree_->topLevelItem(i);
  auto *item = new QTreeWidgetItem(tree_);
  item->setText(0, caption);
  QFont bold = item->font(0);
  bold.setBold(true);
  item->setFont(0, bold);
  item->setFlags(Qt::ItemIsEnabled);
  item->setIcon(0, Sign(true));
  return item;
}

// The minus (unfolded) or plus (folded) sign of a category.
QIcon TAppToolsDockForm::Sign(bool expanded) const {
  // The pen takes the palette's text colour, so the sign follows the theme. The horizontal bar
  // alone is minus; the vertical bar added to it makes plus.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(palette().color(QPalette::Text), 2));
  p.drawLine(4, 8, 12, 8);
  if (!expanded)
    p.drawLine(8, 4, 8, 12);
  return QIcon(pixmap);
}

QIcon TAppToolsDockForm::KindIcon(int imageIndex) const {
  // Each picture is drawn once.
  auto it = icons_.find(imageIndex);
  // The cache is mutable so that const callers can fill it; each index asks the main host only
  // once.
  if (it == icons_.end())
    it = icons_.insert(imageIndex, MainHost().ToolImage(imageIndex));
  return it.value();
}

// Tries the host's image at ImageIndex, then the component's own files, then the default pictures.
// The result is cached per ID, and an unknown ID also gets the default pictures.
QIcon TAppToolsDockForm::PluginIcon(const QString &compId) const {
  auto cached = pluginIcons_.find(compId);
  if (cached != pluginIcons_.end())
    return cached.value();
  QIcon icon;
  const auto *component =
      Shared::AppPluginsModule ? Shared::AppPluginsModule->GetPluginComponentByID(compId) : nullptr;
  if (component && component->ImageIndex >= 0)
    icon = MainHost().ToolImage(component->ImageIndex);
  // A host that keeps no images: the files themselves.
  if (icon.isNull() && component)
    icon = ComponentPicture(*component);
  if (icon.isNull())
    icon = DefaultPluginPicture();
  pluginIcons_.insert(compId, icon);
  return icon;
}

void TAppToolsDockForm::Build() {
  // Matching is a case-insensitive substring test on the name alone: "button" keeps a kind named
  // RadioButton.
  const QString filter = filter_->text().trimmed().toLower();
  // Repaints are suspended while the whole tree is refilled.
  tree_->setUpdatesEnabled(false);
  // Clearing deletes the old categories too, so Category recreates them in table order.
  tree_->clear();
  for (const auto &row : TControlTypes::Table()) {
    const QString name = QString::fromLatin1(row.Name);
    if (!filter.isEmpty() && !name.toLower().contains(filter))
      continue;
    QTreeWidgetItem *category = Category(Tr(TControlTypes::CategoryCaption(row.Category)));
    auto *item = new QTreeWidgetItem(category);
    // The leading blank is part of the caption; ClickKind and Lines depend on it.
    item->setText(0, QStringLiteral(" ") + name);
    item->setIcon(0, KindIcon(row.ImageIndex));
    item->setToolTip(
        0, mvr::format(Tr("Click here and then in the app designer to insert a %s control"), name));
    item->setData(0, RoleData, row.Role);
  }
  if (Shared::AppPluginsModule) {
    for (const auto &plugin : Shared::AppPluginsModule->Plugins) {
      for (const auto &component : plugin->Components) {
        if (!filter.isEmpty() && !component->Name.toLower().contains(filter))
          continue;
        QTreeWidgetItem *category = Category(plugin->Vendor);
        auto *item = new QTreeWidgetItem(category);
        item->setText(0, QStringLiteral(" ") + component->Name);
        item->setIcon(0, PluginIcon(component->ID));
        item->setToolTip(0, mvr::format(Tr("Click here and then in the app designer to insert a "
                                           "%s plugin control"),
                                        component->Name));
        // Plug-in buttons take a role from IsVisual, and CompIdData tells them apart.
        item->setData(0, RoleData,
                      component->IsVisual ? Shared::Roles::PluginVisual
                                          : Shared::Roles::PluginNonVisual);
        item->setData(0, CompIdData, component->ID);
      }
    }
  }
  // When nothing matches, a single top-level row says so.
  if (tree_->topLevelItemCount() == 0) {
    auto *none = new QTreeWidgetItem(tree_);
    none->setText(0, Tr("No results found"));
    none->setFlags(Qt::ItemIsEnabled);
    none->setBackground(0, QColor(Qt::red));
    none->setForeground(0, QColor(Qt::white));
  }
  // Every category opens, which matches the minus sign that Category gave it.
  tree_->expandAll();
  tree_->setUpdatesEnabled(true);
  // The items were recreated, so the armed button has to be selected again.
  ShowArmed();
}

QString TAppToolsDockForm::FilterText() const { return filter_->text(); }
void TAppToolsDockForm::SetFilterText(const QString &text) { filter_->setText(text); }

QStringList TAppToolsDockForm::Lines() const {
  QStringList lines;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *category = tree_->topLevelItem(i);
    lines << category->text(0);
    for (int j = 0; j < category->childCount(); ++j)
      lines << QStringLiteral("  ") + category->child(j)->text(0);
  }
  return lines;
}

// Matching is exact after the blank. Emitting itemClicked runs the mouse-click handler, ShowArmed
// included.
bool TAppToolsDockForm::ClickKind(const QString &name) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *category = tree_->topLevelItem(i);
    for (int j = 0; j < category->childCount(); ++j) {
      QTreeWidgetItem *item = category->child(j);
      if (item->text(0) == QStringLiteral(" ") + name) {
        emit tree_->itemClicked(item, 0);
        return true;
      }
    }
  }
  return false;
}

// Returns nullptr without an app or current view; make forces the view's surface into existence
// first.
TViewDesignerForm *TAppToolsDockForm::DesignForm(bool make) const {
  TAppModule *app = AppModuleRef;
  if (!app || !app->CurrentView())
    return nullptr;
  // The designer is made with its tab; arming a kind in a view nobody opened makes it now.
  if (make)
    app->CurrentView()->DockPanel()->EnsureSurface();
  return qobject_cast<TViewDesignerForm *>(app->CurrentView()->DesignerForm());
}

void TAppToolsDockForm::ButtonClick(int role, const QString &compId) {
  TAppModule *app = AppModuleRef;
  // The designer is only created when the click is going to arm something.
  TViewDesignerForm *form = DesignForm(app && app->InDesignView);
  if (app && app->InDesignView) {
    if (!form)
      return;
    // Only the role ID is compared, so clicking the armed button a second time disarms it.
    if (form->ControlToInsert().ID == role)
      form->Disarm();
    else
      form->Arm(role, compId);
    // Watching the form after arming lets its insertionChanged keep the selection current.
    WatchForm(form);
    return;
  }
  // Outside the design view, any armed kind is dropped before help opens.
  if (form)
    form->Disarm();
  // An empty component ID means a built-in kind, whose help topic depends on its role.
  if (compId.isEmpty()) {
    HelpSink().ShowHelpTopic(TControlsUtils::HelpTopicByControlRole(role));
    return;
  }
  const auto *component =
      Shared::AppPluginsModule ? Shared::AppPluginsModule->GetPluginComponentByID(compId) : nullptr;
  if (!component)
    throw EControlError(mvr::format(Tr("Missing plugin component with ID: %s"), compId));
  HelpSink().ShowAppPluginHelpAt(
      Shared::AppPluginsModule->GetPluginComponentHelpIndexPathByID(compId),
      mvr::format(QStringLiteral("%s-component"), component->InsertName));
}

void TAppToolsDockForm::WatchForm(TViewDesignerForm *form) {
  if (watched_ == form)
    return;
  // Drops every connection from the old form to this panel, not just insertionChanged.
  if (watched_)
    disconnect(watched_, nullptr, this, nullptr);
  watched_ = form;
  if (form)
    connect(form, &TViewDesignerForm::insertionChanged, this, [this] { ShowArmed(); });
}

// The armed kind's button stays selected; nothing is selected while nothing is armed.
void TAppToolsDockForm::ShowArmed() {
  const TViewDesignerForm *form = watched_;
  // A role of 0 means nothing is armed, so no search runs.
  const int armed = form ? form->ControlToInsert().ID : 0;
  const QString compId = form ? form->ControlToInsert().CompID : QString();
  QTreeWidgetItem *current = nullptr;
  if (armed != 0)
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
      if ((*it)->parent() && (*it)->data(0, RoleData).toInt() == armed &&
          (*it)->data(0, CompIdData).toString() == compId) {
        current = *it;
        break;
      }
  // NoSelection blocks only user selection; setting the selection in code still works.
  tree_->clearSelection();
  if (current)
    current->setSelected(true);
}

bool TAppToolsDockForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
    // Escape in the tree always clears the filter. In the filter line it does so only when there
    // is text to clear; otherwise the key passes on.
    if (watched == tree_ || (watched == filter_ && !filter_->text().trimmed().isEmpty())) {
      guarded([this] { filter_->clear(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace Mavorin::Designtime
