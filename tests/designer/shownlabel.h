#pragma once
// What a label shows: its text as written when it is shown as plain text, else the text its
// markup renders.
#include <QLabel>
#include <QTextDocument>

namespace Mavorin::Test {

inline QString ShownText(const QLabel *label) {
  const Qt::TextFormat format = label->textFormat();
  const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                    (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (!rich)
    return label->text();
  QTextDocument document;
  if (format == Qt::MarkdownText)
    document.setMarkdown(label->text());
  else
    document.setHtml(label->text());
  return document.toPlainText();
}

} // namespace Mavorin::Test
