// The Mavorin IDE. Every exception is caught here: the process ends with exit code 1 after
// reporting it, and the configuration is still written back.
#include "designer/browser/browserform.h"
#include "ide/ideprogram.h"

#include <QApplication>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  // Before anything can start the browser engine.
  Mavorin::Ide::TIdeProgram::PrepareSandbox();
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  Mavorin::Designtime::TBrowserForm::RegisterPageScheme();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Mavorin"));
  QApplication::setOrganizationName(QStringLiteral("Quenlix"));
  try {
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    Mavorin::Ide::TIdeProgram program(arguments);
    const int code = program.Start();
    if (code >= 0)
      return code;
    return program.Exec();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unexpected error\n");
  }
  return 1;
}
