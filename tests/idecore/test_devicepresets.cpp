// The device size table of the preview panel, the sizes typed into it and the zoom steps.
#include "idecore/devicepresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace Mavorin::IdeCore;

TEST(DevicePresets, TableOrderSizesAndNames) {
  const auto table = ScreenSizes();
  // Rows 0, 29 and 57 are pinned by name and size, so a reordered, added or removed row shows
  // here.
  ASSERT_EQ(table.size(), 58u);
  EXPECT_STREQ(table[0].Name, "iPhone 12");
  EXPECT_STREQ(table[0].Size, "390x844");
  EXPECT_STREQ(table[29].Name, "iPad Pro (4th gen 12.9\")"); // the inch mark is in the name
  EXPECT_STREQ(table[29].Size, "1024x1366");
  EXPECT_STREQ(table[57].Name, "iPod touch 1st gen");
  EXPECT_STREQ(table[57].Size, "320x568");

  // Fourteen distinct sizes in this order; the first one is the size of the table's first row.
  EXPECT_EQ(DistinctScreenSizes(),
            QStringList({"390x844", "360x780", "428x926", "375x667", "414x896", "375x812",
                         "414x736", "320x568", "320x480", "1024x1366", "834x1194", "810x1080",
                         "768x1024", "834x1112"}));
  QStringList names = ScreenNames();
  ASSERT_EQ(names.size(), 58);
  // removeDuplicates returns how many names it removed, so 0 means every name is unique and a
  // lookup by name has only one answer.
  EXPECT_EQ(names.removeDuplicates(), 0);
  for (const auto &entry : table) {
    int width = 0, height = 0;
    // A result of 2 means both numbers of the WxH text were read.
    ASSERT_EQ(std::sscanf(entry.Size, "%dx%d", &width, &height), 2) << entry.Name;
    EXPECT_GT(width, 100);
    EXPECT_GT(height, width) << entry.Name; // every preset is in portrait
  }
}

TEST(DevicePresets, LookUpByExactName) {
  EXPECT_EQ(ScreenSizeOfName("iPhone 12"), "390x844");
  // Different names can share one size: iPhone 12 and iPhone 12 Pro both give 390x844.
  EXPECT_EQ(ScreenSizeOfName("iPhone 12 Pro"), "390x844");
  EXPECT_EQ(ScreenSizeOfName("iPad Pro (2nd gen 10.5\")"), "834x1112");
  // Lookup is exact: an unknown name, other letter case or a trailing blank each give an empty
  // string.
  EXPECT_EQ(ScreenSizeOfName("Custom size"), QString());
  EXPECT_EQ(ScreenSizeOfName("iphone 12"), QString());
  EXPECT_EQ(ScreenSizeOfName("iPhone 12 "), QString());
}

TEST(DevicePresets, ZoomStepsStayOnTwoDecimalsWithinLimits) {
  double zoom = 1.0;
  // Two steps of 0.1 from 1.0 must give exactly 1.2, which plain repeated additions of doubles
  // miss, so each step rounds to two decimals.
  zoom = SteppedZoomFactor(zoom, 0.1);
  zoom = SteppedZoomFactor(zoom, 0.1);
  EXPECT_EQ(zoom, 1.2); // exactly: no drift from repeated additions
  for (int i = 0; i < 8; ++i)
    zoom = SteppedZoomFactor(zoom, 0.1);
  EXPECT_EQ(zoom, 2.0);
  for (int i = 0; i < 100; ++i)
    zoom = SteppedZoomFactor(zoom, 0.1);
  // Steps stop at 5.0 going up and at 0.25 going down; a step up from 0.25 gives 0.35, so values
  // are not snapped to a grid of 0.1.
  EXPECT_EQ(zoom, 5.0);
  for (int i = 0; i < 100; ++i)
    zoom = SteppedZoomFactor(zoom, -0.1);
  EXPECT_EQ(zoom, 0.25);
  EXPECT_EQ(SteppedZoomFactor(0.25, 0.1), 0.35);

  // Sanitizing rounds to two decimals and clamps into 0.25 to 5.0, while NaN and infinity fall
  // back to 1.0 rather than to a limit.
  EXPECT_EQ(SanitizedZoomFactor(1.23456), 1.23);
  EXPECT_EQ(SanitizedZoomFactor(0.0), 0.25);
  EXPECT_EQ(SanitizedZoomFactor(40.0), 5.0);
  EXPECT_EQ(SanitizedZoomFactor(std::nan("")), 1.0);
  EXPECT_EQ(SanitizedZoomFactor(INFINITY), 1.0);
}

TEST(DevicePresets, TypedPreviewSizes) {
  const struct {
    const char *Text;
    QSize Size; // invalid: refused
  } cases[] = {
      {"700x250", {700, 250}},
      {" 430 x 932\t", {430, 932}},
      {"120x4096", {120, 4096}}, // the limits themselves
      {"119x500", {}},
      {"500x4097", {}},
      {"0x0", {}},
      {"-5x300", {}},
      {"300x-5", {}},
      {"99999x99999", {}},
      {"99999999999x300", {}}, // beyond an int
      {"700X250", {}},         // only a lower-case x joins the numbers
      {"700x250x3", {}},
      {"size 700x250 px", {}},
      {"7.5x300", {}},
      {"abc", {}},
      {"", {}},
  };
  // Each side must lie between 120 and 4096 inclusive, written as plain digits joined by one
  // lower-case x; blanks around the numbers are allowed.
  for (const auto &c : cases) {
    const std::optional<QSize> size = PreviewSizeOfText(QString::fromUtf8(c.Text));
    EXPECT_EQ(size.has_value(), c.Size.isValid()) << c.Text;
    if (size && c.Size.isValid()) {
      EXPECT_EQ(*size, c.Size) << c.Text;
    }
  }
  // HeldPreviewSize clamps each side into 120 to 4096: 99999 becomes 4096 and -5 becomes 120, and
  // a size already inside stays as it is.
  EXPECT_EQ(HeldPreviewSize(QSize(99999, -5)), QSize(4096, 120));
  EXPECT_EQ(HeldPreviewSize(QSize(360, 640)), QSize(360, 640));
}
