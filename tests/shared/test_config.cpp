// The program configuration: the General.xml layout, its reader, the list fixes and the
// start/exit session both programs share.
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <climits>

using namespace Mavorin::Shared;
using namespace Mavorin::Test;

namespace {

QByteArray Doc(const QByteArray &inner) {
  return "<data PropFormat=\"node\"><TProgramConfig>" + inner + "</TProgramConfig></data>";
}

QString Touch(const TempDir &dir, const QString &name) {
  const QString path = dir.File(name);
  WriteBytes(path, "x");
  return path;
}

} // namespace

TEST(ProgramConfig, FirstExitWritesTheGoldenFile) {
  TempHome home;
  { TConfigSession session; }
  const QByteArray written = ReadBytes(TProgramConfig::ConfigFilePath());
  const QByteArray golden = Golden("config/General-first-exit.xml", written);
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(written, golden);
  EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF<data"));
}

TEST(ProgramConfig, LoadingAndSavingTheGoldenKeepsItsBytes) {
  const QByteArray golden = ReadBytes(FixturePath("config/General-first-exit.xml"));
  TProgramConfig config;
  EXPECT_TRUE(config.LoadFromBytes(golden).isEmpty());
  EXPECT_EQ(config.Behaviour.ExecCount, 1);
  EXPECT_EQ(config.SaveToBytes(), golden);
}

// A General.xml that is not XML is kept as General.xml.bad (replacing an older one), said once,
// and the run goes on with the defaults; the next run reads the file written at exit.
TEST(ProgramConfig, ADamagedFileIsKeptAsBadAndTheDefaultsAreUsed) {
  for (const auto mode : {TConfigSession::SaveMode::WholeTree,
                          TConfigSession::SaveMode::ExecCountOnly}) {
    TempHome home;
    const QString path = TProgramConfig::ConfigFilePath();
    const QByteArray damaged =
        Doc("<GUI><Language>nl-NL</Language></GUI><Debugger><ServerPort>99").left(90);
    WriteBytes(path, damaged);
    WriteBytes(path + ".bad", "older");
    {
      TConfigSession session(mode);
      EXPECT_EQ(session.Config().GUI.Language, QStringLiteral("en-US"));
      EXPECT_TRUE(session.DamagedFileNotice().contains(path + ".bad"))
          << session.DamagedFileNotice().toStdString();
      EXPECT_TRUE(session.LoadErrors().isEmpty());
    }
    EXPECT_EQ(ReadBytes(path + ".bad"), damaged);
    TProgramConfig reread;
    EXPECT_TRUE(reread.LoadFromFile(path).isEmpty());
    EXPECT_EQ(reread.Behaviour.ExecCount, 1);
    TConfigSession next;
    EXPECT_TRUE(next.DamagedFileNotice().isEmpty());
  }
}

// Something other than a file at General.xml's place (a pipe, which an open would wait on until
// another program writes it) is never opened, at the start nor at the end of a session: the run
// goes on with the defaults, and the write at its end names it and leaves it as it is.
TEST(ProgramConfig, APipeAtTheConfigurationIsNeitherWaitedOnNorReplaced) {
  for (const auto mode : {TConfigSession::SaveMode::WholeTree,
                          TConfigSession::SaveMode::ExecCountOnly}) {
    TempHome home;
    const QString path = TProgramConfig::ConfigFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(MakePipe(path));
    StderrCapture said;
    {
      PipeWatchdog watchdog(path);
      {
        TConfigSession session(mode);
        EXPECT_EQ(session.Config().GUI.Language, QStringLiteral("en-US"));
        EXPECT_TRUE(session.DamagedFileNotice().isEmpty());
        EXPECT_TRUE(session.LoadErrors().isEmpty());
      }
      EXPECT_FALSE(watchdog.Released()) << "the pipe was opened";
    }
    EXPECT_TRUE(said.Text().contains("Cannot write file \"" + path + "\". It is a pipe, not a file."))
        << said.Text().toStdString();
    const QFileInfo pipe(path);
    EXPECT_TRUE(pipe.exists() && !pipe.isFile() && !pipe.isDir()) << "the pipe is gone";
    EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
  }
}

TEST(ProgramConfig, SecondRunCountsTwoAndKeepsSettings) {
  TempHome home;
  {
    TConfigSession session;
    EXPECT_EQ(&ProgramConfig(), &session.Config());
    ProgramConfig().Debugger.ServerPort = 9000;
  }
  {
    TConfigSession session;
    EXPECT_EQ(ProgramConfig().Behaviour.ExecCount, 1);
    EXPECT_EQ(ProgramConfig().Debugger.ServerPort, 9000);
  }
  TProgramConfig reread;
  reread.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(reread.Behaviour.ExecCount, 2);
  // Without a session, the accessor still answers with defaults.
  EXPECT_EQ(ProgramConfig().Debugger.ServerPort, 8888);
}

// The IDE writes its settings back while its window closes, where a failure can be shown: the
// write-back throws, counts the run once however often it is tried, and the session's end writes
// again only what changed after it.
TEST(ProgramConfig, WriteBackThrowsOnFailureCountsOnceAndTheEndWritesOnlyLaterChanges) {
  TempHome home;
  const QString path = TProgramConfig::ConfigFilePath();
  {
    TConfigSession session;
    ProgramConfig().Debugger.ServerPort = 9000;
    {
      FileSizeLimit full(1000); // a full disk
      EXPECT_THROW(session.WriteBack(), EFileError);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(session.WrittenBack());
    session.WriteBack();
    session.WriteBack();
    EXPECT_TRUE(session.WrittenBack());
    TProgramConfig written;
    written.LoadFromFile(path);
    EXPECT_EQ(written.Behaviour.ExecCount, 1);
    EXPECT_EQ(written.Debugger.ServerPort, 9000);
  }
  // Nothing changed after the write-back: the end leaves the file alone.
  const QByteArray marker = ReadBytes(path) + "<!-- untouched -->";
  {
    TConfigSession session;
    session.WriteBack();
    WriteBytes(path, marker);
  }
  EXPECT_EQ(ReadBytes(path), marker);
  // A change after the write-back is written by the end, with the run counted once.
  {
    TConfigSession session;
    session.WriteBack();
    ProgramConfig().MainForm.Position.Width = 700;
  }
  TProgramConfig after;
  after.LoadFromFile(path);
  EXPECT_EQ(after.Behaviour.ExecCount, 2) << "the marked file held the first run's count";
  EXPECT_EQ(after.MainForm.Position.Width, 700);
}

TEST(ProgramConfig, SessionLanguageDrivesProgramPaths) {
  TempHome home;
  TConfigSession session;
  ProgramConfig().GUI.Language = QStringLiteral("es-ES");
  EXPECT_EQ(TProgramPaths::InterfaceLanguage(), QStringLiteral("es-ES"));
}

TEST(ProgramConfig, CommandLineExitKeepsWhatTheIdeSavedMeanwhile) {
  TempHome home;
  TempDir dir;
  { TConfigSession session; } // ExecCount 1
  {
    TConfigSession cli(TConfigSession::SaveMode::ExecCountOnly);
    // Meanwhile the IDE saves its options.
    TProgramConfig ide;
    ide.LoadFromFile(TProgramConfig::ConfigFilePath());
    ide.Debugger.ServerPort = 7777;
    ide.Behaviour.ExecCount = 5;
    ide.RecentFiles.RecentOpenedFiles = {Touch(dir, "kept.mvr"), dir.File("deleted.mvr")};
    ide.SaveConfig();
    // The command-line program's own copy is older; it must not win.
    cli.Config().Debugger.ServerPort = 1234;
  }
  TProgramConfig after;
  after.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(after.Debugger.ServerPort, 7777);
  EXPECT_EQ(after.Behaviour.ExecCount, 6);
  // the exit still drops the recent file that no longer exists
  EXPECT_EQ(after.RecentFiles.RecentOpenedFiles, QStringList{dir.File("kept.mvr")});
}

TEST(ProgramConfig, ConfigFolderIsOwnerOnly) {
  TempHome home;
  { TConfigSession session; }
  const QFileInfo dir(TProgramPaths::GetUserConfigDir());
  const auto perms = dir.permissions();
  EXPECT_TRUE(perms.testFlag(QFileDevice::ReadOwner));
  EXPECT_FALSE(perms.testFlag(QFileDevice::ReadGroup));
  EXPECT_FALSE(perms.testFlag(QFileDevice::ReadOther));

  // private from its creation on, before any configuration is written
  TempHome fresh;
  const QFileInfo created(TProgramPaths::GetUserConfigDir());
  EXPECT_TRUE(created.isDir());
  EXPECT_FALSE(created.permissions().testFlag(QFileDevice::ReadGroup));
  EXPECT_FALSE(created.permissions().testFlag(QFileDevice::ReadOther));
}

TEST(ProgramConfig, BadValueDoesNotStopStartAndIsWrittenBackAsDefault) {
  TempHome home;
  WriteBytes(TProgramConfig::ConfigFilePath(),
             Doc("<GUI><DarkTheme>yes</DarkTheme><HintsDuration>7</HintsDuration></GUI>"));
  {
    TConfigSession session;
    EXPECT_EQ(session.LoadErrors(), QStringList{QStringLiteral("Invalid boolean value (yes).")});
    EXPECT_FALSE(ProgramConfig().GUI.DarkTheme);
    EXPECT_EQ(ProgramConfig().GUI.HintsDuration, 7);
  }
  const QByteArray written = ReadBytes(TProgramConfig::ConfigFilePath());
  EXPECT_TRUE(written.contains("<DarkTheme>0</DarkTheme>"));
  EXPECT_TRUE(written.contains("<HintsDuration>7</HintsDuration>"));
}

// Hand-edited files: what each reads as.
TEST(ProgramConfig, ReaderTable) {
  struct Case {
    const char *name;
    QByteArray file;
    std::function<void(const TProgramConfig &)> check;
    QStringList errors;
  };
  const std::vector<Case> cases = {
      {"element missing inside a present object keeps its default",
       Doc("<Debugger><BrowserWidth>640</BrowserWidth></Debugger><GUI><Language>de-DE</Language></"
           "GUI>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.Debugger.BrowserWidth, 640);
         EXPECT_EQ(c.Debugger.ServerPort, 8888);
         EXPECT_EQ(c.Debugger.ZoomFactor, 1.0);
         EXPECT_TRUE(c.GUI.ShowHints);
         EXPECT_EQ(c.GUI.Language, QStringLiteral("de-DE"));
       },
       {}},
      {"whole object missing keeps defaults",
       Doc("<GUI><Language>fr-FR</Language></GUI>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.Behaviour.DefaultAppWidth, 320);
         EXPECT_EQ(c.DarkDesigner.ViewColor, 3484188);
       },
       {}},
      {"other letter case",
       "<DATA propformat=\"NODE\"><tprogramconfig><gui><LANGUAGE>it-IT</LANGUAGE></gui>"
       "<debugger><serverport>81</serverport></debugger></tprogramconfig></DATA>",
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.GUI.Language, QStringLiteral("it-IT"));
         EXPECT_EQ(c.Debugger.ServerPort, 81);
       },
       {}},
      {"hexadecimal integer",
       Doc("<GUI><HintsDuration>$1F</HintsDuration></GUI>"),
       [](const TProgramConfig &c) { EXPECT_EQ(c.GUI.HintsDuration, 31); },
       {}},
      {"yes for a Boolean",
       Doc("<GUI><DarkTheme>yes</DarkTheme><HintsDuration>12</HintsDuration></GUI>"),
       [](const TProgramConfig &c) {
         EXPECT_FALSE(c.GUI.DarkTheme);
         EXPECT_EQ(c.GUI.HintsDuration, 12); // reading goes on after the fault
       },
       {QStringLiteral("Invalid boolean value (yes).")}},
      {"true and false words",
       Doc("<GUI><DarkTheme>true</DarkTheme><ShowHints>false</ShowHints></GUI>"),
       [](const TProgramConfig &c) {
         EXPECT_TRUE(c.GUI.DarkTheme);
         EXPECT_FALSE(c.GUI.ShowHints);
       },
       {}},
      {"bad integer and int64",
       Doc("<GUI><HintsDuration>abc</HintsDuration></GUI><Behaviour><ExecCount>1.5</ExecCount></"
           "Behaviour>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.GUI.HintsDuration, 30);
         EXPECT_EQ(c.Behaviour.ExecCount, 0);
       },
       {QStringLiteral("Invalid integer value (abc)."),
        QStringLiteral("Invalid int64 value (1.5).")}},
      {"string list with a gap",
       Doc("<History><Searchs Count=\"3\"><l0>a</l0><l2>c</l2></Searchs></History>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.History.Searchs, (QStringList{"a", "", "c"}));
       },
       {}},
      {"a Count larger than the lines present reads as the lines present",
       Doc("<History><Searchs Count=\"1000000\"><l0>a</l0><l2>c</l2></Searchs>"
           "<Replaces Count=\"99999999\"/></History>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.History.Searchs, (QStringList{"a", "", "c"}));
         EXPECT_TRUE(c.History.Replaces.isEmpty());
       },
       {}},
      {"list lines beyond Count and a missing Count",
       Doc("<History><Searchs "
           "Count=\"1\"><l0>a</l0><l5>z</l5></Searchs><Replaces><l0>q</l0></Replaces></History>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.History.Searchs, QStringList{"a"});
         EXPECT_TRUE(c.History.Replaces.isEmpty());
       },
       {}},
      {"zoom 1.25",
       Doc("<Debugger><ZoomFactor>1.25</ZoomFactor></Debugger>"),
       [](const TProgramConfig &c) { EXPECT_EQ(c.Debugger.ZoomFactor, 1.25); },
       {}},
      {"zoom 0",
       Doc("<Debugger><ZoomFactor>0</ZoomFactor></Debugger>"),
       [](const TProgramConfig &c) { EXPECT_EQ(c.Debugger.ZoomFactor, 0.0); },
       {}},
      {"auto form is refused",
       "<data "
       "PropFormat=\"Auto\"><TProgramConfig><GUI><Language>de-DE</Language></GUI></"
       "TProgramConfig></data>",
       [](const TProgramConfig &c) { EXPECT_EQ(c.GUI.Language, QStringLiteral("en-US")); },
       {QStringLiteral("Auto PropFormat not allowed here.")}},
      {"attribute form",
       "<data PropFormat=\"attr\"><TProgramConfig><GUI Language=\"pt-BR\" "
       "HintsDuration=\"4\"/></TProgramConfig></data>",
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.GUI.Language, QStringLiteral("pt-BR"));
         EXPECT_EQ(c.GUI.HintsDuration, 4);
       },
       {}},
      {"damaged document is read as far as it parses",
       Doc("<GUI><Language>nl-NL</Language></GUI><Debugger><ServerPort>99").left(90),
       [](const TProgramConfig &c) { EXPECT_EQ(c.GUI.Language, QStringLiteral("nl-NL")); },
       {}},
      {"no TProgramConfig element",
       "<data><Other/></data>",
       [](const TProgramConfig &c) { EXPECT_EQ(c.GUI.Language, QStringLiteral("en-US")); },
       {}},
      {"stored passwords are ignored",
       Doc("<KeyStoreTool><KeyAlias>k</KeyAlias><KeyPassword>secret</KeyPassword></KeyStoreTool>"),
       [](const TProgramConfig &c) {
         EXPECT_EQ(c.KeyStoreTool.KeyAlias, QStringLiteral("k"));
         EXPECT_TRUE(c.KeyStoreTool.KeyPassword.isEmpty());
       },
       {}},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.name);
    TProgramConfig config;
    EXPECT_EQ(config.LoadFromBytes(tc.file), tc.errors);
    tc.check(config);
  }
}

// The preview port: the configured one when it is a port number, else the default; the file
// keeps what it holds.
TEST(ProgramConfig, PreviewPortIsAPortNumberOrTheDefault) {
  const struct {
    int Configured, Used;
  } cases[] = {{8888, 8888}, {1, 1},         {9000, 9000},       {65535, 65535},
               {0, 8888},    {-1, 8888},     {65536, 8888},      {INT_MIN, 8888}};
  for (const auto &c : cases) {
    TProgramConfig config;
    config.LoadFromBytes(Doc("<Debugger><ServerPort>" + QByteArray::number(c.Configured) +
                             "</ServerPort></Debugger>"));
    EXPECT_EQ(config.Debugger.ServerPort, c.Configured);
    EXPECT_EQ(config.Debugger.PreviewPort(), c.Used) << c.Configured;
  }
}

// The port as stored (a number, or a text that is no number) against the port the preview takes:
// whether it is a port, and what the file holds after it was read and written back. A text that
// is no number stays in the file until the port itself is changed; a number read there, or the
// defaults, forget it.
TEST(ProgramConfig, AStoredPortThatIsNoPortIsToldAndKept) {
  const struct {
    QByteArray Stored;
    int Used;
    bool IsAPort;
  } rows[] = {{"8888", 8888, true}, {"1", 1, true},         {"65535", 65535, true},
              {"0", 8888, false},   {"70000", 8888, false}, {"-1", 8888, false},
              {"abc", 8888, false}, {"80a", 8888, false}};
  const auto stored = [](const TProgramConfig &c) {
    const QByteArray bytes = c.SaveToBytes();
    const qsizetype from = bytes.indexOf("<ServerPort>") + 12;
    return bytes.mid(from, bytes.indexOf("</ServerPort>") - from);
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Stored.constData());
    TProgramConfig config;
    config.LoadFromBytes(Doc("<Debugger><ServerPort>" + row.Stored + "</ServerPort></Debugger>"));
    EXPECT_EQ(config.Debugger.PreviewPort(), row.Used);
    EXPECT_EQ(config.Debugger.ServerPortIsAPort(), row.IsAPort);
    EXPECT_EQ(config.Debugger.StoredServerPort(), QString::fromLatin1(row.Stored));
    // Written back as it was, twice.
    EXPECT_EQ(stored(config), row.Stored);
    EXPECT_EQ(stored(config), row.Stored);
    TProgramConfig again;
    again.LoadFromBytes(config.SaveToBytes());
    EXPECT_EQ(again.Debugger.StoredServerPort(), QString::fromLatin1(row.Stored));
  }

  // Letters: the port changed is written as the number, and a later change back to the default
  // is that number too; the letters are gone for good.
  TProgramConfig config;
  config.LoadFromBytes(Doc("<Debugger><ServerPort>abc</ServerPort></Debugger>"));
  config.Debugger.ServerPort = 9000;
  EXPECT_EQ(stored(config), "9000");
  EXPECT_TRUE(config.Debugger.ServerPortIsAPort());
  config.Debugger.ServerPort = 8888;
  EXPECT_EQ(stored(config), "8888");
  EXPECT_EQ(config.Debugger.StoredServerPort(), "8888");
  // A number read over the letters, and the defaults, forget them.
  config.LoadFromBytes(Doc("<Debugger><ServerPort>abc</ServerPort></Debugger>"));
  config.LoadFromBytes(Doc("<Debugger><ServerPort>8888</ServerPort></Debugger>"));
  EXPECT_EQ(stored(config), "8888");
  config.LoadFromBytes(Doc("<Debugger><ServerPort>abc</ServerPort></Debugger>"));
  config.ResetToDefaults();
  EXPECT_EQ(stored(config), "8888");
  EXPECT_TRUE(config.Debugger.ServerPortIsAPort());
}

TEST(ProgramConfig, WriterRules) {
  TProgramConfig config;
  config.Debugger.ZoomFactor = 1.25;
  config.History.Searchs = {"a", "", "c<&>"};
  config.KeyStoreTool.KeyPassword = QStringLiteral("topsecret");
  config.KeyStoreTool.StorePassword = QStringLiteral("alsosecret");
  config.Layouts.CurrentLayout = QStringLiteral("Mine");
  config.History.Replaces = {"  ", " x ", "\t", "a\x01b"}; // blanks, tabs, controls: texts
  const QByteArray bytes = config.SaveToBytes();
  EXPECT_TRUE(bytes.contains("<ZoomFactor>1.25</ZoomFactor>"));
  EXPECT_TRUE(bytes.contains(
      "<Searchs Count=\"3\">\r\n        <l0>a</l0>\r\n        <l2>c&lt;&amp;&gt;</l2>\r\n"));
  EXPECT_FALSE(bytes.contains("secret"));
  EXPECT_TRUE(
      bytes.contains("<Layouts>\r\n      <CurrentLayout>Mine</CurrentLayout>\r\n    </Layouts>"));
  EXPECT_FALSE(bytes.contains("<?xml"));

  config.Debugger.ZoomFactor = 0;
  EXPECT_FALSE(config.SaveToBytes().contains("ZoomFactor"));

  TProgramConfig back;
  config.Debugger.ZoomFactor = 1.25;
  back.LoadFromBytes(config.SaveToBytes());
  EXPECT_EQ(back.History.Searchs, config.History.Searchs);
  EXPECT_EQ(back.History.Replaces, config.History.Replaces);
  EXPECT_EQ(back.Debugger.ZoomFactor, 1.25);
}

TEST(ProgramConfig, RecentFiles) {
  TempDir dir;
  QStringList files;
  for (int i = 0; i < 12; ++i)
    files << Touch(dir, QStringLiteral("app%1.mvr").arg(i));

  TRecentFilesConfig recents;
  recents.ResetToDefaults();
  recents.RecentOpenedFiles = files;
  recents.FavoriteOpenedFiles = {dir.File("gone.mvr"), files[0]};
  recents.FixRecentFiles();
  EXPECT_EQ(recents.RecentOpenedFiles, files.mid(0, 10)); // newest ten kept
  EXPECT_EQ(recents.FavoriteOpenedFiles, QStringList{files[0]});

  recents.AddToRecents(files[5]);
  EXPECT_EQ(recents.RecentOpenedFiles.first(), files[5]);
  EXPECT_EQ(recents.RecentOpenedFiles.count(files[5]), 1);
  EXPECT_EQ(recents.RecentOpenedFiles.size(), 10);

  // Linux file names differ by letter case: both stay.
  const QString upper = Touch(dir, QStringLiteral("APP5.mvr"));
  recents.AddToRecents(upper);
  EXPECT_EQ(recents.RecentOpenedFiles.mid(0, 2), (QStringList{upper, files[5]}));

  // A deleted file leaves the list at the next fix.
  QFile::remove(files[5]);
  recents.FixRecentFiles();
  EXPECT_FALSE(recents.RecentOpenedFiles.contains(files[5]));

  recents.Clear();
  EXPECT_TRUE(recents.RecentOpenedFiles.isEmpty());
  EXPECT_TRUE(recents.FavoriteOpenedFiles.isEmpty());
}

TEST(ProgramConfig, LoadTrimsListsThroughTheSession) {
  TempHome home;
  TempDir dir;
  QByteArray lines;
  for (int i = 0; i < 12; ++i)
    lines += "<l" + QByteArray::number(i) + ">" +
             Touch(dir, QStringLiteral("f%1").arg(i)).toUtf8() + "</l" + QByteArray::number(i) +
             ">";
  QByteArray searches;
  for (int i = 0; i < 5; ++i)
    searches += "<l" + QByteArray::number(i) + ">s" + QByteArray::number(i) + "</l" +
                QByteArray::number(i) + ">";
  WriteBytes(TProgramConfig::ConfigFilePath(), Doc("<History><Searchs Count=\"5\">" + searches +
                                                   "</Searchs><MaxSearchs>3</MaxSearchs></History>"
                                                   "<RecentFiles><RecentOpenedFiles Count=\"12\">" +
                                                   lines + "</RecentOpenedFiles></RecentFiles>"));
  TConfigSession session;
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.size(), 10);
  EXPECT_EQ(ProgramConfig().History.Searchs, (QStringList{"s0", "s1", "s2"}));
}

TEST(ProgramConfig, SearchBrowsersAddsInstalledOnesOnce) {
  TempDir dir;
  const QString firefox = Touch(dir, "firefox");
  QFile::setPermissions(firefox, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString notExecutable = Touch(dir, "chromium");
  TProgramConfig::SetBrowserCandidates({firefox, notExecutable, dir.File("missing")});
  TProgramConfig config;
  EXPECT_TRUE(config.SearchBrowsers());
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths, QStringList{firefox});
  EXPECT_FALSE(config.SearchBrowsers());
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths.size(), 1);
  TProgramConfig::SetBrowserCandidates({});
  EXPECT_FALSE(TProgramConfig::BrowserCandidates().isEmpty());
}

TEST(ProgramConfig, CommandLineExitWithTheFileDeletedWritesItsOwnTree) {
  TempHome home;
  { TConfigSession session; }
  {
    TConfigSession cli(TConfigSession::SaveMode::ExecCountOnly);
    cli.Config().Debugger.ServerPort = 4321; // as loaded, in this process
    QFile::remove(TProgramConfig::ConfigFilePath());
  }
  TProgramConfig after;
  after.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(after.Behaviour.ExecCount, 2);
  EXPECT_EQ(after.Debugger.ServerPort, 4321);
}
