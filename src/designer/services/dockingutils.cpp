#include "designer/services/dockingutils.h"

#include "shared/programpaths.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;

namespace {
const QLatin1String kSessionLayout("Session");
} // namespace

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

void TDockingUtils::BringForward(QWidget *widget) {
  QList<QWidget *> holders;
  for (QWidget *w = widget; w; w = w->parentWidget())
    holders.prepend(w);
  for (QWidget *w : holders) {
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        tabs && tabs->currentWidget() != w)
      tabs->setCurrentWidget(w);
    if (auto *dock = qobject_cast<QDockWidget *>(w)) {
      if (dock->isHidden())
        dock->show();
      dock->raise();
    }
  }
}

QString TDockingUtils::UserLayoutPath(const QString &name) {
  return TProgramPaths::GetAppDataLayoutsDir() + name + QStringLiteral(".xml");
}

bool TDockingUtils::UserLayoutExists(const QString &name) {
  return QFileInfo(UserLayoutPath(name)).isFile();
}

QString TDockingUtils::UserSessionLayoutPath() { return UserLayoutPath(kSessionLayout); }

bool TDockingUtils::UserSessionLayoutExists() { return UserLayoutExists(kSessionLayout); }

QStringList TDockingUtils::GetUserLayouts() {
  QStringList names;
  const QDir dir(TProgramPaths::GetAppDataLayoutsDir());
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo &f : files) {
    // The name filter ignores letter case; a layout file ends in ".xml" exactly.
    if (f.suffix() != QLatin1String("xml"))
      continue;
    const QString name = f.completeBaseName();
    if (name != kSessionLayout)
      names.append(name);
  }
  return names;
}

int TDockingUtils::UserLayoutsCount() { return static_cast<int>(GetUserLayouts().size()); }

} // namespace Mavorin::Designtime
