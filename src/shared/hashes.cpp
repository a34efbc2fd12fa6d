/*
 * Computes MD5, SHA-1 or SHA-2 digests of strings, files or Qt devices and returns them as
 * lower-case hex text. CalcStringHash turns the text into Windows-1252 bytes and wraps them in a
 * read-only buffer, and CalcFileHash opens the file; both pass the device to CalcStreamHash.
 * CalcStreamHash reads in blocks of KBBuffer kilobytes and fires the begin, progress, end, abort
 * and error callbacks. It shares the working and aborted flags with Abort, so a progress callback
 * can call Abort to stop the loop before the next read.
 */
#include "shared/hashes.h"
#include "shared/textfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace Mavorin::Shared {

namespace {

// Maps the enum to Qt's algorithm. haUnknow, or any other value, throws EUknowAlgorithmException.
QCryptographicHash::Algorithm qtAlgorithm(THashAlgorithm a) {
  switch (a) {
  case THashAlgorithm::haMD5: return QCryptographicHash::Md5;
  case THashAlgorithm::haSHA1: return QCryptographicHash::Sha1;
  case THashAlgorithm::haSHA256: return QCryptographicHash::Sha256;
  case THashAlgorithm::haSHA384: return QCryptographicHash::Sha384;
  case THashAlgorithm::haSHA512: return QCryptographicHash::Sha512;
  default: throw EUknowAlgorithmException();
  }
}

// Code points of Windows-1252 bytes 0x80..0x9F (0 = undefined).
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Each UTF-16 unit below 0x80 or in 0xA0..0xFF becomes the same byte. Other units are searched in
// the table of the 0x80..0x9F block, and a unit not found becomes '?'. For example, "a" gives
// 0x61, and U+0085 is not in the table, so it gives '?'.
QByteArray THashes::ToAnsiBytes(const QString &text) {
  QByteArray out;
  // The output has at most one byte per UTF-16 unit, so this reserve is enough.
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    char16_t u = text.at(i).unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char byte = '?';
    for (int k = 0; k < 32; ++k)
      if (kCp1252High[k] != 0 && kCp1252High[k] == u) {
        byte = static_cast<char>(0x80 + k);
        break;
      }
    // A high surrogate at the end, or one without a low surrogate after it, still gives just its
    // own '?'.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      ++i; // one character, one '?'
    out.append(byte);
  }
  return out;
}

// Uses a temporary object with no callbacks. Of the 64 hex digits, mid(11, 12) starts at
// zero-based index 11, which is the header's position 12.
QString THashes::IdSlice(const QString &text) {
  THashes h;
  return h.CalcStringHash(text, THashAlgorithm::haSHA256).mid(11, 12);
}

// The digest covers the ANSI bytes, not the Unicode text. Two texts that differ only in characters
// mapped to '?' therefore hash alike.
QString THashes::CalcStringHash(const QString &str, THashAlgorithm algorithm) {
  QByteArray bytes = ToAnsiBytes(str);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return CalcStreamHash(buffer, algorithm);
}

// A missing path or a folder returns an empty string without calling OnError. Only an open failure
// reports through OnError.
QString THashes::CalcFileHash(const QString &filePath, THashAlgorithm algorithm) {
  if (!QFileInfo(filePath).isFile())
    return QString();
  QFile f(filePath);
  if (!OpenRegularFile(f, QIODevice::ReadOnly)) {
    if (OnError)
      OnError(this);
    return QString();
  }
  return CalcStreamHash(f, algorithm);
}

// Reading starts at the device's current position and goes on until read returns 0, which yields
// the digest. A negative read calls OnError, ends the loop and returns an empty string.
QString THashes::CalcStreamHash(QIODevice &stream, THashAlgorithm algorithm) {
  aborted_ = false;
  working_ = true;
  QString result;
  QCryptographicHash::Algorithm alg;
  // working_ is already true here, so it is reset before rethrowing; otherwise Working() would
  // stay true after the exception.
  try {
    alg = qtAlgorithm(algorithm);
  } catch (...) {
    working_ = false;
    throw;
  }
  QCryptographicHash hash(alg);
  if (OnWorkBegin)
    OnWorkBegin(this, stream.size() - stream.pos());
  // With the default 10240 KB the block is 10 MiB, allocated once per call.
  std::vector<char> block(static_cast<size_t>(kbBuffer_) * 1024);
  qint64 total = 0;
  while (!aborted_) {
    qint64 n = stream.read(block.data(), static_cast<qint64>(block.size()));
    if (n < 0) {
      if (OnError)
        OnError(this);
      break;
    }
    if (n == 0) {
      result = QString::fromLatin1(hash.result().toHex());
      break;
    }
    hash.addData(QByteArrayView(block.data(), n));
    total += n;
    if (OnWork)
      OnWork(this, total);
  }
  // An aborted run returns an empty string and calls OnAbort, never OnWorkEnd.
  if (aborted_) {
    result.clear();
    if (OnAbort)
      OnAbort(this);
  }
  working_ = false;
  if (!aborted_ && OnWorkEnd)
    OnWorkEnd(this);
  return result;
}

// Only sets flags. A running CalcStreamHash sees aborted_ at its next loop test, while Working()
// reads false at once.
void THashes::Abort() {
  aborted_ = true;
  working_ = false;
}

} // namespace Mavorin::Shared
