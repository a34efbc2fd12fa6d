#pragma once
// The Controls panel of an app: the controls of the current view as a tree nested by container,
// sorted by name in the locale's order without regard to letter case, with a filter box. A click
// selects the control on the design surface; the surface's selection selects its node, and with
// nothing selected there no node is selected (the surface does not follow the tree's own moves).
// The tree follows the app's current view and refills from the view's announcements.
#include <QPointer>
#include <QSet>
#include <QWidget>

class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {

class TAppModule;
class TAppViewDesignerModule;
class TDesignControl;

class TAppControlsDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppControlsDockForm(TAppModule &app, QWidget *parent = nullptr);

  // The app (nullptr once the document went).
  TAppModule *AppModuleRef = nullptr;

  // Rebuilds the tree from the app's current view and selects the node of the control selected
  // alone on its design surface (none when nothing is selected there).
  void UpdateData();
  // Empties the tree.
  void ClearData();
  // Selects the first node, in tree order, whose text is exactly `nodeText`.
  void SelectNode(const QString &nodeText);

  QString FilterText() const;
  void SetFilterText(const QString &text);
  QLineEdit *FilterEdit() const { return filter_; }
  QTreeWidget *ControlsTreeView() const { return tree_; }
  // The tree as indented lines ("container1", "  label1" ...), for tests and diagnostics.
  QStringList Lines() const;
  QString SelectedName() const;

  // Click and double click on the node of `name` (as the tree's signals do).
  void ClickName(const QString &name);
  void DoubleClickName(const QString &name);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FilterChanged();
  // Listens to the view shown (the connections of the view shown before go).
  void Watch(TAppViewDesignerModule *view);
  void RemoveNode(const QString &name);
  // Selects the node of the one selected control; with several selected the node of the one the
  // inspectors show, else of the first; none with nothing selected or when the filter hides it.
  void ShowSelection(const QList<TDesignControl *> &selection);

  QLineEdit *filter_;
  QAction *clearAction_;
  QTreeWidget *tree_;
  bool updating_ = false;
  // The connections to the view shown; they die with it.
  QPointer<QObject> watching_;
  // The plug-in components found missing so far (each is named once in the messages panel).
  QSet<QString> missingComponents_;
};

} // namespace Mavorin::Designtime
