#include "designer/services/scrollingpage.h"

#include <QScrollArea>
#include <QWidget>

namespace Mavorin::Designtime {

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

} // namespace Mavorin::Designtime
