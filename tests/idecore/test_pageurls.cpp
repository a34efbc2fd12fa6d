// The page scheme: which files the program's pages may read, and how their addresses are made.
#include "idecore/helptopics.h"
#include "idecore/pageurls.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

// A program folder with help, welcome and about pages, one plug-in with help, and secrets next
// to them that no page address may reach.
struct PageFolders : ::testing::Test {
  TempDir dir;
  // The folders every case resolves against. SetUp fills Help, Welcome and About, plus one plug-in
  // help folder keyed by the id that plugin-help addresses carry.
  TPageFolders folders;

  void SetUp() override {
    // Each file holds one byte, since only its existence matters. The files secret.txt and
    // plugin.xml lie outside every mapped folder, so the cases that reach them show whether an
    // escape is refused.
    for (const char *file : {"Help/en-US/index.html", "Help/en-US/sub/topic one.html",
                             "Welcome/en-US/index.html", "About/en-US/index.html",
                             "plugins/acme/widgets/help/en-US/index.html", "secret.txt",
                             "plugins/acme/widgets/plugin.xml"})
      WriteBytes(dir.File(file), "x");
    folders.Help = dir.File("Help/");
    folders.Welcome = dir.File("Welcome/");
    folders.About = dir.File("About/");
    folders.PluginHelp.insert("0123456789ab", dir.File("plugins/acme/widgets/help/"));
  }

  // canonicalFilePath resolves links and dot segments, and gives an empty string for a file that
  // does not exist. So the expected path of a missing page is empty, like a refusal.
  QString real(const QString &relative) const {
    return QFileInfo(dir.File(relative)).canonicalFilePath();
  }
};

} // namespace

TEST(PageUrls, SafeRelativePaths) {
  // Dots inside a name ("c..d") and non-ASCII letters are accepted. Only whole dot segments are
  // expected to be refused.
  for (const char *ok : {"index.html", "sub/topic one.html", "a.b/c..d.html", "ñandú.html"})
    EXPECT_TRUE(IsSafeRelativePath(ok)) << ok;
  // Refused are an empty path, absolute or drive paths, dot segments, empty segments (a trailing
  // slash too), backslashes, query and fragment marks, percent signs and control characters.
  for (const char *bad : {"", "/etc/passwd", "../secret.txt", "sub/../../x", "./index.html",
                          "sub//x", "sub/", "C:/x", "a\\b", "x?y", "x#y", "%2e%2e/x", "a\tb"})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
}

TEST_F(PageFolders, AddressesMapOnlyToTheirOwnFolders) {
  struct Case {
    const char *url;
    // ResolvePageFile returns an empty string for every refusal, so comparing strings covers both
    // kinds of case.
    QString file; // empty: refused
  } cases[] = {
      {"mavorin://help/en-US/index.html", real("Help/en-US/index.html")},
      {"mavorin://help/en-US/sub/topic%20one.html", real("Help/en-US/sub/topic one.html")},
      {"mavorin://welcome/en-US/index.html", real("Welcome/en-US/index.html")},
      {"mavorin://about/en-US/index.html", real("About/en-US/index.html")},
      {"mavorin://plugin-help/0123456789ab/en-US/index.html",
       real("plugins/acme/widgets/help/en-US/index.html")},
      {"mavorin://help/en-US/missing.html", {}},
      {"mavorin://help/../secret.txt", {}},
      {"mavorin://help/en-US/%2e%2e/%2e%2e/secret.txt", {}},
      {"mavorin://help/en-US/..%2f..%2fsecret.txt", {}},
      {"mavorin://plugin-help/0123456789ab/../plugin.xml", {}},
      {"mavorin://plugin-help/0123456789ab/%2e%2e/plugin.xml", {}},
      {"mavorin://plugin-help/ffffffffffff/en-US/index.html", {}},
      {"mavorin://plugin-help/en-US/index.html", {}},
      {"mavorin://other/en-US/index.html", {}},
      {"mavorin://user@help/en-US/index.html", {}},
      {"mavorin://help:81/en-US/index.html", {}},
      {"file:///etc/passwd", {}},
      {"https://help/en-US/index.html", {}},
      {"mavorin://help/en-US/", {}},
  };
  // The resolver gets the parsed QUrl, not the raw text, so "%20" in the second case must still
  // lead to the file whose name has a space.
  for (const Case &c : cases)
    EXPECT_EQ(ResolvePageFile(QUrl(QString::fromUtf8(c.url)), folders), c.file) << c.url;
}

TEST_F(PageFolders, LinksOutOfAFolderAreRefused) {
  // Both links point out of their folder at files that exist, so only a check made after links are
  // resolved can refuse them.
  ASSERT_TRUE(QFile::link(dir.File("secret.txt"), dir.File("Help/en-US/link.html")));
  ASSERT_TRUE(QFile::link(dir.File("Help"), dir.File("plugins/acme/widgets/help/en-US/up")));
  EXPECT_TRUE(ResolvePageFile(QUrl("mavorin://help/en-US/link.html"), folders).isEmpty());
  // The address lies inside the plug-in folder as text, but the "up" link leads into Help. The
  // real file is a page, just not one of this folder.
  EXPECT_TRUE(ResolvePageFile(QUrl("mavorin://plugin-help/0123456789ab/en-US/up/en-US/index.html"),
                              folders)
                  .isEmpty());
}

TEST_F(PageFolders, FileAddressesRoundTrip) {
  for (const char *file : {"Help/en-US/index.html", "Help/en-US/sub/topic one.html",
                           "Welcome/en-US/index.html", "About/en-US/index.html",
                           "plugins/acme/widgets/help/en-US/index.html"}) {
    // Each file inside a folder must get an address that resolves back to the canonical path of
    // the same file.
    const QUrl url = PageUrlOfFile(dir.File(file), folders);
    ASSERT_FALSE(url.isEmpty()) << file;
    EXPECT_EQ(url.scheme(), "mavorin");
    EXPECT_EQ(ResolvePageFile(url, folders), real(file)) << url.toString().toStdString();
  }
  // The default toString decodes escapes for display, so the space shows plainly here. The plug-in
  // case uses FullyEncoded to compare the exact encoded form.
  EXPECT_EQ(PageUrlOfFile(dir.File("Help/en-US/sub/topic one.html"), folders).toString(),
            "mavorin://help/en-US/sub/topic one.html");
  EXPECT_EQ(PageUrlOfFile(dir.File("plugins/acme/widgets/help/en-US/index.html"), folders)
                .toString(QUrl::FullyEncoded),
            "mavorin://plugin-help/0123456789ab/en-US/index.html");
  // Files outside every folder have no address.
  EXPECT_TRUE(PageUrlOfFile(dir.File("secret.txt"), folders).isEmpty());
  EXPECT_TRUE(PageUrlOfFile(dir.File("plugins/acme/widgets/plugin.xml"), folders).isEmpty());
  // The ".." segments lead out of Help, so the path must be judged after they are resolved, not by
  // how it begins.
  EXPECT_TRUE(PageUrlOfFile(dir.File("Help/en-US/../../secret.txt"), folders).isEmpty());
  // "Helpful" starts with the letters of "Help" but is a sibling folder, so it gets no address.
  EXPECT_TRUE(PageUrlOfFile(dir.File("Helpful/x.html"), folders).isEmpty());
}

TEST(PageUrls, PanelsOwnOnlyTheirPages) {
  struct Case {
    // Help owns help and plugin-help pages. Welcome and About own only their own pages, and
    // WebBrowser owns none. A different scheme or a user part takes ownership away.
    TBridgeHost host;
    const char *url;
    bool owned;
  } cases[] = {
      {TBridgeHost::Help, "mavorin://help/en-US/index.html", true},
      {TBridgeHost::Help, "mavorin://plugin-help/0123456789ab/en-US/index.html", true},
      {TBridgeHost::Help, "mavorin://welcome/en-US/index.html", false},
      {TBridgeHost::Welcome, "mavorin://welcome/en-US/index.html", true},
      {TBridgeHost::Welcome, "mavorin://plugin-help/0123456789ab/en-US/index.html", false},
      {TBridgeHost::About, "mavorin://about/en-US/index.html", true},
      {TBridgeHost::About, "https://about/en-US/index.html", false},
      {TBridgeHost::About, "mavorin://x@about/en-US/index.html", false},
      {TBridgeHost::WebBrowser, "mavorin://help/en-US/index.html", false},
      {TBridgeHost::Help, "file:///tmp/help/index.html", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PanelOwnsPage(c.host, QUrl(c.url)), c.owned) << c.url;
}

// Every topic and anchor the IDE opens ships in the en-US help, in the sources and in the
// program folder of the build.
TEST(HelpTopics, EveryTopicAndAnchorShips) {
  // With an empty list, the loops below would pass without checking anything.
  ASSERT_FALSE(HelpTopics().empty());
  // Both the sources and the build's program folder are read, so a page missing from either one
  // fails.
  for (const QString &root : {Mavorin::Test::SourceDir() + "resources/Help/en-US/",
                              Mavorin::Test::BinDir() + "Help/en-US/"}) {
    for (const THelpTopic &topic : HelpTopics()) {
      const QString name = QString::fromUtf8(topic.Topic);
      EXPECT_TRUE(IsSafeRelativePath(name)) << topic.Topic;
      const QByteArray page = Mavorin::Test::ReadBytes(root + name);
      ASSERT_FALSE(page.isEmpty()) << (root + name).toStdString();
      const QString anchor = QString::fromUtf8(topic.Anchor);
      if (anchor.isEmpty())
        continue;
      // The pattern matches id="anchor" after whitespace. Escaping keeps the anchor's characters
      // literal, and the leading \s keeps an attribute such as data-id= from matching.
      const QRegularExpression id(QStringLiteral(R"(\sid="%1")").arg(QRegularExpression::escape(anchor)));
      EXPECT_TRUE(id.match(QString::fromUtf8(page)).hasMatch())
          << topic.Topic << "#" << topic.Anchor;
    }
  }
}
