// The control style: its 81 properties, the declaration text in both directions and the groups.
#include "controls/controlstyle.h"
#include "controls/inspectors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Mavorin::Designtime;

namespace {

// The writing order, as the style text must have it: property, CSS name.
const std::pair<const char *, const char *> kWriteOrder[] = {
    {"Color", "color"},
    {"Opacity", "opacity"},
    {"Cursor", "cursor"},
    {"Font", "font"},
    {"FontFamily", "font-family"},
    {"FontSize", "font-size"},
    {"FontStyle", "font-style"},
    {"FontWeight", "font-weight"},
    {"TextAlign", "text-align"},
    {"BackgroundColor", "background-color"},
    {"BackgroundClip", "background-clip"},
    {"BackgroundSize", "background-size"},
    {"BackgroundImage", "background-image"},
    {"BackgroundRepeat", "background-repeat"},
    {"BackgroundOrigin", "background-origin"},
    {"BackgroundPosition", "background-position"},
    {"BackgroundAttachment", "background-attachment"},
    {"Background", "background"},
    {"BorderBottom", "border-bottom"},
    {"BorderBottomColor", "border-bottom-color"},
    {"BorderBottomStyle", "border-bottom-style"},
    {"BorderBottomWidth", "border-bottom-width"},
    {"BorderBottomLeftRadius", "border-bottom-left-radius"},
    {"BorderColor", "border-color"},
    {"BorderImage", "border-image"},
    {"BorderImageOutset", "border-image-outset"},
    {"BorderImageRepeat", "border-image-repeat"},
    {"BorderImageSlice", "border-image-slice"},
    {"BorderImageSource", "border-image-source"},
    {"BorderImageWidth", "border-image-width"},
    {"BorderLeft", "border-left"},
    {"BorderLeftColor", "border-left-color"},
    {"BorderLeftStyle", "border-left-style"},
    {"BorderLeftWidth", "border-left-width"},
    {"BorderRadius", "border-radius"},
    {"BorderRight", "border-right"},
    {"BorderRightColor", "border-right-color"},
    {"BorderRightStyle", "border-right-style"},
    {"BorderRightWidth", "border-right-width"},
    {"BorderStyle", "border-style"},
    {"BorderTop", "border-top"},
    {"BorderTopColor", "border-top-color"},
    {"BorderTopLeftRadius", "border-top-left-radius"},
    {"BorderTopRightRadius", "border-top-right-radius"},
    {"BorderTopStyle", "border-top-style"},
    {"BorderTopWidth", "border-top-width"},
    {"BorderWidth", "border-width"},
    {"Border", "border"},
    {"BoxDecorationBreak", "box-decoration-break"},
    {"BoxShadow", "box-shadow"},
    {"Overflow", "overflow"},
    {"OverflowX", "overflow-x"},
    {"OverflowY", "overflow-y"},
    {"Padding", "padding"},
    {"PaddingTop", "padding-top"},
    {"PaddingRight", "padding-right"},
    {"PaddingBottom", "padding-bottom"},
    {"PaddingLeft", "padding-left"},
    {"Resize", "resize"},
    {"ZIndex", "z-index"},
    {"Margin", "margin"},
    {"MarginBottom", "margin-bottom"},
    {"MarginLeft", "margin-left"},
    {"MarginRight", "margin-right"},
    {"MarginTop", "margin-top"},
    {"MaxHeight", "max-height"},
    {"MaxWidth", "max-width"},
    {"MinHeight", "min-height"},
    {"MinWidth", "min-width"},
    {"LineHeight", "line-height"},
    {"ObjectFitStyle", "object-fit"},
    {"ObjectPosition", "object-position"},
    {"Animation", "animation"},
    {"AnimationDelay", "animation-delay"},
    {"AnimationDirection", "animation-direction"},
    {"AnimationDuration", "animation-duration"},
    {"AnimationFillMode", "animation-fill-mode"},
    {"AnimationIterationCount", "animation-iteration-count"},
    {"AnimationName", "animation-name"},
    {"AnimationPlayState", "animation-play-state"},
    {"AnimationTimingFunction", "animation-timing-function"},
};

// Gives each property its own value, e.g. "FontSize" gives "v-fontsize-1", so a value written
// under the wrong CSS name shows up.
QString DistinctValue(const QString &property) {
  return "v-" + property.toLower() + "-1";
}

} // namespace

TEST(ControlStyle, PublishesEightyOnePropertiesWithTheirTypes) {
  TControlStyle style;
  const auto all = style.PropertyTable().All();
  // 81 properties in writing order, from Color to AnimationTimingFunction.
  ASSERT_EQ(all.size(), 81u);
  EXPECT_EQ(all.front()->Name, "Color");
  EXPECT_EQ(all.back()->Name, "AnimationTimingFunction");
  int colors = 0, lists = 0;
  for (const TPropertyInfo *info : all) {
    colors += info->Type == TPropType::Color;
    lists += info->Type == TPropType::ValueList;
  }
  // Seven properties are colour-typed and ten are value lists. The test counts both by type.
  EXPECT_EQ(colors, 7);
  EXPECT_EQ(lists, 10);
  // Find ignores case, so "borderTopColor" finds BorderTopColor.
  EXPECT_EQ(style.PropertyTable().Find("borderTopColor")->Type, TPropType::Color);
  // GetPropList hands out the same object as the named accessor.
  EXPECT_EQ(style.GetPropList("OverflowY"), &style.OverflowY());
  // A fresh style has no values and writes an empty string.
  EXPECT_EQ(style.GetAsString(), "");
}

TEST(ControlStyle, AllPropertiesWriteInTheFixedOrderAndReadBack) {
  TControlStyle style;
  QString expected;
  for (const auto &[property, css] : kWriteOrder) {
    // Values are set in the fixed order, each one distinct, so the written text shows any
    // misplaced or missing property.
    style.SetPropText(property, DistinctValue(property));
    // Each declaration takes the form "css-name: value; ", including the trailing space after the
    // semicolon.
    expected += QString("%1: %2; ").arg(css, DistinctValue(property));
  }
  ASSERT_EQ(style.GetAsString(), expected);

  TControlStyle back;
  // Reading the full text must restore all 81 values, and writing them again must give the same
  // text.
  back.SetFromString(expected);
  for (const auto &[property, css] : kWriteOrder)
    EXPECT_EQ(back.GetPropText(property), DistinctValue(property)) << property;
  EXPECT_EQ(back.GetAsString(), expected);
}

TEST(ControlStyle, WritesOnlyNonBlankValuesUntrimmed) {
  TControlStyle style;
  style.Set("Color", "red");
  style.Set("FontSize", "12px");
  // The output follows the fixed order, not the order of the Set calls.
  EXPECT_EQ(style.GetAsString(), "color: red; font-size: 12px; ");
  // A value of only spaces counts as blank and is not written.
  style.Set("Opacity", "   ");
  style.Set("Margin", " 4px ");
  style.Set("AnimationPlayState", "paused");
  // Non-blank values are written untrimmed, so " 4px " becomes "margin:  4px ; ". The output keeps
  // the fixed order, with Margin before AnimationPlayState.
  EXPECT_EQ(style.GetAsString(),
            "color: red; font-size: 12px; margin:  4px ; animation-play-state: paused; ");
}

TEST(ControlStyle, PropertyNamesIgnoreLetterCaseAndUnknownNamesDoNothing) {
  TControlStyle style;
  int changes = 0;
  // OnChanged fires once per value that actually changes.
  style.OnChanged.Add([&] { ++changes; });
  style.Set("fontsize", "12px");
  style.Set("CURSOR", "pointer");
  EXPECT_EQ(style.Get("FONTSIZE"), "12px");
  EXPECT_EQ(style.Get("FontSize"), "12px");
  EXPECT_EQ(style.Cursor().Value(), "pointer");
  EXPECT_EQ(changes, 2);
  // An unknown name neither stores a value nor notifies, and Get on it returns an empty string.
  style.Set("NoSuchProperty", "x");
  style.Set("FontSize", "12px"); // unchanged
  EXPECT_EQ(style.Get("NoSuchProperty"), "");
  EXPECT_EQ(changes, 2);
  // Cursor is written before FontSize although it was set after, because the fixed order rules.
  EXPECT_EQ(style.GetAsString(), "cursor: pointer; font-size: 12px; ");
}

struct ReadCase {
  const char *name;
  QString text;
  QString property;
  // Every case first sets its property to "old". This separates "not read" from "read as blank".
  QString expected; // value after reading into a style whose property holds "old"
};

TEST(ControlStyle, ReadingCases) {
  const ReadCase cases[] = {
      {"empty text changes nothing", "", "FontSize", "old"},
      {"no declaration", "nothing here", "FontSize", "old"},
      {"letter case ignored", "COLOR: red;", "Color", "red"},
      {"value trimmed", "font-size:   12px  ; ", "FontSize", "12px"},
      {"tabs and line breaks trimmed", "font-size:\t12px\r\n;", "FontSize", "12px"},
      {"blank value", "font-size: ;", "FontSize", ""},
      {"colour only at the start", "font-size: 12px; color: red; ", "Color", "old"},
      {"colour after leading blank ignored", " color: red;", "Color", "old"},
      {"background-color is not color", "background-color: blue; ", "Color", "old"},
      {"background-color read", "color: red; background-color: blue; ", "BackgroundColor", "blue"},
      {"border side colour", "border-top-color: #fff; border-color: #000;", "BorderColor", "#000"},
      {"first occurrence counts", "margin: 1px; margin: 2px;", "Margin", "1px"},
      {"no semicolon, no value", "font-size: 12px", "FontSize", "old"},
      {"multi-line value", "box-shadow: 1px 1px red,\r\n  2px 2px blue; ", "BoxShadow",
       "1px 1px red,\r\n  2px 2px blue"},
      {"data URI survives",
       "background-image: url(data:image/png;base64,iVBORw0KGgo=); opacity: 1; ", "BackgroundImage",
       "url(data:image/png;base64,iVBORw0KGgo=)"},
      {"quoted semicolon survives", "font-family: \"A;B\", serif; ", "FontFamily",
       "\"A;B\", serif"},
      {"unclosed parenthesis cuts at first ;", "background-image: url(a;b; opacity: 1;",
       "BackgroundImage", "url(a"},
      {"unclosed quote cuts at first ;", "font-family: \"A;B; x", "FontFamily", "\"A"},
      {"pair without trailing ; uses the plain rule", "background-image: url(a;b)",
       "BackgroundImage", "url(a"},
      {"value list through its setter", "cursor: pointer; ", "Cursor", "pointer"},
      {"object-fit", "object-fit: cover; ", "ObjectFitStyle", "cover"},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.name);
    TControlStyle style;
    // A new style per case, so no value carries over from the case before.
    style.Set(c.property, "old");
    style.SetFromString(c.text);
    EXPECT_EQ(style.Get(c.property), c.expected);
  }
}

TEST(ControlStyle, ReadingKeepsPropertiesNotFoundAndNotifiesValueLists) {
  TControlStyle style;
  // Margin does not appear in the text read below.
  style.Set("Margin", "3px");
  int changes = 0;
  style.TextAlign().OnSelectedChange.Add([&](TStringsProperty *) { ++changes; });
  style.SetFromString("text-align: center; ");
  // Reading a text leaves properties that the text does not name unchanged.
  EXPECT_EQ(style.Get("Margin"), "3px");
  EXPECT_EQ(style.TextAlign().Value(), "center");
  // The value list announces its own change once, and reading the same text again announces
  // nothing.
  EXPECT_EQ(changes, 1);
  style.SetFromString("text-align: center; ");
  EXPECT_EQ(changes, 1);
}

TEST(ControlStyle, AValueListSetDirectlyIsAnEditOfItsStyleHeardBeforeThePanels) {
  TControlStyle style;
  QStringList heard;
  // Each entry records who spoke, and the style's entry includes the text at that moment.
  style.OnChanged.Add([&] { heard << "style: " + style.GetAsString(); });
  // A panel listening to the list itself sees the style's announcement already made.
  for (TStringsProperty *list : {static_cast<TStringsProperty *>(&style.Cursor()),
                                 static_cast<TStringsProperty *>(&style.OverflowY())})
    list->OnSelectedChange.Add([&](TStringsProperty *s) { heard << "panel: " + s->Value(); });
  style.Cursor().SetValue("pointer");
  style.OverflowY().SetValue("hidden");
  style.OverflowY().SetValue("hidden"); // unchanged: nothing
  // A direct list edit announces the style's change first and only then the list's own listeners.
  // The style text already includes the new value when the panel hears it.
  EXPECT_EQ(heard, QStringList({"style: cursor: pointer; ", "panel: pointer",
                                "style: cursor: pointer; overflow-y: hidden; ", "panel: hidden"}));
  heard.clear();
  // Read from a text: one announcement of the style for the whole text, the lists' own each.
  style.SetFromString("cursor: move; overflow-y: auto; ");
  // When reading a text, each list announces its own change first and the style announces once at
  // the end for the whole text.
  EXPECT_EQ(heard,
            QStringList({"panel: move", "panel: auto", "style: cursor: move; overflow-y: auto; "}));
}

// A style keeps its value lists' values with its texts until a list is first asked for: every
// way in must leave the same value in the list, the same text and the same announcements.
TEST(ControlStyle, ValuesSetBeforeAListIsAskedForAreTheListsValues) {
  struct TCase {
    const char *name;
    std::function<void(TControlStyle &)> set;
  };
  // Four ways to set TextAlign before its list object has been asked for. Each must give the same
  // result.
  const TCase cases[] = {
      {"Set", [](TControlStyle &s) { s.Set("textalign", "center"); }},
      {"SetPropValue", [](TControlStyle &s) { s.SetPropValue("TextAlign", "center"); }},
      {"SetPropText", [](TControlStyle &s) { s.SetPropText("TextAlign", "center"); }},
      {"SetFromString", [](TControlStyle &s) { s.SetFromString("text-align: center; "); }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TControlStyle style;
    int changes = 0;
    style.OnChanged.Add([&] { ++changes; });
    // Cursor, also a value list, is set before the case under test, which accounts for the first
    // of the two changes.
    style.Set("Cursor", "move");
    c.set(style);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(style.GetPropText("TextAlign"), "center");
    EXPECT_EQ(style.GetAsString(), "cursor: move; text-align: center; ");

    // Asking for the lists is no edit; they hold what was set, and edits go on through them.
    int heard = 0;
    // Asking for a list must not count as an edit.
    style.TextAlign().OnSelectedChange.Add([&](TStringsProperty *) { ++heard; });
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(style.TextAlign().Value(), "center");
    EXPECT_EQ(style.Cursor().Value(), "move");
    EXPECT_EQ(style.GetPropList("Cursor"), &style.Cursor());
    // After the list exists, Set goes through it, so both the list listener and OnChanged fire
    // once.
    style.Set("TextAlign", "right");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(changes, 3);
    // Clearing Cursor through its list drops it from the text.
    style.Cursor().SetValue("");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(style.GetAsString(), "text-align: right; ");
  }
}

TEST(ControlStyle, DataUriSurvivesSaveAndLoad) {
  TControlStyle style;
  // The value has quotes, a semicolon inside them and angle brackets. Writing and reading it back
  // must keep it whole.
  const QString image = "url(\"data:image/svg+xml;utf8,<svg a='1;2'></svg>\")";
  style.Set("BackgroundImage", image);
  style.Set("Color", "red");
  TControlStyle back;
  back.SetFromString(style.GetAsString());
  EXPECT_EQ(back.Get("BackgroundImage"), image);
  EXPECT_EQ(back.Get("Color"), "red");
}

TEST(ControlStyle, InspectorGroups) {
  // Border holds 32 names and Layout holds 9.
  EXPECT_EQ(StyleGroupProperties(TStyleGroup::Border).size(), 32);
  // The second argument comes out as the last name of the group.
  EXPECT_EQ(StyleGroupProperties(TStyleGroup::Layout, "LineHeight").last(), "LineHeight");
  EXPECT_EQ(StyleGroupProperties(TStyleGroup::Layout).size(), 9);
  EXPECT_EQ(StyleGroupCaption(TStyleGroup::BoxShort), "Box");
  // BoxShort leaves the overflow properties out, while BoxFull includes them.
  EXPECT_FALSE(StyleGroupProperties(TStyleGroup::BoxShort).contains("Overflow"));
  EXPECT_TRUE(StyleGroupProperties(TStyleGroup::BoxFull).contains("OverflowX"));
  // Every grouped name is a property of the style; Resize and ObjectFitStyle are in no group.
  TControlStyle style;
  QStringList grouped;
  for (auto g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Text, TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull})
    grouped += StyleGroupProperties(g);
  // ObjectPosition is added by hand. The total of 79 is the 81 properties minus Resize and
  // ObjectFitStyle, and every name must be a property of the style.
  grouped += StyleGroupProperties(TStyleGroup::Layout, "LineHeight");
  grouped += "ObjectPosition";
  for (const QString &name : grouped)
    EXPECT_TRUE(style.HasProperty(name)) << name.toStdString();
  EXPECT_EQ(grouped.size(), 79);
  EXPECT_FALSE(grouped.contains("Resize"));
  EXPECT_FALSE(grouped.contains("ObjectFitStyle"));
}
