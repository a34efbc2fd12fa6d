#include "designer/services/dockingutils.h"

#include "idecore/windowplace.h"
#include "shared/programpaths.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;

namespace {
const QLatin1String kSessionLayout("Session");

// The window system's frame around a window: its own once it has one, else that of the window it
// belongs to (the same window system frames both alike), the one that window had while normal
// where it is maximized or full screen now (such a frame is narrower, or none); none without a
// window manager. `sure` tells whether it is the window's own frame or the normal frame of a window
// it belongs to, which it will get too (not a guess from a window in another state).
QMargins FrameMarginsOf(QWidget *window, bool *sure = nullptr) {
  QMargins guess;
  for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    const QWindow *handle = w->windowHandle();
    if (!handle || !handle->isVisible())
      continue;
    const QMargins margins = handle->frameMargins();
    if (w == window || !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      if (margins.isNull())
        continue;
      if (sure)
        *sure = true;
      return margins;
    }
    if (const QMargins normal = TDockingUtils::NormalFrame(w); !normal.isNull()) {
      if (sure)
        *sure = true;
      return normal;
    }
    if (guess.isNull())
      guess = margins;
  }
  if (sure)
    *sure = false;
  return guess;
}

// The screen a frame lies on: the one holding its centre, else the one it overlaps most, else the
// window's own (its owner's before it is shown).
QScreen *ScreenOf(const QRect &frame, QWidget *window) {
  if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
    return screen;
  QScreen *best = nullptr;
  qint64 bestArea = 0;
  for (QScreen *screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(frame);
    const qint64 area = qint64(common.width()) * common.height();
    if (!common.isEmpty() && area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  if (best)
    return best;
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The size a panel floats at when its stored place does not fit: its preferred size, but no less
// than a usable share of the area (a quarter of its width, a third of its height, at least
// 300 x 240), as its preferred size is that of what it holds at the moment (nothing yet, for an
// inspector that shows no object), and at most half the area each way; never below its minimum.
QSize DefaultFloatSize(const QDockWidget *dock, const QRect &area) {
  const QSize half(area.width() / 2, area.height() / 2);
  const QSize usable =
      QSize(area.width() / 4, area.height() / 3).expandedTo(QSize(300, 240)).boundedTo(half);
  return dock->sizeHint()
      .expandedTo(usable)
      .boundedTo(half)
      .expandedTo(dock->minimumSizeHint())
      .expandedTo(dock->minimumSize());
}

// Where a panel floated at its default place (`place`, its frame) goes when other floated panels
// already stand there (several stored on a larger screen, all taking the default place): one step
// (a title bar) further down and right, cascading, back to the area's corner where that would
// leave the area, until its corner is no other panel's; so that each shows its title bar.
QPoint FreeFloatCorner(const QDockWidget *dock, const QRect &place, const QRect &area, int step) {
  QList<QPoint> taken;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *other = qobject_cast<QDockWidget *>(w); other && other != dock && other->isFloating())
      if (const QRect frame = other->frameGeometry(); area.contains(frame))
        taken.append(frame.topLeft());
  const int roomX = std::max(area.width() - place.width(), 0) + 1;
  const int roomY = std::max(area.height() - place.height(), 0) + 1;
  const QPoint start(std::clamp(place.x() - area.x(), 0, roomX - 1),
                     std::clamp(place.y() - area.y(), 0, roomY - 1));
  for (int k = 0; k < 100; ++k) {
    const QPoint corner = area.topLeft() + QPoint((start.x() + k * step) % roomX,
                                                  (start.y() + k * step) % roomY);
    if (std::none_of(taken.begin(), taken.end(), [&](const QPoint &other) {
          return std::abs(other.x() - corner.x()) < step && std::abs(other.y() - corner.y()) < step;
        }))
      return corner;
  }
  return place.topLeft();
}

// A window placed before its own frame was known, with no frame it is sure to get (none at all,
// or only that of a maximized window it belongs to, which has no borders): fitted again, once, as
// soon as its own frame is known and it has the size it was shown at (as it frames the window, the
// window manager may tell it the size its window was made at first), so that the title bar and the
// borders are on the screen too. One opened at no stored place is centred then in the screen's
// available area, frame and all (wherever the window manager put it as it framed it: nobody else
// moved it before). Without a frame there is nothing more to do.
class TFitWhenFramed : public QObject {
public:
  TFitWhenFramed(QWidget *window, bool centre)
      : QObject(window), window_(window), centre_(centre) {
    setObjectName(Name());
    window->installEventFilter(this);
  }

  static QString Name() { return QStringLiteral("FitWhenFramed"); }
  void SetCentre(bool centre) { centre_ = centre; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != window_)
      return false;
    switch (event->type()) {
    case QEvent::Hide:
      window_->removeEventFilter(this);
      setObjectName(QString());
      deleteLater();
      break;
    case QEvent::Show: // the window is mapped after its show event
      shownSize_ = window_->size();
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
      if (!checkQueued_) {
        checkQueued_ = true;
        QTimer::singleShot(0, this, [this] { CheckFrame(); });
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  void CheckFrame() {
    checkQueued_ = false;
    const QWindow *handle = window_->windowHandle();
    if (!handle || !handle->isVisible() || handle->frameMargins().isNull())
      return;
    // As it frames the window, the window manager may tell it a place it had on the way there
    // (the size and corner its window was made at) before the one it has: fitted once it has the
    // size it was shown at again, as the window manager placed it.
    if (window_->size() != shownSize_ && !window_->isMaximized() && !window_->isFullScreen())
      return;
    window_->removeEventFilter(this);
    setObjectName(QString());
    deleteLater();
    if (window_->isMaximized() || window_->isFullScreen())
      return;
    QRect place(window_->pos(), window_->size());
    if (centre_) {
      const QRect frame(place.topLeft(), place.size().grownBy(handle->frameMargins()));
      if (QScreen *screen = ScreenOf(frame, window_)) {
        QRect centred(QPoint(), frame.size());
        centred.moveCenter(screen->availableGeometry().center());
        if (centred.topLeft() != place.topLeft()) {
          window_->move(centred.topLeft());
          place.moveTopLeft(centred.topLeft());
        }
      }
    }
    TDockingUtils::FitPlaceOnScreen(window_, place);
  }

  QWidget *window_;
  bool centre_;
  QSize shownSize_;
  bool checkQueued_ = false;
};

// The window's own frame is known (it is shown and framed).
bool OwnFrameKnown(const QWidget *window) {
  const QWindow *handle = window->windowHandle();
  return handle && handle->isVisible() && !handle->frameMargins().isNull();
}

// A window not shown yet is fitted again once its own frame is known (one installed already is
// kept, told whether to centre the window).
void FitWhenFramed(QWidget *window, bool centre) {
  if (window->isVisible() || OwnFrameKnown(window))
    return;
  if (auto *pending = window->findChild<TFitWhenFramed *>(TFitWhenFramed::Name(),
                                                          Qt::FindDirectChildrenOnly)) {
    if (centre)
      pending->SetCentre(true);
    return;
  }
  new TFitWhenFramed(window, centre);
}

// Keeps a window's minimum size within its screen (KeepMinimumOnScreen): the minimum its layout
// asks for, cut down to the room the screen's available area leaves inside the window's frame,
// set as the window is shown (before it is mapped) and each time the layout or the window's state,
// screen or place changes; from then on the layout leaves the window's minimum to it. A normal
// window made larger by it is kept on the screen.
class TMinimumOnScreen : public QObject {
public:
  explicit TMinimumOnScreen(QWidget *window) : QObject(window), window_(window) {
    setObjectName(Name());
    window->installEventFilter(this);
  }

  static QString Name() { return QStringLiteral("MinimumOnScreen"); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != window_)
      return false;
    switch (event->type()) {
    case QEvent::LayoutRequest: // before the layout is laid out anew
    case QEvent::Show:          // before the window is mapped
      Apply();
      break;
    case QEvent::Move:
    case QEvent::WindowStateChange:
    case QEvent::ScreenChangeInternal:
      if (!queued_) {
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
          queued_ = false;
          Apply();
        });
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  void Apply() {
    QLayout *layout = window_->layout();
    if (!layout)
      return;
    QSize least = layout->totalMinimumSize();
    QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      // The frame it has while normal: a maximized window's is narrower, and it is made normal
      // again with the same minimum.
      QMargins frame = TDockingUtils::NormalFrame(window_);
      if (frame.isNull())
        frame = FrameMarginsOf(window_);
      least = least.boundedTo(
          screen->availableGeometry().size().shrunkBy(frame).expandedTo(QSize(1, 1)));
    }
    if (!owned_) {
      // Set here from now on, not by the layout (which would make the window as large as its
      // minimum at once, out of its maximized state): a minimum set by hand is the window's own,
      // one the same as before is no setting.
      owned_ = true;
      window_->setMinimumSize(0, 0);
    } else if (window_->minimumSize() == least) {
      return;
    }
    const QSize before = window_->size();
    window_->setMinimumSize(least);
    // A normal window made larger by its minimum stays on the screen, frame and all.
    if (window_->isVisible() &&
        (least.width() > before.width() || least.height() > before.height()))
      TDockingUtils::FitOnScreen(window_);
  }

  QWidget *window_;
  bool queued_ = false;
  bool owned_ = false;
};

} // namespace

namespace {

// `place` (the frame's corner, the inside's size) fitted into the available area of the screen it
// lies on, the window's frame as known now included; with `keepPlace` only its size, against the
// window's own screen. A window whose minimum size is larger than the room the area leaves inside
// its frame (a dialog's rows on a small screen) is given that room as its minimum, so that its
// frame and all it holds, its buttons too, are on the screen: a dialog whose rows are in a body
// that scrolls (TPositionedDialog::LayOutBody) makes that body smaller, its rows and buttons
// keeping their size; any other window's layout shares the room out as far as it goes.
QRect FitPlace(QWidget *window, const QRect &place, bool keepPlace) {
  const QMargins margins = FrameMarginsOf(window);
  QScreen *screen = keepPlace
                        ? (window->screen() ? window->screen() : QGuiApplication::primaryScreen())
                        : ScreenOf(QRect(place.topLeft(), place.size().grownBy(margins)), window);
  if (!screen)
    return place;
  QRect area = screen->availableGeometry();
  if (keepPlace) // only the size is asked about
    area.moveTopLeft(place.topLeft());
  const QSize room = area.size().shrunkBy(margins).expandedTo(QSize(1, 1));
  QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
  if (minimum.width() > room.width())
    window->setMinimumWidth(room.width());
  if (minimum.height() > room.height())
    window->setMinimumHeight(room.height());
  minimum = minimum.boundedTo(room);
  // The size the window takes there: no smaller than its minimum, as the window system keeps it.
  const QRect frame(place.topLeft(), place.size().expandedTo(minimum).grownBy(margins));
  const QRect fitted = IdeCore::FitPlaceToArea(frame, area, minimum.grownBy(margins));
  return QRect(fitted.topLeft(), fitted.size().shrunkBy(margins));
}

} // namespace

void TDockingUtils::FitOnScreen(QWidget *window, bool keepPlace) {
  if (!window || window->isMaximized() || window->isFullScreen())
    return;
  // Fitted with a frame that may not be its own: fitted again once it has its own.
  bool sure = false;
  FrameMarginsOf(window, &sure);
  if (!sure)
    FitWhenFramed(window, false);
  const QSize inside = keepPlace && !window->testAttribute(Qt::WA_Resized)
                           ? window->sizeHint().expandedTo(window->minimumSize())
                           : window->size();
  const QRect place(window->pos(), inside);
  const QRect fitted = FitPlace(window, place, keepPlace);
  if (fitted == place)
    return;
  // Moved before it is resized: a floated panel keeps the place it has as it is resized, to float
  // there again after it was docked.
  if (!keepPlace)
    window->move(fitted.topLeft());
  window->resize(fitted.size());
}

void TDockingUtils::CentreOnScreen(QWidget *window, const QSize &size) {
  if (!window)
    return;
  QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  const QMargins margins = FrameMarginsOf(window);
  const QSize inside = size.boundedTo(area.size().shrunkBy(margins)).expandedTo(QSize(1, 1));
  QRect frame(QPoint(), inside.grownBy(margins));
  frame.moveCenter(area.center());
  window->resize(inside);
  window->move(frame.topLeft());
  FitWhenFramed(window, true);
}

namespace {
const char *const kNormalFrame = "mavorinNormalFrame";
} // namespace

void TDockingUtils::SetNormalFrame(QWidget *window, const QMargins &frame) {
  if (window)
    window->setProperty(kNormalFrame, QVariant::fromValue(frame));
}

QMargins TDockingUtils::NormalFrame(const QWidget *window) {
  return window ? window->property(kNormalFrame).value<QMargins>() : QMargins();
}

void TDockingUtils::KeepMinimumOnScreen(QWidget *window) {
  if (window && window->layout() &&
      !window->findChild<QObject *>(TMinimumOnScreen::Name(), Qt::FindDirectChildrenOnly))
    new TMinimumOnScreen(window);
}

QRect TDockingUtils::FitPlaceOnScreen(QWidget *window, const QRect &place) {
  if (!window)
    return place;
  const QRect fitted = FitPlace(window, place, false);
  if (fitted != place) {
    window->move(fitted.topLeft());
    window->resize(fitted.size());
  }
  return fitted;
}

void TDockingUtils::FitFloatOnScreen(QDockWidget *dock) {
  if (!dock || !dock->isFloating())
    return;
  const QMargins margins = FrameMarginsOf(dock);
  const QRect frame(dock->pos(), dock->size().grownBy(margins));
  if (QScreen *screen = ScreenOf(frame, dock)) {
    const QRect area = screen->availableGeometry();
    const QSize whole = screen->geometry().size();
    const bool larger = frame.width() > area.width() || frame.height() > area.height() ||
                        dock->width() >= whole.width() || dock->height() >= whole.height();
    // Stored off the screen (at the far side of a larger one), which the docking layout pushes in
    // to the screen's edge, all to the same few places: brought beside the others instead.
    const QRect screenRect = screen->geometry();
    const QRect inside = dock->geometry();
    const bool off = !area.contains(frame.center()) || inside.left() == screenRect.left() ||
                     inside.top() == screenRect.top() || inside.right() == screenRect.right() ||
                     inside.bottom() == screenRect.bottom();
    if (larger || off) {
      const QSize size = larger ? DefaultFloatSize(dock, area) : dock->size();
      const QWidget *owner = dock->parentWidget() ? dock->parentWidget()->window() : nullptr;
      const QRect over = owner && owner->isVisible() ? owner->frameGeometry().intersected(area)
                                                     : QRect();
      QRect place(QPoint(), size.grownBy(margins));
      place.moveCenter((over.isEmpty() ? area : over).center());
      dock->move(FreeFloatCorner(dock, place, area, std::max(margins.top(), 24)));
      dock->resize(size);
    }
  }
  FitOnScreen(dock);
}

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
