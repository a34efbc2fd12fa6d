#pragma once
// The code editor's completion windows: the code list (display text with colour commands, insert
// text, filtering as the user types, resizable), the member hint under it and the parameter hint
// under the caret. None of them takes the keyboard focus: the editor keeps it and hands the list
// its navigation keys.
#include <QFrame>
#include <QStringList>
#include <QStyledItemDelegate>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QSizeGrip;

namespace Mavorin::Designtime {

// Paints a display text's "\color{$BBGGRR}" runs in their colours.
class TPrettyTextDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class TCompletionPopup : public QFrame {
  Q_OBJECT
public:
  explicit TCompletionPopup(QWidget *parent = nullptr);

  // The catalogue: display texts and insert texts at equal indexes.
  void SetItems(const QStringList &items, const QStringList &inserts);
  const QStringList &Items() const { return items_; }
  bool IsEmpty() const { return items_.isEmpty(); }
  // Keeps the items matching the token (see FilterCompletion); false when none is left.
  bool Filter(const QString &token);
  // The catalogue index of the selected item; -1 without one.
  int CurrentIndex() const;
  QString CurrentInsert() const;
  QString CurrentItem() const;
  // Moves the selection by a step (1, -1, a page ...), kept inside the list.
  void Move(int delta);
  int VisibleCount() const;
  int PageSize() const;
  QListWidget *List() const { return list_; }
  void SetColors(const QColor &background, const QColor &text);

signals:
  void CurrentChanged();
  void Chosen();

private:
  QListWidget *list_;
  QSizeGrip *grip_;
  QStringList items_;
  QStringList inserts_;
};

// A small window of one or more lines of text in the hint colours.
class THintWindow : public QFrame {
  Q_OBJECT
public:
  explicit THintWindow(QWidget *parent = nullptr);
  void SetText(const QString &richText);
  QString Text() const;

private:
  QLabel *label_;
};

} // namespace Mavorin::Designtime
