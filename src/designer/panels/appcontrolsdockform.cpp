#include "designer/panels/appcontrolsdockform.h"

#include "controls/containercontrol.h"
#include "controls/controlowner.h"
#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QAction>
#include <QCollator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// A plug-in control whose component is not installed shows the default plug-in picture; the
// messages panel names the missing component once.
void NoteMissingComponent(const TDesignControl *control, const QString &viewName,
                          QSet<QString> &reported) {
  const auto *plugin = dynamic_cast<const TPluginControl *>(control);
  if (!plugin || !Shared::AppPluginsModule || !plugin->IsOrphan() || reported.contains(plugin->ID()))
    return;
  reported.insert(plugin->ID());
  MainHost().LogInfo(mvr::format(Tr("Missing plugin component with ID: %s (control %s in %s)"),
                                 plugin->ID(), control->Name(), viewName));
}

// Adds the controls of `view` that pass the filter (a container that does not pass takes its
// children with it), sorted by name. A control announced as leaving is listed no more, whoever
// refills the tree during the announcement.
void AddNodes(const TAppViewDesignerModule &view,
              const std::vector<std::unique_ptr<TDesignControl>> &controls, const QString &filter,
              const QCollator &collator, QTreeWidget *tree, QTreeWidgetItem *parent,
              QSet<QString> &missing) {
  std::vector<TDesignControl *> shown;
  for (const auto &control : controls)
    if ((filter.isEmpty() || control->Name().toLower().contains(filter)) &&
        !view.IsLeaving(control.get()))
      shown.push_back(control.get());
  std::stable_sort(shown.begin(), shown.end(), [&](TDesignControl *a, TDesignControl *b) {
    return collator.compare(a->Name(), b->Name()) < 0;
  });
  for (TDesignControl *control : shown) {
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, control->Name());
    int image = -1;
    guarded([&] { image = TControlsUtils::ImageIndexByControl(control); });
    if (image >= 0)
      item->setIcon(0, MainHost().ToolImage(image));
    NoteMissingComponent(control, view.Name, missing);
    if (auto container = dynamic_cast<const TContainerControl *>(control))
      AddNodes(view, container->Children(), filter, collator, tree, item, missing);
  }
}

void CollectLines(const QTreeWidgetItem *item, int depth, QStringList &lines) {
  lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
  for (int i = 0; i < item->childCount(); ++i)
    CollectLines(item->child(i), depth + 1, lines);
}

TViewDesignerForm *CurrentForm(TAppModule *app) {
  if (!app || !app->CurrentView())
    return nullptr;
  return qobject_cast<TViewDesignerForm *>(app->CurrentView()->DesignerForm());
}

} // namespace

TAppControlsDockForm::TAppControlsDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppControlsDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("FilterEdit"));
  filter_->setPlaceholderText(Tr("Search"));
  filter_->setToolTip(Tr("Write here to filter the view's controls."));
  clearAction_ = filter_->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                    QLineEdit::TrailingPosition);
  clearAction_->setToolTip(Tr("Click here or press Escape to clear the current filter"));
  clearAction_->setVisible(false);
  connect(clearAction_, &QAction::triggered, this, [this] {
    guarded([this] {
      filter_->clear();
      UpdateData();
    });
  });
  connect(filter_, &QLineEdit::textChanged, this, [this] { guarded([this] { FilterChanged(); }); });
  filter_->installEventFilter(this);
  layout->addWidget(filter_);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("ControlsTreeView"));
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setIconSize(QSize(16, 16));
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    const QString text = item->text(0);
    guarded([&] { ClickName(text); });
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    const QString text = item->text(0);
    guarded([&] { DoubleClickName(text); });
  });
  // The keyboard moves the selection too; the surface follows it. Only a selection the user
  // makes counts: the tree's own moves (a refill, a node leaving, the current node focus gives)
  // select nothing on the surface.
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (updating_ || !tree_->hasFocus())
      return;
    const QString text = SelectedName();
    if (!text.isEmpty())
      guarded([&] { ClickName(text); });
  });
  layout->addWidget(tree_, 1);

  connect(&app, &TAppModule::currentViewChanged, this, [this](TAppViewDesignerModule *view) {
    guarded([&] {
      Watch(view);
      // The node selected in the view shown before says nothing about this one.
      ClearData();
      UpdateData();
    });
  });
  // The tree empties with the current view's designer; another designer's tab that took its
  // place keeps its tree.
  connect(&app, &TAppModule::viewPanelClosed, this, [this](TAppViewDesignerModule *view) {
    if (AppModuleRef && view == AppModuleRef->CurrentView())
      ClearData();
  });
}

void TAppControlsDockForm::Watch(TAppViewDesignerModule *view) {
  delete watching_.data();
  if (!view)
    return;
  auto *context = new QObject(this);
  watching_ = context;
  connect(view, &TAppViewDesignerModule::controlAdded, context,
          [this] { guarded([this] { UpdateData(); }); });
  connect(view, &TAppViewDesignerModule::controlsAdded, context,
          [this] { guarded([this] { UpdateData(); }); });
  connect(view, &TAppViewDesignerModule::controlAboutToBeRemoved, context,
          [this](TDesignControl *control) { RemoveNode(control->Name()); });
  connect(view, &TAppViewDesignerModule::controlChanged, context,
          [this](TDesignControl *, const TControlChange &change) {
            if (change.IsRename())
              guarded([this] { UpdateData(); });
          });
  connect(view, &TAppViewDesignerModule::selectionChanged, context,
          [this](const QList<TDesignControl *> &selection) {
            ShowSelection(selection);
          });
}

void TAppControlsDockForm::RemoveNode(const QString &name) {
  QTreeWidgetItemIterator it(tree_);
  for (; *it; ++it) {
    if ((*it)->text(0) == name) {
      updating_ = true;
      // A current node that leaves would hand the selection to a neighbour the surface never
      // selected: the tree lets go of it first.
      for (QTreeWidgetItem *c = tree_->currentItem(); c; c = c->parent())
        if (c == *it) {
          tree_->selectionModel()->clear();
          break;
        }
      delete *it; // its children with it
      updating_ = false;
      return;
    }
  }
}

void TAppControlsDockForm::ShowSelection(const QList<TDesignControl *> &selection) {
  // Several selected: the node of the one the inspectors show, else of the first, which the
  // inspectors show after a gesture on the surface.
  QString name;
  if (!selection.isEmpty()) {
    auto *inspected =
        AppModuleRef ? dynamic_cast<TDesignControl *>(AppModuleRef->InspectedObject()) : nullptr;
    name = (inspected && selection.contains(inspected) ? inspected : selection.first())->Name();
  }
  updating_ = true;
  tree_->selectionModel()->clear();
  updating_ = false;
  // With no node for the surface's selection (nothing selected, or the filter hides it) no node
  // is selected.
  if (!name.isEmpty())
    SelectNode(name);
}

void TAppControlsDockForm::UpdateData() {
  const QString shown = SelectedName();
  updating_ = true;
  tree_->clear();
  TAppModule *app = AppModuleRef;
  if (app && app->CurrentView()) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    AddNodes(*app->CurrentView(), app->CurrentView()->Controls(),
             filter_->text().trimmed().toLower(), collator, tree_, nullptr, missingComponents_);
    tree_->expandAll();
  }
  updating_ = false;
  // The surface knows what is selected; a view whose surface was never made keeps the node.
  if (TViewDesignerForm *form = CurrentForm(app))
    ShowSelection(form->Surface()->Selection());
  else if (!shown.isEmpty())
    SelectNode(shown);
}

void TAppControlsDockForm::ClearData() {
  updating_ = true;
  tree_->clear();
  updating_ = false;
}

void TAppControlsDockForm::SelectNode(const QString &nodeText) {
  QTreeWidgetItemIterator it(tree_);
  for (; *it; ++it) {
    if ((*it)->text(0) == nodeText) {
      updating_ = true;
      tree_->setCurrentItem(*it);
      tree_->scrollToItem(*it);
      updating_ = false;
      return;
    }
  }
}

QString TAppControlsDockForm::FilterText() const { return filter_->text(); }
void TAppControlsDockForm::SetFilterText(const QString &text) { filter_->setText(text); }

QStringList TAppControlsDockForm::Lines() const {
  QStringList lines;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    CollectLines(tree_->topLevelItem(i), 0, lines);
  return lines;
}

QString TAppControlsDockForm::SelectedName() const {
  const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void TAppControlsDockForm::ClickName(const QString &name) {
  if (TViewDesignerForm *form = CurrentForm(AppModuleRef))
    form->SelectControl(name);
}

void TAppControlsDockForm::DoubleClickName(const QString &name) {
  TAppModule *app = AppModuleRef;
  if (!app || !app->CurrentView())
    return;
  TDesignControl *control = app->CurrentView()->GetControlByName(name);
  if (!control)
    return;
  if (TControlsUtils::IsControlWithoutEvents(control))
    ShowMessage(Tr("This control do not have events."));
  else
    app->ShowControlCode(control);
}

void TAppControlsDockForm::FilterChanged() {
  clearAction_->setVisible(!filter_->text().trimmed().isEmpty());
  UpdateData();
}

bool TAppControlsDockForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == filter_ && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
      !filter_->text().trimmed().isEmpty()) {
    guarded([this] { filter_->clear(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace Mavorin::Designtime
