#include "designer/services/programhint.h"

#include "shared/programconfig.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace Mavorin::Designtime {

namespace {

QPointer<TProgramHint> installedHint;

// Tool tips of widgets go to the hint window; with hints switched off none shows.
class THintFilter : public QObject {
public:
  using QObject::QObject;

protected:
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
    if (!Shared::ProgramConfig().GUI.ShowHints)
      return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty() || !installedHint)
      return false; // rows of item views: InstallRowHints
    installedHint->ActivateHint(static_cast<QHelpEvent *>(event)->globalPos(), widget->toolTip());
    return true;
  }
};

// The tips of one view's rows: the row under the mouse names the text.
class TRowHintFilter : public QObject {
public:
  explicit TRowHintFilter(QAbstractItemView *view) : QObject(view), view_(view) {
    setObjectName(QStringLiteral("RowHints"));
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::ToolTip: {
      if (!installedHint)
        return false;
      const auto *help = static_cast<QHelpEvent *>(event);
      const QModelIndex index = view_->indexAt(help->pos());
      const QString text = index.data(Qt::ToolTipRole).toString();
      if (text.isEmpty() || !Shared::ProgramConfig().GUI.ShowHints) {
        if (hinted_.isValid())
          installedHint->HideHint();
        hinted_ = QPersistentModelIndex();
        return true;
      }
      installedHint->ActivateHint(help->globalPos(), text);
      hinted_ = index;
      return true;
    }
    case QEvent::MouseMove:
    case QEvent::HoverMove: {
      if (!hinted_.isValid() || !installedHint || !installedHint->isVisible())
        return false;
      const QPoint at = event->type() == QEvent::MouseMove
                            ? static_cast<QMouseEvent *>(event)->position().toPoint()
                            : static_cast<QHoverEvent *>(event)->position().toPoint();
      if (view_->indexAt(at) != QModelIndex(hinted_)) {
        installedHint->HideHint();
        hinted_ = QPersistentModelIndex();
      }
      return false;
    }
    default:
      return false;
    }
  }

private:
  QAbstractItemView *view_;
  QPersistentModelIndex hinted_;
};

} // namespace

TProgramHint::TProgramHint(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget |
                         Qt::WindowTransparentForInput) {
  setObjectName(QStringLiteral("ProgramHint"));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setMargin(10); // inside the border (contents margins would sit outside it)
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &TProgramHint::HideHint);
}

void TProgramHint::ActivateHint(const QPoint &pos, const QString &text) {
  if (!Shared::ProgramConfig().GUI.ShowHints || text.isEmpty()) {
    HideHint();
    return;
  }
  setText(text);
  const int margins = 2 * margin() + 2 * frameWidth();
  const int textWidth = fontMetrics().boundingRect(QRect(0, 0, kMaxWidth, 10000),
                                                   Qt::TextWordWrap, text).width();
  const int width = qMin(kMaxWidth, textWidth + 1) + margins;
  setFixedWidth(width);
  setFixedHeight(heightForWidth(width));
  QPoint at = pos + QPoint(2, 16);
  if (const QScreen *screen = QGuiApplication::screenAt(pos)) {
    const QRect area = screen->availableGeometry();
    at.setX(qMax(area.left(), qMin(at.x(), area.right() - width)));
    if (at.y() + height() > area.bottom())
      at.setY(pos.y() - height() - 4);
  }
  move(at);
  show();
  raise();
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

void InstallRowHints(QAbstractItemView *view) {
  if (!view || view->findChild<QObject *>(QStringLiteral("RowHints"), Qt::FindDirectChildrenOnly))
    return;
  // Hover moves reach the filter also where the view does not track the mouse.
  view->viewport()->setAttribute(Qt::WA_Hover);
  view->viewport()->installEventFilter(new TRowHintFilter(view));
}

} // namespace Mavorin::Designtime
