/*
 * Gathers the app's JavaScript (app events, user functions, view events, and the events of
 * controls and plug-in controls, nested ones included) into a flat list of search sources, each
 * carrying the result data that would describe a match there. TAppTextSearch walks that list a few
 * sources per Step and keeps a copy of the data, with the query, its flags and a formatted line,
 * for each source whose code holds the query. TTextSearchObjects indexes functions, views and
 * controls by identity, so FollowRenames can put current names into earlier results and rebuild
 * their lines.
 */
#include "project/appsearch.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/format.h"
#include "shared/i18n.h"

namespace Mavorin::Designtime {

using Shared::TStrUtils;

namespace {

// Each control adds its sources, then its container children's with the same view data, so nested
// controls follow their parent in the output. A plug-in control gives one source per name
// GetCompEventsNames returns; any other control gives one per EventPropNames entry, with the
// property value as the code.
void AddControlSources(const std::vector<std::unique_ptr<TDesignControl>> &controls,
                       const TTextSearchResultData &view, std::vector<TTextSearchSource> &out) {
  for (const auto &control : controls) {
    TTextSearchSource source;
    source.Data = view;
    source.Data.ControlName = control->Name();
    source.Data.ControlIdentity = control->Identity();
    // The plug-in test comes first, so a plug-in control is listed as PluginEvent and never as
    // ControlEvent.
    if (auto plugin = dynamic_cast<const TPluginControl *>(control.get())) {
      source.Data.Kind = TTextSearchKind::PluginEvent;
      source.Data.IsVisualPlugin = dynamic_cast<const TPluginVisualControl *>(plugin) != nullptr;
      QStringList names;
      plugin->GetCompEventsNames(names);
      for (const QString &name : names) {
        source.Data.ControlEventName = name;
        source.Code = plugin->GetCompEventCode(name);
        out.push_back(source);
      }
    } else {
      source.Data.Kind = TTextSearchKind::ControlEvent;
      for (const QString &name : control->EventPropNames()) {
        source.Data.ControlEventName = name;
        source.Code = control->GetPropValue(name).toString();
        out.push_back(source);
      }
    }
    // This test follows either branch, so a plug-in control that is also a container has its
    // children added too.
    if (auto container = dynamic_cast<const TContainerControl *>(control.get()))
      AddControlSources(container->Children(), view, out);
  }
}

} // namespace

// Builds the shown text from the kind; only the user function text goes through Tr. For query
// "foo" in the view event "X" of dialog "Login": "\"foo\" matched in app -> \"Login\" dialog ->
// \"<friendly X>\" event".
QString TextSearchResultLine(const TTextSearchResultData &d) {
  const QString &query = d.SearchQuery;
  switch (d.Kind) {
  case TTextSearchKind::AppEvent:
    return mvr::format(QStringLiteral("\"%s\" matched in app \"%s\" event"), query,
                       TStrUtils::AppEventFriendlyName(d.AppEventName));
  case TTextSearchKind::UserFunction:
    return mvr::format(Shared::Tr("\"%s\" matched in \"%s\" function"), query, d.UserFunctionName);
  case TTextSearchKind::ViewEvent:
    return mvr::format(QStringLiteral("\"%s\" matched in app -> \"%s\" %s -> \"%s\" event"), query,
                       d.ViewName, QString::fromLatin1(d.ViewKind),
                       TStrUtils::AppEventFriendlyName(d.ViewEventName));
  case TTextSearchKind::ControlEvent:
    return mvr::format(
        QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" control -> \"%s\" event"),
        query, d.ViewName, d.ControlName, TStrUtils::AppEventFriendlyName(d.ControlEventName));
  case TTextSearchKind::PluginEvent:
    return mvr::format(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" plugin "
                                      "control -> \"%s\" event"),
                       query, d.ViewName, d.ControlName, d.ControlEventName);
  }
  // Reached only for a Kind outside the five cases above.
  return QString();
}

// Holds raw pointers taken from the app's owned lists as they stand now; nested controls are
// reached through ForEachNested.
TTextSearchObjects::TTextSearchObjects(const TAppData &app) {
  for (const auto &function : app.AppFunctions)
    functions_.insert(function->Identity.Value(), function.get());
  for (const auto &view : app.ViewsList) {
    views_.insert(view->Identity(), view.get());
    for (const auto &control : view->Controls())
      ForEachNested(*control, [&](TDesignControl &c) { controls_.insert(c.Identity(), &c); });
  }
}

// Starts at `from`, so a caller can refresh only the results from some point on. A result whose
// identity the index no longer finds keeps its old name. Returns the indexes whose line text
// changed.
std::vector<size_t> FollowRenames(std::vector<TTextSearchResultData> &matches, size_t from,
                                  const TTextSearchObjects &objects) {
  std::vector<size_t> changed;
  for (size_t i = from; i < matches.size(); ++i) {
    TTextSearchResultData &match = matches[i];
    if (const TAppFunctionDefinition *function = objects.Function(match.FunctionIdentity))
      match.UserFunctionName = function->Name;
    if (const TViewDesigner *view = objects.View(match.ViewIdentity))
      match.ViewName = view->Name;
    if (const TDesignControl *control = objects.Control(match.ControlIdentity))
      match.ControlName = control->Name();
    const QString line = TextSearchResultLine(match);
    if (line != match.Line) {
      match.Line = line;
      changed.push_back(i);
    }
  }
  return changed;
}

std::vector<TTextSearchSource> CollectTextSearchSources(const TAppData &app,
                                                        const QString &appGUID) {
  std::vector<TTextSearchSource> out;
  TTextSearchSource base;
  base.Data.AppGUID = appGUID;
  base.Data.AppName = app.AppName;

  // Sources are ordered as app events (in AppEvents order), then functions, then each view with
  // its own events followed by its controls; results keep this order.
  for (const auto &event : TAppData::AppEvents()) {
    TTextSearchSource source = base;
    source.Data.Kind = TTextSearchKind::AppEvent;
    source.Data.AppEventName = QString::fromLatin1(event.Property);
    source.Code = app.*event.Member;
    out.push_back(std::move(source));
  }
  for (const auto &function : app.AppFunctions) {
    TTextSearchSource source = base;
    source.Data.Kind = TTextSearchKind::UserFunction;
    source.Data.UserFunctionName = function->Name;
    source.Data.FunctionIdentity = function->Identity.Value();
    source.Code = function->Code;
    out.push_back(std::move(source));
  }
  for (const auto &view : app.ViewsList) {
    TTextSearchSource source = base;
    source.Data.Kind = TTextSearchKind::ViewEvent;
    source.Data.ViewName = view->Name;
    source.Data.ViewIdentity = view->Identity();
    // The dialog flag is tested before the frame flag.
    source.Data.ViewKind = view->IsDialog ? "dialog" : view->IsFrame ? "frame" : "view";
    for (const auto &event : TViewDesigner::ViewEvents()) {
      source.Data.ViewEventName = QString::fromLatin1(event.Property);
      source.Code = (*view).*event.Member;
      out.push_back(source);
    }
    // Control sources start from the base data with only the view name and identity added;
    // ViewKind is not set here.
    TTextSearchResultData controls = base.Data;
    controls.ViewName = view->Name;
    controls.ViewIdentity = view->Identity();
    AddControlSources(view->Controls(), controls, out);
  }
  return out;
}

TAppTextSearch::TAppTextSearch(std::vector<TTextSearchSource> sources, const QString &query,
                               bool matchCase, bool wholeWords)
    : sources_(std::move(sources)), query_(query), matchCase_(matchCase),
      wholeWords_(wholeWords) {
  options_.forward = true;
  options_.matchCase = matchCase;
  options_.wholeWord = wholeWords;
}

// Examines at most `count` sources from next_, moving past each one whether it matched or not;
// empty code is skipped without searching. With ten sources, three calls of Step(4) examine 4, 4
// and 2.
bool TAppTextSearch::Step(int count) {
  for (; count > 0 && next_ < sources_.size(); --count, ++next_) {
    const TTextSearchSource &source = sources_[next_];
    if (source.Code.isEmpty() || !TStrUtils::SubStringExists(source.Code, query_, options_))
      continue;
    TTextSearchResultData match = source.Data;
    match.SearchQuery = query_;
    match.WholeWords = wholeWords_;
    match.CaseSensitive = matchCase_;
    match.EditorFlavor = TSearchEditorFlavor::sefJavaScript;
    match.Line = TextSearchResultLine(match);
    results_.push_back(std::move(match));
  }
  return Finished();
}

} // namespace Mavorin::Designtime
