#pragma once
// Operating-system services: file dates and sizes, folder listing, copies that keep file times,
// processes (always a program and an argument list, never a shell string) and special folders.
// Failures are reported by result values (false, -1, an error text), never by dialogs.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace Mavorin::Shared {

struct TProcessResult {
  bool started = false;   // false: the program could not be started (output holds why)
  bool timedOut = false;
  int exitCode = -1;      // -1 when it did not exit by itself (a signal ended it)
  int signal = 0;         // the signal that ended it (0: it exited, or it was ended on time-out)
  bool interrupted = false; // ended because this process was told to end (TInterruptScope)
  QString output;         // standard output and standard error, merged
};

// The process group of a program we start and wait for, at once or through signals. Made before
// the program is started, it sets the QProcess up so that the program leads a process group of
// its own, which takes in whatever it starts, and goes with the thread that starts it: it is
// killed when that thread ends, however that happens (a signal, a crash), and one whose starter is
// already gone ends at once. The group is ended as a whole by End() or when the object goes, and,
// when this process dies first however it dies (kill -9 included), by a small watcher process
// that this process starts once and that notices its death (the end of a socket only this process
// writes). The started child names its group to the watcher itself before the program runs, so
// that there is no moment at which this process's death leaves a started program's family behind.
// Processes that leave the group on purpose (setsid, setpgid) are not followed.
class TProgramGroup {
public:
  // `process` is yet to be started, and is started by the caller while this object lives (on the
  // thread that is to take the program with it when it ends).
  explicit TProgramGroup(QProcess &process);
  ~TProgramGroup();
  TProgramGroup(const TProgramGroup &) = delete;
  TProgramGroup &operator=(const TProgramGroup &) = delete;
  // Kills every process left in the group and lets it go, the watcher too; later calls do nothing.
  // Called once the start is over (the program started or failed to start); a start that is still
  // on its way is waited for that far.
  void End();

private:
  int namedRead_ = -1;  // the started child writes its group number here, before the program runs
  int namedWrite_ = -1; // this process's copy of the child's end, closed once the start is over
};

class TSysUtils {
public:
  // True when both files exist and their last-write times are equal to the millisecond.
  static bool FilesHaveSameDateTime(const QString &file1Path, const QString &file2Path);
  // Bytes of a file; 0 for a folder; -1 when nothing exists at the path.
  static qint64 GetSizeOfFile(const QString &filePath);
  // Sum of the files directly in the folder; with includeSubdirs, of the files of the whole tree.
  static qint64 GetSizeOfDir(const QString &dirPath, bool includeSubdirs);
  // Full paths of the immediate sub-folders (when includeDirs) then files matching the mask
  // ("*.*" matches every name; letter case ignored), each group sorted case-insensitively.
  static QStringList GetDirectoryFiles(const QString &rootDir, bool includeDirs,
                                       const QString &fileMask = QStringLiteral("*.*"));
  // fileName when absolute, else baseDir/fileName; "." and ".." resolved. A relative fileName may
  // use '\' as a separator (project files made on Windows); an absolute one and baseDir are
  // never rewritten: on this system a backslash is an ordinary character of a file name.
  static QString ExpandFileNameRelBaseDir(const QString &fileName, const QString &baseDir);

  // Copies one file over any existing destination file and gives the copy the source's last-write
  // time. Something other than a file at the destination (a folder, a pipe, a device) is never
  // opened nor replaced: for a pipe, a device or a socket the reason says what stands there ("It
  // is a pipe, not a file."). On failure the destination is as it was and `error`, when given,
  // receives the reason.
  static bool CopyFile(const QString &fromPath, const QString &toPath, QString *error = nullptr);
  // Why a folder could not be made (after QDir::mkpath failed): mkdir(2)'s reason for the first
  // missing folder on the way, or that one of them is a file.
  static QString FolderError(const QString &folder);
  // Copies the folder into a parent: it lands at toParentDir/<name of fromDir>. Merges, overwrites,
  // keeps file times. On failure `failedTarget` and `error`, when given, receive the first file or
  // folder that could not be written and the reason.
  static bool CopyDirectory(const QString &fromDirPath, const QString &toParentDirPath,
                            QString *failedTarget = nullptr, QString *error = nullptr);
  // Copies the contents of a folder into a target folder (created when missing). Merges,
  // overwrites, keeps file times. With insideDirPath, an entry that leads outside that folder
  // (IsResolvedPathInside) is neither read nor copied. Our temporary files (IsTemporaryFileName)
  // are never copied. Failures are given back as by CopyDirectory.
  static bool CopyDirectoryContents(const QString &fromDirPath, const QString &toDirPath,
                                    const QString &insideDirPath = QString(),
                                    QString *failedTarget = nullptr, QString *error = nullptr);

  // Runs a program to its end (or the time-out, in ms; -1 none) in `environment` and returns its
  // merged output. The program and whatever it starts (a script's own programs) go with the wait:
  // they are ended as a group when it ends (TProgramGroup), on time-out, when this process is told
  // to end (TInterruptScope: the result is `interrupted`) and when the thread that started it or
  // this process dies, so nothing of it outlives the caller's wait.
  static TProcessResult
  GetDosOutput(const QString &program, const QStringList &arguments,
               const QString &workDir = QString(), int timeoutMs = -1,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

  static QString GetUserDocumentsDirPath();
  static QString GetUserDesktopDirPath();
  static QString GetLocalAppDataDirPath();

  // Paths read from project or plug-in files may use '\' (made on Windows).
  static QString NormalizeSeparators(const QString &path);
  // True when path (after cleaning) is folder itself or lies below it. Compares the text only:
  // a link on the way is not followed.
  static bool IsPathInside(const QString &path, const QString &folder);
  // The absolute path with every link on it followed (the last part and each folder above it)
  // and "." and ".." taken as the file system takes them. Parts that do not exist are kept as
  // written, so a link to a missing target gives the place it points to. Empty when the links
  // loop or one cannot be read.
  static QString ResolvedPath(const QString &path);
  // Where path really leads (ResolvedPath) is the resolved folder itself or lies below it. A
  // relative path counts from folder. A link to a missing target counts by where it points.
  static bool IsResolvedPathInside(const QString &path, const QString &folder);
  // The first link found below dirPath (dirPath itself not included) that leads outside folder
  // (IsResolvedPathInside), or empty when there is none. Links are not followed on the way down;
  // the top-level entries named in skippedFolders (folders or links) are left out.
  static QString FindLinkLeavingFolder(const QString &dirPath, const QString &folder,
                                       const QStringList &skippedFolders = {});
  // A single safe path segment: not empty, no separator, not "." or "..", no control character.
  static bool IsSafePathSegment(const QString &name);
};

} // namespace Mavorin::Shared
