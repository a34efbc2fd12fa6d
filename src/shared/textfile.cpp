#include "shared/textfile.h"

#include "shared/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Mavorin::Shared {

QStringList SplitLines(const QString &text) {
  QStringList lines;
  const int n = text.size();
  int start = 0;
  for (int i = 0; i < n; ++i) {
    QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(text.mid(start, i - start));
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    lines.append(text.mid(start));
  return lines;
}

QString JoinLines(const QStringList &lines, const QString &lineEnd) {
  qsizetype total = 0;
  for (const QString &l : lines)
    total += l.size() + lineEnd.size();
  QString out;
  out.reserve(total);
  for (const QString &l : lines) {
    out.append(l);
    out.append(lineEnd);
  }
  return out;
}

QString NormalizeLineBreaks(const QString &text, const QString &lineEnd) {
  QString out;
  out.reserve(text.size() + text.size() / 16 + lineEnd.size());
  const QChar *p = text.constData();
  const qsizetype n = text.size();
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c != u'\r' && c != u'\n')
      continue;
    out.append(p + runStart, i - runStart);
    out.append(lineEnd);
    if (c == u'\r' && i + 1 < n && p[i + 1].unicode() == u'\n')
      ++i;
    runStart = i + 1;
  }
  if (runStart < n) {
    out.append(p + runStart, n - runStart);
    out.append(lineEnd);
  }
  return out;
}

QString DecodeText(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder dec(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    return dec(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder dec(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    return dec(bytes.mid(2));
  }
  return QString::fromUtf8(bytes);
}

QByteArray EncodeText(const QString &text, const TextWriteOptions &options) {
  QByteArray out;
  if (options.bom)
    out.append("\xEF\xBB\xBF", 3);
  if (options.splitLines)
    out.append(NormalizeLineBreaks(text, options.lineEnd).toUtf8());
  else
    out.append(text.toUtf8());
  return out;
}

QByteArray ReadFileBytes(const QString &path) {
  QFile f(path);
  if (!QFileInfo(path).isFile())
    throw EFileError(mvr::format("Cannot open file \"%s\". The system cannot find the file specified.",
                                 QDir::toNativeSeparators(path)));
  if (!f.open(QIODevice::ReadOnly))
    throw EFileError(mvr::format("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path),
                                 f.errorString()));
  return f.readAll();
}

QString ReadTextFile(const QString &path) { return DecodeText(ReadFileBytes(path)); }

namespace {

EFileError writeError(const QString &path, const QString &why) {
  return EFileError(
      mvr::format("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path), why));
}

void writeDurable(const QString &path, const QByteArray &bytes, bool ownerOnly) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    throw EFileError(mvr::format("Cannot create file \"%s\". %s", QDir::toNativeSeparators(path),
                                 f.errorString()));
  if (ownerOnly)
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (f.write(bytes) != bytes.size() || !f.commit())
    throw writeError(path, f.errorString());
}

void writeFast(const QString &path, const QByteArray &bytes, bool ownerOnly) {
  QFileInfo info(path);
  QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                     QStringLiteral(".XXXXXX"));
  if (!tmp.open())
    throw EFileError(mvr::format("Cannot create file \"%s\". %s", QDir::toNativeSeparators(path),
                                 tmp.errorString()));
  if (tmp.write(bytes) != bytes.size() || !tmp.flush())
    throw writeError(path, tmp.errorString());
  QFile::Permissions perms = ownerOnly ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                       : (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
  tmp.setPermissions(perms);
  tmp.close();
  // rename(2) replaces the target in one step: readers see the old or the new file, never half.
  if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    throw writeError(path, QString::fromLocal8Bit(strerror(errno)));
  tmp.setAutoRemove(false);
}

} // namespace

void WriteFileBytes(const QString &path, const QByteArray &bytes, bool ownerOnly, bool durable) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (durable)
    writeDurable(path, bytes, ownerOnly);
  else
    writeFast(path, bytes, ownerOnly);
  if (ownerOnly)
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void WriteTextFile(const QString &path, const QString &text, const TextWriteOptions &options) {
  WriteFileBytes(path, EncodeText(text, options), options.ownerOnly, options.durable);
}

} // namespace Mavorin::Shared
