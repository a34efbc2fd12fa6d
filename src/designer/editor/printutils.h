#pragma once
// Printing of the code editor's text: the page look (header, footer, margins, wrap, colours,
// line numbers), the printer that lays pages out, and the print and preview tasks.
//
// The program has one printer: the printer set-up chooses it (printer, paper, orientation), and
// every print and print preview of every editor lays its pages out on it.
//
// What is printed or exported is a copy of the text in an editor that is never shown, in the
// light colours whatever the theme: dark paper is unreadable on paper, and the editor on screen
// keeps its colours untouched.
#include "designer/editor/printersetupform.h"
#include "designer/services/controlsutils.h"

#include <QFont>
#include <QPrinter>
#include <QString>
#include <memory>

class QsciScintilla;
class QTemporaryDir;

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
// with its line, and the text between them as printlayout.h lays it out (every character, long
// lines wrapped: after a word with Wordwrap, else at the edge).
class TEditorPrinter : public QPrinter {
public:
  TEditorPrinter(const TPageSetup &setup, const QString &title, const QFont &font);
  // Draws the header and footer of page `pagenr` (when `drawing`) and narrows `area`, the whole
  // sheet, to the text area between the margins.
  void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr);
  // The look and title of the next printout.
  void SetJob(const TPageSetup &setup, const QString &title, const QFont &font);
  const TPageSetup &Setup() const { return setup_; }

  // Prints the copy's text on this printer, the pages of its page range (all without one); false
  // when the printer cannot be painted on (its file cannot be written). The second form paints
  // on `painter`, which is open on this printer (the preview's).
  bool PrintCopy(QsciScintilla *copy);
  bool PrintCopy(QsciScintilla *copy, QPainter &painter);

  // The printer, paper and orientation it prints with; Choose switches to them (a PDF file
  // prints to the file each print asks for).
  TPrinterChoice Choice() const;
  void Choose(const TPrinterChoice &choice);
  // It prints to a PDF file: chosen so, or no printer is installed.
  bool PrintsToPdfFile() const { return pdfFile_; }

private:
  QString Expand(const QString &text, int page) const;

  TPageSetup setup_;
  QString title_;
  QFont font_;
  bool pdfFile_ = false;
};

// The PDF file a printer makes for `path`, put in place as every written file is (a new file
// renamed over the target, shared/textfile.h): the printer writes into a folder of our own
// (PrinterPath()), and Put() then puts its bytes at `path`. Something other than a file at
// `path` (a pipe, a folder) is never opened (a PDF printed into a pipe waits until another
// program reads it): Put() throws Shared::EFileError naming it, as the other exports do. The
// constructor throws it when no folder of our own can be made.
class TPdfFile {
public:
  explicit TPdfFile(const QString &path);
  ~TPdfFile();
  TPdfFile(const TPdfFile &) = delete;
  TPdfFile &operator=(const TPdfFile &) = delete;

  // Where the printer writes.
  QString PrinterPath() const;
  void Put() const;

private:
  QString path_;
  std::unique_ptr<QTemporaryDir> dir_;
};

class TPrintPreviewForm;

// One printout: the copy of the text and the printer laid out for it (the program's printer).
struct TPrintJob {
  std::unique_ptr<QsciScintilla> Copy;
  TEditorPrinter *Printer = nullptr;
};

class TPrintUtils {
public:
  TPrintUtils() = delete;

  // The program's printer (freed with the application).
  static TEditorPrinter &Printer();
  // The printer set-up: what it confirms goes to the program's printer.
  static void ShowConfigDialog(QWidget *parent);
  // Prints (ptNormal, ptSelection) or previews (ptPreview) the editor's text, only its selection
  // with `onlySelection`, on the program's printer with the program's print settings.
  static void PreparePrintTask(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                               TPrintType printType, bool onlySelection);
  // The job PreparePrintTask prints: the program's print settings, read now.
  static TPrintJob MakePrintJob(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                                bool onlySelection);
  // The preview of a job (which must outlive it); its Print command prints the job.
  static std::unique_ptr<TPrintPreviewForm> CreatePreview(TPrintJob &job,
                                                          QWidget *parent = nullptr);
  // Prints a job on its printer as it is set up; a PDF file printer asks for the file first
  // (nothing is printed when that is cancelled). Throws Shared::EMavorinError when the printer
  // cannot be used.
  static void Print(TPrintJob &job);
};

} // namespace Mavorin::Designtime
