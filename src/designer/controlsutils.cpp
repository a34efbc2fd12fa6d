/*
 * Maps built-in control roles to help topics and image indices through one table, and answers
 * questions about controls: their image, whether they have events, whether they are the
 * designer-only kind, and which editor suits a property. Plugin controls are told apart by
 * dynamic_cast and answered by the plugin or the plugins module. Other controls are answered from
 * their Role() through the table.
 */
#include "designer/controlsutils.h"

#include "controls/controlbase.h"
#include "controls/plugincontrols.h"
#include "shared/appplugins.h"

namespace Mavorin::Designtime {

namespace {

// One row per built-in role: the help page and the image index used for it.
struct TRoleEntry {
  int Role;
  const char *Topic;
  int Image;
};

// FindRole returns the first match, so a repeated role would hide its later row. Roles missing
// here get "index.html" and image -1.
constexpr TRoleEntry kRoles[] = {
    {1001, "control-container.html", 0},
    {1002, "control-frame.html", 1},
    {1003, "control-html.html", 20},
    {1004, "control-progress.html", 21},
    {1005, "control-iframe.html", 25},
    {1006, "control-table.html", 26},
    {1007, "control-image.html", 29},
    {1008, "control-figure.html", 30},
    {1009, "control-carousel.html", 31},
    {1010, "control-label.html", 33},
    {1011, "control-navbar.html", 34},
    {2005, "control-video-player.html", 23},
    {2006, "control-audio-player.html", 24},
    {3001, "control-push-button.html", 2},
    {3002, "control-dropdown.html", 27},
    {3003, "control-image-push.html", 35},
    {4001, "control-text-input.html", 4},
    {4002, "control-number-input.html", 5},
    {4003, "control-password-input.html", 6},
    {4004, "control-search-input.html", 7},
    {4005, "control-email-input.html", 8},
    {4006, "control-color-input.html", 9},
    {4007, "control-phone-input.html", 10},
    {4008, "control-date-input.html", 11},
    {4009, "control-time-input.html", 36},
    {5001, "control-file-input.html", 12},
    {5002, "control-select-input.html", 13},
    {5003, "control-multiselect-input.html", 14},
    {5004, "control-textarea-input.html", 15},
    {5005, "control-checkbox-input.html", 16},
    {5006, "control-switch-input.html", 17},
    {5007, "control-range-input.html", 18},
    {5008, "control-radio-input.html", 28},
    {6001, "control-http-client.html", 3},
    {6002, "control-timer.html", 19},
    {6003, "control-websocket.html", 22},
    {7001, "control-designer-comment.html", 32},
};

// A linear search over the table; nullptr for a role it lacks.
const TRoleEntry *FindRole(int role) {
  for (const TRoleEntry &entry : kRoles)
    if (entry.Role == role)
      return &entry;
  return nullptr;
}

} // namespace

QString TControlsUtils::HelpTopicByControlRole(int role) {
  const TRoleEntry *entry = FindRole(role);
  // An unknown role, for example 9999, falls back to the help index page.
  return QString::fromLatin1(entry ? entry->Topic : "index.html");
}

int TControlsUtils::ImageIndexByControlRole(int role) {
  const TRoleEntry *entry = FindRole(role);
  return entry ? entry->Image : -1;
}

int TControlsUtils::ImageIndexByControl(const TDesignControl *control) {
  if (!control)
    return -1;
  // The plugin check comes before the role, so a plugin's image comes from the plugins module by
  // its ID. It is -1 while that module is absent.
  if (auto plugin = dynamic_cast<const TPluginControl *>(control)) {
    if (!Shared::AppPluginsModule)
      return -1;
    return Shared::AppPluginsModule->GetPluginComponentImageIndex(plugin->ID());
  }
  return ImageIndexByControlRole(control->Role());
}

// The comparisons are exact and case-sensitive: "Style" gets CSS; "Html", "Metatags", "Rows" and
// "Header" get HTML; any other name, "style" included, gets plain text.
TEditorKind TControlsUtils::GetEditorKindFromControlProp(const QString &propName) {
  if (propName == QLatin1String("Style"))
    return TEditorKind::ekCss;
  if (propName == QLatin1String("Html") || propName == QLatin1String("Metatags") ||
      propName == QLatin1String("Rows") || propName == QLatin1String("Header"))
    return TEditorKind::ekHtml;
  return TEditorKind::ekTxt;
}

// Built-in control anchors start with '#', while the plugin anchors below do not. The text is
// lower-cased, so "Value" gives "#value-variable".
QString TControlsUtils::GetControlHelpVariableAnchor(const QString &inspectorItemText) {
  return QStringLiteral("#%1-variable").arg(inspectorItemText.toLower());
}
QString TControlsUtils::GetControlHelpEventAnchor(const QString &tabEventText) {
  return QStringLiteral("#%1-event").arg(tabEventText.toLower());
}
QString TControlsUtils::GetAppPluginHelpVariableAnchor(const QString &inspectorItemText) {
  return QStringLiteral("%1-variable").arg(inspectorItemText.toLower());
}
QString TControlsUtils::GetAppPluginHelpEventAnchor(const QString &tabEventText) {
  return QStringLiteral("%1-event").arg(tabEventText.toLower());
}

// A plugin control lacks events when it says so; a built-in one only when it has the designer
// comment role. nullptr gives false.
bool TControlsUtils::IsControlWithoutEvents(const TDesignControl *control) {
  if (!control)
    return false;
  if (auto plugin = dynamic_cast<const TPluginControl *>(control))
    return !plugin->HasEvents();
  return IsDesignerControl(control);
}

bool TControlsUtils::IsControlWithoutEvents(int controlRole) {
  return controlRole == DesignerCommentRole;
}

bool TControlsUtils::IsDesignerControl(int controlRole) {
  return controlRole == DesignerCommentRole;
}

bool TControlsUtils::IsDesignerControl(const TDesignControl *control) {
  // A plugin control never counts as a designer control, even if its role number matches.
  return control && !dynamic_cast<const TPluginControl *>(control) &&
         control->Role() == DesignerCommentRole;
}

bool TControlsUtils::IsPluginVisualControlWithoutEvents(const TDesignControl *control) {
  // True for nullptr and for any control that is not a plugin visual control, not only for plugin
  // controls without events.
  auto plugin = dynamic_cast<const TPluginVisualControl *>(control);
  return !plugin || !plugin->HasEvents();
}

bool TControlsUtils::IsPluginNonVisualControlWithoutEvents(const TDesignControl *control) {
  auto plugin = dynamic_cast<const TPluginNonVisualControl *>(control);
  return !plugin || !plugin->HasEvents();
}

} // namespace Mavorin::Designtime
