// The help pages the designer opens: every built-in control kind, the app, its views, dialogs and
// frames has a page, and each page holds the element of every anchor the designer can ask for
// (one per property the inspector shows, one per event, the style inspector's "style-options").
//
// With MAVORIN_HELP_NAMES set to a file path the test also writes the names it checked, one page a
// line ("page<TAB>properties<TAB>events", names comma-separated); tools/helppages.py builds the
// pages' name sections from that file.
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/controlsutils.h"
#include "designer/fakemainhost.h"

#include "controls/inspectors.h"
#include "controls/rolefactory.h"
#include "idecore/helptopics.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Mavorin::Designtime;

namespace {

struct TPageNames {
  QStringList Properties;
  QStringList Events;
};

TPageNames NamesOf(const TPropertyHost &host, void (*fill)(const TPropertyHost &,
                                                           TInspectorDescription &)) {
  TInspectorDescription inspector;
  fill(host, inspector);
  TPageNames names;
  for (const TInspectorCategory &category : inspector.Categories)
    for (const QString &name : category.Properties)
      if (!names.Properties.contains(name))
        names.Properties << name;
  for (const QString &event : host.EventPropNames())
    names.Events << event.mid(QStringLiteral("EventOn").size());
  return names;
}

bool Listed(const QString &topic, const QString &anchor) {
  for (const Mavorin::IdeCore::THelpTopic &t : Mavorin::IdeCore::HelpTopics())
    if (topic == QLatin1String(t.Topic) && anchor == QLatin1String(t.Anchor))
      return true;
  return false;
}

// The ids a page lacks: "<name>-variable" per property, "<name>-event" per event (lower case,
// the same anchors TControlsUtils builds), and the style inspector's anchor when it has one.
QStringList MissingIds(const QString &topic, const TPageNames &names, bool styled) {
  const QString page = QString::fromUtf8(
      Mavorin::Test::ReadBytes(Mavorin::Test::SourceDir() + "resources/Help/en-US/" + topic));
  if (page.isEmpty())
    return {QStringLiteral("(no page)")};
  QStringList wanted;
  if (styled)
    wanted << QStringLiteral("style-options");
  for (const QString &p : names.Properties)
    wanted << TControlsUtils::GetControlHelpVariableAnchor(p).mid(1);
  for (const QString &e : names.Events)
    wanted << TControlsUtils::GetControlHelpEventAnchor(e).mid(1);
  QStringList missing;
  for (const QString &id : wanted)
    if (!page.contains(QStringLiteral(" id=\"%1\"").arg(id)))
      missing << id;
  return missing;
}

class HelpPages : public ::testing::Test {
protected:
  void SetUp() override {
    SetMainHost(&host_);
    Mavorin::Shared::ProgramConfig().History.SaveAppBackup = false;
  }
  void TearDown() override {
    FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMainHost(nullptr);
  }
  // `styled`: the style inspector opens the page too.
  void Check(const QString &topic, const TPageNames &names, bool styled = true) {
    EXPECT_TRUE(Listed(topic, QString())) << topic.toStdString() << " is not in kHelpTopics";
    if (styled) {
      EXPECT_TRUE(Listed(topic, QStringLiteral("style-options"))) << topic.toStdString();
    }
    const QStringList missing = MissingIds(topic, names, styled);
    EXPECT_TRUE(missing.isEmpty()) << topic.toStdString() << " lacks "
                                   << missing.join(QLatin1Char(' ')).toStdString();
    dump_[topic] = names;
  }
  ~HelpPages() override {
    const QByteArray path = qgetenv("MAVORIN_HELP_NAMES");
    if (path.isEmpty())
      return;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::Append))
      return;
    for (const auto &[topic, names] : dump_)
      file.write((topic + '\t' + names.Properties.join(',') + '\t' + names.Events.join(',') + '\n')
                     .toUtf8());
  }
  Mavorin::Test::TFakeMainHost host_;
  std::map<QString, TPageNames> dump_;
};

template <class T> void Fill(const TPropertyHost &host, TInspectorDescription &inspector) {
  dynamic_cast<const T &>(host).FillPropsInspectors(inspector);
}

} // namespace

TEST_F(HelpPages, EveryControlKindHasItsPageWithAnIdPerPropertyAndEvent) {
  TAppViewDesignerModule view(nullptr, "view1", 360, 640, false, false);
  int kinds = 0;
  for (int role = 1000; role < 8000; ++role) {
    const QString topic = TControlsUtils::HelpTopicByControlRole(role);
    if (topic == QLatin1String("index.html"))
      continue;
    ++kinds;
    auto control = TRoleFactory::Create(role, &view, QRect(0, 0, 120, 40));
    ASSERT_TRUE(control) << role;
    TPageNames names = NamesOf(*control, Fill<TDesignControl>);
    if (TControlsUtils::IsControlWithoutEvents(control.get()))
      names.Events.clear();
    Check(topic, names);
  }
  EXPECT_EQ(kinds, 37);
}

TEST_F(HelpPages, TheAppAndItsViewsDialogsAndFramesHaveTheirPages) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  ASSERT_TRUE(app);
  TPageNames options = NamesOf(*app, Fill<TAppModule>);
  TPageNames events{{}, options.Events};
  options.Events.clear();
  Check(QStringLiteral("app-options.html"), options);
  Check(QStringLiteral("app-events.html"), events, false);

  const struct {
    const char *Topic;
    bool IsFrame, IsDialog;
  } views[] = {{"app-view.html", false, false},
               {"app-dialog.html", false, true},
               {"app-frame.html", true, false}};
  for (const auto &v : views) {
    TAppViewDesignerModule view(app, "view9", 360, 640, v.IsFrame, v.IsDialog);
    TPageNames names = NamesOf(view, Fill<TAppViewDesignerModule>);
    if (v.IsFrame) // the designer opens no event code of a frame (the Frame control has them)
      names.Events.clear();
    EXPECT_EQ(AppsModule().HelpTopicFor(TAppsModule::THelpCaller::Inspector, &view), v.Topic);
    Check(QString::fromLatin1(v.Topic), names);
  }
}

// The option pages of the app options dialog each open their own section of the options page.
TEST(HelpTopicsTable, AppOptionSectionsAreListed) {
  for (const char *section :
       {"interface", "information", "appplugins", "sidebar", "metatags", "style", "buildprograms",
        "webapp", "webextension", "cordovageneral", "cordovaconfiguration", "cordovabatchfiles",
        "cordovashellfiles", "cordovatoolspaths", "cordovasplashscreens", "cordovaandroid",
        "cordovaios", "cordovaelectron", "cordovawindows", "cordovaphonegap"})
    EXPECT_TRUE(Listed("app-options.html", QString::fromLatin1(section) + "-options")) << section;
}
