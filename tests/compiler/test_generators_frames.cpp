// Containers and frame instances: element nesting, the kinds kept out of containers, frames
// that show themselves and frames whose file is missing.
#include "test_generators_util.h"

#include <QMap>

using namespace Mavorin::Test;

namespace {

// Frames held in memory and handed to the generators as the compile would.
struct TFrames {
  TSnippet app;
  // QMap needs copyable values and a parsed snippet owns its XML document, so each view sits
  // behind a shared pointer and its nodes stay valid however the map rearranges.
  QMap<QString, std::shared_ptr<TSnippet>> views;
  TFrames(const QString &appXml) : app(appXml) {}
  // Wraps the given control XML in a View marked as a frame (IsFrame 1), stored under `name`,
  // which is also written as the View's Name.
  void Add(const QString &name, const QString &controls) {
    views.insert(name,
                 std::make_shared<TSnippet>(
                     QStringLiteral(
                         "<View><Name>%1</Name><IsFrame>1</IsFrame><Controls>%2</Controls></View>")
                         .arg(name, controls)));
  }
  void Wire(TGenFixture &f) {
    f.env.appNode = app.Node();
    // The lambda captures `this`, so the TFrames must outlive every generator call; a name with no
    // view gives an empty node, which the frame tests expect to expand to an empty element.
    f.env.loadView = [this](const QString &name) {
      return views.contains(name) ? views[name]->Node() : pugi::xml_node();
    };
  }
};

// Builds a Role 1002 control naming `frameView` and asks the generators for its HTML, passing the
// same role number the control carries.
QString FrameHtml(TGenFixture &f, const QString &name, const QString &frameView) {
  TSnippet c(
      QStringLiteral("<Control Role=\"1002\"><Name>%1</Name><FrameView>%2</FrameView></Control>")
          .arg(name, frameView));
  QString html;
  f.gens->ControlHtml(1002, c.Node(), QString(), html, false);
  return html;
}

} // namespace

// One frame whose controls mix a label, a container with a timer and a table inside, a top-level
// timer, a role 7001 control, one without a role and a push button.
TEST(FrameGenerators, InstanceBindsThroughTheFrameAndLeavesNonVisualsOutOfContainers) {
  TFrames frames("<App><Frames><Frame Name=\"Header\"/></Frames></App>");
  frames.Add("Header", "<Control Role=\"1010\"><Name>Title1</Name></Control>"
                       "<Control Role=\"1001\"><Name>Box</Name><Controls>"
                       "<Control Role=\"6002\"><Name>T1</Name></Control>"
                       "<Control Role=\"1006\"><Name>Table1</Name></Control>"
                       "</Controls></Control>"
                       "<Control Role=\"6002\"><Name>T2</Name></Control>"
                       "<Control Role=\"7001\"><Name>Note</Name></Control>"
                       "<Control><Name>NoRole</Name></Control>"
                       "<Control Role=\"3001\"><Name>After</Name></Control>");
  TGenFixture f;
  frames.Wire(f);
  // Controls expanded from the frame bind through the instance name, e.g.
  // "Frame1.frameView.Title1".
  const QString html = FrameHtml(f, "Frame1", "Header");
  EXPECT_TRUE(html.startsWith(
      "<mvr-frame v-bind=\"Frame1\"><mvr-label v-bind=\"Frame1.frameView.Title1\"></mvr-label>"
      "<mvr-container v-bind=\"Frame1.frameView.Box\"><mvr-table "
      "v-bind=\"Frame1.frameView.Table1\">"))
      << html.toStdString();
  // The timer inside the container Box is dropped, while its sibling table stays.
  EXPECT_FALSE(html.contains("\"T1\""));
  // A top-level timer is kept, but its binding is its bare name "T2", without the frame prefix.
  EXPECT_TRUE(html.contains(
      "</mvr-table></mvr-container><mvr-timer v-bind=\"T2\"></mvr-timer>"
      "<mvr-push-button v-bind=\"Frame1.frameView.After\"></mvr-push-button></mvr-frame>"));
  // A role 7001 control and the control without a role are both left out.
  EXPECT_FALSE(html.contains("Note"));
  // The generators report exactly one status, naming the instance.
  EXPECT_EQ(f.statuses, QStringList{"Preparing the frame \"Frame1\" controls"});
}

TEST(FrameGenerators, FrameShowingItselfTerminatesWithAnError) {
  // A shows B and B shows A: the expansion of A inside B stops there, leaving ToA as an empty
  // frame element and a single error naming "A".
  TFrames frames("<App><Frames><Frame Name=\"A\"/><Frame Name=\"B\"/></Frames></App>");
  frames.Add("A", "<Control Role=\"1010\"><Name>La</Name></Control>"
                  "<Control Role=\"1002\"><Name>ToB</Name><FrameView>B</FrameView></Control>");
  frames.Add("B", "<Control Role=\"1002\"><Name>ToA</Name><FrameView>A</FrameView></Control>");
  TGenFixture f;
  frames.Wire(f);
  const QString html = FrameHtml(f, "F1", "A");
  EXPECT_EQ(
      html.toStdString(),
      "<mvr-frame v-bind=\"F1\"><mvr-label v-bind=\"F1.frameView.La\"></mvr-label>"
      "<mvr-frame v-bind=\"ToB\"><mvr-frame v-bind=\"ToA\"></mvr-frame></mvr-frame></mvr-frame>");
  ASSERT_EQ(f.errors.size(), 1);
  EXPECT_TRUE(f.errors[0].contains("\"A\""));
  // The guard is released: a second instance expands again.
  EXPECT_TRUE(FrameHtml(f, "F2", "A").contains("F2.frameView.La"));
}

// "Gone" is listed among the app's frames but has no view, so loadView returns an empty node, like
// a frame that is not listed at all.
TEST(FrameGenerators, UnknownOrMissingFramesGiveAnEmptyElement) {
  TFrames frames("<App><Frames><Frame Name=\"Gone\"/></Frames></App>");
  TGenFixture f;
  frames.Wire(f);
  EXPECT_EQ(FrameHtml(f, "F1", "Nowhere"), "<mvr-frame v-bind=\"F1\"></mvr-frame>");
  EXPECT_EQ(FrameHtml(f, "F1", "Gone"), "<mvr-frame v-bind=\"F1\"></mvr-frame>");
  // An empty FrameView emits nothing, not even the frame element.
  EXPECT_EQ(FrameHtml(f, "F1", ""), "");
}

TEST(ContainerGenerators, NestedContainersInAView) {
  TGenFixture f;
  // H1 is a role 6001 control nested two containers deep and disappears, while H2 at the top level
  // is kept as an mvr-http element.
  TSnippet controls("<Controls>"
                    "<Control Role=\"1001\"><Name>Box1</Name><Controls>"
                    "<Control Role=\"1010\"><Name>L1</Name></Control>"
                    "<Control Role=\"1001\"><Name>Inner</Name><Controls>"
                    "<Control Role=\"3001\"><Name>B1</Name></Control>"
                    "<Control Role=\"6001\"><Name>H1</Name></Control>"
                    "</Controls></Control>"
                    "</Controls></Control>"
                    "<Control Role=\"6001\"><Name>H2</Name></Control>"
                    "</Controls>");
  QString html;
  f.gens->WalkControlsHtml(controls.Node(), QString(), html, false);
  EXPECT_EQ(html.toStdString(),
            "<mvr-container v-bind=\"Box1\"><mvr-label v-bind=\"L1\"></mvr-label>"
            "<mvr-container v-bind=\"Inner\"><mvr-push-button v-bind=\"B1\"></mvr-push-button>"
            "</mvr-container></mvr-container><mvr-http v-bind=\"H2\"></mvr-http>");
}
