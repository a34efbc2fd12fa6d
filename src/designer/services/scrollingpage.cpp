#include "designer/services/scrollingpage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace Mavorin::Designtime {

namespace {
const char *const kBodyArea = "mavorinBodyArea";

// A frameless area that sizes the page it scrolls, named after it.
QScrollArea *SetUp(QScrollArea *area, const QWidget *page) {
  area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("ScrollingPage")
                                                   : page->objectName() + QStringLiteral("Area"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);
  return area;
}

// The area of a dock host. Until it is first shown the host is only its child, sized with it, and
// shown by it at the size the area then has: the area takes it once shown (a host taken at once
// would be laid out at once, at its smallest, every panel squeezed to its minimum for good).
class TDockHostArea : public QScrollArea {
public:
  explicit TDockHostArea(QWidget *parent) : QScrollArea(parent) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { FollowFocus(now); });
  }

  // The host, made in the area's viewport.
  void SetHost(QWidget *host) {
    host_ = host;
    SetUp(this, host);
  }

  // The size the host prefers, as the tab holding it asked before it scrolled (a page shown before
  // its tab widget lays it out is shown at that size).
  QSize sizeHint() const override { return host_ ? host_->sizeHint() : QScrollArea::sizeHint(); }

protected:
  void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
  void resizeEvent(QResizeEvent *event) override {
    QScrollArea::resizeEvent(event);
    if (host_ && !widget())
      host_->resize(viewport()->size().expandedTo(host_->minimumSizeHint()));
  }
  void showEvent(QShowEvent *event) override {
    QScrollArea::showEvent(event);
    if (host_ && !widget())
      setWidget(host_);
  }

private:
  // A part of the host that takes the focus by a key or a command (the mouse points at what the
  // user sees) is scrolled into view: whole where the tab can show it whole, else its corner
  // when none of it shows.
  void FollowFocus(QWidget *now) {
    QWidget *host = widget();
    if (!now || !host || !host->isAncestorOf(now) || !isVisible() ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
      return;
    const QRect part(now->mapTo(host, QPoint(0, 0)), now->size());
    const QRect shown(-host->pos(), viewport()->size());
    if (shown.contains(part))
      return;
    const bool fits = part.width() <= shown.width() && part.height() <= shown.height();
    if (!fits && shown.intersects(part))
      return;
    // The first value of a bar that shows [from, from + length) of a side `shownLength` long.
    const auto reach = [fits](QScrollBar *bar, int from, int length, int shownAt, int shownLength) {
      if (from < shownAt || !fits)
        bar->setValue(from);
      else if (from + length > shownAt + shownLength)
        bar->setValue(from + length - shownLength);
    };
    reach(horizontalScrollBar(), part.left(), part.width(), shown.left(), shown.width());
    reach(verticalScrollBar(), part.top(), part.height(), shown.top(), shown.height());
  }

  QPointer<QWidget> host_;
};

} // namespace

QScrollArea *ScrollingPage(QWidget *page) {
  QScrollArea *area = SetUp(new QScrollArea(page->parentWidget()), page);
  area->setWidget(page);
  return area;
}

QScrollArea *ScrollingDockHost(QWidget *parent,
                               const std::function<QWidget *(QWidget *in)> &makeHost) {
  auto *area = new TDockHostArea(parent);
  area->SetHost(makeHost(area->viewport()));
  return area;
}

QWidget *MakeScrollingBody(QWidget *page) {
  auto *body = new QWidget;
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  auto *rows = new QVBoxLayout(body);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  QScrollArea *area = ScrollingPage(body);
  area->setProperty(kBodyArea, true);
  layout->addWidget(area);
  return body;
}

QWidget *ScrollingBody(QWidget *page) {
  if (!page)
    return nullptr;
  for (auto *area : page->findChildren<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly))
    if (area->property(kBodyArea).toBool() && area->widget())
      return area->widget();
  return page;
}

} // namespace Mavorin::Designtime
