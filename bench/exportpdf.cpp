// Benchmark driver of the code editor's PDF export and printing (run by hand; not a test): a code
// editor view (offscreen) holding a generated script of SIZE characters, either on one line or in
// lines of 80 characters, is exported to PDF as the Export to PDF command writes it, and printed
// onto a PDF file as Print does (the print preview paints its pages the same way).
//   one-line   one line of words and calls, blanks between them (word wrap breaks after a word);
//   minified   one line without a blank (the breaks fall after punctuation);
//   lines      the same text as one-line in lines of 80 characters, for comparison.
// Prints the time of each and the pages; with pdftotext installed it checks that each PDF holds
// every character of the text that is not a blank.
//
//     mavorin_bench_export [SIZE] [one-line|minified|lines ...]
//
// The default is 2,000,000 characters and every shape.
#include "designer/editor/codeeditorform.h"
#include "designer/editor/editorexport.h"
#include "designer/editor/printutils.h"
#include "shared/programconfig.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;

namespace {

QString Script(qsizetype size, const QString &shape) {
  QString text;
  text.reserve(size + 100);
  int i = 0;
  qsizetype lineStart = 0;
  while (text.size() < size) {
    if (shape == QLatin1String("minified"))
      text += QStringLiteral("v%1=f(v%1,'s');").arg(i++);
    else
      text += QStringLiteral("w%1 = call(%1, 'text'); ").arg(i++);
    if (shape == QLatin1String("lines") && text.size() - lineStart >= 80) {
      text += QLatin1Char('\n');
      lineStart = text.size();
    }
  }
  return text;
}

// The characters of `text` that are not blanks.
QString Bare(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString PdfText(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(600000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(60000);
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages: +([0-9]+)"))
                                        .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  const qsizetype size = args.size() > 1 ? args[1].toLongLong() : 2000000;
  QStringList shapes = args.mid(2);
  if (shapes.isEmpty())
    shapes = {"one-line", "minified", "lines"};
  const bool check = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
  ProgramConfig().EditorPrint.Header = QString();
  ProgramConfig().EditorPrint.Footer = QString();
  ProgramConfig().EditorPrint.LineNumbers = false;

  TCodeEditorForm view;
  view.SetEditorKind(TEditorKind::ekJs);
  QTemporaryDir dir;
  bool allRight = true;
  for (const QString &shape : shapes) {
    const QString text = Script(size, shape);
    view.SetTextSilently(text);
    const QString bare = Bare(text);

    QElapsedTimer timer;
    timer.start();
    const QString exported = dir.filePath(shape + QStringLiteral("-export.pdf"));
    {
      const std::unique_ptr<QsciScintilla> copy = StyledCopy(view.Editor(), TEditorKind::ekJs, false);
      TEditorExportUtils::WritePdf(copy.get(), QString(), exported);
    }
    const qint64 exportMs = timer.elapsed();

    timer.restart();
    const QString printed = dir.filePath(shape + QStringLiteral("-print.pdf"));
    {
      TPrintJob job = TPrintUtils::MakePrintJob(view.Editor(), TEditorKind::ekJs, QString(), false);
      job.Printer->setOutputFormat(QPrinter::PdfFormat);
      job.Printer->setOutputFileName(printed);
      TPrintUtils::Print(job);
    }
    const qint64 printMs = timer.elapsed();

    QString holds = QStringLiteral("not checked");
    if (check) {
      const bool whole = Bare(PdfText(exported)) == bare && Bare(PdfText(printed)) == bare;
      holds = whole ? QStringLiteral("every character") : QStringLiteral("CHARACTERS MISSING");
      allRight = allRight && whole;
    }
    std::printf("%-9s %9lld chars: export %7lld ms (%d pages), print %7lld ms (%d pages), %s\n",
                qPrintable(shape), (long long)text.size(), (long long)exportMs, PdfPages(exported),
                (long long)printMs, PdfPages(printed), qPrintable(holds));
    std::fflush(stdout);
  }
  return allRight ? 0 : 1;
}
