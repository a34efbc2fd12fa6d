#pragma once
// A tree of settings that describes itself: every settings class tells its settings once, in
// file order, through Describe() (name, field and default). Filling the defaults, reading the
// file and writing it all walk that one description.
#include <QByteArray>
#include <QHash>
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

  // An integer setting whose text in the file is no number (a port written in letters) reads as
  // its default; the text is kept here and written back in its place for as long as the setting
  // holds the value it had when the text was read: reading and writing the file do not change it.
  // A write of another value, a number read there or the defaults forget it.
  // The text the file held for `name` that could not be read, while the setting holds `value`,
  // the value it had then; empty when there is none or the setting was changed since.
  QString UnreadText(const char *name, int value) const;
  void KeepUnreadText(const char *name, const QString &text, int valueAtRead);
  void ForgetUnreadText(const char *name);
  // The text to write for `name` when it holds `value`: the text kept for it while the value is
  // the one it had, else empty (and the text is forgotten: the setting was changed).
  QString UnreadTextToWrite(const char *name, int value) const;

private:
  struct TUnread {
    QString Text;
    int ValueAtRead = 0;
  };
  // Writing the tree (a const walk) forgets the texts of settings changed since.
  mutable QHash<QByteArray, TUnread> unread_;
};

} // namespace Mavorin::Shared
