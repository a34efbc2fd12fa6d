#pragma once
// A row of widgets that goes on in a new line where its width runs out (a search bar's fields,
// buttons and options): laid out as one row wherever it fits, so that a narrow panel never asks
// for the width of the whole row. Its minimum width is that of its widest widget; its height is
// that of its lines at the width it is given (height for width).
//
// Widgets are kept together in groups: a group starts a new line when the rest of the line is too
// narrow for it, and is broken widget by widget only where a line of its own is too narrow for it.
// On each line the room left over goes to the widgets added with a stretch, in proportion, else it
// stays at the line's end.
#include <QLayout>
#include <QList>
#include <functional>

namespace Mavorin::Designtime {

class TWrapLayout : public QLayout {
public:
  explicit TWrapLayout(QWidget *parent = nullptr);
  ~TWrapLayout() override;

  void addWidget(QWidget *widget, int stretch = 0);
  // The widgets added from now on are a group of their own.
  void EndGroup();
  // The height the lines would take at `width` were the widgets of `shown` shown and those of
  // `hidden` hidden (the others as they are now): what a row would need before it shows or hides
  // some of its parts.
  int HeightForWidth(int width, const QList<QWidget *> &shown,
                     const QList<QWidget *> &hidden) const;

  // QLayout
  void addItem(QLayoutItem *item) override;
  int count() const override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  void setGeometry(const QRect &rect) override;
  void invalidate() override;

private:
  struct TItem {
    QLayoutItem *Item;
    int Stretch;
    int Group;
  };
  // Whether an item takes part in the lines.
  using TShown = std::function<bool(const QLayoutItem *)>;
  // Lays the items out in `rect` (moving them when `apply`); the height taken. `shown` (none: the
  // items as they are) tells which items are shown.
  int DoLayout(const QRect &rect, bool apply, const TShown &shown = {}) const;
  // The items shown (hidden widgets are left out), in order, by group.
  QList<QList<int>> ShownGroups(const TShown &shown = {}) const;
  // Between two widgets on a line / between two lines.
  int HorizontalSpacing() const;
  int VerticalSpacing() const;

  QList<TItem> items_;
  int group_ = 0;
  mutable int cachedWidth_ = -1;
  mutable int cachedHeight_ = -1;
};

} // namespace Mavorin::Designtime
