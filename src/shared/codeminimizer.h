#pragma once
// Minifies one generated JavaScript or CSS file with the minimizer archive of the program folder:
// java -jar <archive> <file> -o <new file>, run as a program with an argument list (a file name is
// never read by a shell), with a UTF-8 locale (JavaEnvironment). The tool writes a new file beside
// the file (a temporary name, IsTemporaryFileName) which replaces the file only once the tool has
// ended well, in the caller's process: callers hold the output folder's lock, so whatever a tool
// left running after its caller died writes goes to a file nobody reads, never into the output of
// a later compile. The tool and whatever it starts (a `java` that is a script runs the real one
// as its child) end with its caller's wait (GetDosOutput).
#include <QString>

namespace Mavorin::Shared {

// The tool's result for one file, kept beside it under a temporary name until Commit puts it in
// the file's place: a caller that minimizes several files changes none of them until all are
// done. A result that is not committed goes with the object.
class TMinimizedFile {
public:
  // Runs the tool on `path` (the file is not changed).
  explicit TMinimizedFile(const QString &path);
  ~TMinimizedFile();
  TMinimizedFile(const TMinimizedFile &) = delete;
  TMinimizedFile &operator=(const TMinimizedFile &) = delete;

  const QString &Path() const { return path_; }
  // The empty text when the tool ended well; otherwise its report, as MinimizeFile gives it.
  const QString &Report() const { return report_; }
  // Puts the result in the file's place, with the file's permission bits (a tool that ended well
  // without writing anything leaves the file as it was); the empty text, or why not.
  QString Commit();

private:
  QString path_;
  QString result_;
  QString report_;
};

class TCodeMinimizer {
public:
  // The empty text on success; otherwise the error report: the tool's own output (less the Java
  // stack trace it prints after its own report), or why it could not run (java missing, a
  // non-zero exit, a signal that ended it, no end within the time limit, this process told to
  // end meanwhile), or why its result
  // could not take the file's place, or, before the tool starts, why no file can be opened at
  // `path` (FileOpenError). On failure the file is as it was. A tool that ends well
  // without writing anything leaves the file as it was too.
  static QString MinimizeFile(const QString &path);
  // How long one run may take (5 minutes; tests shorten it).
  static void SetTimeoutMs(int ms);
};

} // namespace Mavorin::Shared
