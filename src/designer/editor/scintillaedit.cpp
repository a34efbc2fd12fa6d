#include "designer/editor/scintillaedit.h"

namespace Mavorin::Designtime {

TScintillaEdit::TScintillaEdit(QWidget *parent) : QsciScintilla(parent) {}

QByteArray TScintillaEdit::fromMimeData(const QMimeData *source, bool &rectangular) const {
  QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
  const qsizetype dropped = bytes.count('\0');
  if (dropped > 0) {
    bytes.replace(QByteArrayView("\0", 1), QByteArrayView());
    if (OnNulCharactersDropped)
      OnNulCharactersDropped(dropped);
  }
  return bytes;
}

} // namespace Mavorin::Designtime
