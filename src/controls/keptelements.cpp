/*
 * Keeps the XML that a reader did not turn into data, so that a save can write it back.
 * TKeptElements copies whole elements into a private document along with their position among
 * element siblings, and WriteInto reinserts them in one walk. TUnknownElements::KeepUnread asks a
 * TLookupRecorder what was never looked up and records every child's key and occurrence in
 * TSibling lists. PlaceKept later uses those lists to anchor each kept copy after the writer's
 * matching node. TOuterNodes does the same for comments and instructions around the root, and
 * UnknownElementsText turns the collected names into one load message.
 */
#include "controls/keptelements.h"

#include "shared/format.h"
#include "shared/i18n.h"

#include <algorithm>
#include <map>
#include <set>

namespace Mavorin::Designtime {

void TKeptElements::Keep(const pugi::xml_node &element, int position) {
  // The document is made only on the first Keep; each entry holds a node owned by doc_, so it
  // stays usable after the source document is gone.
  if (!doc_)
    doc_ = std::make_unique<pugi::xml_document>();
  entries_.emplace_back(position, doc_->append_copy(element));
}

// Example: the written controls are A B C and the entries sit at positions 1 and 3. The first
// entry stops at B (index 1) and goes before it. The second advances to C (index 3) and goes
// before it, giving A K1 B K2 C.
void TKeptElements::WriteInto(pugi::xml_node controls) const {
  // Positions grow in reading order: one walk along the list puts every element back.
  const auto nextElement = [](pugi::xml_node n) {
    while (n && n.type() != pugi::node_element)
      n = n.next_sibling();
    return n;
  };
  pugi::xml_node at = nextElement(controls.first_child());
  int index = 0; // of `at`
  for (const auto &[position, element] : entries_) {
    for (; at && index < position; ++index)
      at = nextElement(at.next_sibling());
    if (at) {
      controls.insert_copy_before(element, at);
      // The inserted copy now holds `position`, so `at` has moved one place up and the count
      // follows it.
      ++index;
    } else {
      // The written list is shorter than the position, so this entry and every later one are
      // appended in reading order.
      controls.append_copy(element);
    }
  }
}

void TKeptElements::Clear() {
  entries_.clear();
  doc_.reset();
}

namespace {

// Blank text is layout: the writer lays it out afresh.
bool IsBlankText(const pugi::xml_node &n) {
  // Only PCDATA counts as layout; a CDATA section of blanks is kept as a value.
  if (n.type() != pugi::node_pcdata)
    return false;
  for (const char *c = n.value(); *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
      return false;
  return true;
}

bool IsCommentOrInstruction(const pugi::xml_node &n) {
  return n.type() == pugi::node_comment || n.type() == pugi::node_pi;
}

// How a child is found again among the writer's: an element by its name, a value by its kind.
std::string KeyOf(const pugi::xml_node &n) {
  switch (n.type()) {
  case pugi::node_element: return n.name();
  case pugi::node_pcdata: return "#text";
  case pugi::node_cdata: return "#cdata";
  // Comments, instructions and any other node kinds share the empty key.
  default: return std::string();
  }
}

// How the load message names a processing instruction: "<?name?>".
QString InstructionName(const char *name) {
  return QStringLiteral("<?%1?>").arg(QString::fromUtf8(name));
}

} // namespace

// The nodes point into other.doc_, so each one is copied into a fresh document in the same order;
// that keeps the indexes stored in siblings_ and children_ valid.
TUnknownElements &TUnknownElements::operator=(const TUnknownElements &other) {
  if (this == &other)
    return *this;
  Clear();
  siblings_ = other.siblings_;
  attributes_ = other.attributes_;
  children_ = other.children_;
  elementName_ = other.elementName_;
  names_ = other.names_;
  if (other.doc_) {
    doc_ = std::make_unique<pugi::xml_document>();
    for (const pugi::xml_node &n : other.nodes_)
      nodes_.push_back(doc_->append_copy(n));
  }
  return *this;
}

template <class Keep, class Known>
void TUnknownElements::RecordChildren(const pugi::xml_node &element,
                                      std::vector<TSibling> &siblings, Keep keep,
                                      const QString &namePrefix, Known known) {
  // Kept children are not counted, so occurrence numbers line up with the nodes the writer
  // produces.
  std::map<std::string, int> occurrences;
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    if (IsBlankText(n))
      continue;
    if (!keep(n)) {
      const std::string key = KeyOf(n);
      siblings.push_back({key, occurrences[key]++, -1});
      known(n, siblings.back());
      continue;
    }
    if (!doc_)
      doc_ = std::make_unique<pugi::xml_document>();
    // A kept record needs only its index; its key and occurrence are never consulted.
    siblings.push_back({std::string(), 0, int(nodes_.size())});
    nodes_.push_back(doc_->append_copy(n));
    // Comments are copied but given no name, which leaves them out of Count().
    if (n.type() == pugi::node_element)
      names_.append(namePrefix + QString::fromUtf8(n.name()));
    else if (n.type() == pugi::node_pi)
      names_.append(namePrefix + InstructionName(n.name()));
  }
}

int TUnknownElements::KeepUnread(const pugi::xml_node &element,
                                 const Shared::Xml::TLookupRecorder &recorder,
                                 const QStringList &known) {
  Clear();
  elementName_ = QString::fromUtf8(element.name());
  const std::vector<pugi::xml_node> unread = recorder.NotLookedUp(element);
  std::vector<pugi::xml_node> kept;
  for (const pugi::xml_node &n : unread)
    if (!known.contains(QString::fromUtf8(n.name())))
      kept.push_back(n);
  // A second element of a name the reader read is no later version's: the writer writes one.
  if (!kept.empty()) {
    std::set<std::string> read;
    size_t u = 0;
    // The walk steps through `unread` in step with the children, so it expects that list in
    // document order.
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element)
        continue;
      if (u < unread.size() && n == unread[u])
        ++u;
      else
        read.insert(n.name());
    }
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&read](const pugi::xml_node &n) { return read.count(n.name()) > 0; }),
               kept.end());
  }
  // Kept only when the recorder saw no read and "@name" is not in knownNames; children pass an
  // empty list.
  const auto unreadAttributes = [&](const pugi::xml_node &e, const QStringList &knownNames) {
    std::vector<TAttribute> attributes;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
      if (!recorder.AttributeRead(e, a.name()) &&
          !knownNames.contains(QLatin1Char('@') + QString::fromUtf8(a.name())))
        attributes.push_back({a.name(), a.value()});
    return attributes;
  };

  attributes_ = unreadAttributes(element, known);
  for (const TAttribute &a : attributes_)
    names_.append(QLatin1Char('@') + QString::fromUtf8(a.Name.c_str()));

  const std::set<pugi::xml_node> keptElements(kept.begin(), kept.end());
  const auto keepHere = [&keptElements](const pugi::xml_node &n) {
    return IsCommentOrInstruction(n) || keptElements.count(n) > 0;
  };
  // The children in order, the kept ones copied; of each child the reader walked, its unread
  // attributes and what stands in it besides values.
  RecordChildren(element, siblings_, keepHere, QString(),
                 [&](const pugi::xml_node &n, const TSibling &sibling) {
                   // Elements the reader never walked get no child record, even when they hold
                   // comments.
                   if (n.type() != pugi::node_element || !recorder.Walked(n))
                     return;
                   TChild child{sibling.Key, sibling.Occurrence, unreadAttributes(n, {}), {}};
                   const QString name = QString::fromUtf8(n.name());
                   for (const TAttribute &a : child.Attributes)
                     names_.append(name + QLatin1Char('@') + QString::fromUtf8(a.Name.c_str()));
                   // This descends only one level and keeps only comments and instructions there,
                   // named under "Width/" for example.
                   if (std::any_of(n.begin(), n.end(), IsCommentOrInstruction))
                     RecordChildren(n, child.Siblings, IsCommentOrInstruction,
                                    name + QLatin1Char('/'),
                                    [](const pugi::xml_node &, const TSibling &) {});
                   // A child record is stored only when it carries something to put back.
                   if (!child.Attributes.empty() || !child.Siblings.empty())
                     children_.push_back(std::move(child));
                 });
  // Without a kept node here, the order of the children is not needed.
  if (std::none_of(siblings_.begin(), siblings_.end(),
                   [](const TSibling &sibling) { return sibling.Kept >= 0; }))
    siblings_ = std::vector<TSibling>();
  return Count();
}

// Example: elementName_ "App", names "@Rev" and "Later". An empty path gives "App@Rev" and
// "Later"; path "Root/App" gives "Root/App@Rev" and "Root/App/Later". "Width@Unit" does not start
// with '@', so it is joined with '/'.
QStringList TUnknownElements::Names(const QString &path) const {
  QStringList names;
  for (const QString &name : names_) {
    if (name.startsWith(QLatin1Char('@')))
      names.append((path.isEmpty() ? elementName_ : path) + name);
    else
      names.append(path.isEmpty() ? name : path + QLatin1Char('/') + name);
  }
  return names;
}

void TUnknownElements::PlaceKept(pugi::xml_node element,
                                 const std::vector<TSibling> &siblings) const {
  // The writer's own nodes by key, in order, before any kept one is put back.
  std::map<std::string, std::vector<pugi::xml_node>> written;
  // Collected before any insertion, so the copies placed below never shift the occurrence numbers.
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
    if (!IsBlankText(n) && !IsCommentOrInstruction(n))
      written[KeyOf(n)].push_back(n);
  // The writer's node of that key at that occurrence; none when it wrote fewer.
  const auto writerNode = [&](const TSibling &sibling) {
    const auto found = written.find(sibling.Key);
    if (found == written.end() || sibling.Occurrence >= int(found->second.size()))
      return pugi::xml_node();
    return found->second[sibling.Occurrence];
  };
  // Per kept node, what the next one goes after: itself once placed, or, when it was not
  // written, what it would have gone after (a null node: the start).
  std::map<int, pugi::xml_node> after;
  for (size_t i = 0; i < siblings.size(); ++i) {
    const int kept = siblings[i].Kept;
    if (kept < 0)
      continue;
    pugi::xml_node anchor;
    // Scans backwards. A kept sibling supplies its recorded anchor and stops the scan even when
    // that anchor is null, meaning the start. A known sibling the writer did not write again lets
    // the scan go further back.
    for (size_t q = i; q-- > 0;) {
      const TSibling &sibling = siblings[q];
      anchor = sibling.Kept >= 0 ? after[sibling.Kept] : writerNode(sibling);
      if (anchor || sibling.Kept >= 0)
        break;
    }
    // Example: with siblings Width, a kept <?pi?>, then Height, the instruction goes after the
    // writer's Width; if Width was not written, it is prepended.
    const pugi::xml_node node = nodes_[kept];
    if (node.type() == pugi::node_element && written.count(node.name())) {
      after[kept] = anchor; // the writer's own name: never written from the kept copy
      continue;
    }
    // The inserted copy becomes the anchor for the next kept node, so consecutive kept nodes keep
    // their order.
    after[kept] = anchor ? element.insert_copy_after(node, anchor) : element.prepend_copy(node);
  }
}

void TUnknownElements::WriteInto(pugi::xml_node element) const {
  if (IsEmpty() || !element)
    return;
  const auto addAttributes = [](pugi::xml_node e, const std::vector<TAttribute> &attributes) {
    for (const TAttribute &a : attributes)
      if (!e.attribute(a.Name.c_str()))
        e.append_attribute(a.Name.c_str()).set_value(a.Value.c_str());
  };
  addAttributes(element, attributes_);
  // The writer's own children by name, before a kept one is put back.
  std::map<std::string, std::vector<pugi::xml_node>> written;
  // Collected before PlaceKept adds kept copies, so occurrences count only the writer's own
  // elements.
  if (!children_.empty())
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element)
        written[n.name()].push_back(n);
  PlaceKept(element, siblings_);
  for (const TChild &child : children_) {
    const auto found = written.find(child.Name);
    if (found == written.end() || child.Occurrence >= int(found->second.size()))
      continue; // not written again: its value went back to the default
    const pugi::xml_node e = found->second[child.Occurrence];
    addAttributes(e, child.Attributes);
    PlaceKept(e, child.Siblings);
  }
}

void TUnknownElements::Clear() {
  nodes_.clear();
  siblings_.clear();
  attributes_.clear();
  children_.clear();
  names_.clear();
  doc_.reset();
}

int TOuterNodes::Keep(const pugi::xml_document &doc) {
  Clear();
  // Becomes true at the first element, so comments and instructions after the root are marked for
  // the far side.
  bool afterRoot = false;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element)
      afterRoot = true;
    else if (IsCommentOrInstruction(n))
      nodes_.push_back({n.type(), n.name(), n.value(), afterRoot});
  }
  return Count();
}

int TOuterNodes::Count() const {
  return int(std::count_if(nodes_.begin(), nodes_.end(),
                           [](const TNode &n) { return n.Type == pugi::node_pi; }));
}

QStringList TOuterNodes::Names(bool afterRoot) const {
  QStringList names;
  for (const TNode &n : nodes_)
    if (n.Type == pugi::node_pi && n.AfterRoot == afterRoot)
      names.append(InstructionName(n.Name.c_str()));
  return names;
}

void TOuterNodes::WriteInto(pugi::xml_document &doc) const {
  const pugi::xml_node root = doc.document_element();
  for (const TNode &n : nodes_) {
    // Each node before the root is inserted directly before it, which keeps their reading order.
    // Without a root element, everything is appended.
    pugi::xml_node written = !n.AfterRoot && root ? doc.insert_child_before(n.Type, root)
                                                  : doc.append_child(n.Type);
    if (n.Type == pugi::node_pi)
      written.set_name(n.Name.c_str());
    // For a comment the value is its text; for an instruction it is the part after the name.
    written.set_value(n.Value.c_str());
  }
}

QString UnknownElementsText(const QStringList &names) {
  // The first few names tell what it is about; a file with thousands would flood the panel.
  constexpr int kShown = 5;
  QStringList distinct;
  bool more = false;
  // What the names are: elements, attributes ("App@Rev") or processing instructions ("<?pi?>").
  enum { kElements = 1, kAttributes = 2, kInstructions = 4 };
  // A bitmask of kinds. Names "Later" and "App@Rev" give 3, which matches no single kind and falls
  // to the mixed line. An empty list leaves 0 and gives the mixed line with count 0.
  int kinds = 0;
  for (const QString &name : names) {
    kinds |= name.endsWith(QLatin1String("?>")) ? kInstructions
             : name.contains(QLatin1Char('@')) ? kAttributes
                                               : kElements;
    // Kinds are still collected after the list is full, so a sixth name of another kind still
    // changes the message.
    if (distinct.contains(name) || more)
      continue;
    if (distinct.size() == kShown) {
      more = true;
      continue;
    }
    distinct.append(name);
  }
  QString list = distinct.join(QStringLiteral(", "));
  if (more)
    list += QStringLiteral(", ...");
  // The count covers every name, duplicates included, while the list shows at most five distinct
  // ones followed by ", ...".
  const int count = int(names.size());
  switch (kinds) {
  case kElements:
    return count == 1
               ? mvr::format(Shared::Tr("one element this version does not know (%s)"), list)
               : mvr::format(Shared::Tr("%d elements this version does not know (%s)"), count,
                             list);
  case kAttributes:
    return count == 1
               ? mvr::format(Shared::Tr("one attribute this version does not know (%s)"), list)
               : mvr::format(Shared::Tr("%d attributes this version does not know (%s)"), count,
                             list);
  case kInstructions:
    return count == 1
               ? mvr::format(Shared::Tr("one processing instruction this version does not know "
                                        "(%s)"),
                             list)
               : mvr::format(Shared::Tr("%d processing instructions this version does not know "
                                        "(%s)"),
                             count, list);
  default:
    return mvr::format(Shared::Tr("%d elements, attributes or processing instructions this "
                                  "version does not know (%s)"),
                       count, list);
  }
}

} // namespace Mavorin::Designtime
