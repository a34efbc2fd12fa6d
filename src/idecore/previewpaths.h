#pragma once
// Which file of the served folder a request of the preview server names. Only regular files
// that really lie inside the folder are served; everything else is "not found", and a file that
// exists but cannot be read is a server error that tells nothing about the file.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace Mavorin::IdeCore {

struct TPreviewTarget {
  int Status = 404;  // 200, 404 or 500
  QString FilePath;  // the file's canonical path (status 200 only)
  qint64 Size = 0;   // its size in bytes (status 200 only)
  std::shared_ptr<QFile> File; // opened for reading (status 200 only)
};

// Decodes %XX escapes of a request path. False for a malformed escape ("%", "%4", "%zz").
bool PercentDecodePath(const QByteArray &raw, QByteArray &decoded);

// `root`: the served folder (with or without a trailing '/'). `target`: the request target as
// it arrived on the request line ("/app/scripts/app.js?v=2"). The query (from the first '?')
// is ignored; "/" names "/index.html". After percent-decoding the path must be UTF-8 and must
// hold no empty, "." or ".." segment, no backslash and no NUL; the file must exist, must not be
// a folder, and its canonical path (links followed) must lie inside the root's canonical path.
// 500 when such a file cannot be opened for reading. Safe to call from any thread.
TPreviewTarget ResolvePreviewTarget(const QString &root, const QByteArray &target);

} // namespace Mavorin::IdeCore
