#pragma once
// The code editor's gutter: the editor leaves its number margin blank and the gutter paints its
// gradient, line numbers and border over it after the editor painted. While the vertical scroll
// bar is dragged a hint beside the mouse names the top line.
#include <QObject>
#include <QRect>
#include <QString>

class QsciScintilla;
class QWidget;

namespace Mavorin::Designtime {

class THintWindow;

class TCodeEditorGutter : public QObject {
public:
  // `hintParent` owns the scroll hint (the view the editor sits in).
  TCodeEditorGutter(QsciScintilla *editor, QWidget *hintParent);

  // Sizes the margin for the digits the settings and the line count ask (0 while hidden).
  void UpdateWidth();
  // The gutter's width in pixels; 0 while it is hidden.
  int Width() const;
  // The text beside a line (counted from 0): its number by the gutter settings; empty when the
  // gutter shows no numbers.
  QString LineText(int line) const;
  // Paints the gutter over the editor's viewport inside `clip`.
  void Paint(const QRect &clip);
  THintWindow *ScrollHint() const { return scrollHint_; }

private:
  void ShowScrollHint();

  QsciScintilla *editor_;
  THintWindow *scrollHint_;
  int digits_ = 1;
};

} // namespace Mavorin::Designtime
