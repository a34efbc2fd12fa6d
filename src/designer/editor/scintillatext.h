#pragma once
// Small text helpers over the editor component, which counts positions in UTF-8 bytes while the
// text helpers count characters (UTF-16 units): the two translated, the caret's place, an insert.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QsciScintilla;

namespace Mavorin::Designtime {

// UTF-8 length of a text (a surrogate pair counts 4 bytes).
int Utf8Length(QStringView text);
// The character offset in `text` of a byte position (a position inside a character counts
// behind it).
int CharOffsetOfByte(const QString &text, int bytePos);

// The caret's byte position.
int CaretByte(const QsciScintilla *editor);
// The caret's line without its line end; `column` (when given) receives the caret's character
// column in it.
QString CaretLineText(const QsciScintilla *editor, int *column);
// Replaces the selection (or inserts at the caret) as the user's edit.
void ReplaceSelection(QsciScintilla *editor, const QString &text);

// The whole text of an editor in UTF-8 mode, its bytes read where the component keeps them (valid
// until the text changes).
QByteArrayView TextBytes(const QsciScintilla *editor);
// The editor's whole text (what QsciScintilla::text() gives, without its copy of the bytes).
QString WholeText(const QsciScintilla *editor);
// Makes `text` the editor's text by replacing only the part between the start and the end both
// share, as one change; false (and nothing changed) when they are the same. What the change does
// not reach stays as it was: its lines, styles and marks.
bool ReplaceChangedPart(QsciScintilla *editor, const QString &text);
// The same for a text that is no edit (a value stored elsewhere, shown), also in an editor that
// takes no edits: the component sends no notification of it, so that no one takes it for the
// user's edit and its own accessibility support does not count the characters before the change
// (unless a screen reader listens).
bool ShowChangedPart(QsciScintilla *editor, const QString &text);

} // namespace Mavorin::Designtime
