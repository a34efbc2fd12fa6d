#pragma once
// Descriptor tables of the project and view files. One table per element lists its single values
// in writing order: element name, value kind, when the writer writes it, what the reader takes
// when it is missing, and how to reach the member. The same table drives the reader, the writer
// and the tests, so the three can never disagree about a name or a default.
#include "shared/xmlcodec.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace Mavorin::Designtime {

enum class TValueKind { Text, CData, Integer, Boolean, DateTime };

enum class TWriteRule {
  Always,         // written whatever the value
  UnlessDefault,  // not written while the value equals WriterDefault
  UnlessEmptyList // JSON item lists: not written while empty or "[]"
};

template <class T> struct TFieldDesc {
  const char *Element;
  TValueKind Kind;
  TWriteRule Rule;
  QVariant WriterDefault; // the value that is not written
  QVariant Missing;       // the reader's value for a missing element
  std::function<QVariant(const T &)> Get;
  std::function<void(T &, const QVariant &)> Set;
  std::function<QVariant(const T &)> MissingFrom = {}; // when set, computes the reader's value
};

template <class T> using TFieldTable = std::vector<TFieldDesc<T>>;

// Date-time values: local time "yyyy-MM-ddTHH:mm:ss.zzz".
QString FormatDateTime(const QDateTime &value);
// Reads "yyyy-M-d" before the T and "H:m:s" with optional ".zzz" after it; invalid when it
// does not parse.
QDateTime ParseDateTime(const QString &text);

bool FieldIsWritten(TValueKind kind, TWriteRule rule, const QVariant &writerDefault,
                    const QVariant &value);
void WriteFieldValue(pugi::xml_node parent, const char *element, TValueKind kind,
                     const QVariant &value);
// The element's value by the reading rules of its kind; `missing` when absent or not convertible.
QVariant ReadFieldValue(const pugi::xml_node &parent, const char *element, TValueKind kind,
                        const QVariant &missing);

template <class T>
void WriteFields(pugi::xml_node parent, const T &object, const TFieldTable<T> &table) {
  for (const auto &field : table) {
    const QVariant value = field.Get(object);
    if (FieldIsWritten(field.Kind, field.Rule, field.WriterDefault, value))
      WriteFieldValue(parent, field.Element, field.Kind, value);
  }
}

template <class T>
void ReadFields(const pugi::xml_node &parent, T &object, const TFieldTable<T> &table) {
  for (const auto &field : table) {
    const QVariant missing = field.MissingFrom ? field.MissingFrom(object) : field.Missing;
    field.Set(object, ReadFieldValue(parent, field.Element, field.Kind, missing));
  }
}

// The Version attribute of the root element of the project file and of every view file.
extern const char *const ProjectFormatVersion;

} // namespace Mavorin::Designtime

// Table rows. OBJ is the object type of the table; MEMBER an lvalue expression on `o`.
#define MVR_FIELD_TEXT(OBJ, NAME, RULE, WDEF, MISSING, MEMBER)                                     \
  Mavorin::Designtime::TFieldDesc<OBJ> {                                                           \
    NAME, Mavorin::Designtime::TValueKind::Text, RULE, QVariant(QString(WDEF)),                    \
        QVariant(QString(MISSING)), [](const OBJ &o) { return QVariant(QString(MEMBER)); },        \
        [](OBJ &o, const QVariant &v) { MEMBER = v.toString(); }                                   \
  }
#define MVR_FIELD_CDATA(OBJ, NAME, RULE, WDEF, MISSING, MEMBER)                                    \
  Mavorin::Designtime::TFieldDesc<OBJ> {                                                           \
    NAME, Mavorin::Designtime::TValueKind::CData, RULE, QVariant(QString(WDEF)),                   \
        QVariant(QString(MISSING)), [](const OBJ &o) { return QVariant(QString(MEMBER)); },        \
        [](OBJ &o, const QVariant &v) { MEMBER = v.toString(); }                                   \
  }
#define MVR_FIELD_INT(OBJ, NAME, RULE, WDEF, MISSING, MEMBER)                                      \
  Mavorin::Designtime::TFieldDesc<OBJ> {                                                           \
    NAME, Mavorin::Designtime::TValueKind::Integer, RULE, QVariant(int(WDEF)),                     \
        QVariant(int(MISSING)), [](const OBJ &o) { return QVariant(int(MEMBER)); },                \
        [](OBJ &o, const QVariant &v) { MEMBER = v.toInt(); }                                      \
  }
#define MVR_FIELD_ENUM(OBJ, NAME, RULE, WDEF, MISSING, MEMBER, ENUM)                               \
  Mavorin::Designtime::TFieldDesc<OBJ> {                                                           \
    NAME, Mavorin::Designtime::TValueKind::Integer, RULE, QVariant(int(WDEF)),                     \
        QVariant(int(MISSING)), [](const OBJ &o) { return QVariant(int(MEMBER)); },                \
        [](OBJ &o, const QVariant &v) { MEMBER = static_cast<ENUM>(v.toInt()); }                   \
  }
#define MVR_FIELD_BOOL(OBJ, NAME, RULE, WDEF, MISSING, MEMBER)                                     \
  Mavorin::Designtime::TFieldDesc<OBJ> {                                                           \
    NAME, Mavorin::Designtime::TValueKind::Boolean, RULE, QVariant(bool(WDEF)),                    \
        QVariant(bool(MISSING)), [](const OBJ &o) { return QVariant(bool(MEMBER)); },              \
        [](OBJ &o, const QVariant &v) { MEMBER = v.toBool(); }                                     \
  }
