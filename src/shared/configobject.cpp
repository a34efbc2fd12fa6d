#include "shared/configobject.h"

namespace Mavorin::Shared {

namespace {

// Sets every setting to its default.
class DefaultsVisitor : public IConfigVisitor {
public:
  void Int(const char *, int &v, int def) override { v = def; }
  void Int64(const char *, qint64 &v, qint64 def) override { v = def; }
  void Bool(const char *, bool &v, bool def) override { v = def; }
  void Str(const char *, QString &v, const QString &def) override { v = def; }
  void Double(const char *, double &v, double def) override { v = def; }
  void List(const char *, QStringList &v) override { v.clear(); }
  void Object(const char *, TConfigObject &o) override { o.Describe(*this); }
  void Secret(const char *, QString &v) override { v.clear(); }
};

} // namespace

void TConfigObject::ResetToDefaults() {
  DefaultsVisitor d;
  Describe(d);
}

} // namespace Mavorin::Shared
