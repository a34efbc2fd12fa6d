#pragma once
// A read-only INI reader for the completion catalogues: sections in file order, trimmed names
// and values, ";" comment lines, section and key names compared without regard to letter case
// (the first of duplicate sections/keys wins), one pair of surrounding quotes removed from a
// value. Bytes are decoded as UTF-8 (with or without BOM), UTF-16 LE with a BOM, or
// Windows-1252 when they are not valid UTF-8; lines end with CR LF, LF or CR.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

class TIniFile {
public:
  TIniFile() = default;
  // Reads a file; a missing or unreadable file gives an empty catalogue (check Exists()).
  explicit TIniFile(const QString &path);
  static TIniFile FromBytes(const QByteArray &bytes);
  static TIniFile FromText(const QString &text);
  static QString DecodeBytes(const QByteArray &bytes);

  bool Exists() const { return exists_; }
  // Section names in file order (first spelling of each).
  QStringList Sections() const;
  QString ReadString(const QString &section, const QString &key,
                     const QString &def = QString()) const;
  // Key names of a section in file order.
  QStringList Keys(const QString &section) const;

private:
  struct Section {
    QString Name;
    std::vector<std::pair<QString, QString>> Values;
  };
  const Section *Find(const QString &section) const;
  void Parse(const QString &text);

  bool exists_ = false;
  std::vector<Section> sections_;
};

} // namespace Mavorin::Designtime
