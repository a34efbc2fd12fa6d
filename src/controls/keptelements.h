#pragma once
// The elements of a view's or a container's Controls that the reader did not turn into controls:
// Control elements it could not read (a role this program does not know, a refused name, nesting
// beyond the bound, no valid role, a non-visual control inside a container) and elements of other
// names (a later version's). Each is kept as it was read, with its place among its element
// siblings, and written back there, so saving never drops what it could not read. The designer
// does not show them and they take no name.
#include "shared/xmlcodec.h"

#include <QStringList>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

class TKeptElements {
public:
  // Keeps a copy of `element`, which stood at `position` (0-based) among its element siblings.
  // Elements are kept in reading order.
  void Keep(const pugi::xml_node &element, int position);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  // Puts the kept elements back among the element children of `controls` (the controls already
  // written, in order): each at its position, or last when the list has become shorter.
  void WriteInto(pugi::xml_node controls) const;
  void Clear();

private:
  std::unique_ptr<pugi::xml_document> doc_; // made with the first kept element
  std::vector<std::pair<int, pugi::xml_node>> entries_;
};

// The children of one element (the root of a file, App, one of App's groups or list entries,
// View, a control's element or one of its translations) that its reader did not read: values a
// later version writes. Each is kept as it was read, with the siblings that stood before it, and
// written back after the nearest of them that the writer wrote again (first, when none was), so
// a project from a later version survives a save here.
// A name the writer writes itself is never written back from a kept copy.
class TUnknownElements {
public:
  TUnknownElements() = default;
  TUnknownElements(const TUnknownElements &other) { *this = other; }
  TUnknownElements &operator=(const TUnknownElements &other);
  TUnknownElements(TUnknownElements &&) = default;
  TUnknownElements &operator=(TUnknownElements &&) = default;

  // Keeps the element children of `element` that `recorder` saw no lookup for, except those
  // named in `known` (elements read elsewhere or written by this program only). Returns how many
  // it keeps; what was kept before is dropped.
  int KeepUnread(const pugi::xml_node &element, const Shared::Xml::TLookupRecorder &recorder,
                 const QStringList &known = {});
  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  // The kept elements' names, in reading order.
  QStringList Names() const;
  // Puts the kept elements back among the children of `element`, which the writer has filled.
  void WriteInto(pugi::xml_node element) const;
  void Clear();

private:
  // The element children of the element read, in order: the ones the reader knew by name and
  // occurrence (to find the writer's element of that name again), the kept ones by index.
  struct TSibling {
    std::string Name;
    int Occurrence; // among the like-named children before it (0 = the first)
    int Kept;       // the index of a kept element, or -1
  };
  struct TEntry {
    pugi::xml_node Element;
    int Position; // in siblings_
  };
  std::unique_ptr<pugi::xml_document> doc_; // made with the first kept element
  std::vector<TSibling> siblings_;
  std::vector<TEntry> entries_;
};

// Runs `read`, which reads `element`, and keeps in `unknown` the children of `element` it did not
// look up. Returns how many it keeps.
template <class Read>
int KeepUnreadOf(const pugi::xml_node &element, TUnknownElements &unknown, Read read) {
  const Shared::Xml::TLookupRecorder recorder({element});
  read();
  return unknown.KeepUnread(element, recorder);
}

// Line of the messages shown on load: "<count> element(s) this version does not know (<names>)".
QString UnknownElementsText(int count, const QStringList &names);

} // namespace Mavorin::Designtime
