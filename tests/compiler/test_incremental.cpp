// Compiles after a first one: what is reused (template copies, per-view translation entries) and
// what must still follow a change.
#include "test_pipeline_util.h"

#include <QDateTime>
#include <QDirIterator>

using namespace Mavorin::Test;

namespace {

void SetTime(const QString &path, int secondsAhead) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  f.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead),
                QFileDevice::FileModificationTime);
}

QDateTime Modified(const QString &path) {
  return QFileInfo(path).lastModified();
}

// Every file below www with its bytes.
QMap<QString, QByteArray> Tree(const QString &out) {
  QMap<QString, QByteArray> files;
  QDirIterator it(out + "www", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(path.mid(out.size()), ReadBytes(path));
  }
  return files;
}

class IncrementalTest : public ::testing::Test {
protected:
  void SetUp() override { project = CopyProject(dir, "basic", "Basic.mvr"); }
  TempDir dir;
  QString project;
};

} // namespace

TEST_F(IncrementalTest, AnUnchangedProjectCompilesToTheSameBytes) {
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out).success);
  const auto first = Tree(out);
  const TCompileRun again = Compile(project, out);
  ASSERT_TRUE(again.success) << again.errors.join('\n').toStdString();
  EXPECT_EQ(Tree(out), first);
}

TEST_F(IncrementalTest, TemplateFilesChangedInTheOutputAreCopiedAgain) {
  // The fixture template plus two library files the compile itself never writes.
  TCompileOptions options;
  options.templateDir = dir.File("template");
  ASSERT_TRUE(
      Mavorin::Shared::TSysUtils::CopyDirectoryContents(TestTemplate(), options.templateDir));
  WriteBytes(options.templateDir + "/www/app/vendor/lib.js", "var lib = 1;\r\n");
  WriteBytes(options.templateDir + "/www/app/vendor/other.js", "var other = 2;\r\n");
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out, options).success);
  const QString copied = out + "www/app/vendor/lib.js";
  const QString untouched = out + "www/app/vendor/other.js";
  ASSERT_EQ(ReadBytes(copied), QByteArray("var lib = 1;\r\n"));
  // Same size, other bytes, a later time: no longer the template's copy.
  WriteBytes(copied, "var lib = 9;\r\n");
  SetTime(copied, 60);
  SetTime(untouched, -3600);
  const QDateTime untouchedTime = Modified(untouched);
  ASSERT_TRUE(Compile(project, out, options).success);
  EXPECT_EQ(ReadBytes(copied), QByteArray("var lib = 1;\r\n"));
  // A copy older than its source is copied too; an unchanged copy keeps its time.
  EXPECT_NE(Modified(untouched), untouchedTime);
  const QDateTime copiedTime = Modified(untouched);
  ASSERT_TRUE(Compile(project, out, options).success);
  EXPECT_EQ(Modified(untouched), copiedTime);
}

TEST_F(IncrementalTest, ATranslationFollowsItsViewWhileOtherViewsComeFromTheCache) {
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out).success);
  const QString cache = dir.File("basic/__cache/");
  ASSERT_TRUE(QFileInfo::exists(cache + "Home.es_translation.js"));
  ASSERT_TRUE(QFileInfo::exists(cache + "About.es_translation.js"));
  const QDateTime aboutEntry = Modified(cache + "About.es_translation.js");
  EXPECT_TRUE(ReadOut(out + "www/app/scripts/applangs.js").contains("\"Bienvenido\""));

  const QString home = dir.File("basic/__project/views/Home.xml");
  QByteArray view = ReadBytes(home);
  ASSERT_TRUE(view.contains("\"Bienvenido\""));
  view.replace("\"Bienvenido\"", "\"Hola de nuevo\"");
  WriteBytes(home, view);
  SetTime(home, 60);
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success) << run.errors.join('\n').toStdString();
  const QString langs = ReadOut(out + "www/app/scripts/applangs.js");
  EXPECT_TRUE(langs.contains("\"Hola de nuevo\""));
  EXPECT_FALSE(langs.contains("\"Bienvenido\""));
  EXPECT_EQ(Modified(cache + "About.es_translation.js"), aboutEntry);

  // A stale entry of a view whose file is gone is never used.
  QFile::remove(dir.File("basic/__project/views/About.xml"));
  const TCompileRun missing = Compile(project, out);
  EXPECT_FALSE(missing.errors.filter("About.xml").isEmpty());
}
