#pragma once
// Minifies one generated JavaScript or CSS file in place with the minimizer archive of the
// program folder: java -jar <archive> <file> -o <file>, run as a program with an argument list
// (a file name is never read by a shell), with a UTF-8 locale (JavaEnvironment).
#include <QString>

namespace Mavorin::Shared {

class TCodeMinimizer {
public:
  // The empty text on success; otherwise the error report: the tool's own output (less the Java
  // stack trace it prints after its own report), or why it could not run (java missing, a
  // non-zero exit, no end within the time limit).
  static QString MinimizeFile(const QString &path);
  // How long one run may take (5 minutes; tests shorten it).
  static void SetTimeoutMs(int ms);
};

} // namespace Mavorin::Shared
