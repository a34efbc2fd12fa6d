#pragma once
// Typing into an editor bound to a stored text (the events and long-property documents, the app
// search's result editor, the functions and languages panels) stores every key at once, and the
// object announces it like any other edit: a save, a compile, Undo and the other editors read the
// new value at once. What only shows the value elsewhere (the inspectors' cells) need not follow
// every key: told of an edit typed into such an editor (InTypedEdit), it asks to be brought up to
// date once the typing pauses (AtPause), and brings itself up to date at once when something
// reads what it shows. The pause comes kPauseMs after the last typed edit.
#include <QPointer>

#include <functional>

class QObject;

namespace Mavorin::Designtime {

// While it lives, the edit being stored and announced was typed into a bound editor.
class TTypedEdit {
public:
  TTypedEdit();
  ~TTypedEdit();
  TTypedEdit(const TTypedEdit &) = delete;
  TTypedEdit &operator=(const TTypedEdit &) = delete;
};

namespace TypingPause {

inline constexpr int kPauseMs = 500;

// The edit announced now was typed into a bound editor.
bool InTypedEdit();
// Runs `run` once the typing pauses, in place of what `receiver` asked to run before; nothing
// once `receiver` is gone.
void AtPause(QObject *receiver, std::function<void()> run);
// Whether something waits for the pause.
bool Waiting();
// The pause comes now: what waited runs.
void RunNow();

} // namespace TypingPause

} // namespace Mavorin::Designtime
