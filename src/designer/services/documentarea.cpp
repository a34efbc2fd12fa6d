#include "designer/services/documentarea.h"

#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

namespace Mavorin::Designtime {

TDocumentArea::TDocumentArea(QWidget *parent) : QTabWidget(parent) {}

QSize TDocumentArea::PageRoom() { return QSize(150, 210); }

QSize TDocumentArea::minimumSizeHint() const {
  const QSize page = PageRoom();
  // The tab strip above the pages, as the tab widget lays them out; as high as one tab makes it
  // while the area holds none yet, so that its first page asks for no more either.
  QSize strip = tabBar()->isHidden() ? QSize(0, 0) : tabBar()->minimumSizeHint();
  if (count() == 0 && !tabBar()->isHidden()) {
    if (!probe_) {
      probe_ = new QTabBar(const_cast<TDocumentArea *>(this));
      probe_->setObjectName(QStringLiteral("TabStripProbe"));
      probe_->hide();
      QPixmap icon(tabBar()->iconSize());
      icon.fill(Qt::transparent);
      probe_->addTab(QIcon(icon), QStringLiteral("X"));
    }
    probe_->setDocumentMode(documentMode());
    probe_->setTabsClosable(tabsClosable());
    probe_->setUsesScrollButtons(usesScrollButtons());
    strip.setHeight(probe_->minimumSizeHint().height());
  }
  const QSize inside(std::max(page.width(), strip.width()), page.height() + strip.height());
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_TabWidget, &option, inside, this);
}

} // namespace Mavorin::Designtime
