// The sample apps under samples/ are stored exactly as the IDE writes them: opening one and
// saving the project and every view leaves every file byte-identical, so a save in the IDE
// changes nothing but what the user changed.
// MAVORIN_UPDATE_GOLDEN=1 writes the saved files back into samples/ instead of comparing.
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::SourceDir;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::WriteBytes;

namespace {

// The files of a sample that the IDE keeps (relative paths): the project file and everything
// under __project. Compiler output, its cache and save backups are left alone.
QStringList StoredFiles(const QString &root, const QString &name) {
  QStringList files;
  if (QFileInfo::exists(root + name + ".mvr"))
    files << name + ".mvr";
  QDirIterator it(root + "__project", QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Every samples/<Name>/<Name>.mvr.
QStringList SampleNames() {
  QStringList names;
  const QString samples = SourceDir() + "samples/";
  for (const QString &dir : QDir(samples).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    if (QFileInfo::exists(samples + dir + "/" + dir + ".mvr"))
      names << dir;
  return names;
}

} // namespace

TEST(Samples, OpenAndSaveLeavesEveryFileByteIdentical) {
  const bool update = Mavorin::Test::UpdatingGolden();
  const QStringList names = SampleNames();
  ASSERT_TRUE(names.contains("Hello")) << names.join(", ").toStdString();
  ASSERT_TRUE(names.contains("Showcase")) << names.join(", ").toStdString();

  TempHome home; // the recent-files list of the save goes here, not into the user's settings
  const Mavorin::Test::ScopedValue<bool> noBackup(ProgramConfig().History.SaveAppBackup, false);
  for (const QString &name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString source = SourceDir() + "samples/" + name + "/";
    TempDir tmp;
    const QString root = tmp.Path() + name + "/";
    const QStringList files = StoredFiles(source, name);
    for (const QString &f : files)
      WriteBytes(root + f, ReadBytes(source + f));

    TSilentAppHost host;
    TAppData app(&host);
    ASSERT_TRUE(app.LoadFromFile(root + name + ".mvr"));
    EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join('\n').toStdString();
    EXPECT_TRUE(host.Problems.isEmpty()) << host.Problems.join('\n').toStdString();
    ASSERT_FALSE(app.ViewsList.empty());
    app.SetIsModified(true);
    for (const auto &view : app.ViewsList)
      view->SetIsModified(true);
    app.SaveToFile(app.FilePath);

    // The save writes no file the sample lacks (a view the sample has no file for, say).
    EXPECT_EQ(StoredFiles(root, name), files);
    for (const QString &f : StoredFiles(root, name)) {
      const QByteArray saved = ReadBytes(root + f);
      if (update) {
        if (saved != ReadBytes(source + f))
          WriteBytes(source + f, saved);
      }
      EXPECT_EQ(saved.toStdString(), ReadBytes(source + f).toStdString()) << f.toStdString();
    }
  }
}

// Tests work on copies of the samples; a sample compiled or edited in place (the README's
// command-line compile, the IDE) must not hand its output to them.
TEST(Samples, CopiesForTestsLeaveOutputCacheAndHistoryBehind) {
  TempDir source, into;
  const QString app = source.Path() + "App/";
  WriteBytes(app + "App.mvr", "project");
  WriteBytes(app + "__project/views/Main.xml", "view");
  WriteBytes(app + "__project/compiled/kept.txt", "only the app folder's own are left out");
  WriteBytes(app + ".hidden", "h");
  for (const char *left : {"compiled/www/index.html", "__cache/Main.js", "__history/App.mvr.~1~"})
    WriteBytes(app + left, "x");
  ASSERT_TRUE(Mavorin::Test::CopyAppFolder(source.Path() + "App", into.Path()));
  for (const char *kept :
       {"App.mvr", "__project/views/Main.xml", "__project/compiled/kept.txt", ".hidden"})
    EXPECT_EQ(ReadBytes(into.File("App/") + kept), ReadBytes(app + kept)) << kept;
  for (const char *left : {"compiled", "__cache", "__history"})
    EXPECT_FALSE(QFileInfo::exists(into.File("App/") + left)) << left;

  const QString hello = Mavorin::Test::CopySample("Hello", into.Path());
  EXPECT_EQ(hello, into.File("Hello/Hello.mvr"));
  EXPECT_EQ(ReadBytes(hello), ReadBytes(SourceDir() + "samples/Hello/Hello.mvr"));
  EXPECT_FALSE(QFileInfo::exists(into.File("Hello/compiled")));
}

// The samples' drop-down buttons list rows of the classes their items dialog offers ("item",
// "header", "divider"); a row of another class shows in the dialog with no class at all, and
// updating it there would store an empty one.
TEST(Samples, DropdownRowsUseTheClassesTheirDialogOffers) {
  const QStringList classes = {"item", "header", "divider"};
  int rows = 0;
  for (const QString &name : SampleNames()) {
    QDirIterator it(SourceDir() + "samples/" + name + "/__project/views", {"*.xml"}, QDir::Files);
    while (it.hasNext()) {
      const QString path = it.next();
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file(QFile::encodeName(path).constData())) << path.toStdString();
      for (const pugi::xpath_node &node : doc.select_nodes("//Control[@Role='3002']/Items")) {
        const QJsonArray items =
            QJsonDocument::fromJson(QByteArray(node.node().child_value())).array();
        for (const QJsonValue &item : items) {
          ++rows;
          EXPECT_TRUE(classes.contains(item.toObject().value("class").toString()))
              << path.toStdString() << ": " << item.toObject().value("class").toString().toStdString();
        }
      }
    }
  }
  EXPECT_GT(rows, 0);
}
