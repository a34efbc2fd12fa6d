#include "designer/services/dockingutils.h"

#include "idecore/windowplace.h"
#include "shared/programpaths.h"

#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;

namespace {
const QLatin1String kSessionLayout("Session");

// The window system's frame around a window: its own once it has one, else that of the window
// it belongs to (the same window system frames both alike); none without a window manager.
QMargins FrameMarginsOf(QWidget *window) {
  for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    if (const QWindow *handle = w->windowHandle(); handle && handle->isVisible()) {
      const QMargins margins = handle->frameMargins();
      if (!margins.isNull())
        return margins;
    }
  }
  return QMargins();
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

// A window fitted before its frame was known (its first show, under a window manager that frames
// it once it is mapped): fitted again, once, as soon as the frame is known, so that the title bar
// is on the screen too. Without a frame there is nothing more to do.
class TFitWhenFramed : public QObject {
public:
  explicit TFitWhenFramed(QWidget *window) : QObject(window), window_(window) {
    setObjectName(Name());
    window->installEventFilter(this);
  }

  static QString Name() { return QStringLiteral("FitWhenFramed"); }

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
    window_->removeEventFilter(this);
    setObjectName(QString());
    deleteLater();
    TDockingUtils::FitOnScreen(window_);
  }

  QWidget *window_;
  bool checkQueued_ = false;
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
  if (FrameMarginsOf(window).isNull() && !window->isVisible() &&
      !window->findChild<QObject *>(TFitWhenFramed::Name(), Qt::FindDirectChildrenOnly))
    new TFitWhenFramed(window);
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
    if (frame.width() > area.width() || frame.height() > area.height() ||
        dock->width() >= whole.width() || dock->height() >= whole.height()) {
      const QSize size = DefaultFloatSize(dock, area);
      const QWidget *owner = dock->parentWidget() ? dock->parentWidget()->window() : nullptr;
      const QRect over = owner && owner->isVisible() ? owner->frameGeometry().intersected(area)
                                                     : QRect();
      QRect place(QPoint(), size.grownBy(margins));
      place.moveCenter((over.isEmpty() ? area : over).center());
      dock->move(place.topLeft());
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
