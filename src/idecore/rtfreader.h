#pragma once
// A small reader of rich text (RTF) as word processors and rich edit controls write it: the
// release history the update server sends. It keeps paragraphs, line breaks, tabs, bold, italic,
// underline, alignment and bulleted or numbered lists, and reads \'hh (Windows-1252) and \uN
// escapes; fonts, colours, sizes, tables of styles, pictures and other destinations are dropped.
//
// Any input is safe: groups nest at most kMaxRtfDepth deep (text deeper down is dropped), \bin
// and \uc counts are bounded by the input, and text that is not RTF is read as plain lines.
#include <QByteArray>
#include <QString>
#include <vector>

namespace Mavorin::IdeCore {

inline constexpr int kMaxRtfDepth = 64;
// Lists nest at most this many levels (deeper items join the deepest level).
inline constexpr int kMaxRtfListLevels = 8;

struct TRtfRun {
  QString Text; // may hold '\n' (a line break inside the paragraph) and '\t'
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

enum class TRtfAlignment { Left, Center, Right, Justify };
enum class TRtfList { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct TRtfParagraph {
  std::vector<TRtfRun> Runs;
  TRtfAlignment Alignment = TRtfAlignment::Left;
  TRtfList List = TRtfList::None;
  int Level = 0;  // 0 to kMaxRtfListLevels - 1, for a list item
  int Number = 0; // the number its marker shows, for a numbered item (1 for "a." or "i.")
  QString Marker; // a numbered item's marker as written, without spaces ("3.", "(b)", "iv.")
  // Ended by a paragraph mark (the last paragraph of a document may not be).
  bool Ended = false;

  QString Text() const;
};

// The paragraphs of an RTF document, in order.
std::vector<TRtfParagraph> ReadRtf(const QByteArray &rtf);

// The document as an HTML fragment for a rich text view: one block per paragraph, lists as
// ul/ol (a numbered item starts with its marker as written, the list draws none), no fonts or
// colours of its own (the view's theme applies).
QString RtfToHtml(const QByteArray &rtf);

// The document's text: each paragraph mark a line end.
QString RtfToPlainText(const QByteArray &rtf);

} // namespace Mavorin::IdeCore
