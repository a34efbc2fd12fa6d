#pragma once
// The one reader and writer of the system's text files.
//
// Written files: UTF-8 (with a byte-order mark unless told otherwise); the text is split into
// lines at CR, LF or CR LF (each one break, a final break adds no empty line) and every line,
// the last included, is ended with the chosen line end. Every write goes to a new file beside the
// target, each step checked, and is renamed over it only when complete, so a crash or a full disk
// never leaves a half-written file. Read files: a UTF-8 byte-order mark
// is skipped (what follows it is read as TAfterUtf8Mark says), a UTF-16 (LE or BE) byte-order mark
// is honoured; without a mark the bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
#include "shared/errors.h"
#include "shared/fileidentity.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace Mavorin::Shared {

// Raised when a file cannot be read or written; What() is a user-readable text naming the path.
class EFileError : public EMavorinError {
public:
  using EMavorinError::EMavorinError;
};

struct TextWriteOptions {
  bool bom = true;                  // start with EF BB BF
  QString lineEnd = QStringLiteral("\r\n");
  bool splitLines = true;           // false: write the text exactly as given
  bool ownerOnly = false;           // permissions 0600 (signing files, secrets)
  // true: synced to disk before it replaces the old file, which keeps its permission bits; a
  // link's final target is replaced (project, view, document and configuration files). false:
  // written beside the target and renamed over it without a sync (generated output and cache files,
  // which a compile can always make again).
  bool durable = true;
};

// Lines of a text as a string list sees them: "a\r\n\r\nb" -> {a, "", b}; "a\n" -> {a};
// "" -> {}.
QStringList SplitLines(const QString &text);
// Lines joined, each followed by lineEnd.
QString JoinLines(const QStringList &lines, const QString &lineEnd = QStringLiteral("\r\n"));
// The same as JoinLines(SplitLines(text), lineEnd), in one pass.
QString NormalizeLineBreaks(const QString &text, const QString &lineEnd = QStringLiteral("\r\n"));

// How file bytes were read: by their byte-order mark, else as UTF-8 or, when they are not valid
// UTF-8, as Windows-1252.
enum class TTextEncoding { Utf8Bom, Utf16LE, Utf16BE, Utf8, Windows1252 };

// What a reader makes of the bytes behind a UTF-8 byte-order mark.
enum class TAfterUtf8Mark {
  // UTF-8 whatever they are: a sequence that is no UTF-8 becomes U+FFFD (the compiler's reading).
  TakeAsUtf8,
  // UTF-8 when they are valid UTF-8, else Windows-1252 as bytes without a mark are (encoding
  // Windows1252): the reading of a file a person edits and saves back, so that the save, which
  // writes UTF-8, can say that the bytes change.
  CheckUtf8,
};

// Decodes file bytes by their byte-order mark (see above).
QString DecodeText(const QByteArray &bytes);
// The same; `encoding` (when given) receives how the bytes were read.
QString DecodeText(const QByteArray &bytes, TTextEncoding *encoding,
                   TAfterUtf8Mark afterMark = TAfterUtf8Mark::TakeAsUtf8);
// Bytes of the Windows-1252 code page.
QString DecodeCp1252(const QByteArray &bytes);
// Encodes text for a file by the options.
QByteArray EncodeText(const QString &text, const TextWriteOptions &options = {});

// Reads a whole text file; throws EFileError when it does not exist or cannot be read.
QString ReadTextFile(const QString &path);
// Writes a text file atomically, creating its folder; throws EFileError on failure. `written`,
// when given, receives the version of the file written.
void WriteTextFile(const QString &path, const QString &text, const TextWriteOptions &options = {},
                   TFileVersion *written = nullptr);

// Opens the file at `encodedPath` as every reader and writer of a file opens it (open(2)'s
// `flags`, with O_CLOEXEC added; `createMode` for a file O_CREAT makes): something other than a
// regular file standing there (a folder, a pipe, a device, a socket) is never opened, and a pipe
// put there meanwhile is opened without waiting and let go at once: the open of a pipe waits until
// another program opens its other end, which may never happen. A link is followed unless `flags`
// holds O_NOFOLLOW. Returns the descriptor of the regular file, or -1 with errno set: EISDIR for a
// folder, ENXIO for anything else that is no file, the open's own reason otherwise. `standing`,
// when given, receives the st_mode of what stands at the path (0 when nothing could be looked at).
int OpenRegularFile(const QByteArray &encodedPath, int flags, mode_t createMode = 0644,
                    mode_t *standing = nullptr);
// The same for a reader or writer through QFile: `file`, which names the path, takes the
// descriptor (and closes it). `mode` is ReadOnly, WriteOnly (the file made when missing and cut
// to nothing, unless Append), ReadWrite; Text passes on. False (errno set) when no regular file
// was opened; FileOpenReason then says why.
bool OpenRegularFile(QFile &file, QIODevice::OpenMode mode);

// Raw bytes, atomically, creating the folder; throws EFileError on failure. `identity`, when
// given, receives the identity of the file that was read (taken before reading it). Something
// that is no regular file (a folder, a pipe) is never read: the error names what it is.
QByteArray ReadFileBytes(const QString &path, TFileIdentity *identity = nullptr);

// How the file at `path` stands against a version known of it: Missing when no file is there,
// Unchanged when it still has the version's identity or holds the same bytes, else Changed (also
// when something stands there that cannot be read).
TFileChange ChangeSince(const QString &path, const TFileVersion &known);

// The file a document last read or wrote, and its version then (no path: none yet).
struct TKnownFile {
  QString Path;
  TFileVersion Version;

  // Before a write to `path`: true when it would replace what nobody here read or wrote, that is
  // a file at `path` changed since (ChangeSince), or any file at another path than the known one
  // (or when no version is known). Nothing at `path` is no change: it is written again; nor is
  // something that is no regular file (a folder, a pipe), which the write refuses and names.
  bool ChangedOutsideAt(const QString &path) const;
};

// Why no file is read at `path` when something else stands there (links followed), as the reason
// of a message that names the path: "It is a folder, not a file.", "It is a pipe, not a file." or
// "It is not a regular file." (a device, a socket). An empty message for a regular file or for
// nothing at all (a link leading nowhere, a path that cannot be looked at), which each reader
// reports in its own words.
TMessage NotAFileReason(const QString &path);
// Why no file can be opened at `path`: "The file does not exist." when nothing is there (a link
// leading nowhere too), NotAFileReason for something else standing there, the system's reason
// when the path cannot be looked at; empty for a regular file (whose open may still fail).
TMessage FileOpenReason(const QString &path);
// "Cannot open file "<path>". <FileOpenReason>", as every reader of a file says it (ReadFileBytes
// included); empty for a regular file.
TMessage FileOpenError(const QString &path);
// "The project file "<path>" cannot be read. <reason>" when something other than a file stands
// at a project file's path, as the CLI and the IDE say it; an empty message otherwise.
TMessage ProjectNotAFile(const QString &path);
// How a link standing at a path is judged: as what it leads to, or (a file that is never reached
// through a link, such as an output folder's lock) as something in the way: "It is a link, not a
// file.", wherever it leads.
enum class TLinkAtPath { Followed, InTheWay };
// Why a file cannot be written at `path` when something other than a file stands there: "Cannot
// write file "<path>". <NotAFileReason>". Empty when nothing or a regular file is there, the
// writer then names the system's reason.
TMessage NotAFileWriteError(const QString &path, TLinkAtPath link = TLinkAtPath::Followed);
// Why a rename(2) of a new file over `path` failed with `err`: what stands there in the way
// (NotAFileWriteError), else "Cannot write file "<path>". <the system's reason>".
TMessage RenameOverError(const QString &path, int err);

// The new file a write fills beside its target before renaming it over the target:
// ".<target's name>.mavorin-tmp-<process id>-<serial>". No user file is named like that, so one
// left behind by a process that was killed can be told apart and removed.
QString TemporaryFileName(const QString &targetName, qint64 pid, unsigned serial);
// True (and *pid set) when `fileName` is such a temporary file.
bool IsTemporaryFileName(const QString &fileName, qint64 *pid = nullptr);
// Removes from `folder` the temporary files whose process is gone and that were last written
// more than `minAgeSecs` seconds ago (0: whatever their time); returns how many. A durable write
// does this for its folder (at most every few minutes per folder).
int RemoveLeftOverTemporaryFiles(const QString &folder, int minAgeSecs);
// Removes from `folder` the folders named like a temporary file (a whole tree built under a
// temporary name, then renamed into place) whose process is gone, with all they hold; returns
// how many. Links of such a name are left alone.
int RemoveLeftOverTemporaryFolders(const QString &folder);
// The same with the age of a left-over, for a write into `folder` (a durable write, a copy):
// each folder is looked at once, then again only after a few minutes.
void SweepLeftOverTemporaryFiles(const QString &folder);
void WriteFileBytes(const QString &path, const QByteArray &bytes, bool ownerOnly = false,
                    bool durable = true);

} // namespace Mavorin::Shared
