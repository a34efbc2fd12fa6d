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
};

inline std::span<const THelpTopic> HelpTopics() { return kHelpTopics; }

} // namespace Mavorin::IdeCore
