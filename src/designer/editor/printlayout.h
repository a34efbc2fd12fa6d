#pragma once
// The code editor's text as print, print preview and the PDF export lay it out on pages, and as
// the text exports read it: stretches of text in one style with the look of each style.
//
// Every character of every line is on the pages: a line wider than the text area goes on over
// the next lines, broken after a word where the line has room for one (word wrap) or at the
// edge, and a part wider than a line is broken where it reaches the edge. The text is laid out
// in one pass, page after page as they are painted: each character is measured once (the few
// looked at again after a break at a word's end, twice), so a script of one line of megabytes
// takes as long as as many short lines.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <memory>

class QPainter;
class QPaintDevice;
class QsciScintilla;

namespace Mavorin::Designtime {

// A stretch of text in one style; a line break always ends a stretch and is one of its own.
struct TStyledRun {
  int Style = 0;
  QString Text; // "\n" for a line break
};

struct TStyleLook {
  QColor Color;
  QFont Font;
  bool Bold = false;
  bool Italic = false;
};

// The copy's text as runs (carriage returns left out).
QList<TStyledRun> StyledRunsOf(QsciScintilla *copy);
// The look of each style the runs use: the colour and font its lexer gives (black in the copy's
// font without a lexer).
QMap<int, TStyleLook> StyleLooksOf(QsciScintilla *copy, const QList<TStyledRun> &runs);

// How the text goes on the pages.
struct TPageTextLook {
  bool Colors = true;       // the styles' colours; else all black
  bool LineNumbers = false; // each line's number before its first part
  bool WordWrap = true;     // a long line broken after a word where it can be; else at the edge
};

// The copy's text laid out on pages, one page after the other.
class TPageText {
public:
  // `numberFont`: the font of the line numbers. The copy is read now; it may go afterwards.
  TPageText(QsciScintilla *copy, const TPageTextLook &look, const QFont &numberFont);
  ~TPageText();
  TPageText(const TPageText &) = delete;
  TPageText &operator=(const TPageText &) = delete;

  // Fills the text area `area` of the next page with the lines that fit (at least one), painted
  // on `painter` when `drawing`, else only counted; false once every line is on a page. The
  // first call starts the first page. Sizes are those of `painter`'s device.
  bool NextPage(QPainter &painter, const QRect &area, bool drawing);
  // Nothing is left for another page (also for an empty text, which still makes one page).
  bool AtEnd() const;

private:
  struct TState;
  std::unique_ptr<TState> d_;
};

} // namespace Mavorin::Designtime
