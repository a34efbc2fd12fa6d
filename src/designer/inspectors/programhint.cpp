/*
 * Routes every widget tool tip in the application to one hint window: an application-wide event
 * filter turns tool-tip events into ActivateHint calls and hides a shown hint when the pointer
 * leaves, a button or key is pressed or the wheel turns. The window sizes itself to the wrapped
 * text, sits below and right of the pointer within the screen, and hides itself when its timer
 * runs out. InstallProgramHint creates it once and deletes it when the application quits.
 */
#include "designer/inspectors/programhint.h"

#include "shared/programconfig.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace Mavorin::Designtime {

namespace {

// A QPointer reads null once the window is deleted at quit, which every use checks first.
QPointer<TProgramHint> installedHint;

// Tool tips of widgets go to the hint window; with hints switched off none shows.
class THintFilter : public QObject {
public:
  using QObject::QObject;

protected:
  // Only ToolTip gets past the switch; every other event returns false, so it still reaches its
  // widget.
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
    case QEvent::ToolTip:
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      if (installedHint && installedHint->isVisible() && watched != installedHint)
        installedHint->HideHint();
      return false;
    default:
      return false;
    }
    // Consuming the event with hints off keeps Qt's own tool tip from showing instead.
    if (!Shared::ProgramConfig().GUI.ShowHints)
      return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty() || !installedHint)
      return false; // item views show their items' tips themselves
    installedHint->ActivateHint(static_cast<QHelpEvent *>(event)->globalPos(), widget->toolTip());
    return true;
  }
};

} // namespace

TProgramHint::TProgramHint(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  setObjectName(QStringLiteral("ProgramHint"));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setContentsMargins(10, 10, 10, 10);
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &TProgramHint::HideHint);
}

void TProgramHint::ActivateHint(const QPoint &pos, const QString &text) {
  if (!Shared::ProgramConfig().GUI.ShowHints || text.isEmpty()) {
    HideHint();
    return;
  }
  setText(text);
  // Example: text 200 pixels wide gets 201, plus 20 for the margins and twice the frame width.
  const int margins = contentsMargins().left() + contentsMargins().right() + 2 * frameWidth();
  const int textWidth = fontMetrics().boundingRect(QRect(0, 0, kMaxWidth, 10000),
                                                   Qt::TextWordWrap, text).width();
  const int width = qMin(kMaxWidth, textWidth + 1) + margins;
  setFixedWidth(width);
  setFixedHeight(heightForWidth(width));
  QPoint at = pos + QPoint(2, 16);
  if (const QScreen *screen = QGuiApplication::screenAt(pos)) {
    const QRect area = screen->availableGeometry();
    // Keeps the right edge on screen, but never moves the left edge past the screen's left.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() - width)));
    if (at.y() + height() > area.bottom())
      at.setY(pos.y() - height() - 4);
  }
  move(at);
  show();
  raise();
  // qMax keeps a duration of zero or less at one second.
  hideTimer_.start(qMax(1, Shared::ProgramConfig().GUI.HintsDuration) * 1000);
}

void TProgramHint::HideHint() {
  hideTimer_.stop();
  hide();
}

void InstallProgramHint() {
  if (installedHint)
    return;
  installedHint = new TProgramHint;
  qApp->installEventFilter(new THintFilter(qApp));
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete installedHint.data(); });
}

TProgramHint *ProgramHint() { return installedHint; }

} // namespace Mavorin::Designtime
