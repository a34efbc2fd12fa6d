// The reader of the release history's rich text: paragraphs with their bold, italic and
// underlined runs, alignment, lists as rich edit controls and word processors write them, the
// escapes, the HTML a rich text view shows, and input that is broken or hostile.
#include "idecore/rtfreader.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;

namespace {

// A history as a rich edit control saves it: a centred bold title, an italic note, a bulleted
// list, a numbered one and a blank line.
const QByteArray kRichEditHistory =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\qc\\b\\f0\\fs28 Release 2021.50\\b0\\fs20\\par\r\n"
    "\\pard\\i Published on \\cf1 1 June\\cf0\\i0 .\\par\r\n"
    "\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
    "\\fi-360\\li720 Faster \\b compile\\b0\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}Caf\\'e9 \\u8364?uro\\par\r\n"
    "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec"
    "{\\pntxta.}}\\fi-360\\li720 First\\par\r\n"
    "{\\pntext\\f0 2.\\tab}Second\\par\r\n"
    "\\pard\\ul Thanks\\ulnone\\par\r\n}";

struct TExpectedRun {
  const char *Text;
  bool Bold, Italic, Underline;
};

} // namespace

TEST(RtfReader, ParagraphsRunsAndListsOfARichEditHistory) {
  const std::vector<TRtfParagraph> doc = ReadRtf(kRichEditHistory);
  ASSERT_EQ(doc.size(), 8u);
  const struct {
    std::vector<TExpectedRun> Runs;
    TRtfAlignment Alignment;
    TRtfList List;
    int Number;
  } expected[] = {
      {{{"Release 2021.50", true, false, false}}, TRtfAlignment::Center, TRtfList::None, 0},
      {{{"Published on 1 June", false, true, false}, {".", false, false, false}},
       TRtfAlignment::Left, TRtfList::None, 0},
      {{}, TRtfAlignment::Left, TRtfList::None, 0},
      {{{"Faster ", false, false, false}, {"compile", true, false, false}},
       TRtfAlignment::Left, TRtfList::Bullet, 0},
      {{{"Caf\u00e9 \u20acuro", false, false, false}}, TRtfAlignment::Left, TRtfList::Bullet, 0},
      {{{"First", false, false, false}}, TRtfAlignment::Left, TRtfList::Decimal, 1},
      {{{"Second", false, false, false}}, TRtfAlignment::Left, TRtfList::Decimal, 2},
      {{{"Thanks", false, false, true}}, TRtfAlignment::Left, TRtfList::None, 0},
  };
  for (size_t i = 0; i < doc.size(); ++i) {
    SCOPED_TRACE(i);
    const TRtfParagraph &p = doc[i];
    ASSERT_EQ(p.Runs.size(), expected[i].Runs.size());
    for (size_t r = 0; r < p.Runs.size(); ++r) {
      EXPECT_EQ(p.Runs[r].Text, QString::fromUtf8(expected[i].Runs[r].Text));
      EXPECT_EQ(p.Runs[r].Bold, expected[i].Runs[r].Bold);
      EXPECT_EQ(p.Runs[r].Italic, expected[i].Runs[r].Italic);
      EXPECT_EQ(p.Runs[r].Underline, expected[i].Runs[r].Underline);
    }
    EXPECT_EQ(p.Alignment, expected[i].Alignment);
    EXPECT_EQ(p.List, expected[i].List);
    EXPECT_EQ(p.Number, expected[i].Number);
    EXPECT_EQ(p.Level, 0);
    EXPECT_TRUE(p.Ended);
  }
}

TEST(RtfReader, WordProcessorListsAndTheirMarkers) {
  // Word writes the marker in a listtext group before the paragraph's own \pard, and gives
  // the level with \ilvl; rich edit controls give it by the indent only.
  const struct {
    const char *Rtf;
    TRtfList List;
    int Level;
    int Number;
    const char *Marker; // kept for a numbered item only
  } cases[] = {
      {"{\\listtext\\pard\\plain\\f3 \\'b7\\tab}\\pard\\ls1\\ilvl0 a\\par", TRtfList::Bullet, 0, 0, ""},
      {"{\\listtext\\pard\\plain\\f4 o\\tab}\\pard\\ls1\\ilvl1 a\\par", TRtfList::Bullet, 1, 0, ""},
      {"{\\listtext\\pard\\plain 3)\\tab}\\pard\\ls2\\ilvl2 a\\par", TRtfList::Decimal, 2, 3, "3)"},
      {"{\\listtext (12)\\tab}\\pard\\ls2 a\\par", TRtfList::Decimal, 0, 12, "(12)"},
      {"{\\listtext b.\\tab}\\pard\\ls3 a\\par", TRtfList::LowerAlpha, 0, 2, "b."},
      {"{\\listtext C)\\tab}\\pard\\ls3 a\\par", TRtfList::UpperAlpha, 0, 3, "C)"},
      {"{\\listtext iv.\\tab}\\pard\\ls3 a\\par", TRtfList::LowerRoman, 0, 4, "iv."},
      {"{\\listtext i.\\tab}\\pard\\ls3 a\\par", TRtfList::LowerRoman, 0, 1, "i."},
      {"{\\listtext XII.\\tab}\\pard\\ls3 a\\par", TRtfList::UpperRoman, 0, 12, "XII."},
      {"\\pard\\ls5\\ilvl0 no marker\\par", TRtfList::Bullet, 0, 0, ""},
      {"\\pard{\\pntext\\'B7\\tab}\\li2160 deep by indent\\par", TRtfList::Bullet, 2, 0, ""},
      {"\\pard\\ls1\\ilvl40 too deep\\par", TRtfList::Bullet, kMaxRtfListLevels - 1, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rtf);
    const std::vector<TRtfParagraph> doc = ReadRtf(QByteArray("{\\rtf1 ") + c.Rtf + "}");
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0].List, c.List);
    EXPECT_EQ(doc[0].Level, c.Level);
    EXPECT_EQ(doc[0].Number, c.Number);
    EXPECT_EQ(doc[0].Marker, QLatin1String(c.Marker));
    EXPECT_FALSE(doc[0].Text().contains(QLatin1Char('\t'))) << "the marker is no text";
  }
  // "h." then "i." goes on lettering; "v." after "iv." goes on in roman figures.
  const std::vector<TRtfParagraph> letters =
      ReadRtf("{\\rtf1{\\listtext h.}a\\par{\\listtext i.}b\\par"
              "{\\listtext iv.}c\\par{\\listtext v.}d\\par}");
  ASSERT_EQ(letters.size(), 4u);
  EXPECT_EQ(letters[1].List, TRtfList::LowerAlpha);
  EXPECT_EQ(letters[1].Number, 9);
  EXPECT_EQ(letters[3].List, TRtfList::LowerRoman);
  EXPECT_EQ(letters[3].Number, 5);
}

TEST(RtfReader, HtmlKeepsTheFormattingAndEscapesTheText) {
  const QString html = RtfToHtml(kRichEditHistory);
  EXPECT_TRUE(html.startsWith(QLatin1String("<html><body>")));
  EXPECT_TRUE(html.endsWith(QLatin1String("</body></html>")));
  for (const char *piece :
       {"<p align=\"center\" style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">"
        "<b>Release 2021.50</b></p>",
        "<i>Published on 1 June</i>.</p>",
        "-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">"
        "<br /></p>",
        "<ul style=\"margin-top:0px; margin-bottom:0px;\"><li style=", ">Faster <b>compile</b></li>",
        "Caf\u00e9 \u20acuro</li></ul><ol style=", ">1. First</li><li", ">2. Second</li></ol><p",
        "<u>Thanks</u></p>"})
    EXPECT_TRUE(html.contains(QString::fromUtf8(piece))) << piece << "\n" << html.toStdString();
  // No fonts or colours of the document: the view's theme shows it.
  EXPECT_FALSE(html.contains(QLatin1String("Tahoma")));
  EXPECT_FALSE(html.contains(QLatin1String("color")));
  EXPECT_FALSE(html.contains(QLatin1String("font-size")));

  // Markup in the text stays text; a line break stays inside its paragraph.
  EXPECT_EQ(RtfToHtml("{\\rtf1 <b>&\"x\"</b>\\line y\\tab z}"),
            "<html><body><p style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">"
            "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;<br />y\tz</p></body></html>");
}

// A rich text view numbers every list from 1 whatever its start: a numbered item carries the
// number its writer gave it as its own text, and the list draws no number of its own.
TEST(RtfReader, NumberedItemsShowTheirOwnNumbers) {
  const struct {
    const char *What;
    QByteArray Rtf;
    QStringList Items; // the items' text, in order
  } cases[] = {
      {"a list going on after a paragraph",
       "{\\rtf1{\\listtext 1.}\\pard\\ls1 one\\par\\pard between\\par"
       "{\\listtext 2.}\\pard\\ls1 two\\par{\\listtext 3.}\\pard\\ls1 three\\par}",
       {"1. one", "2. two", "3. three"}},
      {"a list that starts at 7 and skips", "{\\rtf1{\\listtext 7.}\\pard\\ls1 seven\\par"
                                             "{\\listtext 9)}\\pard\\ls1 nine\\par}",
       {"7. seven", "9) nine"}},
      {"letters and roman figures as written",
       "{\\rtf1{\\listtext c.}\\pard\\ls1 see\\par{\\listtext (iv)}\\pard\\ls1 four\\par}",
       {"c. see", "(iv) four"}},
      {"bullets keep the list's own mark", "{\\rtf1{\\pntext\\'B7\\tab}\\li720 dot\\par}", {"dot"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    const QString html = RtfToHtml(c.Rtf);
    QStringList items;
    const QRegularExpression item(QStringLiteral("<li[^>]*>(.*?)</li>"));
    for (auto m = item.globalMatch(html); m.hasNext();)
      items << m.next().captured(1);
    EXPECT_EQ(items, c.Items) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String(" start="))) << html.toStdString();
    EXPECT_EQ(html.count(QLatin1String("<ol style=\"list-style-type:none;")),
              html.count(QLatin1String("<ol")));
  }
}

TEST(RtfReader, NestedListsOpenAndCloseByLevel) {
  const QString html = RtfToHtml("{\\rtf1"
                                 "{\\listtext 1.}\\pard\\ls1\\ilvl0 one\\par"
                                 "{\\listtext a.}\\pard\\ls1\\ilvl1 sub\\par"
                                 "{\\listtext 2.}\\pard\\ls1\\ilvl0 two\\par"
                                 "\\pard after\\par"
                                 "{\\listtext 3.}\\pard\\ls1 three\\par}");
  QString shape = html;
  shape.remove(QRegularExpression(QStringLiteral(" style=\"[^\"]*\"")));
  EXPECT_EQ(shape, "<html><body><ol><li>1. one</li><ol><li>a. sub</li></ol>"
                   "<li>2. two</li></ol><p>after</p><ol><li>3. three</li></ol>"
                   "</body></html>");
}

TEST(RtfReader, EscapesAndSpecialCharacters) {
  const struct {
    const char *Rtf;
    const char *Text;
  } cases[] = {
      {"{\\rtf1 \\'e9\\'80\\'96}", "\u00e9\u20ac\u2013"},
      {"{\\rtf1 \\u20013?\\u-3913?}", "\u4e2d\uf0b7"},            // negative: above 32767
      {"{\\rtf1\\uc2 \\u233\\'65\\'65x}", "\u00e9x"},              // two fallback bytes skipped
      {"{\\rtf1\\uc0 \\u233 x}", "\u00e9x"},                       // none to skip
      {"{\\rtf1 {\\uc1\\u233?}?}", "\u00e9?"},                     // the skip ends with its group
      {"{\\rtf1 \\u-10179?\\u-8694?}", "\U0001F60A"},              // a surrogate pair
      {"{\\rtf1 a\\~b\\_c\\-d\\emdash\\endash\\bullet}", "a\u00a0b\u2011cd\u2014\u2013\u2022"},
      {"{\\rtf1 \\lquote x\\rquote  \\ldblquote y\\rdblquote}", "\u2018x\u2019 \u201cy\u201d"},
      {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt site}}}", "site"},
      {"{\\rtf1 a{\\*\\unknown b}{\\pict 89504e47}{\\header h}c}", "ac"},
      {"{\\rtf1 a\\bin4 {}\\}b}", "ab"},                           // binary bytes are no RTF
      {"{\\rtf1 \\u0?\\u7?\\'07ok}", "ok"},                        // control characters dropped
      {"{\\rtf1 raw \xe9}", "raw \u00e9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rtf);
    EXPECT_EQ(RtfToPlainText(c.Rtf), QString::fromUtf8(c.Text));
  }
}

TEST(RtfReader, TextThatIsNoRtfIsShownAsLines) {
  EXPECT_EQ(RtfToPlainText("Release 2021.50\r\nFaster\r\n"), "Release 2021.50\nFaster\n");
  EXPECT_EQ(RtfToPlainText(QByteArray("caf\xc3\xa9")), "caf\u00e9");
  EXPECT_EQ(RtfToPlainText(QByteArray("caf\xe9")), "caf\u00e9"); // not UTF-8: Windows-1252
  EXPECT_EQ(RtfToHtml("<script>x</script>"),
            "<html><body><p style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">"
            "&lt;script&gt;x&lt;/script&gt;</p></body></html>");
  EXPECT_TRUE(ReadRtf("").empty());
}

TEST(RtfReader, BrokenAndHostileInputIsReadSafely) {
  // Nesting far deeper than the reader keeps: the text deep down is dropped, the text around
  // it is kept, and the groups still close.
  QByteArray deep = "{\\rtf1 top ";
  for (int i = 0; i < 100000; ++i)
    deep += "{\\b ";
  deep += "hidden";
  for (int i = 0; i < 100000; ++i)
    deep += "}";
  deep += " end\\par}";
  EXPECT_EQ(RtfToPlainText(deep), "top  end\n");

  const struct {
    const char *Rtf;
    const char *Text;
  } cases[] = {
      {"{\\rtf1 unclosed \\'", "unclosed "},
      {"{\\rtf1 x\\'zz y}", "x y"},
      {"{\\rtf1 }}}}} after", " after"},
      {"{\\rtf1 \\u99999999999999999999? x}", " x"},
      {"{\\rtf1 \\uc99999999 \\u233 abc}", "\u00e9"},
      {"{\\rtf1 \\bin99999999999 gone}", ""},
      {"{\\rtf1 \\bin-5 kept}", "kept"},
      {"{\\rtf1 \\", ""},
      {"{\\rtf1 {\\pntext never closed", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Rtf);
    EXPECT_EQ(RtfToPlainText(c.Rtf), QString::fromUtf8(c.Text));
  }

  // Random bytes after an RTF start: no crash, and the HTML keeps its lists balanced.
  QRandomGenerator random(50);
  const char alphabet[] = "{}\\'*abuli0123456789-;? \r\n\tparlsilvlpntext";
  for (int round = 0; round < 300; ++round) {
    QByteArray rtf = "{\\rtf1 ";
    const int length = int(random.bounded(400));
    for (int i = 0; i < length; ++i)
      rtf += random.bounded(4) == 0 ? char(random.bounded(256))
                                    : alphabet[random.bounded(int(sizeof alphabet) - 1)];
    const QString html = RtfToHtml(rtf);
    EXPECT_EQ(html.count(QLatin1String("<ul")), html.count(QLatin1String("</ul>"))) << round;
    EXPECT_EQ(html.count(QLatin1String("<ol")), html.count(QLatin1String("</ol>"))) << round;
  }
}
