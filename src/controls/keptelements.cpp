#include "controls/keptelements.h"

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

} // namespace Mavorin::Designtime
