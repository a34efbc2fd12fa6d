#pragma once
// The app-wide text search without its window: the app's JavaScript in the order the search
// looks at it (the app's events, the user functions, then per view, dialog and frame its own
// events and those of its controls, depth first, plug-in controls by their component's events),
// matched in steps so that a caller can keep its window responsive and stop at any step.
//
// The sources are taken when the search starts: each one holds its object (a function, a view, a
// control) by its identity (TObjectIdentity), never by pointer nor by name, so that a match
// stays with its object through renames, and objects removed while the search runs or after it
// leave their matches pointing at nothing rather than at freed memory or at another object that
// took the name.
#include "shared/strutils.h"

#include <QHash>
#include <QString>
#include <vector>

namespace Mavorin::Designtime {

class TAppData;
class TAppFunctionDefinition;
class TDesignControl;
class TViewDesigner;

enum class TSearchEditorFlavor { sefJavaScript, sefHtml };

// The kind of object a match lies in.
enum class TTextSearchKind { AppEvent, UserFunction, ViewEvent, ControlEvent, PluginEvent };

// One match: where it lies, and how it was searched.
struct TTextSearchResultData {
  TTextSearchKind Kind = TTextSearchKind::AppEvent;
  QString AppGUID;
  QString AppName;
  QString SearchQuery;
  bool IsVisualPlugin = false;
  // "EventOnLoad" for app, view and control events; the component's own event name for a
  // plug-in control.
  QString AppEventName;
  QString ViewName;
  QString ViewEventName;
  QString ControlName;
  QString ControlEventName;
  QString UserFunctionName;
  // The objects the match lies in (0: none of that kind); the names above are theirs as the
  // search found them, and follow their renames (FollowRenames).
  quint64 ViewIdentity = 0;
  quint64 ControlIdentity = 0;
  quint64 FunctionIdentity = 0;
  bool WholeWords = false;
  bool CaseSensitive = false;
  TSearchEditorFlavor EditorFlavor = TSearchEditorFlavor::sefJavaScript;
  // A view event's: "view", "dialog" or "frame".
  const char *ViewKind = "view";
  // The line the results list shows (TextSearchResultLine).
  QString Line;
};

// The line of a match: what was searched and where it lies, by the names the match holds.
QString TextSearchResultLine(const TTextSearchResultData &match);

// A piece of JavaScript the search looks at: the match it gives (without query and options)
// and its code.
struct TTextSearchSource {
  TTextSearchResultData Data;
  QString Code;
};

// The app's JavaScript in search order. `appGUID` is the app's run-time identity.
std::vector<TTextSearchSource> CollectTextSearchSources(const TAppData &app,
                                                        const QString &appGUID);

// The objects of an app by their identities, as they are called now.
class TTextSearchObjects {
public:
  explicit TTextSearchObjects(const TAppData &app);
  TViewDesigner *View(quint64 identity) const { return views_.value(identity); }
  TDesignControl *Control(quint64 identity) const { return controls_.value(identity); }
  TAppFunctionDefinition *Function(quint64 identity) const { return functions_.value(identity); }

private:
  QHash<quint64, TViewDesigner *> views_;
  QHash<quint64, TDesignControl *> controls_;
  QHash<quint64, TAppFunctionDefinition *> functions_;
};

// Gives each match the names its objects have now, and its line with them (an object removed
// keeps the name it had). The rows of `matches` whose line changed.
std::vector<size_t> FollowRenames(std::vector<TTextSearchResultData> &matches, size_t from,
                                  const TTextSearchObjects &objects);

// One search over a list of sources, run in steps.
class TAppTextSearch {
public:
  TAppTextSearch(std::vector<TTextSearchSource> sources, const QString &query, bool matchCase,
                 bool wholeWords);

  // Looks at up to `count` further sources; true when every source has been looked at.
  bool Step(int count);
  bool Finished() const { return next_ >= sources_.size(); }
  const std::vector<TTextSearchResultData> &Results() const { return results_; }

private:
  std::vector<TTextSearchSource> sources_;
  std::vector<TTextSearchResultData> results_;
  QString query_;
  Shared::TSearchOptions options_;
  bool matchCase_;
  bool wholeWords_;
  size_t next_ = 0;
};

} // namespace Mavorin::Designtime
