// The control bases: property system, common element parts, defaults, translations, events
// and the preview caption.
#include "controls/containercontrol.h"
#include "support/testsupport.h"
#include "testkinds.h"

#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Designtime::Test;

// ---- property system ----------------------------------------------------------------------

TEST(PropertySystem, TableIsBaseFirstAndLooksUpWithoutCase) {
  // TTestVisual is the test kind with the nine base properties plus its own seven, so the table
  // can be checked by slicing at index 9.
  TTestOwner owner;
  TTestVisual c(&owner);
  const QStringList names = c.PropertyTable().Names();
  // The base part comes first in a fixed order: geometry, then the Locked, Hidden and Disabled
  // flags, then Classes.
  EXPECT_EQ(names.mid(0, 9), QStringList({"Name", "Top", "Left", "Width", "Height", "Locked",
                                          "Hidden", "Disabled", "Classes"}));
  EXPECT_EQ(names.mid(9), QStringList({"Text", "Title", "Size", "TabIndex", "Volume", "Checked",
                                       "EventOnClick"}));
  // Find ignores letter case, so "tabindex" finds TabIndex; an unknown name gives null rather than
  // an exception.
  EXPECT_EQ(c.PropertyTable().Find("tabindex")->Name, "TabIndex");
  EXPECT_EQ(c.PropertyTable().Find("nope"), nullptr);
  // Of the sixteen names, only EventOnClick is reported as an event property.
  EXPECT_EQ(c.EventPropNames(), QStringList({"EventOnClick"}));
  EXPECT_EQ(PropTypeName(c.PropertyTable().Find("Text")->Type), "TMultilineTextProperty");
}

TEST(PropertySystem, TextConversionsAndErrors) {
  TTestOwner owner;
  TTestVisual c(&owner);
  // The name is matched without case and the integer text is trimmed before parsing, so " 7 "
  // stores 7 and reads back as "7".
  c.SetPropText("TABINDEX", " 7 ");
  EXPECT_EQ(c.GetPropText("TabIndex"), "7");
  c.SetPropText("Volume", "0.25");
  EXPECT_EQ(c.GetPropText("Volume"), "0.25");
  // Boolean text parses without regard to case but is always written back in the fixed form
  // "True".
  c.SetPropText("Checked", "TRUE");
  EXPECT_EQ(c.GetPropText("Checked"), "True");
  c.SetPropText("Size", "lg");
  EXPECT_EQ(c.FSize.Value(), "lg");
  // Each bad text throws EConvertError: "abc" is no integer, "1,5" uses a comma that the real
  // parser rejects, and "yes" is no Boolean.
  EXPECT_THROW(c.SetPropText("TabIndex", "abc"), EConvertError);
  EXPECT_THROW(c.SetPropText("Volume", "1,5"), EConvertError);
  EXPECT_THROW(c.SetPropText("Checked", "yes"), EConvertError);
  // The failed set leaves 7 in place, so the text is converted before the field is assigned.
  EXPECT_EQ(c.GetPropText("TabIndex"), "7"); // unchanged after an error
  // Reading an unknown name throws EPropertyError, while Find only returns null.
  EXPECT_THROW(c.GetPropText("Missing"), EPropertyError);
  // The message quotes the rejected text in single quotes, followed by the expected kind of value.
  try {
    c.SetPropText("TabIndex", "abc");
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.What(), "'abc' is not a valid integer value");
  }
}

TEST(PropertySystem, RealsUseTheGeneralFormat) {
  // Fifteen significant digits, with no plus sign and no leading zeros in the exponent. Fixed
  // notation holds from 0.00001 up to below 1E15. For example, 123456789012345678 rounds to
  // 1.23456789012346 and is written as E17.
  const std::pair<double, const char *> cases[] = {
      {0, "0"},
      {0.5, "0.5"},
      {-2, "-2"},
      {1e15, "1E15"},
      {1.5e-5, "0.000015"}, // scientific only below 0.00001
      {1.5e-6, "1.5E-6"},
      {0.0001, "0.0001"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345678.0, "1.23456789012346E17"},
  };
  for (const auto &[value, text] : cases) {
    EXPECT_EQ(RealToText(value), text);
    // TextToReal must parse each form back to within a relative 1e-14, which absorbs the
    // fifteen-digit rounding of 1/3; for 0 the tolerance is exactly zero.
    EXPECT_NEAR(TextToReal(text), value, std::abs(value) * 1e-14);
  }
}

TEST(PropertySystem, ChangeHookRunsOnlyWhenTheValueDiffers) {
  TTestOwner owner;
  TTestVisual c(&owner);
  c.SetPropText("Text", "Hello");
  // Hooks counts how often the kind's change hook ran. The hook also copies Text into the caption.
  EXPECT_EQ(c.Hooks, 1);
  EXPECT_EQ(c.Caption(), "Hello");
  const int renders = c.Renders;
  // Setting the same text again must neither run the hook nor trigger a redraw.
  c.SetPropText("Text", "Hello");
  EXPECT_EQ(c.Hooks, 1);
  EXPECT_EQ(c.Renders, renders) << "the same value announces nothing and draws nothing";
  // "hello" differs from "Hello" only in letter case and still counts as a change, so values
  // compare with case.
  c.SetPropValue("Text", QString("hello"));
  EXPECT_EQ(c.Hooks, 2);
  EXPECT_EQ(c.Caption(), "hello");
}

// ---- visual control element -----------------------------------------------------------------

TEST(VisualControl, DefaultElementByteForByte) {
  TTestOwner owner;
  TTestVisual c(&owner);
  c.SetName("label1");
  // Role 1010 and the default bounds 10, 10, 200, 50 are always written. Properties still at their
  // defaults are left out, and an empty Languages element is written even when the owner has no
  // languages. Lines end in CR LF with two-space indentation.
  EXPECT_EQ(ElementBytes(c).toStdString(), "<Controls>\r\n"
                                           "  <Control Role=\"1010\">\r\n"
                                           "    <Name>label1</Name>\r\n"
                                           "    <Top>10</Top>\r\n"
                                           "    <Left>10</Left>\r\n"
                                           "    <Width>200</Width>\r\n"
                                           "    <Height>50</Height>\r\n"
                                           "    <Languages />\r\n"
                                           "  </Control>\r\n"
                                           "</Controls>\r\n");
}

TEST(VisualControl, FullElementMatchesTheGoldenFile) {
  TTestOwner owner;
  // The owner's languages decide which translations are written.
  owner.Languages = {"es", "fr"};
  TTestVisual c(&owner);
  c.SetName("label1");
  c.SetBounds(5, 6, 70, 80);
  c.SetHidden(true);
  c.SetLocked(true);
  c.SetDisabled(true);
  c.SetClasses("big red");
  c.NormalStyle().Set("Color", "red");
  c.HoverStyle().Set("FontSize", "12px");
  // A data URI holds a semicolon, which the style text must carry without cutting the value.
  c.FocusStyle().Set("BackgroundImage", "url(data:image/png;base64,AA==)");
  // The angle brackets in the text must be escaped or wrapped on writing.
  c.SetPropText("Text", "Hello <world>");
  c.SetPropText("Title", "T");
  c.SetPropText("Size", "lg");
  c.SetPropText("TabIndex", "3");
  c.SetPropText("Volume", "0.5");
  c.SetPropText("Checked", "true");
  c.SetPropText("EventOnClick", "alert('x');");
  c.SetLanguageProperty("es", "text", "Hola");
  // "de" is not among the owner's languages, so this entry is kept in memory but never written.
  c.SetLanguageProperty("de", "text", "Hallo"); // not a language of the app: not written
  // Golden supplies the stored file for this name, given the bytes just produced.
  const QByteArray golden = Golden("controls-base/visual-full.xml", ElementBytes(c));
  EXPECT_EQ(ElementBytes(c).toStdString(), golden.toStdString());

  // Reading it back restores everything (the unknown language is gone).
  TTestOwner owner2;
  owner2.Languages = owner.Languages;
  TTestVisual d(&owner2);
  TParsed parsed(golden);
  // Passing true reads the name and geometry as well as the other properties.
  d.LoadFromXML(parsed.Control, true);
  EXPECT_EQ(d.Name(), "label1");
  EXPECT_EQ(d.Left(), 5);
  EXPECT_EQ(d.Top(), 6);
  EXPECT_TRUE(d.Hidden() && d.Locked() && d.Disabled());
  EXPECT_EQ(d.Classes(), "big red");
  EXPECT_EQ(d.FocusStyle().Get("BackgroundImage"), "url(data:image/png;base64,AA==)");
  EXPECT_EQ(d.FText, "Hello <world>");
  EXPECT_EQ(d.FSize.Value(), "lg");
  EXPECT_EQ(d.FVolume, 0.5);
  EXPECT_TRUE(d.FChecked);
  EXPECT_EQ(d.FEventOnClick, "alert('x');");
  // Only "es" survives the round trip, because "de" was never written.
  ASSERT_EQ(d.Languages().size(), 1u);
  EXPECT_EQ(d.GetLanguageProperty("es", "text", "?"), "Hola");
  EXPECT_EQ(d.GetLanguageProperty("de", "text", "?"), "?");
  // Reading adds every key of the kind ("title" empty), so the first rewrite may grow; from
  // then on load and save are byte-identical.
  const QByteArray second = ElementBytes(d);
  EXPECT_TRUE(second.contains("<title>"));
  TTestOwner owner3;
  owner3.Languages = owner.Languages;
  TTestVisual e(&owner3);
  TParsed again(second);
  e.LoadFromXML(again.Control, true);
  // A second load-and-save cycle must reproduce the bytes exactly.
  EXPECT_EQ(ElementBytes(e).toStdString(), second.toStdString());
}

TEST(VisualControl, MissingValuesTakeTheReaderDefaults) {
  TTestOwner owner;
  TTestVisual c(&owner);
  c.SetBounds(1, 2, 3, 4);
  // Top, Left, Width and Height are absent, and several values are malformed on purpose.
  TParsed parsed("<Control Role=\"1010\"><Name>a</Name><Hidden>true</Hidden>"
                 "<Disabled>yes</Disabled><TabIndex>x</TabIndex><Volume>2.5e0</Volume>"
                 "<Size></Size></Control>");
  c.LoadFromXML(parsed.Control, true);
  // The missing geometry resets to the reader defaults 10, 10, 200, 50 instead of keeping the
  // bounds set beforehand.
  EXPECT_EQ(QRect(c.Left(), c.Top(), c.Width(), c.Height()), QRect(10, 10, 200, 50));
  EXPECT_TRUE(c.Hidden());
  EXPECT_FALSE(c.Disabled()); // "yes" is no Boolean
  // Unlike SetPropText, the reader does not throw on "x". It falls back to 0.
  EXPECT_EQ(c.FTabIndex, 0);
  // The reader accepts scientific notation: "2.5e0" gives 2.5.
  EXPECT_EQ(c.FVolume, 2.5);
  EXPECT_EQ(c.FSize.Value(), ""); // present but empty

  // WithName false keeps the name and geometry the caller set.
  TTestVisual d(&owner);
  d.SetName("b");
  d.SetBounds(1, 2, 3, 4);
  // With false, name and geometry are left as the caller set them, while Hidden and the other
  // properties are still read.
  d.LoadFromXML(parsed.Control, false);
  EXPECT_EQ(d.Name(), "b");
  EXPECT_EQ(QRect(d.Left(), d.Top(), d.Width(), d.Height()), QRect(1, 2, 3, 4));
  EXPECT_TRUE(d.Hidden());
}

TEST(VisualControl, EventCodeWithCDataEndAndLineBreaksIsStable) {
  TTestOwner owner;
  TTestVisual c(&owner);
  c.SetName("b1");
  // The code mixes CR LF, a lone LF and a lone CR, and contains "]]>", which would end a CDATA
  // section in XML.
  const QString code = "if (a[b[0]]>1) {\r\n  x();\n}\r// ]]> end\r\n";
  c.SetPropText("EventOnClick", code);
  const QByteArray first = ElementBytes(c);

  TTestOwner owner2;
  TTestVisual d(&owner2);
  TParsed parsed(first);
  d.LoadFromXML(parsed.Control, true);
  // Every line-break form and the "]]>" must come back unchanged.
  EXPECT_EQ(d.FEventOnClick, code);
  // Writing the loaded copy must give the same bytes as the first write.
  EXPECT_EQ(ElementBytes(d), first);
}

// ---- non-visual and container -----------------------------------------------------------------

TEST(NonVisualControl, DefaultElementAndGeometryDefaults) {
  TTestOwner owner;
  TTestNonVisual c(&owner);
  c.SetName("timer1");
  // The non-visual kind uses role 6002 and its own default size, 100 by 200.
  EXPECT_EQ(ElementBytes(c).toStdString(), "<Controls>\r\n"
                                           "  <Control Role=\"6002\">\r\n"
                                           "    <Name>timer1</Name>\r\n"
                                           "    <Top>10</Top>\r\n"
                                           "    <Left>10</Left>\r\n"
                                           "    <Width>100</Width>\r\n"
                                           "    <Height>200</Height>\r\n"
                                           "    <Languages />\r\n"
                                           "  </Control>\r\n"
                                           "</Controls>\r\n");
  TTestNonVisual d(&owner);
  d.SetBounds(0, 0, 1, 1);
  d.SetLocked(true);
  TParsed parsed("<Control Role=\"6002\"><Name>t2</Name></Control>");
  d.LoadFromXML(parsed.Control, true);
  // The missing geometry takes the non-visual defaults, not the visual ones.
  EXPECT_EQ(QRect(d.Left(), d.Top(), d.Width(), d.Height()), QRect(10, 10, 100, 200));
  EXPECT_FALSE(d.Locked()); // a missing Locked reads False
  d.SetLocked(true);
  // Locked is read even when the name and geometry are skipped, so a missing Locked clears it here
  // too.
  d.LoadFromXML(parsed.Control, false);
  EXPECT_FALSE(d.Locked()); // also without the name
  EXPECT_FALSE(d.IsVisual());
}

TEST(ContainerControl, WritesChildrenNestedAndReadsDefaults) {
  TTestOwner owner;
  owner.Languages = {"es"};
  TContainerControl outer(&owner);
  outer.SetName("container1");
  outer.SetLocked(true);
  outer.SetTitle("Box");
  outer.SetPropText("EventOnMouseEnter", "enter();");
  outer.SetLanguageProperty("es", "title", "Caja");
  // AddChild takes ownership and returns the added control. That control's Parent then points to
  // the container.
  auto *label = static_cast<TTestVisual *>(outer.AddChild(std::make_unique<TTestVisual>(&owner)));
  label->SetName("label1");
  auto *inner =
      static_cast<TContainerControl *>(outer.AddChild(std::make_unique<TContainerControl>(&owner)));
  inner->SetName("container2");
  inner->AddChild(std::make_unique<TTestVisual>(&owner))->SetName("button1");
  // Non-visual children are not written inside the container's element.
  outer.AddChild(std::make_unique<TTestNonVisual>(&owner))->SetName("timer1"); // not written
  EXPECT_EQ(label->Parent(), &outer);

  // The golden file shows the nested children, one Control element inside another.
  const QByteArray bytes = ElementBytes(outer);
  const QByteArray golden = Golden("controls-base/container.xml", bytes);
  EXPECT_EQ(bytes.toStdString(), golden.toStdString());

  TTestOwner owner2;
  TContainerControl back(&owner2);
  TParsed parsed(bytes);
  back.LoadFromXML(parsed.Control, true);
  EXPECT_TRUE(back.Locked());
  EXPECT_EQ(back.Title(), "Box");
  EXPECT_EQ(back.GetPropText("EventOnMouseEnter"), "enter();");
  EXPECT_EQ(back.GetLanguageProperty("es", "title", ""), "Caja");
  // Loading fills in the container's own properties only. It creates no children.
  EXPECT_TRUE(back.Children().empty()); // the view reader creates the children

  TContainerControl empty(&owner2);
  // Role 1001 with only a name, so every other value takes its reader default.
  TParsed bare("<Control Role=\"1001\"><Name>c9</Name></Control>");
  empty.LoadFromXML(bare.Control, true);
  // A container's default size is 200 by 200.
  EXPECT_EQ(QRect(empty.Left(), empty.Top(), empty.Width(), empty.Height()),
            QRect(10, 10, 200, 200));
  // With no children, no nested Controls block is written; the check looks for Controls followed
  // by a deeper indent.
  EXPECT_FALSE(QString::fromUtf8(ElementBytes(empty)).contains("<Controls>\r\n      "));
  // An empty value here comes back as an empty string, not a quoted literal.
  EXPECT_EQ(empty.GetTranslatablePropValue("text"), "");
  empty.SetTitle("it's \"x\"");
  // The title is returned as a double-quoted literal, with ' and " escaped as \x27 and \x22.
  EXPECT_EQ(empty.GetTranslatablePropValue("title"), "\"it\\x27s \\x22x\\x22\"");
}

TEST(ContainerControl, InspectorDescriptions) {
  // No owner and an empty rectangle are enough to build the inspector descriptions.
  TContainerControl c(nullptr, QRect());
  TInspectorDescription props;
  c.FillPropsInspectors(props);
  ASSERT_EQ(props.Categories.size(), 2u);
  EXPECT_EQ(props.Categories[0].Caption, "Runtime");
  // The Runtime category lists Title, Classes, Hidden, Name in that order, not the table order.
  EXPECT_EQ(props.Categories[0].Properties, QStringList({"Title", "Classes", "Hidden", "Name"}));
  EXPECT_EQ(props.Categories[1].Caption, "Designtime");
  TStyleInspectorDescription styles;
  c.FillStyleInspectors(styles);
  EXPECT_EQ(styles.NormalStyle, &c.NormalStyle());
  QStringList captions;
  for (const auto &g : styles.Groups)
    captions << g.Caption;
  // The container offers eight style groups, and no Text group is among them.
  EXPECT_EQ(captions, QStringList({"Animation", "Color", "Interface", "Font", "Background",
                                   "Border", "Box", "Layout"}));
  // The Layout group here ends with LineHeight.
  EXPECT_EQ(styles.Groups.back().Properties.last(), "LineHeight");
}

TEST(Inspectors, CategoriesKeepOnlyPublishedNames) {
  TTestVisual c(nullptr);
  TInspectorDescription d;
  // For this kind, the fill gives a single category holding the designtime names Top to Locked.
  c.FillPropsInspectors(d);
  // AddCategory drops unknown names such as "Nothing" and rewrites "classes" to its published
  // spelling "Classes".
  d.AddCategory("Runtime", {"Name", "Nothing", "classes", "Text"}, &c);
  // A second category with the same caption is added as a new entry, not merged, which is why
  // there are three.
  d.AddCategory("Runtime", {"Hidden"}, &c);
  ASSERT_EQ(d.Categories.size(), 3u);
  EXPECT_EQ(d.Categories[0].Properties, QStringList({"Top", "Left", "Width", "Height", "Locked"}));
  EXPECT_EQ(d.Categories[1].Properties, QStringList({"Name", "Classes", "Text"}));
}

// ---- translations -------------------------------------------------------------------------

TEST(Translations, FirstEntryRuleAndBlankValues) {
  TTestOwner owner;
  TTestVisual c(&owner);
  // The first code has spaces around "es", the third code is empty, and the "fr" text is blank.
  TParsed parsed("<Control Role=\"1010\"><Name>l</Name><Languages>"
                 "<Language Code=\" es \"><text><![CDATA[uno]]></text></Language>"
                 "<Language Code=\"es\"><text><![CDATA[dos]]></text><title><![CDATA[t]]></title>"
                 "</Language><Language Code=\"\"><text><![CDATA[x]]></text></Language>"
                 "<Language Code=\"fr\"><text><![CDATA[   ]]></text></Language>"
                 "</Languages></Control>");
  c.LoadFromXML(parsed.Control, true);
  // The empty code is skipped. " es " is trimmed to "es", so two "es" entries load.
  ASSERT_EQ(c.Languages().size(), 3u); // the empty code is skipped, both "es" entries load
  EXPECT_EQ(c.Languages()[0]->Code, "es");
  // Every translatable key of the kind is added to each language entry, even when the XML lacks
  // it.
  EXPECT_EQ(c.Languages()[0]->Resources.Value("title", "missing"), ""); // every key is added
  // When a code appears twice, lookups use the first entry.
  EXPECT_EQ(c.GetLanguageProperty("es", "text", "d"), "uno");
  // A value of only spaces counts as missing, so the caller's default is returned.
  EXPECT_EQ(c.GetLanguageProperty("fr", "text", "d"), "d"); // blank reads as the default
  // Codes compare exactly, so "ES" does not find "es".
  EXPECT_EQ(c.GetLanguageProperty("ES", "text", "d"), "d"); // codes compare exactly
  c.SetLanguageProperty("es", "text", "tres");              // the first entry is changed
  EXPECT_EQ(c.Languages()[0]->Resources.Value("text"), "tres");
  EXPECT_EQ(c.Languages()[1]->Resources.Value("text"), "dos");
  // An unknown code appends a new entry, even though "it" is not an owner language.
  c.SetLanguageProperty("it", "text", "uno");
  EXPECT_EQ(c.Languages().size(), 4u);
  // With no Text set, the value is an empty quoted literal.
  EXPECT_EQ(c.GetTranslatablePropValue("text"), "\"\"");
}

// ---- names and preview --------------------------------------------------------------------

TEST(Preview, CaptionFollowsARenameWhileItEqualsTheOldName) {
  // A kind that keeps the caption the designer gave it (its preview draws no property).
  TTestOwner owner;
  // TTestNonVisual keeps the caption it is given, because its preview draws no property.
  TTestNonVisual c(&owner);
  c.SetName("label1");
  // The caption is renamed only while it equals the old name, and at first both are empty.
  EXPECT_EQ(c.Caption(), "label1"); // the empty caption equalled the empty name
  c.SetName("label2");
  EXPECT_EQ(c.Caption(), "label2");
  c.SetCaption("Hello");
  // Once the caption differs from the name, renames leave it alone.
  c.SetName("label3");
  EXPECT_EQ(c.Caption(), "Hello");
  const int changes = owner.Changes;
  c.SetCaption("Hello");
  // Setting the same caption again must not notify the owner.
  EXPECT_EQ(owner.Changes, changes); // no change, no notification
}

TEST(Preview, AKindThatDrawsItsTextShowsTheTextAfterARename) {
  TTestOwner owner;
  TTestVisual c(&owner);
  c.SetName("label1");
  // The kind's caption follows Text through the change hook, not the name.
  c.SetPropText("Text", "label1");
  c.SetName("label2");
  // The caption still equals the old name, but it came from Text, so the rename does not touch it.
  EXPECT_EQ(c.Caption(), "label1") << "the Text did not change";
}

TEST(Preview, ThemeColoursAndBaseLooks) {
  // The dark-theme provider is shared by all controls, so the test resets it to null at the end.
  TDesignControl::SetDarkThemeProvider([] { return true; });
  TTestVisual dark(nullptr);
  // The dark theme uses light text on a dark gradient start.
  EXPECT_EQ(dark.PreviewLook().FontColor, QColor("#F8F8F8"));
  EXPECT_EQ(dark.PreviewLook().FromColor, QColor("#1F1F1F"));
  TDesignControl::SetDarkThemeProvider([] { return false; });
  TTestVisual light(nullptr);
  // The light theme swaps the two colours.
  EXPECT_EQ(light.PreviewLook().FontColor, QColor("#1F1F1F"));
  EXPECT_EQ(light.PreviewLook().ToColor, QColor("#F8F8F8"));
  // Visual kinds draw with a 4-pixel margin and no bevel.
  EXPECT_EQ(light.PreviewLook().Margin, 4);
  EXPECT_FALSE(light.PreviewLook().Bevel);
  TTestNonVisual nv(nullptr);
  // Non-visual kinds draw with a 10-pixel margin and a bevel with a grey shadow.
  EXPECT_EQ(nv.PreviewLook().Margin, 10);
  EXPECT_TRUE(nv.PreviewLook().Bevel);
  EXPECT_EQ(nv.PreviewLook().BevelShadowColor, QColor("#999999"));
  TDesignControl::SetDarkThemeProvider(nullptr);
}
