#pragma once
// Whether the current app's compiled files exist, for the enabling rules of Run, Open app.js and
// the compiled style sheets. The disk is asked once for an app's output folder and again after
// Refresh (a compile ended, an app's tab came forward, the program window was activated, an open
// of an output file failed), never on each update of the rules.
#include <QtGlobal>

namespace Mavorin::Designtime {

class TAppOutputFiles {
public:
  enum TFile { Index, AppJs, FixedCss, ScaledCss, SharedCss, Count };
  // The file of the current app exists (false without a current app or before its first save).
  static bool Exists(TFile file);
  // Looks again at the next question (the files may have been written or removed since).
  static void Refresh();
  // Grows with every Refresh: what a caller learnt of an output folder under an earlier count is
  // to be looked at again.
  static quint64 Generation();
};

} // namespace Mavorin::Designtime
