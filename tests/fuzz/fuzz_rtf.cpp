// The release history's RTF reader on any bytes: never a crash, and the HTML it makes closes
// every list it opens.
#include "fuzzsupport.h"
#include "idecore/rtfreader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace Mavorin::IdeCore;
  // Half the inputs start as RTF, so the reader's own path is the one mostly taken.
  QByteArray rtf = Mavorin::Fuzz::Bytes(data, size);
  if (size % 2)
    rtf.prepend("{\\rtf1 ");
  for (const TRtfParagraph &p : ReadRtf(rtf))
    if (p.Level < 0 || p.Level >= kMaxRtfListLevels)
      std::abort();
  const QString html = RtfToHtml(rtf);
  if (html.count(QLatin1String("<ul")) != html.count(QLatin1String("</ul>")) ||
      html.count(QLatin1String("<ol")) != html.count(QLatin1String("</ol>")))
    std::abort();
  RtfToPlainText(rtf);
  return 0;
}
