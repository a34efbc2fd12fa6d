/*
 * Fills both texts of a TMessage from one pattern: the English as written, and its Tr()
 * translation.
 */
#include "shared/message.h"

#include "shared/translate.h"

namespace Mavorin::Shared {

void TMessage::FillPattern(const char *pattern, std::initializer_list<mvr::FormatArg> english,
                           std::initializer_list<mvr::FormatArg> translated) {
  english_ = mvr::formatList(QString::fromUtf8(pattern), english);
  // Each list holds the values in its own language, so a nested message matches its pattern's
  // language.
  translated_ = mvr::formatList(Tr(pattern), translated);
}

} // namespace Mavorin::Shared
