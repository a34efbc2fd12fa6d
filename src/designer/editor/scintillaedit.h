#pragma once
// The editor component of the code editor view. Text that comes in from the clipboard or a drop
// loses its NUL characters on the way: the component ends its text at the first NUL it meets, so
// everything behind one would vanish on the next save.
#include <Qsci/qsciscintilla.h>

#include <functional>

namespace Mavorin::Designtime {

class TScintillaEdit : public QsciScintilla {
public:
  explicit TScintillaEdit(QWidget *parent = nullptr);

  // Called with the number of NUL characters left out of text that came in.
  std::function<void(qsizetype dropped)> OnNulCharactersDropped;

protected:
  QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
};

} // namespace Mavorin::Designtime
