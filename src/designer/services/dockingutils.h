#pragma once
// Putting panels into a document area as tabs, and the files of the user's saved layouts.
#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace Mavorin::Designtime {

class TDockingUtils {
public:
  // Adds the panel as the last tab of the site when it is not a tab there yet (caption and icon
  // from the panel's window title and icon), marks it as docked once and makes it the current tab.
  // A null site only marks and shows the panel.
  static void DockAsTabbedDoc(QTabWidget *dockSite, QWidget *panel);
  // The panel has been docked as a tabbed document once (the mark is never cleared).
  static bool WasDockedAsTabbedDoc(const QWidget *panel);

  // The layouts folder followed by name and ".xml".
  static QString UserLayoutPath(const QString &name);
  static bool UserLayoutExists(const QString &name);
  static QString UserSessionLayoutPath();
  static bool UserSessionLayoutExists();
  // The names (without ".xml") of the layouts in the layouts folder, sorted, "Session" left out.
  static QStringList GetUserLayouts();
  static int UserLayoutsCount();
};

} // namespace Mavorin::Designtime
