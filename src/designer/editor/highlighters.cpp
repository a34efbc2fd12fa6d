/*
 * Maps file extensions to editor kinds and builds a QScintilla field with a lexer coloured for the
 * light or dark theme. CreateCodeField makes a bare UTF-8 field, asks CreateLexer for the kind's
 * lexer, then gives every described style the field's monospace font and background while keeping
 * each style's slant and weight. CreateLexer picks the lexer class and its Style function; each
 * builds a TStyler, whose constructor resets every described style to an upright regular font (and
 * near-white ink in the dark theme), then calls Set per token class, so named colours override
 * that reset. Text and unknown kinds get no lexer and keep plain colours.
 */
#include "designer/editor/highlighters.h"

#include "shared/i18n.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <initializer_list>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

// Expects the extension with its dot and in lower case, as LowerExtension gives it; comparisons
// are exact, so "js" or ".JS" yield ekUnknow.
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
  // Schemas, stylesheets and DTDs share the XML lexer.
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

// Only the file name is looked at, from its last dot, lower-cased with the dot: "Dir.v2/Page.HTML"
// gives ".html", "archive.tar.gz" gives ".gz", "README" gives empty.
QString THighlightersModule::LowerExtension(const QString &filePath) {
  const QString name = QFileInfo(filePath).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The ".mvr" entry has no kind in GetEditorKindFromFileExtension, so such a file opens as
// ekUnknow.
QString THighlightersModule::AcceptedExtensions() {
  return QStringLiteral(".mvr .txt .js .css .htm .html .json .xml .php .xsd .xsl .xslt .dtd .bat .cmd .sh");
}

bool THighlightersModule::IsAcceptedFileExt(const QString &filePath) {
  const QString ext = LowerExtension(filePath);
  // A substring test, as the list is written: "page.ht" is accepted (".ht" is part of ".htm").
  return ext.size() > 1 && AcceptedExtensions().contains(ext);
}

// A file-dialog filter; text and unknown kinds share the TXT filter after the switch.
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

// Without the dot; empty for ekUnknow.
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

namespace {

// Means leave the lexer's colour as it is; real colours are 0xRRGGBB and so never negative.
constexpr int kNoColor = -1;

// One token class of a colour set: its colour ("#rrggbb" as a number, kNoColor keeps the
// lexer's own) and whether its font is italic; every style is upright and regular otherwise.
struct TTokenLook {
  int Rgb = kNoColor;
  bool Italic = false;
};

// Applies one colour set to one lexer. Construction must come before any Set: it resets the fonts
// of every described style, so Set's italic flag is the only slant left.
class TStyler {
public:
  TStyler(QsciLexer *lexer, bool dark) : lexer_(lexer) {
    QFont plain = lexer->defaultFont();
    plain.setBold(false);
    plain.setItalic(false);
    // Style numbers 0-127 are tried; those the lexer does not describe are skipped.
    for (int style = 0; style < 128; ++style) {
      if (lexer->description(style).isEmpty())
        continue;
      lexer->setFont(plain, style);
      // Styles the sets name no colour for stay readable on the dark paper.
      if (dark)
        lexer->setColor(QColor(0xf0, 0xf0, 0xf0), style);
    }
    // The lexer's default colour matches the described styles' reset ink.
    if (dark)
      lexer->setDefaultColor(QColor(0xf0, 0xf0, 0xf0));
  }
  // One look for several styles; a kNoColor look changes only the slant, and a non-italic look
  // never clears italics, so it cannot undo an earlier I().
  void Set(std::initializer_list<int> styles, TTokenLook look) {
    for (int style : styles) {
      if (look.Rgb != kNoColor)
        lexer_->setColor(QColor::fromRgb(QRgb(look.Rgb)), style);
      if (look.Italic) {
        QFont f = lexer_->font(style);
        f.setItalic(true);
        lexer_->setFont(f, style);
      }
    }
  }

private:
  QsciLexer *lexer_;
};

TTokenLook C(int rgb) { return {rgb, false}; }
TTokenLook I(int rgb) { return {rgb, true}; }

// Shared by the JavaScript lexer and scripts inside HTML, whose style numbers differ: each caller
// passes its own number for each token class, in this parameter order.
void StyleJavaScriptStyles(TStyler &s, bool dark, int comment, int commentLine, int commentDoc,
                           int number, int keyword, int dq, int sq, int symbol, int unclosed,
                           int regex, int identifier) {
  s.Set({comment, commentLine, commentDoc}, C(dark ? 0xe0e0e0 : 0x808080));
  s.Set({identifier}, C(dark ? 0xfffbf0 : 0x000080));
  s.Set({keyword}, C(dark ? 0x9797ff : 0x0000ff));
  s.Set({number}, C(dark ? 0xb3b300 : 0x800080));
  // Strings, unclosed strings and regular expression literals share the string colour.
  s.Set({dq, sq, unclosed, regex}, C(dark ? 0xffff93 : 0x008000));
  s.Set({symbol}, C(dark ? 0xe3f0e3 : 0x9b4e00));
}

void StyleJavaScript(QsciLexerJavaScript *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerJavaScript;
  StyleJavaScriptStyles(s, dark, L::Comment, L::CommentLine, L::CommentDoc, L::Number, L::Keyword,
                        L::DoubleQuotedString, L::SingleQuotedString, L::Operator,
                        L::UnclosedString, L::Regex, L::Identifier);
  // Doc-comment variants that only the JavaScript lexer has take the comment grey.
  s.Set({L::CommentLineDoc, L::CommentDocKeyword, L::CommentDocKeywordError},
        C(dark ? 0xe0e0e0 : 0x808080));
  s.Set({L::RawString, L::VerbatimString}, C(dark ? 0xffff93 : 0x008000));
  s.Set({L::KeywordSet2}, C(dark ? 0xb66cff : 0x0000ff)); // non-reserved keywords
  s.Set({L::GlobalClass}, C(dark ? 0xb0ffb0 : 0x0000ff));  // events and globals
}

// The markup styles of the HTML lexer (the page itself, without scripts).
void StyleHtmlMarkup(TStyler &s, bool dark) {
  using L = QsciLexerHTML;
  // In the light theme HTML comments take the application palette's disabled text colour as read
  // at creation.
  const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
  s.Set({L::Entity}, C(dark ? 0xd9ffd9 : 0x008000));
  s.Set({L::HTMLComment, L::ASPXCComment, L::SGMLComment},
        I(dark ? 0xe6e6e6 : int(grey.rgb() & 0xffffff)));
  s.Set({L::Attribute}, C(dark ? 0xd2d2ff : 0x000080));
  s.Set({L::UnknownAttribute}, C(dark ? 0xf0f0ff : 0x000080));
  s.Set({L::Tag, L::XMLTagEnd}, C(dark ? 0x9797ff : 0x0000ff));
  s.Set({L::UnknownTag}, C(dark ? 0xf0f0ff : 0x000080));
  s.Set({L::OtherInTag}, C(dark ? 0xd5ffd5 : 0x008000));
  s.Set({L::Default}, C(dark ? 0xf5f5f5 : 0x000000));
  s.Set({L::HTMLDoubleQuotedString, L::HTMLSingleQuotedString, L::HTMLNumber, L::HTMLValue},
        C(dark ? 0xffe8e8 : 0x800000));
  // Scripts inside the page take the JavaScript colours.
  StyleJavaScriptStyles(s, dark, L::JavaScriptComment, L::JavaScriptCommentLine,
                        L::JavaScriptCommentDoc, L::JavaScriptNumber, L::JavaScriptKeyword,
                        L::JavaScriptDoubleQuotedString, L::JavaScriptSingleQuotedString,
                        L::JavaScriptSymbol, L::JavaScriptUnclosedString, L::JavaScriptRegex,
                        L::JavaScriptWord);
  // Only the dark theme recolours the script default style; the light theme keeps the lexer's own.
  if (dark)
    s.Set({L::JavaScriptDefault}, C(0xf5f5f5));
}

void StyleHtml(QsciLexerHTML *l, bool dark) {
  TStyler s(l, dark);
  StyleHtmlMarkup(s, dark);
}

// The HTML styles first, then the PHP ones on top; PHP comments are the same grey in both themes.
void StylePhp(QsciLexerHTML *l, bool dark) {
  TStyler s(l, dark);
  StyleHtmlMarkup(s, dark);
  using L = QsciLexerHTML;
  s.Set({L::PHPComment, L::PHPCommentLine}, C(0x808080));
  s.Set({L::PHPDefault}, C(dark ? 0x808000 : 0x000080));
  s.Set({L::PHPKeyword}, C(dark ? 0x008080 : 0x800080));
  s.Set({L::PHPNumber}, C(dark ? 0xff0000 : 0x800080));
  s.Set({L::PHPDoubleQuotedString, L::PHPSingleQuotedString}, C(dark ? 0xc0dcc0 : 0x008000));
  s.Set({L::PHPOperator}, C(dark ? 0x808000 : 0x800080));
  s.Set({L::PHPVariable, L::PHPDoubleQuotedVariable}, C(dark ? 0xa6caf0 : 0x800000));
}

void StyleCss(QsciLexerCSS *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerCSS;
  s.Set({L::Comment}, I(dark ? 0xebebeb : 0x808080));
  s.Set({L::CSS1Property, L::CSS2Property, L::CSS3Property, L::ExtendedCSSProperty},
        C(dark ? 0xffa8ff : 0x800080));
  s.Set({L::Tag, L::ClassSelector, L::IDSelector, L::PseudoClass, L::PseudoElement,
         L::ExtendedPseudoClass, L::ExtendedPseudoElement, L::UnknownPseudoClass, L::AtRule,
         L::MediaRule},
        C(dark ? 0xd2d2ff : 0x000080));
  s.Set({L::Attribute}, C(dark ? 0xffa6a6 : 0x800000));
  s.Set({L::DoubleQuotedString, L::SingleQuotedString}, C(dark ? 0xffccff : 0xff00ff));
  s.Set({L::Operator}, C(dark ? 0xd5ffd5 : 0x008000));
  s.Set({L::Default}, C(dark ? 0xe1e1ff : 0x0000ff));
  s.Set({L::Value, L::Variable}, C(dark ? 0xceceff : 0x000080));
  s.Set({L::UnknownProperty}, C(dark ? 0xffd2d2 : 0xff0000));
  s.Set({L::Important}, C(dark ? 0xffaeff : 0x800080));
}

void StyleJson(QsciLexerJSON *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerJSON;
  // In the light theme only keywords are recoloured; the other styles keep the lexer's colours
  // under the constructor's font reset.
  s.Set({L::Keyword, L::KeywordLD}, C(dark ? 0xf0f0ff : 0x000080));
  if (dark) {
    s.Set({L::Property}, C(0xe6e6ff));
    s.Set({L::Number}, C(0xffd7d7));
    s.Set({L::Operator}, C(0xd2ffd2));
    s.Set({L::String, L::UnclosedString, L::EscapeSequence}, C(0xd9d9ff));
    s.Set({L::CommentLine, L::CommentBlock}, I(0xe0e0e0));
  }
}

void StyleXml(QsciLexerXML *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerHTML;
  s.Set({L::Tag, L::UnknownTag}, C(dark ? 0xc6c6ff : 0x000080));
  if (dark)
    s.Set({L::Attribute, L::UnknownAttribute}, C(0xffb3b3));
  s.Set({L::HTMLDoubleQuotedString, L::HTMLSingleQuotedString, L::HTMLValue, L::HTMLNumber},
        C(dark ? 0xd2ffd2 : 0x008000));
  s.Set({L::Default}, C(dark ? 0xf0f0ff : 0x000080));
  s.Set({L::Entity}, C(dark ? 0xffc1ff : 0x800080));
  // Comments turn italic in both themes, but only the dark theme recolours them (kNoColor in
  // light).
  s.Set({L::HTMLComment, L::SGMLComment}, I(dark ? 0xe1e1e1 : kNoColor));
  s.Set({L::SGMLDefault, L::SGMLCommand, L::SGMLParameter, L::SGMLDoubleQuotedString,
         L::SGMLSingleQuotedString, L::SGMLSpecial, L::SGMLEntity, L::SGMLBlockDefault},
        C(dark ? 0xffddff : 0xff00ff));
  s.Set({L::XMLTagEnd, L::OtherInTag}, C(dark ? 0xd5d5ff : 0x000080));
  if (dark) {
    s.Set({L::CDATA}, C(0xffffce));
    s.Set({L::XMLStart, L::XMLEnd}, C(0xc4c4ff));
  }
}

void StyleShell(QsciLexerBash *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerBash;
  s.Set({L::Comment}, I(dark ? 0xf3f3f3 : 0x808080));
  s.Set({L::Identifier}, C(dark ? 0xe6e6ff : 0x000080));
  s.Set({L::Keyword}, C(dark ? 0xb3b3ff : 0x0000ff));
  s.Set({L::Number}, C(dark ? 0xbbffbb : 0x008000));
  s.Set({L::DoubleQuotedString, L::SingleQuotedString, L::Backticks, L::SingleQuotedHereDocument},
        C(dark ? 0xd5ffff : 0x008080));
  s.Set({L::Operator}, C(dark ? 0xf4f4f4 : 0x000000));
  if (dark)
    s.Set({L::Scalar, L::ParameterExpansion}, C(0xffe1ff));
}

void StyleBatch(QsciLexerBatch *l, bool dark) {
  TStyler s(l, dark);
  using L = QsciLexerBatch;
  s.Set({L::Comment}, C(dark ? 0xe5e5e5 : 0x808080));
  s.Set({L::Default, L::ExternalCommand}, C(dark ? 0xd5d5ff : 0x000080));
  s.Set({L::Keyword}, C(dark ? 0xf2f2ff : 0x0000ff));
  s.Set({L::Variable}, C(dark ? 0xffddff : 0xff00ff));
  if (dark)
    s.Set({L::Label, L::HideCommandChar, L::Operator}, C(0xf0f0f0));
}

} // namespace

// The lexer is created as a child of `parent`; nullptr for text and unknown kinds, which
// CreateCodeField then colours itself.
QsciLexer *THighlightersModule::CreateLexer(TEditorKind kind, bool dark, QObject *parent) {
  switch (kind) {
  case TEditorKind::ekJs: {
    auto *l = new QsciLexerJavaScript(parent);
    StyleJavaScript(l, dark);
    return l;
  }
  case TEditorKind::ekCss: {
    auto *l = new QsciLexerCSS(parent);
    StyleCss(l, dark);
    return l;
  }
  case TEditorKind::ekHtml: {
    auto *l = new QsciLexerHTML(parent);
    StyleHtml(l, dark);
    return l;
  }
  case TEditorKind::ekPhp: {
    // The HTML lexer reads the PHP inside "<?php ... ?>" and the page around it.
    auto *l = new QsciLexerHTML(parent);
    StylePhp(l, dark);
    return l;
  }
  case TEditorKind::ekJson: {
    auto *l = new QsciLexerJSON(parent);
    StyleJson(l, dark);
    return l;
  }
  case TEditorKind::ekXml: {
    auto *l = new QsciLexerXML(parent);
    StyleXml(l, dark);
    return l;
  }
  case TEditorKind::ekBatch: {
    auto *l = new QsciLexerBatch(parent);
    StyleBatch(l, dark);
    return l;
  }
  case TEditorKind::ekShell: {
    auto *l = new QsciLexerBash(parent);
    StyleShell(l, dark);
    return l;
  }
  case TEditorKind::ekTxt:
  case TEditorKind::ekUnknow: break;
  }
  return nullptr;
}

// The style numbers, in the kind's lexer numbering, whose characters count as operators; empty
// where no lexer exists.
QList<int> THighlightersModule::OperatorStyles(TEditorKind kind) {
  switch (kind) {
  case TEditorKind::ekJs: return {QsciLexerJavaScript::Operator};
  case TEditorKind::ekCss: return {QsciLexerCSS::Operator};
  case TEditorKind::ekJson: return {QsciLexerJSON::Operator};
  case TEditorKind::ekBatch: return {QsciLexerBatch::Operator};
  case TEditorKind::ekShell: return {QsciLexerBash::Operator};
  case TEditorKind::ekHtml:
  case TEditorKind::ekPhp:
  case TEditorKind::ekXml:
    // The markup's own brackets ("<", ">") carry the tag styles.
    return {QsciLexerHTML::Tag, QsciLexerHTML::UnknownTag, QsciLexerHTML::XMLTagEnd,
            QsciLexerHTML::XMLStart, QsciLexerHTML::XMLEnd, QsciLexerHTML::OtherInTag,
            QsciLexerHTML::JavaScriptSymbol, QsciLexerHTML::PHPOperator};
  case TEditorKind::ekTxt:
  case TEditorKind::ekUnknow: break;
  }
  return {};
}

// True only for HTML and XML; PHP is left out though it uses the same lexer.
bool THighlightersModule::MarksAngleBrackets(TEditorKind kind) {
  return kind == TEditorKind::ekHtml || kind == TEditorKind::ekXml;
}

QsciScintilla *THighlightersModule::CreateCodeField(TEditorKind kind, bool dark, QWidget *parent) {
  auto *field = new QsciScintilla(parent);
  // Positions in the field are then UTF-8 byte positions.
  field->setUtf8(true);
  field->setEolMode(QsciScintilla::EolUnix);
  // All three margins have zero width and folding is off: the field shows only text.
  field->setMarginWidth(0, 0);
  field->setMarginWidth(1, 0);
  field->setMarginWidth(2, 0);
  field->setFolding(QsciScintilla::NoFoldStyle);
  field->setWrapMode(QsciScintilla::WrapNone);
  field->setTabWidth(2);
  // The scroll width starts at one pixel and grows with the widest line shown, so the horizontal
  // bar follows the content.
  field->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
  field->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
  // The ink is used only by a field without a lexer and for the caret; in the dark theme it
  // matches TStyler's reset colour.
  const QColor paper = dark ? QColor(0x1c, 0x2a, 0x35) : QColor(Qt::white);
  const QColor ink = dark ? QColor(0xf0, 0xf0, 0xf0) : QColor(Qt::black);
  // The monospace hint lets another fixed-width family stand in where Courier New is missing.
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::Monospace);
  // The field parents the lexer, so the lexer is destroyed with the field.
  if (QsciLexer *lexer = CreateLexer(kind, dark, field)) {
    // The field's font in every style, keeping each style's slant and weight.
    for (int style = 0; style < 128; ++style) {
      if (lexer->description(style).isEmpty())
        continue;
      QFont f(font);
      f.setItalic(lexer->font(style).italic());
      f.setBold(lexer->font(style).bold());
      lexer->setFont(f, style);
      // Every style gets the paper, as each style draws its own background over the field's.
      lexer->setPaper(paper, style);
    }
    // Defaults too, for the styles the loop skipped.
    lexer->setDefaultFont(font);
    lexer->setDefaultPaper(paper);
    field->setLexer(lexer);
  } else {
    // Without a lexer the field draws all its text in its own font, paper and ink.
    field->setFont(font);
    field->setPaper(paper);
    field->setColor(ink);
  }
  // Packed as Scintilla's 0xBBGGRR, e.g. the dark paper 0x1c2a35 becomes 0x352a1c; this is set
  // after the lexer is attached.
  field->SendScintilla(QsciScintilla::SCI_STYLESETBACK, QsciScintilla::STYLE_DEFAULT,
                       long(paper.red()) | (long(paper.green()) << 8) | (long(paper.blue()) << 16));
  // The caret takes the ink so it shows on either paper.
  field->setCaretForegroundColor(ink);
  return field;
}

} // namespace Mavorin::Designtime
