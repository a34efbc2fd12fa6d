#pragma once
// Minimizes the compiled code of an app in place: app.js, applangs.js, content.js, fixed.css and
// scaled.css of its output folder, in this order, each with the code minimizer. It stops at the
// first file that fails; files minimized before it are put in place. No file changes until the
// run ends, and none at all when the program is told to end meanwhile (TERM, INT, HUP). A file
// that cannot be opened (nothing there, a folder, a pipe: said as every reader says it) fails the
// run like a file the minimizer cannot process; one that holds only comments and blanks is
// skipped (the minimizer fails on a file without code).
#include <QString>
#include <QStringList>

namespace Mavorin::IdeCore {

// The five files of `outputDir` in processing order.
QStringList AppMinimizerFiles(const QString &outputDir);

struct TAppMinimizeResult {
  QString FailedFile; // the file that failed; empty when every file was minimized
  QString Output;     // the minimizer's report on that file
  bool Failed() const { return !FailedFile.isEmpty(); }
};

// True when `text` holds something besides blanks and /* */ or // comments.
bool HoldsCode(const QString &text);

// Runs the minimizer over the files of `outputDir`, holding the folder's lock as a compile does;
// a folder in use by a compile fails the run (FailedFile is then the folder) and nothing is
// touched, and so does a folder where the mark of a compile that did not end stands: what it
// left is no app to minimize (NoWholeAppText()). Blocks until done: call it off the user
// interface thread.
TAppMinimizeResult MinimizeAppOutput(const QString &outputDir);

// Why the compiled app is neither served (Run) nor rewritten (the code minimizer) while the mark
// of a compile that did not end and had no previous app stands in its output folder.
QString NoWholeAppText();

} // namespace Mavorin::IdeCore
