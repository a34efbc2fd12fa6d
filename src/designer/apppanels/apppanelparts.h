#pragma once
// Parts the app panels share: the filtered name list on the left of a panel and the dialog that
// asks for one identifier.
#include "designer/itemeditors/positioneddialog.h"

#include <QLayout>
#include <functional>
#include <iterator>
#include <QObject>
#include <QWidget>

class QAction;
class QToolBar;

class QAction;
class QLineEdit;
class QListWidget;
class QWidget;

namespace Mavorin::Designtime {

class TAppModule;

// The body of a document panel in the app's dock host ("AppResourcesDockPanel" ...), which the
// panel's form fills; nullptr without one.
QWidget *AppDocumentBody(const TAppModule &app, const char *panelName);
void ShowAppDocumentPage(TAppModule &app, const char *panelName);

// The panel form that fills a document panel, when it was made.
template <class TForm> TForm *AppPanelForm(const TAppModule &app, const char *panelName) {
  QWidget *body = AppDocumentBody(app, panelName);
  return body ? body->findChild<TForm *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The panel form, made inside its document panel on first use, with the panel shown as a tab.
template <class TForm> TForm *ShowAppPanelForm(TAppModule &app, const char *panelName) {
  QWidget *body = AppDocumentBody(app, panelName);
  if (!body)
    return nullptr;
  TForm *form = AppPanelForm<TForm>(app, panelName);
  if (!form) {
    form = new TForm(app, body);
    body->layout()->addWidget(form);
  }
  ShowAppDocumentPage(app, panelName);
  return form;
}

// The first record of a list with exactly this Name; nullptr when none.
template <class TList> auto FindNamed(const TList &list, const QString &name) {
  for (const auto &item : list)
    if (item->Name == name)
      return item.get();
  return static_cast<decltype(list.front().get())>(nullptr);
}

// Removes the last record with exactly this Name; false when none has it.
template <class TList> bool RemoveLastNamed(TList &list, const QString &name) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->Name == name) {
      list.erase(std::next(it).base());
      return true;
    }
  return false;
}

// A panel's tool bar "ToolBar", its texts beside the icons.
QToolBar *NewPanelToolBar(QWidget *owner);

// A search box above a sorted list of names. The clear button shows while the trimmed filter is
// not empty; it and Escape released in a non-empty box clear the filter.
class TFilteredNameList : public QObject {
  Q_OBJECT
public:
  TFilteredNameList(QWidget *parent, const QString &filterHint, const QString &listName,
                    const QString &accessibleName);

  // The left side: 241 pixels wide as it opens, up to 400; down to kNameListLeastWidth in a panel
  // too narrow for both sides.
  QWidget *Pane = nullptr;
  static constexpr int kNameListWidth = 241;
  static constexpr int kNameListLeastWidth = 160;
  QLineEdit *FilterEdit = nullptr;
  QListWidget *ListBox = nullptr;

  // The lower-cased, trimmed filter.
  QString Filter() const;
  // The current entry's text; empty without one.
  QString SelectedName() const;
  // The current entry shows a new name and stays current.
  void RenameCurrent(const QString &name);

signals:
  void filterChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QAction *clearAction_ = nullptr;
};

// Asks for one name: a label, the name box, a tip, Help, OK and Cancel. OK is enabled while the
// trimmed name is an identifier.
class TIdentifierDialog : public TPositionedDialog {
  Q_OBJECT
public:
  TIdentifierDialog(Mavorin::Shared::TFormPosition &position, const QString &helpTopic,
                    const QString &label, const QString &tip, const QString &editName,
                    QWidget *parent);
  QLineEdit *NameEdit = nullptr;
};

} // namespace Mavorin::Designtime
