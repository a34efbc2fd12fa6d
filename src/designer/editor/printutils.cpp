/*
 * Prints the editor's text on one shared printer. PreparePrintTask builds a job through
 * MakePrintJob: the settings are read and converted to millimetres, a hidden copy is styled in
 * light colours, and the shared printer takes the setup, title and font. The job then goes either
 * to Print or to a preview whose Print command calls Print. Every path ends in PrintCopy, which
 * walks the pages: formatPage draws the header and footer and narrows the sheet to the text area,
 * then TPageText fills that area. A PDF chosen at print time is written into a temporary folder by
 * TPdfFile and copied to the chosen path only after printing succeeded.
 */
#include "designer/editor/printutils.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/printlayout.h"
#include "designer/editor/printpreviewform.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;
using Sci = QsciScintillaBase;

namespace {

// Millimetres per configured unit.
double MillimetresPerUnit(int unitSystem) {
  // Any unknown unit is taken as millimetres. For example, 1000 thousandths of an inch give 1000 ×
  // 0.0254 = 25.4 mm.
  switch (unitSystem) {
  case 1:
    return 10.0;
  case 2:
    return 25.4;
  case 3:
    return 0.0254;
  default:
    return 1.0;
  }
}

} // namespace

TPageSetup TPageSetup::FromConfig(const Shared::TEditorPrintConfig &c) {
  // For example, MarginTop 2.5 with UnitSystem 1 (centimetres) becomes Top = 25 mm.
  const double mm = MillimetresPerUnit(c.UnitSystem);
  TPageSetup s;
  s.Header = c.Header;
  s.Footer = c.Footer;
  s.Syntax = c.Syntax;
  s.Colors = c.Colors;
  s.Wordwrap = c.Wordwrap;
  s.LineNumbers = c.LineNumbers;
  s.MirrorMargins = c.MirrorMargins;
  s.Top = c.MarginTop * mm;
  s.Right = c.MarginRight * mm;
  s.Bottom = c.MarginBottom * mm;
  s.Left = c.MarginLeft * mm;
  s.Gutter = c.MarginGutter * mm;
  s.HeaderFromTop = c.MarginHeader * mm;
  s.FooterFromBottom = c.MarginFooter * mm;
  s.LeftTextIndent = c.MarginLeftHTextIndent * mm;
  s.RightTextIndent = c.MarginRightHTextIndent * mm;
  s.InternalMargin = c.MarginHFInternalMargin * mm;
  return s;
}

std::unique_ptr<QsciScintilla> StyledCopy(QsciScintilla *editor, TEditorKind kind,
                                          bool onlySelection, bool syntax) {
  auto copy = std::make_unique<QsciScintilla>();
  // UTF-8 is set before the text, so characters outside ASCII go into the copy unchanged.
  copy->setUtf8(true);
  copy->setTabWidth(editor->tabWidth());
  copy->setText(onlySelection && editor->hasSelectedText() ? editor->selectedText()
                                                           : editor->text());
  QsciLexer *own = editor->lexer();
  const QFont font = own ? own->defaultFont() : editor->font();
  // The lexer is parented to the copy, so it goes away with the copy.
  if (QsciLexer *light =
          syntax ? THighlightersModule::CreateLexer(kind, false, copy.get()) : nullptr) {
    // The light colours in the editor's fonts.
    for (int style = 0; style < 128; ++style) {
      // Only styles the lexer describes are given a font and white paper, and the others keep the
      // lexer's defaults.
      if (light->description(style).isEmpty())
        continue;
      light->setFont(own ? own->font(style) : font, style);
      light->setPaper(Qt::white, style);
    }
    light->setDefaultFont(font);
    light->setDefaultPaper(Qt::white);
    copy->setLexer(light);
  } else {
    copy->setFont(font);
    copy->setColor(Qt::black);
    copy->setPaper(Qt::white);
  }
  // Styles the whole text (0 to -1) now, so the styles can be read from a copy that is never
  // painted.
  copy->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
  return copy;
}

TEditorPrinter::TEditorPrinter(const TPageSetup &setup, const QString &title, const QFont &font)
    : QPrinter(QPrinter::HighResolution) {
  // Without an installed printer the printer makes PDF.
  pdfFile_ = outputFormat() == QPrinter::PdfFormat;
  SetJob(setup, title, font);
}

void TEditorPrinter::SetJob(const TPageSetup &setup, const QString &title, const QFont &font) {
  setup_ = setup;
  title_ = title;
  font_ = font;
  // The margins are laid out by formatPage on the whole sheet.
  setFullPage(true);
  setDocName(title);
}

TPrinterChoice TEditorPrinter::Choice() const {
  TPrinterChoice choice;
  // An empty printer name stands for the PDF file, the same rule Choose reads back.
  choice.PrinterName = pdfFile_ ? QString() : printerName();
  choice.PageSize = pageLayout().pageSize();
  choice.Orientation = pageLayout().orientation();
  return choice;
}

void TEditorPrinter::Choose(const TPrinterChoice &choice) {
  pdfFile_ = choice.PrinterName.isEmpty();
  // No file name left from a print: a PDF file is asked for at each print.
  setOutputFileName(QString());
  if (pdfFile_) {
    setOutputFormat(QPrinter::PdfFormat);
  } else {
    setOutputFormat(QPrinter::NativeFormat);
    setPrinterName(choice.PrinterName);
  }
  setPageSize(choice.PageSize);
  setPageOrientation(choice.Orientation);
  setFullPage(true);
}

bool TEditorPrinter::PrintCopy(QsciScintilla *copy) {
  QPainter painter;
  // Fails when the printer cannot be opened, for example when its PDF file cannot be written.
  if (!painter.begin(this))
    return false;
  const bool printed = PrintCopy(copy, painter);
  painter.end();
  return printed;
}

bool TEditorPrinter::PrintCopy(QsciScintilla *copy, QPainter &painter) {
  TPageTextLook look;
  look.Colors = setup_.Colors;
  look.LineNumbers = setup_.LineNumbers;
  look.WordWrap = setup_.Wordwrap;
  // font_ is also the font of the line numbers.
  TPageText text(copy, look, font_);
  const QRect sheet(0, 0, width(), height());
  // fromPage and toPage are 0 without a page range. Then every page is drawn, and the loop ends
  // only when the text runs out.
  const int first = fromPage();
  const int last = toPage();
  bool begun = false;
  for (int page = 1; last <= 0 || page <= last; ++page) {
    // Pages before the range are laid out without drawing, so the text reaches the first drawn
    // page at the right line. For a range of 3 to 4, pages 1 and 2 are only counted, page 3 goes
    // on the sheet the painter began on, newPage comes before page 4, and the loop stops after
    // page 4.
    const bool drawing = first <= 0 || page >= first;
    // newPage is only called between two drawn pages, never before the first one.
    if (drawing && begun && !newPage())
      return false;
    begun = begun || drawing;
    QRect area = sheet;
    formatPage(painter, drawing, area, page);
    // Stops early when NextPage reports that every line is on a page.
    if (!text.NextPage(painter, area, drawing))
      break;
  }
  return true;
}

QString TEditorPrinter::Expand(const QString &text, int page) const {
  // The time is read on each call, so each page's header and footer show the moment that page was
  // laid out.
  const QDateTime now = QDateTime::currentDateTime();
  QString out = text;
  out.replace(QLatin1String("$PAGENUM$"), QString::number(page));
  out.replace(QLatin1String("$TITLE$"), title_);
  out.replace(QLatin1String("$DATE$"), QLocale().toString(now.date(), QLocale::ShortFormat));
  out.replace(QLatin1String("$TIME$"), QLocale().toString(now.time(), QLocale::ShortFormat));
  return out;
}

void TEditorPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) {
  // Device dots per millimetre. At 1200 dpi, dx ≈ 47.24, so a 15 mm left margin becomes int(708.7)
  // = 708 dots.
  const double dx = painter.device()->logicalDpiX() / 25.4;
  const double dy = painter.device()->logicalDpiY() / 25.4;
  double left = setup_.Left + setup_.Gutter;
  double right = setup_.Right;
  // Mirrored: even pages have the inner margin on the right.
  if (setup_.MirrorMargins && pagenr % 2 == 0)
    std::swap(left, right);
  const QRect page = area;
  const int x0 = page.left() + int(left * dx);
  const int x1 = page.right() - int(right * dx);
  int top = page.top() + int(setup_.Top * dy);
  int bottom = page.bottom() - int(setup_.Bottom * dy);

  painter.save();
  painter.setFont(font_);
  // The rule line is a quarter of a millimetre wide, and never under one dot on low-resolution
  // devices.
  painter.setPen(QPen(Qt::black, std::max(1.0, dy / 4)));
  // The metrics are taken on the painter's device, so the heights match the resolution being drawn
  // at.
  const QFontMetrics fm(font_, painter.device());
  const int textLeft = x0 + int(setup_.LeftTextIndent * dx);
  const int textWidth = x1 - textLeft - int(setup_.RightTextIndent * dx);
  const int internal = int(setup_.InternalMargin * dy);
  if (!setup_.Header.isEmpty()) {
    const int y = page.top() + int(setup_.HeaderFromTop * dy);
    // The header's rule lies one internal margin below the header text, and the body starts a
    // further internal margin below the rule. A header closer to the edge than Top leaves Top as
    // it is.
    const int line = y + fm.height() + internal;
    if (drawing) {
      painter.drawText(QRect(textLeft, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       Expand(setup_.Header, pagenr));
      painter.drawLine(x0, line, x1, line);
    }
    top = std::max(top, line + internal);
  }
  if (!setup_.Footer.isEmpty()) {
    // The footer text ends FooterFromBottom above the sheet's bottom, and its rule and the body's
    // end sit one and two internal margins above it.
    const int y = page.bottom() - int(setup_.FooterFromBottom * dy) - fm.height();
    const int line = y - internal;
    if (drawing) {
      painter.drawText(QRect(textLeft, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       Expand(setup_.Footer, pagenr));
      painter.drawLine(x0, line, x1, line);
    }
    bottom = std::min(bottom, line - internal);
  }
  painter.restore();
  // The bottom is kept at least one font height below the top, so the text area is never inverted
  // even when the header and footer leave no room.
  area = QRect(QPoint(x0, top), QPoint(x1, std::max(top + fm.height(), bottom)));
}

TPdfFile::TPdfFile(const QString &path)
    : path_(path), dir_(std::make_unique<QTemporaryDir>()) {
  // The temporary folder is made at once, so a failure throws before anything is printed. The
  // message names the target path and adds the folder's error text verbatim.
  if (!dir_->isValid())
    throw Shared::EFileError(Shared::TMessage("Cannot write file \"%s\". %s",
                                              QDir::toNativeSeparators(path_),
                                              Shared::TMessage::Verbatim(dir_->errorString())));
}

// Defined where QTemporaryDir is complete, as unique_ptr needs. The folder and the printed file
// inside it are removed here.
TPdfFile::~TPdfFile() = default;

QString TPdfFile::PrinterPath() const {
  return dir_->filePath(QStringLiteral("pages.pdf"));
}

void TPdfFile::Put() const {
  // Reads the whole printed file and writes its bytes at the chosen path.
  Shared::WriteFileBytes(path_, Shared::ReadFileBytes(PrinterPath()), /*ownerOnly=*/false,
                         /*durable=*/false);
}

TEditorPrinter &TPrintUtils::Printer() {
  // Made on first use with an empty setup, title and font. Every job sets its own through SetJob.
  static TEditorPrinter *printer = nullptr;
  if (!printer) {
    printer = new TEditorPrinter(TPageSetup(), QString(), QFont());
    // Freed with the application, before the window system goes away.
    qAddPostRoutine([] {
      delete printer;
      printer = nullptr;
    });
  }
  return *printer;
}

void TPrintUtils::ShowConfigDialog(QWidget *parent) {
  TEditorPrinter &printer = Printer();
  QWidget *owner = parent ? parent->window() : nullptr;
  const TReactivateOwner reactivate(owner);
  TPrinterSetupForm form(printer.Choice(), owner);
  // Nothing changes when the set-up is cancelled.
  if (form.exec() == QDialog::Accepted)
    printer.Choose(form.Choice());
}

TPrintJob TPrintUtils::MakePrintJob(QsciScintilla *editor, TEditorKind kind,
                                    const QString &docTitle, bool onlySelection) {
  // The settings are read for each job, so a change in them applies from the next print.
  const TPageSetup setup = TPageSetup::FromConfig(ProgramConfig().EditorPrint);
  TPrintJob job;
  job.Copy = StyledCopy(editor, kind, onlySelection, setup.Syntax);
  const QsciLexer *lexer = job.Copy->lexer();
  job.Printer = &Printer();
  // The lexer's default font, or the copy's own font without a lexer, is used for the header, the
  // footer and the line numbers.
  job.Printer->SetJob(setup, docTitle, lexer ? lexer->defaultFont() : job.Copy->font());
  return job;
}

std::unique_ptr<TPrintPreviewForm> TPrintUtils::CreatePreview(TPrintJob &job, QWidget *parent) {
  // Both lambdas hold the job by reference, so the job must outlive the form. The paint lambda
  // uses the two-argument PrintCopy, so the pages go to the preview's printer. The page range and
  // sheet size still come from the job's printer.
  return std::make_unique<TPrintPreviewForm>(
      *job.Printer,
      [&job](QPrinter *target) {
        QPainter painter(target);
        job.Printer->PrintCopy(job.Copy.get(), painter);
      },
      [&job] { Print(job); }, parent);
}

void TPrintUtils::Print(TPrintJob &job) {
  TEditorPrinter &printer = *job.Printer;
  // Only a PDF printer without a file name asks. A name already set is printed to as it is.
  const bool askFile = printer.PrintsToPdfFile() && printer.outputFileName().isEmpty();
  std::unique_ptr<TPdfFile> pdf;
  QString path;
  if (askFile) {
    path = FileDialogs().GetSaveFileName(
        Tr("Print to a PDF file"), QFileInfo(printer.docName()).completeBaseName(),
        QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), Tr("Print"));
    if (path.isEmpty())
      return;
    pdf = std::make_unique<TPdfFile>(path);
    // The printer writes into the temporary folder, and the chosen path is only written by Put
    // after a successful print.
    printer.setOutputFileName(pdf->PrinterPath());
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  // Used for the error message: the chosen path, the printer's own file name, or empty for a real
  // printer, which gives the "cannot be used" message.
  const QString file = pdf ? path : printer.outputFileName();
  const bool printed = printer.PrintCopy(job.Copy.get());
  if (askFile) {
    // The next print asks again.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  if (!printed)
    throw Shared::EMavorinError(file.isEmpty()
                                    ? Tr("The printer cannot be used.")
                                    : mvr::format(Tr("Cannot write file \"%s\"."), file));
  // Put is reached only after a successful print, because a failed print throws first.
  if (pdf)
    pdf->Put();
}

void TPrintUtils::PreparePrintTask(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                                   TPrintType printType, bool onlySelection) {
  TPrintJob job = MakePrintJob(editor, kind, docTitle, onlySelection);
  // ptSelection prints like ptNormal, and whether only the selection is printed depends on
  // onlySelection.
  if (printType != TPrintType::ptPreview) {
    Print(job);
    return;
  }
  QWidget *owner = editor->window();
  // The owner's keys work again once the preview closed.
  const TReactivateOwner reactivate(owner);
  // The job lives on this stack frame until the modal preview closes, which keeps it alive as long
  // as the form needs it.
  const std::unique_ptr<TPrintPreviewForm> form = CreatePreview(job, owner);
  form->exec();
}

} // namespace Mavorin::Designtime
