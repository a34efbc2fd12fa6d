#include "designer/editor/printutils.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/printpreviewform.h"
#include "designer/services/qtservices.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;
using Sci = QsciScintillaBase;

namespace {

// Millimetres per configured unit.
double MillimetresPerUnit(int unitSystem) {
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
  copy->setUtf8(true);
  copy->setText(onlySelection && editor->hasSelectedText() ? editor->selectedText()
                                                           : editor->text());
  QsciLexer *own = editor->lexer();
  const QFont font = own ? own->defaultFont() : editor->font();
  if (QsciLexer *light =
          syntax ? THighlightersModule::CreateLexer(kind, false, copy.get()) : nullptr) {
    // The light colours in the editor's fonts.
    for (int style = 0; style < 128; ++style) {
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
  copy->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
  return copy;
}

TEditorPrinter::TEditorPrinter(const TPageSetup &setup, const QString &title, const QFont &font)
    : QsciPrinter(QPrinter::HighResolution), setup_(setup), title_(title), font_(font) {
  // The margins are laid out by formatPage on the whole sheet.
  setFullPage(true);
  setDocName(title);
  setWrapMode(setup.Wordwrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void TEditorPrinter::Prepare(QsciScintilla *copy) const {
  copy->SendScintilla(
      Sci::SCI_SETPRINTCOLOURMODE,
      long(setup_.Colors ? Sci::SC_PRINT_COLOURONWHITE : Sci::SC_PRINT_BLACKONWHITE));
  copy->setMarginType(0, QsciScintilla::NumberMargin);
  copy->setMarginWidth(0, setup_.LineNumbers ? QStringLiteral("00000") : QString());
  if (!setup_.LineNumbers)
    copy->setMarginWidth(0, 0);
}

QString TEditorPrinter::Expand(const QString &text, int page) const {
  const QDateTime now = QDateTime::currentDateTime();
  QString out = text;
  out.replace(QLatin1String("$PAGENUM$"), QString::number(page));
  out.replace(QLatin1String("$TITLE$"), title_);
  out.replace(QLatin1String("$DATE$"), QLocale().toString(now.date(), QLocale::ShortFormat));
  out.replace(QLatin1String("$TIME$"), QLocale().toString(now.time(), QLocale::ShortFormat));
  return out;
}

void TEditorPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) {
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
  painter.setPen(QPen(Qt::black, std::max(1.0, dy / 4)));
  const QFontMetrics fm(font_, painter.device());
  const int textLeft = x0 + int(setup_.LeftTextIndent * dx);
  const int textWidth = x1 - textLeft - int(setup_.RightTextIndent * dx);
  const int internal = int(setup_.InternalMargin * dy);
  if (!setup_.Header.isEmpty()) {
    const int y = page.top() + int(setup_.HeaderFromTop * dy);
    const int line = y + fm.height() + internal;
    if (drawing) {
      painter.drawText(QRect(textLeft, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       Expand(setup_.Header, pagenr));
      painter.drawLine(x0, line, x1, line);
    }
    top = std::max(top, line + internal);
  }
  if (!setup_.Footer.isEmpty()) {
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
  area = QRect(QPoint(x0, top), QPoint(x1, std::max(top + fm.height(), bottom)));
}

void TPrintUtils::ShowConfigDialog(QWidget *parent) {
  QPrinter printer;
  QPageSetupDialog dialog(&printer, parent);
  dialog.exec();
}

TPrintJob TPrintUtils::MakePrintJob(QsciScintilla *editor, TEditorKind kind,
                                    const QString &docTitle, bool onlySelection) {
  const TPageSetup setup = TPageSetup::FromConfig(ProgramConfig().EditorPrint);
  TPrintJob job;
  job.Copy = StyledCopy(editor, kind, onlySelection, setup.Syntax);
  const QsciLexer *lexer = job.Copy->lexer();
  job.Printer = std::make_unique<TEditorPrinter>(setup, docTitle,
                                                 lexer ? lexer->defaultFont() : job.Copy->font());
  job.Printer->Prepare(job.Copy.get());
  return job;
}

void TPrintUtils::Print(TPrintJob &job) {
  if (!job.Printer->printRange(job.Copy.get()))
    throw Shared::EMavorinError(
        job.Printer->outputFileName().isEmpty()
            ? Tr("The printer cannot be used.")
            : mvr::format(Tr("Cannot write file \"%s\"."), job.Printer->outputFileName()));
}

void TPrintUtils::PreparePrintTask(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                                   TPrintType printType, bool onlySelection) {
  TPrintJob job = MakePrintJob(editor, kind, docTitle, onlySelection);
  if (printType != TPrintType::ptPreview) {
    Print(job);
    return;
  }
  QWidget *owner = editor->window();
  // The owner's keys work again once the preview closed.
  const TReactivateOwner reactivate(owner);
  TPrintPreviewForm form(job, owner);
  form.exec();
}

} // namespace Mavorin::Designtime
