#include "controls/keptelements.h"

#include "shared/format.h"
#include "shared/i18n.h"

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
  pugi::xml_node at = controls.child("Control");
  int index = 0; // of `at`
  for (const auto &[position, element] : entries_) {
    for (; at && index < position; ++index)
      at = at.next_sibling("Control");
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
  doc_ = std::make_unique<pugi::xml_document>();
  // One walk along the children: the siblings seen so far, each with its occurrence or its index
  // among the kept ones.
  std::vector<TBefore> seen;
  std::map<std::string, int> occurrences;
  size_t next = 0;
  for (pugi::xml_node n = element.first_child(); n && next < kept.size(); n = n.next_sibling()) {
    if (n.type() != pugi::node_element)
      continue;
    const std::string name = n.name();
    if (n == kept[next]) {
      TEntry entry{doc_->append_copy(n), {seen.rbegin(), seen.rend()}};
      seen.push_back({name, 0, static_cast<int>(entries_.size())});
      entries_.push_back(std::move(entry));
      ++next;
    } else {
      seen.push_back({name, occurrences[name]++, -1});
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
  std::set<std::string> written;
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element)
      written.insert(n.name());
  std::vector<pugi::xml_node> placed(entries_.size());
  std::set<pugi::xml_node_struct *> placedSet;
  // The writer's own element of that name at that occurrence (the last one when fewer).
  const auto writerElement = [&](const TBefore &before) {
    pugi::xml_node last;
    int occurrence = 0;
    for (pugi::xml_node n = element.child(before.Name.c_str()); n;
         n = n.next_sibling(before.Name.c_str())) {
      if (placedSet.count(n.internal_object()))
        continue;
      last = n;
      if (occurrence++ == before.Occurrence)
        break;
    }
    return last;
  };
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry &entry = entries_[i];
    if (written.count(entry.Element.name()))
      continue;
    pugi::xml_node anchor;
    for (const TBefore &before : entry.Before) {
      anchor = before.Kept >= 0 ? placed[before.Kept] : writerElement(before);
      if (anchor)
        break;
    }
    placed[i] = anchor ? element.insert_copy_after(entry.Element, anchor)
                       : element.prepend_copy(entry.Element);
    placedSet.insert(placed[i].internal_object());
  }
}

void TUnknownElements::Clear() {
  entries_.clear();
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
