#pragma once
// Message formatting with the %-specifiers the system's texts use (a Delphi Format subset):
//   %s  text           %d  signed integer     %u  unsigned integer
//   %x  hexadecimal (upper-case digits, as Delphi's Format)          %%  a percent sign
// with optional "-" (left-align), width and ".precision" (minimum digits for numbers,
// maximum characters for %s), e.g. "%.2x", "%5d", "%-10s". Arguments are substituted once,
// left to right: a value that itself holds "%s" or "%1" is never expanded again.
#include <QString>
#include <initializer_list>
#include <string>

namespace mvr {

class FormatArg {
public:
  FormatArg(const QString &s) : text_(s) {}
  FormatArg(const char *s) : text_(QString::fromUtf8(s)) {}
  FormatArg(const std::string &s) : text_(QString::fromStdString(s)) {}
  FormatArg(QChar c) : text_(c) {}
  FormatArg(int v) : isNumber_(true), number_(v) {}
  FormatArg(unsigned v) : isNumber_(true), number_(v) {}
  FormatArg(long v) : isNumber_(true), number_(v) {}
  FormatArg(unsigned long v) : isNumber_(true), number_(static_cast<long long>(v)) {}
  FormatArg(long long v) : isNumber_(true), number_(v) {}
  FormatArg(unsigned long long v) : isNumber_(true), number_(static_cast<long long>(v)) {}

  bool IsNumber() const { return isNumber_; }
  long long Number() const { return number_; }
  QString Text() const { return isNumber_ ? QString::number(number_) : text_; }

private:
  QString text_;
  bool isNumber_ = false;
  long long number_ = 0;
};

QString formatList(const QString &fmt, std::initializer_list<FormatArg> args);

template <typename... Args> QString format(const QString &fmt, const Args &...args) {
  return formatList(fmt, {FormatArg(args)...});
}

} // namespace mvr
