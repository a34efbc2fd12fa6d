// Digests and the plug-in ID slice.
#include "shared/hashes.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Shared;

TEST(Hashes, DigestsAndIdSlices) {
  THashes h;
  EXPECT_EQ(h.CalcStringHash("", THashAlgorithm::haSHA256),
            QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ(h.CalcStringHash("AcmeGauge", THashAlgorithm::haSHA256),
            QStringLiteral("6a39e2f6f9ad09359bb6a346e2b03ea1ecfbfb409b65610337848d837a2751d5"));
  // IdSlice gives twelve hex characters from inside the SHA-256 digest: for AcmeGauge they are the
  // characters starting at offset 11 of the digest expected just above.
  EXPECT_EQ(THashes::IdSlice("AcmeGauge"), QStringLiteral("d09359bb6a34"));
  EXPECT_EQ(THashes::IdSlice(QString::fromUtf8("CaféWidget")), QStringLiteral("fdfbe61aab3c"));
  // Lengths are two hex digits per digest byte: 16 bytes for MD5, 20 for SHA-1, 48 for SHA-384 and
  // 64 for SHA-512.
  EXPECT_EQ(h.CalcStringHash("abc", THashAlgorithm::haMD5).size(), 32);
  EXPECT_EQ(h.CalcStringHash("abc", THashAlgorithm::haSHA1).size(), 40);
  EXPECT_EQ(h.CalcStringHash("abc", THashAlgorithm::haSHA384).size(), 96);
  EXPECT_EQ(h.CalcStringHash("abc", THashAlgorithm::haSHA512).size(), 128);
  EXPECT_THROW(h.CalcStringHash("abc", THashAlgorithm::haUnknow), EUknowAlgorithmException);
  // characters outside the code page become '?', so these collide
  EXPECT_EQ(THashes::ToAnsiBytes(QString::fromUtf8("a€✓")), QByteArray("a\x80?"));
  // The string hash works on those code-page bytes, so both inputs hash as x followed by '?' and
  // the digests match.
  EXPECT_EQ(h.CalcStringHash(QString::fromUtf8("x✓"), THashAlgorithm::haSHA256),
            h.CalcStringHash(QString::fromUtf8("x☃"), THashAlgorithm::haSHA256));
}

TEST(Hashes, BlocksProgressAndAbort) {
  Mavorin::Test::TempDir d;
  // 1025 bytes read with a 1 KB buffer make one full block and one single-byte block, hence two
  // OnWork calls and one OnWorkEnd.
  Mavorin::Test::WriteBytes(d.File("f.bin"), QByteArray(1024 + 1, 'x'));
  THashes h;
  h.SetKBBuffer(1);
  int works = 0, ends = 0, aborts = 0;
  h.OnWork = [&](THashes *, qint64) { ++works; };
  h.OnWorkEnd = [&](THashes *) { ++ends; };
  h.OnAbort = [&](THashes *) { ++aborts; };
  EXPECT_EQ(h.CalcFileHash(d.File("f.bin"), THashAlgorithm::haSHA256).size(), 64);
  EXPECT_EQ(works, 2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(h.CalcFileHash(d.File("missing"), THashAlgorithm::haSHA256), QString());

  works = ends = 0;
  // Aborting from the first progress event gives an empty result, fires OnAbort instead of
  // OnWorkEnd and leaves Working false.
  h.OnWork = [&](THashes *s, qint64) { ++works; s->Abort(); };
  EXPECT_EQ(h.CalcFileHash(d.File("f.bin"), THashAlgorithm::haSHA256), QString());
  EXPECT_EQ(aborts, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(h.Working());
  h.SetKBBuffer(-5);
  EXPECT_EQ(h.KBBuffer(), 10240);
}
