/*
 * Sizes and paints the code editor's number margin, and names the top line while the vertical
 * scroll bar is dragged. The constructor re-sizes the margin whenever the line count changes and
 * shows the hint on each slider move. UpdateWidth sets margin 0 from the gutter settings and
 * stores the digit count that LineText pads leading zeros to, so numbers pad to one digit until it
 * has run. Paint uses Width and LineText to draw the gradient, numbers and border over the
 * viewport after the editor painted it.
 */
#include "designer/editor/codeeditorgutter.h"

#include "designer/editor/completionpopup.h"
#include "designer/editor/editortheme.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <Qsci/qsciscintilla.h>

#include <QCursor>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;
using Sci = QsciScintillaBase;

namespace {
// Room right of the gutter's numbers; a middle border runs in its middle.
constexpr int kGutterPad = 6;
} // namespace

// Parented to the editor, so the gutter is deleted with it.
TCodeEditorGutter::TCodeEditorGutter(QsciScintilla *editor, QWidget *hintParent)
    : QObject(editor), editor_(editor) {
  // A new line count can need another digit when autosize is on, as going from 99 to 100 lines
  // does.
  connect(editor_, &QsciScintilla::linesChanged, this,
          [this] { guarded([this] { UpdateWidth(); }); });
  scrollHint_ = new THintWindow(hintParent);
  scrollHint_->setObjectName(QStringLiteral("ScrollHint"));
  scrollHint_->hide();
  QScrollBar *bar = editor_->verticalScrollBar();
  connect(bar, &QAbstractSlider::sliderMoved, this,
          [this] { guarded([this] { ShowScrollHint(); }); });
  // Releasing the slider hides the hint, so it is seen only during a drag.
  connect(bar, &QAbstractSlider::sliderReleased, scrollHint_, &QWidget::hide);
}

void TCodeEditorGutter::UpdateWidth() {
  const Shared::TEditorGutterConfig &gutter = EditorGutter();
  if (!gutter.Visible) {
    editor_->setMarginWidth(0, 0);
    return;
  }
  // At least one digit and at least the configured count. Autosize widens this to the last number
  // shown: 100 lines with ZeroStart end at 99 (2 digits), without it at 100 (3 digits).
  int digits = std::max(1, gutter.DigitCount);
  if (gutter.Autosize) {
    const int last = editor_->lines() - (gutter.ZeroStart ? 1 : 0);
    digits = std::max<int>(digits, int(QString::number(last).size()));
  }
  digits_ = digits;
  // The digits, a little room on either side.
  const QFontMetrics metrics(EditorGutterFont());
  // Width of a row of that many '9' characters in the gutter font, plus 4 pixels and the pad that
  // the border may sit in.
  const int width = metrics.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 4 + kGutterPad;
  // The margin is set only when the width differs.
  if (editor_->marginWidth(0) != width)
    editor_->setMarginWidth(0, width);
}

int TCodeEditorGutter::Width() const {
  // Goes by the settings, so a hidden gutter reports 0 even before UpdateWidth has shrunk the
  // margin.
  return EditorGutter().Visible ? editor_->marginWidth(0) : 0;
}

QString TCodeEditorGutter::LineText(int line) const {
  const Shared::TEditorGutterConfig &gutter = EditorGutter();
  if (!gutter.Visible || !gutter.LineNumbers || line < 0 || line >= editor_->lines())
    return QString();
  const QString number = QString::number(line + (gutter.ZeroStart ? 0 : 1));
  return gutter.LeadingZeros ? number.rightJustified(digits_, QLatin1Char('0')) : number;
}

void TCodeEditorGutter::Paint(const QRect &clip) {
  const int width = Width();
  if (width <= 0)
    return;
  const Shared::TEditorGutterConfig &gutter = EditorGutter();
  QWidget *port = editor_->viewport();
  const QRect area(0, 0, width, port->height());
  if (!clip.intersects(area))
    return;
  QPainter painter(port);
  // Painting stays inside both the asked region and the gutter strip, so the text beside it is
  // never drawn over.
  painter.setClipRect(clip & area);
  // The gradient runs from the start colour at the left to the end colour at the edge of the text.
  const QColor paper = EditorConfigColor(gutter.BgColor).isValid() ? EditorConfigColor(gutter.BgColor)
                                                              : editor_->paper();
  const QColor from = EditorConfigColor(gutter.GradientStartColor).isValid()
                          ? EditorConfigColor(gutter.GradientStartColor) : paper;
  const QColor to = EditorConfigColor(gutter.GradientEndColor).isValid()
                        ? EditorConfigColor(gutter.GradientEndColor) : paper;
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(area, gradient);

  if (gutter.LineNumbers) {
    const QColor ink = EditorConfigColor(gutter.FgColor).isValid() ? EditorConfigColor(gutter.FgColor)
                                                             : editor_->color();
    painter.setFont(EditorGutterFont());
    painter.setPen(ink);
    // At least 1, since a zero row height would stop the loop below from advancing.
    const int height = std::max(1, int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0)));
    const int first = int(editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
    const int count = editor_->lines();
    for (int row = 0; row * height < area.height(); ++row) {
      const int display = first + row;
      // Each screen row is a display line; it is mapped to its document line, which differs when
      // lines wrap.
      const int line = int(editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display));
      if (line >= count)
        break;
      // A wrapped line shows its number on its first row only.
      if (int(editor_->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, line)) != display)
        continue;
      // The box stops short of the pad, so numbers end left of the room where a middle border
      // runs.
      const QRect box(0, row * height, width - kGutterPad, height);
      if (box.intersects(clip))
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, LineText(line));
    }
  }

  // The border: none, in the middle of the room right of the numbers, or at the gutter's edge.
  const QColor border = EditorConfigColor(gutter.BorderColor);
  if (border.isValid() && (gutter.BorderStyle == 1 || gutter.BorderStyle == 2)) {
    // For a 40-pixel gutter, style 1 draws at x 37 and style 2 at x 39. Any other style draws no
    // border.
    const int x = gutter.BorderStyle == 1 ? width - kGutterPad / 2 : width - 1;
    painter.setPen(QPen(border, 1));
    painter.drawLine(x, area.top(), x, area.bottom());
  }
}

void TCodeEditorGutter::ShowScrollHint() {
  QScrollBar *bar = editor_->verticalScrollBar();
  // The slider position is taken as a display line and mapped to its document line, numbered as
  // the gutter numbers it.
  const int display = bar->sliderPosition();
  const int line = int(editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display));
  const int number = line + (EditorGutter().ZeroStart ? 0 : 1);
  // Escaped because the hint's label shows rich text.
  scrollHint_->SetText(Tr("Top line: %1").arg(number).toHtmlEscaped());
  scrollHint_->adjustSize();
  // Beside the mouse, on the text's side of the scroll bar.
  const QPoint mouse = QCursor::pos();
  // The hint's right edge sits 12 pixels left of the cursor, centred on it vertically.
  scrollHint_->move(mouse.x() - scrollHint_->width() - 12, mouse.y() - scrollHint_->height() / 2);
  scrollHint_->show();
  scrollHint_->raise();
}

} // namespace Mavorin::Designtime
