/*
 * Asks one document's unsaved-changes question and maps the dialog result to a TSaveAnswer, saving
 * on Yes.
 */
#include "designer/documents/document.h"

#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

using Mavorin::Shared::Tr;

namespace Mavorin::Designtime {

TSaveAnswer AskToSaveChanges(const QString &caption, int buttons,
                             const std::function<bool()> &save) {
  const int answer =
      Show(mvr::format(Tr("%s is modified. Do you want to save the changes?"), caption),
           TMsgDlgType::mtWarning, buttons, mbCancel);
  if (answer == mrYes) {
    bool saved = false;
    // A throw or a false return from save both yield Stop.
    const bool ok = guarded([&] { saved = save(); });
    return ok && saved ? TSaveAnswer::Saved : TSaveAnswer::Stop;
  }
  if (answer == mrNoToAll)
    return TSaveAnswer::NoToAll;
  // Any other result, Cancel included, is Stop.
  return answer == mrNo ? TSaveAnswer::No : TSaveAnswer::Stop;
}

} // namespace Mavorin::Designtime
