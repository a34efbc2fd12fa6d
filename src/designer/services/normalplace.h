#pragma once
// The place a window has in its normal state (neither maximized, minimized nor full screen): the
// place stored for it whatever state it is in when it closes, so that it opens there again, and
// where it goes back to when it leaves a maximized or full-screen state. A window follows it while
// it is normal and keeps the last one while it is in another state; a window the program opens
// maximized keeps the place it was given until it is first seen normal.
//
// A place is the frame's corner and the inside's size, as move() and resize() take them (the
// frame's corner comes from the frame the window had while it was normal: a maximized window
// under a window manager often has a narrower one, a full-screen window none). A floated panel's
// docking layout takes the inside's rectangle instead, as setGeometry() does (InsidePlace()).
//
// On an X display without a window manager nobody maximizes a window: there a window made
// maximized takes the available area of its screen itself, a full-screen one the whole screen,
// and a window back in its normal state its normal place again.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace Mavorin::Shared {
class TFormPosition;
}

namespace Mavorin::Designtime {

class TNormalPlace : public QObject {
public:
  // The follower of `window`, made on the first ask; it lives as long as the window. A panel that
  // floats at times is followed while it floats.
  static TNormalPlace *Of(QWidget *window);

  // The normal place: the frame's corner and the inside's size.
  QRect FramePlace();
  // The normal place of the inside (a floated panel's, as its docking layout stores it).
  QRect InsidePlace();
  // The program puts the window at `framePlace` (the frame's corner, the inside's size): its
  // normal place until the window is seen normal.
  void Given(const QRect &framePlace);

  // A window about to be shown at a stored position (Width not 0): put at its place, fitted into
  // the screen, then maximized when State is 2 (1, minimized, opens normal).
  static void Restore(QWidget *window, const Shared::TFormPosition &position);
  // The window's normal place into `position`, and its state: 2 maximized, 1 minimized, else 0
  // (full screen included).
  static void Store(QWidget *window, Shared::TFormPosition &position);
  // A floated panel that is maximized or full screen goes back to its normal state and place, at
  // once as far as the program sees it (what its docking layout stores now).
  static void PutBackToNormal(QWidget *window);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TNormalPlace(QWidget *window);
  bool IsNormal() const;
  // Takes the window's place now when it is normal and shown.
  void Learn();
  // Without a window manager: the geometry the window's state asks for.
  void FollowStateUnmanaged();
  // A window given its place while maximized, seen normal with its given size again: the place
  // given (not one seen on the way there) fitted into the screen, frame and all.
  void FitWhenBackAtGivenPlace();

  QWidget *window_;
  QRect given_;
  QRect inside_;
  QMargins margins_;
  bool learned_ = false;
  // Made larger by FollowStateUnmanaged for a maximized or full-screen state.
  bool enlarged_ = false;
  // Given its place while maximized: fitted into the screen once more when first back there.
  bool fitWhenNormal_ = false;
  bool fitQueued_ = false;
};

// Whether something places the windows: false only on an X display where no window manager runs
// (asked of the display each time: one may start or end while the program runs).
bool WindowsAreManaged();

} // namespace Mavorin::Designtime
