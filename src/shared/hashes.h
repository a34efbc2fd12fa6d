#pragma once
// Digests of a string, a file or a stream as lower-case hexadecimal text, read in large blocks
// with progress events and an abort flag.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <stdexcept>

namespace Mavorin::Shared {

enum class THashAlgorithm { haMD5, haSHA1, haSHA256, haSHA384, haSHA512, haUnknow };

class EUknowAlgorithmException : public std::runtime_error {
public:
  EUknowAlgorithmException() : std::runtime_error("Unknow algorithm") {}
};

class THashes {
public:
  std::function<void(THashes *sender, qint64 maxProgress)> OnWorkBegin;
  std::function<void(THashes *sender, qint64 progress)> OnWork;
  std::function<void(THashes *sender)> OnWorkEnd;
  std::function<void(THashes *sender)> OnAbort;
  std::function<void(THashes *sender)> OnError;

  bool Working() const { return working_; }
  int KBBuffer() const { return kbBuffer_; }
  void SetKBBuffer(int kb) { kbBuffer_ = kb > 0 ? kb : 10240; }

  // The text's bytes in the ANSI code page (Windows-1252, '?' for what it cannot hold).
  QString CalcStringHash(const QString &str, THashAlgorithm algorithm);
  // Empty text when the file does not exist.
  QString CalcFileHash(const QString &filePath, THashAlgorithm algorithm);
  // From the device's current position to its end.
  QString CalcStreamHash(QIODevice &stream, THashAlgorithm algorithm);
  void Abort();

  // Windows-1252 bytes of a text; characters it cannot hold become '?'.
  static QByteArray ToAnsiBytes(const QString &text);
  // The 12 characters at positions 12 to 23 (from 1) of the SHA-256 of the text's ANSI bytes:
  // the plug-in and component ID slice.
  static QString IdSlice(const QString &text);

private:
  bool working_ = false;
  bool aborted_ = false;
  int kbBuffer_ = 10240;
};

} // namespace Mavorin::Shared
