#pragma once
// The identity of one object of an open app (a control, a view, a user function) for the
// program's life: a number no other object has had, never written to a file. An editor holds
// the object it edits by it, never by its name, so that a rename or a name taken over by another
// object leaves it with its own. A copy is another object and gets a number of its own; a control
// that Undo brings back takes the number it had (TakeIdentity).
#include <QtGlobal>

#include <atomic>

namespace Mavorin::Designtime {

class TObjectIdentity {
public:
  TObjectIdentity() : value_(Next()) {}
  TObjectIdentity(const TObjectIdentity &) : value_(Next()) {}
  TObjectIdentity &operator=(const TObjectIdentity &) { return *this; }

  quint64 Value() const { return value_; }
  // The object is the one that had `value` (brought back after it was removed).
  void Take(quint64 value) { value_ = value; }

private:
  static quint64 Next() {
    static std::atomic<quint64> last{0};
    return ++last;
  }
  quint64 value_;
};

} // namespace Mavorin::Designtime
