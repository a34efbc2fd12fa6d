// The app-wide text search without its window: the order in which it looks at the app's
// JavaScript, the lines of its matches, its options and a search stopped half way.
#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "project/appdata.h"
#include "project/appsearch.h"
#include "project/viewdesigner.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

namespace {

// An app whose every kind of code says "hello" once: an app event, a function, a dialog event
// and the events of a container and of a label nested in it.
struct TSearchFixture {
  TAppData app;

  TSearchFixture() {
    app.AppName = "Greeter";
    app.EventOnDomReady = "hello();";
    app.EventOnResume = "nothing here";
    auto function = std::make_unique<TAppFunctionDefinition>();
    function->Name = "greet";
    function->Code = "return 'Hello';";
    app.AppFunctions.push_back(std::move(function));
    app.ViewsList.push_back(std::make_unique<TViewDesigner>(&app, "Main", 320, 480, false, false));
    TViewDesigner *main = app.ViewsList.back().get();
    auto box = TRoleFactory::Create(1001, main, QRect(0, 0, 100, 100));
    box->SetName("box");
    box->SetPropValue("EventOnClick", "say('hello');");
    auto label = TRoleFactory::Create(1010, main, QRect(0, 0, 50, 20));
    label->SetName("caption");
    label->SetPropValue("EventOnClick", "hello_world = 1;");
    static_cast<TContainerControl &>(*box).AddChild(std::move(label));
    main->AddControl(std::move(box));
    app.ViewsList.push_back(std::make_unique<TViewDesigner>(&app, "Ask", 320, 480, false, true));
    app.ViewsList.back()->EventOnShow = "// hello";
  }

  std::vector<TTextSearchResultData> Search(const QString &query, bool matchCase = false,
                                            bool wholeWords = false) {
    TAppTextSearch search(CollectTextSearchSources(app, "{G}"), query, matchCase, wholeWords);
    while (!search.Step(3)) {
    }
    return search.Results();
  }
};

QStringList Lines(const std::vector<TTextSearchResultData> &results) {
  QStringList lines;
  for (const auto &r : results)
    lines << r.Line;
  return lines;
}

} // namespace

TEST(AppSearch, MatchesInSearchOrderWithTheirLinesAndIdentities) {
  TSearchFixture f;
  const auto results = f.Search("hello");
  EXPECT_EQ(Lines(results),
            QStringList({"\"hello\" matched in app \"DomReady\" event",
                         "\"hello\" matched in \"greet\" function",
                         "\"hello\" matched in app -> \"Main\" view -> \"box\" control -> \"Click\" "
                         "event",
                         "\"hello\" matched in app -> \"Main\" view -> \"caption\" control -> "
                         "\"Click\" event",
                         "\"hello\" matched in app -> \"Ask\" dialog -> \"Show\" event"}));
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[0].Kind, TTextSearchKind::AppEvent);
  EXPECT_EQ(results[0].AppEventName, "EventOnDomReady");
  EXPECT_EQ(results[0].AppGUID, "{G}");
  EXPECT_EQ(results[1].Kind, TTextSearchKind::UserFunction);
  EXPECT_EQ(results[1].UserFunctionName, "greet");
  EXPECT_EQ(results[3].Kind, TTextSearchKind::ControlEvent);
  EXPECT_EQ(results[3].ViewName, "Main");
  EXPECT_EQ(results[3].ControlName, "caption");
  EXPECT_EQ(results[3].ControlEventName, "EventOnClick");
  EXPECT_EQ(results[4].Kind, TTextSearchKind::ViewEvent);
  EXPECT_EQ(results[4].ViewEventName, "EventOnShow");
  for (const auto &r : results) {
    EXPECT_EQ(r.SearchQuery, "hello");
    EXPECT_EQ(r.EditorFlavor, TSearchEditorFlavor::sefJavaScript);
  }
}

TEST(AppSearch, OptionsNarrowTheMatches) {
  TSearchFixture f;
  // Match case drops the function's "Hello"; whole words drop "hello_world".
  struct TCase {
    bool matchCase, wholeWords;
    int count;
  };
  for (const TCase c : {TCase{false, false, 5}, TCase{true, false, 4}, TCase{false, true, 4},
                        TCase{true, true, 3}}) {
    const auto results = f.Search("hello", c.matchCase, c.wholeWords);
    EXPECT_EQ(int(results.size()), c.count) << c.matchCase << c.wholeWords;
    for (const auto &r : results) {
      EXPECT_EQ(r.CaseSensitive, c.matchCase);
      EXPECT_EQ(r.WholeWords, c.wholeWords);
    }
  }
  EXPECT_TRUE(f.Search("absent").empty());
}

TEST(AppSearch, StoppingKeepsTheMatchesFoundSoFar) {
  TSearchFixture f;
  TAppTextSearch search(CollectTextSearchSources(f.app, "{G}"), "hello", false, false);
  EXPECT_FALSE(search.Finished());
  // The app events and the function come first: stepping over them finds two matches.
  EXPECT_FALSE(search.Step(int(TAppData::AppEvents().size()) + 1));
  EXPECT_EQ(Lines(search.Results()),
            QStringList({"\"hello\" matched in app \"DomReady\" event",
                         "\"hello\" matched in \"greet\" function"}));
}

TEST(AppSearch, SourcesNameTheirObjectsAndOutliveThem) {
  TSearchFixture f;
  auto sources = CollectTextSearchSources(f.app, "{G}");
  // The views go before the search runs: it still runs over what it took.
  f.app.ViewsList.clear();
  TAppTextSearch search(std::move(sources), "hello", false, false);
  while (!search.Step(1)) {
  }
  EXPECT_EQ(search.Results().size(), 5u);
}
