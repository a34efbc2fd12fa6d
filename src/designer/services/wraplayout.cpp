/*
 * Lays widgets out in lines that wrap at the width given, and keeps each group of widgets together
 * where it can. Each added item is stored with its stretch and with the group number current at
 * that time. ShownGroups turns the shown items into runs of one group each. DoLayout packs those
 * runs into lines, gives each line its spare width or takes width back, and then either only
 * measures the height or also places the items. heightForWidth caches the measured height for one
 * width until invalidate; setGeometry always lays out afresh.
 */
#include "designer/services/wraplayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace Mavorin::Designtime {

namespace {

// An item's preferred and least sizes; a hidden widget counted as shown (HeightForWidth) has its
// own, where its layout item tells none.
QSize HintOf(const QLayoutItem *item) {
  // A hidden widget makes its layout item empty, so the widget's own hints are used, clamped; the
  // last step lets the minimum size win over the maximum.
  QWidget *w = item->widget();
  if (!w || !item->isEmpty())
    return item->sizeHint();
  return w->sizeHint()
      .expandedTo(w->minimumSizeHint())
      .boundedTo(w->maximumSize())
      .expandedTo(w->minimumSize());
}

QSize LeastOf(const QLayoutItem *item) {
  QWidget *w = item->widget();
  if (!w || !item->isEmpty())
    return item->minimumSize();
  return w->minimumSizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

} // namespace

TWrapLayout::TWrapLayout(QWidget *parent) : QLayout(parent) {}

TWrapLayout::~TWrapLayout() {
  // Items handed out by takeAt are no longer in items_, so they are not deleted here.
  for (const TItem &item : std::as_const(items_))
    delete item.Item;
}

void TWrapLayout::addWidget(QWidget *widget, int stretch) {
  addChildWidget(widget);
  // A negative stretch counts as 0, and the item joins the group open now.
  items_.append({new QWidgetItem(widget), std::max(stretch, 0), group_});
  invalidate();
}

void TWrapLayout::EndGroup() { ++group_; }

void TWrapLayout::addItem(QLayoutItem *item) {
  items_.append({item, 0, group_});
  invalidate();
}

int TWrapLayout::count() const { return int(items_.size()); }

QLayoutItem *TWrapLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index].Item : nullptr;
}

QLayoutItem *TWrapLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size())
    return nullptr;
  QLayoutItem *item = items_.takeAt(index).Item;
  invalidate();
  return item;
}

int TWrapLayout::HorizontalSpacing() const {
  // A negative spacing means none was set: the style's metric for the owning widget is used, or 6
  // pixels when there is no owner.
  if (spacing() >= 0)
    return spacing();
  const QWidget *owner = parentWidget();
  return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner)
               : 6;
}

int TWrapLayout::VerticalSpacing() const {
  if (spacing() >= 0)
    return spacing();
  const QWidget *owner = parentWidget();
  return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, owner) : 6;
}

QList<QList<int>> TWrapLayout::ShownGroups(const TShown &shown) const {
  QList<QList<int>> groups;
  int group = -1;
  for (int i = 0; i < items_.size(); ++i) {
    if (shown ? !shown(items_[i].Item) : items_[i].Item->isEmpty())
      continue;
    // A new run starts whenever the group number differs from that of the previous shown item, so
    // a hidden item does not split its group.
    if (groups.isEmpty() || items_[i].Group != group)
      groups.append(QList<int>());
    group = items_[i].Group;
    groups.last().append(i);
  }
  return groups;
}

QSize TWrapLayout::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const QList<int> &group : ShownGroups())
    for (int i : group) {
      const QSize hint = items_[i].Item->sizeHint();
      width += hint.width();
      height = std::max(height, hint.height());
      ++shown;
    }
  if (shown > 1)
    width += (shown - 1) * HorizontalSpacing();
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize TWrapLayout::minimumSize() const {
  // As narrow as its widest widget, as high as one line: the lines it takes at its width are its
  // height for that width.
  QSize least(0, 0);
  for (const QList<int> &group : ShownGroups())
    for (int i : group)
      least = least.expandedTo(items_[i].Item->minimumSize());
  return least.grownBy(contentsMargins());
}

Qt::Orientations TWrapLayout::expandingDirections() const { return Qt::Horizontal; }

bool TWrapLayout::hasHeightForWidth() const { return true; }

int TWrapLayout::heightForWidth(int width) const {
  // invalidate sets cachedWidth_ to -1, so the next call measures again.
  if (width != cachedWidth_) {
    cachedWidth_ = width;
    cachedHeight_ = DoLayout(QRect(0, 0, width, 0), false);
  }
  return cachedHeight_;
}

int TWrapLayout::HeightForWidth(int width, const QList<QWidget *> &shown,
                                const QList<QWidget *> &hidden) const {
  return DoLayout(QRect(0, 0, width, 0), false, [&](const QLayoutItem *item) {
    QWidget *w = item->widget();
    // A widget in both lists counts as shown.
    if (w && shown.contains(w))
      return true;
    if (w && hidden.contains(w))
      return false;
    return !item->isEmpty();
  });
}

void TWrapLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  DoLayout(rect, true);
}

void TWrapLayout::invalidate() {
  cachedWidth_ = -1;
  QLayout::invalidate();
}

int TWrapLayout::DoLayout(const QRect &rect, bool apply, const TShown &shown) const {
  const QMargins m = contentsMargins();
  const QRect inside = rect.marginsRemoved(m);
  const int room = std::max(inside.width(), 0);
  const int spacing = HorizontalSpacing();
  const auto widthOf = [this](int i) { return HintOf(items_[i].Item).width(); };
  // The width a line of these widgets takes at their preferred widths.
  const auto extent = [&](const QList<int> &line) {
    int width = 0;
    for (int i : line)
      width += widthOf(i);
    return width + std::max(int(line.size()) - 1, 0) * spacing;
  };

  QList<QList<int>> lines;
  QList<int> line;
  for (const QList<int> &group : ShownGroups(shown)) {
    // Example, with room 200 and spacing 6: a line of widths 50 and 60 (extent 116) cannot take a
    // following group of 80, because 50+60+80+2·6=202, so that group starts the next line.
    if (!line.isEmpty() && extent(line + group) <= room) {
      line += group;
      continue;
    }
    if (!line.isEmpty()) {
      lines.append(line);
      line.clear();
    }
    if (extent(group) <= room) {
      line = group;
      continue;
    }
    // Too wide for a line of its own: widget by widget.
    for (int i : group) {
      // A single widget wider than the room still gets a line to itself, because an empty line
      // always takes the first widget.
      if (!line.isEmpty() && extent(line + QList<int>{i}) > room) {
        lines.append(line);
        line.clear();
      }
      line.append(i);
    }
  }
  if (!line.isEmpty())
    lines.append(line);

  const Qt::LayoutDirection direction =
      parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
  int height = 0;
  for (const QList<int> &items : std::as_const(lines)) {
    int lineHeight = 0, stretches = 0;
    QList<int> widths;
    for (int i : items) {
      widths.append(widthOf(i));
      lineHeight = std::max(lineHeight, HintOf(items_[i].Item).height());
      stretches += items_[i].Stretch;
    }
    int extra = room - extent(items);
    if (extra > 0 && stretches > 0) {
      // To the stretching widgets, in proportion.
      int given = 0, seen = 0;
      for (int k = 0; k < items.size(); ++k) {
        const TItem &item = items_[items[k]];
        if (item.Stretch == 0)
          continue;
        seen += item.Stretch;
        // The shares are cumulative, so their rounding adds up to exactly `extra`: with extra 10
        // and stretches 1 and 2, the first widget gets 3 and the second 10-3=7. The product is
        // taken in 64 bits so that it cannot overflow.
        const int upTo = int(qint64(extra) * seen / stretches);
        // No widget grows past its maximum width; what is clipped off is not passed on and stays
        // at the line's end.
        widths[k] += std::clamp(upTo - given, 0, item.Item->maximumSize().width() - widths[k]);
        given = upTo;
      }
    } else if (extra < 0) {
      // A widget wider than a line of its own: down to its minimum.
      for (int k = 0; k < items.size() && extra < 0; ++k) {
        // Width is taken from the first widgets on the line first, each down to no less than its
        // least width.
        const int give = std::min(-extra, widths[k] - LeastOf(items_[items[k]].Item).width());
        if (give > 0) {
          widths[k] -= give;
          extra += give;
        }
      }
    }
    // Spacing goes before each line once a line of some height has been placed.
    if (height > 0)
      height += VerticalSpacing();
    if (apply) {
      int x = inside.left();
      for (int k = 0; k < items.size(); ++k) {
        const QRect place(x, inside.top() + height, widths[k], lineHeight);
        // The place is worked out left to right; visualRect mirrors it inside `inside` when the
        // parent is right-to-left.
        items_[items[k]].Item->setGeometry(QStyle::visualRect(direction, inside, place));
        x += widths[k] + spacing;
      }
    }
    height += lineHeight;
  }
  // With apply false only the width of rect matters; the height returned includes the top and
  // bottom margins.
  return height + m.top() + m.bottom();
}

} // namespace Mavorin::Designtime
