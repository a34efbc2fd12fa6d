// Style sheet numbers and the control rules of the worked example.
#include "../compiler/test_pipeline_util.h"

#include "compiler/views.h"

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

// The value is taken as a percentage of the reference and printed with two decimals, rounding half
// away from zero: 2/320 = 0.625 gives "0.63", and -5/200 gives "-2.50". A reference of 0 prints
// "0.00" instead of dividing by zero.
TEST(StyleSheets, PercentNumbers) {
  struct Case {
    int value, reference;
    const char *text;
  } cases[] = {
      {10, 480, "2.08"},  {20, 320, "6.25"},   {200, 320, "62.50"},  {100, 480, "20.83"},
      {2, 320, "0.63"}, // 0.625: half away from zero
      {1, 800, "0.13"}, // 0.125
      {5, 0, "0.00"},   // no reference size
      {0, 5, "0.00"},     {1, 3, "33.33"},     {2, 3, "66.67"},      {480, 480, "100.00"},
      {-5, 200, "-2.50"}, {1, 100000, "0.00"}, {3, 1000000, "0.00"}, {7, 1400, "0.50"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TCompilerModule::CssPercent(c.value, c.reference).toStdString(), c.text)
        << c.value << "/" << c.reference;
}

TEST(StyleSheets, WorkedExampleAndCache) {
  TempDir dir;
  TCompilerModule m;
  Probe(m).FAppWidth() = 320;
  Probe(m).FAppHeight() = 480;
  // The cache files written below go into this folder, and the views folder supplies the view file
  // path they are recorded against.
  Probe(m).FCacheDir() = dir.File("cache/");
  Probe(m).FAppViewsDirPath() = dir.File("views/");
  pugi::xml_document doc;
  ASSERT_TRUE(Mavorin::Shared::Xml::ParseBytes(
      doc,
      "<View><Name>Main</Name><Controls><Control Role=\"3001\"><Name>Button1</Name><Top>10</Top>"
      "<Left>20</Left><Width>200</Width><Height>100</Height><HoverStyle>color: red;</HoverStyle>"
      "</Control></Controls></View>"));
  const pugi::xml_node view = doc.child("View");
  const pugi::xml_node control = view.child("Controls").child("Control");
  m.GenerateViewCss(view, false, "Main");
  m.GenerateControlCss(view, control, "Main");
  EXPECT_EQ(
      Probe(m).FViewFixedStyle().toStdString(),
      "\r#Main #Button1 { position: absolute; top: 10px; left: 20px; width: 200px; height: 100px; }"
      "\r#Main #Button1:hover {color: red;}");
  EXPECT_EQ(Probe(m).FViewScaledStyle().toStdString(), "\r#Main #Button1 { position: absolute; top: 2.08%; "
                                              "left: 6.25%; width: 62.50%; height: 20.83%; }"
                                              "\r#Main #Button1:hover {color: red;}");
  // With all three cache files of the control present (recorded as made from the view file the
  // look-up names), the cached rules are used.
  const QStringList sources = {dir.File("views/Main.xml")};
  // The script cache is written too, because the style caches are taken only when all three files
  // of the control are present.
  m.WriteCache("Main_Button1_control.js", sources, "x");
  m.WriteCache("Main_Button1_fixed.css", sources, "\r/* fixed */");
  m.WriteCache("Main_Button1_scaled.css", sources, "\r/* scaled */");
  // GenerateViewCss starts both sheets afresh (see ViewRulesAndDialogScope), so after this pair of
  // calls only the cached text remains.
  m.GenerateViewCss(view, true, "Main");
  m.GenerateControlCss(view, control, "Main");
  EXPECT_EQ(Probe(m).FViewFixedStyle().toStdString(), "\r/* fixed */");
  EXPECT_EQ(Probe(m).FViewScaledStyle().toStdString(), "\r/* scaled */");
}

TEST(StyleSheets, ViewRulesAndDialogScope) {
  TCompilerModule m;
  pugi::xml_document doc;
  ASSERT_TRUE(Mavorin::Shared::Xml::ParseBytes(
      doc,
      "<View><NormalStyle>color: red;</NormalStyle><FocusStyle>color: blue;</FocusStyle></View>"));
  // For a dialog the rules are scoped to ".modal-content", and the scaled sheet matches the fixed
  // one because these rules hold no numbers.
  m.GenerateViewCss(doc.child("View"), true, "Dlg");
  EXPECT_EQ(Probe(m).FViewFixedStyle().toStdString(),
            "\r#Dlg .modal-content { color: red; }\r#Dlg .modal-content:focus { color: blue; }");
  EXPECT_EQ(Probe(m).FViewScaledStyle(), Probe(m).FViewFixedStyle());
  // The same module is reused, and the result holds nothing from the dialog call. The empty scope
  // leaves the double space in "#V  {" and the space before ":focus".
  m.GenerateViewCss(doc.child("View"), false, "V");
  EXPECT_EQ(Probe(m).FViewFixedStyle().toStdString(), "\r#V  { color: red; }\r#V :focus { color: blue; }");
}
