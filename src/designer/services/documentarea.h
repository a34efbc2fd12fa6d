#pragma once
// A document area (the main window's tabs, an app's tabs): whatever page it shows, it asks the
// window that holds it for no more than a fixed room, so that no page, bar or panel opened in it
// makes the window larger or takes it out of its state. Each page is made to live in that room: a
// code editor folds its search bar's options where the bar has no room for them, and a panel whose
// rows need more scrolls within its page (ScrollingPage, MakeScrollingBody); so does an app's tab
// with its tool panels.
#include <QSize>
#include <QTabWidget>

namespace Mavorin::Designtime {

class TDocumentArea : public QTabWidget {
  Q_OBJECT
public:
  explicit TDocumentArea(QWidget *parent = nullptr);

  // The room a page has where the area is at its smallest: enough for a code editor document with
  // its tab strip, tool bar, a line of text and the search bar with its options folded.
  static QSize PageRoom();

  QSize minimumSizeHint() const override;

private:
  // A tab strip holding one tab, to measure the strip by while the area holds none.
  mutable QTabBar *probe_ = nullptr;
};

} // namespace Mavorin::Designtime
