// Program folders, file helpers, the text-file codec and compiler cache files.
#include "shared/compilercache.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Mavorin::Shared;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::WriteBytes;

namespace {
void setTime(const QString &path, const QDateTime &t) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}
} // namespace

TEST(ProgramPaths, UserFoldersAreCreatedOnUseAndEndWithSlash) {
  TempHome home;
  const QString user = TProgramPaths::GetUserDocumentsFolder();
  EXPECT_TRUE(user.startsWith(home.Path()));
  EXPECT_TRUE(user.endsWith("Quenlix/Mavorin/"));
  struct Row {
    QString path;
    bool created;
  } rows[] = {
      {TProgramPaths::GetUserConfigDir(), true},     {TProgramPaths::GetUserPluginsDirPath(), true},
      {TProgramPaths::GetUserSamplesDirPath(), true}, {TProgramPaths::GetAppTemplateDir(), false},
      {TProgramPaths::GetUserThemesDirPath(), false}, {TProgramPaths::GetI18nDirPath(), false},
  };
  for (const auto &r : rows) {
    EXPECT_TRUE(r.path.endsWith('/')) << r.path.toStdString();
    EXPECT_EQ(QFileInfo(r.path).isDir(), r.created) << r.path.toStdString();
  }
  EXPECT_EQ(TProgramPaths::GetAppInputThemeFilePath("Dark"), TProgramPaths::GetUserThemesDirPath() + "dark.css");
}

TEST(ProgramPaths, OutputPathsIgnoreTheTrailingSlash) {
  EXPECT_EQ(TProgramPaths::GetAppJSFilePath("/o/"), QStringLiteral("/o/www/app/scripts/app.js"));
  EXPECT_EQ(TProgramPaths::GetAppJSFilePath("/o"), QStringLiteral("/o/www/app/scripts/app.js"));
  EXPECT_EQ(TProgramPaths::GetOutputIndex("/o/"), QStringLiteral("/o/www/index.html"));
}

TEST(ProgramPaths, LanguageFallbacks) {
  TempDir prog;
  TProgramPaths::SetProgramDir(prog.Path());
  TProgramPaths::SetLanguageProvider([] { return QStringLiteral("es-ES"); });
  bool dark = false;
  TProgramPaths::SetDarkThemeProvider([&] { return dark; });

  // help: the language folder must exist, else en-US (not tested)
  EXPECT_EQ(TProgramPaths::GetProgramHelpFilePath("es-ES", "a.html"), prog.Path() + "Help/en-US/a.html");
  QDir().mkpath(prog.Path() + "Help/es-ES");
  EXPECT_EQ(TProgramPaths::GetProgramHelpFilePath("es-ES", "a.html"), prog.Path() + "Help/es-ES/a.html");
  // welcome: the file must exist, else en-US (not tested)
  EXPECT_EQ(TProgramPaths::GetWelcomeIndexHtml(), prog.Path() + "Welcome/en-US/index.html");
  WriteBytes(prog.Path() + "Welcome/es-ES/index.html", "x");
  EXPECT_EQ(TProgramPaths::GetWelcomeIndexHtml(), prog.Path() + "Welcome/es-ES/index.html");
  // completion files: no fallback at all
  EXPECT_EQ(TProgramPaths::GetControlCodeCompletionFilePath("3001"), prog.Path() + "Editor/es-ES/3001.ini");
  // image placeholder: en-US file, else empty; the dark pattern stays dark
  EXPECT_EQ(TProgramPaths::GetImageControlDefaultImgPath(), QString());
  WriteBytes(prog.Path() + "Images/404.en-US.png", "x");
  EXPECT_EQ(TProgramPaths::GetImageControlDefaultImgPath(), prog.Path() + "Images/404.en-US.png");
  dark = true;
  EXPECT_EQ(TProgramPaths::GetImageControlDefaultImgPath(), QString());

  // a language that could escape its folder is never used in a path
  TProgramPaths::SetLanguageProvider([] { return QStringLiteral("../../etc"); });
  EXPECT_EQ(TProgramPaths::InterfaceLanguage(), QStringLiteral("en-US"));

  TProgramPaths::SetLanguageProvider(nullptr);
  TProgramPaths::SetDarkThemeProvider(nullptr);
  TProgramPaths::SetProgramDir(QString());
}

TEST(SysUtils, SizesOfFilesAndFolders) {
  TempDir d;
  WriteBytes(d.File("a.bin"), QByteArray(10, 'a'));
  WriteBytes(d.File("sub/b.bin"), QByteArray(5, 'b'));
  WriteBytes(d.File("sub/deeper/c.bin"), QByteArray(3, 'c'));
  EXPECT_EQ(TSysUtils::GetSizeOfFile(d.File("a.bin")), 10);
  EXPECT_EQ(TSysUtils::GetSizeOfFile(d.File("sub")), 0);
  EXPECT_EQ(TSysUtils::GetSizeOfFile(d.File("missing")), -1);
  EXPECT_EQ(TSysUtils::GetSizeOfDir(d.Path(), false), 10);
  EXPECT_EQ(TSysUtils::GetSizeOfDir(d.Path(), true), 18);
  EXPECT_EQ(TSysUtils::GetSizeOfDir(d.File("missing"), true), 0);
  // a link back to the top is not followed
  ASSERT_TRUE(QFile::link(d.Path(), d.File("sub/loop")));
  EXPECT_EQ(TSysUtils::GetSizeOfDir(d.Path(), true), 18);

  // a sparse 5 GiB file measures exactly
  QFile big(d.File("big.bin"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(5LL << 30));
  big.close();
  EXPECT_EQ(TSysUtils::GetSizeOfFile(d.File("big.bin")), 5LL << 30);
}

TEST(SysUtils, ListingsAreSortedAndMasksIgnoreCase) {
  TempDir d;
  for (const char *n : {"b.txt", "LICENSE", "A.TXT", "c.js"})
    WriteBytes(d.File(n), "x");
  QDir().mkpath(d.File("zdir"));
  QStringList all = TSysUtils::GetDirectoryFiles(d.Path(), true, "*.*");
  ASSERT_EQ(all.size(), 5);
  EXPECT_TRUE(all[0].endsWith("zdir")); // folders first
  EXPECT_TRUE(all[1].endsWith("A.TXT"));
  EXPECT_TRUE(all.contains(QDir(d.Path()).absoluteFilePath("LICENSE")));
  EXPECT_EQ(TSysUtils::GetDirectoryFiles(d.Path(), false, "*.txt").size(), 2);
  EXPECT_TRUE(TSysUtils::GetDirectoryFiles(d.File("missing"), true).isEmpty());
}

TEST(SysUtils, CopiesOverwriteAndKeepTimes) {
  TempDir d;
  WriteBytes(d.File("src/a.txt"), "new");
  WriteBytes(d.File("src/sub/b.txt"), "bee");
  const QDateTime t = QDateTime::fromString("2021-10-13T09:05:01.123", Qt::ISODateWithMs);
  setTime(d.File("src/a.txt"), t);
  WriteBytes(d.File("dst/a.txt"), "old content");

  ASSERT_TRUE(TSysUtils::CopyFile(d.File("src/a.txt"), d.File("dst/a.txt")));
  EXPECT_EQ(ReadBytes(d.File("dst/a.txt")), QByteArray("new"));
  EXPECT_TRUE(TSysUtils::FilesHaveSameDateTime(d.File("src/a.txt"), d.File("dst/a.txt")));
  EXPECT_FALSE(TSysUtils::FilesHaveSameDateTime(d.File("src/a.txt"), d.File("missing")));
  EXPECT_FALSE(TSysUtils::CopyFile(d.File("missing"), d.File("dst/x")));

  // into a parent: lands at parent/src; contents: lands directly in the target
  ASSERT_TRUE(TSysUtils::CopyDirectory(d.File("src"), d.File("into")));
  EXPECT_EQ(ReadBytes(d.File("into/src/sub/b.txt")), QByteArray("bee"));
  ASSERT_TRUE(TSysUtils::CopyDirectoryContents(d.File("src"), d.File("dst")));
  EXPECT_EQ(ReadBytes(d.File("dst/sub/b.txt")), QByteArray("bee"));
  EXPECT_TRUE(TSysUtils::FilesHaveSameDateTime(d.File("src/a.txt"), d.File("into/src/a.txt")));
}

TEST(SysUtils, WriteTimesUnderOneMillisecondApartAreTheSame) {
  TempDir d;
  WriteBytes(d.File("a"), "a");
  WriteBytes(d.File("b"), "b");
  // (seconds, nanoseconds) of a and b: 0.2 ms apart across a millisecond boundary is the same
  // time; 1.5 ms apart is not.
  struct Row {
    long aNs, bNs;
    bool same;
  } rows[] = {{123900000, 124100000, true}, {123000000, 123000000, true},
              {123000000, 124500000, false}, {124500000, 123000000, false}};
  for (const Row &r : rows) {
    for (auto [name, nsec] : {std::pair{"a", r.aNs}, std::pair{"b", r.bNs}}) {
      const struct timespec times[2] = {{1634115901, nsec}, {1634115901, nsec}};
      ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(d.File(name)).constData(), times, 0), 0);
    }
    EXPECT_EQ(TSysUtils::FilesHaveSameDateTime(d.File("a"), d.File("b")), r.same)
        << r.aNs << " " << r.bNs;
  }
}

// Where a path really leads: links in the file and in the folders above it followed, missing
// parts kept as written, so a link to nowhere counts by the place it names.
TEST(SysUtils, ResolvedPathsFollowEveryLink) {
  TempDir d;
  const QString root = QFileInfo(d.Path()).canonicalFilePath() + "/";
  const QString p = root + "p/";
  WriteBytes(p + "real.xml", "x");
  WriteBytes(root + "out/file", "secret");
  const struct {
    const char *link, *target;
  } links[] = {
      {"p/in.xml", "real.xml"},
      {"p/chain.xml", "in.xml"},
      {"p/out.xml", "../out/file"},
      {"p/nowhere.xml", "/nonexistent/x"},
      {"p/dirlink", "../out"},
      {"p/loop1", "loop2"},
      {"p/loop2", "loop1"},
      {"plink", "p"},
      {"p/later.xml", "sub/made-later"},
  };
  for (const auto &l : links)
    ASSERT_TRUE(QFile::link(l.target, root + l.link)) << l.link;
  // The absolute form of a link to a missing target inside.
  ASSERT_TRUE(QFile::link(p + "gone/x.xml", p + "abs.xml"));

  const struct {
    QString path, folder;
    bool inside;
  } rows[] = {
      {p + "real.xml", p, true},
      {p + "in.xml", p, true},
      {p + "chain.xml", p, true},
      {p + "abs.xml", p, true},
      {p + "later.xml", p, true},
      {p + "not-yet.xml", p, true},
      {"real.xml", p, true},
      {p + "out.xml", p, false},
      {p + "nowhere.xml", p, false},
      {p + "dirlink", p, false},
      {p + "dirlink/new.xml", p, false},
      {p + "dirlink/deeper/new.xml", p, false},
      // As text this is p/out/file; through the link it is <root>/out/file.
      {p + "dirlink/../out/file", p, false},
      {p + "loop1", p, false},
      {"../out/file", p, false},
      {root + "plink/real.xml", p, true},
      {p + "real.xml", root + "plink", true},
      {root + "plink/out.xml", root + "plink/", false},
      {p, p, true},
      {p + "x", "", false},
  };
  for (const auto &r : rows)
    EXPECT_EQ(TSysUtils::IsResolvedPathInside(r.path, r.folder), r.inside)
        << r.path.toStdString() << " in " << r.folder.toStdString();

  EXPECT_EQ(TSysUtils::ResolvedPath(p + "nowhere.xml"), "/nonexistent/x");
  EXPECT_EQ(TSysUtils::ResolvedPath(p + "chain.xml"), p + "real.xml");
  EXPECT_EQ(TSysUtils::ResolvedPath(p + "dirlink/a/../b"), root + "out/b");
  EXPECT_EQ(TSysUtils::ResolvedPath(p + "loop1/x"), QString());
  EXPECT_EQ(TSysUtils::ResolvedPath("/.."), "/");
}

TEST(SysUtils, CopyOfAFolderLeavesOutWhatLeadsOutside) {
  TempDir d;
  WriteBytes(d.File("p/views/a.xml"), "a");
  WriteBytes(d.File("out/file"), "secret");
  ASSERT_TRUE(QFile::link("../../out/file", d.File("p/views/b.xml")));
  ASSERT_TRUE(QFile::link("a.xml", d.File("p/views/c.xml")));
  ASSERT_TRUE(TSysUtils::CopyDirectoryContents(d.File("p/views"), d.File("p/copy"), d.File("p")));
  EXPECT_EQ(ReadBytes(d.File("p/copy/a.xml")), "a");
  EXPECT_EQ(ReadBytes(d.File("p/copy/c.xml")), "a");
  EXPECT_FALSE(QFileInfo::exists(d.File("p/copy/b.xml")));
}

TEST(SysUtils, PathsAndProcesses) {
  // References may use '\\' as a separator; the base folder and full paths are never rewritten.
  const struct {
    const char *name, *base, *expected;
  } expandCases[] = {
      {"../img/a.png", "/p/app", "/p/img/a.png"},
      {"..\\img\\a.png", "/p/app", "/p/img/a.png"},
      {"/abs/a.png", "/p/app", "/abs/a.png"},
      {"img\\a.png", "/p/back\\slash/", "/p/back\\slash/img/a.png"},
      {"img/a.png", "/p/back\\slash", "/p/back\\slash/img/a.png"},
      {"../x\\y.png", "/p/back\\slash/app", "/p/back\\slash/x/y.png"},
      {"/p/back\\slash/a.png", "/q", "/p/back\\slash/a.png"},
      {"a.png", "", "a.png"},
      {"./a.png", "/p/./app/..", "/p/a.png"},
  };
  for (const auto &c : expandCases)
    EXPECT_EQ(TSysUtils::ExpandFileNameRelBaseDir(c.name, c.base), QString::fromUtf8(c.expected))
        << c.name << " in " << c.base;
  EXPECT_TRUE(TSysUtils::IsPathInside("img/a.png", "/p"));
  EXPECT_FALSE(TSysUtils::IsPathInside("../etc/passwd", "/p"));
  EXPECT_FALSE(TSysUtils::IsPathInside("/etc/passwd", "/p"));
  EXPECT_FALSE(TSysUtils::IsPathInside("/pother/x", "/p"));
  // On this machine a backslash in an absolute path is part of a name: "/p\\x" is a sibling of
  // /p, not a file in it; a relative reference from a project file may use it between its parts.
  EXPECT_FALSE(TSysUtils::IsPathInside("/p\\x", "/p"));
  EXPECT_FALSE(TSysUtils::IsPathInside("/a/b\\c/x", "/a/b"));
  EXPECT_TRUE(TSysUtils::IsPathInside("/a/b\\c/x", "/a/b\\c"));
  EXPECT_FALSE(TSysUtils::IsPathInside("/a/b/c/x", "/a/b\\c"));
  EXPECT_TRUE(TSysUtils::IsPathInside("img\\a.png", "/a/b\\c"));
  for (const char *bad : {"", "..", "a/b", "a\\b", "x..y", "a\tb"})
    EXPECT_FALSE(TSysUtils::IsSafePathSegment(bad)) << bad;
  EXPECT_TRUE(TSysUtils::IsSafePathSegment("dark"));

  TProcessResult r = TSysUtils::GetDosOutput("sh", {"-c", "echo out; echo err 1>&2"});
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.output.contains("out"));
  EXPECT_TRUE(r.output.contains("err"));
  r = TSysUtils::GetDosOutput("true", {});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.output, QString());
  // An exit code, and a signal that ended the program, each as what it is.
  r = TSysUtils::GetDosOutput("sh", {"-c", "exit 3"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.signal, 0);
  r = TSysUtils::GetDosOutput("sh", {"-c", "kill -TERM $$"});
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.signal, SIGTERM);
  r = TSysUtils::GetDosOutput("/nonexistent/program", {});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.output.isEmpty()); // a failure never reads as success
}

namespace {

// Gone, a zombie nobody reaps, or on its way out: ending, or a kill waiting for it.
bool EndedOrEnding(qint64 pid) {
  const QByteArray stat = ReadBytes(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.isEmpty())
    return true;
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  constexpr unsigned kExiting = 0x4; // PF_EXITING
  if (fields.size() < 7 || fields[0] == "Z" || fields[0] == "X" ||
      (fields[6].toUInt() & kExiting) != 0)
    return true;
  constexpr quint64 kKill = quint64(1) << (SIGKILL - 1);
  for (const QByteArray &line : ReadBytes(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
    if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) &&
        (line.mid(7).trimmed().toULongLong(nullptr, 16) & kKill) != 0)
      return true;
  return false;
}

} // namespace

// A program started in a TProgramGroup goes with the thread that started it, even when nobody
// waits for it (the key store tool's run is watched through signals) and its group is still
// held: it never writes after the program that asked for it is gone. Another one the same thread
// started without it stays: the end of their starter reaches both at once, so once the first is
// gone no kill is on its way to the second.
TEST(Files, AProgramStartedToEndWithItsStarterGoesWithIt) {
  qint64 bound = 0, free = 0;
  std::unique_ptr<TProgramGroup> group;
  std::thread starter([&] {
    // Left running on purpose, as a killed program leaves them.
    auto *withStarter = new QProcess, *alone = new QProcess;
    group = std::make_unique<TProgramGroup>(*withStarter);
    withStarter->start("sleep", {"600"});
    alone->start("sleep", {"600"});
    if (withStarter->waitForStarted(Mavorin::Test::kHangGuardMs))
      bound = withStarter->processId();
    if (alone->waitForStarted(Mavorin::Test::kHangGuardMs))
      free = alone->processId();
  });
  starter.join();
  ASSERT_GT(bound, 0);
  ASSERT_GT(free, 0);
  EXPECT_TRUE(Mavorin::Test::WaitUntil([bound] { return EndedOrEnding(bound); }))
      << "it outlived the thread that started it";
  EXPECT_FALSE(EndedOrEnding(free)) << "one started without it ended as well";
  ::kill(pid_t(bound), SIGKILL);
  ::kill(pid_t(free), SIGKILL);
}

// A starter killed at once (kill -9) after it started a program and did nothing since, as the IDE
// between starting keytool and hearing that it started: the program's whole family ends with it,
// a child the program started at once included. So too after a long session of starts, many of
// which failed (a file that cannot run): none of them is still held in the new one's place.
TEST(Files, AProgramsFamilyEndsWithAStarterKilledRightAfterTheStart) {
  TempDir d;
  const QString notRunnable = d.File("not-runnable");
  WriteBytes(notRunnable, "#!/bin/sh\n");
  const QString noted = d.File("child.pid");
  // The program starts a child that notes itself and sleeps, and waits for it.
  const QString program = "sh -c 'echo $$ > \"$0.new\"; mv \"$0.new\" \"$0\"; exec sleep 600' '" +
                          noted + "' & wait";
  const struct {
    const char *name;
    int earlierStarts; // every other one fails
  } rows[] = {{"the first start", 0}, {"after a long session", 300}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(noted);
    const pid_t starter = ::fork();
    if (starter == 0) {
      for (int i = 0; i < row.earlierStarts; ++i)
        TSysUtils::GetDosOutput(i % 2 ? QStringLiteral("true") : notRunnable, {});
      auto *process = new QProcess;
      new TProgramGroup(*process);
      process->start("sh", {"-c", program});
      for (;;)
        ::pause();
    }
    ASSERT_GT(starter, 0);
    const bool started = Mavorin::Test::WaitUntil([&] { return QFileInfo::exists(noted); });
    ::kill(starter, SIGKILL);
    ::waitpid(starter, nullptr, 0);
    ASSERT_TRUE(started);
    const qint64 child = ReadBytes(noted).trimmed().toLongLong();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Mavorin::Test::WaitUntil([child] { return EndedOrEnding(child); }))
        << "the program's child outlived its starter";
    ::kill(pid_t(child), SIGKILL);
  }
}

TEST(TextFiles, LinesBomsAndEncodings) {
  TempDir d;
  struct Case {
    QString in;
    QByteArray bytes;
  } cases[] = {
      {"a\nb", "\xEF\xBB\xBF" "a\r\nb\r\n"},
      {"a\rb\r\n", "\xEF\xBB\xBF" "a\r\nb\r\n"},
      {"", "\xEF\xBB\xBF"},
      {"a\r\n\r\nb", "\xEF\xBB\xBF" "a\r\n\r\nb\r\n"},
  };
  for (const auto &c : cases) {
    WriteTextFile(d.File("t.txt"), c.in);
    EXPECT_EQ(ReadBytes(d.File("t.txt")), c.bytes) << c.in.toStdString();
  }
  // UTF-16 LE with BOM is honoured; a UTF-8 BOM is skipped
  WriteBytes(d.File("u16.txt"), QByteArray("\xFF\xFE" "h\0i\0", 6));
  EXPECT_EQ(ReadTextFile(d.File("u16.txt")), QStringLiteral("hi"));
  EXPECT_THROW(ReadTextFile(d.File("missing.txt")), EFileError);
  EXPECT_THROW(WriteTextFile("/proc/forbidden/x.txt", "x"), EFileError);
}

// Something standing where a file is read that is no regular file is named for what it is, by the
// byte reader, by the XML loader and by the judgement a road makes before it opens a file
// (FileOpenError) alike, and a pipe nobody writes holds none of them; a path where nothing stands
// (a link leading nowhere too) is still a file that cannot be found.
TEST(TextFiles, ReadersNameWhatStandsWhereAFileShouldBe) {
  TempDir d;
  ASSERT_TRUE(QDir().mkpath(d.File("Folder7.xml")));
  ASSERT_TRUE(Mavorin::Test::MakePipe(d.File("pipe7.xml")));
  ASSERT_TRUE(QFile::link(d.File("Folder7.xml"), d.File("link7.xml")));
  ASSERT_TRUE(QFile::link(d.File("gone7.xml"), d.File("nowhere7.xml")));
  const struct {
    const char *Name;
    QString Path;
    const char *Reason;
    bool Xml; // also through the XML loader
  } rows[] = {
      {"a folder", d.File("Folder7.xml"), "It is a folder, not a file.", true},
      {"a link to a folder", d.File("link7.xml"), "It is a folder, not a file.", true},
      {"a pipe", d.File("pipe7.xml"), "It is a pipe, not a file.", true},
      {"a device", "/dev/null", "It is not a regular file.", true},
      {"nothing", d.File("none7.xml"), "The file does not exist.", true},
      {"a link leading nowhere", d.File("nowhere7.xml"), "The file does not exist.", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    const QString expected = "Cannot open file \"" + row.Path + "\". " + row.Reason;
    Mavorin::Test::PipeWatchdog watchdog(d.File("pipe7.xml"));
    EXPECT_EQ(FileOpenError(row.Path).English(), expected);
    try {
      ReadFileBytes(row.Path);
      ADD_FAILURE() << "read";
    } catch (const EFileError &e) {
      EXPECT_EQ(e.What(), expected);
    }
    if (row.Xml) {
      pugi::xml_document doc;
      QString error;
      EXPECT_FALSE(Xml::LoadFile(doc, row.Path, &error));
      EXPECT_EQ(error, expected);
    }
    EXPECT_FALSE(watchdog.Released()) << "held by the pipe";
  }
  // A file is judged openable, also through a link.
  WriteBytes(d.File("file7.xml"), "<a/>");
  ASSERT_TRUE(QFile::link(d.File("file7.xml"), d.File("tofile7.xml")));
  EXPECT_TRUE(FileOpenError(d.File("file7.xml")).IsEmpty());
  EXPECT_TRUE(FileOpenError(d.File("tofile7.xml")).IsEmpty());
}

// The one open of every reader and writer of a file: only a regular file is opened. A folder, a
// pipe (to read or to write, with nobody at its other end), a device and a socket are not, each
// told by what stands there, and a pipe is never waited on; a link is followed unless O_NOFOLLOW
// says otherwise, and O_CREAT makes a missing file. The form for QFile opens the same.
TEST(TextFiles, OnlyARegularFileIsOpenedAndAPipeNeverWaitedOn) {
  TempDir d;
  WriteBytes(d.File("file"), "bytes");
  ASSERT_TRUE(QDir().mkpath(d.File("folder")));
  ASSERT_TRUE(Mavorin::Test::MakePipe(d.File("pipe")));
  ASSERT_TRUE(Mavorin::Test::MakeSocket(d.File("socket")));
  ASSERT_TRUE(QFile::link(d.File("file"), d.File("tofile")));
  ASSERT_TRUE(QFile::link(d.File("pipe"), d.File("topipe")));
  const struct {
    const char *Name;
    QString Path;
    int Flags;
    int Err;       // 0: opened
    mode_t Kind;   // what stands there, as reported
  } rows[] = {
      {"a file, to read", d.File("file"), O_RDONLY, 0, S_IFREG},
      {"a file, to write", d.File("file"), O_WRONLY, 0, S_IFREG},
      {"a link to a file", d.File("tofile"), O_RDONLY, 0, S_IFREG},
      {"a link to a file, not followed", d.File("tofile"), O_RDONLY | O_NOFOLLOW, ENXIO, S_IFLNK},
      {"a folder", d.File("folder"), O_RDONLY, EISDIR, S_IFDIR},
      {"a pipe, to read", d.File("pipe"), O_RDONLY, ENXIO, S_IFIFO},
      {"a pipe, to write", d.File("pipe"), O_WRONLY | O_TRUNC, ENXIO, S_IFIFO},
      {"a pipe, to read and write", d.File("pipe"), O_RDWR | O_CREAT, ENXIO, S_IFIFO},
      {"a link to a pipe", d.File("topipe"), O_RDONLY, ENXIO, S_IFIFO},
      {"a device", "/dev/null", O_RDONLY, ENXIO, S_IFCHR},
      {"a socket", d.File("socket"), O_RDONLY, ENXIO, S_IFSOCK},
      {"nothing", d.File("none"), O_RDONLY, ENOENT, 0},
      {"nothing, made", d.File("made"), O_WRONLY | O_CREAT, 0, S_IFREG},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    Mavorin::Test::PipeWatchdog watchdog(d.File("pipe"));
    mode_t standing = 0;
    errno = 0;
    const int fd = OpenRegularFile(QFile::encodeName(row.Path), row.Flags, 0644, &standing);
    const int err = errno;
    EXPECT_EQ(fd >= 0, row.Err == 0);
    if (fd >= 0) {
      ::close(fd);
    } else {
      EXPECT_EQ(err, row.Err) << std::strerror(err);
    }
    EXPECT_EQ(standing & S_IFMT, row.Kind);
    if ((row.Flags & O_ACCMODE) == O_RDONLY && (row.Flags & O_NOFOLLOW) == 0) {
      QFile file(row.Path);
      EXPECT_EQ(OpenRegularFile(file, QIODevice::ReadOnly), row.Err == 0);
      if (row.Err == 0) {
        EXPECT_EQ(file.readAll(), "bytes");
      }
    }
    EXPECT_FALSE(watchdog.Released()) << "held by the pipe";
  }
  EXPECT_TRUE(QFileInfo(d.File("made")).isFile());
}

// A folder or a pipe standing where a file is written is named for what it is, in the readers'
// words, by the durable write and the fast one alike; the folder and what it holds stay, and so
// does the pipe, which is not opened.
TEST(TextFiles, WritersNameAFolderOrAPipeStandingWhereAFileIsWritten) {
  TempDir d;
  ASSERT_TRUE(QDir().mkpath(d.File("Folder8.css")));
  WriteBytes(d.File("Folder8.css/mine.txt"), "mine");
  ASSERT_TRUE(QFile::link(d.File("Folder8.css"), d.File("link8.css")));
  ASSERT_TRUE(Mavorin::Test::MakePipe(d.File("pipe8.css")));
  ASSERT_TRUE(QFile::link(d.File("pipe8.css"), d.File("linkpipe8.css")));
  const QString folder = "It is a folder, not a file.", pipe = "It is a pipe, not a file.";
  const struct {
    const char *Name;
    QString Path;
    bool Durable;
    QString Reason;
  } rows[] = {
      {"a folder, durable write", d.File("Folder8.css"), true, folder},
      {"a folder, fast write", d.File("Folder8.css"), false, folder},
      {"a link to a folder, durable write", d.File("link8.css"), true, folder},
      {"a pipe, durable write", d.File("pipe8.css"), true, pipe},
      {"a pipe, fast write", d.File("pipe8.css"), false, pipe},
      {"a link to a pipe, durable write", d.File("linkpipe8.css"), true, pipe},
      {"a link to a pipe, fast write", d.File("linkpipe8.css"), false, pipe},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    Mavorin::Test::PipeWatchdog watchdog(d.File("pipe8.css"));
    try {
      WriteFileBytes(row.Path, "new", false, row.Durable);
      ADD_FAILURE() << "written";
    } catch (const EFileError &e) {
      EXPECT_EQ(e.What(), "Cannot write file \"" + row.Path + "\". " + row.Reason);
    }
    EXPECT_FALSE(watchdog.Released()) << "the pipe was opened";
    EXPECT_EQ(ReadBytes(d.File("Folder8.css/mine.txt")), "mine");
    const QFileInfo pipeInfo(d.File("pipe8.css"));
    EXPECT_TRUE(pipeInfo.exists() && !pipeInfo.isFile() && !pipeInfo.isDir());
    EXPECT_TRUE(QFileInfo(d.File("linkpipe8.css")).isSymLink());
  }
  EXPECT_EQ(Mavorin::Test::HiddenFilesBelow(d.Path()), QStringList());
}

// One decoder for every text file the system reads: the byte-order mark decides, else valid UTF-8,
// else the Windows code page; reading and writing back gives UTF-8 with a mark and CR LF.
TEST(TextFiles, DecoderTableAndLoadSaveRoundTrip) {
  using E = Mavorin::Shared::TTextEncoding;
  struct Case {
    const char *what;
    QByteArray bytes;
    QString text;
    E encoding;
  } cases[] = {
      {"utf-8 with mark", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"), QStringLiteral("caf\u00E9"), E::Utf8Bom},
      {"utf-8 without mark", QByteArray("caf\xC3\xA9"), QStringLiteral("caf\u00E9"), E::Utf8},
      {"utf-16 le", QByteArray("\xFF\xFE" "c\0\xE9\0", 6), QStringLiteral("c\u00E9"), E::Utf16LE},
      {"utf-16 be", QByteArray("\xFE\xFF" "\0c\0\xE9", 6), QStringLiteral("c\u00E9"), E::Utf16BE},
      {"windows-1252", QByteArray("caf\xE9 \x80\x96"), QStringLiteral("caf\u00E9 \u20AC\u2013"), E::Windows1252},
      {"undefined 1252 bytes map as latin-1", QByteArray("\x81\x9D"), QStringLiteral("\u0081\u009D"), E::Windows1252},
      {"empty", QByteArray(), QString(), E::Utf8},
  };
  TempDir d;
  for (const auto &c : cases) {
    EXPECT_EQ(DecodeText(c.bytes), c.text) << c.what;
    E encoding = E::Utf8Bom;
    EXPECT_EQ(DecodeText(c.bytes, &encoding), c.text) << c.what;
    EXPECT_EQ(encoding, c.encoding) << c.what;
    WriteBytes(d.File("in.txt"), c.bytes);
    const QString read = ReadTextFile(d.File("in.txt"));
    WriteTextFile(d.File("out.txt"), read);
    const QByteArray written = ReadBytes(d.File("out.txt"));
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF")) << c.what;
    // Idempotent: what was written reads back as the same text and writes the same bytes.
    EXPECT_EQ(SplitLines(ReadTextFile(d.File("out.txt"))), SplitLines(c.text)) << c.what;
    WriteTextFile(d.File("again.txt"), ReadTextFile(d.File("out.txt")));
    EXPECT_EQ(ReadBytes(d.File("again.txt")), written) << c.what;
  }
}

// Behind a UTF-8 byte-order mark the compiler takes the bytes as UTF-8 (what is no UTF-8 becomes
// U+FFFD); the reading of a file that is edited and saved back checks them as it checks bytes
// without a mark, so that a save, which writes UTF-8, is never a silent change.
TEST(TextFiles, BytesBehindAMarkThatAreNoUtf8) {
  using E = Mavorin::Shared::TTextEncoding;
  using Mavorin::Shared::TAfterUtf8Mark;
  const QByteArray mark("\xEF\xBB\xBF");
  struct Case {
    const char *what;
    QByteArray bytes;
    QString compiler;          // TakeAsUtf8
    QString edited;            // CheckUtf8, read as editedEncoding
    E editedEncoding;
  } cases[] = {
      {"mark, valid", mark + "caf\xC3\xA9", QStringLiteral("caf\u00E9"), QStringLiteral("caf\u00E9"),
       E::Utf8Bom},
      {"mark, invalid", mark + "bad \xE9\x80;", QStringLiteral("bad \uFFFD\uFFFD;"),
       QStringLiteral("bad \u00E9\u20AC;"), E::Windows1252},
      {"no mark, valid", QByteArray("caf\xC3\xA9"), QStringLiteral("caf\u00E9"),
       QStringLiteral("caf\u00E9"), E::Utf8},
      {"no mark, invalid", QByteArray("bad \xE9\x80;"), QStringLiteral("bad \u00E9\u20AC;"),
       QStringLiteral("bad \u00E9\u20AC;"), E::Windows1252},
      {"a mark alone", mark, QString(), QString(), E::Utf8Bom},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(DecodeText(c.bytes), c.compiler) << c.what;
    E encoding = E::Utf16BE;
    EXPECT_EQ(DecodeText(c.bytes, &encoding, TAfterUtf8Mark::CheckUtf8), c.edited) << c.what;
    EXPECT_EQ(encoding, c.editedEncoding) << c.what;
  }
}

TEST(CompilerCache, NormalisesLineBreaks) {
  TempDir d;
  const QString f = d.File("__cache/View1_view.js");
  TCompilerCache::WriteCacheFile(f, "a\nb");
  EXPECT_EQ(ReadBytes(f), QByteArray("\xEF\xBB\xBF" "a\r\nb\r\n"));
  EXPECT_EQ(TCompilerCache::ReadCacheFile(f), QStringLiteral("a\r\nb\r\n"));
  TCompilerCache::WriteCacheFile(f, QString::fromUtf8("ñ → ✓"));
  EXPECT_EQ(TCompilerCache::ReadCacheFile(f), QString::fromUtf8("ñ → ✓\r\n"));
  TCompilerCache::WriteCacheFile(f, "");
  EXPECT_EQ(ReadBytes(f).size(), 3);
  EXPECT_EQ(TCompilerCache::ReadCacheFile(f), QString());
  EXPECT_THROW(TCompilerCache::ReadCacheFile(d.File("__cache/none.js")), EFileError);
}

namespace {
struct stat StatOf(const QString &path) {
  struct stat info {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info;
}

// Puts the modification time of `was` back on the file (to the nanosecond).
void PutTimeBack(const QString &path, const struct stat &was) {
  const struct timespec times[2] = {was.st_atim, was.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}
} // namespace

// A cache file is written over in place, and only when its bytes change; a link or a file with
// other hard links is replaced instead, so nothing outside the cache folder is written.
TEST(CompilerCache, WritesOverInPlaceOnlyWhatChanged) {
  TempDir d;
  const QString f = d.File("__cache/Main_view.js");
  const TFileIdentity first = TCompilerCache::WriteCacheFile(f, "one\rtwo");
  EXPECT_EQ(first, TFileIdentity::OfPath(f));
  EXPECT_EQ(StatOf(f).st_mode & 07777, 0644u);
  QThread::msleep(20);
  EXPECT_EQ(TCompilerCache::WriteCacheFile(f, "one\rtwo"), first); // untouched
  const TFileIdentity shorter = TCompilerCache::WriteCacheFile(f, "one");
  EXPECT_EQ(ReadBytes(f), QByteArray("\xEF\xBB\xBF" "one\r\n"));
  EXPECT_EQ(shorter.inode, first.inode);
  EXPECT_FALSE(TCompilerCacheIndex::IsRecordedVersion(first, shorter));
  EXPECT_EQ(shorter, TFileIdentity::OfPath(f));

  WriteBytes(d.File("outside.js"), "keep");
  const QString linked = d.File("__cache/Link_view.js");
  ASSERT_TRUE(QFile::link(d.File("outside.js"), linked));
  const QString shared = d.File("__cache/Shared_view.js");
  ASSERT_EQ(::link(QFile::encodeName(d.File("outside.js")).constData(),
                   QFile::encodeName(shared).constData()),
            0);
  for (const QString &path : {linked, shared}) {
    const TFileIdentity written = TCompilerCache::WriteCacheFile(path, "new");
    EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF" "new\r\n")) << path.toStdString();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(written, TFileIdentity::OfPath(path));
  }
  EXPECT_EQ(ReadBytes(d.File("outside.js")), QByteArray("keep"));
}

// The one read of a cache folder's files: anything but a file of at most kMaxFileBytes, read
// whole, counts as missing, without filling memory or waiting on a pipe; a file of another
// version than the one expected is not taken.
TEST(CompilerCache, ReadsOnlyWholeFilesWithinTheLimit) {
  TempDir d;
  const QString cache = d.File("__cache/");
  const TFileIdentity written = TCompilerCache::WriteCacheFile(cache + "a.js", "a");
  const auto resized = [](qint64 size) {
    return [size](const QString &path) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_TRUE(f.resize(size)) << f.errorString().toStdString();
    };
  };
  struct TCase {
    const char *what;
    std::function<void(const QString &)> make;
    qint64 size; // -1: counts as missing
  };
  const TCase cases[] = {
      {"a file", [](const QString &p) { WriteBytes(p, "abc"); }, 3},
      {"a file at the limit", resized(TCompilerCache::kMaxFileBytes),
       TCompilerCache::kMaxFileBytes},
      {"a byte over the limit", resized(TCompilerCache::kMaxFileBytes + 1), -1},
      {"a terabyte", resized(qint64(1) << 40), -1},
      {"a link to a file", [&](const QString &p) { ASSERT_TRUE(QFile::link(cache + "a.js", p)); },
       6},
      {"a folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }, -1},
      {"a link leading nowhere",
       [](const QString &p) {
         ASSERT_EQ(::symlink("nowhere/none", QFile::encodeName(p).constData()), 0);
       },
       -1},
      {"a pipe without a writer",
       [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); },
       -1},
      {"nothing", [](const QString &) {}, -1},
  };
  int n = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = cache + QString::number(++n) + ".js";
    c.make(path);
    QByteArray bytes("left from before");
    TFileIdentity identity;
    EXPECT_EQ(TCompilerCache::ReadFile(path, bytes, &identity), c.size >= 0);
    EXPECT_EQ(bytes.size(), std::max<qint64>(c.size, 0));
    EXPECT_EQ(identity.size, c.size);
    EXPECT_EQ(TCompilerCache::ReadRecord(path).size(), std::max<qint64>(c.size, 0));
    if (c.size < 0) {
      EXPECT_THROW(TCompilerCache::ReadCacheFile(path), EFileError);
    }
  }
  QByteArray bytes;
  TFileIdentity other = written;
  ++other.modifiedNs;
  EXPECT_FALSE(TCompilerCache::ReadFile(cache + "a.js", bytes, nullptr, &other));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_TRUE(TCompilerCache::ReadFile(cache + "a.js", bytes, nullptr, &written));
  EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF" "a\r\n"));
}

// A cache file or record that cannot be written where it stands: what stands there is removed
// (a file, a link but not what it leads to, an empty folder) and the write made again; a folder
// holding files is left as it is, and so is everything when the cache folder leads out of the
// project. The write then says it failed, and throws nothing.
TEST(CompilerCache, WritesRemoveOnlyWhatStandsInTheProjectsCacheFolder) {
  TempDir d;
  const QString root = d.File("project/");
  const QString cache = root + "__cache/";
  WriteBytes(d.File("outside/kept.js"), "kept");
  struct TCase {
    const char *what;
    std::function<void(const QString &)> make;
    bool written;
  };
  const TCase cases[] = {
      {"an empty folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }, true},
      {"a folder holding a file", [](const QString &p) { WriteBytes(p + "/inside.txt", "inside"); },
       false},
      {"a link to a folder outside",
       [&](const QString &p) { ASSERT_TRUE(QFile::link(d.File("outside"), p)); }, true},
      {"a link leading nowhere",
       [](const QString &p) {
         ASSERT_EQ(::symlink("nowhere/none", QFile::encodeName(p).constData()), 0);
       },
       true},
  };
  int n = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.what);
    const QString entry = cache + QString::number(++n) + "_view.js";
    const QString record = cache + QString::number(n) + ".record";
    c.make(entry);
    c.make(record);
    TFileIdentity identity;
    EXPECT_EQ(TCompilerCache::WriteEntry(entry, root, "x", identity), c.written);
    EXPECT_EQ(TCompilerCache::WriteRecord(record, root, "y"), c.written);
    if (c.written) {
      EXPECT_EQ(identity, TFileIdentity::OfPath(entry));
      EXPECT_EQ(ReadBytes(entry), QByteArray("\xEF\xBB\xBF" "x\r\n"));
      EXPECT_EQ(ReadBytes(record), QByteArray("y"));
    } else {
      EXPECT_FALSE(identity.Exists());
      EXPECT_EQ(ReadBytes(entry + "/inside.txt"), QByteArray("inside"));
      EXPECT_EQ(ReadBytes(record + "/inside.txt"), QByteArray("inside"));
    }
  }
  EXPECT_EQ(ReadBytes(d.File("outside/kept.js")), QByteArray("kept"));
  EXPECT_EQ(QDir(d.File("outside")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"kept.js"});

  // The cache folder itself a link out of the project: nothing there is removed.
  const QString other = d.File("other/");
  ASSERT_TRUE(QDir().mkpath(d.File("elsewhere/Main_view.js")));
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QFile::link(d.File("elsewhere"), other + "__cache"));
  TFileIdentity identity;
  EXPECT_FALSE(TCompilerCache::RemoveCacheFile(other + "__cache/Main_view.js", other));
  EXPECT_FALSE(TCompilerCache::WriteEntry(other + "__cache/Main_view.js", other, "x", identity));
  EXPECT_TRUE(QFileInfo(d.File("elsewhere/Main_view.js")).isDir());
  // Without a project, nothing is removed either.
  EXPECT_FALSE(TCompilerCache::RemoveCacheFile(d.File("elsewhere/Main_view.js"), QString()));
  EXPECT_TRUE(QFileInfo(d.File("elsewhere/Main_view.js")).isDir());
}

// The record: a cache file is current only while each of its sources keeps the identity it had
// when the entry was made, and while the file itself is the version written then.
TEST(CompilerCache, RecordFollowsTheIdentityOfEverySource) {
  struct TCase {
    const char *what;
    std::function<void(const QString &source)> change;
    bool current;
  };
  const TCase cases[] = {
      {"untouched", [](const QString &) {}, true},
      {"put back with an older time (cp -p)",
       [](const QString &s) {
         WriteBytes(s, "<View>older</View>");
         setTime(s, QDateTime::currentDateTime().addDays(-30));
       },
       false},
      {"rewritten in place, same size, time put back",
       [](const QString &s) {
         const struct stat was = StatOf(s);
         QFile f(s);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("<View>Other</View>");
         f.close();
         PutTimeBack(s, was);
       },
       false},
      {"replaced by another file of the same size and time",
       [](const QString &s) {
         const struct stat was = StatOf(s);
         WriteBytes(s + ".new", "<View>Other</View>");
         PutTimeBack(s + ".new", was);
         ASSERT_TRUE(::rename(QFile::encodeName(s + ".new").constData(),
                              QFile::encodeName(s).constData()) == 0);
       },
       false},
      {"removed", [](const QString &s) { QFile::remove(s); }, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    const QString cache = d.File("__cache/");
    const QString source = d.File("views/Main.xml");
    WriteBytes(source, "<View>First</View>");
    setTime(source, QDateTime::currentDateTime().addSecs(-60));
    const QStringList sources = {source, d.File("views/Missing.xml")};
    TCompilerCacheIndex index;
    index.Reset(cache);
    TFileIdentity file;
    EXPECT_FALSE(index.Lookup("Main_view.js", sources, file)); // no record yet
    index.Record("Main_view.js", sources, TCompilerCache::WriteCacheFile(cache + "Main_view.js", "x"));
    ASSERT_TRUE(index.Save());
    QThread::msleep(20); // a rewrite gets a later change time

    c.change(source);
    TCompilerCacheIndex next;
    next.Reset(cache);
    EXPECT_EQ(next.Lookup("Main_view.js", sources, file), c.current);
    if (c.current) {
      EXPECT_TRUE(TCompilerCacheIndex::IsRecordedVersion(file, TFileIdentity::OfPath(cache + "Main_view.js")));
      // The list of sources is part of the record.
      EXPECT_FALSE(next.Lookup("Main_view.js", {source}, file));
      // A cache file changed or deleted since is not the version recorded.
      TCompilerCache::WriteCacheFile(cache + "Main_view.js", "y");
      EXPECT_FALSE(TCompilerCacheIndex::IsRecordedVersion(file, TFileIdentity::OfPath(cache + "Main_view.js")));
      QFile::remove(cache + "Main_view.js");
      EXPECT_FALSE(TCompilerCacheIndex::IsRecordedVersion(file, TFileIdentity::OfPath(cache + "Main_view.js")));
    }
  }
}

// Names with the characters the record escapes (or that its encoding changes) are found again
// after a save, each under its own name only; forgetting one leaves the others.
TEST(CompilerCache, RecordKeepsEveryNameApart) {
  TempDir d;
  const QString cache = d.File("__cache/");
  const QString source = d.File("views/Main.xml");
  WriteBytes(source, "<View/>");
  const QStringList names = {"plain_view.js", "back\\slash.js", "back\\\\two.js", "line\nbreak.js",
                             "linenbreak.js", QString::fromUtf8("Vista_año.js"), "trailing\\"};
  {
    TCompilerCacheIndex index;
    index.Reset(cache);
    for (qsizetype i = 0; i < names.size(); ++i)
      index.Record(names[i], {source},
                   TCompilerCache::WriteCacheFile(cache + "f" + QString::number(i), names[i]));
    ASSERT_TRUE(index.Save());
  }
  TCompilerCacheIndex index;
  index.Reset(cache);
  EXPECT_EQ(index.Count(), names.size());
  TFileIdentity file;
  for (const QString &name : names)
    EXPECT_TRUE(index.Lookup(name, {source}, file)) << name.toStdString();
  EXPECT_FALSE(index.Lookup("back\\\\slash.js", {source}, file));
  EXPECT_FALSE(index.Lookup("line", {source}, file));
  index.Forget("line\nbreak.js");
  ASSERT_TRUE(index.Save());
  TCompilerCacheIndex again;
  again.Reset(cache);
  EXPECT_EQ(again.Count(), names.size() - 1);
  EXPECT_FALSE(again.Lookup("line\nbreak.js", {source}, file));
  EXPECT_TRUE(again.Lookup("linenbreak.js", {source}, file));
  EXPECT_TRUE(again.Lookup("trailing\\", {source}, file));
}

// A missing, damaged or older record counts as empty; the next Save writes a whole one again.
TEST(CompilerCache, DamagedRecordIsEmpty) {
  TempDir d;
  const QString cache = d.File("__cache/");
  const QString source = d.File("views/Main.xml");
  WriteBytes(source, "<View/>");
  const QString record = cache + TCompilerCacheIndex::IndexName();
  {
    TCompilerCacheIndex index;
    index.Reset(cache);
    index.Record("a_view.js", {source}, TCompilerCache::WriteCacheFile(cache + "a_view.js", "a"));
    index.Record("b_view.js", {source}, TCompilerCache::WriteCacheFile(cache + "b_view.js", "b"));
    ASSERT_TRUE(index.Save());
  }
  const QByteArray good = ReadBytes(record);
  ASSERT_TRUE(good.endsWith('\n'));
  const QByteArray damaged[] = {
      QByteArray(),
      "garbage\n",
      good.left(good.size() - 1),
      good.left(good.size() / 2),
      QByteArray(good).replace("mavorin-cache-index 2", "mavorin-cache-index 1"),
      QByteArray(good).replace("E 0 ", "E 7 "),
      QByteArray(good).replace("\nS ", "\nS x"),
      good + "X what\n",
      good + "E 0 1 2 3 late\n"};
  for (const QByteArray &bytes : damaged) {
    SCOPED_TRACE(bytes.toStdString());
    WriteBytes(record, bytes);
    TCompilerCacheIndex index;
    index.Reset(cache);
    TFileIdentity file;
    EXPECT_FALSE(index.Lookup("a_view.js", {source}, file));
    EXPECT_EQ(index.Count(), 0);
    index.Record("a_view.js", {source}, TFileIdentity::OfPath(cache + "a_view.js"));
    ASSERT_TRUE(index.Save());
    TCompilerCacheIndex again;
    again.Reset(cache);
    EXPECT_TRUE(again.Lookup("a_view.js", {source}, file));
    EXPECT_EQ(again.Count(), 1);
  }
  TCompilerCacheIndex index;
  index.Reset(cache);
  EXPECT_EQ(index.Count(), 1);
  index.Clear();
  EXPECT_FALSE(QFileInfo::exists(record));
  QFile::remove(record);
  TCompilerCacheIndex none;
  none.Reset(cache);
  EXPECT_EQ(none.Count(), 0);
}

// A few changes to a record that was read are added at its end (the lines before stay as they
// were); a fresh read sees exactly the entries a whole record would hold. A record written by
// someone else since it was read, or one that many changes would leave mostly outdated, is
// written whole instead.
TEST(CompilerCache, FewChangesAreAddedAtTheRecordsEnd) {
  TempDir d;
  const QString cache = d.File("__cache/");
  const QString main = d.File("views/Main.xml"), other = d.File("views/Other.xml");
  WriteBytes(main, "<View/>");
  WriteBytes(other, "<View/>");
  const QString record = cache + TCompilerCacheIndex::IndexName();
  auto name = [](int i) { return QStringLiteral("Main_L%1_control.js").arg(i); };
  auto fill = [&] {
    TCompilerCacheIndex index;
    index.Reset(cache);
    for (int i = 0; i < 100; ++i)
      index.Record(name(i), {main}, TCompilerCache::WriteCacheFile(cache + name(i), name(i)));
    ASSERT_TRUE(index.Save());
  };
  // Each name once, no line of a forgotten entry: a record written whole.
  auto whole = [&] {
    const QList<QByteArray> lines = ReadBytes(record).split('\n');
    QSet<QByteArray> names;
    for (const QByteArray &line : lines) {
      EXPECT_FALSE(line.startsWith("X ")) << line.toStdString();
      if (line.startsWith('E')) {
        const QByteArray entry = line.mid(line.lastIndexOf(' ') + 1);
        EXPECT_FALSE(names.contains(entry)) << entry.toStdString();
        names.insert(entry);
      }
    }
  };
  auto change = [&](TCompilerCacheIndex &index) {
    index.Reset(cache);
    TFileIdentity file;
    ASSERT_TRUE(index.Lookup(name(1), {main}, file));
    index.Record(name(1), {main, other}, TCompilerCache::WriteCacheFile(cache + name(1), "new"));
    index.Record("Other_view.js", {other}, TCompilerCache::WriteCacheFile(cache + "Other_view.js", "o"));
    index.Forget(name(2));
  };
  auto check = [&] {
    TCompilerCacheIndex fresh;
    fresh.Reset(cache);
    EXPECT_EQ(fresh.Count(), 100);
    TFileIdentity file;
    EXPECT_FALSE(fresh.Lookup(name(1), {main}, file));
    EXPECT_TRUE(fresh.Lookup(name(1), {main, other}, file));
    EXPECT_TRUE(TCompilerCacheIndex::IsRecordedVersion(file, TFileIdentity::OfPath(cache + name(1))));
    EXPECT_TRUE(fresh.Lookup("Other_view.js", {other}, file));
    EXPECT_FALSE(fresh.Lookup(name(2), {main}, file));
    EXPECT_TRUE(fresh.Lookup(name(3), {main}, file));
  };

  fill();
  const QByteArray before = ReadBytes(record);
  {
    TCompilerCacheIndex index;
    change(index);
    ASSERT_TRUE(index.Save());
  }
  const QByteArray after = ReadBytes(record);
  EXPECT_TRUE(after.startsWith(before.chopped(4))) << "not added at the end";
  EXPECT_TRUE(after.endsWith("end\n"));
  EXPECT_LT(after.size(), before.size() + 400);
  check();
  {
    SCOPED_TRACE("written by another compile since it was read");
    fill();
    TCompilerCacheIndex index;
    change(index);
    WriteBytes(record, ReadBytes(record)); // the same bytes, another file
    ASSERT_TRUE(index.Save());
    whole();
    check();
  }
  {
    SCOPED_TRACE("most entries changed");
    fill();
    TCompilerCacheIndex index;
    change(index);
    for (int i = 10; i < 100; ++i)
      index.Record(name(i), {other}, TCompilerCache::WriteCacheFile(cache + name(i), "x"));
    ASSERT_TRUE(index.Save());
    whole();
    TCompilerCacheIndex fresh;
    fresh.Reset(cache);
    TFileIdentity file;
    EXPECT_TRUE(fresh.Lookup(name(50), {other}, file));
    EXPECT_FALSE(fresh.Lookup(name(2), {main}, file));
  }
}

// A write cut short (a full disk) leaves the old file as it was, byte for byte, removes its
// temporary file and says which file failed. Below 16 KiB a buffered writer only notices the
// failure when it flushes; above, the write itself comes back short: both sizes are tried.
TEST(DurableWrites, AShortWriteKeepsTheOldFile) {
  struct Case {
    const char *name;
    qsizetype size;
    bool text;
  };
  const Case cases[] = {{"bytes below 16 KiB", 9000, false},
                        {"bytes above 16 KiB", 40000, false},
                        {"text below 16 KiB", 9000, true},
                        {"text above 16 KiB", 40000, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const QString path = tmp.File("views/Main.xml");
    const QByteArray original = QByteArray(300, 'o');
    WriteBytes(path, original);
    bool thrown = false;
    {
      Mavorin::Test::FileSizeLimit limit(4096);
      try {
        if (c.text)
          WriteTextFile(path, QString(c.size, QLatin1Char('n')));
        else
          WriteFileBytes(path, QByteArray(c.size, 'n'));
      } catch (const EFileError &e) {
        thrown = true;
        EXPECT_TRUE(e.What().contains(QDir::toNativeSeparators(path))) << e.What().toStdString();
      }
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(Mavorin::Test::HiddenFilesBelow(tmp.Path()), QStringList());
  }
}

namespace {

// The number of a process that has ended (a child that exited and was reaped).
qint64 EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

void SetAge(const QString &path, int secs) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secs),
                            QFileDevice::FileModificationTime));
}

} // namespace

// The temporary file of a write that was killed is removed by the next durable write into its
// folder, once its process is gone and it is a few minutes old; nothing else is touched.
TEST(DurableWrites, LeftOversOfAKilledWriteAreRemovedByTheNextWrite) {
  const qint64 ended = EndedProcessId();
  EXPECT_EQ(TemporaryFileName("Main.xml", ended, 3),
            QString(".Main.xml.mavorin-tmp-%1-3").arg(ended));
  struct Case {
    const char *name;
    QString file;
    int ageSecs;
    bool removed;
  };
  const Case cases[] = {
      {"left by an ended process", TemporaryFileName("Main.xml", ended, 0), 600, true},
      {"of a large document", TemporaryFileName("Big View.xml", ended, 7), 3600, true},
      {"still fresh", TemporaryFileName("Other.xml", ended, 1), 10, false},
      {"of a running process", TemporaryFileName("Main.xml", 1, 0), 600, false},
      {"of this process", TemporaryFileName("Main.xml", ::getpid(), 0), 600, false},
      {"a user file without the marker", QString(".Main.xml.%1-0").arg(ended), 600, false},
      {"the marker without the leading dot", QString("Main.xml.mavorin-tmp-%1-0").arg(ended), 600,
       false},
  };
  TempDir tmp;
  const QString folder = tmp.File("views/");
  for (const Case &c : cases) {
    WriteBytes(folder + c.file, QByteArray(1000, 'x'));
    SetAge(folder + c.file, c.ageSecs);
  }
  // Another folder's left-over stays until a write goes there.
  const QString elsewhere = tmp.File("other/") + TemporaryFileName("A.xml", ended, 0);
  WriteBytes(elsewhere, "x");
  SetAge(elsewhere, 600);

  WriteFileBytes(folder + "Main.xml", "<View/>");
  for (const Case &c : cases)
    EXPECT_EQ(QFileInfo::exists(folder + c.file), !c.removed) << c.name;
  EXPECT_TRUE(QFileInfo::exists(elsewhere));
  EXPECT_EQ(ReadBytes(folder + "Main.xml"), "<View/>");
  qint64 pid = 0;
  EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName("a.b", 42, 9), &pid));
  EXPECT_EQ(pid, 42);
}

// Without an age (the sweep of what a killed compile left), every left-over of an ended process
// goes, also one whose time is a little ahead of the clock's whole seconds (a file system takes
// times finer than the clock that counts them); this process's own stays.
TEST(DurableWrites, ASweepWithoutAnAgeTakesEveryLeftOverOfAnEndedProcess) {
  TempDir tmp;
  const QString ended = tmp.File(TemporaryFileName("app.js", EndedProcessId(), 0));
  const QString running = tmp.File(TemporaryFileName("app.js", ::getpid(), 0));
  for (const QString &path : {ended, running}) {
    WriteBytes(path, "x");
    SetAge(path, -2);
  }
  EXPECT_EQ(RemoveLeftOverTemporaryFiles(tmp.Path(), 0), 1);
  EXPECT_FALSE(QFileInfo::exists(ended));
  EXPECT_TRUE(QFileInfo::exists(running));
}

// A copy that cannot be made says why and leaves the target and its folder as they were: no
// half-written file, no temporary file beside it.
TEST(SysUtils, AFailedCopyNamesItsReasonAndLeavesNothingBehind) {
  TempDir d;
  WriteBytes(d.File("src/a.txt"), "new");
  WriteBytes(d.File("dst/full/keep.txt"), "kept");
  WriteBytes(d.File("dst/blocked"), "a file where a folder should be");
  ASSERT_TRUE(QDir().mkpath(d.File("src/folder")));
  ASSERT_TRUE(Mavorin::Test::MakePipe(d.File("dst/pipe")));
  const auto system = [](int errnum) { return QString::fromLocal8Bit(std::strerror(errnum)); };
  struct Case {
    const char *name;
    QString from, to;
    QString why;
  };
  const Case cases[] = {
      {"missing source", d.File("src/missing.txt"), d.File("dst/a.txt"), system(ENOENT)},
      {"source is a folder", d.File("src/folder"), d.File("dst/a.txt"), system(EISDIR)},
      {"target is a folder with files", d.File("src/a.txt"), d.File("dst/full"), system(EISDIR)},
      {"target's folder is a file", d.File("src/a.txt"), d.File("dst/blocked/a.txt"),
       system(ENOTDIR)},
      {"target is a pipe", d.File("src/a.txt"), d.File("dst/pipe"), "It is a pipe, not a file."},
  };
  for (const Case &c : cases) {
    Mavorin::Test::PipeWatchdog watchdog(d.File("dst/pipe"));
    QString why;
    EXPECT_FALSE(TSysUtils::CopyFile(c.from, c.to, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    EXPECT_FALSE(watchdog.Released()) << c.name << ": the pipe was opened";
  }
  EXPECT_EQ(ReadBytes(d.File("dst/full/keep.txt")), QByteArray("kept"));
  EXPECT_EQ(ReadBytes(d.File("dst/blocked")), QByteArray("a file where a folder should be"));
  const QFileInfo pipe(d.File("dst/pipe"));
  EXPECT_TRUE(pipe.exists() && !pipe.isFile() && !pipe.isDir()) << "the pipe is gone";
  for (const QString &name :
       QDir(d.File("dst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    EXPECT_FALSE(IsTemporaryFileName(name)) << name.toStdString();

  // A good copy keeps the mode bits and, like a durable write, removes the left-over of a copy
  // that was killed in its folder.
  const QString leftOver = d.File("dst/") + TemporaryFileName("video.mp4", EndedProcessId(), 0);
  WriteBytes(leftOver, QByteArray(1000, 'x'));
  SetAge(leftOver, 600);
  ASSERT_EQ(::chmod(QFile::encodeName(d.File("src/a.txt")).constData(), 0750), 0);
  ASSERT_TRUE(TSysUtils::CopyFile(d.File("src/a.txt"), d.File("dst/a.txt")));
  struct stat copied {};
  ASSERT_EQ(::stat(QFile::encodeName(d.File("dst/a.txt")).constData(), &copied), 0);
  EXPECT_EQ(copied.st_mode & 07777, 0750u);
  EXPECT_FALSE(QFileInfo::exists(leftOver));
}

// A good save keeps the file's permission bits (a script keeps its run bit), owner-only files
// get 0600, and a link stays a link while its target gets the new text.
TEST(DurableWrites, ModesAndLinks) {
  TempDir tmp;
  const QString script = tmp.File("build.sh");
  WriteBytes(script, "old");
  ASSERT_TRUE(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
  WriteFileBytes(script, "new");
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(script).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  EXPECT_EQ(ReadBytes(script), "new");

  const QString secret = tmp.File("signing.properties");
  WriteFileBytes(secret, "pw", true);
  ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  const QString target = tmp.File("real/doc.txt");
  WriteBytes(target, "old");
  const QString link = tmp.File("doc.txt");
  ASSERT_TRUE(QFile::link(target, link));
  WriteTextFile(link, "new text");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadTextFile(target), "new text\r\n");
}
