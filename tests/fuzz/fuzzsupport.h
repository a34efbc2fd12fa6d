#pragma once
// Shared set-up of the fuzz targets: an empty HOME so nothing of the user is read.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace Mavorin::Fuzz {

inline void IsolateHome() {
  static QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
}

inline QByteArray Bytes(const uint8_t *data, size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace Mavorin::Fuzz
