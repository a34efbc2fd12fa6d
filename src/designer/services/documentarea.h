#pragma once
// A document area (the main window's tabs, an app's tabs): whatever page it shows, it asks the
// window that holds it for no more than a fixed room, so that no page, bar or panel opened in it
// makes the window larger or takes it out of its state. Each page is made to live in that room: a
// code editor folds its search bar's options where the bar has no room for them, and a panel whose
// rows need more scrolls within its page (ScrollingPage, MakeScrollingBody).
//
// The one kind of page whose room the area does ask for is an app's tab: its tool panels are the
// window's own arrangement, beside the app's own document area (AskRoomFor).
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
  // `page` asks the area that shows it for the room its own minimum size tells (an app's tab).
  static void AskRoomFor(QWidget *page);

  QSize minimumSizeHint() const override;

private:
  // A tab strip holding one tab, to measure the strip by while the area holds none.
  mutable QTabBar *probe_ = nullptr;
};

} // namespace Mavorin::Designtime
