// The item-list JSON texts: the writer's exact layout and escaping against golden files, round
// trips, the reader's lenient matching and carry-over rules, and its errors.
//
// Regenerate the goldens on purpose only: MAVORIN_UPDATE_GOLDEN=1 ctest -R ItemListJson
#include "controls/itemlistjson.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Mavorin::Designtime;
using Mavorin::Test::FixturePath;
using Mavorin::Test::ReadBytes;

namespace {

// Text with a quotation mark, a backslash, U+001F, U+2028, a tab and non-ASCII letters.
const QString kAwkward = QStringLiteral("Say \"hi\" \\ back") + QChar(0x1F) + QChar(0x2028) +
                         QStringLiteral("\tcaf\u00e9 \u00f1o 'x'");

// Flags mix cases on purpose. The reader normalises them, so "false" and "TRUE" come back as
// "False" and "True", which the round-trip test below spells out.
QList<TSidebarItem> SidebarList() {
  TSidebarItem first{kAwkward, "primary", "nav-main", "fas fa-home", "True", "false", {}};
  first.Items.append({"Sub one", "none", "", "far fa-user", "false", "TRUE"});
  first.Items.append({" padded ", "link", "x y", "", "True", "False"});
  TSidebarItem second{"No subitems", "none", "", "", "False", "False", {}};
  return {first, second};
}

// Items carry text, classes, icon and subitems; only subitems have the two flags.
QList<TNavbarItem> NavbarList() {
  TNavbarItem first{kAwkward, "active", "fab fa-github", {}};
  first.Items.append({"Sub", "", "fas fa-ad", "true", "False"});
  TNavbarItem second{"Plain", "", "", {}};
  return {first, second};
}

// Fields in order: classes, text, actived, disabled. Unlike the sidebar and navbar flags, the
// dropdown writer treats only an exact "True" as true.
QList<TDropdownItem> DropdownList() {
  return {{"header", "Title", "False", "False"},
          {"item", kAwkward, "True", "False"},
          {"divider", "", "False", "False"},
          {"item", "Last", "true", "True"}}; // "true" is not "True": written false
}

// The second field is the MIME type, with quotes in it; the second row's URL is the awkward text
// and its type is empty.
QList<TSourceItem> MediaList() {
  return {{"media/intro.mp4", "video/mp4; codecs=\"avc1.42E01E\""}, {kAwkward, ""}};
}

// For the carousel the second field is the caption.
QList<TSourceItem> CarouselList() {
  return {{"img/one.png", kAwkward}, {"img/two.png", ""}};
}

// Fixture paths are under itemlists/. The freshly written text is passed so a regeneration run has
// something to store.
QString Golden(const QString &name, const QString &written) {
  return QString::fromUtf8(Mavorin::Test::Golden(QStringLiteral("itemlists/") + name, written.toUtf8()));
}

} // namespace

TEST(ItemListJson, EscapesAsTheListTextsDo) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {"plain", "plain"},
      {"\"q\" \\", "\\\"q\\\" \\\\"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {QString(QChar(0x01)) + QChar(0x1F) + QChar(0x0B), "\\u0001\\u001F\\u000B"},
      {QString(QChar(0x85)) + QChar(0x2028) + QChar(0x2029), "\\u0085\\u2028\\u2029"},
      {QStringLiteral("'caf\u00e9' \u4e2d / \u007f"),
       QStringLiteral("'caf\u00e9' \u4e2d / \u007f")},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TItemListJson::Escape(c.in), c.out) << c.in.toStdString();
}

TEST(ItemListJson, SidebarLayoutLineByLine) {
  TSidebarItem item{"A", "none", "", "", "False", "False", {}};
  item.Items.append({"B", "none", "", "", "False", "False"});
  // CRLF line ends and two-space indents. Flags are bare Booleans. The nested items array restarts
  // at the top-level indentation, so its objects open with "  {" and its "]" is at column zero.
  const QString expected = QStringLiteral("[\r\n"
                                          "  {\r\n"
                                          "    \"text\": \"A\",\r\n"
                                          "    \"kind\": \"none\",\r\n"
                                          "    \"class\": \"\",\r\n"
                                          "    \"icon\": \"\",\r\n"
                                          "    \"actived\": false,\r\n"
                                          "    \"disabled\": false,\r\n"
                                          "    \"items\": [\r\n"
                                          "  {\r\n"
                                          "    \"text\": \"B\",\r\n"
                                          "    \"kind\": \"none\",\r\n"
                                          "    \"class\": \"\",\r\n"
                                          "    \"icon\": \"\",\r\n"
                                          "    \"actived\": false,\r\n"
                                          "    \"disabled\": false\r\n"
                                          "  }\r\n"
                                          "]\r\n"
                                          "  }\r\n"
                                          "]");
  EXPECT_EQ(TItemListJson::WriteSidebarItems({item}), expected);
  item.Items.clear();
  // With no subitems the array is written inline as "[]" on the items line.
  EXPECT_TRUE(TItemListJson::WriteSidebarItems({item}).contains("    \"items\": []\r\n  }\r\n]"));
}

TEST(ItemListJson, EmptyListsAndBlankTexts) {
  // Empty lists are written as "[]" with no line breaks.
  EXPECT_EQ(TItemListJson::WriteSidebarItems({}), "[]");
  EXPECT_EQ(TItemListJson::WriteNavbarItems({}), "[]");
  EXPECT_EQ(TItemListJson::WriteDropdownItems({}), "[]");
  EXPECT_EQ(TItemListJson::WriteMediaSources({}), "[]");
  EXPECT_EQ(TItemListJson::WriteCarouselSources({}), "[]");
  // Blank text, an empty array, an empty object and a bare string all read as an empty list, not
  // as an error.
  for (const QString &text : {QString(), QStringLiteral(" \r\n\t"), QStringLiteral("[]"),
                              QStringLiteral("{}"), QStringLiteral("\"text\"")}) {
    EXPECT_TRUE(TItemListJson::ReadSidebarItems(text).isEmpty());
    EXPECT_TRUE(TItemListJson::ReadNavbarItems(text).isEmpty());
    EXPECT_TRUE(TItemListJson::ReadDropdownItems(text).isEmpty());
    EXPECT_TRUE(TItemListJson::ReadMediaSources(text).isEmpty());
    EXPECT_TRUE(TItemListJson::ReadCarouselSources(text).isEmpty());
  }
}

// Every format against its golden file, and the golden reads back into the same list.
TEST(ItemListJson, GoldensAndRoundTrips) {
  const QString sidebar = TItemListJson::WriteSidebarItems(SidebarList());
  EXPECT_EQ(sidebar, Golden("sidebar.json", sidebar));
  // Flags are normalised to "True"/"False" by the reader.
  QList<TSidebarItem> sidebarBack = SidebarList();
  sidebarBack[0].Actived = "True";
  sidebarBack[0].Disabled = "False";
  sidebarBack[0].Items[0].Actived = "False";
  sidebarBack[0].Items[0].Disabled = "True";
  EXPECT_EQ(TItemListJson::ReadSidebarItems(sidebar), sidebarBack);

  const QString navbar = TItemListJson::WriteNavbarItems(NavbarList());
  EXPECT_EQ(navbar, Golden("navbar.json", navbar));
  QList<TNavbarItem> navbarBack = NavbarList();
  navbarBack[0].Items[0].Actived = "True";
  EXPECT_EQ(TItemListJson::ReadNavbarItems(navbar), navbarBack);

  const QString dropdown = TItemListJson::WriteDropdownItems(DropdownList());
  EXPECT_EQ(dropdown, Golden("dropdown.json", dropdown));
  QList<TDropdownItem> dropdownBack = DropdownList();
  // "true" was written as false, so it reads back as "False"; Disabled "True" is unchanged.
  dropdownBack[3].Actived = "False";
  EXPECT_EQ(TItemListJson::ReadDropdownItems(dropdown), dropdownBack);

  const QString media = TItemListJson::WriteMediaSources(MediaList());
  EXPECT_EQ(media, Golden("media.json", media));
  // Source lists have no flags, so they must come back exactly as built.
  EXPECT_EQ(TItemListJson::ReadMediaSources(media), MediaList());

  const QString carousel = TItemListJson::WriteCarouselSources(CarouselList());
  EXPECT_EQ(carousel, Golden("carousel.json", carousel));
  EXPECT_EQ(TItemListJson::ReadCarouselSources(carousel), CarouselList());
}

namespace {

// Compact forms of what a reader loaded, for the quirk table.
QString Describe(const QList<TSourceItem> &rows) {
  // Fields are joined by '|' and rows by ';'; an empty list describes as "".
  QStringList parts;
  for (const auto &r : rows)
    parts << r.Url + "|" + r.Second;
  return parts.join(';');
}
QString Describe(const QList<TDropdownItem> &rows) {
  QStringList parts;
  for (const auto &r : rows)
    parts << QStringList{r.Classes, r.Text, r.Actived, r.Disabled}.join('|');
  return parts.join(';');
}
// Subitems are listed inside braces, separated by ','. Items show no flags, so an item without
// subitems reads as "A|c|i{}".
QString Describe(const QList<TNavbarItem> &items) {
  QStringList parts;
  for (const auto &i : items) {
    QStringList subs;
    for (const auto &s : i.Items)
      subs << QStringList{s.Text, s.Classes, s.Icon, s.Actived, s.Disabled}.join('|');
    parts << QStringList{i.Text, i.Classes, i.Icon}.join('|') + "{" + subs.join(',') + "}";
  }
  return parts.join(';');
}
QString Describe(const QList<TSidebarItem> &items) {
  QStringList parts;
  for (const auto &i : items) {
    QStringList subs;
    for (const auto &s : i.Items)
      subs << QStringList{s.Text, s.Kind, s.Classes, s.Icon, s.Actived, s.Disabled}.join('|');
    parts << QStringList{i.Text, i.Kind, i.Classes, i.Icon, i.Actived, i.Disabled}.join('|') + "{" +
                 subs.join(',') + "}";
  }
  return parts.join(';');
}

enum TFormat { Sidebar, Navbar, Dropdown, Media, Carousel };

QString ReadAndDescribe(TFormat format, const QString &json) {
  switch (format) {
  case Sidebar:
    return Describe(TItemListJson::ReadSidebarItems(json));
  case Navbar:
    return Describe(TItemListJson::ReadNavbarItems(json));
  case Dropdown:
    return Describe(TItemListJson::ReadDropdownItems(json));
  case Media:
    return Describe(TItemListJson::ReadMediaSources(json));
  case Carousel:
    return Describe(TItemListJson::ReadCarouselSources(json));
  }
  // Reached only for a value outside the enum.
  return {};
}

} // namespace

// Every member both two-level formats know, on an item and its subitem.
const char *const kBothLevels =
    R"([{"text":"A","kind":"info","class":"c","icon":"i","actived":true,"disabled":true,)"
    R"("items":[{"text":"s","kind":"k","class":"sc","icon":"si","actived":true,"disabled":false}]}])";

// Each row reads its text in one format and compares the compact description; "" means nothing was
// loaded. For media, a row is added when a type follows a url in the same object, so two type
// members give "a|1;a|2". A dropdown divider with no text reuses the earlier "A" and actived True.
// Member names match by their end in any case, e.g. "MediaURL" counts as url.
TEST(ItemListJson, ReaderQuirks) {
  const struct {
    const char *what;
    TFormat format;
    const char *json;
    const char *loaded;
  } cases[] = {
      {"media in written order", Media, R"([{"url":"a.mp4","type":"video/mp4"}])",
       "a.mp4|video/mp4"},
      {"media type before url", Media, R"([{"type":"video/mp4","url":"a.mp4"}])", ""},
      {"media without type", Media, R"([{"url":"a.mp4"},{"type":"t"}])", ""},
      {"names matched by their end, any case", Media, R"([{"MediaURL":"a","mimeTYPE":"t"}])",
       "a|t"},
      {"non-string values ignored", Media, R"([{"url":"a","type":5},{"url":"b","type":null}])", ""},
      {"members anywhere in the document", Media, R"({"list":{"url":"a","x":[{"type":"t"}]}})", ""},
      {"url kept inside one object", Media, R"([{"url":"a","type":"1","type":"2"}])", "a|1;a|2"},
      {"carousel caption", Carousel, R"([{"url":"a","caption":"c"},{"url":"b","type":"t"}])",
       "a|c"},
      {"dropdown header keeps a true flag", Dropdown,
       R"([{"class":"header","text":"H","actived":true,"disabled":false}])", "header|H|True|False"},
      {"dropdown text and actived carry over", Dropdown,
       R"([{"class":"item","text":"A","actived":true,"disabled":false},)"
       R"({"class":"divider","disabled":true}])",
       "item|A|True|False;divider|A|True|True"},
      {"dropdown without class", Dropdown, R"([{"text":"x","actived":true,"disabled":false}])", ""},
      {"dropdown flags must be Booleans", Dropdown,
       R"([{"class":"item","text":"a","actived":"true","disabled":false}])", "item|a|False|False"},
      {"sidebar: missing class carries over", Sidebar,
       R"([{"text":"A","kind":"info","class":"c1","icon":"","actived":false,"disabled":false},)"
       R"({"text":"B","kind":"dark","icon":"i","actived":true,"disabled":true}])",
       "A|info|c1||False|False{};B|dark|c1|i|True|True{}"},
      {"sidebar: subitems ahead of the first item are dropped", Sidebar,
       R"([{"text":"A","items":[{"text":"s","kind":"k","disabled":false}],"disabled":false}])",
       "A||||False|False{}"},
      {"sidebar: values before the text are not kept", Sidebar,
       R"([{"kind":"info","text":"A","disabled":true}])", "A||||False|True{}"},
      {"sidebar: empty text is not loaded", Sidebar,
       R"([{"text":"","kind":"info","actived":true,"disabled":true}])", ""},
      {"sidebar: subitem values carry over", Sidebar,
       R"([{"text":"A","disabled":false,"items":[{"text":"s1","kind":"k","class":"c",)"
       R"("icon":"i","actived":true,"disabled":false},{"text":"s2","disabled":true}]}])",
       "A||||False|False{s1|k|c|i|True|False,s2|k|c|i|True|True}"},
      {"navbar: empty text not loaded, its subitems go to the item before", Navbar,
       R"([{"text":"A","class":"","icon":"i","items":[]},)"
       R"({"text":"","class":"","icon":"","items":[{"text":"s","class":"",)"
       R"("icon":"","actived":false,"disabled":true}]}])",
       "A||i{s|||False|True}"},
      {"navbar: only \"items\" exactly opens the subitems", Navbar,
       R"([{"text":"A","class":"c","icon":"i","Items":[{"text":"B","icon":"j"}]}])",
       "A|c|i{};B|c|j{}"},
      {"navbar: Booleans ignored on items, class carries over", Navbar,
       R"([{"text":"A","class":"c","actived":true,"icon":"i"},{"text":"B","icon":"j"}])",
       "A|c|i{};B|c|j{}"},
      {"navbar: any array end leaves subitem mode", Navbar,
       R"([{"text":"A","class":"","icon":"i","items":[{"text":"s","x":[],"actived":true,)"
       R"("disabled":false}]}])",
       "A||i{}"},
      // One text, both two-level formats: what each reads of it.
      {"sidebar: kind read, the disabled flag adds the item", Sidebar, kBothLevels,
       "A|info|c|i|True|True{s|k|sc|si|True|False}"},
      {"navbar: kind ignored, the icon adds the item", Navbar, kBothLevels,
       "A|c|i{s|sc|si|True|False}"},
      {"sidebar: an item without an icon", Sidebar,
       R"([{"text":"A","class":"c","disabled":false}])", "A||c||False|False{}"},
      {"navbar: an item without an icon is not loaded", Navbar,
       R"([{"text":"A","class":"c","disabled":false}])", ""},
  };
  // The row's "what" text is printed with a failure, so the broken quirk is named.
  for (const auto &c : cases)
    EXPECT_EQ(ReadAndDescribe(c.format, QString::fromUtf8(c.json)), QString::fromUtf8(c.loaded))
        << c.what;
}

// Leading zeros, trailing commas, cut-off literals, bad escapes, a raw newline in a string,
// trailing content, single quotes and comments are all refused. Both the media and the sidebar
// reader must throw the same error type.
TEST(ItemListJson, MalformedTextsAreRefused) {
  const char *cases[] = {
      "[",        "[{]",      R"({"a" 1})", "[1,]",      R"({"a":1,})",
      "[] x",     "[][]",     R"(["abc)",   R"(["\x"])", R"(["\u12G4"])",
      "[01]",     "[1.]",     "[-]",        "[tru]",     "[nul]",
      "{1:2}",    "]",        "[\"a\nb\"]", "[1 2]",     R"({"a":1 "b":2})",
      "'single'", "// c\n[]",
  };
  for (const char *json : cases) {
    EXPECT_THROW(TItemListJson::ReadMediaSources(QString::fromUtf8(json)), EItemListJsonError)
        << json;
    EXPECT_THROW(TItemListJson::ReadSidebarItems(QString::fromUtf8(json)), EItemListJsonError)
        << json;
  }
  try {
    TItemListJson::ReadMediaSources(QStringLiteral("[\r\n  {\"url\": x}]"));
    FAIL();
  } catch (const EItemListJsonError &e) {
    EXPECT_TRUE(e.Message.contains("line 2")) << e.Message.toStdString();
    EXPECT_TRUE(e.Message.contains("'[0].url'")) << e.Message.toStdString();
  }
}

TEST(ItemListJson, NestingIsCapped) {
  // Exactly MaxDepth nested arrays are accepted, and one more is refused.
  const int cap = TItemListJson::MaxDepth;
  const QString atCap = QString(cap, '[') + QString(cap, ']');
  EXPECT_NO_THROW(TItemListJson::ReadSidebarItems(atCap));
  const QString deeper = QString(cap + 1, '[') + QString(cap + 1, ']');
  EXPECT_THROW(TItemListJson::ReadSidebarItems(deeper), EItemListJsonError);
  // Far beyond the cap: a clear error, not a stack overflow.
  QString huge;
  // 200000 repetitions nest 400000 levels and never close them. The expected message mentions
  // nesting, so the depth limit is reported before the text runs out.
  for (int i = 0; i < 200000; ++i)
    huge += QStringLiteral("{\"a\":[");
  try {
    TItemListJson::ReadNavbarItems(huge);
    FAIL();
  } catch (const EItemListJsonError &e) {
    EXPECT_TRUE(e.Message.contains("nesting")) << e.Message.toStdString();
  }
}

TEST(ItemListJson, TokenPaths) {
  // Paths join member names with '.' and put array positions in brackets. A name containing a dot,
  // like "c.d", is not escaped, so it reads "a[1].c.d". Tokens of the outermost object have an
  // empty path.
  TItemListTokenReader reader(QStringLiteral(R"({"a":[{"b":"x"},{"c.d":true}],"e":{"f":null}})"));
  QStringList seen;
  // Each token is recorded as its numeric kind and the path at that point. An opening or closing
  // token carries the path of its own container, and a value token carries the path of its member.
  while (reader.Read())
    seen << QString::number(int(reader.Token())) + ":" + reader.Path();
  EXPECT_EQ(seen.join(' '), "1: 5:a 3:a 1:a[0] 5:a[0].b 6:a[0].b 2:a[0] 1:a[1] 5:a[1].c.d "
                            "8:a[1].c.d 2:a[1] 4:a 5:e 1:e 5:e.f 9:e.f 2:e 2:");
}
