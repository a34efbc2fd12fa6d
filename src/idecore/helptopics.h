#pragma once
// Every help topic and anchor the IDE opens in the help panel. A command or dialog that opens a
// topic adds its line here; a test checks that each page ships in Help/en-US and holds the
// element the anchor points at.
#include <span>

namespace Mavorin::IdeCore {

struct THelpTopic {
  const char *Topic;  // file name inside the language folder of Help
  const char *Anchor; // element id inside the page, without '#'; empty for the page itself
};

inline constexpr THelpTopic kHelpTopics[] = {
    // Help > Program help, F1 in the main window, the help panel's Index button.
    {"index.html", ""},
    // The Help buttons of the item-list editors, the icon picker and the array editor.
    {"dialog-sidebar-items.html", ""},
    {"dialog-navbar-items.html", ""},
    {"dialog-dropdown-items.html", ""},
    {"dialog-media-sources.html", ""},
    {"dialog-carousel-sources.html", ""},
    {"dialog-icon-picker.html", ""},
    {"dialog-array-editor.html", ""},
    // The Help button of the view designer's tab index order dialog.
    {"dialog-tabindex-order.html", ""},
    // The Help buttons of the Tools dialogs.
    {"cli-compiler.html", ""},
    {"dialog-code-minimizer.html", ""},
    {"dialog-keystore-file.html", ""},
    {"ide-new-releases.html", ""},
    // F1 in a file editor document.
    {"file-editor.html", ""},
    // F1 on each node of the program options panel.
    {"ide-options.html", ""},
    {"ide-options.html", "interface-options"},
    {"ide-options.html", "behaviour-options"},
    {"ide-options.html", "designer-options"},
    {"ide-options.html", "editorgeneral-options"},
    {"ide-options.html", "editorgutter-options"},
    {"ide-options.html", "debugger-options"},
    // F1 on the app in the inspector (the page; a property adds "<name>-variable"), in the style
    // inspector ("style-options"), ShowAppOptionsHelp ("<option>-option") and F1 on each page of
    // the app options dialog ("<page>-options").
    {"app-options.html", ""},
    {"app-options.html", "interface-options"},
    {"app-options.html", "information-options"},
    {"app-options.html", "appplugins-options"},
    {"app-options.html", "sidebar-options"},
    {"app-options.html", "metatags-options"},
    {"app-options.html", "style-options"},
    {"app-options.html", "buildprograms-options"},
    {"app-options.html", "webapp-options"},
    {"app-options.html", "webextension-options"},
    {"app-options.html", "cordovageneral-options"},
    {"app-options.html", "cordovaconfiguration-options"},
    {"app-options.html", "cordovabatchfiles-options"},
    {"app-options.html", "cordovashellfiles-options"},
    {"app-options.html", "cordovatoolspaths-options"},
    {"app-options.html", "cordovasplashscreens-options"},
    {"app-options.html", "cordovaandroid-options"},
    {"app-options.html", "cordovaios-options"},
    {"app-options.html", "cordovaelectron-options"},
    {"app-options.html", "cordovawindows-options"},
    {"app-options.html", "cordovaphonegap-options"},
    // F1 in the app languages panel and the language dialog's Help button.
    {"app-languages.html", ""},
    // F1 in the app search panel and its result editor.
    {"app-search.html", ""},
    // F1 in the app resources panel and the Help button of its name dialog.
    {"app-resources.html", ""},
    // F1 in the app files panel; the Help button of its file picker.
    {"app-files-manager.html", ""},
    {"dialog-file-picker.html", ""},
    // F1 in the user functions panel and the Help buttons of its two dialogs.
    {"app-user-functions.html", ""},
    // F1 in the code editor of an app event ("<event>-event").
    {"app-events.html", ""},
    // F1 on a view, dialog or frame: the view designer's context help, the inspector
    // ("<property>-variable"), the code editor ("<event>-event") and the style inspector
    // ("style-options"; a frame's style opens the view page).
    {"app-view.html", ""},
    {"app-view.html", "style-options"},
    {"app-dialog.html", ""},
    {"app-dialog.html", "style-options"},
    {"app-frame.html", ""},
    {"app-frame.html", "style-options"},
    // The tools palette's Help on a kind and F1 on a control
    // (TControlsUtils::HelpTopicByControlRole): the inspector adds "<property>-variable", the code
    // editor "<event>-event", the style inspector "style-options". designer_test_helppages checks
    // the property and event anchors of every page against the kinds' own lists.
    {"control-container.html", ""},
    {"control-container.html", "style-options"},
    {"control-frame.html", ""},
    {"control-frame.html", "style-options"},
    {"control-html.html", ""},
    {"control-html.html", "style-options"},
    {"control-progress.html", ""},
    {"control-progress.html", "style-options"},
    {"control-iframe.html", ""},
    {"control-iframe.html", "style-options"},
    {"control-table.html", ""},
    {"control-table.html", "style-options"},
    {"control-image.html", ""},
    {"control-image.html", "style-options"},
    {"control-figure.html", ""},
    {"control-figure.html", "style-options"},
    {"control-carousel.html", ""},
    {"control-carousel.html", "style-options"},
    {"control-label.html", ""},
    {"control-label.html", "style-options"},
    {"control-navbar.html", ""},
    {"control-navbar.html", "style-options"},
    {"control-video-player.html", ""},
    {"control-video-player.html", "style-options"},
    {"control-audio-player.html", ""},
    {"control-audio-player.html", "style-options"},
    {"control-push-button.html", ""},
    {"control-push-button.html", "style-options"},
    {"control-dropdown.html", ""},
    {"control-dropdown.html", "style-options"},
    {"control-image-push.html", ""},
    {"control-image-push.html", "style-options"},
    {"control-text-input.html", ""},
    {"control-text-input.html", "style-options"},
    {"control-number-input.html", ""},
    {"control-number-input.html", "style-options"},
    {"control-password-input.html", ""},
    {"control-password-input.html", "style-options"},
    {"control-search-input.html", ""},
    {"control-search-input.html", "style-options"},
    {"control-email-input.html", ""},
    {"control-email-input.html", "style-options"},
    {"control-color-input.html", ""},
    {"control-color-input.html", "style-options"},
    {"control-phone-input.html", ""},
    {"control-phone-input.html", "style-options"},
    {"control-date-input.html", ""},
    {"control-date-input.html", "style-options"},
    {"control-time-input.html", ""},
    {"control-time-input.html", "style-options"},
    {"control-file-input.html", ""},
    {"control-file-input.html", "style-options"},
    {"control-select-input.html", ""},
    {"control-select-input.html", "style-options"},
    {"control-multiselect-input.html", ""},
    {"control-multiselect-input.html", "style-options"},
    {"control-textarea-input.html", ""},
    {"control-textarea-input.html", "style-options"},
    {"control-checkbox-input.html", ""},
    {"control-checkbox-input.html", "style-options"},
    {"control-switch-input.html", ""},
    {"control-switch-input.html", "style-options"},
    {"control-range-input.html", ""},
    {"control-range-input.html", "style-options"},
    {"control-radio-input.html", ""},
    {"control-radio-input.html", "style-options"},
    {"control-http-client.html", ""},
    {"control-http-client.html", "style-options"},
    {"control-timer.html", ""},
    {"control-timer.html", "style-options"},
    {"control-websocket.html", ""},
    {"control-websocket.html", "style-options"},
    {"control-designer-comment.html", ""},
    {"control-designer-comment.html", "style-options"},
};

inline std::span<const THelpTopic> HelpTopics() { return kHelpTopics; }

} // namespace Mavorin::IdeCore
