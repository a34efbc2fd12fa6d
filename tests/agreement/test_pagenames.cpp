// The names of views, dialogs and frames: the designer refuses a new or changed name exactly when
// the compiler would refuse the project holding it, over the same names.
#include "compiler/test_pipeline_util.h"
#include "project/apphost.h"
#include "project/appdata.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Test::Compile;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

// The three page lists of a project: WriteProject gives each its own section, and the test adds
// the new name to each list in turn.
struct TLists {
  QStringList Views, Dialogs, Frames;
};

// Writes <dir>/<name>/<name>.mvr listing the pages, each with its view file.
QString WriteProject(const QString &dir, const QString &name, const TLists &lists) {
  const QString root = dir + name + "/";
  QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin "
                   "Version=\"2021.41\"><App><Name>" +
                   name.toUtf8() + "</Name>";
  // Appends one section element with an entry per name, and writes a view file for each name;
  // `flag` marks that file as a dialog or a frame, and is empty for a plain view.
  auto section = [&](const char *section, const char *entry, const QStringList &names,
                     const char *flag) {
    xml += QByteArray("<") + section + ">";
    for (const QString &n : names) {
      xml += QByteArray("<") + entry + " Name=\"" + n.toUtf8() + "\"/>";
      WriteBytes(root + "__project/views/" + n + ".xml",
                 "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin "
                 "Version=\"2021.41\"><View><Name>" +
                     n.toUtf8() + "</Name>" + flag + "<Controls /></View></Mavorin>");
    }
    xml += QByteArray("</") + section + ">";
  };
  section("Views", "View", lists.Views, "");
  section("Dialogs", "Dialog", lists.Dialogs, "<IsDialog>1</IsDialog>");
  section("Frames", "Frame", lists.Frames, "<IsFrame>1</IsFrame>");
  WriteBytes(root + name + ".mvr", xml + "</App></Mavorin>");
  return root + name + ".mvr";
}

// The compile's refusals of a name beside another one.
QStringList Collisions(const QStringList &errors) {
  // Picks out collisions by the text of the message, so other compile errors never count as a
  // refusal.
  QStringList found;
  for (const QString &e : errors)
    if (e.contains("is already used by"))
      found << e;
  return found;
}

// The rows expect comparison that ignores simple case only: "awning" meets "Awning", but "ñandú"
// differs from "Ñandu" by its accent, and "STRASSE" differs from "Straße".
TEST(PageNames, TheDesignersCheckAndTheCompilersGiveTheSameAnswer) {
  const struct {
    TLists Existing;
    const char *Name;
    bool Taken;
  } rows[] = {
      {{{"Lobby", "Cellar"}, {}, {"Awning"}}, "awning", true},
      {{{"Lobby", "Cellar"}, {}, {"Awning"}}, "LOBBY", true},
      {{{"Lobby"}, {"Porch"}, {}}, "porch", true},
      {{{"Lobby"}, {}, {}}, "Lobby2", false},
      {{{"Lobby"}, {}, {}}, "Lobb", false},
      {{{"Ñandu"}, {}, {}}, "ñANDU", true},
      {{{"Ñandu"}, {}, {}}, "ñandú", false},
      {{{"Σοφία"}, {}, {}}, "σΟΦΊΑ", true},
      {{{"Straße"}, {}, {}}, "STRASSE", false},
      {{{"İzmir"}, {}, {}}, "izmir", false},
      {{{"view1"}, {"Dialog1"}, {"frame_A"}}, "FRAME_a", true},
      {{{"view1"}, {"Dialog1"}, {"frame_A"}}, "frame_B", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    TempDir dir;
    TSilentAppHost host;
    TAppData app(&host);
    // The project must load with no problems, so the designer's answer rests on all the listed
    // names.
    ASSERT_TRUE(app.LoadFromFile(WriteProject(dir.Path(), "Before", row.Existing)));
    ASSERT_TRUE(host.Problems.isEmpty()) << host.Problems.join('\n').toStdString();
    // This answer, not row.Taken, is what each compile must match, so a disagreement shows even
    // where the row itself is wrong.
    const bool designerRefuses = app.ViewNameTaken(row.Name);
    EXPECT_EQ(designerRefuses, row.Taken);

    // The same names, the new one added to each list in turn, compiled.
    for (int list = 0; list < 3; ++list) {
      // A fresh copy each time: the name is added to one list only, and each project and output
      // folder gets its own suffix 0 to 2 in the same temporary folder.
      TLists after = row.Existing;
      (list == 0 ? after.Views : list == 1 ? after.Dialogs : after.Frames) << row.Name;
      const QString project = WriteProject(dir.Path(), QStringLiteral("After%1").arg(list), after);
      const QStringList collisions =
          Collisions(Compile(project, dir.Path() + QStringLiteral("out%1").arg(list)).errors);
      // Expected in all three lists: whether a name is refused must not depend on the kind of page
      // it is added as.
      EXPECT_EQ(!collisions.isEmpty(), designerRefuses)
          << list << ": " << collisions.join('\n').toStdString();
    }
  }
}

} // namespace
