// The completion catalogue: the INI reader, a control's entries and the per-control cache.
#include "controls/codecompletion.h"
#include "controls/inifile.h"
#include "shared/programpaths.h"
#include "testkinds.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Designtime::Test;

namespace {

// Root of the fixture program folder; each catalogue path below appends "Editor/en-US/" and a file
// name to it.
QString ProgramFixture() {
  return Mavorin::Test::FixturePath("controls-base/program/");
}

// Points the catalogue at the fixture program folder for one test.
struct FixtureCatalogue {
  // Routes every catalogue lookup by name to "<fixture>/Editor/en-US/<name>.ini", so controls in a
  // test read fixture files.
  FixtureCatalogue() {
    TCodeCompletion::SetFileResolver(
        [](const QString &name) { return ProgramFixture() + "Editor/en-US/" + name + ".ini"; });
  }
  // Clearing the resolver on scope exit limits the redirection to the test that created this
  // object.
  ~FixtureCatalogue() { TCodeCompletion::SetFileResolver(nullptr); }
};

} // namespace

// The line before any section is dropped. Section names and keys are trimmed and matched without
// case, so "first"/"KEY" find "First"/"Key". The first occurrence of a key or section wins, so the
// later "key" and the whole second "[FIRST]" block, including "extra", are ignored. Lines ending
// in "\r\n" or a lone "\r" still split.
TEST(IniFile, ReadingRules) {
  const TIniFile ini = TIniFile::FromText("ignored=before any section\n"
                                          "; a comment\n"
                                          "  [ First ]  \n"
                                          "  Key  =  value with blanks  \n"
                                          "key=second key of that name is ignored\n"
                                          "quoted=\"a\", \"b\"\n"
                                          "single='x'\n"
                                          "half=\"open\n"
                                          "empty=\n"
                                          "eq=a=b\n"
                                          "noequals\n"
                                          "[second]\r\n"
                                          "k=1\r"
                                          "[FIRST]\n"
                                          "key=duplicate section ignored\n"
                                          "extra=also ignored\n");
  EXPECT_EQ(ini.Sections(), QStringList({"First", "second"}));
  EXPECT_EQ(ini.ReadString("first", "KEY"), "value with blanks");
  // Only the outermost matching pair of quotes is stripped, so the inner quotes survive, and
  // "half" with a single quote stays as written.
  EXPECT_EQ(ini.ReadString("First", "quoted"), "a\", \"b");
  EXPECT_EQ(ini.ReadString("First", "single"), "x");
  EXPECT_EQ(ini.ReadString("First", "half"), "\"open");
  // An empty value is still a present key, so the default "def" is not used.
  EXPECT_EQ(ini.ReadString("First", "empty", "def"), "");
  // Only the first '=' separates key from value.
  EXPECT_EQ(ini.ReadString("First", "eq"), "a=b");
  EXPECT_EQ(ini.ReadString("First", "missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("First", "extra", "none"), "none");
  // A line with no '=' defines no key.
  EXPECT_EQ(ini.ReadString("First", "noequals", "none"), "none");
  EXPECT_EQ(ini.ReadString("Second", "k"), "1");
  EXPECT_EQ(ini.ReadString("none", "k", "d"), "d");
}

// Four byte forms of the same text must all read back as the expected string: UTF-8 with and
// without a BOM, UTF-16 little-endian with its BOM, and Windows-1252.
TEST(IniFile, Encodings) {
  const QString expected = QString::fromUtf8("café €");
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  // Builds UTF-16 LE by hand: the FF FE byte-order mark, then each code unit as its low byte
  // followed by its high byte.
  QByteArray utf16("\xFF\xFE", 2);
  const QString text = "[s]\r\nv=" + expected + "\r\n";
  for (QChar c : text) {
    utf16.append(char(c.unicode() & 0xFF));
    utf16.append(char(c.unicode() >> 8));
  }
  const Case cases[] = {
      {"utf-8", "[s]\nv=caf\xC3\xA9 \xE2\x82\xAC\n"},
      {"utf-8 with BOM", "\xEF\xBB\xBF[s]\r\nv=caf\xC3\xA9 \xE2\x82\xAC\r\n"},
      {"utf-16 le", utf16},
      {"windows-1252", "[s]\r\nv=caf\xE9 \x80\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TIniFile::FromBytes(c.bytes).ReadString("s", "v"), expected);
  }
  // Constructing a reader for a missing file does not throw; Exists() reports the absence.
  EXPECT_FALSE(TIniFile(ProgramFixture() + "nothing.ini").Exists());
}

// Entries are appended after what the lists already hold, and each name is prefixed with the owner
// path and control name. Items and Inserts stay paired by index. The event group header gets an
// empty insert, and methods get "()" or "();". Hint and parameter lists only hold the entries that
// have a hint or parameters, so they are shorter.
TEST(Completion, ControlEntriesFromTheCatalogue) {
  TCodeCompletionLists lists;
  lists.Items << "earlier";
  lists.Inserts << "earlier";
  TCodeCompletion::AppendControlEntries(ProgramFixture() + "Editor/en-US/3001.ini", "views.main",
                                        "button1", lists);
  EXPECT_EQ(lists.Items,
            QStringList({"earlier", "\\color{$FF0000}views.main.button1",
                         "\\color{$000000E1}button1 events", "views.main.button1.click",
                         "views.main.button1.text", "views.main.button1.disable"}));
  EXPECT_EQ(lists.Inserts,
            QStringList({"earlier", "views.main.button1", "", "views.main.button1.click()",
                         "views.main.button1.text", "views.main.button1.disable();"}));
  EXPECT_EQ(lists.HintItems, QStringList({"\\color{$FF0000}views.main.button1",
                                          "views.main.button1.click", "views.main.button1.text"}));
  EXPECT_EQ(lists.HintInserts,
            QStringList({"A push button", "Runs the click handler", "The caption"}));
  EXPECT_EQ(lists.ParamsItems, QStringList({"views.main.button1.click"}));
  // All of a method's parameters are kept as one string of quoted "name: type" pairs.
  EXPECT_EQ(lists.ParamsInserts, QStringList({"\"a: string\", \"b: number\""}));
}

TEST(Completion, MissingFileRaisesTheExactError) {
  TCodeCompletionLists lists;
  const QString path = ProgramFixture() + "Editor/en-US/4242.ini";
  try {
    TCodeCompletion::AppendControlEntries(path, "views.v", "x", lists);
    FAIL() << "no error";
  } catch (const EControlError &e) {
    // The message is compared verbatim, with the path in double quotes. The check below shows that
    // nothing was appended before the throw.
    EXPECT_EQ(e.What(), "Missing code completion file \"" + path + "\"");
  }
  EXPECT_TRUE(lists.IsEmpty());
}

TEST(Completion, DefaultFileIsTheRoleInTheInterfaceLanguageFolder) {
  Mavorin::Shared::TProgramPaths::SetProgramDir(ProgramFixture());
  // Built from the role number: the program folder, then "Editor/en-US/", then "<role>.ini". Here
  // it points at a real fixture file.
  const QString path = TCodeCompletion::ControlFilePath(3001);
  EXPECT_TRUE(path.endsWith("Editor/en-US/3001.ini")) << path.toStdString();
  EXPECT_TRUE(QFileInfo(path).isFile());
}

// FilesRead counts catalogue file reads. ReloadCodeCompletion reports whether the cached entries
// match the control's current name; it is false before first use and again after a rename.
TEST(Completion, ControlCacheReadsTheFileOnceAndRebuildsAfterRename) {
  FixtureCatalogue catalogue;
  TTestOwner owner;
  TTestVisual button(&owner);
  button.SetRole(3001);
  button.SetName("button1");
  EXPECT_FALSE(button.ReloadCodeCompletion());

  TCodeCompletionLists first, second;
  const int before = TCodeCompletion::FilesRead();
  button.GetCodeCompletion(first);
  EXPECT_TRUE(button.ReloadCodeCompletion());
  EXPECT_EQ(TCodeCompletion::FilesRead(), before + 1);
  button.GetCodeCompletion(second);
  EXPECT_EQ(TCodeCompletion::FilesRead(), before + 1); // served from the cache
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.Items.first(), "\\color{$FF0000}views.main.button1");

  // Appends to what the caller has.
  button.GetCodeCompletion(second);
  // Each call appends the cached entries again, so calling twice into the same lists doubles them.
  EXPECT_EQ(second.Items.size(), first.Items.size() * 2);

  // A rename makes the entries stale; they are built again with the new name, from the file as
  // it was read.
  button.SetName("okButton");
  EXPECT_FALSE(button.ReloadCodeCompletion());
  TCodeCompletionLists renamed;
  button.GetCodeCompletion(renamed);
  EXPECT_EQ(renamed.Items.first(), "\\color{$FF0000}views.main.okButton");
  // Still one read, because the rename rebuilt the entries from the file content already cached.
  EXPECT_EQ(TCodeCompletion::FilesRead(), before + 1);
}

TEST(Completion, MissingFileLeavesTheCacheStaleAndCommentsContributeNothing) {
  FixtureCatalogue catalogue;
  TTestOwner owner;
  TTestVisual label(&owner); // role 1010 has no catalogue file in the fixture
  label.SetName("label1");
  TCodeCompletionLists lists;
  EXPECT_THROW(label.GetCodeCompletion(lists), EControlError);
  // A failed read is not cached, so the next call opens the file again, throws again and leaves
  // the caller's lists empty.
  EXPECT_FALSE(label.ReloadCodeCompletion());
  EXPECT_THROW(label.GetCodeCompletion(lists), EControlError); // tried again
  EXPECT_TRUE(lists.IsEmpty());

  TTestNonVisual comment(&owner);
  comment.SetRole(7001);
  comment.SetName("comment1");
  const int before = TCodeCompletion::FilesRead();
  comment.GetCodeCompletion(lists);
  EXPECT_TRUE(lists.IsEmpty());
  // Role 7001 adds nothing and opens no file, as the unchanged read count shows.
  EXPECT_EQ(TCodeCompletion::FilesRead(), before);
  EXPECT_FALSE(comment.HasEvents());
}

// Reads every numerically named .ini file in the built program's catalogue folder. It checks that
// paired lists stay equal in length and that no item holds U+FFFD, which would mark a byte that
// failed to decode.
TEST(Completion, ShippedCatalogueOfEveryRoleReads) {
  const QString folder = Mavorin::Test::BinDir() + "/Editor/en-US/";
  int files = 0;
  for (const QString &name : QDir(folder).entryList({"*.ini"}, QDir::Files)) {
    bool numeric = false;
    // chopped(4) drops ".ini". Only names that parse as integers count as role files.
    name.chopped(4).toInt(&numeric);
    if (!numeric)
      continue;
    ++files;
    SCOPED_TRACE(name.toStdString());
    TCodeCompletionLists lists;
    TCodeCompletion::AppendControlEntries(folder + name, "views.v", "c", lists);
    EXPECT_EQ(lists.Items.size(), lists.Inserts.size());
    EXPECT_EQ(lists.HintItems.size(), lists.HintInserts.size());
    EXPECT_EQ(lists.ParamsItems.size(), lists.ParamsInserts.size());
    for (const QString &item : lists.Items)
      EXPECT_FALSE(item.contains(QChar::ReplacementCharacter));
  }
  EXPECT_GE(files, 36); // every built-in role with events
}
