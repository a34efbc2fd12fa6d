#pragma once
// The property panel of an app: shows the object the app inspects (a control, a view, dialog or
// frame, or the app itself) in a property inspector, checks new names before they are stored,
// and follows the app's announcements so that the values shown are always the stored ones.
#include "controls/inspectors.h"
#include "designer/inspectors/inspectordockform.h"
#include "designer/services/pendingedits.h"

#include <functional>

class QLineEdit;
class QTableWidget;

namespace Mavorin::Designtime {

class TPropertyInspector;
class TPluginControl;

class TAppControlPropsDockForm : public TInspectorDockForm {
  Q_OBJECT
public:
  explicit TAppControlPropsDockForm(TAppModule &app, QWidget *parent = nullptr);

  // Shows the properties of `control` (nullptr: nothing); the same object again only with force.
  void UpdateData(TPropertyHost *control, bool force);
  void ClearData() override;
  TPropertyInspector *Inspector() const { return inspector_; }
  // The key/value table of plug-in controls (hidden for every other object).
  QTableWidget *PluginTable() const { return pluginTable_; }
  // Stores a plug-in control's value through its own setter; geometry must be an integer.
  void CommitPluginValue(const QString &key, const QString &value);
  // Whether a plug-in row holds typed text not stored yet (its cell editor or its dialog cell).
  bool HasPluginTyping() const;
  // Stores it as leaving the row does, the cell staying as it is; false when the value was
  // refused (its message shown, the typed text kept).
  bool CommitPluginTyping();

  // The first failing check of a proposed new name of `object` (the app document's rules, among
  // the controls of its own view), or an empty text when it may be stored.
  static QString CheckName(const TAppModule &app, const QString &name, TPropertyHost *object);
  static QString CheckAppName(const QString &name);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void InspectedObjectChanged(TPropertyHost *object) override { UpdateData(object, false); }
  void RefreshValues() override;
  void UpdateCaption() override;

private:
  void ValueChanging(const QString &name, const QString &newValue, bool *allow);
  void ValueChanged(const QString &name);

  void FillPluginTable(const TInspectorDescription &description);
  // The dialog (or document) that edits a plug-in row of an ellipsis kind.
  std::function<bool(QWidget *, QString &)> PluginRowEdit(const TValueListRow &row);
  // The row of the plug-in table the user is on (-1: none).
  int PluginCurrentRow() const;
  TPluginControl *ShownPlugin() const;
  // Why a plug-in row may not take `value` (a message for the user); empty when it may.
  QString PluginRefusal(const QString &key, const QString &value) const;
  // The plug-in row's open text editor when it holds typed text, with its row.
  QLineEdit *PluginTypedEditor(int &row) const;

  TPropertyInspector *inspector_;
  QWidget *pluginPanel_;
  QTableWidget *pluginTable_;
  bool fillingPlugin_ = false;
  TPendingEdits pending_{this, [this] { return HasPluginTyping(); },
                         [this] { return CommitPluginTyping(); }};
};

} // namespace Mavorin::Designtime
