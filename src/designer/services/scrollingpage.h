#pragma once
// A page of a panel whose rows need more room than a small screen leaves it (lists stacked over
// each other beside the app's tool panels on 800 x 600): held in a frameless area that scrolls it,
// as the options pages are, so that the panel never asks the window for more than the screen
// holds. Where the page has room it looks as it would without the area, with no scroll bar.
#include <functional>
class QScrollArea;
class QWidget;

namespace Mavorin::Designtime {

// `page` in a new scrolling area (which takes it over); the area, to put where the page went.
QScrollArea *ScrollingPage(QWidget *page);
// The same for a dock host (an app's tool panels around its document area), made by `makeHost`
// inside the widget it is given (a host moved into the area after it laid out its panels would
// lay them out anew): a new area in `parent`. The area scrolls by its bars and the wheel only (a
// key the host's widgets leave goes on to the parents, as it did without the area), brings a part
// of the host that takes the focus by a key or a command into view, and lays the host out first
// at the size it is shown at, so that its panels keep the sizes their arrangement gives them.
QScrollArea *ScrollingDockHost(QWidget *parent,
                               const std::function<QWidget *(QWidget *in)> &makeHost);

// Fills `page` (which has no layout yet) with such an area, scrolling a body that has a vertical
// layout without margins: what is put into the body scrolls where the page is given less room
// than it asks for. The body.
QWidget *MakeScrollingBody(QWidget *page);
// The body MakeScrollingBody gave `page`; the page itself for any other page.
QWidget *ScrollingBody(QWidget *page);

} // namespace Mavorin::Designtime
