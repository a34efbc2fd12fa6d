/*
 * Resets a settings tree to its defaults by walking Describe() with a visitor that recurses into
 * nested objects. It also keeps, for each integer setting, the file text that could not be read,
 * together with the value the setting held at that time.
 */
#include "shared/configobject.h"

namespace Mavorin::Shared {

namespace {

// Sets every setting to its default.
class DefaultsVisitor : public IConfigVisitor {
public:
  explicit DefaultsVisitor(TConfigObject &object) : object_(object) {}
  void Int(const char *name, int &v, int def) override {
    v = def;
    // Only integer settings keep unread text, so only they drop it here. Otherwise a default equal
    // to the value at read would bring the old text back on the next write.
    object_.ForgetUnreadText(name);
  }
  void Int64(const char *, qint64 &v, qint64 def) override { v = def; }
  void Bool(const char *, bool &v, bool def) override { v = def; }
  void Str(const char *, QString &v, const QString &def) override { v = def; }
  void Double(const char *, double &v, double def) override { v = def; }
  void List(const char *, QStringList &v) override { v.clear(); }
  void Object(const char *, TConfigObject &o) override {
    DefaultsVisitor inner(o);
    o.Describe(inner);
  }
  void Secret(const char *, QString &v) override { v.clear(); }

private:
  TConfigObject &object_;
};

} // namespace

void TConfigObject::ResetToDefaults() {
  DefaultsVisitor d(*this);
  Describe(d);
}

QString TConfigObject::UnreadText(const char *name, int value) const {
  const auto kept = unread_.constFind(QByteArray(name));
  return kept != unread_.cend() && kept->ValueAtRead == value ? kept->Text : QString();
}

void TConfigObject::KeepUnreadText(const char *name, const QString &text, int valueAtRead) {
  unread_.insert(QByteArray(name), {text, valueAtRead});
}

void TConfigObject::ForgetUnreadText(const char *name) {
  unread_.remove(QByteArray(name));
}

QString TConfigObject::UnreadTextToWrite(const char *name, int value) const {
  const auto kept = unread_.constFind(QByteArray(name));
  if (kept == unread_.cend())
    return QString();
  if (kept->ValueAtRead == value)
    return kept->Text;
  // This works in a const method because unread_ is mutable. Once the value differs, the text
  // stays stale even if the value later returns, so it is dropped.
  unread_.erase(kept);
  return QString();
}

} // namespace Mavorin::Shared
