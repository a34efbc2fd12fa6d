/*
 * Answers whether each compiled file of the current app exists, keeping one cached answer per file
 * for the last output folder asked about. Exists reads the disk for all files at once, but only
 * when the app's output folder differs from the one seen. Refresh empties the remembered folder,
 * so the next question reads the disk again, and raises the generation counter.
 */
#include "designer/commands/outputfiles.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "shared/programpaths.h"

#include <QFileInfo>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;

namespace {

struct TSeen {
  QString OutputDir; // empty: nothing seen
  bool Exists[TAppOutputFiles::Count] = {};
  quint64 Generation = 0;
} gSeen;

} // namespace

bool TAppOutputFiles::Exists(TFile file) {
  const TAppModule *app = AppsModule().CurrentApp();
  if (!app || app->FilePath.isEmpty())
    return false;
  const QString dir = app->GetOutputDir();
  if (dir != gSeen.OutputDir) {
    // The entries follow the order of TFile, so Exists[i] answers for enum value i. A new file
    // kind needs its enumerator before Count and its path function at the same place here.
    QString (*const pathOf[Count])(const QString &) = {
        &TProgramPaths::GetOutputIndex, &TProgramPaths::GetAppJSFilePath,
        &TProgramPaths::GetAppFixedCSSFilePath, &TProgramPaths::GetAppScaledCSSFilePath,
        &TProgramPaths::GetAppSharedCSSFilePath};
    for (int i = 0; i < Count; ++i)
      gSeen.Exists[i] = QFileInfo(pathOf[i](dir)).isFile();
    gSeen.OutputDir = dir;
  }
  return gSeen.Exists[file];
}

void TAppOutputFiles::Refresh() {
  gSeen.OutputDir.clear();
  ++gSeen.Generation;
}

quint64 TAppOutputFiles::Generation() {
  return gSeen.Generation;
}

} // namespace Mavorin::Designtime
