// The new-release check's logic: the release date of the server's version text against the
// build date, the server addresses the check may use, and the history's RTF as plain text.
#include "idecore/releasecheck.h"
#include "idecore/rtfreader.h"
#include "shared/programinfo.h"

#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;

TEST(ReleaseCheck, VersionTexts) {
  const QDate build = Mavorin::Shared::ProgramBuildDate();
  // The expected Newer flags depend on this build date: "(6/1/2021)" is read month first as 1 June
  // 2021, after 10 May 2021, so newer; "(5/10/2021)" is the build day itself and is not newer, so
  // only strictly later dates count.
  ASSERT_EQ(build, QDate(2021, 5, 10));
  const struct {
    const char *Text;
    TReleaseDate::TKind Kind;
    bool Newer;
  } cases[] = {
      {"Quenlix Mavorin 2021.50 (6/1/2021)", TReleaseDate::Date, true},
      {"  Release (5/10/2021)  ", TReleaseDate::Date, false}, // the same day
      {"(10/5/2021)", TReleaseDate::Date, true},             // 5 October
      {"(5/9/2021)", TReleaseDate::Date, false},
      {"Release (2021-06-01)", TReleaseDate::NoDate, false},  // one part
      {"Release 6/1/2022", TReleaseDate::NoDate, false},      // no parenthesis
      {"(1/2/3/2022)", TReleaseDate::NoDate, false},          // four parts
      {"", TReleaseDate::NoDate, false},
      {"(6/x/2021)", TReleaseDate::Invalid, false},
      {"(2/30/2021)", TReleaseDate::Invalid, false},          // no 30 February
      {"(13/1/2021)", TReleaseDate::Invalid, false},
      {"a (6/1/2021) b (1/1/2000)", TReleaseDate::NoDate, false}, // all after the first "("
      {"(6/1/2021 final)", TReleaseDate::Invalid, false},
      {"(6/ 2 /2021))", TReleaseDate::Date, true},
  };
  for (const auto &c : cases) {
    // Each failure is labelled with the version text that produced it.
    SCOPED_TRACE(c.Text);
    const TReleaseDate date = ParseReleaseDate(QString::fromUtf8(c.Text));
    EXPECT_EQ(date.Kind, c.Kind);
    // Across these cases, NoDate and Invalid results never count as a new release.
    EXPECT_EQ(IsNewRelease(date, build), c.Newer);
    // An error message is expected exactly when the kind is Invalid; a missing date carries no
    // error.
    EXPECT_EQ(date.Error.isEmpty(), c.Kind != TReleaseDate::Invalid);
  }
}

TEST(ReleaseCheck, ServerAddressesAreHttpsOrLoopback) {
  // The previous value is saved so later tests see the environment unchanged; a null result means
  // the variable was unset.
  const QByteArray old = qgetenv(kUpdateServerVariable);
  const struct {
    const char *Base; // empty: the built-in server
    const char *Url;  // empty: refused
  } cases[] = {
      {"", "https://www.quenlix.com/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/Version.txt"},
      {"http://127.0.0.1:8123", "http://127.0.0.1:8123/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/Version.txt"},
      {"http://localhost:9/base/", "http://localhost:9/base/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/Version.txt"},
      {"https://mirror.example", "https://mirror.example/Zorvat/Sites/Main/Views/Data/Quenlix/Mavorin/Version.txt"},
      {"http://example.com", ""},
      {"ftp://127.0.0.1", ""},
      {"file:///etc", ""},
      {"not a url", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Base);
    // An empty base unsets the variable so that the built-in server is used.
    if (*c.Base)
      qputenv(kUpdateServerVariable, c.Base);
    else
      qunsetenv(kUpdateServerVariable);
    // Plain http is accepted only for loopback hosts, https for any host, and the path is joined
    // without doubling a trailing slash; a refused base gives an empty URL.
    EXPECT_EQ(UpdateServerUrl(kVersionTextPath).toString(), QString(c.Url));
  }
  // Restoring distinguishes unset from set-to-empty, which isNull tells apart.
  if (old.isNull())
    qunsetenv(kUpdateServerVariable);
  else
    qputenv(kUpdateServerVariable, old);
}

TEST(ReleaseCheck, RtfAsPlainText) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}"
      "{\\colortbl ;\\red0\\green0\\blue0;}{\\*\\generator Msftedit;}\\viewkind4\\uc1\\pard"
      "\\f0\\fs20 Release 2021.50\\par\r\n\\b New:\\b0\\tab Caf\\'e9 \\{x\\} \\\\ "
      "\\u8364?uro\\line end{\\*\\unknown hidden}\\par\r\n}";
  EXPECT_EQ(RtfToPlainText(rtf), QString::fromUtf8("Release 2021.50\nNew:\tCafé {x} \\ €uro\nend\n"));
  EXPECT_EQ(RtfToPlainText(""), "");
  // Truncated input keeps the text read so far and drops the dangling escape.
  EXPECT_EQ(RtfToPlainText("{\\rtf1 unclosed \\'"), "unclosed ");
}
