#!/usr/bin/env python3
"""Writes the help pages of the control kinds, the app and its views into resources/Help/en-US.

The names each page must describe (one element per property and per event, which the inspector
and the code editor open with F1) come from the control model itself: run

    MAVORIN_HELP_NAMES=/tmp/names.tsv build/tests/bin/designer_test_helppages
    python3 tools/helppages.py /tmp/names.tsv

The texts are kept here; the generated pages are committed. designer_test_helppages fails when a
kind gains a property or event that its page does not describe.
"""
import html
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "Help", "en-US")

# ---- shared property and event texts -------------------------------------------------------

PROPS = {
    "Name": "The control's name: a JavaScript identifier, unique in the app, by which event code "
            "reaches the control.",
    "Left": "Distance in pixels from the left edge of the view or container (design position).",
    "Top": "Distance in pixels from the top edge of the view or container (design position).",
    "Width": "Width in pixels.",
    "Height": "Height in pixels.",
    "Locked": "Design time only: a locked control cannot be moved or resized with the mouse on "
              "the design surface.",
    "Classes": "Extra CSS class names, separated by spaces, added to the control's element.",
    "Hidden": "The control starts hidden in the app; event code can show it later.",
    "Disabled": "The control starts disabled: it is shown dimmed and takes no input.",
    "Title": "Tooltip text that the browser shows when the pointer rests on the control.",
    "TabIndex": "Position of the control in the keyboard (Tab key) order of the view.",
    "Size": "Bootstrap size: small, normal or large.",
    "Value": "The starting value of the control.",
    "PlaceHolder": "Hint text shown in grey while the input is empty.",
    "ReadOnly": "The user can see and select the value but cannot change it.",
    "Text": "The text the control shows.",
    "Kind": "Bootstrap contextual kind (primary, secondary, success, danger, warning, info, light, "
            "dark ...) that gives the control its colours.",
    "LeftIcon": "Icon shown before the text; choose it in the icon picker.",
    "RightIcon": "Icon shown after the text; choose it in the icon picker.",
    "LeftBadge": "Text of a small badge shown before the text; empty for none.",
    "LeftBadgeKind": "Bootstrap kind (colour) of the left badge.",
    "LeftBadgePilled": "Draws the left badge with fully rounded ends.",
    "RightBadge": "Text of a small badge shown after the text; empty for none.",
    "RightBadgeKind": "Bootstrap kind (colour) of the right badge.",
    "RightBadgePilled": "Draws the right badge with fully rounded ends.",
    "Items": "The list items, edited in the item editor of the inspector.",
    "Url": "Address of the resource: a file of the app or a web address.",
    "ImageFit": "How the picture fills the control's box (CSS object-fit: fill, contain, cover, "
                "none, scale-down).",
    "Description": "Alternative text of the picture, read by screen readers and shown when the "
                   "picture cannot load.",
    "Sources": "The media files to play, edited in the sources editor of the inspector.",
    "Controls": "Shows the browser's own play, pause and volume controls.",
    "Autoplay": "Starts playing as soon as the view shows it.",
    "Muted": "Starts without sound.",
    "Volume": "Starting volume, from 0 (silent) to 1 (full).",
    "Loop": "Starts again from the beginning when the end is reached.",
    "Min": "The smallest value allowed.",
    "Max": "The largest value allowed.",
    "Step": "The amount by which the value goes up or down.",
    "Interval": "Time between two steps, in milliseconds.",
    "Background": "Background colour.",
    "Color": "Colour scheme of the text and links (light or dark).",
    "Striped": "Draws diagonal stripes.",
}

EVENTS = {
    "Click": "The user clicks or taps the control.",
    "DblClick": "The user double-clicks the control.",
    "ContextMenu": "The user asks for the context menu (right click or long press).",
    "MouseDown": "A mouse button goes down over the control.",
    "MouseUp": "A mouse button is released over the control.",
    "MouseMove": "The pointer moves over the control.",
    "MouseEnter": "The pointer enters the control.",
    "MouseLeave": "The pointer leaves the control.",
    "SwipeLeft": "The user swipes to the left on a touch screen.",
    "SwipeRight": "The user swipes to the right on a touch screen.",
    "Focus": "The control receives the keyboard focus.",
    "Blur": "The control loses the keyboard focus.",
    "KeyDown": "A key goes down while the control has the focus.",
    "KeyUp": "A key is released while the control has the focus.",
    "Change": "The user has changed the value (sent when the change is committed).",
    "Input": "The value changes while the user types or drags.",
    "Cut": "The user cuts the selected text.",
    "Copy": "The user copies the selected text.",
    "Paste": "The user pastes text into the control.",
    "Load": "The content has finished loading.",
    "Error": "The content could not be loaded.",
    "Show": "The view is shown.",
    "Hide": "The view is hidden.",
    "Play": "Playback starts.",
    "Pause": "Playback pauses.",
    "Ended": "Playback reached the end.",
    "CanPlay": "Enough data is loaded to start playing.",
    "CanPlayThrough": "Enough data is loaded to play to the end without stopping.",
    "DurationChange": "The length of the media becomes known or changes.",
    "TimeUpdate": "The playing position moves.",
    "VolumeChange": "The volume or the muted state changes.",
    "Seeking": "The user starts moving the playing position.",
    "Seeked": "The playing position has been moved.",
    "ItemClick": "The user clicks one of the items.",
}

STYLE_TEXT = ("The style inspector sets the look of the control for three states: normal, when "
              "the pointer is over it (hover) and when it has the keyboard focus. Its groups "
              "(colours, font, background, border, spacing, animation and others, depending on "
              "the kind) become CSS rules of the control in the app's style sheet.")

# ---- the pages -----------------------------------------------------------------------------
# topic: (title, what it is for, how it appears in the app, {property: text}, {event: text})

PAGES = {
    "control-push-button.html": (
        "Push button",
        "A button the user clicks to run an action: a text with an optional icon and an optional "
        "badge on each side, in a Bootstrap kind and size.",
        "It renders as a Bootstrap <code>button</code> element; its Click event code runs when it is pressed.",
        {"Outline": "Draws only the border and the text in the kind's colour, without the filled "
                    "background.",
         "Active": "Shows the button in its pressed look."}, {}),
    "control-dropdown.html": (
        "Dropdown button",
        "A button that opens a menu of items; its ItemClick event runs when the user picks one.",
        "It renders as a Bootstrap dropdown: a toggle button and a menu of links.",
        {"Items": "The menu items, edited in the dropdown item editor (text, icon, kind, disabled "
                  "and divider lines).",
         "Direction": "The side on which the menu opens (down, up, left or right).",
         "RightAligned": "Aligns the menu with the right edge of the button."},
        {"ItemClick": "The user clicks one of the menu items."}),
    "control-image-push.html": (
        "Image button",
        "A button that shows a picture instead of a text.",
        "It renders as a Bootstrap <code>button</code> holding an <code>img</code> element with the picture.",
        {"Image": "The picture file shown on the button."}, {}),
    "control-label.html": (
        "Label",
        "Shows a line of text with an optional icon on each side, for captions, titles and "
        "messages.",
        "It renders as a <code>label</code> element. When Input names an input control, clicking the label "
        "focuses that input.",
        {"Input": "Name of the input control the label belongs to; clicking the label moves the "
                  "focus to it."}, {}),
    "control-container.html": (
        "Container",
        "Groups other controls. Controls dropped on a container move, hide and show with it; "
        "their positions are measured from the container's corner.",
        "It renders as a box holding the elements of its child controls.",
        {}, {}),
    "control-frame.html": (
        "Frame",
        "Places one of the app's frames (a reusable piece of view designed on its own) inside a "
        "view or dialog.",
        "It renders as an element that holds the chosen frame's content at this place of the view.",
        {"FrameView": "The name of the app frame shown in this place."}, {}),
    "control-html.html": (
        "HTML",
        "Shows a piece of HTML that you write yourself, for content the other kinds do not offer.",
        "It renders as a box whose content is the Html text, unchanged.",
        {"Html": "The HTML content; opens in the HTML editor of the code editor."}, {}),
    "control-progress.html": (
        "Progress bar",
        "Shows how far a task has come, as a bar filled to a percentage.",
        "It renders as a Bootstrap progress bar.",
        {"Value": "How far the bar is filled, from 0 to 100 (50 for a new bar).",
         "Animated": "Moves the stripes of a striped bar.",
         "Kind": "Bootstrap kind (colour) of the filled part."}, {}),
    "control-iframe.html": (
        "Inline frame",
        "Shows another web page inside the view.",
        "It renders as an <code>iframe</code> element that loads the Source address.",
        {"Source": "The address of the page shown."}, {}),
    "control-table.html": (
        "Table",
        "Shows rows of data in columns under a header row.",
        "It renders as a Bootstrap <code>table</code> element with the header and rows you give.",
        {"Header": "The header cells as HTML; opens in the HTML editor.",
         "Rows": "The table rows as HTML; opens in the HTML editor.",
         "TableStyle": "Colour scheme of the table: dark, light or empty for the default.",
         "HeaderStyle": "Colour scheme of the header row: dark, light or empty for the default.",
         "Responsive": "Lets the table scroll sideways when it is wider than the screen.",
         "ResponsiveBreak": "With Responsive: the Bootstrap screen size (sm, md, lg, xl) below "
                            "which the table scrolls sideways; empty for every size.",
         "Small": "Halves the padding of the cells.",
         "Bordered": "Draws borders on all sides of the table and the cells.",
         "Hover": "Highlights the row under the pointer.",
         "Borderless": "Draws no borders.",
         "Striped": "Shades every other row."},
        {"RowClick": "The user clicks a row.", "RowDblClick": "The user double-clicks a row."}),
    "control-image.html": (
        "Image",
        "Shows a picture file of the app.",
        "It renders as an <code>img</code> element.",
        {"Url": "The picture file shown."}, {}),
    "control-figure.html": (
        "Figure",
        "Shows a picture with a caption below it.",
        "It renders as a <code>figure</code> element holding the picture and a <code>figcaption</code>.",
        {"Url": "The picture file shown.", "Caption": "The caption text below the picture."}, {}),
    "control-carousel.html": (
        "Carousel",
        "Shows a series of pictures one at a time, sliding or fading from one to the next.",
        "It renders as a Bootstrap carousel.",
        {"Interval": "Time each picture stays, in milliseconds.",
         "Fade": "Fades between pictures instead of sliding.",
         "Captions": "Shows each picture's caption.",
         "Controls": "Shows the previous and next arrows.",
         "Indicators": "Shows a mark per picture at the bottom.",
         "Sources": "The pictures, with their captions, edited in the carousel sources editor."},
        {"SlideClick": "The user clicks a picture."}),
    "control-navbar.html": (
        "Navigation bar",
        "A bar across the view with a brand (text or picture) and a list of items, for "
        "navigation between views.",
        "It renders as a Bootstrap navbar.",
        {"Position": "Where the bar stays: fixed-top, fixed-bottom or sticky-top (scrolls with the "
                     "view until it reaches the top).",
         "NavbarStyle": "dark for light text on a dark bar, light for dark text on a light bar.",
         "Color": "A colour of your own for the bar; empty keeps the colours of the kind.",
         "Background": "Bootstrap kind that gives the bar its background colour.",
         "BrandText": "The brand text at the start of the bar.",
         "BrandImageUrl": "The brand picture at the start of the bar.",
         "Items": "The bar's items, edited in the navigation bar item editor.",
         "Size": "The Bootstrap screen size (sm, md, lg, xl) from which the bar shows all items; "
                 "on smaller screens a toggle button shows and hides them."},
        {"BrandClick": "The user clicks the brand.",
         "ItemClick": "The user clicks one of the bar's items.",
         "ToggleClick": "The user clicks the button that shows and hides the items on small "
                        "screens."}),
    "control-video-player.html": (
        "Video player",
        "Plays a video file.",
        "It renders as an HTML5 <code>video</code> element with the Sources as its sources.", {}, {}),
    "control-audio-player.html": (
        "Audio player",
        "Plays a sound file.",
        "It renders as an HTML5 <code>audio</code> element with the Sources as its sources.", {}, {}),
    "control-text-input.html": (
        "Text input",
        "A one-line box in which the user types text.",
        "It renders as a Bootstrap <code>input</code> element of type <code>text</code>.", {}, {}),
    "control-number-input.html": (
        "Number input",
        "A one-line box for a number, with buttons to step the value.",
        "It renders as an <code>input</code> element of type <code>number</code>.", {}, {}),
    "control-password-input.html": (
        "Password input",
        "A one-line box whose typed characters are hidden.",
        "It renders as an <code>input</code> element of type <code>password</code>.", {}, {}),
    "control-search-input.html": (
        "Search input",
        "A one-line box for a search text; the browser may offer a clear button.",
        "It renders as an <code>input</code> element of type <code>search</code>.", {}, {}),
    "control-email-input.html": (
        "Email input",
        "A one-line box for an email address; mobile keyboards show the @ key.",
        "It renders as an <code>input</code> element of type <code>email</code>.", {}, {}),
    "control-color-input.html": (
        "Colour input",
        "Lets the user pick a colour.",
        "It renders as an <code>input</code> element of type <code>color</code>; the value is a colour such as "
        "<code>#ff0000</code>.", {}, {}),
    "control-phone-input.html": (
        "Phone input",
        "A one-line box for a telephone number; mobile keyboards show digits.",
        "It renders as an <code>input</code> element of type <code>tel</code>.", {}, {}),
    "control-date-input.html": (
        "Date input",
        "Lets the user type or pick a date.",
        "It renders as an <code>input</code> element of type <code>date</code>.", {}, {}),
    "control-time-input.html": (
        "Time input",
        "Lets the user type or pick a time of day.",
        "It renders as an <code>input</code> element of type <code>time</code>.", {}, {}),
    "control-file-input.html": (
        "File input",
        "Lets the user choose one or more files, or take a picture with the camera.",
        "It renders as an <code>input</code> element of type <code>file</code>.",
        {"Accept": "The kinds of files offered, for example <code>image/*</code> for pictures or "
                   "<code>.jpg,.png</code>; empty offers every file.",
         "Multiple": "Lets the user choose several files.",
         "Capture": "On mobile devices, take a new picture or video with the camera: user (the "
                    "front camera) or environment (the back camera); empty for a plain file "
                    "choice."}, {}),
    "control-select-input.html": (
        "Select",
        "A drop-down list from which the user chooses one item.",
        "It renders as a Bootstrap <code>select</code> element.",
        {"Items": "The items, one per line, edited in the array editor.",
         "ItemIndex": "The item chosen at start (0 is the first; -1 for none)."}, {}),
    "control-multiselect-input.html": (
        "Multi-select",
        "A list in which the user chooses several items.",
        "It renders as a <code>select</code> element that allows several chosen items.",
        {"Items": "The items, one per line, edited in the array editor.",
         "Value": "The items chosen at start."}, {}),
    "control-textarea-input.html": (
        "Text area",
        "A box for text of several lines.",
        "It renders as a Bootstrap <code>textarea</code> element.", {}, {}),
    "control-checkbox-input.html": (
        "Check box",
        "A box the user ticks for yes or clears for no, with a text beside it.",
        "It renders as a Bootstrap check box: an <code>input</code> of type <code>checkbox</code> and its "
        "label.",
        {"Value": "Whether the box starts ticked.",
         "Text": "The text beside the box."}, {}),
    "control-switch-input.html": (
        "Switch",
        "An on/off switch with a text beside it.",
        "It renders as a Bootstrap custom switch: a check box drawn as a sliding switch.",
        {"Value": "Whether the switch starts on.",
         "Text": "The text beside the switch."}, {}),
    "control-range-input.html": (
        "Range",
        "A slider for a number between a minimum and a maximum.",
        "It renders as an <code>input</code> element of type <code>range</code>.",
        {"Orientation": "Horizontal or vertical slider."}, {}),
    "control-radio-input.html": (
        "Radio button",
        "One choice of a group: choosing it clears the other radio buttons of the same group.",
        "It renders as a Bootstrap radio button: an <code>input</code> of type <code>radio</code> and its label.",
        {"Value": "The value this radio button stands for.",
         "Group": "The group name; radio buttons with the same group exclude each other.",
         "Text": "The text beside the button."}, {}),
    "control-http-client.html": (
        "HTTP client",
        "A non-visual control that sends one HTTP request and reports the answer. It appears on "
        "the design surface as an icon only.",
        "It does not show. Event code sends the request; Done or Fail runs when the answer "
        "comes.",
        {"Url": "The address the request goes to.",
         "Cache": "Lets the browser answer from its cache.",
         "Method": "The HTTP method: GET, POST, HEAD, PUT or DELETE.",
         "ContentType": "The content type of the data sent.",
         "ResponseType": "How the answer is read: empty for the usual text answer, blob for binary "
                         "data such as pictures.",
         "Timeout": "Time in milliseconds after which the request gives up; 0 waits without "
                    "limit.",
         "UserName": "User name for HTTP authentication.",
         "Password": "Password for HTTP authentication. It is stored in the app and readable in "
                     "the compiled files: do not put secrets here."},
        {"Done": "The request succeeded; the response is ready to read.",
         "Fail": "The request failed or timed out."}),
    "control-timer.html": (
        "Timer",
        "A non-visual control that runs its Tick code again and again at a fixed interval.",
        "It does not show. Event code starts it with its <code>start</code> function, stops it "
        "with <code>stop</code> and changes the interval with <code>setInterval</code>.",
        {"Interval": "Time between two ticks, in milliseconds."},
        {"Tick": "The interval has passed; the code runs once per tick."}),
    "control-websocket.html": (
        "WebSocket",
        "A non-visual control that keeps a WebSocket connection to a server open and exchanges "
        "messages.",
        "It does not show; it wraps a browser <code>WebSocket</code> that event code opens, "
        "sends through and closes.",
        {"Url": "The server address (<code>ws://</code> or <code>wss://</code>).",
         "Protocols": "Sub-protocol names, separated by commas; empty for none."},
        {"Open": "The connection is open.",
         "Message": "A message arrived from the server.",
         "Close": "The connection closed.",
         "Error": "The connection failed."}),
    "control-designer-comment.html": (
        "Designer comment",
        "A note for the people who design the app. It shows on the design surface only and is "
        "left out of the compiled app; it has no events.",
        "Not at all: the compiler skips it.",
        {"Kind": "Bootstrap kind of the note's frame.", "Comment": "The text of the note.",
         "Background": "Background colour of the note (<code>#e6e6e6</code> for a new note).",
         "Foreground": "Text colour of the note."}, {}),
}

VIEW_PROPS = {
    "Name": "The name of the view, dialog or frame: a JavaScript identifier, unique in the app.",
    "Classes": "Extra CSS class names added to the view's element.",
    "InAnimation": "Animation played when the view appears; empty for none.",
    "OutAnimation": "Animation played when the view goes away; empty for none.",
    "TransitionName": "Name of a CSS transition used when the app changes to or from this view.",
    "TransitionMode": "Order of the change: out-in (the old view leaves first) or in-out.",
    "Size": "Bootstrap size of the dialog: small, normal, large or extra large.",
    "FrameWidth": "Width of the frame in pixels.",
    "FrameHeight": "Height of the frame in pixels.",
}

VIEW_EVENTS = {"Show": "The view is shown.", "Hide": "The view is hidden.",
               "Click": "The user clicks the view."}

VIEW_PAGES = {
    "app-view.html": (
        "Views",
        "A view is one screen of the app. The app shows one view at a time; event code changes "
        "to another view. Design a view by dropping controls from the tools palette on it.",
        "Each view becomes a component of the app's page; only the current view is shown."),
    "app-dialog.html": (
        "Dialogs",
        "A dialog is a view that opens above the current view and closes again, for questions, "
        "forms and messages.",
        "A Bootstrap modal dialog that event code opens and closes."),
    "app-frame.html": (
        "Frames",
        "A frame is a piece of view designed once and shown in several views or dialogs through "
        "the Frame control. A frame has no events of its own: use the events of the Frame "
        "control that shows it.",
        "The frame's controls are placed wherever a Frame control names it."),
}

APP_PROPS = {
    "ID": "The app's identifier, in reverse domain form (for example "
          "<code>com.example.myapp</code>); packages and stores use it.",
    "AppName": "The app's name, shown as the page title and by installed apps.",
    "ShortName": "A short name for places with little room, such as a home screen.",
    "Description": "A short description of the app.",
    "Scale": "Scales the app to fill the browser window.",
    "Theme": "The look of the app: Default for the standard Bootstrap look, or another theme.",
    "Width": "The design width of the views, in pixels.",
    "Height": "The design height of the views, in pixels.",
    "MaxWidth": "The largest width the app takes in the browser, in pixels.",
    "MaxHeight": "The largest height the app takes in the browser, in pixels.",
    "Style": "Your own CSS, added to the app's style sheet; opens in the CSS editor.",
    "Metatags": "Extra <code>meta</code> elements for the page head; opens in the HTML editor.",
    "TextDirection": "Left to right or right to left text.",
    "Language": "The language code of the app's texts (for example <code>en</code>).",
    "LanguageName": "The name of that language, shown in the translation lists.",
    "SidebarDirection": "The side from which the sidebar opens.",
    "SidebarImageUrl": "A picture at the top of the sidebar.",
    "SidebarHeader": "The header text of the sidebar.",
    "SidebarHeaderKind": "Bootstrap kind (colour) of the sidebar header.",
    "SidebarHeaderAlign": "Alignment of the sidebar header text.",
    "SidebarItems": "The sidebar's items, edited in the sidebar item editor.",
}

OPTION_SECTIONS = [
    ("interface", "Interface", "The app icon, the app size, the largest size, autoscale and "
                               "whether the user may zoom."),
    ("information", "Information", "The app's identifier, name, short name, description, "
                                   "version and author."),
    ("appplugins", "App plug-ins", "Check the installed plug-ins the app uses; their controls "
                                   "and files are added to the app."),
    ("sidebar", "Sidebar", "The side menu of the app: direction, picture, header and items."),
    ("metatags", "Metatags", "Extra meta elements for the head of the app's page."),
    ("style", "Custom style", "Your own CSS for the whole app."),
    ("buildprograms", "Build programs", "Programs run before and after the app is compiled, "
                                        "with their arguments."),
    ("webapp", "WebApp", "The progressive web app settings: its manifest and how it starts "
                         "when installed."),
    ("webextension", "Web extension", "Settings of the app built as a browser extension."),
    ("cordovageneral", "Apache Cordova: General", "General settings of the Cordova project."),
    ("cordovaconfiguration", "Apache Cordova: Configuration",
     "Preferences written to the Cordova configuration file."),
    ("cordovabatchfiles", "Apache Cordova: Batch files",
     "Windows command files that build and run the Cordova project."),
    ("cordovashellfiles", "Apache Cordova: Shell files",
     "Shell scripts that build and run the Cordova project on Linux and macOS."),
    ("cordovatoolspaths", "Apache Cordova: Tools paths",
     "Where Ant, Java and the Android tools are installed."),
    ("cordovasplashscreens", "Apache Cordova: Splash screen",
     "The picture shown while the app starts on a device."),
    ("cordovaandroid", "Apache Cordova: Android", "Android platform settings and signing."),
    ("cordovaios", "Apache Cordova: Apple iOS", "iOS platform settings."),
    ("cordovaelectron", "Apache Cordova: Electron", "Desktop (Electron) platform settings."),
    ("cordovawindows", "Apache Cordova: Windows", "Windows platform settings."),
    ("cordovaphonegap", "Apache Cordova: Phonegap", "Settings for building with Phonegap."),
]

APP_EVENTS = {
    "DomReady": "The app's page is loaded and ready; the first code of the app runs here.",
    "DeviceReady": "Apache Cordova apps: the device features are ready to use.",
    "Mounted": "The app's interface has been built and shown.",
    "ViewChange": "The app changed to another view.",
    "ContextMenu": "The user asks for the context menu anywhere in the app.",
    "Click": "The user clicks anywhere in the app.",
    "DblClick": "The user double-clicks anywhere in the app.",
    "MouseDown": "A mouse button goes down anywhere in the app.",
    "MouseUp": "A mouse button is released anywhere in the app.",
    "MouseMove": "The pointer moves anywhere in the app.",
    "KeyDown": "A key goes down anywhere in the app.",
    "KeyUp": "A key is released anywhere in the app.",
    "SwipeLeft": "The user swipes to the left.",
    "SwipeRight": "The user swipes to the right.",
    "Resize": "The browser window changed size.",
    "OrientationChange": "The device turned between portrait and landscape.",
    "Online": "The device got a network connection.",
    "Offline": "The device lost its network connection.",
    "Message": "The page received a message from another window or frame.",
    "JavascriptError": "A script error was not handled elsewhere.",
    "VueJsError": "An error happened inside the app's interface components.",
    "Pause": "Apache Cordova apps: the app went to the background.",
    "Resume": "Apache Cordova apps: the app came back to the foreground.",
    "BackButton": "Apache Cordova apps: the device's back button was pressed.",
    "VolumeUpButton": "Apache Cordova apps: the volume up button was pressed.",
    "VolumeDownButton": "Apache Cordova apps: the volume down button was pressed.",
    "BatteryStatus": "Apache Cordova apps: the battery level or charging state changed.",
    "BatteryLow": "Apache Cordova apps: the battery is low.",
    "BatteryCritical": "Apache Cordova apps: the battery is nearly empty.",
    "WebExtMessage": "Browser extensions: a message arrived from another part of the extension.",
    "WebExtContent": "Browser extensions: code that runs inside the web pages the extension "
                     "works on.",
    "WebExtBackground": "Browser extensions: code that runs in the extension's background "
                        "page.",
    "SidebarItemClick": "The user clicks an item of the sidebar.",
    "SidebarHeaderClick": "The user clicks the sidebar header.",
}

# The element each kind becomes in its view of the compiled app.
TAGS = {'control-push-button.html': 'mvr-push-button',
        'control-dropdown.html': 'mvr-dropdown',
        'control-image-push.html': 'mvr-image-push',
        'control-label.html': 'mvr-label',
        'control-container.html': 'mvr-container',
        'control-frame.html': 'mvr-frame',
        'control-html.html': 'mvr-html',
        'control-progress.html': 'mvr-progress',
        'control-iframe.html': 'mvr-iframe',
        'control-table.html': 'mvr-table',
        'control-image.html': 'mvr-image',
        'control-figure.html': 'mvr-figure',
        'control-carousel.html': 'mvr-carousel',
        'control-navbar.html': 'mvr-navbar',
        'control-video-player.html': 'mvr-video',
        'control-audio-player.html': 'mvr-audio',
        'control-number-input.html': 'mvr-number-input',
        'control-file-input.html': 'mvr-file-input',
        'control-select-input.html': 'mvr-select-input',
        'control-multiselect-input.html': 'mvr-multi-select-input',
        'control-textarea-input.html': 'mvr-textarea-input',
        'control-checkbox-input.html': 'mvr-checkbox-input',
        'control-switch-input.html': 'mvr-switch-input',
        'control-range-input.html': 'mvr-range-input',
        'control-radio-input.html': 'mvr-radio-input',
        'control-http-client.html': 'mvr-http',
        'control-timer.html': 'mvr-timer',
        'control-websocket.html': 'mvr-websocket',
        'control-text-input.html': 'mvr-text-input',
        'control-password-input.html': 'mvr-text-input',
        'control-search-input.html': 'mvr-text-input',
        'control-email-input.html': 'mvr-text-input',
        'control-color-input.html': 'mvr-text-input',
        'control-phone-input.html': 'mvr-text-input',
        'control-date-input.html': 'mvr-text-input',
        'control-time-input.html': 'mvr-text-input'}

NON_VISUAL = {"control-http-client.html", "control-timer.html", "control-websocket.html"}

# ---- writing -------------------------------------------------------------------------------

HEAD = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<link rel="stylesheet" href="help.css">
</head>
<body>
<p class="nav"><a href="index.html">Help index</a></p>
<h1 id="top">{title}</h1>
"""

TAIL = """<script>
if (window.mvr) window.mvr.call(10001).then(function (r) {
  if (r && r.dark_theme === "1") document.body.classList.add("dark");
});
</script>
</body>
</html>
"""


def esc(text):
    return html.escape(text, quote=False)


def names_list(heading, section_id, suffix, names, texts, empty):
    out = ['<h2 id="%s">%s</h2>\n' % (section_id, heading)]
    if not names:
        out.append('<p class="empty">%s</p>\n' % empty)
        return "".join(out)
    out.append('<dl>\n')
    for name in names:
        if name not in texts:
            sys.exit("no text for %s" % name)
        out.append('  <dt id="%s-%s">%s</dt><dd>%s</dd>\n'
                   % (name.lower(), suffix, esc(name), texts[name]))
    out.append('</dl>\n')
    return "".join(out)


def write(topic, body):
    with open(os.path.join(OUT, topic), "w", encoding="utf-8", newline="\n") as f:
        f.write(body)


def main(names_path):
    names = {}
    with open(names_path, encoding="utf-8") as f:
        for line in f:
            topic, props, events = line.rstrip("\n").split("\t")
            names[topic] = ([p for p in props.split(",") if p], [e for e in events.split(",") if e])

    for topic, (title, purpose, output, props, events) in PAGES.items():
        p, e = names[topic]
        body = HEAD.format(title=esc(title))
        body += "<p>%s</p>\n" % purpose
        body += '<h2 id="app">In the app</h2>\n'
        if topic in TAGS:
            body += ("<p>The compiled view holds the control as an <code>&lt;%s&gt;</code> element. "
                     "%s</p>\n<p>A data object named after the control holds "
                     "its properties (names starting with a lower-case letter), so event code can "
                     "read and change them while the app runs.</p>\n" % (TAGS[topic], output))
        else:
            body += "<p>%s</p>\n" % output
        body += names_list("Properties", "properties", "variable", p, {**PROPS, **props}, "None.")
        body += names_list("Events", "events", "event", e, {**EVENTS, **events},
                           "This control has no events.")
        if topic == "control-designer-comment.html":
            style = "A designer comment has no style; its colours are set by its properties."
        elif topic in NON_VISUAL:
            style = "A non-visual control has no style."
        else:
            style = STYLE_TEXT
        body += '<h2 id="style-options">Style</h2>\n<p>%s</p>\n' % style
        write(topic, body + TAIL)

    for topic, (title, purpose, output) in VIEW_PAGES.items():
        p, e = names[topic]
        body = HEAD.format(title=esc(title))
        body += "<p>%s</p>\n" % purpose
        body += '<h2 id="app">In the app</h2>\n<p>%s</p>\n' % output
        body += names_list("Properties", "properties", "variable", p, VIEW_PROPS, "None.")
        body += names_list("Events", "events", "event", e, {**EVENTS, **VIEW_EVENTS},
                           "Frames have no events.")
        body += ('<h2 id="style-options">Style</h2>\n<p>The style inspector sets the look of the '
                 'view itself (background, border, spacing and others); the rules go into the '
                 "app's style sheet.</p>\n")
        write(topic, body + TAIL)

    p, _ = names["app-options.html"]
    body = HEAD.format(title="App options")
    body += ("<p>Select the app in the controls tree to see its settings in the inspector; "
             "App &gt; App options opens all of them in one dialog. Press F1 on a setting or "
             "a page of the dialog to come here.</p>\n")
    body += names_list("Inspector settings", "properties", "variable", p, APP_PROPS, "None.")
    body += '<h2 id="options">Options dialog</h2>\n<dl>\n'
    for key, caption, text in OPTION_SECTIONS:
        body += '  <dt id="%s-options">%s</dt><dd>%s</dd>\n' % (key, esc(caption), text)
    body += "</dl>\n"
    write("app-options.html", body + TAIL)

    _, e = names["app-events.html"]
    body = HEAD.format(title="App events")
    body += ("<p>App events belong to the whole app rather than to one view or control. Open "
             "them from the app's Events tab; their code becomes part of the app's main "
             "script.</p>\n")
    body += names_list("Events", "events", "event", e, APP_EVENTS, "None.")
    body += ('<p>The app-wide style is set in the app options '
             '(<a href="app-options.html#style-options">Custom style</a>).</p>\n')
    write("app-events.html", body + TAIL)
    write_index()


# The index lists the pages by palette category, in palette order.
PALETTE = [
    ("Buttons", ["push-button", "dropdown", "image-push"]),
    ("Inputs", ["text-input", "number-input", "password-input", "email-input", "color-input",
                "phone-input", "date-input", "time-input", "search-input", "file-input",
                "select-input", "multiselect-input", "textarea-input", "radio-input",
                "checkbox-input", "switch-input", "range-input"]),
    ("Multimedia", ["video-player", "audio-player"]),
    ("Additional", ["label", "image", "figure", "carousel", "progress", "html", "table",
                    "container", "navbar", "frame", "iframe"]),
    ("Non visuals", ["http-client", "timer", "websocket"]),
    ("Design", ["designer-comment"]),
]
INDEX_BEGIN = "<!-- pages: written by tools/helppages.py -->\n"
INDEX_END = "<!-- end of pages -->\n"


def write_index():
    path = os.path.join(OUT, "index.html")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    part = INDEX_BEGIN
    part += ('<h2 id="apps">Apps, views, dialogs and frames</h2>\n<ul>\n'
             '  <li><a href="app-options.html">App options</a></li>\n'
             '  <li><a href="app-events.html">App events</a></li>\n'
             '  <li><a href="app-view.html">Views</a></li>\n'
             '  <li><a href="app-dialog.html">Dialogs</a></li>\n'
             '  <li><a href="app-frame.html">Frames</a></li>\n</ul>\n')
    part += '<h2 id="controls">Controls</h2>\n'
    for caption, kinds in PALETTE:
        links = ", ".join('<a href="control-%s.html">%s</a>' % (k, esc(PAGES["control-%s.html" % k][0]))
                          for k in kinds)
        part += "<p><strong>%s:</strong> %s</p>\n" % (caption, links)
    part += INDEX_END
    if INDEX_BEGIN in text:
        text = text[:text.index(INDEX_BEGIN)] + part + text[text.index(INDEX_END) + len(INDEX_END):]
    else:
        anchor = '<h2 id="panels">'
        text = text.replace(anchor, part + "\n" + anchor, 1)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
