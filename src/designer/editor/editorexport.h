#pragma once
// Export of the code editor's text with its syntax colours to HTML, RTF, TeX or PDF. The colours
// are the light ones whatever the theme; the text is read from a copy (StyledCopy).
#include "designer/services/controlsutils.h"

#include <QString>

class QsciScintilla;

namespace Mavorin::Designtime {

enum class TExporterFormat { efHTML, efRTF, efTEX, efPDF };

class TEditorExportUtils {
public:
  TEditorExportUtils() = delete;

  // Asks for the file (named after `docTitle` without extension, asking before overwriting),
  // writes the whole text in `format` and shows the new file in its folder. A cancelled dialog
  // does nothing; a file that cannot be written throws Shared::EMavorinError.
  static void ExportEditor(QsciScintilla *editor, TEditorKind kind, const QString &docTitle,
                           TExporterFormat format);

  // The document of a text format (HTML, RTF, TeX) for a styled copy, titled `docTitle`. The
  // HTML document starts at "<html".
  static QString ExportText(QsciScintilla *copy, const QString &docTitle, TExporterFormat format);
  // Writes the copy's text as a PDF document with `docTitle` as its ruled page header.
  static void WritePdf(QsciScintilla *copy, const QString &docTitle, const QString &path);

  // The save dialog's filter and default extension of a format.
  static QString Filter(TExporterFormat format);
  static QString DefaultExtension(TExporterFormat format);
};

} // namespace Mavorin::Designtime
