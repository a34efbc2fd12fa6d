#include "idecore/previewpaths.h"

#include "shared/textfile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace Mavorin::IdeCore {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The canonical form of a folder with one trailing '/', or empty when it does not exist.
QString CanonicalFolder(const QString &folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty())
    return QString();
  return canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
}

} // namespace

bool PercentDecodePath(const QByteArray &raw, QByteArray &decoded) {
  decoded.clear();
  decoded.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const char c = raw.at(i);
    if (c != '%') {
      decoded.append(c);
      continue;
    }
    if (i + 2 >= raw.size())
      return false;
    const int high = HexValue(raw.at(i + 1));
    const int low = HexValue(raw.at(i + 2));
    if (high < 0 || low < 0)
      return false;
    decoded.append(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

TPreviewTarget ResolvePreviewTarget(const QString &root, const QByteArray &target) {
  TPreviewTarget result; // 404 until proven otherwise

  QByteArray rawPath = target;
  const qsizetype query = rawPath.indexOf('?');
  if (query >= 0)
    rawPath.truncate(query);
  if (!rawPath.startsWith('/'))
    return result; // absolute-form or asterisk targets name no file here
  if (rawPath == "/")
    rawPath = "/index.html";

  QByteArray decoded;
  if (!PercentDecodePath(rawPath, decoded))
    return result;
  if (decoded.contains('\0') || decoded.contains('\\'))
    return result;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString path = utf8.decode(decoded);
  if (utf8.hasError())
    return result;

  // "/a/b.js" -> "a", "b.js": every segment must name something below the root.
  const QStringList segments = path.mid(1).split(QLatin1Char('/'));
  for (const QString &segment : segments) {
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
      return result;
  }

  const QString canonicalRoot = CanonicalFolder(root);
  if (canonicalRoot.isEmpty())
    return result;
  const QFileInfo info(canonicalRoot + segments.join(QLatin1Char('/')));
  if (!info.exists() || !info.isFile())
    return result; // missing, a folder, or not a regular file
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot))
    return result; // a link that leads out of the root

  auto file = std::make_shared<QFile>(canonical);
  if (!Shared::OpenRegularFile(*file, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    result.Status = 500;
    return result;
  }
  result.Status = 200;
  result.FilePath = canonical;
  result.Size = file->size();
  result.File = std::move(file);
  return result;
}

} // namespace Mavorin::IdeCore
