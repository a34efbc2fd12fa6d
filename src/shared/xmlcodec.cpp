#include "shared/xmlcodec.h"

#include "shared/format.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <vector>

namespace Mavorin::Shared::Xml {

QString Trim(const QString &s) {
  int b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20)
    ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20)
    --e;
  return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString FromUtf8(const char *s) { return QString::fromUtf8(s ? s : ""); }

namespace {
bool DeclaresDoctype(const pugi::xml_document &doc) {
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_doctype)
      return true;
  return false;
}
} // namespace

const char *ParseStatusText(pugi::xml_parse_status status) {
  switch (status) {
  case pugi::status_ok: return "No error";
  case pugi::status_file_not_found: return "File was not found";
  case pugi::status_io_error: return "Error reading from file/stream";
  case pugi::status_out_of_memory: return "Could not allocate memory";
  case pugi::status_internal_error: return "Internal error occurred";
  case pugi::status_unrecognized_tag: return "Could not determine tag type";
  case pugi::status_bad_pi: return "Error parsing document declaration/processing instruction";
  case pugi::status_bad_comment: return "Error parsing comment";
  case pugi::status_bad_cdata: return "Error parsing CDATA section";
  case pugi::status_bad_doctype: return "Error parsing document type declaration";
  case pugi::status_bad_pcdata: return "Error parsing PCDATA section";
  case pugi::status_bad_start_element: return "Error parsing start element tag";
  case pugi::status_bad_attribute: return "Error parsing element attribute";
  case pugi::status_bad_end_element: return "Error parsing end element tag";
  case pugi::status_end_element_mismatch: return "Start-end tags mismatch";
  case pugi::status_append_invalid_root:
    return "Unable to append nodes: root is not an element or document";
  case pugi::status_no_document_element: return "No document element found";
  }
  return "Internal error occurred";
}

bool ParseBytes(pugi::xml_document &doc, const QByteArray &bytes, TMessage &error,
                TParseDetail detail, TDoctype doctype) {
  // A project file starts with two byte-order marks (the file's and a U+FEFF heading the text).
  // Without a UTF-8 mark the encoding comes from the bytes: a plug-in description made elsewhere
  // may be UTF-16 or declare ISO-8859-1.
  qsizetype offset = 0;
  for (int i = 0; i < 2 && bytes.mid(offset, 3) == "\xEF\xBB\xBF"; ++i)
    offset += 3;
  unsigned int options = pugi::parse_default & ~pugi::parse_eol;
  if (detail == TParseDetail::Whole)
    options |= pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata;
  if (doctype == TDoctype::Refused)
    options |= pugi::parse_doctype;
  pugi::xml_parse_result r =
      doc.load_buffer(bytes.constData() + offset, static_cast<size_t>(bytes.size() - offset),
                      options, pugi::encoding_auto);
  if (!r) {
    error = TMessage("%s (at offset %d)", TMessage(ParseStatusText(r.status)),
                     static_cast<long long>(r.offset + offset));
    return false;
  }
  if (doctype == TDoctype::Refused && DeclaresDoctype(doc)) {
    error = TMessage("a document type declaration (DOCTYPE) is not accepted here");
    return false;
  }
  return true;
}

bool LoadFile(pugi::xml_document &doc, const QString &path, TMessage &error, TParseDetail detail,
              TDoctype doctype, TFileVersion *read) {
  // Something other than a file is named, never opened: the open of a pipe would wait until
  // someone writes it.
  QFile f(path);
  if (!OpenRegularFile(f, QIODevice::ReadOnly)) {
    const int err = errno;
    TMessage reason = FileOpenReason(path);
    if (reason.IsEmpty())
      reason = TMessage::Verbatim(QString::fromLocal8Bit(std::strerror(err)));
    error = TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path), reason);
    return false;
  }
  const TFileIdentity identity = read ? TFileIdentity::OfFile(f.handle()) : TFileIdentity();
  const QByteArray bytes = f.readAll();
  if (read)
    *read = TFileVersion::Of(bytes, identity);
  TMessage parseError;
  if (!ParseBytes(doc, bytes, parseError, detail, doctype)) {
    error = doctype == TDoctype::Refused && DeclaresDoctype(doc)
                ? TMessage("The file \"%s\" is refused: %s", QDir::toNativeSeparators(path),
                           parseError)
                : TMessage("Invalid XML in \"%s\": %s", QDir::toNativeSeparators(path),
                           parseError);
    return false;
  }
  return true;
}

bool ParseBytes(pugi::xml_document &doc, const QByteArray &bytes, QString *error,
                TParseDetail detail, TDoctype doctype) {
  TMessage why;
  const bool parsed = ParseBytes(doc, bytes, why, detail, doctype);
  if (!parsed && error)
    *error = why.English();
  return parsed;
}

bool LoadFile(pugi::xml_document &doc, const QString &path, QString *error, TParseDetail detail,
              TDoctype doctype) {
  TMessage why;
  const bool loaded = LoadFile(doc, path, why, detail, doctype);
  if (!loaded && error)
    *error = why.English();
  return loaded;
}

namespace {
thread_local TLookupRecorder *currentRecorder = nullptr;
} // namespace

TLookupRecorder::TLookupRecorder(std::vector<pugi::xml_node> watched)
    : watched_(std::move(watched)), outer_(currentRecorder) {
  for (TLookupRecorder *r = outer_; r; r = r->outer_)
    for (const pugi::xml_node &n : watched_)
      r->watchedInside_.insert(n.internal_object());
  currentRecorder = this;
}

namespace {
std::string AttributeKey(const pugi::xml_node &element, const char *name) {
  const void *address = element.internal_object();
  std::string key(reinterpret_cast<const char *>(&address), sizeof address);
  return key.append(name);
}
} // namespace

TLookupRecorder::~TLookupRecorder() {
  currentRecorder = outer_;
}

void TLookupRecorder::Record(const pugi::xml_node &found) {
  const pugi::xml_node parent = found.parent();
  for (TLookupRecorder *r = currentRecorder; r; r = r->outer_)
    for (const pugi::xml_node &watched : r->watched_)
      if (watched == parent) {
        r->found_.insert(found.internal_object());
        break;
      }
}

void TLookupRecorder::RecordAttribute(const pugi::xml_node &element, const char *name) {
  if (!currentRecorder)
    return;
  const std::string key = AttributeKey(element, name);
  for (TLookupRecorder *r = currentRecorder; r; r = r->outer_)
    r->attributesRead_.insert(key);
}

bool TLookupRecorder::AttributeRead(const pugi::xml_node &element, const char *name) const {
  const std::string key = AttributeKey(element, name);
  for (const TLookupRecorder *r = this; r; r = r->outer_)
    if (r->attributesRead_.count(key))
      return true;
  return false;
}

bool TLookupRecorder::Walked(const pugi::xml_node &child) const {
  const void *n = child.internal_object();
  if (!found_.count(n) || watchedInside_.count(n))
    return false;
  return std::none_of(watched_.begin(), watched_.end(),
                      [&child](const pugi::xml_node &w) { return w == child; });
}

std::vector<pugi::xml_node> TLookupRecorder::NotLookedUp(const pugi::xml_node &parent) const {
  std::vector<pugi::xml_node> result;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && !found_.count(n.internal_object()))
      result.push_back(n);
  return result;
}

pugi::xml_node Child(const pugi::xml_node &parent, const QString &name) {
  const pugi::xml_node found = parent.child(name.toUtf8().constData());
  if (currentRecorder && found)
    TLookupRecorder::Record(found);
  return found;
}

std::vector<pugi::xml_node> Children(const pugi::xml_node &parent, const QString &name) {
  std::vector<pugi::xml_node> found;
  const QByteArray utf8 = name.toUtf8();
  for (pugi::xml_node n : parent.children(utf8.constData())) {
    if (currentRecorder)
      TLookupRecorder::Record(n);
    found.push_back(n);
  }
  return found;
}

pugi::xml_node ChildCI(const pugi::xml_node &parent, const QString &name) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element &&
        QString::fromUtf8(n.name()).compare(name, Qt::CaseInsensitive) == 0) {
      if (currentRecorder)
        TLookupRecorder::Record(n);
      return n;
    }
  }
  return {};
}

namespace {

// Blank as the parser counts it: nothing but spaces, tabs, CRs and LFs (a parse of the values
// drops such text).
bool IsBlank(const char *s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
      return false;
  return true;
}

bool IsBlankText(const pugi::xml_node &n) {
  return n.type() == pugi::node_pcdata && IsBlank(n.value());
}

// What a parse of the values leaves out: a value reads alike from a whole parse.
bool IsOnlyInWhole(const pugi::xml_node &n) {
  return n.type() == pugi::node_comment || n.type() == pugi::node_pi || IsBlankText(n);
}

} // namespace

QString NodeText(const pugi::xml_node &element) {
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_pcdata && !IsBlank(n.value()))
      return Trim(FromUtf8(n.value()));
  return QString(QLatin1String(""));
}

QString NodeCData(const pugi::xml_node &element, const QString &def) {
  pugi::xml_node n = element.first_child();
  while (n && n.type() != pugi::node_cdata)
    n = n.next_sibling();
  if (!n)
    return def;
  QByteArray joined;
  for (; n; n = n.next_sibling()) {
    if (n.type() == pugi::node_cdata)
      joined.append(n.value());
    else if (!IsOnlyInWhole(n))
      break;
  }
  return QString::fromUtf8(joined);
}

bool ParseBool(const QString &text, bool def) {
  if (text == QLatin1String("1") || text == QLatin1String("true"))
    return true;
  if (text == QLatin1String("0") || text == QLatin1String("false"))
    return false;
  return def;
}

int ParseInt(const QString &text, int def) {
  bool ok = false;
  int v = Trim(text).toInt(&ok, 10);
  return ok ? v : def;
}

QString ReadText(const pugi::xml_node &parent, const QString &name, const QString &def) {
  pugi::xml_node e = Child(parent, name);
  return e ? NodeText(e) : def;
}

QString ReadCData(const pugi::xml_node &parent, const QString &name, const QString &def) {
  pugi::xml_node e = Child(parent, name);
  return e ? NodeCData(e, def) : def;
}

bool ReadBool(const pugi::xml_node &parent, const QString &name, bool def) {
  pugi::xml_node e = Child(parent, name);
  return e ? ParseBool(NodeText(e), def) : def;
}

int ReadInt(const pugi::xml_node &parent, const QString &name, int def) {
  pugi::xml_node e = Child(parent, name);
  return e ? ParseInt(NodeText(e), def) : def;
}

qint64 ReadInt64(const pugi::xml_node &parent, const QString &name, qint64 def) {
  pugi::xml_node e = Child(parent, name);
  if (!e)
    return def;
  bool ok = false;
  qint64 v = NodeText(e).toLongLong(&ok, 10);
  return ok ? v : def;
}

QString ReadAttr(const pugi::xml_node &node, const QString &name, const QString &def) {
  const QByteArray utf8 = name.toUtf8();
  TLookupRecorder::RecordAttribute(node, utf8.constData());
  pugi::xml_attribute a = node.attribute(utf8.constData());
  return a ? Trim(FromUtf8(a.value())) : def;
}

pugi::xml_node AddElement(pugi::xml_node parent, const QString &name) {
  return parent.append_child(name.toUtf8().constData());
}

static pugi::xml_node FindOrAdd(pugi::xml_node parent, const QString &name) {
  pugi::xml_node e = Child(parent, name);
  return e ? e : AddElement(parent, name);
}

void SetNodeText(pugi::xml_node element, const QString &value) {
  pugi::xml_node n = element.first_child();
  pugi::xml_node firstText;
  while (n) {
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_pcdata) {
      if (!firstText)
        firstText = n;
      else
        element.remove_child(n);
    }
    n = next;
  }
  if (value.isEmpty()) {
    if (firstText)
      element.remove_child(firstText);
    return;
  }
  if (!firstText)
    firstText = element.prepend_child(pugi::node_pcdata);
  firstText.set_value(value.toUtf8().constData());
}

void SetNodeCData(pugi::xml_node element, const QString &value) {
  // The new sections take the place of the first old one (after its previous sibling).
  bool hadCData = false;
  pugi::xml_node before;
  for (pugi::xml_node n = element.first_child(); n;) {
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_cdata) {
      if (!hadCData) {
        hadCData = true;
        before = n.previous_sibling();
      }
      element.remove_child(n);
    }
    n = next;
  }
  // "]]>" cannot stand inside one section: end the section after "]]" and start the next with ">".
  QByteArray bytes = value.toUtf8();
  QList<QByteArray> parts;
  qsizetype from = 0;
  for (;;) {
    qsizetype at = bytes.indexOf("]]>", from);
    if (at < 0) {
      parts.append(bytes.mid(from));
      break;
    }
    parts.append(bytes.mid(from, at + 2 - from));
    from = at + 2;
  }
  pugi::xml_node last;
  for (const QByteArray &p : parts) {
    pugi::xml_node c;
    if (last)
      c = element.insert_child_after(pugi::node_cdata, last);
    else if (hadCData && before)
      c = element.insert_child_after(pugi::node_cdata, before);
    else if (hadCData)
      c = element.prepend_child(pugi::node_cdata);
    else
      c = element.append_child(pugi::node_cdata);
    c.set_value(p.constData());
    last = c;
  }
}

pugi::xml_node SetText(pugi::xml_node parent, const QString &name, const QString &value) {
  pugi::xml_node e = FindOrAdd(parent, name);
  SetNodeText(e, value);
  return e;
}

pugi::xml_node SetCData(pugi::xml_node parent, const QString &name, const QString &value) {
  pugi::xml_node e = FindOrAdd(parent, name);
  SetNodeCData(e, value);
  return e;
}

pugi::xml_node SetBool(pugi::xml_node parent, const QString &name, bool value) {
  return SetText(parent, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

pugi::xml_node SetInt(pugi::xml_node parent, const QString &name, qint64 value) {
  return SetText(parent, name, QString::number(value));
}

void SetAttr(pugi::xml_node node, const QString &name, const QString &value) {
  QByteArray n = name.toUtf8();
  pugi::xml_attribute a = node.attribute(n.constData());
  if (!a)
    a = node.append_attribute(n.constData());
  a.set_value(value.toUtf8().constData());
}

namespace {

void escapeInto(QByteArray &out, const char *s, bool attribute) {
  for (; *s; ++s) {
    switch (*s) {
    case '&': out.append("&amp;"); break;
    case '<': out.append("&lt;"); break;
    case '>': out.append("&gt;"); break;
    case '"':
      if (attribute)
        out.append("&quot;");
      else
        out.append('"');
      break;
    // A reader turns a tab or line break written into an attribute into a blank: only a
    // character reference brings it back.
    case '\t':
      out.append(attribute ? "&#9;" : "\t");
      break;
    case '\n':
      out.append(attribute ? "&#10;" : "\n");
      break;
    case '\r':
      out.append(attribute ? "&#13;" : "\r");
      break;
    default: out.append(*s);
    }
  }
}

// Blank text with a line break beside other children: the layout of the file it was read from.
bool IsLayout(const pugi::xml_node &n) {
  return IsBlankText(n) && std::strpbrk(n.value(), "\r\n") != nullptr;
}

// A text value and a CDATA value in one element, as the writer puts them (one text node, then
// the sections, nothing else): laid out with the text trimmed on its own line, as readers trim it.
bool IsTextAndCData(const pugi::xml_node &e) {
  pugi::xml_node n = e.first_child();
  if (!n || n.type() != pugi::node_pcdata || !n.next_sibling())
    return false;
  for (n = n.next_sibling(); n; n = n.next_sibling())
    if (n.type() != pugi::node_cdata)
      return false;
  return true;
}

// An element whose text beside its other children is data, not layout: written as it stands.
bool HoldsMixedContent(const pugi::xml_node &e) {
  const pugi::xml_node first = e.first_child();
  if (!first || !first.next_sibling() || IsTextAndCData(e))
    return false;
  for (pugi::xml_node n = first; n; n = n.next_sibling())
    if (n.type() == pugi::node_pcdata && !IsLayout(n))
      return true;
  return false;
}

// Lines deeper than this start at the line's beginning. No file this system writes comes near
// it (controls nest at most kMaxControlNesting levels, two elements each); a deeper document
// read from elsewhere and written back stays linear in size instead of growing with the square
// of its depth.
constexpr int kMaxIndentedDepth = 1024;

struct Writer {
  const SerializeOptions &opt;
  QByteArray out;

  void indent(int depth) {
    if (depth <= kMaxIndentedDepth)
      out.append(QByteArray(depth * opt.indent, ' '));
  }

  void startTag(const pugi::xml_node &e) {
    out.append('<').append(e.name());
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
      out.append(' ').append(a.name()).append("=\"");
      escapeInto(out, a.value(), true);
      out.append('"');
    }
  }

  // A child other than an element, without layout.
  void leaf(const pugi::xml_node &n) {
    switch (n.type()) {
    case pugi::node_pcdata: escapeInto(out, n.value(), false); break;
    case pugi::node_cdata: out.append("<![CDATA[").append(n.value()).append("]]>"); break;
    case pugi::node_comment: out.append("<!--").append(n.value()).append("-->"); break;
    case pugi::node_pi:
      out.append("<?").append(n.name());
      if (*n.value())
        out.append(' ').append(n.value());
      out.append("?>");
      break;
    default: break;
    }
  }

  // Writes `top` and everything inside it exactly as it stands, without a character of layout.
  // Walks without recursion, as element() does.
  void verbatim(const pugi::xml_node &top) {
    std::vector<pugi::xml_node> open; // elements whose end tag is still to come
    pugi::xml_node n = top;
    for (;;) {
      if (n.type() == pugi::node_element) {
        startTag(n);
        if (n.first_child()) {
          out.append('>');
          open.push_back(n);
          n = n.first_child();
          continue;
        }
        out.append(" />");
      } else {
        leaf(n);
      }
      // The next node: a sibling, or the end tags of the elements this one closes.
      while (!open.empty() && !n.next_sibling()) {
        out.append("</").append(open.back().name()).append('>');
        n = open.back();
        open.pop_back();
        if (open.empty())
          return;
      }
      if (open.empty())
        return;
      n = n.next_sibling();
    }
  }

  // Writes the start tag; an element without content, with one text child or with mixed content
  // is written whole. True when its children are still to be written.
  bool start(const pugi::xml_node &e, int depth) {
    indent(depth);
    if (HoldsMixedContent(e)) {
      verbatim(e);
      out.append(opt.lineEnd);
      return false;
    }
    startTag(e);
    pugi::xml_node first = e.first_child();
    if (!first) {
      out.append(" />").append(opt.lineEnd);
      return false;
    }
    if (first.type() == pugi::node_pcdata && !first.next_sibling()) {
      out.append('>');
      escapeInto(out, first.value(), false);
      out.append("</").append(e.name()).append('>').append(opt.lineEnd);
      return false;
    }
    out.append('>').append(opt.lineEnd);
    return true;
  }

  // Walks without recursion: a document read from disk may nest deeper than the call stack
  // allows, and what was read is written back.
  void element(const pugi::xml_node &top, int topDepth) {
    struct TOpen {
      pugi::xml_node Element;
      pugi::xml_node Next; // the next child to write
      int Depth;
    };
    std::vector<TOpen> open;
    if (start(top, topDepth))
      open.push_back({top, top.first_child(), topDepth});
    while (!open.empty()) {
      pugi::xml_node c = open.back().Next;
      const int depth = open.back().Depth + 1;
      if (!c) {
        indent(depth - 1);
        out.append("</").append(open.back().Element.name()).append('>').append(opt.lineEnd);
        open.pop_back();
        continue;
      }
      switch (c.type()) {
      case pugi::node_cdata:
        indent(depth);
        // consecutive sections (a value split at "]]>") stay on one line
        for (;;) {
          leaf(c);
          pugi::xml_node n = c.next_sibling();
          if (!n || n.type() != pugi::node_cdata)
            break;
          c = n;
        }
        out.append(opt.lineEnd);
        break;
      case pugi::node_pcdata: {
        // Layout, laid out afresh, or the text of a text value beside a CDATA one: on its own
        // line, trimmed as readers trim it, so a load-save keeps the bytes.
        const QByteArray text = Trim(QString::fromUtf8(c.value())).toUtf8();
        if (text.isEmpty())
          break;
        indent(depth);
        escapeInto(out, text.constData(), false);
        out.append(opt.lineEnd);
        break;
      }
      case pugi::node_comment:
      case pugi::node_pi:
        indent(depth);
        leaf(c);
        out.append(opt.lineEnd);
        break;
      default:
        break;
      }
      open.back().Next = c.next_sibling();
      if (c.type() == pugi::node_element && start(c, depth))
        open.push_back({c, c.first_child(), depth});
    }
  }
};

} // namespace

QByteArray Serialize(const pugi::xml_document &doc, const SerializeOptions &options) {
  Writer w{options, {}};
  for (int i = 0; i < options.byteOrderMarks; ++i)
    w.out.append("\xEF\xBB\xBF");
  if (options.declaration)
    w.out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>").append(options.lineEnd);
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) {
      w.element(n, 0);
    } else if (n.type() == pugi::node_comment || n.type() == pugi::node_pi) {
      // Beside the root: each on its own line.
      w.leaf(n);
      w.out.append(options.lineEnd);
    }
  }
  return w.out;
}

void SaveFile(const pugi::xml_document &doc, const QString &path, const SerializeOptions &options) {
  WriteFileBytes(path, Serialize(doc, options));
}

} // namespace Mavorin::Shared::Xml
