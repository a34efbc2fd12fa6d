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
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <utility>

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

QString TProgramHint::TextWithinLines(const QString &text, const QFont &font, int width,
                                      int maxLines) {
  maxLines = qMax(1, maxLines);
  width = qMax(1, width);
  // No character is narrower than a pixel but the invisible ones: a line holds at most `width`
  // of them, so only that much of a long text is laid out.
  const qsizetype budget = qsizetype(maxLines) * (width + 1);
  const bool whole = text.size() <= budget;
  QString head = whole ? text : text.left(budget);
  if (!whole && head.back().isHighSurrogate())
    head.chop(1);
  head.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(head, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  // Where each line shown starts and ends.
  QList<std::pair<qsizetype, qsizetype>> spans;
  bool more = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (spans.size() == maxLines) {
      more = true;
      break;
    }
    line.setLineWidth(width);
    spans.append({line.textStart(), line.textStart() + line.textLength()});
  }
  layout.endLayout();
  // The hint's label breaks lines at blanks only: a line that ends inside a run without one is
  // ended by a line break, so that no line is wider than the window and cut there.
  const auto endsInsideRun = [&](qsizetype end) {
    return end > 0 && end < head.size() && !head.at(end - 1).isSpace() &&
           head.at(end - 1) != QChar::LineSeparator;
  };
  const qsizetype shownLines = spans.size();
  bool broken = false;
  for (qsizetype i = 0; i + 1 < shownLines; ++i)
    broken = broken || endsInsideRun(spans[i].second);
  if (whole && !more && !broken)
    return text;
  QString shown;
  for (qsizetype i = 0; i + 1 < shownLines; ++i) {
    shown += QStringView(head).mid(spans[i].first, spans[i].second - spans[i].first);
    if (endsInsideRun(spans[i].second))
      shown += QLatin1Char('\n');
  }
  shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
  const qsizetype lastStart = shownLines ? spans.back().first : 0;
  const qsizetype lastEnd = shownLines ? spans.back().second : 0;
  QString last = head.mid(lastStart, lastEnd - lastStart);
  if (whole && !more) // every line shown: the last one whole
    return shown + last.replace(QChar::LineSeparator, QLatin1Char('\n'));
  // The last line shown ends with an ellipsis, in place of what does not fit beside it.
  const QString ellipsis(QChar(0x2026));
  const QFontMetrics metrics(font);
  while (!last.isEmpty() && (last.back() == QChar::LineSeparator || last.back().isSpace()))
    last.chop(1);
  const QString elided =
      metrics.elidedText(last, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
  return shown + (elided == last ? last + ellipsis : elided);
}

void TProgramHint::ActivateHint(const QPoint &pos, const QString &text) {
  if (!Shared::ProgramConfig().GUI.ShowHints || text.isEmpty()) {
    HideHint();
    return;
  }
  const QScreen *screen = QGuiApplication::screenAt(pos);
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The size of an earlier hint is no minimum of this one's.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const int margins = 2 * margin() + 2 * frameWidth();
  // What the window system adds around the window (nothing for a tip, as a rule; known once the
  // window was shown).
  const QSize frame = frameGeometry().size() - size();
  // Within the screen and off the pointer (a hint under the pointer would take it from the
  // widget it tells of): below the pointer or above it, where there is more room; as many lines
  // as that room holds (one spare for the label's own layout), the rest of a longer text cut.
  const QPoint below = pos + QPoint(2, 16);
  const int roomBelow = area.bottom() + 1 - below.y();
  const int roomAbove = pos.y() - 4 - area.top();
  const int room = qMax(roomBelow, roomAbove) - frame.height();
  const int lineHeight = qMax(1, fontMetrics().lineSpacing());
  const int maxLines = (room - margins) / lineHeight - 1;
  const QString shown = TextWithinLines(text, font(), kMaxWidth, maxLines);
  setText(shown);
  const int textWidth = fontMetrics().boundingRect(QRect(0, 0, kMaxWidth, 10000),
                                                   Qt::TextWordWrap, shown).width();
  const int width = qMin(kMaxWidth, textWidth + 1) + margins;
  setFixedWidth(width);
  setFixedHeight(qMax(1, qMin(heightForWidth(width), room)));
  const auto place = [&] {
    const QSize outer = frameGeometry().size();
    QPoint at = below;
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - outer.width())));
    if (outer.height() > roomBelow)
      at.setY(pos.y() - 4 - outer.height()); // above the pointer
    at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - outer.height()));
    move(at);
  };
  place();
  show();
  place();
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
