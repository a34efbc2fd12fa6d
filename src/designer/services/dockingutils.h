#pragma once
// Putting panels into a document area as tabs, bringing a panel forward, and the files of the
// user's saved layouts.
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

class QDockWidget;
class QTabWidget;
class QWidget;

namespace Mavorin::Designtime {

class TDockingUtils {
public:
  // Adds the panel as the last tab of the site when it is not a tab there yet (caption and icon
  // from the panel's window title and icon) and makes it the current tab. A null site only shows
  // the panel.
  static void DockAsTabbedDoc(QTabWidget *dockSite, QWidget *panel);
  // Brings `widget` in front of the user: each tab holding it (an app's tab of the main window,
  // a tab inside a panel) becomes current, outermost first, and each dock panel holding it is
  // shown and raised (a floating one above the main window).
  static void BringForward(QWidget *widget);

  // A window about to take a stored place (its frame's corner as its position, the inside's size
  // as its size, as move() and resize() set them), or a floated panel: fitted into the available
  // area of the screen it lies on (the window's own screen when it lies on none), moved first,
  // then shrunk down to its minimum size. With `keepPlace` only a size larger than that screen's
  // area is shrunk and the window is not moved (a dialog the window system still centres). A
  // window whose minimum size is larger than the area takes the area, its minimum made smaller.
  static void FitOnScreen(QWidget *window, bool keepPlace = false);
  // A window opening at no stored place, at `size`: centred in the available area of the screen
  // it opens on (the primary one before it is shown), frame and all, and no larger than it; once
  // its own frame is known (a window manager frames it after it is shown) it is centred and
  // fitted again.
  static void CentreOnScreen(QWidget *window, const QSize &size);
  // `place` (a frame's corner and an inside's size) fitted as FitOnScreen fits a window there;
  // when that differs from `place`, `window` is put at it. The place fitted.
  static QRect FitPlaceOnScreen(QWidget *window, const QRect &place);
  // A panel floated by a stored arrangement: fitted like FitOnScreen, except that a panel larger
  // than the screen's available area, or as large as the whole screen (the docking layout cuts a
  // place stored on a larger screen down to that), takes its default floated size (its preferred
  // size, but no less than a usable share of the area, at most half the area each way, at least
  // its minimum) centred on the window it floats over, so that it never hides all of it. Floated
  // again after it was docked, it comes back at that size. A smaller one stored off the screen
  // (its middle off the area, or pushed in by the docking layout: at an edge of the whole screen)
  // is centred there at its own size. Panels placed so cascade a title bar apart.
  static void FitFloatOnScreen(QDockWidget *dock);

  // From now on the minimum size `window` tells the window system is never larger than the
  // available area of the screen it is on leaves inside its frame, whatever its panels ask (its
  // own minimum size hint stays theirs): a window manager would make the window larger than the
  // screen to honour it, or take it out of its maximized state. A normal window made larger by its
  // minimum is kept on the screen. The panels themselves ask for no more than a small screen
  // holds; this keeps the window on the screen should one ask for more.
  static void KeepMinimumOnScreen(QWidget *window);

  // The frame the window manager gave `window` while it was normal, as last seen (TNormalPlace
  // tells it; none before): a maximized window's own frame is narrower, and a window that belongs
  // to it gets the normal one.
  static void SetNormalFrame(QWidget *window, const QMargins &frame);
  static QMargins NormalFrame(const QWidget *window);

  // The layouts folder followed by name and ".xml".
  static QString UserLayoutPath(const QString &name);
  // The file of UserLayoutPath exists.
  static bool UserLayoutExists(const QString &name);
  // The layout the session is kept in, "Session"; it is never one of the user layouts.
  static QString UserSessionLayoutPath();
  static bool UserSessionLayoutExists();
  // The names (without ".xml") of the layout files directly in the layouts folder, sorted,
  // "Session" left out; none when the folder cannot be read.
  static QStringList GetUserLayouts();
  static int UserLayoutsCount();
};

} // namespace Mavorin::Designtime
