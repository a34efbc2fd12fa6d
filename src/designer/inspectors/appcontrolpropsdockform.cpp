/*
 * A dock panel that shows the properties of the current object in one of two panels. Design
 * controls, view designers and the app go to the property inspector; plugin controls go to a
 * two-column key/value table with line edits, drop-downs or ellipsis cells. UpdateData chooses and
 * fills the panel, and RefreshValues rewrites the shown values in place. Every change is checked
 * (ValueChanging, PluginRefusal) before it is stored, and the fillingPlugin_ flag keeps the
 * table's own filling from being taken for the user's edits. HasPluginTyping and
 * CommitPluginTyping let outside code find and store text that is typed but not yet handed on.
 */
#include "designer/inspectors/appcontrolpropsdockform.h"

#include "controls/controlnames.h"
#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/services/commandactions.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/programhint.h"
#include "shared/i18n.h"
#include "shared/format.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::Tr;

namespace {

// The cell editor of a free text row: what is typed there is unsaved work, which the main
// window's Save follows.
class TPluginRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only line-edit editors are wired. Each keystroke calls PendingEditsChanged, so unsaved work is
  // known while the cell is still open.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *field = qobject_cast<QLineEdit *>(editor))
      connect(field, &QLineEdit::textChanged, field, [] { PendingEditsChanged(); });
    return editor;
  }

protected:
  // The focus leaving the cell stores what was typed, unless the user stays in the cell (it went
  // out of view, or another window became active).
  bool eventFilter(QObject *object, QEvent *event) override {
    // Returning false lets the event reach the editor without the base filter's commit-and-close
    // on losing the focus.
    if (FocusLeftWithoutLeaving(object, event))
      return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

} // namespace

// Both panels sit in one layout and start hidden; UpdateData shows at most one of them.
TAppControlPropsDockForm::TAppControlPropsDockForm(TAppModule &app, QWidget *parent)
    : TInspectorDockForm(app, Tr("Properties"), parent) {
  setObjectName(QStringLiteral("AppControlPropsDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  inspector_ = new TPropertyInspector(this);
  inspector_->hide();
  layout->addWidget(inspector_);

  pluginPanel_ = new QWidget(this);
  pluginPanel_->setObjectName(QStringLiteral("PluginControlInspectorPanel"));
  auto *pluginLayout = new QVBoxLayout(pluginPanel_);
  pluginLayout->setContentsMargins(0, 0, 0, 0);
  auto *label = new QLabel(Tr("Properties"), pluginPanel_);
  label->setObjectName(QStringLiteral("PluginControlInspectorLabel"));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  pluginLayout->addWidget(label);
  pluginTable_ = new QTableWidget(0, 2, pluginPanel_);
  pluginTable_->setObjectName(QStringLiteral("PluginControlValueListEditor"));
  pluginTable_->horizontalHeader()->hide();
  pluginTable_->verticalHeader()->hide();
  // Keys and values share the width, as the inspector's name and value columns do.
  pluginTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Each row is one text line high, plus 8 pixels of padding.
  pluginTable_->verticalHeader()->setDefaultSectionSize(pluginTable_->fontMetrics().height() + 8);
  pluginTable_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  pluginTable_->setItemDelegate(new TPluginRowDelegate(pluginTable_));
  InstallRowHints(pluginTable_);
  pluginLayout->addWidget(pluginTable_);
  pluginPanel_->hide();
  layout->addWidget(pluginPanel_);
  // Only value-column changes commit, since key items are never editable. The flag stops the
  // setItem and setText calls of filling and refreshing from storing anything. The setText in
  // CommitPluginTyping does pass, and so stores its value.
  connect(pluginTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
    if (fillingPlugin_ || item->column() != 1)
      return;
    const QString key = pluginTable_->item(item->row(), 0)->text();
    const QString value = item->text();
    guarded([&] { CommitPluginValue(key, value); });
  });

  connect(inspector_, &TPropertyInspector::valueChanging, this,
          [this](const QString &name, const QString &value, bool *allow) {
            // When guarded reports a failure, the change is refused even if ValueChanging allowed
            // it.
            if (!guarded([&] { ValueChanging(name, value, allow); }))
              *allow = false;
          });
  connect(inspector_, &TPropertyInspector::valueChanged, this,
          [this](const QString &name) { guarded([&] { ValueChanged(name); }); });
  connect(inspector_, &TPropertyInspector::valueError, this,
          [this](const QString &message) { ShowRefusal(inspector_, message); });

  FollowApp();
}

namespace {

// A pick list shows the stored value whatever its letter case ("False" as "false"); a value
// outside the list shows no entry.
void ShowPick(QComboBox *combo, const QString &value) {
  combo->setCurrentIndex(combo->findText(value, Qt::MatchFixedString));
}

} // namespace

// Values are written into the existing rows, matched by key text, so cell widgets and the current
// cell stay. A key missing from the new description gets an empty value.
void TAppControlPropsDockForm::RefreshValues() {
  inspector_->RefreshValues();
  if (TPluginControl *plugin = ShownPlugin(); plugin && !pluginPanel_->isHidden()) {
    // The rows' values as the control fills them (its name, geometry and lock included).
    TInspectorDescription description;
    plugin->FillPropsInspectors(description);
    QHash<QString, QString> values;
    for (const TValueListRow &entry : description.Rows)
      values.insert(entry.Key, entry.Value);
    fillingPlugin_ = true;
    for (int row = 0; row < pluginTable_->rowCount(); ++row) {
      const QString value = values.value(pluginTable_->item(row, 0)->text());
      if (auto *combo = qobject_cast<QComboBox *>(pluginTable_->cellWidget(row, 1)))
        ShowPick(combo, value);
      else if (auto *editor = qobject_cast<TEllipsisEditor *>(pluginTable_->cellWidget(row, 1)))
        editor->SetText(value);
      else
        pluginTable_->item(row, 1)->setText(value);
    }
    fillingPlugin_ = false;
  }
}

TPluginControl *TAppControlPropsDockForm::ShownPlugin() const {
  return dynamic_cast<TPluginControl *>(current_);
}

// Value items of rows that are not free text lose ItemIsEditable, so only free text rows open the
// delegate's line edit. Pick-list and ellipsis rows get a cell widget over the item, and the item
// still holds the text.
void TAppControlPropsDockForm::FillPluginTable(const TInspectorDescription &description) {
  fillingPlugin_ = true;
  pluginTable_->setRowCount(int(description.Rows.size()));
  int row = 0;
  for (const TValueListRow &entry : description.Rows) {
    auto *key = new QTableWidgetItem(entry.Key);
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    key->setToolTip(entry.Key); // the whole name, also when the column cuts it
    pluginTable_->setItem(row, 0, key);
    auto *value = new QTableWidgetItem(entry.Value);
    if (entry.Kind != TValueListRow::TEditKind::FreeText)
      value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    pluginTable_->setItem(row, 1, value);
    if (entry.Kind == TValueListRow::TEditKind::PickList) {
      auto *combo = new QComboBox(pluginTable_);
      combo->addItems(entry.PickList);
      ShowPick(combo, entry.Value);
      const QString name = entry.Key;
      // textActivated fires only on the user's choice, not on ShowPick's setCurrentIndex, and the
      // flag check adds a guard on top of that.
      connect(combo, &QComboBox::textActivated, this, [this, name](const QString &text) {
        if (!fillingPlugin_)
          guarded([&] { CommitPluginValue(name, text); });
      });
      pluginTable_->setCellWidget(row, 1, combo);
    } else if (entry.Kind == TValueListRow::TEditKind::Ellipsis) {
      // Every value may also be typed (or cleared), stored when the typing ends as any row's
      // value is; a value spanning lines keeps its line breaks unless it is typed over.
      auto *editor = new TEllipsisEditor(pluginTable_, false, PluginRowEdit(entry));
      editor->SetText(entry.Value);
      editor->setAccessibleName(entry.Key);
      editor->Edit->setAccessibleName(entry.Key);
      const QString name = entry.Key;
      const auto commit = [this, name, editor] {
        if (fillingPlugin_)
          return; // the rows are going: no half-typed text is stored on the way out
        const QString value = editor->Text();
        guarded([&] { CommitPluginValue(name, value); });
      };
      // Both signals end in the same commit, so a value set through the dialog and one typed into
      // the cell are stored the same way.
      connect(editor, &TEllipsisEditor::edited, this, commit);
      connect(editor, &TEllipsisEditor::typed, this, commit);
      connect(editor, &TEllipsisEditor::changed, this, [] { PendingEditsChanged(); });
      pluginTable_->setCellWidget(row, 1, editor);
    }
    ++row;
  }
  fillingPlugin_ = false;
}

// The EditorType picks the dialog behind an ellipsis row's button. Any other type, JSON included,
// opens the property as a JSON document and returns false, so the cell takes no value from the
// dialog itself.
std::function<bool(QWidget *, QString &)>
TAppControlPropsDockForm::PluginRowEdit(const TValueListRow &row) {
  if (row.EditorType == QLatin1String("color"))
    return PickColor;
  if (row.EditorType == QLatin1String("icon"))
    return PickIcon;
  if (row.EditorType == QLatin1String("array"))
    return EditArrayText;
  // JSON: the property's own editor document stores the value through the control.
  const QString key = row.Key;
  return [this, key](QWidget *, QString &) {
    if (app_ && ShownPlugin())
      app_->ShowControlProp(current_, key, TEditorKind::ekJson);
    return false;
  };
}

// An empty result means accepted. A name is checked only when it differs from the control's
// current one. Geometry keys must parse as an integer after trimming, so " 12 " passes and "12px"
// or an empty value is refused. Other keys always pass.
QString TAppControlPropsDockForm::PluginRefusal(const QString &key, const QString &value) const {
  TPluginControl *plugin = ShownPlugin();
  if (plugin && key == QLatin1String("Name") && value != plugin->Name() && app_)
    return CheckName(*app_, value, plugin);
  static const char *const geometry[] = {"Top", "Left", "Width", "Height"};
  for (const char *name : geometry) {
    if (key != QLatin1String(name))
      continue;
    bool isInteger = false;
    value.trimmed().toInt(&isInteger);
    if (!isInteger)
      return mvr::format(QStringLiteral("The \"%s\" value is not valid for the %s property"),
                         value, key);
  }
  return QString();
}

void TAppControlPropsDockForm::CommitPluginValue(const QString &key, const QString &value) {
  TPluginControl *plugin = ShownPlugin();
  if (!plugin)
    return;
  // On a refusal the forced UpdateData rebuilds the table from the control, which replaces the
  // refused text with the stored value before the message shows.
  if (const QString message = PluginRefusal(key, value); !message.isEmpty()) {
    UpdateData(current_, true);
    ShowRefusal(pluginPanel_, message);
    return;
  }
  // The control announces the change: the documents mark and delete the caches.
  plugin->SetCompPropValue(key, value);
}

// Returns the open line edit of the current value cell only when its text differs from its item's,
// that is, typed but not yet committed; row receives that cell's row. Otherwise it returns null
// and row is left untouched.
QLineEdit *TAppControlPropsDockForm::PluginTypedEditor(int &row) const {
  if (!ShownPlugin() || pluginPanel_->isHidden())
    return nullptr;
  // A free text row's editor is the current cell's: moving on commits and closes it.
  const QModelIndex index = pluginTable_->currentIndex();
  auto *editor = qobject_cast<QLineEdit *>(index.isValid() && index.column() == 1
                                               ? pluginTable_->indexWidget(index)
                                               : nullptr);
  if (!editor || !pluginTable_->item(index.row(), 1) ||
      editor->text() == pluginTable_->item(index.row(), 1)->text())
    return nullptr;
  row = index.row();
  return editor;
}

// The open free text cell is checked first, then every ellipsis row.
bool TAppControlPropsDockForm::HasPluginTyping() const {
  if (!ShownPlugin() || pluginPanel_->isHidden())
    return false;
  int row = -1;
  if (PluginTypedEditor(row))
    return true;
  for (int r = 0; r < pluginTable_->rowCount(); ++r)
    if (auto *editor = qobject_cast<TEllipsisEditor *>(pluginTable_->cellWidget(r, 1));
        editor && editor->HasTyping())
      return true;
  return false;
}

// Stops at the first refusal and returns false, leaving later rows unstored. Returns true when
// everything was handed on, or when nothing was pending.
bool TAppControlPropsDockForm::CommitPluginTyping() {
  // A refusal is told here and the typed text stays where it is: the cell hands nothing on when
  // the message takes the focus from it.
  const auto refused = [this](const QString &key, const QString &value) {
    const QString message = PluginRefusal(key, value);
    if (!message.isEmpty())
      ShowRefusal(pluginPanel_, message);
    return !message.isEmpty();
  };
  int row = -1;
  // The QPointer lets the code find out whether the editor still exists after the message, so the
  // filter is put back only on a living editor.
  if (const QPointer<QLineEdit> editor = PluginTypedEditor(row)) {
    const QString key = pluginTable_->item(row, 0)->text();
    const QString value = editor->text();
    QAbstractItemDelegate *delegate = pluginTable_->itemDelegate();
    editor->removeEventFilter(delegate);
    const bool stop = refused(key, value);
    if (editor)
      editor->installEventFilter(delegate);
    if (stop)
      return false;
    // As the cell's commit: the row's value, whose change stores it through the control.
    pluginTable_->item(row, 1)->setText(value);
  }
  // The loop stops as soon as no plugin control is shown any more.
  for (int r = 0; r < pluginTable_->rowCount() && ShownPlugin(); ++r) {
    auto *editor = qobject_cast<TEllipsisEditor *>(pluginTable_->cellWidget(r, 1));
    if (!editor || !editor->HasTyping())
      continue;
    const QString key = pluginTable_->item(r, 0)->text();
    const QString value = editor->Text();
    editor->MarkHandedOn();
    if (refused(key, value))
      return false;
    CommitPluginValue(key, value);
  }
  return true;
}

// The caption changes only while a panel is visible; ClearData resets it otherwise.
void TAppControlPropsDockForm::UpdateCaption() {
  if (current_ && (!inspector_->isHidden() || !pluginPanel_->isHidden()))
    SetCaption(mvr::format(Tr("%s Properties"), InspectedName(current_)));
}

// The rows are removed under the flag, so the removal stores nothing.
void TAppControlPropsDockForm::ClearData() {
  inspector_->hide();
  pluginPanel_->hide();
  fillingPlugin_ = true;
  pluginTable_->setRowCount(0);
  fillingPlugin_ = false;
  inspector_->Clear();
  SetCaption(Tr("Properties"));
}

// Returns early only when the same control is already shown with content; force or an empty
// display rebuilds. Plugin controls get the table and the other objects the inspector. An
// inspector left empty clears everything again, so no panel shows.
void TAppControlPropsDockForm::UpdateData(TPropertyHost *control, bool force) {
  if (control == current_ && !force && (control == nullptr || !inspector_->IsEmpty() ||
                                             pluginTable_->rowCount() > 0))
    return;
  ClearData();
  current_ = control;
  // current_ stays set even when there is no app_, though nothing is shown.
  if (!control || !app_)
    return;
  TInspectorDescription description;
  if (auto *plugin = dynamic_cast<TPluginControl *>(control)) {
    plugin->FillPropsInspectors(description);
    FillPluginTable(description);
    pluginPanel_->show();
    UpdateCaption();
    return;
  }
  if (auto *design = dynamic_cast<TDesignControl *>(control))
    design->FillPropsInspectors(description);
  else if (auto *view = dynamic_cast<TAppViewDesignerModule *>(control))
    view->FillPropsInspectors(description);
  else if (control == app_)
    app_->FillPropsInspectors(description);
  inspector_->SetObject(control, description);
  if (inspector_->IsEmpty()) {
    ClearData();
    return;
  }
  inspector_->show();
  UpdateCaption();
}

// The name must have at least three characters after trimming: "ab " is refused and "abc" passes.
QString TAppControlPropsDockForm::CheckAppName(const QString &name) {
  if (name.trimmed().size() < 3)
    return mvr::format(Tr("\"%s\" is not a valid app name."), name);
  return QString();
}

// A view is judged with no control. A control is judged in its owner when the owner is a view
// designer, and otherwise in the app's current view.
QString TAppControlPropsDockForm::CheckName(const TAppModule &app, const QString &name,
                                           TPropertyHost *object) {
  // Judged against the object's own view, whichever view a tab or a new view made current before
  // the typed name was stored.
  if (const auto *view = dynamic_cast<TAppViewDesignerModule *>(object))
    return app.NewNameProblem(name, view, nullptr);
  const auto *control = dynamic_cast<TDesignControl *>(object);
  const auto *own =
      control ? dynamic_cast<const TAppViewDesignerModule *>(control->Owner()) : nullptr;
  return app.NewNameProblem(name, own ? own : app.CurrentView(), control);
}

// AppName is checked only while the app itself is inspected. Name is checked only when it differs
// from the shown name, so storing the same name again passes. Property names compare without
// regard to case.
void TAppControlPropsDockForm::ValueChanging(const QString &name, const QString &newValue,
                                             bool *allow) {
  if (!app_)
    return;
  QString message;
  if (name.compare(QLatin1String("AppName"), Qt::CaseInsensitive) == 0 && current_ == app_)
    message = CheckAppName(newValue);
  else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 &&
           newValue != InspectedName(current_))
    message = CheckName(*app_, newValue, current_);
  if (!message.isEmpty()) {
    *allow = false;
    ShowRefusal(inspector_, message);
  }
}

void TAppControlPropsDockForm::ValueChanged(const QString &name) {
  (void)name;
  // The value went through the model: a renamed view's file and the app follow in the document.
  UpdateCaption();
}

// Walks up from the focus widget to a direct child of the viewport, which is a cell widget, and
// takes the row under its centre. Without one it falls back to the table's current row.
int TAppControlPropsDockForm::PluginCurrentRow() const {
  // A cell widget (a drop-down, a dialog cell) holding the focus names its row.
  for (QWidget *w = QApplication::focusWidget(); w && w != pluginTable_; w = w->parentWidget())
    if (w->parentWidget() == pluginTable_->viewport())
      return pluginTable_->indexAt(w->geometry().center()).row();
  return pluginTable_->currentRow();
}

// With the help key, the plugin panel asks for help on the row's key in lower case, and the
// inspector asks for help on its current property. Any other key, or no row or property, goes to
// the base handler.
void TAppControlPropsDockForm::keyPressEvent(QKeyEvent *event) {
  const bool help = TCommandActions::IsHelpKey(*event);
  if (help && current_ && !pluginPanel_->isHidden()) {
    const int row = PluginCurrentRow();
    if (row >= 0) {
      const QString key = pluginTable_->item(row, 0)->text().toLower();
      guarded([&] {
        AppsModule().ShowAppPluginControlHelp(current_,
                                              TControlsUtils::GetAppPluginHelpVariableAnchor(key));
      });
      return;
    }
  }
  if (help && current_) {
    const QString property = inspector_->CurrentProperty();
    if (!property.isEmpty()) {
      guarded([&] {
        AppsModule().ShowControlHelp(current_,
                                     TControlsUtils::GetControlHelpVariableAnchor(property));
      });
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

} // namespace Mavorin::Designtime
