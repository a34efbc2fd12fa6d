#pragma once
// The Tools panel of an app: the palette of control kinds in categories (the built-in kinds in
// palette order, then the plug-in components by vendor) with a filter box. A click arms the kind
// in the current view's designer while a designer is the active document (a second click on the
// armed kind disarms it); anywhere else it opens the kind's help.
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {

class TAppModule;
class TViewDesignerForm;

class TAppToolsDockForm : public QWidget {
  Q_OBJECT
public:
  // The palette of `app`; it follows the armed kind of the current view's designer.
  explicit TAppToolsDockForm(TAppModule &app, QWidget *parent = nullptr);

  // The app (nullptr once the document went).
  TAppModule *AppModuleRef = nullptr;

  // Rebuilds the palette (after the app's plug-in selection changed).
  void ResetAppControls();

  QString FilterText() const;
  void SetFilterText(const QString &text);
  QLineEdit *FilterEdit() const { return filter_; }
  QTreeWidget *CategoryButtons() const { return tree_; }
  // The palette as lines: a category's caption, then its buttons' captions indented by two
  // blanks.
  QStringList Lines() const;
  // Clicks the first button whose caption is " " + name (as the mouse does); false when none.
  bool ClickKind(const QString &name);
  // What a button does, with its role and plug-in component ID.
  void ButtonClick(int role, const QString &compId);

  // Adds the palette pictures of every installed plug-in component to the main window's
  // control-kind images and stores their indexes in the components (ImageIndex): the plug-in's
  // images/<insert name>.control.16.png and .32.png, the program's default pictures for a
  // component that brings none. The default pictures are added once more for controls whose
  // component is not installed (the registry's DefaultImageIndex).
  static void AddPluginImages();

  // The item data of a button.
  static constexpr int RoleData = Qt::UserRole + 1;
  static constexpr int CompIdData = Qt::UserRole + 2;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Build();
  QTreeWidgetItem *Category(const QString &caption);
  QIcon KindIcon(int imageIndex) const;
  QIcon Sign(bool expanded) const;
  QIcon PluginIcon(const QString &compId) const;
  void ShowArmed();
  // Follows the armed kind of `form` (the connections to the form followed before go).
  void WatchForm(TViewDesignerForm *form);
  TViewDesignerForm *DesignForm(bool make) const;

  QLineEdit *filter_;
  QAction *clearAction_;
  QTreeWidget *tree_;
  QPointer<TViewDesignerForm> watched_;
  mutable QHash<int, QIcon> icons_;
  mutable QHash<QString, QIcon> pluginIcons_;
};

} // namespace Mavorin::Designtime
