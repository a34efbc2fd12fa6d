#pragma once
// Printing of the code editor's text: the page look (header, footer, margins, wrap, colours,
// line numbers), the printer that lays pages out, and the print and preview tasks.
//
// What is printed or exported is a copy of the text in an editor that is never shown, in the
// light colours whatever the theme: dark paper is unreadable on paper, and the editor on screen
// keeps its colours untouched.
#include "designer/services/controlsutils.h"

#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QString>
#include <memory>

class QsciScintilla;

namespace Mavorin::Shared {
class TEditorPrintConfig;
}

namespace Mavorin::Designtime {

enum class TPrintType { ptNormal, ptSelection, ptPreview };

// The look of printed pages. Lengths are millimetres. Header and footer texts may hold
// $PAGENUM$, $TITLE$, $DATE$ and $TIME$.
struct TPageSetup {
  QString Header;
  QString Footer;
  bool Syntax = true;
  bool Colors = true;
  bool Wordwrap = false;
  bool LineNumbers = false;
  bool MirrorMargins = false;
  double Top = 25;
  double Right = 15;
  double Bottom = 25;
  double Left = 15;
  double Gutter = 0;
  double HeaderFromTop = 15;
  double FooterFromBottom = 15;
  double LeftTextIndent = 1;
  double RightTextIndent = 2;
  double InternalMargin = 2;

  // The program's print settings, their lengths converted from the configured unit
  // (0 millimetres, 1 centimetres, 2 inches, 3 thousandths of an inch).
  static TPageSetup FromConfig(const Shared::TEditorPrintConfig &config);
};

// An editor that is never shown holding the editor's text (or only its selection), styled by the
// light lexer of `kind` in the editor's fonts (plain black text without `syntax`).
std::unique_ptr<QsciScintilla> StyledCopy(QsciScintilla *editor, TEditorKind kind,
                                          bool onlySelection, bool syntax = true);

// Lays the copy's text out on pages: margins, mirror margins, gutter, a header and a footer each
// with its line.
class TEditorPrinter : public QsciPrinter {
public:
  TEditorPrinter(const TPageSetup &setup, const QString &title, const QFont &font);
  void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;
  // Makes the copy's text look as the setup says (colour mode, line numbers).
  void Prepare(QsciScintilla *copy) const;
  const TPageSetup &Setup() const { return setup_; }

private:
  QString Expand(const QString &text, int page) const;

  TPageSetup setup_;
  QString title_;
  QFont font_;
};

// One printout: the copy of the text and the printer laid out for it.
struct TPrintJob {
  std::unique_ptr<QsciScintilla> Copy;
  std::unique_ptr<TEditorPrinter> Printer;
};

class TPrintUtils {
public:
  TPrintUtils() = delete;

  // The system's page set-up dialog; its result is not used.
  static void ShowConfigDialog(QWidget *parent);
  // Prints (ptNormal, ptSelection) on the default printer or previews (ptPreview) the editor's
  // text, only its selection with `onlySelection`, with the program's print settings.
  static void PreparePrintTask(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                               TPrintType printType, bool onlySelection);
  // The job PreparePrintTask prints: the program's print settings, read now.
  static TPrintJob MakePrintJob(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                                bool onlySelection);
  // Prints a job on its printer as it is set up; throws Shared::EMavorinError when the printer
  // cannot be used.
  static void Print(TPrintJob &job);
};

} // namespace Mavorin::Designtime
