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

// What one element (the root of a file, App, one of App's groups or list entries, View, a
// control's element or one of its translations) holds that its reader did not read: values a
// later version writes. Kept are
//  - its element children that no lookup found, each as it was read;
//  - the comments and processing instructions standing directly in it;
//  - its attributes that no reader read;
//  - of each child it looked up (a value element such as Width, a section such as Controls),
//    the attributes no reader read and the comments and processing instructions in it.
// A kept node is written back after the nearest node that stood before it and that the writer
// wrote again (first, when none was): an element found again by name and occurrence, a text or
// CDATA value by its occurrence. Kept attributes follow the writer's own ones in reading order.
// Neither an element name nor an attribute the writer writes itself is ever written back from a
// kept copy, so a project from a later version survives a save here.
class TUnknownElements {
public:
  TUnknownElements() = default;
  TUnknownElements(const TUnknownElements &other) { *this = other; }
  TUnknownElements &operator=(const TUnknownElements &other);
  TUnknownElements(TUnknownElements &&) = default;
  TUnknownElements &operator=(TUnknownElements &&) = default;

  // Keeps what `element` holds that `recorder` saw no lookup for, except the element children
  // named in `known` (elements read elsewhere or written by this program only) and the
  // attributes named there with a leading "@". Returns Count(); what was kept before is dropped.
  int KeepUnread(const pugi::xml_node &element, const Shared::Xml::TLookupRecorder &recorder,
                 const QStringList &known = {});
  // How many elements, attributes and processing instructions are kept (comments are kept
  // silently).
  int Count() const { return int(names_.size()); }
  // Nothing kept, comments included.
  bool IsEmpty() const { return nodes_.empty() && attributes_.empty() && children_.empty(); }
  // Their names in reading order, below `path` (the element's own path; empty: the names stand
  // alone): "Later" and "<?pi?>" in the element, "@Rev" its attribute (written "App@Rev" after
  // the element's own name when `path` is empty), "Width@Unit" and "Width/<?pi?>" in a child.
  QStringList Names(const QString &path = QString()) const;
  // Puts what was kept back into `element`, which the writer has filled.
  void WriteInto(pugi::xml_node element) const;
  void Clear();

private:
  // A child of the element read, in order: a node the reader knew, by its key (an element's
  // name, "#text" or "#cdata") and occurrence among like-keyed ones (to find the writer's node
  // again), or a kept node by its index in nodes_.
  struct TSibling {
    std::string Key;
    int Occurrence; // among the like-keyed children before it (0 = the first)
    int Kept;       // the index of a kept node, or -1
  };
  struct TAttribute {
    std::string Name, Value;
  };
  // A looked-up child holding something kept.
  struct TChild {
    std::string Name;
    int Occurrence;
    std::vector<TAttribute> Attributes;
    std::vector<TSibling> Siblings; // empty when no node of it is kept
  };
  // Records the children of `element` in `siblings`, copying those `keep` selects into nodes_
  // (named after `namePrefix`) and handing the others to `known` with their record.
  template <class Keep, class Known>
  void RecordChildren(const pugi::xml_node &element, std::vector<TSibling> &siblings, Keep keep,
                      const QString &namePrefix, Known known);
  void PlaceKept(pugi::xml_node element, const std::vector<TSibling> &siblings) const;

  std::unique_ptr<pugi::xml_document> doc_; // made with the first kept node
  std::vector<pugi::xml_node> nodes_;       // the kept nodes in doc_, in reading order
  std::vector<TSibling> siblings_;          // empty when no child of the element is kept
  std::vector<TAttribute> attributes_;
  std::vector<TChild> children_;
  QString elementName_;
  QStringList names_; // relative, in reading order
};

// The comments and processing instructions of a file that stand outside its root element,
// before or after it (a later version's, or a tool's). Kept as read and written back in their
// order on their side of the writer's root; the XML declaration is not among them (the writer
// writes its own).
class TOuterNodes {
public:
  // Keeps those of `doc`. Returns Count(); what was kept before is dropped.
  int Keep(const pugi::xml_document &doc);
  // How many processing instructions are kept (comments are kept silently).
  int Count() const;
  bool IsEmpty() const { return nodes_.empty(); }
  // The names of the processing instructions ("<?pi?>") before the root or after it, in reading
  // order.
  QStringList Names(bool afterRoot) const;
  // Puts them back around the root element of `doc`, which the writer has filled.
  void WriteInto(pugi::xml_document &doc) const;
  void Clear() { nodes_.clear(); }

private:
  struct TNode {
    pugi::xml_node_type Type; // a comment or a processing instruction
    std::string Name, Value;
    bool AfterRoot;
  };
  std::vector<TNode> nodes_;
};

// Runs `read`, which reads `element`, and keeps in `unknown` the children of `element` it did not
// look up. Returns how many it keeps.
template <class Read>
int KeepUnreadOf(const pugi::xml_node &element, TUnknownElements &unknown, Read read) {
  const Shared::Xml::TLookupRecorder recorder({element});
  read();
  return unknown.KeepUnread(element, recorder);
}

// Line of the messages shown on load: "<count> element(s) this version does not know (<names>)",
// or attribute(s) or processing instruction(s), as `names` (see TUnknownElements::Names) hold.
QString UnknownElementsText(const QStringList &names);

} // namespace Mavorin::Designtime
