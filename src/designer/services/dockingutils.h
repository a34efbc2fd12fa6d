#pragma once
// Putting panels into a document area as tabs.
class QTabWidget;
class QWidget;

namespace Mavorin::Designtime {

class TDockingUtils {
public:
  // Adds the panel as the last tab of the site when it is not a tab there yet (caption and icon
  // from the panel's window title and icon) and makes it the current tab. A null site only shows
  // the panel.
  static void DockAsTabbedDoc(QTabWidget *dockSite, QWidget *panel);
};

} // namespace Mavorin::Designtime
