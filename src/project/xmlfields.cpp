/*
 * Converts single values between QVariant and XML elements by value kind, for the WriteFields and
 * ReadFields templates of the descriptor tables. FieldIsWritten decides whether a value goes into
 * the file, WriteFieldValue writes it through the shared Xml codec, and ReadFieldValue reads it
 * back or falls back to the caller's missing value. Date-times pass through FormatDateTime and
 * ParseDateTime, so both directions use one text form.
 */
#include "project/xmlfields.h"

#include <QRegularExpression>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

QString FormatDateTime(const QDateTime &value) {
  return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The year takes 1 to 4 digits, the other parts 1 or 2, and the optional fraction 1 to 3; the text
// is trimmed before matching, and anything else yields an invalid QDateTime.
QDateTime ParseDateTime(const QString &text) {
  static const QRegularExpression re(QStringLiteral(
      "^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})T(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:\\.(\\d{1,3}))?$"));
  const auto m = re.match(Xml::Trim(text));
  if (!m.hasMatch())
    return {};
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  int ms = 0;
  if (m.hasCaptured(7)) {
    QString digits = m.captured(7);
    // The fraction is padded on the right, so ".5" becomes "500" (500 ms) and ".05" becomes "050"
    // (50 ms).
    while (digits.size() < 3)
      digits += QLatin1Char('0');
    ms = digits.toInt();
  }
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  // Parts out of range, such as month 13 or minute 75, make QDate or QTime invalid, and the whole
  // value is rejected.
  if (!date.isValid() || !time.isValid())
    return {};
  // Local time, matching FormatDateTime, which converts to local time before writing.
  return QDateTime(date, time, Qt::LocalTime);
}

bool FieldIsWritten(TValueKind kind, TWriteRule rule, const QVariant &writerDefault,
                    const QVariant &value) {
  // Always and UnlessEmptyList decide without looking at the kind; only UnlessDefault goes on to
  // compare with WriterDefault.
  switch (rule) {
  case TWriteRule::Always:
    return true;
  case TWriteRule::UnlessEmptyList: {
    const QString s = value.toString();
    // Only the exact texts "" and "[]" count as an empty list.
    return !s.isEmpty() && s != QLatin1String("[]");
  }
  case TWriteRule::UnlessDefault:
    break;
  }
  // The comparison converts both sides to the kind's type, so an integer 0 and the text "0" count
  // as equal.
  switch (kind) {
  case TValueKind::Integer:
    return value.toInt() != writerDefault.toInt();
  case TValueKind::Boolean:
    return value.toBool() != writerDefault.toBool();
  case TValueKind::DateTime:
    return value.toDateTime() != writerDefault.toDateTime();
  // Text and CData compare as strings.
  default:
    return value.toString() != writerDefault.toString();
  }
}

void WriteFieldValue(pugi::xml_node parent, const char *element, TValueKind kind,
                     const QVariant &value) {
  const QString name = QString::fromLatin1(element);
  switch (kind) {
  case TValueKind::Text:
    Xml::SetText(parent, name, value.toString());
    break;
  case TValueKind::CData:
    Xml::SetCData(parent, name, value.toString());
    break;
  case TValueKind::Integer:
    Xml::SetInt(parent, name, value.toInt());
    break;
  case TValueKind::Boolean:
    Xml::SetBool(parent, name, value.toBool());
    break;
  case TValueKind::DateTime:
    Xml::SetText(parent, name, FormatDateTime(value.toDateTime()));
    break;
  }
}

QVariant ReadFieldValue(const pugi::xml_node &parent, const char *element, TValueKind kind,
                        const QVariant &missing) {
  const QString name = QString::fromLatin1(element);
  switch (kind) {
  case TValueKind::Text:
    return Xml::ReadText(parent, name, missing.toString());
  case TValueKind::CData:
    return Xml::ReadCData(parent, name, missing.toString());
  case TValueKind::Integer:
    return Xml::ReadInt(parent, name, missing.toInt());
  case TValueKind::Boolean:
    return Xml::ReadBool(parent, name, missing.toBool());
  case TValueKind::DateTime: {
    // An element that is present but does not parse also yields `missing`, not an invalid
    // date-time.
    const pugi::xml_node node = Xml::Child(parent, name);
    if (!node)
      return missing;
    const QDateTime value = ParseDateTime(Xml::NodeText(node));
    return value.isValid() ? QVariant(value) : missing;
  }
  }
  // Reached only for a kind outside the enum.
  return missing;
}

} // namespace Mavorin::Designtime
