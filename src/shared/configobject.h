#pragma once
// A tree of settings that describes itself: every settings class tells its settings once, in
// file order, through Describe() (name, field and default). Filling the defaults, reading the
// file and writing it all walk that one description.
#include <QString>
#include <QStringList>

namespace Mavorin::Shared {

class TConfigObject;

// What a settings class tells about each of its settings, in file order.
class IConfigVisitor {
public:
  virtual ~IConfigVisitor() = default;
  virtual void Int(const char *name, int &value, int def) = 0;
  virtual void Int64(const char *name, qint64 &value, qint64 def) = 0;
  virtual void Bool(const char *name, bool &value, bool def) = 0;
  virtual void Str(const char *name, QString &value, const QString &def) = 0;
  virtual void Double(const char *name, double &value, double def) = 0;
  virtual void List(const char *name, QStringList &value) = 0;
  virtual void Object(const char *name, TConfigObject &object) = 0;
  // A secret: kept in memory for the session, never read from or written to the file.
  virtual void Secret(const char *name, QString &value) = 0;
};

class TConfigObject {
public:
  virtual ~TConfigObject() = default;
  virtual void Describe(IConfigVisitor &v) = 0;
  // Every setting back to its default.
  void ResetToDefaults();
};

} // namespace Mavorin::Shared
