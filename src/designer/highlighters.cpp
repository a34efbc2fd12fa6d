/*
 * Maps file extensions to editor kinds and editor kinds back to open/save dialog filters and
 * default extensions. LowerExtension cuts the extension from the last dot of the file name and
 * lowercases it, dot included. That is the form GetEditorKindFromFileExtension compares against,
 * and the form the accepted list is searched in. The kind that comes back picks the dialog filter
 * and the extension a saved file gets.
 */
#include "designer/highlighters.h"

#include "shared/i18n.h"

#include <QFileInfo>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

// The comparison is exact, case and leading dot included, so ".JS" or "js" give ekUnknow; callers
// pass LowerExtension's result. Any extension not listed gives ekUnknow, ".mvr" among them,
// although AcceptedExtensions lists it.
TEditorKind THighlightersModule::GetEditorKindFromFileExtension(const QString &extension) {
  const QString &e = extension;
  if (e == QLatin1String(".js"))
    return TEditorKind::ekJs;
  if (e == QLatin1String(".css"))
    return TEditorKind::ekCss;
  if (e == QLatin1String(".php"))
    return TEditorKind::ekPhp;
  if (e == QLatin1String(".htm") || e == QLatin1String(".html"))
    return TEditorKind::ekHtml;
  if (e == QLatin1String(".json"))
    return TEditorKind::ekJson;
  if (e == QLatin1String(".xml") || e == QLatin1String(".xsd") || e == QLatin1String(".xsl") ||
      e == QLatin1String(".xslt") || e == QLatin1String(".dtd"))
    return TEditorKind::ekXml;
  if (e == QLatin1String(".bat") || e == QLatin1String(".cmd"))
    return TEditorKind::ekBatch;
  if (e == QLatin1String(".sh"))
    return TEditorKind::ekShell;
  if (e == QLatin1String(".txt"))
    return TEditorKind::ekTxt;
  return TEditorKind::ekUnknow;
}

// Only the file name is searched, so a dot in a folder name never counts. For example, "Page.HTML"
// gives ".html", "a.tar.gz" gives ".gz", "a.b/readme" gives an empty string, and a name ending in
// a dot gives ".".
QString THighlightersModule::LowerExtension(const QString &filePath) {
  const QString name = QFileInfo(filePath).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString THighlightersModule::AcceptedExtensions() {
  return QStringLiteral(".mvr .txt .js .css .htm .html .json .xml .php .xsd .xsl .xslt .dtd .bat .cmd .sh");
}

// The size check refuses both the empty string and ".", since each of them is contained in the
// list string and would otherwise pass.
bool THighlightersModule::IsAcceptedFileExt(const QString &filePath) {
  const QString ext = LowerExtension(filePath);
  // A substring test, as the list is written: "page.ht" is accepted (".ht" is part of ".htm").
  return ext.size() > 1 && AcceptedExtensions().contains(ext);
}

// ekTxt and ekUnknow leave the switch and share the text filter, so every kind gets a filter.
QString THighlightersModule::DialogFileTypes(TEditorKind kind) {
  switch (kind) {
  case TEditorKind::ekJs: return Tr("Javascript files") + QStringLiteral(" (*.js)");
  case TEditorKind::ekCss: return Tr("CSS files") + QStringLiteral(" (*.css)");
  case TEditorKind::ekHtml: return Tr("HTML files") + QStringLiteral(" (*.htm *.html)");
  case TEditorKind::ekJson: return Tr("JSON files") + QStringLiteral(" (*.json)");
  case TEditorKind::ekPhp: return Tr("PHP files") + QStringLiteral(" (*.php)");
  case TEditorKind::ekXml: return Tr("XML files") + QStringLiteral(" (*.xml *.xsd *.xsl *.xslt *.dtd)");
  case TEditorKind::ekBatch: return Tr("Batch files") + QStringLiteral(" (*.bat *.cmd)");
  case TEditorKind::ekShell: return Tr("Shell files") + QStringLiteral(" (*.sh)");
  case TEditorKind::ekTxt:
  case TEditorKind::ekUnknow: break;
  }
  return Tr("TXT files") + QStringLiteral(" (*.txt)");
}

// The extension comes without its dot; ekUnknow gives an empty string.
QString THighlightersModule::DefaultExtension(TEditorKind kind) {
  switch (kind) {
  case TEditorKind::ekJs: return QStringLiteral("js");
  case TEditorKind::ekCss: return QStringLiteral("css");
  case TEditorKind::ekHtml: return QStringLiteral("html");
  case TEditorKind::ekJson: return QStringLiteral("json");
  case TEditorKind::ekPhp: return QStringLiteral("php");
  case TEditorKind::ekXml: return QStringLiteral("xml");
  case TEditorKind::ekBatch: return QStringLiteral("bat");
  case TEditorKind::ekShell: return QStringLiteral("sh");
  case TEditorKind::ekTxt: return QStringLiteral("txt");
  case TEditorKind::ekUnknow: break;
  }
  return QString();
}

QsciLexer *THighlightersModule::CreateLexer(TEditorKind, bool, QObject *) { return nullptr; }

} // namespace Mavorin::Designtime
