/*
 * Turns a styled copy of an editor's text into HTML, RTF, TeX or PDF and saves it. ExportEditor
 * asks for a path, makes the styled copy, and then either prints it to PDF or writes the text that
 * ExportText produces. ExportText splits the copy into styled runs, collects each used style's
 * colour, bold and italic, and hands both to one format writer. A run whose text is a single
 * newline marks a line end, and each writer turns it into its own kind of line break. The kDialogs
 * table is indexed by the format's numeric value, so its order follows TExporterFormat.
 */
#include "designer/editor/editorexport.h"

#include "designer/editor/printlayout.h"
#include "designer/editor/printutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/textfile.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

using TRun = TStyledRun;
using TLook = TStyleLook;

QFont FontOf(QsciScintilla *copy) {
  // Uses the lexer's default font when a lexer is set, else the widget's own font.
  return copy->lexer() ? copy->lexer()->defaultFont() : copy->font();
}

QString HtmlEscaped(const QString &text) {
  return text.toHtmlEscaped();
}

QString Html(const QList<TRun> &runs, const QMap<int, TLook> &looks, const QFont &font,
             const QString &title) {
  QString out;
  out += QLatin1String("<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out += HtmlEscaped(title);
  out +=
      QLatin1String("</title>\n<style type=\"text/css\">\nbody { background-color: #ffffff; }\n");
  // The point size is kept at 1 or more, because QFont::pointSize gives -1 for a font whose size
  // was set in pixels.
  out += mvr::format("pre { font-family: '%s', monospace; font-size: %dpt; }\n",
                     HtmlEscaped(font.family()), std::max(1, font.pointSize()));
  // Each used style gets one CSS class named after its style number: style 5 becomes ".s5".
  for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
    out += mvr::format(".s%d { color: %s;", it.key(), it->Color.name());
    if (it->Bold)
      out += QLatin1String(" font-weight: bold;");
    if (it->Italic)
      out += QLatin1String(" font-style: italic;");
    out += QLatin1String(" }\n");
  }
  out += QLatin1String("</style>\n</head>\n<body>\n<pre>");
  for (const TRun &run : runs) {
    // Newline runs are written raw, because inside <pre> they are the line breaks.
    if (run.Text == QLatin1String("\n"))
      out += QLatin1Char('\n');
    else
      out += mvr::format("<span class=\"s%d\">%s</span>", run.Style, HtmlEscaped(run.Text));
  }
  out += QLatin1String("</pre>\n</body>\n</html>\n");
  return out;
}

// RTF is 7-bit: its specials get a backslash, anything beyond ASCII is a \u escape (one per
// UTF-16 unit, as a signed number) with "?" for readers without Unicode.
QString RtfEscaped(const QString &text) {
  QString out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u == '\t') {
      out += QLatin1String("\\tab ");
    } else if (u < 0x80) {
      out += c;
    } else {
      out += mvr::format("\\u%d?", int(int16_t(u)));
    }
  }
  return out;
}

QString Rtf(const QList<TRun> &runs, const QMap<int, TLook> &looks, const QFont &font,
            const QString &title) {
  QString out;
  out += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1");
  out += mvr::format("{\\fonttbl{\\f0\\fmodern %s;}}", RtfEscaped(font.family()));
  out += QLatin1String("{\\colortbl;");
  // The ";" right after \colortbl leaves colour entry 0 empty, so style colours start at 1;
  // colorIndex maps each style number to its entry.
  QMap<int, int> colorIndex;
  int next = 1;
  for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
    out += mvr::format("\\red%d\\green%d\\blue%d;", it->Color.red(), it->Color.green(),
                       it->Color.blue());
    colorIndex.insert(it.key(), next++);
  }
  out += QLatin1String("}\n");
  out += mvr::format("{\\info{\\title %s}}\n", RtfEscaped(title));
  // \fs counts half points, so a 10-point font is written as \fs20.
  out += mvr::format("\\f0\\fs%d\n", 2 * std::max(1, font.pointSize()));
  for (const TRun &run : runs) {
    if (run.Text == QLatin1String("\n")) {
      out += QLatin1String("\\par\n");
      continue;
    }
    // A style missing from looks gives a default look and colour index 0.
    const TLook &look = looks[run.Style];
    out += mvr::format("{\\cf%d", colorIndex.value(run.Style));
    if (look.Bold)
      out += QLatin1String("\\b");
    if (look.Italic)
      out += QLatin1String("\\i");
    out += QLatin1Char(' ');
    out += RtfEscaped(run.Text);
    out += QLatin1Char('}');
  }
  out += QLatin1String("}\n");
  return out;
}

// TeX: its ten specials are commands; spaces are fixed ones so indentation stays.
QString TexEscaped(const QString &text) {
  static const struct {
    char16_t Char;
    const char *Text;
  } kSpecials[] = {{u'\\', "\\textbackslash{}"},
                   {u'{', "\\{"},
                   {u'}', "\\}"},
                   {u'$', "\\$"},
                   {u'&', "\\&"},
                   {u'#', "\\#"},
                   {u'%', "\\%"},
                   {u'_', "\\_"},
                   {u'^', "\\^{}"},
                   {u'~', "\\~{}"},
                   {u' ', "~"},
                   {u'\t', "~~~~"}};
  QString out;
  for (QChar c : text) {
    const auto *special = std::find_if(std::begin(kSpecials), std::end(kSpecials),
                                       [c](const auto &s) { return s.Char == c.unicode(); });
    if (special != std::end(kSpecials))
      out += QLatin1String(special->Text);
    else
      out += c;
  }
  return out;
}

QString Tex(const QList<TRun> &runs, const QMap<int, TLook> &looks, const QString &title) {
  QString out;
  out += QLatin1String("\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n"
                       "\\usepackage[T1]{fontenc}\n\\usepackage{color}\n");
  out += mvr::format("\\title{%s}\n", TexEscaped(title));
  out += QLatin1String("\\begin{document}\n\\ttfamily\n\\noindent\n");
  for (const TRun &run : runs) {
    if (run.Text == QLatin1String("\n")) {
      out += QLatin1String("\\mbox{}\\\\\n");
      continue;
    }
    const TLook &look = looks[run.Style];
    QString body = TexEscaped(run.Text);
    // Bold wraps the escaped text first and italic wraps the result, so a bold italic run becomes
    // \textit{\textbf{...}}.
    if (look.Bold)
      body = QLatin1String("\\textbf{") + body + QLatin1Char('}');
    if (look.Italic)
      body = QLatin1String("\\textit{") + body + QLatin1Char('}');
    // Colours are written as fractions from 0 to 1 with two decimals: a channel of 255 gives 1.00
    // and 128 gives 0.50.
    out += mvr::format("\\textcolor[rgb]{%s,%s,%s}{%s}", QString::number(look.Color.redF(), 'f', 2),
                       QString::number(look.Color.greenF(), 'f', 2),
                       QString::number(look.Color.blueF(), 'f', 2), body);
  }
  out += QLatin1String("\n\\end{document}\n");
  return out;
}

// The save dialog of each format, in the order of TExporterFormat.
struct TFormatDialog {
  const char *Caption;
  const char *Filter;
  const char *Extension;
};
constexpr TFormatDialog kDialogs[] = {
    {"Export the editor content to HTML", "HTML Documents (*.htm *.html)", "html"},
    {"Export the editor content to RTF", "Rich Text Format Documents (*.rtf)", "rtf"},
    {"Export the editor content to TeX", "TeX Files (*.tex)", "tex"},
    {"Export the editor content to PDF", "PDF (*.pdf)", "pdf"},
};

const TFormatDialog &DialogOf(TExporterFormat format) {
  // The enum value is used directly as the table index.
  return kDialogs[int(format)];
}

} // namespace

QString TEditorExportUtils::Filter(TExporterFormat format) {
  return Tr(DialogOf(format).Filter);
}

QString TEditorExportUtils::DefaultExtension(TExporterFormat format) {
  return QLatin1String(DialogOf(format).Extension);
}

QString TEditorExportUtils::ExportText(QsciScintilla *copy, const QString &docTitle,
                                       TExporterFormat format) {
  const QList<TRun> runs = StyledRunsOf(copy);
  const QMap<int, TLook> looks = StyleLooksOf(copy, runs);
  // HTML and PDF both get the HTML text here; PDF files themselves are produced by WritePdf.
  switch (format) {
  case TExporterFormat::efRTF:
    return Rtf(runs, looks, FontOf(copy), docTitle);
  case TExporterFormat::efTEX:
    return Tex(runs, looks, docTitle);
  case TExporterFormat::efHTML:
  case TExporterFormat::efPDF:
    break;
  }
  return Html(runs, looks, FontOf(copy), docTitle);
}

void TEditorExportUtils::WritePdf(QsciScintilla *copy, const QString &docTitle,
                                  const QString &path) {
  TPageSetup setup;
  setup.Header = docTitle;
  setup.Top = setup.Bottom = 20;
  setup.Wordwrap = true; // a line wider than the page goes on over the next lines
  TEditorPrinter printer(setup, docTitle, FontOf(copy));
  // The printer writes to the path that TPdfFile gives, and Put runs only after PrintCopy
  // succeeds; a failure throws EFileError naming the chosen path.
  const TPdfFile pdf(path);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf.PrinterPath());
  printer.setCreator(mvr::format("Mavorin (%s)", QString::fromLatin1(Shared::kMakerUrl)));
  if (!printer.PrintCopy(copy))
    throw Shared::EFileError(mvr::format(Tr("Cannot write file \"%s\"."), path));
  pdf.Put();
}

void TEditorExportUtils::ExportEditor(QsciScintilla *editor, TEditorKind kind,
                                      const QString &docTitle, TExporterFormat format) {
  // The suggested name is the title without its last suffix, so "unit1.pas" suggests "unit1";
  // cancelling returns an empty path and nothing is exported.
  const QString path = FileDialogs().GetSaveFileName(
      Tr(DialogOf(format).Caption), QFileInfo(docTitle).completeBaseName(), Filter(format),
      DefaultExtension(format), QString());
  if (path.isEmpty())
    return;
  // The copy is owned here and freed when ExportEditor returns, also when writing throws.
  const std::unique_ptr<QsciScintilla> copy = StyledCopy(editor, kind, false);
  if (format == TExporterFormat::efPDF) {
    WritePdf(copy.get(), docTitle, path);
  } else {
    // Text formats are written without a byte-order mark and with "\n" line ends.
    Shared::TextWriteOptions options;
    options.bom = false;
    options.lineEnd = QStringLiteral("\n");
    options.durable = false;
    Shared::WriteTextFile(path, ExportText(copy.get(), docTitle, format), options);
  }
  // The written file is then shown through ShellExplore.
  TShellUtils::ShellExplore(path);
}

} // namespace Mavorin::Designtime
