/*
 * Expands a format string by copying it character by character. Each %-specifier takes the next
 * argument in order. pad applies the width, and withMinDigits renders numbers with the precision
 * as the minimum digit count.
 */
#include "shared/format.h"

namespace mvr {

namespace {

// Never truncates: when the width is at most the text's length, the text comes back unchanged.
QString pad(const QString &s, int width, bool left, QChar fill = QLatin1Char(' ')) {
  if (width <= s.size())
    return s;
  QString padding(width - s.size(), fill);
  return left ? s + padding : padding + s;
}

// Zero padding goes between the sign and the digits, so (-5, base 10, minDigits 3) gives "-005".
QString withMinDigits(long long value, int base, bool upper, int minDigits, bool isUnsigned) {
  bool negative = !isUnsigned && value < 0;
  // Negating in unsigned arithmetic gives the magnitude even for the most negative long long.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // A negative value shown in hexadecimal uses its low 32 bits, with no sign: -1 gives FFFFFFFF.
  if (base == 16 && !isUnsigned && value < 0)
    magnitude = static_cast<unsigned long long>(value) & 0xFFFFFFFFULL; // 32-bit, as the originals
  QString digits = QString::number(magnitude, base);
  if (upper)
    digits = digits.toUpper();
  if (minDigits > digits.size())
    digits = QString(minDigits - digits.size(), QLatin1Char('0')) + digits;
  if (negative && base == 10)
    digits.prepend(QLatin1Char('-'));
  return digits;
}

} // namespace

QString formatList(const QString &fmt, std::initializer_list<FormatArg> args) {
  QString out;
  out.reserve(fmt.size() + 16 * static_cast<int>(args.size()));
  auto next = args.begin();
  const int n = fmt.size();
  for (int i = 0; i < n; ++i) {
    QChar c = fmt.at(i);
    // A lone % at the end of the string is copied as it stands.
    if (c != QLatin1Char('%') || i + 1 >= n) {
      out.append(c);
      continue;
    }
    if (fmt.at(i + 1) == QLatin1Char('%')) {
      out.append(QLatin1Char('%'));
      ++i;
      continue;
    }
    // %[-][width][.prec]type
    int j = i + 1;
    bool left = false;
    if (j < n && fmt.at(j) == QLatin1Char('-')) {
      left = true;
      ++j;
    }
    int width = 0;
    while (j < n && fmt.at(j).isDigit())
      width = width * 10 + fmt.at(j++).digitValue();
    int prec = -1;
    if (j < n && fmt.at(j) == QLatin1Char('.')) {
      ++j;
      prec = 0;
      while (j < n && fmt.at(j).isDigit())
        prec = prec * 10 + fmt.at(j++).digitValue();
    }
    // If the string ends inside a specifier, for example "%5", the rest is copied literally.
    if (j >= n) {
      out.append(fmt.mid(i));
      break;
    }
    QChar type = fmt.at(j).toLower();
    if (type != QLatin1Char('s') && type != QLatin1Char('d') && type != QLatin1Char('u') &&
        type != QLatin1Char('x')) {
      out.append(fmt.mid(i, j - i + 1)); // not a specifier we know: keep it as written
      i = j;
      continue;
    }
    if (next == args.end()) {
      out.append(fmt.mid(i, j - i + 1)); // missing argument: keep the specifier visible
      i = j;
      continue;
    }
    // Only recognised specifiers consume an argument, so an unknown one leaves it for the next
    // specifier.
    const FormatArg &arg = *next++;
    QString piece;
    if (type == QLatin1Char('s')) {
      piece = arg.Text();
      // "%.3s" with the argument "abcdef" gives "abc".
      if (prec >= 0 && piece.size() > prec)
        piece.truncate(prec);
    } else if (arg.IsNumber()) {
      int base = type == QLatin1Char('x') ? 16 : 10;
      piece = withMinDigits(arg.Number(), base, true, prec, type == QLatin1Char('u'));
    } else {
      // A text argument given to %d, %u or %x is inserted as its own text; the width still
      // applies, the precision does not.
      piece = arg.Text();
    }
    out.append(pad(piece, width, left));
    i = j;
  }
  return out;
}

} // namespace mvr
