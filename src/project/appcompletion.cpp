// The app's completion entries: its resources, user functions and catalogue files (cached),
// then its views and their controls.
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"

namespace Mavorin::Designtime {

namespace {

// Long texts are cut to this many characters in a hint.
constexpr int kHintLength = 350;

// Text over 350 characters is cut to its first 350 plus "...", so a 400-character description
// becomes a 353-character hint.
QString HintText(const QString &text) {
  return text.size() > kHintLength ? text.left(kHintLength) + QStringLiteral("...") : text;
}

// A caption row for the completion list, formatted with a colour prefix; callers pair it with an
// empty insert.
QString Header(const QString &caption) {
  return mvr::format("\\color{$000000E1}%s", caption);
}

} // namespace

// Each entry pairs a plug-in's catalogue name with its enabled option; GetAppCodeCompletion loads
// the completion file only for names paired with true.
std::vector<std::pair<QString, bool>> TAppData::CordovaCompletionPlugins() const {
  const TCordovaPlugins &p = CordovaOptions.Plugins;
  return {{QStringLiteral("file"), p.Files},
          {QStringLiteral("media"), p.Media},
          {QStringLiteral("device"), p.Device},
          {QStringLiteral("dialogs"), p.Dialogs},
          {QStringLiteral("vibration"), p.Vibration},
          {QStringLiteral("camera"), p.Camera},
          {QStringLiteral("inappbrowser"), p.InAppBrowser},
          {QStringLiteral("screenorientation"), p.ScreenOrientation},
          {QStringLiteral("geolocation"), p.GeoLocation},
          {QStringLiteral("networkinformation"), p.NetworkInformation},
          {QStringLiteral("statusbar"), p.StatusBar},
          {QStringLiteral("mediacapture"), p.MediaCapture},
          {QStringLiteral("batterystatus"), p.BatteryStatus}};
}

// Builds the app's own lists only while ReloadCodeCompletion is false, then sets it, so later
// calls reuse the cached lists until the flag is cleared again; every call appends the cached
// lists to the caller's `lists`.
void TAppData::GetAppCodeCompletion(TCodeCompletionLists &lists) {
  if (!completion_.ReloadCodeCompletion) {
    TCodeCompletionLists &own = completion_.Lists;
    own.Clear();
    if (!AppResources.empty()) {
      own.Items << Header(Shared::Tr("App resources"));
      // The empty insert keeps Inserts index-aligned with Items, so choosing a header inserts
      // nothing.
      own.Inserts << QString();
      for (const auto &resource : AppResources) {
        own.Items << resource->Name;
        own.Inserts << mvr::format("app.resource('%s')", resource->Name);
        own.HintItems << resource->Name;
        own.HintInserts << HintText(resource->Value);
      }
    }
    if (!AppFunctions.empty()) {
      own.Items << Header(Shared::Tr("User functions"));
      own.Inserts << QString();
      for (const auto &function : AppFunctions) {
        const QString name = QStringLiteral("app.") + function->Name;
        own.Items << name;
        // With no arguments the whole call is inserted; otherwise only the opening bracket is, and
        // a parameter hint lists each argument quoted. For example, a function f with argument a
        // of type Number inserts "app.f(" and gets the hint "\"a: Number\"".
        if (function->Arguments.empty()) {
          own.Inserts << mvr::format("app.%s();", function->Name);
        } else {
          own.Inserts << mvr::format("app.%s(", function->Name);
          QStringList args;
          for (const auto &arg : function->Arguments)
            args << mvr::format("\"%s: %s\"", arg->Name, arg->AType);
          own.ParamsItems << name;
          own.ParamsInserts << args.join(QStringLiteral(", "));
        }
        own.HintItems << name;
        own.HintInserts << (function->Description.isEmpty()
                                ? Shared::Tr("This user function has no description.")
                                : HintText(function->Description));
      }
    }
    // The common app catalogue is added before the enabled plug-in files, and the window catalogue
    // last.
    TCodeCompletion::AppendCatalogueFile(TCodeCompletion::CatalogueFilePath(QStringLiteral("app")),
                                         own);
    for (const auto &[name, enabled] : CordovaCompletionPlugins())
      if (enabled)
        TCodeCompletion::AppendCatalogueFile(
            Shared::TProgramPaths::GetCordovaPluginAutocompletionIniPath(name), own);
    // With no plug-ins module loaded, no plug-in files are added.
    if (Shared::AppPluginsModule) {
      // A plug-in installed twice (same ID in two folders) brings its file once.
      QStringList done;
      for (const auto &plugin : Shared::AppPluginsModule->Plugins)
        if (IncludedAppPlugins.contains(plugin->ID) && !done.contains(plugin->ID)) {
          done << plugin->ID;
          TCodeCompletion::AppendCatalogueFile(
              Shared::AppPluginsModule->GetPluginEditorIniFile(plugin->ID), own);
        }
    }
    TCodeCompletion::AppendCatalogueFile(
        TCodeCompletion::CatalogueFilePath(QStringLiteral("window")), own);
    // Set only after every part is appended, so the cache is marked built once it is complete.
    completion_.ReloadCodeCompletion = true;
  }
  lists.Append(completion_.Lists);
}

// Starts from empty lists, adds the cached app entries, then a header and, for each view in
// ViewsList order, its own entries followed by its controls' entries.
void TAppData::GetControlsCodeCompletion(TCodeCompletionLists &lists) {
  lists.Clear();
  GetAppCodeCompletion(lists);
  lists.Items << Header(Shared::Tr("app views"));
  lists.Inserts << QString();
  for (const auto &view : ViewsList) {
    view->GetCodeCompletion(lists);
    view->GetControlsCodeCompletion(lists);
  }
}

} // namespace Mavorin::Designtime
