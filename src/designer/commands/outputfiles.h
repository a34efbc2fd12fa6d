#pragma once
// Whether the current app's compiled files exist, for the enabling rules of Run, Open app.js and
// the compiled style sheets. The disk is asked once for an app's output folder and again after
// Refresh (a compile ended), never on each update of the rules.
namespace Mavorin::Designtime {

class TAppOutputFiles {
public:
  enum TFile { Index, AppJs, FixedCss, ScaledCss, SharedCss, Count };
  // The file of the current app exists (false without a current app or before its first save).
  static bool Exists(TFile file);
  // Looks again at the next question (after a compile wrote or removed the files).
  static void Refresh();
};

} // namespace Mavorin::Designtime
