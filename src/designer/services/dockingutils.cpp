#include "designer/services/dockingutils.h"

#include <QTabWidget>
#include <QWidget>

namespace Mavorin::Designtime {

void TDockingUtils::DockAsTabbedDoc(QTabWidget *dockSite, QWidget *panel) {
  if (!panel)
    return;
  if (dockSite) {
    if (dockSite->indexOf(panel) < 0)
      dockSite->addTab(panel, panel->windowIcon(), panel->windowTitle());
    dockSite->setCurrentWidget(panel);
  }
  panel->show();
}

} // namespace Mavorin::Designtime
