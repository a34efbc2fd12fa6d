/*
 * Shows the completion list and the small hint windows. TCompletionPopup keeps the full item and
 * insert lists from SetItems; Filter rebuilds the visible rows from IdeCore::FilterCompletion, and
 * each row stores its position in those lists, so CurrentIndex, CurrentItem and CurrentInsert
 * answer in terms of the full lists. SetItems empties the view, so rows appear only once Filter
 * runs. An item with an empty insert acts as a group header. TPrettyTextDelegate paints an item's
 * marked-up text as coloured runs, and sizes rows from its plain text.
 */
#include "designer/editor/completionpopup.h"

#include "idecore/editortext.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSizeGrip>
#include <QToolTip>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

namespace {

// The row's position in items_ and inserts_, since the visible rows are only a filtered part of
// them.
constexpr int kIndexRole = Qt::UserRole + 1;

// The low byte is red: 0x0000ff gives pure red, 0xff0000 pure blue.
QColor FromBgr(int bgr) {
  return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

} // namespace

void TPrettyTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString display = opt.text;
  // The style draws the row's background and selection with no text; the runs are drawn by hand
  // below.
  opt.text.clear();
  const QWidget *widget = opt.widget;
  QStyle *style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const bool selected = opt.state & QStyle::State_Selected;
  const QColor ownText = selected ? opt.palette.color(QPalette::HighlightedText)
                                  : opt.palette.color(QPalette::Text);
  QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  r.adjust(2, 0, -2, 0);
  const QColor base = opt.palette.color(QPalette::Base);
  // Weighted brightness of the list background; white gives 255 and is light, anything under 128
  // is dark.
  const bool darkBase = (base.red() * 299 + base.green() * 587 + base.blue() * 114) / 1000 < 128;
  painter->save();
  painter->setFont(opt.font);
  int x = r.left();
  for (const IdeCore::TPrettyRun &run : IdeCore::ParsePrettyText(display)) {
    // A coloured run keeps its colour on the selection too, unless it would vanish in it.
    QColor c = run.Color < 0 || selected ? ownText : FromBgr(run.Color);
    if (run.Color >= 0 && !selected && darkBase) // coloured runs stay readable on a dark list
      c = QColor((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2);
    painter->setPen(c);
    const int w = opt.fontMetrics.horizontalAdvance(run.Text);
    painter->drawText(QRect(x, r.top(), w + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      run.Text);
    x += w;
    // Stops once the runs pass the right edge of the text area.
    if (x > r.right())
      break;
  }
  painter->restore();
}

QSize TPrettyTextDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString plain = IdeCore::PlainPrettyText(opt.text);
  // Sized from the text with its markup removed, plus 8 pixels across and 4 down.
  return QSize(opt.fontMetrics.horizontalAdvance(plain) + 8, opt.fontMetrics.height() + 4);
}

TCompletionPopup::TCompletionPopup(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("EditorCompletionProposal"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  list_ = new QListWidget(this);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setItemDelegate(new TPrettyTextDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setFrameStyle(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(list_);
  grip_ = new QSizeGrip(this);
  layout->addWidget(grip_, 0, Qt::AlignBottom | Qt::AlignRight);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { emit CurrentChanged(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { emit Chosen(); });
}

void TCompletionPopup::SetItems(const QStringList &items, const QStringList &inserts) {
  items_ = items;
  inserts_ = inserts;
  // Padded with empty inserts so inserts_.at(i) holds for every item. Items without an insert
  // count as headers.
  while (inserts_.size() < items_.size())
    inserts_ << QString();
  list_->clear();
}

bool TCompletionPopup::Filter(const QString &token) {
  // The item that was current stays current if it still matches, so typing another letter keeps
  // the choice.
  const int keep = CurrentIndex();
  const QList<int> kept = IdeCore::FilterCompletion(items_, inserts_, token);
  list_->setUpdatesEnabled(false);
  list_->clear();
  int row = -1;
  for (int i : kept) {
    auto *item = new QListWidgetItem(items_.at(i), list_);
    item->setData(kIndexRole, i);
    if (i == keep)
      row = list_->count() - 1;
  }
  // The first item that can be inserted is selected (group headers are only read).
  if (row < 0)
    for (int r = 0; r < list_->count(); ++r)
      if (!inserts_.at(list_->item(r)->data(kIndexRole).toInt()).isEmpty()) {
        row = r;
        break;
      }
  // With no insertable row the first row is taken; an empty list has no current row (-1).
  list_->setCurrentRow(row < 0 && list_->count() ? 0 : row);
  list_->setUpdatesEnabled(true);
  // True when at least one item matches the token.
  return !kept.isEmpty();
}

int TCompletionPopup::CurrentIndex() const {
  const QListWidgetItem *item = list_->currentItem();
  return item ? item->data(kIndexRole).toInt() : -1;
}

QString TCompletionPopup::CurrentInsert() const {
  const int i = CurrentIndex();
  return i < 0 ? QString() : inserts_.at(i);
}

QString TCompletionPopup::CurrentItem() const {
  const int i = CurrentIndex();
  return i < 0 ? QString() : items_.at(i);
}

void TCompletionPopup::Move(int delta) {
  if (!list_->count())
    return;
  // Clamped to the list: from row 3 a move of -10 lands on row 0; with no current row (-1) a move
  // of +1 lands on row 0.
  const int row = std::clamp(list_->currentRow() + delta, 0, list_->count() - 1);
  list_->setCurrentRow(row);
}

int TCompletionPopup::VisibleCount() const { return list_->count(); }

int TCompletionPopup::PageSize() const {
  const int h = list_->sizeHintForRow(0);
  // Rows that fit the visible list; 10 when no row height is known, as with an empty list.
  return h > 0 ? std::max(1, list_->viewport()->height() / h) : 10;
}

void TCompletionPopup::SetColors(const QColor &background, const QColor &text) {
  QPalette p = list_->palette();
  p.setColor(QPalette::Base, background);
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::Text, text);
  list_->setPalette(p);
  QPalette own = palette();
  own.setColor(QPalette::Window, background);
  setPalette(own);
  // Needed so the frame around the list paints the background colour.
  setAutoFillBackground(true);
}

THintWindow::THintWindow(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  label_ = new QLabel(this);
  label_->setTextFormat(Qt::RichText);
  label_->setPalette(QToolTip::palette());
  layout->addWidget(label_);
}

void THintWindow::SetText(const QString &richText) {
  label_->setText(richText);
  // Resized to fit each new text.
  adjustSize();
}

QString THintWindow::Text() const { return label_->text(); }

} // namespace Mavorin::Designtime
