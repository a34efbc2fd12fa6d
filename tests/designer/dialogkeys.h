#pragma once
// Keyboard input for the dialog tests: key presses and releases sent straight to a widget, the
// way the window system delivers them to the focused widget (disabled widgets ignore them).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <ostream>

namespace Mavorin::Test {

inline void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString &text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Types `text` character by character.
inline void Type(QWidget *w, const QString &text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    int key = 0;
    if (u >= 'a' && u <= 'z')
      key = Qt::Key_A + (u - 'a');
    else if (u >= 0x20 && u < 0x7F)
      key = u;
    const Qt::KeyboardModifiers mods = (u >= 'A' && u <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    Key(w, key, mods, QString(c));
  }
}

// Selects everything in a text field and types `text` over it.
inline void Retype(QWidget *w, const QString &text) {
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_Backspace);
  Type(w, text);
}

// A button, check box or other control "pressed" with the space bar.
inline void Press(QWidget *w) {
  Key(w, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

} // namespace Mavorin::Test

inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
