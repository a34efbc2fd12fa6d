// The control generators: golden data objects, the value forms of each kind, the frame forms,
// the element forms, and the script validity of every kind.
#include "test_generators_util.h"

#include "compiler/compilermodule.h"
#include "shared/appplugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Mavorin::Test;
using Mavorin::Compiler::GenerateEventHandler;

namespace {

// Tests the control generators by wrapping each control's inner XML in a Control element with a
// numeric Role, handing it to the fixture's generators, and checking the emitted script object or
// element markup. The Js and Html helpers build that snippet and call ControlJavascript or
// ControlHtml. HasLine and LineIndex split the script on carriage returns, so every check matches
// a whole line with its indentation. Most tests make their own TGenFixture, set its env before
// generating, and read its statuses and errors afterwards. Several tests join many generated
// objects into one object literal and expect NodeCheckText to return an empty message for the
// whole text.
QString Js(TGenFixture &f, int role, const QString &inner, const QString &view = "Main",
           bool isFrame = false) {
  // The role goes both into the Role attribute and into the call. The view names the page that
  // handlers resolve self against, and isFrame selects the frame form. The last argument is false
  // for every call made here.
  TSnippet s(QStringLiteral("<Control Role=\"%1\">%2</Control>").arg(role).arg(inner));
  return f.gens->ControlJavascript(role, s.Node(), view, isFrame, false);
}

// An empty frame gives bindings by the bare control name. A frame name prefixes them with
// "<frame>.frameView.", as ElementForms shows.
QString Html(TGenFixture &f, int role, const QString &inner, const QString &frame = QString()) {
  TSnippet s(QStringLiteral("<Control Role=\"%1\">%2</Control>").arg(role).arg(inner));
  QString html;
  // ControlHtml writes its markup into the html out parameter rather than returning it, so the
  // helper returns that string.
  f.gens->ControlHtml(role, s.Node(), frame, html, false);
  return html;
}

// Only '\r' separates lines here, so a '\n' inside event code stays within one piece. A line
// counts only when it matches exactly, spaces included.
bool HasLine(const QString &js, const QString &line) {
  return js.split(QLatin1Char('\r')).contains(line);
}

// Returns the position of the first matching line, or -1 when no line matches exactly.
int LineIndex(const QString &js, const QString &line) {
  return js.split(QLatin1Char('\r')).indexOf(line);
}

} // namespace

// Pins the whole object of a text input (role 4001): members in a fixed order, one-line empty
// handlers for events without code, and the click handler written out in full. That handler holds
// the page lookups, self and event capture, and the event code between blank lines. A missing Size
// gives "sm", missing Classes and Title give empty strings, and the last handler carries no comma.
TEST(Generators, WorkedExampleTextInput) {
  TGenFixture f;
  const QString js =
      Js(f, 4001,
         "<Name>Input1</Name><Value>Hello</Value><PlaceHolder>Your name</PlaceHolder>"
         "<TabIndex>0</TabIndex><ClickEvent><![CDATA[alert(1);]]></ClickEvent>");
  // Compared as a single string, so any change in indentation, blank lines or member order makes
  // this test fail.
  const QString expected = CR({
      "          Input1: {",
      "            name: \"Input1\",",
      "            type: \"text\",",
      "            value: \"Hello\",",
      "            size: \"sm\",",
      "            classes: \"\",",
      "            title: \"\",",
      "            placeholder: \"Your name\",",
      "            tabIndex: 0,",
      "            readonly: false,",
      "            hidden: false,",
      "            disabled: false,",
      "            event: null,",
      "            changeHandler: function () {},",
      "            cutHandler: function () {},",
      "            copyHandler: function () {},",
      "            pasteHandler: function () {},",
      "            blurHandler: function () {},",
      "            focusHandler: function () {},",
      "",
      "            clickHandler: function (event) {",
      "              var",
      "                view = app._getCurrentView(),",
      "                views = app._getLoadedViews(),",
      "                frames = app._getLoadedFrames(),",
      "                dialogs = app._getLoadedDialogs(),",
      "                self = view.Input1;",
      "                self.event = event;",
      "",
      "alert(1);",
      "",
      "            },",
      "            dblclickHandler: function () {},",
      "            keyupHandler: function () {},",
      "            keydownHandler: function () {},",
      "            mouseupHandler: function () {},",
      "            mousedownHandler: function () {},",
      "            mousemoveHandler: function () {},",
      "            mouseenterHandler: function () {},",
      "            mouseleaveHandler: function () {},",
      "            contextmenuHandler: function () {}",
      "          },",
  });
  // Comparing std::string values lets gtest print both texts readably when they differ.
  EXPECT_EQ(js.toStdString(), expected.toStdString());
  // A text input's element binds v-model to the value member and v-bind to the whole object, both
  // by the control's name.
  EXPECT_EQ(Html(f, 4001, "<Name>Input1</Name>"),
            "<mvr-text-input v-model=\"Input1.value\" v-bind=\"Input1\"></mvr-text-input>");
}

// Event code made only of whitespace counts as none and yields the one-line empty handler, led by
// '\r'. With code, the frame form reaches self through window.appFrames.<frame>.<control>, and the
// code stands on its own line before a blank line and the closing "},".
TEST(Generators, EventHandlerForms) {
  EXPECT_EQ(GenerateEventHandler(false, "Main", "B1", "  \r\n\t ", "click"),
            "\r            clickHandler: function () {},");
  const QString framed = GenerateEventHandler(true, "Frame1", "B1", "x();", "click");
  EXPECT_TRUE(HasLine(framed, "                self = window.appFrames.Frame1.B1;"));
  EXPECT_TRUE(framed.endsWith("\rx();\r\r            },"));
}

// One line of a kind's data object, by the element's content.
struct ValueCase {
  // Label printed when the case fails.
  const char *what;
  int role;
  const char *inner;
  const char *line; // a whole line that must be present
  // True means the line must appear. False checks a member that this kind leaves out, such as min
  // on a text input.
  bool present;
};

// Each case generates one control for page "Main" outside a frame and checks one whole line. A
// number with an empty or non-numeric value such as "12a" falls back to 0, while "7.5" stays bare.
// Quotes in text become \x27 and \x22. Newline-separated Items become a JSON array, and websocket
// protocols drop blank lines, so "chat\n\nsuper" gives two entries. The time value line has no
// space after its colon, and the case text matches that.
TEST(Generators, ValueForms) {
  const ValueCase cases[] = {
      {"number empty", 4002, "<Name>N</Name><Value></Value>", "            value: 0,", true},
      {"number not a number", 4002, "<Name>N</Name><Value>12a</Value>", "            value: 0,",
       true},
      {"number value bare", 4002, "<Name>N</Name><Value>7.5</Value>", "            value: 7.5,",
       true},
      {"number min/max/step", 4002, "<Name>N</Name>", "            step: 1,", true},
      {"text has no min", 4001, "<Name>N</Name>", "            min: 0,", false},
      {"date empty", 4008, "<Name>N</Name>", "            value: moment().format(\"YYYY-MM-DD\"),",
       true},
      {"date value", 4008, "<Name>N</Name><Value>2024-01-02</Value>",
       "            value: \"2024-01-02\",", true},
      {"time empty, 24-hour", 4009, "<Name>N</Name>",
       "            value: moment().format(\"HH:mm\"),", true},
      {"time value", 4009, "<Name>N</Name><Value>10:30</Value>", "            value:\"10:30\",",
       true},
      {"color has no readonly", 4006, "<Name>N</Name>", "            readonly: false,", false},
      {"password type", 4003, "<Name>N</Name>", "            type: \"password\",", true},
      {"tabIndex missing is -1", 4001, "<Name>N</Name>", "            tabIndex: -1,", true},
      {"push tabIndex missing", 3001, "<Name>N</Name>", "            tabIndex: -1,", true},
      {"dropdown tabIndex missing", 3002, "<Name>N</Name>", "            tabIndex: -1,", true},
      {"image push tabIndex missing", 3003, "<Name>N</Name>", "            tabIndex: -1,", true},
      {"quotes escaped", 4001, "<Name>N</Name><Value>it's \"x\"</Value>",
       "            value: \"it\\x27s \\x22x\\x22\",", true},
      {"select without index", 5002, "<Name>S</Name><Items><![CDATA[Red\nGreen]]></Items>",
       "            itemIndex: -1,", true},
      {"select items", 5002, "<Name>S</Name><Items><![CDATA[Red\nGreen]]></Items>",
       "            items: [\"Red\", \"Green\"],", true},
      {"select change member without code", 5002, "<Name>S</Name>",
       "              self.itemIndex = self.items.indexOf(event.target.value);", true},
      {"textarea two lines", 5004, "<Name>T</Name><Value>a\nb</Value>",
       "            value: \"a\\nb\",", true},
      {"multi-select values", 5003, "<Name>M</Name><Value><![CDATA[a\nb]]></Value>",
       "            value: [\"a\", \"b\"],", true},
      {"checkbox value", 5005, "<Name>C</Name><Value>1</Value>", "            value: true,", true},
      {"range default", 5007, "<Name>R</Name>", "            value: 50,", true},
      {"file multiple", 5001, "<Name>F</Name><Multiple>1</Multiple>", "            multiple: true,",
       true},
      {"http content type false", 6001, "<Name>H</Name><ContentType>false</ContentType>",
       "            contentType: false,", true},
      {"http response type false", 6001, "<Name>H</Name><ResponseType>false</ResponseType>",
       "            responseType: \"\",", true},
      {"http default method", 6001, "<Name>H</Name>", "            method: \"GET\",", true},
      {"timer interval default", 6002, "<Name>T</Name>", "            interval: 1000,", true},
      {"websocket url quote", 6003, "<Name>W</Name><Url>ws://x/\"q</Url>",
       "            url: \"ws://x/\\x22q\",", true},
      {"websocket protocols", 6003,
       "<Name>W</Name><Protocols><![CDATA[chat\n\nsuper]]></Protocols>",
       "            protocols: [\"chat\", \"super\"],", true},
      {"websocket no protocols", 6003, "<Name>W</Name>", "            protocols: [],", true},
      {"progress defaults", 1004, "<Name>P</Name>", "            striped: true,", true},
      {"progress value", 1004, "<Name>P</Name>", "            value: 50,", true},
      {"progress kind", 1004, "<Name>P</Name>", "            kind: \"primary\",", true},
      {"iframe no disabled", 1005, "<Name>I</Name>", "            disabled: false,", false},
      {"audio without sources", 2006, "<Name>A</Name>", "            sources: [],", true},
      {"audio volume default", 2006, "<Name>A</Name>", "            volume: 1,", true},
      {"video sources kept", 2005,
       "<Name>V</Name><Sources><![CDATA[[{\"url\":\"a.mp4\",\"type\":\"video/mp4\"}]]]></Sources>",
       "            sources: [{\"url\":\"a.mp4\",\"type\":\"video/mp4\"}],", true},
      {"video image fit", 2005, "<Name>V</Name>", "            imageFit: \"cover\",", true},
      {"media pause sets self", 2006, "<Name>A</Name>", "              self.paused = true;", true},
      {"label input escaped", 1010, "<Name>L</Name><Input>In'1\"</Input>",
       "            input: \"In\\x271\\x22\",", true},
      {"date value escaped", 4008, "<Name>D</Name><Value>2020\"+alert(1)+\"</Value>",
       "            value: \"2020\\x22+alert(1)+\\x22\",", true},
      {"time value escaped", 4009, "<Name>T</Name><Value>10:00\"+x+\"</Value>",
       "            value:\"10:00\\x22+x+\\x22\",", true},
      {"frame control with code as frame name", 1002,
       "<Name>Frame1</Name><FrameView>Panel &amp;&amp; (x)</FrameView>", "            frameView:",
       false},
      {"navbar without items", 1011, "<Name>N</Name>", "            items: [],", true},
      {"navbar collapse", 1011, "<Name>N</Name>",
       "              $(\".navbar-collapse\").collapse(\"hide\");", true},
      {"table striped default", 1006, "<Name>T</Name>", "            striped: true,", true},
      {"table borderless default", 1006, "<Name>T</Name>", "            borderless: false,", true},
      {"table responsive default", 1006, "<Name>T</Name>", "            responsive: true,", true},
      {"dropdown without items", 3002, "<Name>D</Name>", "            items: [],", true},
      {"dropdown prevents default", 3002, "<Name>D</Name>", "              event.preventDefault();",
       true},
      {"dropdown remove method", 3002, "<Name>D</Name>",
       "            removeItem: function (index) {", true},
      {"carousel interval", 1009, "<Name>C</Name>", "            interval: 5000,", true},
      {"carousel next", 1009, "<Name>C</Name>",
       "              $(\"#\" + this.name).find(\".carousel\").carousel(\"next\");", true},
      {"push text escaped raw", 3001, "<Name>B</Name><Text><![CDATA[a\"b]]></Text>",
       "            text: \"a\\x22b\",", true},
      {"figure url kept", 1008, "<Name>F</Name><Url>https://x.org/a.png</Url>",
       "            url: \"https://x.org/a.png\",", true},
      {"frame control", 1002, "<Name>Frame1</Name><FrameView>Header</FrameView>",
       "            frameView: window.appFrames.Header,", true},
  };
  // A fresh fixture per case keeps one case's statuses and errors out of the next.
  for (const ValueCase &c : cases) {
    TGenFixture f;
    const QString js = Js(f, c.role, QString::fromUtf8(c.inner));
    // On failure the case label and the whole generated script are printed.
    EXPECT_EQ(HasLine(js, QString::fromUtf8(c.line)), c.present) << c.what << "\n"
                                                                 << js.toStdString();
  }
}

// Checks order by line position. For a range (5007), the input handler sits just before the change
// handler, followed by keyup, keydown and blur. For a multi-select (5003), the multiple member
// comes before name.
TEST(Generators, EventOrderOfRangeSelectAndMultiSelect) {
  TGenFixture f;
  const QString range = Js(f, 5007, "<Name>R</Name>");
  const int change = LineIndex(range, "            changeHandler: function () {},");
  EXPECT_EQ(LineIndex(range, "            inputHandler: function () {},"), change - 1);
  EXPECT_EQ(LineIndex(range, "            keyupHandler: function () {},"), change + 1);
  EXPECT_EQ(LineIndex(range, "            keydownHandler: function () {},"), change + 2);
  EXPECT_EQ(LineIndex(range, "            blurHandler: function () {},"), change + 3);

  const QString multi = Js(f, 5003, "<Name>M</Name>");
  EXPECT_LT(LineIndex(multi, "            multiple: true,"),
            LineIndex(multi, "            name: \"M\","));
}

// The http, timer and websocket kinds (6001 to 6003) are generated with isFrame true. They still
// find their page by name in the loaded views, then the loaded dialogs, then the current view, and
// take self from that view with an unsuffixed name.
TEST(Generators, NonVisualHandlersFindTheirPageByName) {
  TGenFixture f;
  const QString page = "                view = app._getLoadedViews()[\"Main\"] || "
                       "app._getLoadedDialogs()[\"Main\"] || "
                       "app._getCurrentView(),";
  for (int role : {6001, 6002, 6003}) {
    const QString js = Js(f, role, "<Name>X</Name>", "Main", true);
    EXPECT_TRUE(HasLine(js, page)) << role;
    EXPECT_TRUE(HasLine(js, "                self = view.X;")) << role; // never the frame form
    EXPECT_TRUE(HasLine(js, "            name: \"X\",")) << role;       // never suffixed
  }
  // With TickEvent code the tick handler is the last member. The object ends with the code between
  // blank lines, the handler's "}" with no comma, and then "},".
  const QString timer = Js(f, 6002, "<Name>T</Name><TickEvent><![CDATA[tick();]]></TickEvent>");
  EXPECT_TRUE(timer.endsWith(CR(
      {"              self.event = event;", "", "tick();", "", "            }", "          },"})))
      << timer.toStdString();
}

// In frame form (page Frame1, isFrame true), a checkbox's name gains a hyphen and the fixture's
// suffix "abcdefghij". Its classes start with "Frame1-Check1" and a space, even when no classes
// are given. Self is reached through window.appFrames.
TEST(Generators, FrameFormsOfNameClassesAndHandlers) {
  TGenFixture f;
  const QString js =
      Js(f, 5005, "<Name>Check1</Name><ClickEvent><![CDATA[go();]]></ClickEvent>", "Frame1", true);
  EXPECT_TRUE(HasLine(js, "            name: \"Check1-abcdefghij\",")) << js.toStdString();
  EXPECT_TRUE(HasLine(js, "            classes: \"Frame1-Check1 \","));
  EXPECT_TRUE(HasLine(js, "                self = window.appFrames.Frame1.Check1;"));
  // A given Classes value follows the frame class after the single space, giving "Frame1-S big".
  const QString select = Js(f, 5002, "<Name>S</Name><Classes>big</Classes>", "Frame1", true);
  EXPECT_TRUE(HasLine(select, "                self = window.appFrames.Frame1.S;"));
  EXPECT_TRUE(HasLine(select, "            classes: \"Frame1-S big\","));
  // The frame control itself has no frame form.
  const QString frame = Js(f, 1002, "<Name>F2</Name><FrameView>Header</FrameView>", "Frame1", true);
  // The frame kind 1002 keeps its plain name even when generated inside a frame.
  EXPECT_TRUE(HasLine(frame, "            name: \"F2\","));
  // The default suffix is the name, a hyphen and 10 characters of [a-z0-9].
  Mavorin::Compiler::TGeneratorEnv env;
  // The anchors require the whole result to be the name, the hyphen and exactly ten characters.
  EXPECT_TRUE(QRegularExpression("^Input1-[a-z0-9]{10}$").match(env.Suffixed("Input1")).hasMatch());
}

// Each row gives a role, inner XML, frame and the expected markup. Kinds with a value get both
// v-model and v-bind, and the rest get only v-bind. In a frame the bindings point at
// "<frame>.frameView.<name>", except http, which stays unprefixed. Html content is placed between
// the tags. A text input without Name, and role 7001, both give empty markup.
TEST(Generators, ElementForms) {
  TGenFixture f;
  struct Case {
    int role;
    const char *inner;
    const char *frame;
    const char *html;
  } cases[] = {
      {4002, "<Name>N</Name>", "",
       "<mvr-number-input v-model=\"N.value\" v-bind=\"N\"></mvr-number-input>"},
      {5005, "<Name>Check1</Name>", "Frame1",
       "<mvr-checkbox-input v-model=\"Frame1.frameView.Check1.value\" "
       "v-bind=\"Frame1.frameView.Check1\"></mvr-checkbox-input>"},
      {5003, "<Name>M</Name>", "",
       "<mvr-multi-select-input v-model=\"M.value\" v-bind=\"M\"></mvr-multi-select-input>"},
      {1004, "<Name>P</Name>", "F",
       "<mvr-progress v-model=\"F.frameView.P.value\" v-bind=\"F.frameView.P\"></mvr-progress>"},
      {2005, "<Name>V</Name>", "F", "<mvr-video v-bind=\"F.frameView.V\"></mvr-video>"},
      {6001, "<Name>H</Name>", "F", "<mvr-http v-bind=\"H\"></mvr-http>"},
      {6002, "<Name>T</Name>", "", "<mvr-timer v-bind=\"T\"></mvr-timer>"},
      {6003, "<Name>W</Name>", "", "<mvr-websocket v-bind=\"W\"></mvr-websocket>"},
      {1003, "<Name>H</Name><Html><![CDATA[<b>x</b>]]></Html>", "",
       "<mvr-html v-bind=\"H\"><b>x</b></mvr-html>"},
      {3001, "<Name>B</Name>", "", "<mvr-push-button v-bind=\"B\"></mvr-push-button>"},
      {1010, "<Name>L</Name>", "Fr", "<mvr-label v-bind=\"Fr.frameView.L\"></mvr-label>"},
      {3003, "<Name>I</Name>", "", "<mvr-image-push v-bind=\"I\"></mvr-image-push>"},
      {4001, "<Value>x</Value>", "", ""},
      {7001, "<Name>C</Name>", "", ""},
  };
  // The role is printed with any mismatch so the failing row can be found.
  for (const Case &c : cases)
    EXPECT_EQ(Html(f, c.role, c.inner, c.frame).toStdString(), std::string(c.html)) << c.role;

  // For a table, the header cells are wrapped in a <tr> inside the header slot. The row cells are
  // wrapped in a <tr> that loops over T1.data, calls the row click and double-click handlers with
  // event, record and index, and builds its id and classes from the name, "Row" and the index.
  const QString table = Html(f, 1006,
                             "<Name>T1</Name><Header><![CDATA[<th>A</th>]]></"
                             "Header><Rows><![CDATA[<td>{{record.a}}</td>]]></Rows>");
  EXPECT_EQ(
      table.toStdString(),
      "<mvr-table v-bind=\"T1\"><template v-slot:header><tr><th>A</th></tr></template>"
      "<template v-slot:records><tr v-for=\"(record, index) in T1.data\" "
      "v-on:click=\"T1.rowClickHandler($event, record, index)\" "
      "v-on:dblclick=\"T1.rowDblClickHandler($event, record, index)\" v-bind:data-index=\"index\" "
      "v-bind:id=\"'T1Row' + index\" v-bind:class=\"['T1Row', 'T1Row' + "
      "index]\"><td>{{record.a}}</td>"
      "</tr></template></mvr-table>");
  // In a frame the data and handler paths gain "Frame1.frameView." and the v-bind:id attribute is
  // left out.
  const QString framed = Html(f, 1006, "<Name>Table1</Name>", "Frame1");
  EXPECT_TRUE(framed.contains("in Frame1.frameView.Table1.data"));
  EXPECT_TRUE(framed.contains(
      "v-on:click=\"Frame1.frameView.Table1.rowClickHandler($event, record, index)\""));
  EXPECT_FALSE(framed.contains("v-bind:id"));
}

// Every kind, in a view and in a frame, with and without event code: the last member has no
// comma, the object closes with "}," and all of them together form a valid script.
TEST(Generators, EveryKindIsValidScriptWithoutTrailingComma) {
  // 36 roles, each generated four times (view or frame, with or without code), giving 144 objects
  // in one literal.
  const int roles[] = {4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 1001, 1002, 1003,
                       1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 2005, 2006, 3001, 3002,
                       3003, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 6001, 6002, 6003};
  // Every kind receives code for all fifteen of these events, whether or not it has that event.
  const char *events[] = {"ChangeEvent", "ClickEvent",    "ContextMenuEvent", "InputEvent",
                          "TickEvent",   "DoneEvent",     "FailEvent",        "OpenEvent",
                          "ErrorEvent",  "RowClickEvent", "ItemClickEvent",   "SlideClickEvent",
                          "PlayEvent",   "LoadEvent",     "EndedEvent"};
  TGenFixture f;
  QString all = QStringLiteral("var app = {}; var data = {");
  int n = 0;
  for (int role : roles) {
    for (bool isFrame : {false, true}) {
      for (bool withCode : {false, true}) {
        // FrameView is set so the frame kind produces output, since without it that kind yields
        // nothing. The text mixes an apostrophe, a quote and a backslash to exercise escaping. The
        // numbering from ++n keeps every object's key distinct.
        QString inner =
            QStringLiteral("<Name>C%1</Name><FrameView>Fr</FrameView><Text>a'b\"c\\d</Text>"
                           "<Items><![CDATA[[\"x\"]]]></Items>")
                .arg(++n);
        if (withCode)
          for (const char *e : events)
            inner += QStringLiteral("<%1><![CDATA[var q = 1; // done\n  q++;]]></%1>").arg(e);
        const QString js = Js(f, role, inner, "View1", isFrame);
        ASSERT_FALSE(js.isEmpty()) << role;
        // Every object must close with a line holding only "}," at ten spaces of indentation.
        EXPECT_TRUE(js.endsWith("\r          },")) << role;
        // chopped(13) strips '\r', ten spaces, '}' and ',', which is exactly the closing line. The
        // character left last must then not be a comma, so the last member has no trailing comma.
        EXPECT_FALSE(js.chopped(13).endsWith(',')) << role << "\n" << js.toStdString();
        all += js;
      }
    }
  }
  // Closes the data object. The last generated object's trailing comma is allowed inside an object
  // literal.
  all += QStringLiteral("\r};");
  // An empty message means the joined text of all 144 objects passed the check.
  const QString message = NodeCheckText(all);
  EXPECT_TRUE(message.isEmpty()) << message.toStdString();
}

// Without a Name, every listed role yields empty script and empty markup. Without a Role
// attribute, even a direct call to the text-input generators yields nothing. A frame control
// without FrameView yields no script either.
TEST(Generators, ControlsWithoutNameOrRoleYieldNothing) {
  TGenFixture f;
  for (int role : {4001, 5001, 5002, 1006, 6001, 6002, 1002, 1001}) {
    EXPECT_TRUE(Js(f, role, "<Value>1</Value>").isEmpty()) << role;
    EXPECT_TRUE(Html(f, role, "<Value>1</Value>").isEmpty()) << role;
  }
  TSnippet noRole("<Control><Name>X</Name></Control>");
  EXPECT_TRUE(f.gens->GenerateTextInputJavascript(noRole.Node(), "V", false).isEmpty());
  QString html;
  f.gens->GenerateTextInputHtml(noRole.Node(), QString(), html);
  EXPECT_TRUE(html.isEmpty());
  EXPECT_TRUE(Js(f, 1002, "<Name>F</Name>").isEmpty()); // no FrameView
}

// A picture path is taken relative to the project file's directory, and "img\a.png" with a
// backslash still resolves. The file is copied to out/www/app/images, and the member becomes
// "app/images/a.png". The copy adds exactly one status, starting with "Copy \"".
TEST(Generators, PicturesAreCopiedWhenChanged) {
  TempDir dir;
  QDir().mkpath(dir.File("proj/img"));
  WriteBytes(dir.File("proj/img/a.png"), "PNG1");
  TGenFixture f;
  // The directory of appFilePath is the base for relative picture paths. The output directory is
  // given with a trailing slash.
  f.env.appFilePath = dir.File("proj/App.mvr");
  f.env.outputDir = dir.File("out/");
  const QString js = Js(f, 1008, "<Name>Fig</Name><Url>img\\a.png</Url>");
  EXPECT_TRUE(HasLine(js, "            url: \"app/images/a.png\",")) << js.toStdString();
  EXPECT_EQ(ReadBytes(dir.File("out/www/app/images/a.png")), "PNG1");
  ASSERT_EQ(f.statuses.size(), 1);
  EXPECT_TRUE(f.statuses[0].startsWith("Copy \""));

  // Unchanged: no second copy. Changed: copied again.
  f.statuses.clear();
  // The same file through a forward-slash path, with its bytes unchanged since the last copy, adds
  // no status.
  Js(f, 1007, "<Name>Img</Name><Url>img/a.png</Url>");
  EXPECT_TRUE(f.statuses.isEmpty());
  // Rewriting the file with other bytes makes the next reference copy it again, which the check on
  // "PNG-22" confirms.
  WriteBytes(dir.File("proj/img/a.png"), "PNG-22");
  const QString push = Js(f, 3003, "<Name>IP</Name><Image>img/a.png</Image>");
  EXPECT_TRUE(HasLine(push, "            image: \"app/images/a.png\","));
  EXPECT_EQ(ReadBytes(dir.File("out/www/app/images/a.png")), "PNG-22");

  // A missing file and an address are kept as written; nothing is copied.
  f.statuses.clear();
  // A path that names no file is kept as written, quoted like any other string.
  EXPECT_TRUE(HasLine(Js(f, 1007, "<Name>I2</Name><Url>img/none.png</Url>"),
                      "            url: \"img/none.png\","));
  EXPECT_TRUE(HasLine(Js(f, 1007, "<Name>I3</Name><Url>http://x/a.png</Url>"),
                      "            url: \"http://x/a.png\","));
  EXPECT_TRUE(f.statuses.isEmpty());
}

// Pictures and item lists: a reference that names no project file (an address, a missing file,
// a text with a backslash) is quoted as every string is; a picture copied from the project is
// too, as its file name may hold a quote. An item list that is no JSON list is reported and
// left empty, so that it cannot run; a JSON list stands as it was written.
TEST(Generators, PictureReferencesAndItemListsStayValues) {
  TempDir dir;
  QDir().mkpath(dir.File("proj/img"));
  // A file name holding a double quote checks that a copied picture's reference is escaped as
  // well.
  WriteBytes(dir.File("proj/img/a\"b.png"), "PNG");
  struct Case {
    const char *what;
    int role;
    const char *inner;
    const char *line;
    // Whether the case must report exactly one error rather than none.
    bool reported;
  };
  // Picture cases expect quotes escaped as \x22 and \x27, and a backslash doubled so that "\xmas"
  // cannot become a hex escape. Item and source lists that are code, or an object rather than a
  // list, are reported once and become []. Blank sources also give [] but are not reported.
  const Case cases[] = {
      {"image url that closes its string", 1007,
       "<Name>I</Name><Url>x.png\"+(window.PWN=1)+\"</Url>",
       "            url: \"x.png\\x22+(window.PWN=1)+\\x22\",", false},
      {"figure url with a broken escape", 1008, "<Name>F</Name><Url>images\\xmas.png</Url>",
       "            url: \"images\\\\xmas.png\",", false},
      {"image push image with a quote", 3003, "<Name>P</Name><Image>it's.png</Image>",
       "            image: \"it\\x27s.png\",", false},
      {"address with a quote", 1007, "<Name>I</Name><Url>https://x.org/a.png?'q'</Url>",
       "            url: \"https://x.org/a.png?\\x27q\\x27\",", false},
      {"copied picture whose name holds a quote", 1007, "<Name>I</Name><Url>img/a\"b.png</Url>",
       "            url: \"app/images/a\\x22b.png\",", false},
      {"navbar items that are code", 1011,
       "<Name>N</Name><Items><![CDATA[[]);window.PWN=1;([]]></Items>", "            items: [],",
       true},
      {"navbar items kept", 1011, "<Name>N</Name><Items><![CDATA[[{\"text\":\"a\"}]]]></Items>",
       "            items: [{\"text\":\"a\"}],", false},
      {"dropdown items that are an object", 3002,
       "<Name>D</Name><Items><![CDATA[{\"text\":\"a\"}]]></Items>", "            items: [],",
       true},
      {"carousel sources that are code", 1009,
       "<Name>C</Name><Sources><![CDATA[[1].concat(window.PWN=1)]]></Sources>",
       "            sources: [],", true},
      {"audio sources that are code", 2006,
       "<Name>A</Name><Sources><![CDATA[window.PWN=1]]></Sources>", "            sources: [],",
       true},
      {"blank video sources", 2005, "<Name>V</Name><Sources><![CDATA[  ]]></Sources>",
       "            sources: [],", false},
  };
  QString all = QStringLiteral("var app = {}; var data = {");
  for (const Case &c : cases) {
    TGenFixture f;
    f.env.appFilePath = dir.File("proj/App.mvr");
    f.env.outputDir = dir.File("out/");
    const QString js = Js(f, c.role, QString::fromUtf8(c.inner));
    EXPECT_TRUE(HasLine(js, QString::fromUtf8(c.line))) << c.what << "\n" << js.toStdString();
    // Exactly one error for a reported case and none otherwise, so a valid list produces no
    // spurious report.
    EXPECT_EQ(f.errors.size(), c.reported ? 1 : 0) << c.what;
    if (c.reported && !f.errors.isEmpty()) {
      // The report contains the page name followed by a dot, here "Main.".
      EXPECT_TRUE(f.errors[0].contains("Main.")) << f.errors[0].toStdString();
    }
    // The injected statement must appear nowhere in the script, not only on the checked line.
    EXPECT_FALSE(js.contains("window.PWN=1;")) << c.what;
    all += js;
  }
  all += QStringLiteral("\r};");
  // Every case's object joined together must still pass the script check, escaped quotes included.
  const QString message = NodeCheckText(all);
  EXPECT_TRUE(message.isEmpty()) << message.toStdString();
  // The file with a quote in its name was copied under that same name.
  EXPECT_EQ(ReadBytes(dir.File("out/www/app/images/a\"b.png")), "PNG");
}

// Plug-in properties of the unquoted types go into the script as written only when they are
// values: a boolean true or false (or a number), any other type a number or a JSON value. Other
// text would run as code: it is reported and the member gets false or null.
TEST(Generators, PluginValuesOfUnquotedTypesAreValuesOnly) {
  // Loads the plug-ins from the fixture folder, which must hold exactly one. The first component's
  // ID is then written into each control's ID element, and the control is generated with role
  // 20000.
  Mavorin::Shared::TAppPluginsModule plugins(FixturePath("compiler-views/plugins"));
  ASSERT_EQ(plugins.Plugins.size(), 1u);
  const QString id = plugins.Plugins[0]->Components[0]->ID; // Knob
  struct Case {
    const char *property, *value, *line;
    bool reported;
  };
  // Flag values: "True" becomes true, " false " is trimmed to false, empty gives false and "1"
  // stays a number; anything else is reported and gives false. Max and Min values: numbers and
  // JSON values, including a quoted JSON string, stay as written; empty gives null, and anything
  // else is reported and gives null.
  const Case cases[] = {
      {"Flag", "True", "            Flag: true,", false},
      {"Flag", " false ", "            Flag: false,", false},
      {"Flag", "", "            Flag: false,", false},
      {"Flag", "1", "            Flag: 1,", false},
      {"Flag", "true;window.PWN=1", "            Flag: false,", true},
      {"Max", "5", "            Max: 5,", false},
      {"Max", "", "            Max: null,", false},
      {"Max", "{\"a\": [1, \"b\"]}", "            Max: {\"a\": [1, \"b\"]},", false},
      {"Max", "\"text\"", "            Max: \"text\",", false},
      {"Max", "5,window.PWN=1", "            Max: null,", true},
      {"Min", "alert(1)", "            Min: null,", true},
  };
  QString all = QStringLiteral("var app = {}; var data = {");
  for (const Case &c : cases) {
    TGenFixture f;
    // plugins lives for the whole test, so the pointer stays valid for every fixture in the loop.
    f.env.plugins = &plugins;
    // The value sits in CDATA so its quotes, braces and spaces reach the generator unchanged.
    const QString inner = QStringLiteral("<ID>%1</ID><Name>K</Name><Properties><%2><![CDATA[%3]]>"
                                         "</%2></Properties>")
                              .arg(id, QString::fromUtf8(c.property), QString::fromUtf8(c.value));
    const QString js = Js(f, 20000, inner);
    EXPECT_TRUE(HasLine(js, QString::fromUtf8(c.line)))
        << c.property << " = " << c.value << "\n" << js.toStdString();
    // Only values that would run as code are reported, and each adds exactly one error.
    EXPECT_EQ(f.errors.size(), c.reported ? 1 : 0) << c.property << " = " << c.value;
    all += js;
  }
  all += QStringLiteral("\r};");
  // The objects of all cases, including the replaced ones, must form one valid script.
  const QString message = NodeCheckText(all);
  EXPECT_TRUE(message.isEmpty()) << message.toStdString();
}
