// Serves a folder with the IDE's preview server until its standard input closes, then stops it
// and prints how long the stop took. Used by bench/previewserver/load.py.
//   preview_serve FOLDER PORT
#include "idecore/previewserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: preview_serve FOLDER PORT\n");
    return 2;
  }
  Mavorin::IdeCore::TPreviewServer server;
  QString error;
  if (!server.Start(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toUShort(), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("listening %u\n", server.Port());
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
      app.quit();
  });
  app.exec();
  QElapsedTimer timer;
  timer.start();
  server.Stop();
  std::printf("stopped in %.1f ms\n", timer.nsecsElapsed() / 1e6);
  return 0;
}
