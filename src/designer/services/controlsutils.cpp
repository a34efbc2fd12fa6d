/*
 * Answers the designer's questions about controls: which help page and palette image a control
 * kind has, which editor a long property opens in, the help anchors of properties and events, and
 * which controls have no events. Help pages come from a local role table searched by FindRole.
 * Images come from the shared control-type table, or, for plug-in controls, from the installed
 * plug-in module. Plug-in controls are told apart by a dynamic_cast to TPluginControl before any
 * role is read, so a plug-in never counts as a built-in role.
 */
#include "designer/services/controlsutils.h"

#include "controls/controlbase.h"
#include "controls/plugincontrols.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"

namespace Mavorin::Designtime {

namespace {

// The help page of each built-in role (the images live in the control-type table).
struct TRoleEntry {
  int Role;
  const char *Topic;
};

// Searched from the top, so only the first row of a role is ever found; a role with no row gets
// the index page.
constexpr TRoleEntry kRoles[] = {
    {1001, "control-container.html"},
    {1002, "control-frame.html"},
    {1003, "control-html.html"},
    {1004, "control-progress.html"},
    {1005, "control-iframe.html"},
    {1006, "control-table.html"},
    {1007, "control-image.html"},
    {1008, "control-figure.html"},
    {1009, "control-carousel.html"},
    {1010, "control-label.html"},
    {1011, "control-navbar.html"},
    {2005, "control-video-player.html"},
    {2006, "control-audio-player.html"},
    {3001, "control-push-button.html"},
    {3002, "control-dropdown.html"},
    {3003, "control-image-push.html"},
    {4001, "control-text-input.html"},
    {4002, "control-number-input.html"},
    {4003, "control-password-input.html"},
    {4004, "control-search-input.html"},
    {4005, "control-email-input.html"},
    {4006, "control-color-input.html"},
    {4007, "control-phone-input.html"},
    {4008, "control-date-input.html"},
    {4009, "control-time-input.html"},
    {5001, "control-file-input.html"},
    {5002, "control-select-input.html"},
    {5003, "control-multiselect-input.html"},
    {5004, "control-textarea-input.html"},
    {5005, "control-checkbox-input.html"},
    {5006, "control-switch-input.html"},
    {5007, "control-range-input.html"},
    {5008, "control-radio-input.html"},
    {6001, "control-http-client.html"},
    {6002, "control-timer.html"},
    {6003, "control-websocket.html"},
    {7001, "control-designer-comment.html"},
};

// Returns the first row whose role matches, or nullptr when none does: 2005 finds the video-player
// row, 2000 finds nothing.
const TRoleEntry *FindRole(int role) {
  for (const TRoleEntry &entry : kRoles)
    if (entry.Role == role)
      return &entry;
  return nullptr;
}

} // namespace

QString TControlsUtils::HelpTopicByControlRole(int role) {
  const TRoleEntry *entry = FindRole(role);
  // The topics are ASCII literals, so Latin-1 conversion keeps them exact: 3001 gives
  // "control-push-button.html", an unlisted 42 gives "index.html".
  return QString::fromLatin1(entry ? entry->Topic : "index.html");
}

int TControlsUtils::ImageIndexByControlRole(int role) {
  return Shared::TControlTypes::ImageIndexByControlRole(role);
}

int TControlsUtils::ImageIndexByControl(const TDesignControl *control) {
  if (!control)
    return -1;
  // A plug-in control's picture comes from its component, looked up by the control's ID; its role
  // is not used.
  if (auto plugin = dynamic_cast<const TPluginControl *>(control)) {
    const Shared::TAppPluginsModule *plugins = Shared::AppPluginsModule;
    // Without a loaded plug-in module there is no picture to give.
    if (!plugins)
      return -1;
    const Shared::TAppPluginComponent *component = plugins->GetPluginComponentByID(plugin->ID());
    // An ID the module does not know gets the module's default plug-in picture rather than -1.
    return component ? component->ImageIndex : plugins->DefaultImageIndex;
  }
  return ImageIndexByControlRole(control->Role());
}

TEditorKind TControlsUtils::GetEditorKindFromControlProp(const QString &propName) {
  // The names are compared exactly, letter case included, so "style" falls through to ekTxt.
  if (propName == QLatin1String("Style"))
    return TEditorKind::ekCss;
  if (propName == QLatin1String("Html") || propName == QLatin1String("Metatags") ||
      propName == QLatin1String("Rows") || propName == QLatin1String("Header"))
    return TEditorKind::ekHtml;
  return TEditorKind::ekTxt;
}

QString TControlsUtils::GetControlHelpVariableAnchor(const QString &inspectorItemText) {
  // For example, "Caption" gives "#caption-variable".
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

bool TControlsUtils::IsControlWithoutEvents(const TDesignControl *control) {
  if (!control)
    return false;
  // A plug-in's answer depends only on whether it declares events; its role is not looked at.
  if (auto plugin = dynamic_cast<const TPluginControl *>(control))
    return !plugin->HasEvents();
  // A built-in control has no events only when it is the designer comment.
  return IsDesignerControl(control);
}

bool TControlsUtils::IsControlWithoutEvents(int controlRole) {
  // Compares with Shared::Roles::Comment, not with DesignerCommentRole.
  return controlRole == Shared::Roles::Comment;
}

bool TControlsUtils::IsDesignerControl(int controlRole) {
  return controlRole == DesignerCommentRole;
}

bool TControlsUtils::IsDesignerControl(const TDesignControl *control) {
  // A plug-in control whose role equals DesignerCommentRole still does not count; null gives
  // false.
  return control && !dynamic_cast<const TPluginControl *>(control) &&
         control->Role() == DesignerCommentRole;
}

} // namespace Mavorin::Designtime
