#include "designer/inspectors/propertyinspector.h"

#include "controls/ctl_httpclient.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/services/programhint.h"
#include "designer/services/typingpause.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace Mavorin::Designtime {

using Shared::Tr;

namespace {

constexpr int kNameRole = Qt::UserRole + 1;

const TInspectorItemClass &ItemClassOf(const TPropertyHost &host, const QString &name) {
  return InspectorItems().Find(PropTypeName(host.Info(name).Type));
}

// The HTTP client's secrets are masked in their cells and editors.
bool IsSecret(const TPropertyHost *host, const QString &name) {
  return dynamic_cast<const THttpClientControl *>(host) &&
         THttpClientControl::SecretProperties().contains(name);
}

qint64 paintedCharacters = 0;

// What a value cell can show of `text` in `rect`: its first lines (a line wider than the cell cut
// to a length no cell shows whole, each character being a pixel wide at least), then as much of
// what follows. The style lays out the whole text it is given, also when the cell shows a line of
// it (a long property holds a whole page); cut so, it shows and elides the same.
QString ShownInCell(const QString &text, const QRect &rect, const QFontMetrics &metrics) {
  const qsizetype wide = std::max<qsizetype>(512, 2 * qsizetype(rect.width()) + 2);
  const qsizetype lines = std::max(2, rect.height() / std::max(1, metrics.lineSpacing()) + 2);
  if (text.size() <= wide)
    return text;
  const auto cut = [&text](qsizetype from, qsizetype length) {
    // Never between the two halves of a character.
    if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
      --length;
    return QStringView(text).mid(from, length);
  };
  QString shown;
  qsizetype at = 0;
  for (qsizetype line = 0; line < lines && at < text.size(); ++line) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), at);
    if (end < 0)
      end = text.size();
    shown += cut(at, std::min(end - at, wide));
    at = end;
    if (at < text.size()) {
      shown += QLatin1Char('\n');
      ++at;
    }
  }
  // A line shown last is elided with what follows it.
  if (at < text.size())
    shown += cut(at, std::min(text.size() - at, wide));
  return shown;
}

// Editors from the item class of the row's property type; the commit goes to the inspector.
class TInspectorDelegate : public QStyledItemDelegate {
public:
  explicit TInspectorDelegate(TPropertyInspector *inspector)
      : QStyledItemDelegate(inspector), inspector_(inspector) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                        const QModelIndex &index) const override {
    // The editor starts from the stored value, never from a cell still waiting for the pause.
    inspector_->BringUpToDate();
    TPropertyHost *host = inspector_->Object();
    const QString name = index.data(kNameRole).toString();
    if (!host || name.isEmpty() || index.column() != 1)
      return nullptr;
    const TInspectorItemClass &itemClass = ItemClassOf(*host, name);
    QWidget *editor = itemClass.CreateEditor(parent, *host, host->Info(name));
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && IsSecret(host, name))
      line->setEchoMode(QLineEdit::Password);
    // What is typed is unsaved work until it is stored: the main window's Save follows it.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
      connect(combo, &QComboBox::currentTextChanged, combo, [] { PendingEditsChanged(); });
    else if (auto *field = qobject_cast<QLineEdit *>(editor) ? qobject_cast<QLineEdit *>(editor)
                                                              : editor->findChild<QLineEdit *>())
      connect(field, &QLineEdit::textChanged, field, [] { PendingEditsChanged(); });
    // Items that store each edit hand the text on as it is typed.
    TPropertyInspector *inspector = inspector_;
    itemClass.WatchEdits(editor, [inspector, editor, name] {
      if (TPropertyHost *shown = inspector->Object())
        inspector->StoreTyping(name, ItemClassOf(*shown, name).EditorText(editor));
    });
    if (auto *dialogEditor = qobject_cast<TEllipsisEditor *>(editor)) {
      auto *self = const_cast<TInspectorDelegate *>(this);
      connect(dialogEditor, &TEllipsisEditor::edited, self, [self, dialogEditor] {
        emit self->commitData(dialogEditor);
        emit self->closeEditor(dialogEditor);
      });
      // A typed value is stored as soon as the typing is finished; a refused one gives way to
      // the stored value again.
      const QPersistentModelIndex at(index);
      connect(dialogEditor, &TEllipsisEditor::typed, self, [self, dialogEditor, at] {
        emit self->commitData(dialogEditor);
        if (at.isValid())
          self->setEditorData(dialogEditor, at);
      });
    }
    return editor;
  }
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    inspector_->BringUpToDate();
    TPropertyHost *host = inspector_->Object();
    const QString name = index.data(kNameRole).toString();
    if (host && !name.isEmpty())
      ItemClassOf(*host, name).SetEditorText(editor, index.data(Qt::DisplayRole).toString());
  }
  void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override {
    inspector_->BringUpToDate();
    TPropertyHost *host = inspector_->Object();
    const QString name = index.data(kNameRole).toString();
    if (!host || name.isEmpty())
      return;
    const QString text = ItemClassOf(*host, name).EditorText(editor);
    if (text != index.data(Qt::DisplayRole).toString())
      inspector_->CommitValue(name, text);
  }
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = ShownInCell(option->text, option->rect, option->fontMetrics);
    if (index.column() == 1 && IsSecret(inspector_->Object(), index.data(kNameRole).toString()))
      option->text = QString(option->text.size(), QLatin1Char('*'));
    paintedCharacters += option->text.size();
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), option.fontMetrics.height() + 8));
    return size;
  }

protected:
  // The focus leaving the cell stores what was typed, unless the user stays in the cell (it went
  // out of view, or another window became active).
  bool eventFilter(QObject *object, QEvent *event) override {
    if (FocusLeftWithoutLeaving(object, event))
      return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  TPropertyInspector *inspector_;
};

} // namespace

TPropertyInspector::TPropertyInspector(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  model_ = new QStandardItemModel(0, 2, this);
  model_->setHorizontalHeaderLabels({Tr("Property"), Tr("Value")});
  view_ = new QTreeView(this);
  view_->setObjectName(QStringLiteral("GeneralInspector"));
  view_->setAccessibleName(Tr("Properties"));
  view_->setModel(model_);
  view_->setItemDelegate(new TInspectorDelegate(this));
  InstallRowHints(view_);
  view_->setRootIsDecorated(true);
  view_->setIndentation(10); // the names keep their width in a narrow panel
  view_->setAlternatingRowColors(false);
  view_->setUniformRowHeights(true);
  view_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  view_->header()->setStretchLastSection(true);
  view_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  if (Shared::ProgramConfig().GUI.DarkTheme)
    view_->setStyleSheet(QStringLiteral("QTreeView { background-color: #36454b; color: white; }"));
  layout->addWidget(view_);
  view_->installEventFilter(this);
  // The names take half of the width the rows show in, whenever it changes: the view's own
  // viewport is the one that knows it (a page of a tab widget shows for the first time before
  // its view has taken its size).
  view_->viewport()->installEventFilter(this);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (updating_)
              return;
            const QString name = current.siblingAtColumn(0).data(kNameRole).toString();
            if (!name.isEmpty())
              emit itemSelected(name);
          });
}

bool TPropertyInspector::eventFilter(QObject *watched, QEvent *event) {
  if (watched == view_->viewport() && event->type() == QEvent::Resize) {
    UpdateDivider();
    // Once more when the view has settled: its first showing can change the width again (the
    // scroll bar coming) without another event.
    if (!dividerQueued_) {
      dividerQueued_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            dividerQueued_ = false;
            UpdateDivider();
          },
          Qt::QueuedConnection);
    }
  }
  // Moving by the arrow keys leaves the name cell current, which has no editor: F2 and Enter
  // there open the row's value cell, as a click on it does.
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QModelIndex current = view_->currentIndex();
    if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        current.isValid() && current.column() == 0 &&
        !current.data(kNameRole).toString().isEmpty()) {
      const QModelIndex value = current.siblingAtColumn(1);
      if (value.flags() & Qt::ItemIsEditable) {
        view_->setCurrentIndex(value); // opens the editor (current-changed trigger)
        if (!view_->indexWidget(value))
          view_->edit(value);
        if (QWidget *editor = view_->indexWidget(value))
          editor->setFocus();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TPropertyInspector::Clear() {
  updating_ = true;
  model_->removeRows(0, model_->rowCount());
  host_ = nullptr;
  stale_ = false;
  updating_ = false;
}

bool TPropertyInspector::IsEmpty() const { return model_->rowCount() == 0; }

void TPropertyInspector::SetObject(TPropertyHost *host, const TInspectorDescription &description) {
  Clear();
  if (!host)
    return;
  updating_ = true;
  host_ = host;
  const bool dark = Shared::ProgramConfig().GUI.DarkTheme;
  for (const TInspectorCategory &category : description.Categories) {
    if (category.Properties.isEmpty())
      continue;
    auto *head = new QStandardItem(Tr(category.Caption));
    head->setEditable(false);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    if (dark)
      head->setBackground(QColor(QStringLiteral("#1c2a35")));
    auto *headValue = new QStandardItem;
    headValue->setEditable(false);
    model_->appendRow(QList<QStandardItem *>{head, headValue});
    for (const QString &name : category.Properties) {
      auto *nameItem = new QStandardItem(name);
      nameItem->setEditable(false);
      nameItem->setData(name, kNameRole);
      nameItem->setToolTip(name);
      auto *valueItem = new QStandardItem;
      valueItem->setData(name, kNameRole);
      head->appendRow(QList<QStandardItem *>{nameItem, valueItem});
    }
    view_->setFirstColumnSpanned(head->row(), QModelIndex(), true);
  }
  view_->expandAll();
  updating_ = false;
  RefreshValues();
  UpdateDivider();
}

void TPropertyInspector::RefreshValues() {
  if (!host_)
    return;
  if (TypingPause::InTypedEdit()) {
    // A key typed into a bound editor: the cells show it once the typing pauses.
    stale_ = true;
    TypingPause::AtPause(this, [this] { BringUpToDate(); });
    return;
  }
  Reload();
}

void TPropertyInspector::Reload() {
  stale_ = false;
  updating_ = true;
  for (int c = 0; c < model_->rowCount(); ++c) {
    QStandardItem *head = model_->item(c, 0);
    for (int r = 0; r < head->rowCount(); ++r) {
      QStandardItem *value = head->child(r, 1);
      const QString name = value->data(kNameRole).toString();
      const QString text = ItemClassOf(*host_, name).DisplayText(*host_, host_->Info(name));
      if (value->text() != text) {
        value->setText(text);
        // The whole value, also when the cell cuts it; never a secret.
        value->setToolTip(IsSecret(host_, name) ? QString() : text);
      }
    }
  }
  updating_ = false;
}

QString TPropertyInspector::CurrentProperty() const {
  return view_->currentIndex().siblingAtColumn(0).data(kNameRole).toString();
}

void TPropertyInspector::BringUpToDate() const {
  if (stale_ && host_)
    const_cast<TPropertyInspector *>(this)->Reload();
}

qint64 TPropertyInspector::PaintedCharacters() { return paintedCharacters; }

QString TPropertyInspector::ValueText(const QString &name) const {
  BringUpToDate();
  for (int c = 0; c < model_->rowCount(); ++c) {
    QStandardItem *head = model_->item(c, 0);
    for (int r = 0; r < head->rowCount(); ++r)
      if (head->child(r, 0)->data(kNameRole).toString() == name)
        return head->child(r, 1)->text();
  }
  return QString();
}

QWidget *TPropertyInspector::EditValue(const QString &name) {
  BringUpToDate();
  for (int c = 0; c < model_->rowCount(); ++c) {
    QStandardItem *head = model_->item(c, 0);
    for (int r = 0; r < head->rowCount(); ++r)
      if (head->child(r, 0)->data(kNameRole).toString() == name) {
        const QModelIndex index = head->child(r, 1)->index();
        view_->setCurrentIndex(index);
        view_->edit(index);
        return view_->indexWidget(index);
      }
  }
  return nullptr;
}

bool TPropertyInspector::CommitValue(const QString &name, const QString &text) {
  if (updating_ || !host_)
    return false;
  if (const QString refusal = ItemClassOf(*host_, name).Refusal(*host_, host_->Info(name), text);
      !refusal.isEmpty()) {
    emit valueError(refusal);
    RefreshValues();
    return false;
  }
  bool allow = true;
  emit valueChanging(name, text, &allow);
  if (allow && host_) {
    try {
      host_->SetPropText(name, text);
    } catch (const Shared::EMavorinError &e) {
      allow = false;
      emit valueError(e.Translated());
    }
  }
  RefreshValues();
  if (allow && host_)
    emit valueChanged(name);
  return allow;
}

QWidget *TPropertyInspector::TypedEditor(QModelIndex &at) const {
  if (updating_ || !host_)
    return nullptr;
  BringUpToDate();
  // An open editor is the current cell's: moving on commits and closes it.
  const QModelIndex index = view_->currentIndex().siblingAtColumn(1);
  const QString name = index.data(kNameRole).toString();
  QWidget *editor = index.isValid() ? view_->indexWidget(index) : nullptr;
  if (!editor || name.isEmpty() ||
      ItemClassOf(*host_, name).EditorText(editor) == index.data(Qt::DisplayRole).toString())
    return nullptr;
  at = index;
  return editor;
}

bool TPropertyInspector::HasTyping() const {
  QModelIndex at;
  return TypedEditor(at) != nullptr;
}

bool TPropertyInspector::CommitTyping() {
  QModelIndex at;
  const QPointer<QWidget> editor = TypedEditor(at);
  if (!editor)
    return true;
  const QString name = at.data(kNameRole).toString();
  const QString text = ItemClassOf(*host_, name).EditorText(editor);
  // This is the commit: a message it shows takes the focus from the editor, which then hands
  // nothing on (as the view's own commit keeps the editor's focus handling out meanwhile).
  if (auto *ellipsis = qobject_cast<TEllipsisEditor *>(editor.data()))
    ellipsis->MarkHandedOn();
  QAbstractItemDelegate *delegate = view_->itemDelegate();
  editor->removeEventFilter(delegate);
  const bool stored = CommitValue(name, text);
  if (editor)
    editor->installEventFilter(delegate);
  return stored;
}

void TPropertyInspector::StoreTyping(const QString &name, const QString &text) {
  if (updating_ || !host_)
    return;
  const TInspectorItemClass &itemClass = ItemClassOf(*host_, name);
  const TPropertyInfo &info = host_->Info(name);
  if (text == itemClass.DisplayText(*host_, info) ||
      !itemClass.StorableWhileTyping(*host_, info, text))
    return;
  CommitValue(name, text);
}

void TPropertyInspector::UpdateDivider() {
  view_->header()->resizeSection(0, view_->viewport()->width() / 2);
}

} // namespace Mavorin::Designtime
