// A failed comparison of Qt strings shows the text itself.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

TEST(TestPrinters, QtStringsPrintAsQuotedText) {
  EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("Grüße")), "\"Grüße\"");
  EXPECT_EQ(::testing::PrintToString(QByteArray("a\0b", 3)), std::string("\"a\0b\"", 5));
  EXPECT_EQ(::testing::PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }");
}
