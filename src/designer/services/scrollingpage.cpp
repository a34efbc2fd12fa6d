#include "designer/services/scrollingpage.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace Mavorin::Designtime {

namespace {
const char *const kBodyArea = "mavorinBodyArea";
} // namespace

QScrollArea *ScrollingPage(QWidget *page) {
  auto *area = new QScrollArea(page->parentWidget());
  area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("ScrollingPage")
                                                   : page->objectName() + QStringLiteral("Area"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidget(page);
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
