#pragma once
// The Control elements a view or a container holds but the reader did not turn into controls (a
// role this program does not know, a refused name, nesting beyond the bound, no valid role, a
// non-visual control inside a container). Each is kept as it was read, with its place among its
// Control siblings, and written back there, so saving never drops what it could not read. The
// designer does not show them and they take no name.
#include <memory>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

class TKeptElements {
public:
  // Keeps a copy of `element`, which stood at `position` (0-based) among its Control siblings.
  // Elements are kept in reading order.
  void Keep(const pugi::xml_node &element, int position);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  // Puts the kept elements back among the Control children of `controls` (the controls already
  // written, in order): each at its position, or last when the list has become shorter.
  void WriteInto(pugi::xml_node controls) const;
  void Clear();

private:
  std::unique_ptr<pugi::xml_document> doc_; // made with the first kept element
  std::vector<std::pair<int, pugi::xml_node>> entries_;
};

} // namespace Mavorin::Designtime
