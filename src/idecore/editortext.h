#pragma once
// Text logic of the code editor that needs no window: reading a file for the editor, the
// parameter-hint scanner, signatures, the completion list's pretty text and filtering, one search
// step and the replace loop, and where the replace prompt goes on the screen. The editor view
// drives these over its widget.
#include "shared/textfile.h"

#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace Mavorin::IdeCore {

// ---- Files -----------------------------------------------------------------------------------

// A file as the editor holds it.
struct TEditorFileText {
  QString Text;
  Shared::TTextEncoding Encoding = Shared::TTextEncoding::Utf8;
  // The file as it was read: what a later save compares the file with.
  Shared::TFileVersion Disk;
};

// Reads a file for the editor (by its byte-order mark, else UTF-8, else Windows-1252; bytes behind
// a UTF-8 mark that are not UTF-8 are Windows-1252 too, as the editor saves UTF-8). A file
// holding a NUL character is no text the editor can hold: everything behind the first NUL would
// be lost on the next save, so it is refused with Shared::EFileError naming the file, as is a
// file that cannot be read.
TEditorFileText ReadEditorFile(const QString &path);

// The text without the spaces and tabs at the end of each line (before every CR or LF, and at the
// end of the text): what an editor view with trimming on hands to its file or its host.
QString TrimmedLineEnds(const QString &text);

// The messages-panel line for a file read as Windows-1252 (empty for every other encoding): its
// bytes change when it is saved, as saving writes UTF-8.
QString EncodingNotice(const QString &path, Shared::TTextEncoding encoding);

// ---- Parameter hints -------------------------------------------------------------------------

// Letters, digits, '_' and '$' (the JavaScript identifier characters): the word characters of
// every search (Shared::TStrUtils::IsWordChar).
bool IsIdentChar(QChar c);

struct TParamScan {
  bool Found = false;
  QString Name;   // lower case, may contain dots ("app.foo")
  int Commas = 0; // index of the parameter the caret is in
};

// Finds the call the caret is in on one line: `line` is the caret's line, `caretColumn` the
// caret column counted from 1 (the caret stands before that character). `isKnown` answers for a
// lower-cased callable name. A balanced group left of the caret is skipped as a whole ("f(a,
// g(1, 2), " names f with two commas).
TParamScan ScanParamHint(const QString &line, int caretColumn,
                         const std::function<bool(const QString &name)> &isKnown,
                         const std::function<bool(QChar)> &isIdent = IsIdentChar);

// The alternative signatures of a signature text: split at every "~"; an empty text has none.
QStringList SplitSignature(const QString &text);
// The parameters of one signature written as quoted texts ("\"a: number\", \"b: string\"");
// an unquoted text is split at its commas.
QStringList SplitParameters(const QString &signature);

// ---- Completion list -------------------------------------------------------------------------

// A run of the completion list's display text with its colour. Colours are written
// "\color{$BBGGRR}" (blue in the high byte, red in the low one); Color is that value, -1 for the
// list's own text colour.
struct TPrettyRun {
  int Color = -1;
  QString Text;
  bool operator==(const TPrettyRun &) const = default;
};
QList<TPrettyRun> ParsePrettyText(const QString &display);
// The display text without its colour commands.
QString PlainPrettyText(const QString &display);
// The token the list completes: the identifier characters and dots left of the caret.
// `caretColumn` counts from 0 (characters before the caret).
QString CompletionToken(const QString &line, int caretColumn);
// The items a token keeps open, in list order: those whose insert text starts with the token,
// letter case ignored. Items without an insert text
// (group headers) stay only while the token is empty.
QList<int> FilterCompletion(const QStringList &items, const QStringList &inserts,
                            const QString &token);

// ---- Edits over many lines ---------------------------------------------------------------------

// One change of a text: [Start, Start + Length) becomes With.
struct TTextEdit {
  qsizetype Start = 0;
  qsizetype Length = 0;
  QString With;
  bool operator==(const TTextEdit &) const = default;
};
// The changes a command makes, in text order, none overlapping; offsets in the text as it was.
using TTextEdits = std::vector<TTextEdit>;

// The text with the edits made.
QString ApplyEdits(QStringView text, const TTextEdits &edits);
// Where an offset of the text as it was lies after the edits: text before an edit stays, text
// after it moves with it; an offset inside a changed part stays inside what replaced it.
qsizetype OffsetAfterEdits(const TTextEdits &edits, qsizetype offset);

// The spaces and tabs before every line end (CR, LF or CR LF) and at the end of the text.
TTextEdits TrailingBlankEdits(QStringView text);
// Whether a text (its UTF-8 bytes) has such spaces or tabs: a look at each line end, no more.
bool HasTrailingBlanks(QByteArrayView utf8);

// The lines a block command works on: those the range [from, to) touches, without a last line
// that the range reaches only at its start. `First` is the start of the first line, `End` the end
// of the last one (before its line end); empty when the range lies within one line.
struct TLineBlock {
  qsizetype First = 0;
  qsizetype End = 0;
  bool Empty = true;
};
TLineBlock BlockOfLines(QStringView text, qsizetype from, qsizetype to);

// How indentation is written: a tab counts to the next multiple of TabWidth; a level is
// IndentWidth columns; with UseTabs an indentation is tabs, then spaces for the rest.
struct TIndentStyle {
  int TabWidth = 4;
  int IndentWidth = 4;
  bool UseTabs = false;
};
// One level more (forwards) or less for each line of [first, end) (line starts to line ends):
// an empty line gets none; a line whose indentation width changes is given it written in
// `style`.
TTextEdits IndentEdits(QStringView text, qsizetype first, qsizetype end, bool forwards,
                       const TIndentStyle &style);

// [from, to) in upper or lower case: one edit, none when nothing changes.
TTextEdits LetterCaseEdits(QStringView text, qsizetype from, qsizetype to, bool upper);

// ---- Search and replace ----------------------------------------------------------------------

struct TSearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool RegExp = false;
  bool Backwards = false;
};

struct TTextMatch {
  qsizetype Start = 0;
  qsizetype Length = 0;
  QString Replacement; // the replace text, with $0..$9 filled in for a regular expression
  bool operator==(const TTextMatch &) const = default;
};

// The next match from `from` (a character offset): forwards the first one starting at or after
// it, backwards the last one ending at or before it (for a regular expression: of the matches
// of its line as a search from the line's start meets them). With whole words only a match that
// Shared::TStrUtils::IsWholeWordAt takes counts. A regular expression sees one line at a
// time without its line end, whichever it is (CR LF, LF or CR): ^ and $ match at the line's
// start and end, no part of the expression takes a line end, and a match lies within one line
// (an offset inside a CR LF counts as the start of the next line forwards, the end of its own
// line backwards). An invalid expression finds nothing.
//
// `memo`, when given, keeps the matches of the line a backward step of a regular expression
// looked over (all of them, from the line's start): a caller that steps backwards again and again
// (the search bar's Find previous) hands the same memo to every step, and a step on the same
// line with the same expression, options and replace text takes its match from it instead of
// looking the line over again. A changed line is looked over afresh.
struct TSearchMemo {
  QString Line, Pattern, ReplaceText;
  TSearchOptions Options;
  std::vector<TTextMatch> Matches; // offsets in Line
  bool Valid = false;
};
std::optional<TTextMatch> FindMatch(const QString &text, const QString &pattern,
                                    qsizetype from, const TSearchOptions &options,
                                    const QString &replaceText = QString(),
                                    TSearchMemo *memo = nullptr);

// What the searches of this thread have looked at so far, for the tests of their cost (a count,
// where a time would depend on the machine): the characters their own scans passed (for a line's
// ends, for a word's edges) and the times they asked the expression or the plain search for the
// next match.
struct TSearchWork {
  qint64 CharactersScanned = 0;
  qint64 ExpressionRuns = 0;
};
TSearchWork &SearchWork();

// What the editor offers the replace loop.
class ITextBuffer {
public:
  virtual ~ITextBuffer() = default;
  virtual QString Text() const = 0;
  virtual void Replace(qsizetype start, qsizetype length, const QString &text) = 0;
};

// Writes the edits (offsets in the buffer's text as it is) into the buffer as one replacement,
// from the first edit's start to the last one's end: an editor pays a pass over its whole text
// for every change it is told of, so every command over many lines or matches writes this way,
// once. Nothing is written without edits.
void WriteEdits(ITextBuffer &buffer, const TTextEdits &edits);

enum class TReplaceAnswer { Yes, No, YesToAll, Cancel };

struct TReplaceResult {
  int Matches = 0;   // matches met (skipped ones included)
  int Replaced = 0;
  bool Cancelled = false;
  // The last match met, in the text as it is now (its replacement when it was replaced).
  qsizetype LastStart = -1;
  qsizetype LastLength = 0;
};

// Walks every further match from `from` in the options' direction and asks `prompt` for each
// (the match as it stands in the buffer and the text it matched), until Yes to all answers for
// the rest. A match whose matched text equals its replacement is skipped without asking. After a
// replacement the walk resumes behind the inserted text, and an empty match steps one character
// on, so every walk ends. Forwards a match sees the replacements left of it (a look-behind, a
// word's edge); backwards the walk meets the matches of the text as it was, last first. Either
// way the walk costs what it looks at: a line is looked over once however many matches it holds.
TReplaceResult ReplaceAll(ITextBuffer &buffer, const QString &pattern, const QString &replaceText,
                          qsizetype from, const TSearchOptions &options,
                          const std::function<TReplaceAnswer(const TTextMatch &match,
                                                             const QString &matched)> &prompt);

// Where the replace prompt goes: `editorRect` is the editor in screen coordinates, `x` and `y1`
// the match's top left, `y2` the bottom of its line. Centred over a narrower editor, else kept
// inside its right edge; above the match in the lower third, else below it.
QPoint ConfirmReplacePosition(const QRect &editorRect, const QSize &dialogSize, int x, int y1,
                              int y2);

} // namespace Mavorin::IdeCore
