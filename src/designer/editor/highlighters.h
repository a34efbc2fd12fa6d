#pragma once
// The editor flavours' file-type rules and the syntax highlighting of the code editor. Lexers are
// made per editor (QScintilla lexers carry per-editor state) from the flavour and the theme; the
// colours are the same for every editor of a flavour.
#include "designer/services/controlsutils.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;
class QsciLexer;
class QsciScintilla;

namespace Mavorin::Designtime {

class THighlightersModule {
public:
  THighlightersModule() = delete;

  // The flavour of a lower-cased extension with its dot (".js", ".htm", ".cmd"); ekUnknow for
  // anything else.
  static TEditorKind GetEditorKindFromFileExtension(const QString &extension);
  // The lower-cased extension of a path with its dot; empty without one.
  static QString LowerExtension(const QString &filePath);
  // True when the lower-cased extension of the path occurs in the list of handled extensions
  // (AcceptedExtensions()); a path without extension is not accepted.
  static bool IsAcceptedFileExt(const QString &filePath);
  // ".mvr .txt .js .css .htm .html .json .xml .php .xsd .xsl .xslt .dtd .bat .cmd .sh"
  static QString AcceptedExtensions();
  // The file-dialog filter of a flavour ("Javascript files (*.js)"); the text filter for ekTxt
  // and ekUnknow.
  static QString DialogFileTypes(TEditorKind kind);
  // The default save extension of a flavour, without the dot; empty for ekUnknow.
  static QString DefaultExtension(TEditorKind kind);

  // A new lexer for an editor of this flavour in the light or dark colour set, owned by `parent`;
  // null for ekTxt and ekUnknow.
  static QsciLexer *CreateLexer(TEditorKind kind, bool dark, QObject *parent);
  // The lexer styles of a flavour's operators and brackets (the only brackets that get matching
  // marks); empty without a lexer.
  static QList<int> OperatorStyles(TEditorKind kind);
  // "<" ">" pairs are marked for markup (HTML, XML) only.
  static bool MarksAngleBrackets(TEditorKind kind);

  // A bare code field (no gutter, no tool bar, no wrapping; LF line ends) highlighted as the
  // flavour in the light or dark set; ekTxt and ekUnknow have no highlighting. In the dark set the
  // field's paper is "#1c2a35".
  static QsciScintilla *CreateCodeField(TEditorKind kind, bool dark, QWidget *parent);
};

} // namespace Mavorin::Designtime
