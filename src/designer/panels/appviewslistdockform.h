#pragma once
// The Views, Dialogs and Frames panels of an app: a filter box over the list of the app's views
// of one kind. Selecting an entry (a click, the keyboard, a right click) makes its view current;
// a double click opens its events; the pop-up menu holds the main window's view commands. Each
// list highlights the app's current view when it is of its kind and its designer tab is open,
// and nothing otherwise (a dialog made current leaves the views list without selection); the
// main window's Remove commands act on that highlighted name.
#include "designer/documents/appdockhost.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace Mavorin::IdeCore {
enum class TCommandBar : unsigned char;
}

namespace Mavorin::Designtime {

class TAppModule;

class TAppViewsListDockForm : public QWidget {
  Q_OBJECT
public:
  using TKind = TViewKind;
  // The list of `app`'s views of one kind; it follows the app's views and its current view.
  TAppViewsListDockForm(TAppModule &app, TKind kind, QWidget *parent = nullptr);

  // The app (nullptr once the document went).
  TAppModule *AppModuleRef = nullptr;
  TKind Kind() const { return kind_; }

  // Rebuilds the list from the app (filtered) and highlights the current view when listed.
  void UpdateData();
  // The names shown, the selected one ("" when none).
  QStringList Names() const;
  QString SelectedName() const;
  // Selects a listed name (none when it is not shown); a selected name becomes the current view
  // unless `follow` is false.
  void SelectName(const QString &name, bool follow = true);
  QString FilterText() const;
  void SetFilterText(const QString &text);

  QLineEdit *FilterEdit() const { return filter_; }
  QListWidget *ListBox() const { return list_; }

  // The command table's pop-up menu of the list.
  IdeCore::TCommandBar PopupBar() const;

  // Click and double click on the entry of `name` (as the list's signals do).
  void ClickName(const QString &name);
  void DoubleClickName(const QString &name);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FilterChanged();
  void ShowPopup(const QPoint &pos);
  // The selected entry becomes the current view.
  void FollowSelection();
  // The app's current view when it is of the list's kind and its designer tab is open, else "".
  QString CurrentName() const;
  // Highlights CurrentName() (nothing when it is empty or not listed).
  void SelectCurrent();

  TKind kind_;
  QLineEdit *filter_;
  QAction *clearAction_;
  QListWidget *list_;
  bool updating_ = false;
  bool following_ = false;
};

} // namespace Mavorin::Designtime
