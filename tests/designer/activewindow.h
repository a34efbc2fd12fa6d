#pragma once
// A window made the active one before keys are pressed in it, as the user's click in it does.
#include "support/testsupport.h"

#include <QTest>
#include <QWidget>

namespace Mavorin::Test {

// Asks the window system to make `widget`'s window the active one and waits until it is; whether
// it is. The offscreen platform the tests run on has no window manager: a window that took the
// activation as it showed (the "Open app" progress window, on a machine slow enough for the open
// to handle events while it shows) leaves no window active when it closes, and nothing gives the
// activation back to the window below. QApplication::setActiveWindow only marks a window active,
// and an activation the platform still has queued takes that mark away when it comes.
inline bool ActivateWindowOf(QWidget *widget) {
  QWidget *window = widget->window();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, kHangGuardMs);
}

} // namespace Mavorin::Test
