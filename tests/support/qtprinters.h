#pragma once
// How a failed expectation shows Qt's text types: as quoted UTF-8 text, not as a list of
// characters or bytes. Every test program gets this header first (tests/CMakeLists.txt), so
// gtest finds these printers for QString, QByteArray and the containers holding them.
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) {
  *os << '"' << text.toUtf8().constData() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os) {
  *os << '"' << std::string(bytes.constData(), size_t(bytes.size())) << '"';
}
