// Load benchmark driver (run by hand through bench/load_app.py; not a test): reads a project with
// TAppData alone, without any window, and prints the time of each load in milliseconds.
//
//     mavorin_bench_load PROJECT.mvr [REPEAT] [SAVE_FOLDER]
//
// With SAVE_FOLDER the last loaded app is saved there (every view written), so that the output of
// two builds can be compared byte for byte.
#include "project/appdata.h"
#include "project/viewdesigner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <memory>

using namespace Mavorin::Designtime;

int main(int argc, char **argv) {
  QCoreApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: mavorin_bench_load PROJECT.mvr [REPEAT] [SAVE_FOLDER]\n");
    return 2;
  }
  const QString project = QFileInfo(args[1]).absoluteFilePath();
  const int repeat = args.size() > 2 ? args[2].toInt() : 1;
  const QString saveFolder = args.size() > 3 ? args[3] : QString();
  for (int run = 0; run < repeat; ++run) {
    TSilentAppHost host;
    auto app = std::make_unique<TAppData>(&host);
    QElapsedTimer timer;
    timer.start();
    if (!app->LoadFromFile(project)) {
      std::fprintf(stderr, "load failed: %s\n", qPrintable(host.Errors.join('\n')));
      return 1;
    }
    const qint64 ms = timer.elapsed();
    size_t controls = 0;
    for (const auto &view : app->ViewsList)
      controls += view->Controls().size();
    std::printf("%lld ms, %zu views, %zu top-level controls, %lld problems\n", (long long)ms,
                app->ViewsList.size(), controls, (long long)host.Problems.size());
    if (run == repeat - 1 && !saveFolder.isEmpty()) {
      QDir().mkpath(saveFolder);
      for (const auto &view : app->ViewsList)
        view->SetIsModified(true);
      // The save folder is the driver's own: an earlier run's files there are written over.
      host.WriteOverAnswers = {true};
      if (!app->SaveToFile(QDir(saveFolder).filePath(QFileInfo(project).fileName()))) {
        std::fprintf(stderr, "not saved\n");
        return 1;
      }
    }
  }
  return 0;
}
