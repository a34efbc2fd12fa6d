// Export of the code editor's text to HTML, RTF, TeX and PDF through its commands, printing
// through the print path to a PDF file, and the printer set-up that Print and Print preview
// follow.
#include "designer/editor/codeeditorform.h"
#include "designer/editor/editorexport.h"
#include "designer/editor/printersetupform.h"
#include "designer/editor/printpreviewform.h"
#include "designer/editor/printutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "fakemainhost.h"
#include "idecore/commandtable.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::TFakeFileDialogs;

namespace {

// Every special of each format: HTML <&>", RTF \{} and beyond ASCII, TeX's ten.
const QString kFixture = QStringLiteral("if (a < b && c > d) { s = \"x\"; }\n"
                                        "// path \\ {brace} caf\u00e9 \u20ac\n"
                                        "var t = '$ # % _ ^ ~ &';\n");

// Runs pdftotext on the file and returns what it writes to standard output, since the trailing "-"
// sends the text there instead of to a file. The options go before the file name. If the tool
// cannot start or is cut off by the hang guard, the result is whatever was read, which may be
// empty, so the checks that use it fail instead of waiting.
QString Pdftotext(const QString &pdf, const QStringList &options = {}) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
  p.waitForFinished(Mavorin::Test::kHangGuardMs);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Tests call this before anything that needs pdftotext, or pdfinfo which they take to come with
// it, and skip when it returns false.
bool HavePdftotext() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Fixture shared by the export and print tests. It holds a fresh temporary directory per test and
// fake file dialogs whose queued save answers, proposed names and offered filters the tests read.
// It also keeps a record of every folder the shell hook was asked to open.
struct ExportFixture : ::testing::Test {
  QTemporaryDir dir;
  TFakeFileDialogs dialogs;
  // Filled by the shell hook, so a test can check that a successful export opened its folder once
  // and that a cancelled or refused one opened none.
  QStringList explored;
  TCodeEditorForm *view = nullptr;

  void SetUp() override {
    // Resets the program configuration to its defaults, so settings a test changes (dark theme,
    // margins, header, word wrap) do not reach the next test.
    ProgramConfig() = Mavorin::Shared::TProgramConfig();
    SetFileDialogs(&dialogs);
    // The hook records the target instead of opening it and reports success; the second, empty
    // member leaves the hook's other entry unset.
    TShellUtils::SetHooks({[this](const QString &target) {
                             explored << target;
                             return true;
                           },
                           {}});
    // The fixture owns this form and deletes it in TearDown, so a test that rebuilds it must
    // delete the old one first, as the dark theme test does.
    view = new TCodeEditorForm;
    view->SetEditorKind(TEditorKind::ekJs);
    view->SetTextSilently(kFixture);
  }
  void TearDown() override {
    delete view;
    // Done after the view is deleted, so nothing left in a later test reaches these fakes.
    SetFileDialogs(nullptr);
    TShellUtils::SetHooks({});
  }
  // Queues the path the fake save dialog answers with next, checks that the command is enabled,
  // then triggers it and returns the path. The enabled check is not fatal: a disabled command is
  // still triggered, and the file checks that follow report the failure.
  QString Export(const char *action, const QString &name) {
    const QString path = dir.filePath(name);
    dialogs.saveAnswers << path;
    EXPECT_TRUE(view->Action(QLatin1String(action))->isEnabled()) << action;
    view->Action(QLatin1String(action))->trigger();
    return path;
  }
  // Lists only regular files in the temporary directory, sorted by name, which lets tests assert
  // the exact set of outputs left behind.
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files); }
};

} // namespace

// One pass per text format. Each case names the command, the file the dialog answers with, the
// filter the dialog must be offered, and the escaped pieces the output must hold for the fixture's
// specials.
TEST_F(ExportFixture, EachFormatEscapesItsSpecialsAndLeavesOneFile) {
  const struct {
    const char *Action;
    const char *File;
    const char *Filter;
    QStringList Holds;
  } cases[] = {
      {"ExportToHTMLAction",
       "out.html",
       "HTML Documents (*.htm *.html)",
       {"&lt;", "&amp;&amp;", "&gt;", "&quot;x&quot;"}},
      {"ExportToRTFAction",
       "out.rtf",
       "Rich Text Format Documents (*.rtf)",
       {"\\\\", "\\{brace\\}", "caf\\u233?", "\\u8364?", "\\par"}},
      {"ExportToTEXAction",
       "out.tex",
       "TeX Files (*.tex)",
       {"\\textbackslash{}", "\\{brace\\}", "\\$", "\\#", "\\%", "\\_", "\\^{}", "\\~{}", "\\&",
        "\\end{document}"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Action);
    // The directory is emptied first so that the single-file check below sees only this pass's
    // output.
    for (const QString &f : Files())
      QFile::remove(dir.filePath(f));
    explored.clear();
    const QString path = Export(c.Action, QLatin1String(c.File));
    // The save dialog must be offered "Doc Title" as the file name, and the filter for this
    // format.
    EXPECT_EQ(dialogs.proposals.last(), QStringLiteral("Doc Title"));
    EXPECT_EQ(dialogs.saveFilters.last(), QLatin1String(c.Filter));
    EXPECT_EQ(Files(), QStringList{QLatin1String(c.File)});
    // Exactly one folder is opened, the one holding the written file.
    EXPECT_EQ(explored, QStringList{QFileInfo(path).absolutePath()});
    const QString text = Mavorin::Shared::ReadTextFile(path);
    for (const QString &piece : c.Holds)
      EXPECT_TRUE(text.contains(piece)) << piece.toStdString();
    if (QLatin1String(c.Action) == QLatin1String("ExportToRTFAction")) {
      // 7-bit, braces balanced once the escaped ones are left out.
      for (QChar ch : text)
        EXPECT_LT(ch.unicode(), 0x80);
      QString bare = text;
      // The escaped backslash is removed before the escaped braces. Otherwise, in text such as \\{
      // the backslash-brace pair would be taken as an escaped brace and a real group brace would
      // be lost from the count.
      bare.remove(QStringLiteral("\\\\"))
          .remove(QStringLiteral("\\{"))
          .remove(QStringLiteral("\\}"));
      EXPECT_EQ(bare.count(QLatin1Char('{')), bare.count(QLatin1Char('}')));
    }
    if (QLatin1String(c.Action) == QLatin1String("ExportToTEXAction")) {
      // No special is left bare in the body.
      const QString body = text.mid(text.indexOf(QLatin1String("\\noindent")));
      // The lookbehind matches any $, #, % or _ that does not follow a backslash directly.
      EXPECT_FALSE(body.contains(QRegularExpression(QStringLiteral("(?<!\\\\)[$#%_]"))));
    }
  }
}

// The HTML must begin with its element, with nothing before it. Qt's own HTML parser then reads it
// back: the plain text must equal the fixture apart from surrounding whitespace, which shows every
// escape decodes, and the title must hold "Doc Title".
TEST_F(ExportFixture, HtmlStartsAtItsElementAndShowsTheText) {
  const QString path = Export("ExportToHTMLAction", QStringLiteral("page.html"));
  const QString html = Mavorin::Shared::ReadTextFile(path);
  EXPECT_TRUE(html.startsWith(QLatin1String("<html"))) << html.left(40).toStdString();
  QTextDocument doc;
  doc.setHtml(html);
  EXPECT_EQ(doc.toPlainText().trimmed(), kFixture.trimmed());
  EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Doc Title"));
}

TEST_F(ExportFixture, PdfIsReadableAndLeavesNoOtherFile) {
  const QString path = Export("ExportToPDFAction", QStringLiteral("doc.pdf"));
  // PDF goes through the same save dialog with its own filter, leaves only the named file and
  // opens one folder.
  EXPECT_EQ(dialogs.saveFilters.last(), QStringLiteral("PDF (*.pdf)"));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("doc.pdf")});
  EXPECT_EQ(explored.size(), 1);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The %PDF header is checked before the tool-dependent part, so this much runs even where
  // pdftotext is missing.
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  // The Creator field that pdfinfo prints must match; the " +" in the pattern absorbs the padding
  // pdfinfo puts after the label.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  info.waitForFinished(Mavorin::Test::kHangGuardMs);
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression(
                      QStringLiteral("Creator: +Mavorin \\(https://www.quenlix.com\\)"))));
  const QString text = Pdftotext(path);
  EXPECT_TRUE(text.contains(QStringLiteral("Doc Title")));
  EXPECT_TRUE(text.contains(QStringLiteral("if (a < b && c > d)")));
  // Finding é and € in the extracted text shows the characters beyond ASCII reach the PDF as text.
  EXPECT_TRUE(text.contains(QStringLiteral("caf\u00e9 \u20ac")));
}

// A line wider than the page goes on over the next lines: the PDF holds every word of it, whole,
// and the line after it; of a script of one long line without a blank, every character.
TEST_F(ExportFixture, PdfWrapsALineWiderThanThePage) {
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  QStringList words;
  // Makes 120 words, w000 to w119, each four characters long. Joined by spaces they make a line of
  // 599 characters, far wider than a page.
  for (int i = 0; i < 120; ++i)
    words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
  view->SetTextSilently("var a = 1;\n" + words.join(' ') + "\nvar z = 2;\n");
  const QString laid = Pdftotext(Export("ExportToPDFAction", "wide.pdf"), {"-layout"});
  for (const QString &word : words)
    EXPECT_TRUE(laid.contains(QRegularExpression("\\b" + word + "\\b"))) << word.toStdString();
  EXPECT_TRUE(laid.contains(QStringLiteral("var z = 2;")));

  QString script;
  // Each piece carries the script's length so far, giving f0(x,'y'); (10 characters), then
  // f10(x,'y');, and so on until at least 60000 characters. With no whitespace anywhere, wrapping
  // can only break at the page edge.
  while (script.size() < 60000)
    script += QStringLiteral("f%1(x,'y');").arg(script.size());
  view->SetTextSilently(script);
  QString bare = Pdftotext(Export("ExportToPDFAction", "long.pdf"));
  // The title is printed once per page, so more than one occurrence means several pages.
  EXPECT_GT(bare.count(QStringLiteral("Doc Title")), 1) << "many pages";
  // Once the titles and all whitespace are removed, only the script's characters should be left.
  // They must be the whole script in order; the mismatch offset locates the first lost or changed
  // character.
  bare.remove(QStringLiteral("Doc Title")).remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_EQ(bare.size(), script.size());
  EXPECT_TRUE(bare == script) << "first difference at "
                              << std::mismatch(bare.begin(), bare.end(), script.begin(),
                                               script.end()).first - bare.begin();
}

// An empty answer stands for a cancelled dialog: no file is written and no folder is opened.
TEST_F(ExportFixture, CancelledDialogAndEmptyTextDoNothing) {
  dialogs.saveAnswers << QString();
  view->Action(QStringLiteral("ExportToPDFAction"))->trigger();
  EXPECT_TRUE(Files().isEmpty());
  EXPECT_TRUE(explored.isEmpty());
  // With empty text, all four export commands must be disabled.
  view->SetTextSilently(QString());
  for (const char *a :
       {"ExportToHTMLAction", "ExportToRTFAction", "ExportToPDFAction", "ExportToTEXAction"})
    EXPECT_FALSE(view->Action(QLatin1String(a))->isEnabled()) << a;
}

TEST_F(ExportFixture, DarkThemeExportsTheLightColours) {
  const QString light = Mavorin::Shared::ReadTextFile(Export("ExportToHTMLAction", "light.html"));
  // The view is rebuilt after the dark theme is switched on, so the setting is in place when the
  // new form is created.
  delete view;
  ProgramConfig().GUI.DarkTheme = true;
  view = new TCodeEditorForm;
  view->SetEditorKind(TEditorKind::ekJs);
  view->SetTextSilently(kFixture);
  const QString dark = Mavorin::Shared::ReadTextFile(Export("ExportToHTMLAction", "dark.html"));
  // Export output must not depend on the theme: the two HTML files must match exactly.
  EXPECT_EQ(dark, light);
  // Some style has a colour of its own.
  EXPECT_TRUE(light.contains(QRegularExpression(QStringLiteral("color: #(?!000000)"))));
}

// ---- Printing, through the print path onto a PDF file -------------------------------------------

namespace {

struct PrintFixture : ExportFixture {
  // Prints the view's text as Print does, onto a PDF file; the text pdftotext reads from it.
  QString PrintToPdf(bool onlySelection, const QStringList &options = {}) {
    // Builds the job as Print does, then points its printer at a PDF in the temporary directory.
    // Each call reuses print.pdf and overwrites the previous one.
    TPrintJob job = TPrintUtils::MakePrintJob(view->Editor(), TEditorKind::ekJs,
                                              QStringLiteral("Print Doc Title"), onlySelection);
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    job.Printer->setOutputFormat(QPrinter::PdfFormat);
    job.Printer->setOutputFileName(path);
    TPrintUtils::Print(job);
    return Pdftotext(path, options);
  }
  // The top of the box of the text's first word ("if"), in points.
  double FirstWordTop() {
    // -bbox makes pdftotext list each word with its box in points, y measured from the top of the
    // page. The pattern takes the yMin of the first word that is exactly "if". The result is -1
    // when no match is found, which fails any range check on it.
    const QString boxes = PrintToPdf(false, {QStringLiteral("-bbox")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>if<"))
            .match(boxes);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
  }
};

} // namespace

TEST_F(PrintFixture, SelectionPrintsOnlyTheSelection) {
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  view->SetTextSilently(QStringLiteral("alpha one\nbeta two\ngamma three\n"));
  // Selects columns 0 to 8 of the second line (lines count from 0), exactly the eight characters
  // "beta two".
  view->Editor()->setSelection(1, 0, 1, 8);
  const QString selected = PrintToPdf(true);
  EXPECT_TRUE(selected.contains(QStringLiteral("beta two")));
  EXPECT_FALSE(selected.contains(QStringLiteral("alpha")));
  EXPECT_FALSE(selected.contains(QStringLiteral("gamma")));
  // A full print afterwards shows that the selection flag alone was what limited the output.
  const QString all = PrintToPdf(false);
  EXPECT_TRUE(all.contains(QStringLiteral("alpha one")) && all.contains(QStringLiteral("gamma")));
}

TEST_F(PrintFixture, MarginsInTheConfiguredUnit) {
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  // Each case gives the unit code, the top margin and the other margins in that unit, and the
  // expected top in points. For example, 2 cm is about 56.7 pt, 40 mm about 113.4 pt, 1 inch 72
  // pt, and 1500 thousandths of an inch 108 pt.
  const struct {
    int Unit;
    int Top;
    int Others; // the other margins: about 2 cm
    double Points;
  } cases[] = {
      {1, 2, 2, 2 / 2.54 * 72},    // 2 cm
      {0, 40, 20, 40 / 25.4 * 72}, // 40 mm
      {2, 1, 1, 72},               // 1 inch
      {3, 1500, 800, 1.5 * 72},    // 1500 thousandths of an inch
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Unit);
    // The settings are written to the global configuration before each print, so the job must pick
    // them up when it is made or printed.
    auto &print = ProgramConfig().EditorPrint;
    print.UnitSystem = c.Unit;
    print.MarginTop = c.Top;
    print.MarginLeft = print.MarginRight = print.MarginBottom = c.Others;
    print.MarginHeader = print.MarginFooter = c.Others;
    const double top = FirstWordTop();
    // The box of the first word starts a little under the line's top.
    EXPECT_GE(top, c.Points - 1);
    // The window runs from 1 pt above the margin to 6 pt below it.
    EXPECT_LE(top, c.Points + 6);
  }
}

TEST_F(PrintFixture, HeaderAndFooterArePrintedOnlyWhenSet) {
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  // The configuration was reset in SetUp, so no header or footer is set and "Page" must not
  // appear.
  EXPECT_FALSE(PrintToPdf(false).contains(QStringLiteral("Page")));
  ProgramConfig().EditorPrint.Header = QStringLiteral("Page $PAGENUM$ of $TITLE$");
  ProgramConfig().EditorPrint.Footer = QStringLiteral("Bottom line");
  const QString text = PrintToPdf(false);
  // $PAGENUM$ becomes 1 and $TITLE$ becomes the job's title.
  EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of Print Doc Title")));
  EXPECT_TRUE(text.contains(QStringLiteral("Bottom line")));
  // The header pushes the text down below its line.
  ProgramConfig().EditorPrint.MarginTop = 0;
  // Even with a top margin of 0, the first word must start below 15 mm, which is about 42.5 pt.
  EXPECT_GT(FirstWordTop(), 15 / 25.4 * 72);
}

namespace {

// The number of pages of a PDF.
int PdfPages(const QString &pdf) {
  // Reads the page count from pdfinfo's "Pages:" line, or returns -1 when there is none.
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(Mavorin::Test::kHangGuardMs);
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages: +([0-9]+)"))
                                        .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Print and its preview lay the pages out alike, and like the export: a line wider than the page
// goes on over the next lines, broken after a word with word wrap and at the page's edge without;
// a line's number stands before its first part only.
TEST_F(PrintFixture, PrintAndPreviewWrapALineWiderThanThePage) {
  if (!HavePdftotext())
    MAVORIN_SKIP_WITHOUT_TOOL("pdftotext is not installed");
  QStringList words;
  for (int i = 0; i < 120; ++i)
    words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
  const QString text = "var a = 1;\n" + words.join(' ') + "\nvar z = 2;\n";
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "word wrap" : "at the edge");
    // Line numbers are turned on so the check below can see where each number is printed.
    ProgramConfig().EditorPrint.Wordwrap = wrap;
    ProgramConfig().EditorPrint.LineNumbers = true;
    view->SetTextSilently(text);
    QString bare = PrintToPdf(false);
    bare.remove(QRegularExpression(QStringLiteral("\\s")));
    // With whitespace removed, the numbers 1, 2 and 3 must each appear once, at the start of their
    // line. A number printed before a continuation part would add digits and break the equality.
    // Both wrap modes must lose no word.
    EXPECT_EQ(bare, "1vara=1;2" + words.join(QString()) + "3varz=2;");
    const QString laid = PrintToPdf(false, {QStringLiteral("-layout")});
    // Only word wrap promises whole words; at the page edge a word may be split.
    if (wrap) {
      for (const QString &word : words)
        EXPECT_TRUE(laid.contains(QRegularExpression("\\b" + word + "\\b"))) << word.toStdString();
    }

    // A line of 20,000 characters fills pages, the same in the preview.
    view->SetTextSilently(QStringLiteral("abcdefghij").repeated(2000));
    PrintToPdf(false);
    // Reads print.pdf, which the PrintToPdf call just before wrote.
    const int pages = PdfPages(dir.filePath(QStringLiteral("print.pdf")));
    EXPECT_GT(pages, 1);
    TPrintJob job = TPrintUtils::MakePrintJob(view->Editor(), TEditorKind::ekJs,
                                              QStringLiteral("Print Doc Title"), false);
    // A fresh job on the same editor feeds the preview, which must count the same pages as the
    // printed PDF.
    const std::unique_ptr<TPrintPreviewForm> preview = TPrintUtils::CreatePreview(job);
    preview->show();
    // Processing events lets the shown preview lay out its pages before they are counted.
    QApplication::processEvents();
    EXPECT_EQ(preview->EditorPrintPreview()->pageCount(), pages);
    preview->close();
  }
}

// ---- Print preview -------------------------------------------------------------------------

TEST_F(PrintFixture, PreviewOpensAtFullSizeOnPageOneAndPages) {
  QString text;
  // Three hundred lines give more than one page.
  for (int i = 1; i <= 300; ++i)
    text += QStringLiteral("var line%1 = %1;\n").arg(i);
  view->SetTextSilently(text);
  TPrintJob job = TPrintUtils::MakePrintJob(view->Editor(), TEditorKind::ekJs,
                                            QStringLiteral("Print Doc Title"), false);
  const std::unique_ptr<TPrintPreviewForm> shown = TPrintUtils::CreatePreview(job);
  TPrintPreviewForm &form = *shown;
  form.show();
  QApplication::processEvents();
  QPrintPreviewWidget *preview = form.EditorPrintPreview();
  const int pages = preview->pageCount();
  EXPECT_GT(pages, 1);
  EXPECT_EQ(preview->currentPage(), 1);
  // The preview opens at a custom zoom of exactly 1.0, with the 100% item checked.
  EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::CustomZoom);
  EXPECT_DOUBLE_EQ(preview->zoomFactor(), 1.0);
  EXPECT_TRUE(form.Action(QStringLiteral("Zoom100"))->isChecked());
  // The title carries the current page and the page count and must follow every page change.
  const QString caption = QStringLiteral("Quenlix Mavorin - Print preview - Showing page %1 of %2");
  EXPECT_EQ(form.windowTitle(), caption.arg(1).arg(pages));

  // The pop-up menu in its order.
  QStringList menu;
  // Separators are recorded as "-" so the menu's order can be compared as a list.
  for (QAction *a : form.PopupMenu()->actions())
    menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(menu, QStringList({"Print", "-", "25%", "50%", "100%", "200%", "400%", "-",
                               "Page width", "Whole page", "-", "First page", "Next page",
                               "Previous page", "Last page", "-", "Close"}));

  // The commands and their keys are the command table's rows, in the window's action list.
  int rows = 0;
  // Every command table row for the print preview context must have an action under its id. The
  // action must be in the window's action list, so its keys work there, and must carry the row's
  // shortcuts in portable text and its caption. It must also be enabled.
  for (const Mavorin::IdeCore::TCommandInfo &row : Mavorin::IdeCore::CommandTable()) {
    if (row.Context != Mavorin::IdeCore::TCommandContext::PrintPreview)
      continue;
    QAction *a = form.Action(row.IdText());
    ASSERT_NE(a, nullptr) << row.Id;
    EXPECT_TRUE(form.actions().contains(a)) << row.Id;
    QStringList keys;
    for (const QKeySequence &key : a->shortcuts())
      keys << key.toString(QKeySequence::PortableText);
    EXPECT_EQ(keys, row.Shortcuts.Texts()) << row.Id;
    EXPECT_EQ(a->text(), QString::fromLatin1(row.Caption));
    EXPECT_TRUE(a->isEnabled()) << row.Id;
    ++rows;
  }
  EXPECT_EQ(rows, 14);

  // Page keys, and the zoom items.
  const struct {
    const char *Keys;
    int Page;
  } steps[] = {{"Alt+S", 2},         {"Alt+U", pages}, {"Alt+S", pages},
               {"Alt+A", pages - 1}, {"Alt+P", 1},     {"Alt+A", 1}};
  for (const auto &step : steps) {
    QAction *a = nullptr;
    // The action is looked up by its first shortcut; if several match, the last one wins.
    for (QAction *c : form.actions())
      if (c->shortcut() == QKeySequence(QLatin1String(step.Keys)))
        a = c;
    ASSERT_NE(a, nullptr) << step.Keys;
    a->trigger();
    EXPECT_EQ(preview->currentPage(), step.Page) << step.Keys;
    EXPECT_EQ(form.windowTitle(), caption.arg(step.Page).arg(pages));
  }
  form.Action(QStringLiteral("ZoomPageWidth"))->trigger();
  EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
  form.Action(QStringLiteral("Zoom200"))->trigger();
  EXPECT_DOUBLE_EQ(preview->zoomFactor(), 2.0);
  // Choosing 200% must uncheck the 100% item.
  EXPECT_FALSE(form.Action(QStringLiteral("Zoom100"))->isChecked());

  // Escape closes on its release, wherever the focus is.
  preview->setFocus();
  // A press alone must leave the form open; only the release closes it.
  QTest::keyPress(preview, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  QTest::keyRelease(preview, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// ---- Printer set-up ------------------------------------------------------------------------

namespace {

// The width and height of a PDF's first page, in points.
QSizeF PdfPageSize(const QString &pdf) {
  // Returns the first page's size from pdfinfo, or an empty QSizeF when the line is missing.
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(Mavorin::Test::kHangGuardMs);
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts"))
          .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Opens the printer set-up as the code editor's command does; `drive` gets it once shown.
void RunSetup(TCodeEditorForm *view, const std::function<void(TPrinterSetupForm &)> &drive) {
  // The set-up form is modal, so triggering the command blocks in its event loop. A 10 ms timer
  // polls for the active modal widget and drives it once; the flag keeps later ticks from driving
  // it again while the dialog is still up. Once the trigger returns, the form must have been
  // driven.
  bool driven = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *form = qobject_cast<TPrinterSetupForm *>(QApplication::activeModalWidget());
    if (form && !driven) {
      driven = true;
      drive(*form);
    }
  });
  poll.start();
  view->Action(QStringLiteral("PrintConfigAction"))->trigger();
  EXPECT_TRUE(driven);
}

} // namespace

TEST_F(PrintFixture, TheSetUpChoicesReachPrintAndPreview) {
  // A PDF file, A5 paper, landscape.
  RunSetup(view, [](TPrinterSetupForm &form) {
    EXPECT_EQ(form.windowTitle(), "Printer set-up");
    // The last entry in the printer list must be the PDF file choice.
    form.PrinterComboBox->setCurrentIndex(form.PrinterComboBox->count() - 1);
    EXPECT_EQ(form.PrinterComboBox->currentText(), "PDF file");
    form.PaperComboBox->setCurrentIndex(form.PaperComboBox->findText(QStringLiteral("A5")));
    form.LandscapeButton->click();
    form.Buttons->button(QDialogButtonBox::Ok)->click();
  });
  // After OK, the shared printer holds the choice: a PDF file on A5 paper, landscape.
  TEditorPrinter &printer = TPrintUtils::Printer();
  EXPECT_TRUE(printer.PrintsToPdfFile());
  EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A5)));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

  // Print asks for the file each time, and prints on the chosen paper.
  const QString first = dir.filePath(QStringLiteral("first.pdf"));
  const QString second = dir.filePath(QStringLiteral("second.pdf"));
  // Two answers are queued because Print asks for a file each time.
  dialogs.saveAnswers << first << second;
  view->Action(QStringLiteral("PrintAction"))->trigger();
  view->Action(QStringLiteral("PrintAction"))->trigger();
  EXPECT_EQ(dialogs.saveFilters, QStringList({"PDF (*.pdf)", "PDF (*.pdf)"}));
  EXPECT_EQ(dialogs.proposals.value(0), "Print Doc Title");
  EXPECT_EQ(Files(), QStringList({"first.pdf", "second.pdf"}));
  if (HavePdftotext()) { // pdfinfo comes with it
    for (const QString &pdf : {first, second}) {
      const QSizeF page = PdfPageSize(pdf);
      // A5 is 148 by 210 mm. Lying down, the width is 210 mm, about 595.3 pt, and the height 148
      // mm, about 419.5 pt, each within 1 pt.
      EXPECT_NEAR(page.width(), 210 / 25.4 * 72, 1) << pdf.toStdString(); // A5 lying
      EXPECT_NEAR(page.height(), 148 / 25.4 * 72, 1) << pdf.toStdString();
    }
  }
  // A cancelled file dialog prints nothing.
  view->Action(QStringLiteral("PrintAction"))->trigger();
  // No answer was queued for this third print, so the file count stays at two.
  EXPECT_EQ(Files().size(), 2);

  // The preview lays its pages out the same.
  TPrintJob job = TPrintUtils::MakePrintJob(view->Editor(), TEditorKind::ekJs,
                                            QStringLiteral("Print Doc Title"), false);
  // The preview is built from a fresh job, so the A5 landscape layout must come from the shared
  // printer.
  const std::unique_ptr<TPrintPreviewForm> preview = TPrintUtils::CreatePreview(job);
  preview->show();
  QApplication::processEvents();
  EXPECT_EQ(preview->EditorPrintPreview()->orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(job.Printer->pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A5)));
  preview->close();

  // The set-up shows what was chosen; Cancel changes nothing.
  RunSetup(view, [](TPrinterSetupForm &form) {
    EXPECT_EQ(form.PrinterComboBox->currentText(), "PDF file");
    EXPECT_EQ(form.PaperComboBox->currentText(), "A5");
    EXPECT_TRUE(form.LandscapeButton->isChecked());
    form.PortraitButton->click();
    form.Buttons->button(QDialogButtonBox::Cancel)->click();
  });
  // After Cancel, the portrait click must not have reached the printer.
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  printer.Choose(TPrinterChoice()); // back to A4 upright for the other tests
}

// A pipe chosen in the save dialog (which asks before it replaces what is there) is never opened:
// every export and a print to a PDF file refuse it at once in the same words, write nothing into
// it and leave it as it is.
TEST_F(PrintFixture, AnExportOrAPrintOverAPipeIsRefusedAtOnce) {
  const QString pipe = dir.filePath(QStringLiteral("pipe.pdf"));
  // Makes a named pipe at a path the save dialog will answer with.
  ASSERT_TRUE(Mavorin::Test::MakePipe(pipe));
  const QString refused = "Cannot write file \"" + pipe + "\". It is a pipe, not a file.";
  // Runs the step under a watchdog that reports whether the pipe was opened, and returns the
  // error's text. The result is empty if nothing was thrown, which fails the comparison.
  const auto refusal = [&](const std::function<void()> &run) {
    Mavorin::Test::PipeWatchdog watchdog(pipe);
    QString said;
    try {
      run();
    } catch (const Mavorin::Shared::EMavorinError &e) {
      said = e.What();
    }
    EXPECT_FALSE(watchdog.Released()) << "the pipe was opened";
    return said;
  };
  // Each of the four export formats must give the same refusal.
  for (const TExporterFormat format : {TExporterFormat::efHTML, TExporterFormat::efRTF,
                                       TExporterFormat::efTEX, TExporterFormat::efPDF}) {
    SCOPED_TRACE(int(format));
    dialogs.saveAnswers << pipe;
    EXPECT_EQ(refusal([&] {
                TEditorExportUtils::ExportEditor(view->Editor(), TEditorKind::ekJs,
                                                 QStringLiteral("Doc Title"), format);
              }),
              refused);
  }
  TPrintUtils::Printer().Choose(TPrinterChoice()); // a PDF file
  dialogs.saveAnswers << pipe;
  TPrintJob job = TPrintUtils::MakePrintJob(view->Editor(), TEditorKind::ekJs,
                                            QStringLiteral("Print Doc Title"), false);
  EXPECT_EQ(refusal([&] { TPrintUtils::Print(job); }), refused);
  // Every export and the print must have taken its queued answer.
  EXPECT_TRUE(dialogs.saveAnswers.isEmpty()) << "not every road asked for the file";
  EXPECT_TRUE(explored.isEmpty());
  const QFileInfo left(pipe);
  // The entry must still exist and be neither a file nor a directory.
  EXPECT_TRUE(left.exists() && !left.isFile() && !left.isDir()) << "the pipe is gone";
  // Hidden and system entries are listed too, so a temporary file left beside the pipe would be
  // counted.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot) == QStringList{"pipe.pdf"})
      << "a file was left beside it";
}

TEST_F(PrintFixture, SetUpOffersThePapersOfThePrinter) {
  // A PDF file offers the common papers, the current one chosen.
  std::vector<QPageSize::PageSizeId> ids;
  // An empty printer name gives the PDF file's papers, which must come in this order.
  for (const QPageSize &paper : TPrinterSetupForm::PapersOf(QString()))
    ids.push_back(paper.id());
  EXPECT_EQ(ids, std::vector<QPageSize::PageSizeId>(
                     {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5,
                      QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
                      QPageSize::Tabloid}));
  TPrinterChoice choice;
  choice.PageSize = QPageSize(QPageSize::Letter);
  // A form made from a choice of Letter must select Letter, and portrait when no orientation is
  // set.
  TPrinterSetupForm form(choice);
  EXPECT_EQ(form.PaperComboBox->currentText(), QPageSize(QPageSize::Letter).name());
  EXPECT_TRUE(form.PortraitButton->isChecked());
  // Every field has its label.
  for (QWidget *field : std::initializer_list<QWidget *>{form.PrinterComboBox,
                                                         form.PaperComboBox, form.PortraitButton}) {
    bool labelled = false;
    // A field counts as labelled when some label has it as its buddy.
    for (QLabel *label : form.findChildren<QLabel *>())
      labelled |= label->buddy() == field;
    EXPECT_TRUE(labelled) << field->objectName().toStdString();
  }
  // Read back, the choice has an empty printer name for the PDF file, Letter paper and portrait.
  const TPrinterChoice shown = form.Choice();
  EXPECT_TRUE(shown.PrinterName.isEmpty());
  EXPECT_TRUE(shown.PageSize.isEquivalentTo(QPageSize(QPageSize::Letter)));
  EXPECT_EQ(shown.Orientation, QPageLayout::Portrait);
}
