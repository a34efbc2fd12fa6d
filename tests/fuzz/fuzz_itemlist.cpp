// The item-list readers on any text; whatever a reader accepts must survive the writer: the
// written text reads back into the same list, and writing that again gives the same text.
#include "controls/itemlistjson.h"
#include "fuzzsupport.h"

#include <cstdlib>

using namespace Mavorin::Designtime;

namespace {

template <class Read, class Write> void RoundTrip(const QString &text, Read read, Write write) {
  try {
    const auto items = read(text);
    const QString written = write(items);
    const auto again = read(written);
    if (again != items || write(again) != written)
      std::abort();
  } catch (const EItemListJsonError &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Mavorin::Fuzz::IsolateHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(Mavorin::Fuzz::Bytes(data, size));
  RoundTrip(text, &TItemListJson::ReadSidebarItems, &TItemListJson::WriteSidebarItems);
  RoundTrip(text, &TItemListJson::ReadNavbarItems, &TItemListJson::WriteNavbarItems);
  RoundTrip(text, &TItemListJson::ReadDropdownItems, &TItemListJson::WriteDropdownItems);
  RoundTrip(text, &TItemListJson::ReadMediaSources, &TItemListJson::WriteMediaSources);
  RoundTrip(text, &TItemListJson::ReadCarouselSources, &TItemListJson::WriteCarouselSources);
  return 0;
}
