// The marker replacements the stages run over the app's script (megabytes long): every
// occurrence, letter case ignored (ReplaceCIInPlace), and the first one, letter case counting
// (InsertAtMarkerInPlace), whatever the text around them holds.
#include "compiler/compilermodule.h"

#include <gtest/gtest.h>

using Mavorin::Shared::TCompilerModule;

namespace {

// Characters whose UTF-16 bytes, read one byte off, spell "//__": a byte search that took such a
// match would cut characters in half.
QString HalfCharDecoy() {
  return QString(QChar(0x2F41)) + QChar(0x2F00) + QChar(0x5F00) + QChar(0x5F00) + QChar(0x4100);
}

} // namespace

TEST(TextMarkers, ReplaceCIReplacesEveryOccurrenceWhateverItsCase) {
  const QString decoy = HalfCharDecoy();
  struct Case {
    const char *what;
    QString text, marker, replacement, expected;
  } cases[] = {
      {"two occurrences, mixed case", "a//__APP_X__b//__app_x__c", "//__APP_X__", "R", "aRbRc"},
      {"longer replacement", "//__Ab__|//__aB__", "//__AB__", "<long text>", "<long text>|<long text>"},
      {"empty replacement at both ends", "//__M__mid//__m__", "//__M__", "", "mid"},
      {"prefix without the rest", "//__ //__AP //__APP", "//__APP", "R", "//__ //__AP R"},
      {"overlapping prefixes", "///__X__", "//__X__", "R", "/R"},
      {"cut short at the end", "x//__AP", "//__APP", "R", "x//__AP"},
      {"not there", "nothing here", "//__APP__", "R", "nothing here"},
      {"half-character decoy", decoy + "//__A__", "//__a__", "R", decoy + "R"},
      {"marker starting with a letter", "Abc abc ABC", "abc", "x", "x x x"},
      {"non-ASCII letters fold", QString::fromUtf8("//_É_ //_é_"), QString::fromUtf8("//_é_"), "R",
       "R R"},
      {"the Kelvin sign folds to k", QString::fromUtf8("//__LIN\u212A__ //__link__"), "//__LINK__", "R",
       "R R"},
      {"marker longer than the text", "//__", "//__APP__", "R", "//__"},
      {"far into a long text", QString(5000, 'x') + "//__End__" + QString(3, 'y'), "//__END__", "R",
       QString(5000, 'x') + "Ryyy"},
      {"repeated characters before the marker", "____________A__", "__A__", "R", "__________R"},
  };
  for (const Case &c : cases) {
    // Qt's own replacement ignoring case is the reference.
    EXPECT_EQ(QString(c.text).replace(c.marker, c.replacement, Qt::CaseInsensitive), c.expected)
        << c.what << " (reference)";
    QString inPlace = c.text;
    TCompilerModule::ReplaceCIInPlace(inPlace, c.marker, c.replacement);
    EXPECT_EQ(inPlace, c.expected) << c.what << " (in place)";
  }
}

TEST(TextMarkers, InsertAtMarkerTakesTheFirstExactOccurrenceOnly) {
  const QString decoy = HalfCharDecoy();
  struct Case {
    const char *what;
    QString text, marker, expected;
  } cases[] = {
      {"first of two", "a//__V__b//__V__", "//__V__", "a<P>b//__V__"},
      {"other case is not the marker", "//__v__ //__V__", "//__V__", "//__v__ <P>"},
      {"half-character decoy", decoy + "//__V__", "//__V__", decoy + "<P>"},
      {"at the very end", "abc//__V__", "//__V__", "abc<P>"},
      {"missing", "abc", "//__V__", "abc"},
      {"the Kelvin sign is not a K", QString::fromUtf8("//__\u212A__//__K__"), "//__K__",
       QString::fromUtf8("//__\u212A__<P>")},
      {"at the very start of a long text", "//__V__" + QString(3000, 'v'), "//__V__",
       "<P>" + QString(3000, 'v')},
  };
  for (const Case &c : cases) {
    QString inPlace = c.text;
    TCompilerModule::InsertAtMarkerInPlace(inPlace, c.marker, "<P>");
    EXPECT_EQ(inPlace, c.expected) << c.what << " (in place)";
  }
}
