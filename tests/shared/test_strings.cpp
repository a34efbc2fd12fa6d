// Text, colour, format and role-table helpers.
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/strutils.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Mavorin::Shared;

TEST(QuoteJavascript, EscapesWhatWouldBreakALiteralAndKeepsTheRest) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"it's \"x\"", "it\\x27s \\x22x\\x22"},
      {"a\r\nb", "a\\r\\nb"},
      {"line\\nbreak", "line\\nbreak"},          // a deliberate escape is kept
      {"tab\\t \\\\ done", "tab\\t \\\\ done"},   // escaped backslash stays one escape
      {"ends with \\", "ends with \\\\"},         // a trailing backslash would eat the quote
      {"C:\\users\\x", "C:\\\\users\\\\x"},       // \u and \x without a valid escape are doubled
      {"\\u0041 and \\x41", "\\u0041 and \\x41"}, // valid escapes stay
      {"\\u{1F600}", "\\u{1F600}"},
      {"\\u{0010FFFF} \\u{110000}", "\\u{0010FFFF} \\\\u{110000}"}, // beyond Unicode: doubled
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TStrUtils::QuoteJavascript(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  EXPECT_EQ(TStrUtils::QuoteJavascript(QString(QChar(0x2028)) + QChar(0x2029)),
            QStringLiteral("\\u2028\\u2029"));
}

TEST(StrUtils, ArraysPiecesAndNames) {
  // CR LF leaves a CR on the empty middle line, which is trimmed to an empty item; LF-only skips
  // it.
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString("a\r\n\r\nb"),
            QStringLiteral("\"a\", \"\", \"b\""));
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString("a\n\nb"), QStringLiteral("\"a\", \"b\""));
  EXPECT_EQ(TStrUtils::GetJavascriptArrayFromMultilineString(""), QString());
  EXPECT_EQ(TStrUtils::ExplodeStrings(",", "a,,b,"), (QStringList{"a", "", "b", ""}));
  EXPECT_EQ(TStrUtils::ExplodeStrings(",", ""), (QStringList{""}));

  int w = 0, h = 0;
  TStrUtils::StrToResolution("size 360x640 px", w, h);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  TStrUtils::StrToResolution("1920X1080", w, h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  TStrUtils::StrToResolution("99999999999x5", w, h); // overflow is no resolution
  EXPECT_EQ(w, -1);

  EXPECT_EQ(TStrUtils::AppEventFriendlyName("EventOnClick"), QStringLiteral("Click"));
  EXPECT_EQ(TStrUtils::AppEventFriendlyName("eventonKeyUp"), QStringLiteral("KeyUp"));
  EXPECT_EQ(TStrUtils::Capitalize("abc"), QStringLiteral("Abc"));
  EXPECT_EQ(TStrUtils::Capitalize(QString::fromUtf8("émile")), QString::fromUtf8("émile"));
  EXPECT_EQ(TStrUtils::Capitalize(""), QString());
  EXPECT_TRUE(TStrUtils::FilePathIsHttpUrl("HTTPS://x"));
  EXPECT_FALSE(TStrUtils::FilePathIsHttpUrl("ftp://x"));
  EXPECT_TRUE(TStrUtils::FilePathIsAppRelative("App/Files/a.txt"));
  EXPECT_TRUE(TStrUtils::FilePathIsPluginRelative("app/plugins/x"));
  EXPECT_EQ(TStrUtils::JsonEscape(QString::fromUtf8("a\"b\\c\r\n\x01 é")),
            QString::fromUtf8("a\\\"b\\\\c\\r\\n\\u0001 é")); // non-ASCII kept
  EXPECT_EQ(TStrUtils::StringToJsonString(QString::fromUtf8("a\"\\\n\xC3\xA9")),
            QStringLiteral("\"a\\\"\\\\\\n\\u00e9\""));
}

TEST(StrUtils, RandomSuffixUsesTheAlphabetAndDiffers) {
  QString a = TStrUtils::GetControlRandomSuffix("push1"), b = TStrUtils::GetControlRandomSuffix("push1");
  ASSERT_EQ(a.size(), 16);
  EXPECT_TRUE(a.startsWith("push1-"));
  for (QChar c : a.mid(6))
    EXPECT_TRUE(QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567890").contains(c));
  EXPECT_NE(a, b);
}

TEST(StrUtils, IdentifiersAndLanguageCodes) {
  for (const char *ok : {"View1", "_x", "a_1"})
    EXPECT_TRUE(TStrUtils::IsIdentifier(ok)) << ok;
  for (const char *bad : {"", "1a", "a-b", "a b", "../x", "a/b"})
    EXPECT_FALSE(TStrUtils::IsIdentifier(bad)) << bad;
  // Any Unicode letter is a letter; digits are 0-9 only.
  for (const char *ok : {"Ñandú", "é1", "_ß"})
    EXPECT_TRUE(TStrUtils::IsIdentifier(QString::fromUtf8(ok))) << ok;
  for (const char *bad : {"١x", "x١", "1é", "a\u00A0b"})
    EXPECT_FALSE(TStrUtils::IsIdentifier(QString::fromUtf8(bad))) << bad;
  EXPECT_TRUE(TStrUtils::IsLanguageCode("es-ES"));
  EXPECT_FALSE(TStrUtils::IsLanguageCode("../x"));
}

TEST(StrUtils, ReservedNamesCollideOnlyWhereTheirRowSays) {
  const TNamePlace places[] = {TNamePlace::ViewControl,  TNamePlace::DialogControl,
                               TNamePlace::FrameControl, TNamePlace::View,
                               TNamePlace::Dialog,       TNamePlace::Frame,
                               TNamePlace::Function,     TNamePlace::Argument};
  for (const TReservedName &row : TStrUtils::ReservedNames()) {
    SCOPED_TRACE(row.Name);
    QString name = QString::fromLatin1(row.Name);
    if (name.endsWith('*'))
      name = name.chopped(1) + "x1";
    // Every row is a name the identifier rule takes (and so could reach the generated code).
    EXPECT_TRUE(TStrUtils::IsIdentifier(name));
    EXPECT_NE(row.Places, 0u);
    for (TNamePlace place : places) {
      EXPECT_EQ(TStrUtils::IsReservedControlName(name, place, row.Role),
                (row.Places & unsigned(place)) != 0)
          << unsigned(place);
      // A row of one kind holds for no other kind.
      if (row.Role != 0) {
        EXPECT_FALSE(TStrUtils::IsReservedName(name, place));
        EXPECT_FALSE(TStrUtils::IsReservedControlName(name, place, row.Role + 1));
      }
    }
  }
  // Names that work in the generated code stay free: a reserved word after a dot or as a key,
  // an inherited member where no lookup finds it, a word the page expressions take as a name,
  // another letter case.
  const struct {
    const char *name;
    TNamePlace place;
    bool reserved;
  } cases[] = {
      {"class", TNamePlace::ViewControl, true},
      {"class", TNamePlace::FrameControl, false},
      {"default", TNamePlace::View, false},
      {"function", TNamePlace::Dialog, false},
      {"new", TNamePlace::Frame, false},
      {"let", TNamePlace::ViewControl, false},
      {"undefined", TNamePlace::DialogControl, false},
      {"static", TNamePlace::ViewControl, false},
      {"toString", TNamePlace::ViewControl, false},
      {"toString", TNamePlace::View, false},
      {"toString", TNamePlace::Dialog, true},
      {"constructor", TNamePlace::Frame, false},
      {"Name", TNamePlace::ViewControl, false},
      {"APP", TNamePlace::Dialog, false},
      {"show", TNamePlace::ViewControl, false},
      {"show", TNamePlace::DialogControl, true},
      {"_x", TNamePlace::ViewControl, true},
      {"_x", TNamePlace::FrameControl, false},
      {"_x", TNamePlace::View, false},
      {"x_", TNamePlace::DialogControl, false},
      {"__proto__", TNamePlace::View, true},
      {"__proto__x", TNamePlace::View, false},
      // User functions: the app's own members are taken, other names are free.
      {"name", TNamePlace::Function, true},
      {"app", TNamePlace::Function, true},
      {"__proto__", TNamePlace::Function, true},
      {"_helper", TNamePlace::Function, true},
      {"showView", TNamePlace::Function, true},
      {"style", TNamePlace::Function, true},
      {"sum", TNamePlace::Function, false},
      {"record", TNamePlace::Function, false},
      {"Name", TNamePlace::Function, false},
      {"class", TNamePlace::Function, false},
      // Arguments: reserved words and the variables a function's body declares.
      {"class", TNamePlace::Argument, true},
      {"view", TNamePlace::Argument, true},
      {"frames", TNamePlace::Argument, true},
      {"name", TNamePlace::Argument, false},
      {"view", TNamePlace::ViewControl, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TStrUtils::IsReservedName(c.name, c.place), c.reserved)
        << c.name << " at " << unsigned(c.place);
  // Names a table row binds: taken from a table on a page, free for other kinds and in frames.
  EXPECT_TRUE(TStrUtils::IsReservedControlName("record", TNamePlace::ViewControl, 1006));
  EXPECT_TRUE(TStrUtils::IsReservedControlName("index", TNamePlace::DialogControl, 1006));
  EXPECT_FALSE(TStrUtils::IsReservedControlName("record", TNamePlace::FrameControl, 1006));
  EXPECT_FALSE(TStrUtils::IsReservedControlName("index", TNamePlace::ViewControl, 1010));
  EXPECT_FALSE(TStrUtils::IsReservedName("record", TNamePlace::ViewControl));
  // A prefix that no number frees: the designer cannot count its way to a new name.
  EXPECT_TRUE(TStrUtils::IsReservedPrefix("_gauge", TNamePlace::ViewControl));
  EXPECT_FALSE(TStrUtils::IsReservedPrefix("_gauge", TNamePlace::FrameControl));
  EXPECT_FALSE(TStrUtils::IsReservedPrefix("name", TNamePlace::ViewControl));
}

TEST(GraphicUtils, HtmlAndColourValues) {
  EXPECT_EQ(TGraphicUtils::HtmlToColor("#1c2a35", 7), 3484188);
  EXPECT_EQ(TGraphicUtils::HtmlToColor("  #abc ", 7), TGraphicUtils::HtmlToColor("#aabbcc", 7));
  for (const char *bad : {"", "   ", "red", "#zzzzzz", "#12345", "1c2a35", "#-12345", "#+12345",
                          "# 12345", "#0x1234", "#-1-"})
    EXPECT_EQ(TGraphicUtils::HtmlToColor(bad, 7), 7) << bad;
  EXPECT_EQ(TGraphicUtils::ColorToHtml(3484188), QStringLiteral("#1c2a35"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(clWindow), QStringLiteral("#ffffff"));
  TGraphicUtils::SetSystemColorResolver([](int) { return 0x0000FF; });
  EXPECT_EQ(TGraphicUtils::ColorToHtml(clWindow), QStringLiteral("#ff0000"));
  TGraphicUtils::SetSystemColorResolver(nullptr);
}

TEST(Format, SubsetOfSpecifiers) {
  EXPECT_EQ(mvr::format("Missing plugin component with ID: %s", "abc"),
            QStringLiteral("Missing plugin component with ID: abc"));
  EXPECT_EQ(mvr::format("%d%% of %s", 50, QStringLiteral("x")), QStringLiteral("50% of x"));
  EXPECT_EQ(mvr::format("#%.2x%.2x%.2x", 1, 171, 255), QStringLiteral("#01ABFF"));
  EXPECT_EQ(mvr::format("[%5d|%-4s|%.3d]", 42, "ab", 7), QStringLiteral("[   42|ab  |007]"));
  // a value holding specifiers is never expanded again
  EXPECT_EQ(mvr::format("%s and %s", "%s %1", "b"), QStringLiteral("%s %1 and b"));
  EXPECT_EQ(mvr::format("only %s", ""), QStringLiteral("only "));
  EXPECT_EQ(mvr::format("missing %s"), QStringLiteral("missing %s"));
}

TEST(ControlTypes, TableAndPredicates) {
  const auto &t = TControlTypes::Table();
  ASSERT_EQ(t.size(), 37u);
  EXPECT_EQ(t[0].Role, 3001);
  EXPECT_EQ(t[11].Role, 4004); // Search after Time
  EXPECT_EQ(t[16].Role, 5008); // Radio before Checkbox
  EXPECT_EQ(t[36].Role, 7001);
  QSet<int> roles;
  for (const auto &row : t)
    roles.insert(row.Role);
  EXPECT_EQ(roles.size(), 37);

  EXPECT_EQ(TControlTypes::RoleToInputType(4004), QStringLiteral("search"));
  EXPECT_EQ(TControlTypes::RoleToInputType(4007), QStringLiteral("tel"));
  EXPECT_EQ(TControlTypes::RoleToInputType(5001), QString());
  EXPECT_FALSE(TControlTypes::TextInputAcceptReadOnly(4006));
  EXPECT_TRUE(TControlTypes::TextInputAcceptReadOnly(4009));
  EXPECT_TRUE(TControlTypes::IsTextInputControl(4006));
  EXPECT_FALSE(TControlTypes::IsNonVisualControl(20000));
  EXPECT_TRUE(TControlTypes::IsNonVisualControl(20001));
  EXPECT_TRUE(TControlTypes::IsNonInsideFrameControl(1002));
  EXPECT_FALSE(TControlTypes::IsNonInsideFrameControl(1001));
  EXPECT_TRUE(TControlTypes::IsVisualControlWithoutStyle(1011));
  EXPECT_TRUE(TControlTypes::IsContainerControl(1001));
  EXPECT_FALSE(TControlTypes::IsContainerControl(1002));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(TControlTypes::KindToBgColor("Primary")), QStringLiteral("#e6e6e6"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(TControlTypes::KindToBgColor("primary")), QStringLiteral("#007bff"));
  EXPECT_EQ(TGraphicUtils::ColorToHtml(TControlTypes::KindToBgColor("warning")), QStringLiteral("#ffc107"));
  EXPECT_EQ(TControlTypes::KindToFgColor("light"), clBlack);
  EXPECT_EQ(TControlTypes::KindToFgColor("primary"), clWhite);
}
