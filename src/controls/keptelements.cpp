#include "controls/keptelements.h"

#include "shared/format.h"
#include "shared/i18n.h"

#include <algorithm>
#include <map>
#include <set>

namespace Mavorin::Designtime {

void TKeptElements::Keep(const pugi::xml_node &element, int position) {
  if (!doc_)
    doc_ = std::make_unique<pugi::xml_document>();
  entries_.emplace_back(position, doc_->append_copy(element));
}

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
      ++index;
    } else {
      controls.append_copy(element);
    }
  }
}

void TKeptElements::Clear() {
  entries_.clear();
  doc_.reset();
}

TUnknownElements &TUnknownElements::operator=(const TUnknownElements &other) {
  if (this == &other)
    return *this;
  Clear();
  siblings_ = other.siblings_;
  if (other.doc_) {
    doc_ = std::make_unique<pugi::xml_document>();
    for (const TEntry &entry : other.entries_)
      entries_.push_back({doc_->append_copy(entry.Element), entry.Position});
  }
  return *this;
}

int TUnknownElements::KeepUnread(const pugi::xml_node &element,
                                 const Shared::Xml::TLookupRecorder &recorder,
                                 const QStringList &known) {
  Clear();
  const std::vector<pugi::xml_node> unread = recorder.NotLookedUp(element);
  std::vector<pugi::xml_node> kept;
  for (const pugi::xml_node &n : unread)
    if (!known.contains(QString::fromUtf8(n.name())))
      kept.push_back(n);
  if (kept.empty())
    return 0;
  // A second element of a name the reader read is no later version's: the writer writes one.
  std::set<std::string> read;
  size_t u = 0;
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
  if (kept.empty())
    return 0;
  doc_ = std::make_unique<pugi::xml_document>();
  std::map<std::string, int> occurrences;
  size_t next = 0;
  for (pugi::xml_node n = element.first_child(); n && next < kept.size(); n = n.next_sibling()) {
    if (n.type() != pugi::node_element)
      continue;
    const int position = static_cast<int>(siblings_.size());
    if (n == kept[next]) {
      siblings_.push_back({std::string(), 0, static_cast<int>(entries_.size())});
      entries_.push_back({doc_->append_copy(n), position});
      ++next;
    } else {
      const std::string name = n.name();
      siblings_.push_back({name, occurrences[name]++, -1});
    }
  }
  return Count();
}

QStringList TUnknownElements::Names() const {
  QStringList names;
  for (const TEntry &entry : entries_)
    names.append(QString::fromUtf8(entry.Element.name()));
  return names;
}

void TUnknownElements::WriteInto(pugi::xml_node element) const {
  if (entries_.empty() || !element)
    return;
  // The writer's own elements by name, in order, before any kept one is put back.
  std::map<std::string, std::vector<pugi::xml_node>> written;
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element)
      written[n.name()].push_back(n);
  // The writer's element of that name at that occurrence; none when it wrote fewer.
  const auto writerElement = [&](const TSibling &sibling) {
    const auto found = written.find(sibling.Name);
    if (found == written.end() || sibling.Occurrence >= int(found->second.size()))
      return pugi::xml_node();
    return found->second[sibling.Occurrence];
  };
  // Per kept element, what the next one goes after: itself once placed, or, when it was not
  // written, what it would have gone after (a null node: the start).
  std::vector<pugi::xml_node> after(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry &entry = entries_[i];
    pugi::xml_node anchor;
    for (int q = entry.Position - 1; q >= 0; --q) {
      const TSibling &sibling = siblings_[q];
      anchor = sibling.Kept >= 0 ? after[sibling.Kept] : writerElement(sibling);
      if (anchor || sibling.Kept >= 0)
        break;
    }
    if (written.count(entry.Element.name())) {
      after[i] = anchor; // the writer's own name: never written from the kept copy
      continue;
    }
    after[i] = anchor ? element.insert_copy_after(entry.Element, anchor)
                      : element.prepend_copy(entry.Element);
  }
}

void TUnknownElements::Clear() {
  entries_.clear();
  siblings_.clear();
  doc_.reset();
}

QString UnknownElementsText(int count, const QStringList &names) {
  // The first few names tell what it is about; a file with thousands would flood the panel.
  constexpr int kShown = 5;
  QStringList distinct;
  bool more = false;
  for (const QString &name : names) {
    if (distinct.contains(name))
      continue;
    if (distinct.size() == kShown) {
      more = true;
      break;
    }
    distinct.append(name);
  }
  QString list = distinct.join(QStringLiteral(", "));
  if (more)
    list += QStringLiteral(", ...");
  return count == 1
             ? mvr::format(Shared::Tr("one element this version does not know (%s)"), list)
             : mvr::format(Shared::Tr("%d elements this version does not know (%s)"), count, list);
}

} // namespace Mavorin::Designtime
