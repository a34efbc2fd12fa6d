/*
 * Saves a settings tree as XML and reads it back, each by walking the tree's Describe() with a
 * visitor. Writing puts settings under a data element marked PropFormat node, one child element
 * per setting, and lists become an element with a Count attribute and children l0, l1 and so on.
 * Reading matches names without regard to ASCII case and also accepts attributes when PropFormat
 * is attr. Instead of failing, it collects a message per unparsable value and leaves that setting
 * unchanged.
 */
#include "shared/configxml.h"

#include "shared/format.h"
#include "shared/xmlcodec.h"

#include <algorithm>
#include <limits>
#include <pugixml.hpp>

namespace Mavorin::Shared {

namespace {

// An int holding this value is not written at all, so on reading it keeps whatever the setting
// held before.
constexpr int kMissingInt = std::numeric_limits<int>::min();
// A damaged Count attribute never makes a list larger than this.
constexpr int kMaxListCount = 1 << 20;

// A value made only of blanks (a remembered search for "  ") is a value, not layout.
constexpr unsigned kParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// --- writing -----------------------------------------------------------------------------------

class WriteVisitor : public IConfigVisitor {
public:
  WriteVisitor(pugi::xml_node parent, const TConfigObject &object)
      : parent_(parent), object_(object) {}

  void Int(const char *name, int &v, int) override {
    // A text the file held that is no number stays as it was while the setting is unchanged.
    if (const QString unread = object_.UnreadTextToWrite(name, v); !unread.isEmpty())
      add(name, unread.toUtf8());
    else if (v != kMissingInt)
      add(name, QByteArray::number(v));
  }
  void Int64(const char *name, qint64 &v, qint64) override {
    if (v != 0)
      add(name, QByteArray::number(v));
  }
  // Booleans are always written, false included, so a stored 0 overrides a default of true on
  // reading.
  void Bool(const char *name, bool &v, bool) override { add(name, v ? "1" : "0"); }
  void Str(const char *name, QString &v, const QString &) override {
    if (!v.isEmpty())
      add(name, v.toUtf8());
  }
  void Double(const char *name, double &v, double) override {
    // Zero is left out and reads back as the current value. Other values use 'g' with 15
    // significant digits, so 0.1 is written as 0.1.
    if (v != 0.0)
      add(name, QByteArray::number(v, 'g', 15));
  }
  void List(const char *name, QStringList &v) override {
    pugi::xml_node e = parent_.append_child(name);
    // Count holds the full length, but reading stops at the last line present. For example, {"a",
    // "", "b", ""} writes Count 4 with only l0 and l2, and reads back as {"a", "", "b"}.
    e.append_attribute("Count").set_value(QByteArray::number(v.size()).constData());
    for (int i = 0; i < v.size(); ++i) {
      if (v[i].isEmpty())
        continue;
      pugi::xml_node l = e.append_child(("l" + QByteArray::number(i)).constData());
      l.append_child(pugi::node_pcdata).set_value(v[i].toUtf8().constData());
    }
  }
  void Object(const char *name, TConfigObject &o) override {
    pugi::xml_node e = parent_.append_child(name);
    WriteVisitor inner(e, o);
    o.Describe(inner);
    // A nested object that wrote no setting leaves no empty element behind.
    if (!e.first_child())
      parent_.remove_child(e);
  }
  void Secret(const char *, QString &) override {}

private:
  void add(const char *name, const QByteArray &text) {
    pugi::xml_node e = parent_.append_child(name);
    e.append_child(pugi::node_pcdata).set_value(text.constData());
  }
  pugi::xml_node parent_;
  const TConfigObject &object_;
};

// --- reading -----------------------------------------------------------------------------------

bool EqualsCI(const char *a, const char *b) {
  // Folds only ASCII A to Z, so other bytes, UTF-8 included, must match exactly; the names are
  // equal only when both end together.
  for (; *a && *b; ++a, ++b) {
    char ca = *a, cb = *b;
    if (ca >= 'A' && ca <= 'Z')
      ca = char(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z')
      cb = char(cb - 'A' + 'a');
    if (ca != cb)
      return false;
  }
  return *a == *b;
}

pugi::xml_node ChildElementCI(const pugi::xml_node &parent, const char *name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && EqualsCI(c.name(), name))
      return c;
  return {};
}

pugi::xml_attribute AttributeCI(const pugi::xml_node &node, const char *name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (EqualsCI(a.name(), name))
      return a;
  return {};
}

// The element's text as written (plain text and CDATA children joined, untrimmed).
QString ElementText(const pugi::xml_node &e) {
  QByteArray bytes;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      bytes.append(c.value());
  return QString::fromUtf8(bytes);
}

// Accepts decimal, or hexadecimal after '$' or '-$', with surrounding blanks ignored. It returns
// false for text that is no number or that falls outside int after the step below.
bool ParseConfigInt(const QString &raw, int &out) {
  const QString text = raw.trimmed();
  bool ok = false;
  qlonglong v = 0;
  if (text.startsWith(QLatin1Char('$')))
    v = text.mid(1).toLongLong(&ok, 16);
  else if (text.startsWith(QLatin1String("-$")))
    v = -text.mid(2).toLongLong(&ok, 16);
  else
    v = text.toLongLong(&ok, 10);
  if (!ok)
    return false;
  // Hexadecimal values up to FFFFFFFF give the 32-bit pattern (system colours are written so).
  if (text.contains(QLatin1Char('$')) && v >= 0 && v <= 0xFFFFFFFFLL)
    v = static_cast<qint32>(static_cast<quint32>(v));
  // '$FFFFFFFF' reads 4294967295, becomes -1 above and passes. Decimal '4294967295' and
  // '-$1FFFFFFFF' are outside int and fail.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

class ReadVisitor : public IConfigVisitor {
public:
  ReadVisitor(pugi::xml_node element, bool attrForm, QStringList &errors, TConfigObject &object)
      : element_(element), attrForm_(attrForm), errors_(errors), object_(object) {}

  // Unparsable text leaves the setting as it was and is kept with that value, so WriteVisitor::Int
  // writes the same text back while nothing changes the setting.
  void Int(const char *name, int &v, int) override {
    QString text;
    if (!scalar(name, text))
      return;
    int parsed = 0;
    if (ParseConfigInt(text, parsed)) {
      v = parsed;
      object_.ForgetUnreadText(name);
    } else {
      errors_ << mvr::format("Invalid integer value (%s).", text);
      object_.KeepUnreadText(name, text, v);
    }
  }
  void Int64(const char *name, qint64 &v, qint64) override {
    QString text;
    if (!scalar(name, text))
      return;
    bool ok = false;
    // Unlike Int, only decimal is accepted and unparsable text is not kept, so the next write
    // drops it.
    const qint64 parsed = text.trimmed().toLongLong(&ok, 10);
    if (ok)
      v = parsed;
    else
      errors_ << mvr::format("Invalid int64 value (%s).", text);
  }
  void Bool(const char *name, bool &v, bool) override {
    QString text;
    if (!scalar(name, text))
      return;
    const QString t = text.trimmed();
    // Only 1, 0, true and false are accepted, case-sensitive after trimming; 'True' or 'yes' is
    // reported and leaves the value.
    if (t == QLatin1String("1") || t == QLatin1String("true"))
      v = true;
    else if (t == QLatin1String("0") || t == QLatin1String("false"))
      v = false;
    else
      errors_ << mvr::format("Invalid boolean value (%s).", text);
  }
  void Str(const char *name, QString &v, const QString &) override {
    QString text;
    if (scalar(name, text))
      v = text;
  }
  void Double(const char *name, double &v, double) override {
    QString text;
    if (!scalar(name, text))
      return;
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok); // C locale: "." separator
    // Text that is no number keeps the value (a zoom of 0 would be unusable).
    if (ok)
      v = parsed;
  }
  void List(const char *name, QStringList &v) override {
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return;
    // Count is clamped to 0..kMaxListCount, then cut to one past the highest index present below
    // it. For example, Count 5 with l0, l2 and l7 gives three items, the middle one empty.
    bool ok = false;
    int count = QString::fromUtf8(AttributeCI(e, "Count").value()).trimmed().toInt(&ok);
    if (!ok || count < 0)
      count = 0;
    count = std::min(count, kMaxListCount);
    // A Count larger than the lines present reads as the lines present (up to the last one).
    int present = 0;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      // Only l or L followed by digits counts; 'l+1' and 'l1x' are skipped.
      const char *n = c.name();
      if (c.type() != pugi::node_element || (n[0] != 'l' && n[0] != 'L') || n[1] < '0' ||
          n[1] > '9')
        continue;
      bool numOk = false;
      const int index = QString::fromUtf8(n + 1).toInt(&numOk, 10);
      if (numOk && index >= 0 && index < count)
        present = std::max(present, index + 1);
    }
    count = present;
    // The list is replaced only when its element exists, and a later duplicate index overwrites an
    // earlier one.
    v.clear();
    for (int i = 0; i < count; ++i)
      v << QString();
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element)
        continue;
      const char *n = c.name();
      if (n[0] != 'l' && n[0] != 'L')
        continue;
      bool numOk = false;
      const int index = QString::fromUtf8(n + 1).toInt(&numOk, 10);
      if (numOk && n[1] >= '0' && n[1] <= '9' && index >= 0 && index < count)
        v[index] = ElementText(c);
    }
  }
  // A missing object element leaves all its settings as they were; nested objects use the same
  // attribute or element form as the outer one.
  void Object(const char *name, TConfigObject &o) override {
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return;
    ReadVisitor inner(e, attrForm_, errors_, o);
    o.Describe(inner);
  }
  void Secret(const char *, QString &) override {}

private:
  // The text of a scalar setting; false when its element (or attribute) is missing, which keeps
  // the current value.
  bool scalar(const char *name, QString &text) {
    if (attrForm_) {
      pugi::xml_attribute a = AttributeCI(element_, name);
      if (!a)
        return false;
      text = QString::fromUtf8(a.value());
      return true;
    }
    pugi::xml_node e = ChildElementCI(element_, name);
    if (!e)
      return false;
    text = ElementText(e);
    return true;
  }

  pugi::xml_node element_;
  bool attrForm_;
  QStringList &errors_;
  TConfigObject &object_;
};

} // namespace

QByteArray WriteConfigXml(TConfigObject &tree, const char *treeName) {
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("data");
  data.append_attribute("PropFormat").set_value("node");
  // The root is data with PropFormat node, so ReadConfigXml reads element form back; serialization
  // sets byteOrderMarks and omits the declaration.
  WriteVisitor writer(data.append_child(treeName), tree);
  tree.Describe(writer);
  Xml::SerializeOptions options;
  options.byteOrderMarks = 1;
  options.declaration = false;
  return Xml::Serialize(doc, options);
}

QStringList ReadConfigXml(const QByteArray &bytes, const char *treeName, TConfigObject &tree) {
  QStringList errors;
  pugi::xml_document doc;
  // A damaged document keeps what was parsed before the fault.
  doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions, pugi::encoding_auto);
  pugi::xml_node root = doc.document_element();
  if (!root)
    return errors;
  const QString format = QString::fromUtf8(AttributeCI(root, "PropFormat").value());
  bool attrForm = false;
  // PropFormat auto is refused with one message and nothing is read. Any other value but attr, a
  // missing attribute included, means element form.
  if (format.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
    errors << QStringLiteral("Auto PropFormat not allowed here.");
    return errors;
  }
  if (format.compare(QLatin1String("attr"), Qt::CaseInsensitive) == 0)
    attrForm = true;
  // The root's own name is not checked; only the element below it must match treeName, ignoring
  // ASCII case.
  pugi::xml_node element = ChildElementCI(root, treeName);
  if (!element)
    return errors;
  ReadVisitor reader(element, attrForm, errors, tree);
  tree.Describe(reader);
  return errors;
}

bool IsWellFormedXml(const QByteArray &bytes) {
  pugi::xml_document doc;
  return bool(doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions,
                              pugi::encoding_auto));
}

} // namespace Mavorin::Shared
