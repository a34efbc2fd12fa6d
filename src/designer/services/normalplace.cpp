#include "designer/services/normalplace.h"

#include "designer/services/dockingutils.h"
#include "shared/programconfig.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if defined(MAVORIN_HAVE_XCB)
#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(xcb)
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#define MAVORIN_ASK_X_DISPLAY 1
#endif
#endif

namespace Mavorin::Designtime {

namespace {
constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
const char *const kFollowerName = "NormalPlace";
} // namespace

TNormalPlace::TNormalPlace(QWidget *window) : QObject(window), window_(window) {
  setObjectName(QLatin1String(kFollowerName));
  window->installEventFilter(this);
}

TNormalPlace *TNormalPlace::Of(QWidget *window) {
  if (auto *place = window->findChild<TNormalPlace *>(QLatin1String(kFollowerName),
                                                      Qt::FindDirectChildrenOnly))
    return place;
  return new TNormalPlace(window);
}

bool TNormalPlace::IsNormal() const { return !(window_->windowState() & kNotNormal); }

void TNormalPlace::Learn() {
  if (enlarged_ || !window_->isWindow() || !window_->isVisible() || !IsNormal())
    return;
  inside_ = window_->geometry();
  // Before the window manager has framed a window shown just now its frame is not known yet: the
  // last one known stays.
  if (const QWindow *handle = window_->windowHandle()) {
    const QMargins margins = handle->frameMargins();
    if (!margins.isNull() && margins != margins_) {
      margins_ = margins;
      TDockingUtils::SetNormalFrame(window_, margins);
    }
  }
  learned_ = true;
}

QRect TNormalPlace::InsidePlace() {
  Learn();
  if (learned_)
    return inside_;
  if (given_.isValid())
    return given_.translated(margins_.left(), margins_.top());
  const QRect normal = window_->normalGeometry();
  return normal.isValid() ? normal : window_->geometry();
}

QRect TNormalPlace::FramePlace() {
  const QRect inside = InsidePlace();
  if (!learned_ && given_.isValid())
    return given_;
  return inside.translated(-margins_.left(), -margins_.top());
}

void TNormalPlace::Given(const QRect &framePlace) {
  given_ = framePlace;
  learned_ = false;
}

bool TNormalPlace::eventFilter(QObject *watched, QEvent *event) {
  if (watched != window_)
    return false;
  switch (event->type()) {
  case QEvent::Move:
  case QEvent::Resize:
    // (Made normal again, a window may still have its maximized size for a moment: its next
    // move and resize give its place.)
    Learn();
    FitWhenBackAtGivenPlace();
    break;
  case QEvent::Show:
  case QEvent::WindowStateChange:
    Learn();
    FitWhenBackAtGivenPlace();
    if (window_->isWindow() && !WindowsAreManaged())
      QTimer::singleShot(0, this, [this] { FollowStateUnmanaged(); });
    break;
  default:
    break;
  }
  return false;
}

void TNormalPlace::FitWhenBackAtGivenPlace() {
  if (!fitWhenNormal_ || fitQueued_)
    return;
  fitQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    fitQueued_ = false;
    // The window manager tells a window made normal its state, its corner, its size and its
    // frame one after the other, in whatever order: a place seen on the way (the normal corner
    // with the maximized size, or the other way round) is none of the window's, and a fit of it
    // would ask the manager for the whole screen. Once the window, framed, has its given size
    // back, the place given is fitted, with the frame known then; a frame learned later (a place
    // asked for again) fits it once more, until it fits.
    if (!fitWhenNormal_ || !IsNormal() || !window_->isVisible() || window_->size() != given_.size())
      return;
    // (Shown, a window is not framed at once; nor is it maximized at once.)
    const QWindow *handle = window_->windowHandle();
    if (handle && handle->frameMargins().isNull() && WindowsAreManaged())
      return;
    const QRect fitted = TDockingUtils::FitPlaceOnScreen(window_, given_);
    if (fitted == given_) {
      fitWhenNormal_ = false;
      return;
    }
    given_ = fitted;
    learned_ = false;
  });
}

void TNormalPlace::FollowStateUnmanaged() {
  QWindow *handle = window_->windowHandle();
  if (!window_->isWindow() || !window_->isVisible() || !handle)
    return;
  const Qt::WindowStates state = window_->windowState();
  if (state & Qt::WindowMinimized)
    return; // nobody shows it smaller either
  QScreen *screen = handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  QRect target;
  if (state & Qt::WindowFullScreen)
    target = screen->geometry();
  else if (state & Qt::WindowMaximized)
    target = screen->availableGeometry();
  else if (enlarged_)
    target = InsidePlace(); // taken while still enlarged: the place it had before
  else
    return;
  enlarged_ = (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
  // The window's own geometry (not the widget's, which would leave the maximized state).
  if (window_->geometry() != target)
    handle->setGeometry(target);
}

void TNormalPlace::Restore(QWidget *window, const Shared::TFormPosition &position) {
  TNormalPlace *place = Of(window);
  window->resize(position.Width, position.Height);
  // Placed before its window is made: the window manager puts the frame at the stored corner.
  window->move(position.Left, position.Top);
  // Stored on another screen, a larger one, or edited by hand: within the screen it opens on.
  TDockingUtils::FitOnScreen(window);
  place->Given(QRect(window->pos(), window->size()));
  if (position.State == 2) {
    place->fitWhenNormal_ = true;
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  }
}

void TNormalPlace::Store(QWidget *window, Shared::TFormPosition &position) {
  const QRect place = Of(window)->FramePlace();
  position.Top = place.top();
  position.Left = place.left();
  position.Width = place.width();
  position.Height = place.height();
  const Qt::WindowStates state = window->windowState();
  position.State = (state & Qt::WindowMaximized) ? 2 : (state & Qt::WindowMinimized) ? 1 : 0;
}

void TNormalPlace::PutBackToNormal(QWidget *window) {
  const Qt::WindowStates state = window->windowState();
  const Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (!window->isWindow() || !(state & enlarged))
    return;
  const QRect inside = Of(window)->InsidePlace();
  window->setWindowState(state & ~enlarged);
  window->setGeometry(inside);
}

bool WindowsAreManaged() {
#if defined(MAVORIN_ASK_X_DISPLAY)
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return true;
  auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection)
    return true;
  // A window manager names a window of its own on the root window, and that window names itself
  // (the check window of one that has ended is gone, its name on the root window may stay).
  const char *const name = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
  const xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(atom);
  if (check == XCB_ATOM_NONE)
    return false; // no manager has ever run on this display
  const auto named = [&](xcb_window_t window) -> xcb_window_t {
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1),
        &error);
    xcb_window_t result = XCB_WINDOW_NONE;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
      std::memcpy(&result, xcb_get_property_value(reply), sizeof result);
    std::free(reply);
    std::free(error);
    return result;
  };
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_window_t own = named(root);
  return own != XCB_WINDOW_NONE && named(own) == own;
#else
  return true;
#endif
}

} // namespace Mavorin::Designtime
