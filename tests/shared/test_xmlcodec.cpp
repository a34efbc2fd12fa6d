// The XML codec: reading rules and the exact writer layout.
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Shared;
namespace X = Mavorin::Shared::Xml;

// Each expectation pins one reading rule: trimming of text and attributes, defaults for missing or
// mismatched content, how CDATA sections join, strict boolean and integer parsing, and the
// encodings a file may arrive in.
TEST(XmlCodec, ReadingRules) {
  pugi::xml_document doc;
  // The input opens with two UTF-8 byte-order marks and a CR LF after the declaration; the parse
  // must still succeed.
  QByteArray xml = "\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                   "<Root Version=\" 2021.41 \"><T>  padded\t</T><E></E><C><![CDATA[  a\r\nb ]]></C>"
                   "<Split><![CDATA[x]]]]><![CDATA[>y]]></Split><B1>true</B1><B2>True</B2>"
                   "<I>-12</I><Ibad>12a</Ibad><Both>text<![CDATA[code]]></Both></Root>";
  QString error;
  ASSERT_TRUE(X::ParseBytes(doc, xml, &error)) << error.toStdString();
  pugi::xml_node r = doc.child("Root");
  // Attribute values are trimmed like element text, so " 2021.41 " reads as "2021.41".
  EXPECT_EQ(X::ReadAttr(r, "Version"), QStringLiteral("2021.41"));
  EXPECT_EQ(X::ReadText(r, "T", "d"), QStringLiteral("padded"));
  EXPECT_EQ(X::ReadText(r, "E", "d"), QStringLiteral(""));
  // An empty element gives an empty but non-null string; only a missing element yields the
  // default.
  EXPECT_FALSE(X::ReadText(r, "E", "d").isNull());
  EXPECT_EQ(X::ReadText(r, "Missing", "d"), QStringLiteral("d"));
  // CDATA is returned verbatim: leading and trailing spaces and the CR LF stay.
  EXPECT_EQ(X::ReadCData(r, "C", "d"), QStringLiteral("  a\r\nb "));
  // An element holding only text has no CDATA, so the default comes back.
  EXPECT_EQ(X::ReadCData(r, "T", "d"), QStringLiteral("d"));
  // Adjacent CDATA sections are concatenated. This is how "]]>" survives in a value: the first
  // section ends with "]]" and the second starts with ">".
  EXPECT_EQ(X::ReadCData(r, "Split"), QStringLiteral("x]]>y"));
  EXPECT_TRUE(X::ReadBool(r, "B1", false));
  // Only lower-case "true" reads as true; "True" does not.
  EXPECT_FALSE(X::ReadBool(r, "B2", false));
  EXPECT_EQ(X::ReadInt(r, "I", 5), -12);
  // A number with trailing characters is rejected whole, so the default 5 comes back rather than
  // the prefix 12.
  EXPECT_EQ(X::ReadInt(r, "Ibad", 5), 5);
  EXPECT_EQ(X::ReadText(r, "Both"), QStringLiteral("text"));
  EXPECT_EQ(X::ReadCData(r, "Both"), QStringLiteral("code"));
  // Trim removes ASCII white space only; a leading no-break space stays.
  EXPECT_EQ(X::Trim(QString::fromUtf8("\xC2\xA0x ")), QString::fromUtf8("\xC2\xA0x")); // NBSP is kept

  // A mismatched end tag fails the parse and fills the error text.
  EXPECT_FALSE(X::ParseBytes(doc, "<a><b></a>", &error));
  EXPECT_FALSE(error.isEmpty());

  // Other encodings a file may come in: UTF-16 with its mark, ISO-8859-1 by its declaration.
  const QString cafe = QString::fromUtf8("Caf\xC3\xA9");
  // UTF-16 little-endian built by hand: the FF FE mark, then each code unit low byte first, so é
  // (0xE9) becomes E9 00.
  QByteArray utf16("\xFF\xFE");
  for (QChar c : QStringLiteral("<A><N>") + cafe + QStringLiteral("</N></A>"))
    utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
  // The byte E9 reads as é only because the declaration names ISO-8859-1.
  const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A><N>Caf\xE9</N></A>";
  for (const QByteArray &bytes : {utf16, latin1}) {
    ASSERT_TRUE(X::ParseBytes(doc, bytes, &error)) << error.toStdString();
    EXPECT_EQ(X::ReadText(doc.child("A"), "N"), cafe);
  }
}

TEST(XmlCodec, WriterLayoutAndRoundTrip) {
  pugi::xml_document doc;
  pugi::xml_node root = X::AddElement(doc, "Mavorin");
  X::SetAttr(root, "Version", "2021.41");
  pugi::xml_node app = X::AddElement(root, "App");
  X::SetText(app, "Name", QString::fromUtf8("Ñu & <co>"));
  // SetText on an existing child replaces its text instead of adding a second Name, as the single
  // Name in the expected bytes shows.
  X::SetText(app, "Name", "Replaced");                  // same element reused
  // On writing, the "]]>" inside the value is split across two CDATA sections.
  X::SetCData(app, "Code", "if (a]]>b) {\r\n}\n");      // split section, line breaks kept
  X::AddElement(app, "Empty");
  pugi::xml_node both = X::SetText(app, "Identity", "id");
  // SetText returns the element, so a CDATA section can be added beside its text.
  X::SetNodeCData(both, "cdata");
  // Going by the expected bytes, {2, true} writes two byte-order marks and the declaration, {1,
  // false} one mark and no declaration, and {0, false} neither.
  QByteArray bytes = X::Serialize(doc, {2, true});
  // The layout is CR LF line ends and a two-space indent. CDATA and mixed content go on their own
  // lines, and an empty element closes itself with " />".
  const QByteArray expected = "\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<Mavorin Version=\"2021.41\">\r\n"
                              "  <App>\r\n"
                              "    <Name>Replaced</Name>\r\n"
                              "    <Code>\r\n"
                              "      <![CDATA[if (a]]]]><![CDATA[>b) {\r\n}\n]]>\r\n"
                              "    </Code>\r\n"
                              "    <Empty />\r\n"
                              "    <Identity>\r\n"
                              "      id\r\n"
                              "      <![CDATA[cdata]]>\r\n"
                              "    </Identity>\r\n"
                              "  </App>\r\n"
                              "</Mavorin>\r\n";
  EXPECT_EQ(bytes, expected);

  pugi::xml_document again;
  // Reading back ignores the layout white space: Identity reads "id" and Code reads exactly the
  // value written.
  ASSERT_TRUE(X::ParseBytes(again, bytes));
  pugi::xml_node a = again.child("Mavorin").child("App");
  EXPECT_EQ(X::ReadCData(a, "Code"), QStringLiteral("if (a]]>b) {\r\n}\n"));
  EXPECT_EQ(X::ReadText(a, "Identity"), QStringLiteral("id"));
  EXPECT_EQ(X::ReadCData(a, "Identity"), QStringLiteral("cdata"));
  // Loading and saving again reproduces the same bytes.
  EXPECT_EQ(X::Serialize(again, {2, true}), expected); // load, save: same bytes

  // one BOM, no declaration; escaping in text and attributes
  pugi::xml_document d2;
  pugi::xml_node n = X::AddElement(d2, "data");
  // Attributes escape double quotes as well as & and <; text escapes < > & but leaves quotes
  // alone.
  X::SetAttr(n, "A", "\"q\" & <");
  X::SetText(n, "T", "a<b>&\"c\"");
  EXPECT_EQ(X::Serialize(d2, {1, false}),
            QByteArray("\xEF\xBB\xBF<data A=\"&quot;q&quot; &amp; &lt;\">\r\n  <T>a&lt;b&gt;&amp;\"c\"</T>\r\n</data>\r\n"));
}

// A whole parse keeps comments, processing instructions and blank text beside the values; every
// value reads as it reads from a parse of the values alone.
TEST(XmlCodec, AWholeParseReadsEveryValueAlike) {
  const QByteArray xml =
      "<R><T>\r\n  <!-- before -->\r\n  padded \r\n</T><Blank>  \r\n </Blank>"
      "<Comment><!-- c --> x <!-- d --> y</Comment>"
      "<Laid>\r\n    <![CDATA[v]]>\r\n  </Laid>"
      "<Split><![CDATA[a]]>\r\n  <!-- between -->\r\n  <?pi data?><![CDATA[b]]></Split>"
      "<Broken><![CDATA[a]]> text <![CDATA[b]]></Broken>"
      "<Both>\r\n  id\r\n  <![CDATA[code]]>\r\n</Both><I>\r\n  7 <!-- n --></I></R>";
  pugi::xml_document values, whole;
  ASSERT_TRUE(X::ParseBytes(values, xml));
  // Whole keeps comments, processing instructions and blank text as nodes; the assertion below
  // confirms a comment really was kept.
  ASSERT_TRUE(X::ParseBytes(whole, xml, nullptr, X::TParseDetail::Whole));
  ASSERT_TRUE(whole.child("R").child("Comment").first_child().type() == pugi::node_comment);
  // Text reads the first non-blank piece, trimmed: Comment gives "x", not "x y". CDATA joins
  // sections separated only by blanks, comments or instructions (Split gives "ab") but stops at
  // real text (Broken gives "a").
  const struct {
    const char *name;
    QString text, cdata;
  } cases[] = {
      {"T", "padded", "d"},   {"Blank", "", "d"},   {"Comment", "x", "d"},
      {"Laid", "", "v"},      {"Split", "", "ab"},  {"Broken", "text", "a"},
      {"Both", "id", "code"}, {"I", "7", "d"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const pugi::xml_document *doc : {&values, &whole}) {
      EXPECT_EQ(X::ReadText(doc->child("R"), c.name, "d"), c.text);
      EXPECT_EQ(X::ReadCData(doc->child("R"), c.name, "d"), c.cdata);
    }
  }
  // A trailing comment after the number does not make the integer invalid in the whole parse.
  EXPECT_EQ(X::ReadInt(whole.child("R"), "I", 0), 7);
}

// Tabs and line breaks in an attribute are written as character references: written raw, a
// reader would take them as blanks.
TEST(XmlCodec, AttributesKeepTheirTabsAndLineBreaks) {
  pugi::xml_document doc;
  X::SetAttr(X::AddElement(doc, "a"), "v", "one\ttwo\r\nthree");
  const QByteArray bytes = X::Serialize(doc, {0, false});
  // Tab, CR and LF become character references; {0, false} writes no mark and no declaration.
  EXPECT_EQ(bytes, QByteArray("<a v=\"one&#9;two&#13;&#10;three\" />\r\n"));
  pugi::xml_document again;
  ASSERT_TRUE(X::ParseBytes(again, bytes));
  // Parsing the references restores the original tab and CR LF.
  EXPECT_EQ(X::ReadAttr(again.child("a"), "v", {}), QStringLiteral("one\ttwo\r\nthree"));
}

// The reader's reasons are pugixml's own descriptions word for word (the compile's lines print
// them), written out so that the IDE can translate them.
TEST(XmlCodec, TheParseStatusTextsAreTheLibrarysDescriptions) {
  // Walks every status from ok to no_document_element, which relies on these enum values being
  // contiguous.
  for (int status = pugi::status_ok; status <= pugi::status_no_document_element; ++status) {
    pugi::xml_parse_result result;
    result.status = pugi::xml_parse_status(status);
    // STREQ compares the characters, not the pointers.
    EXPECT_STREQ(X::ParseStatusText(result.status), result.description()) << status;
  }
}
