/*
 * Parses INI text into ordered sections of ordered key/value pairs and answers lookups on them.
 * Every way in ends in Parse. The path constructor reads and decodes a file, FromBytes decodes and
 * hands the text to FromText, and FromText parses a string. Each of them marks the result as
 * existing, except a file that could not be opened. Lookups scan linearly with case-insensitive
 * compares.
 */
#include "controls/inifile.h"

#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QFile>

namespace Mavorin::Designtime {

namespace {

// Strips one pair of matching quotes: "'abc'" gives "abc", while a value with unequal end quotes,
// or a lone quote, stays as it is.
QString Unquote(const QString &value) {
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
      return value.mid(1, value.size() - 2);
  }
  return value;
}

} // namespace

QString TIniFile::DecodeBytes(const QByteArray &bytes) { return Shared::DecodeText(bytes); }

TIniFile::TIniFile(const QString &path) {
  QFile file(path);
  // A file that cannot be opened leaves exists_ false and no sections.
  if (!Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return;
  exists_ = true;
  Parse(DecodeBytes(file.readAll()));
}

TIniFile TIniFile::FromBytes(const QByteArray &bytes) {
  return FromText(DecodeBytes(bytes));
}

TIniFile TIniFile::FromText(const QString &text) {
  TIniFile ini;
  ini.exists_ = true;
  ini.Parse(text);
  return ini;
}

void TIniFile::Parse(const QString &text) {
  using Shared::Xml::Trim;
  // CR LF is replaced first, so it becomes one LF rather than two line breaks.
  QString normalized = text;
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  Section *current = nullptr;
  bool skipping = false; // inside a repeated section: the first one wins
  for (const QString &raw : normalized.split(QLatin1Char('\n'))) {
    const QString line = Trim(raw);
    // Lines are trimmed before the test, so an indented ";" line is a comment too; "#" starts no
    // comment and "#x=1" gives the key "#x".
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (line.startsWith(QLatin1Char('['))) {
      // A header without "]" takes the rest of the line as its name ("[Main" gives "Main"); text
      // after "]" is dropped, so "[ A ]x" gives "A".
      int close = int(line.indexOf(QLatin1Char(']')));
      const QString name = Trim(close < 0 ? line.mid(1) : line.mid(1, close - 1));
      // A name already seen, compared without letter case, turns on skipping, so that section's
      // keys are dropped until the next new header.
      if (Find(name)) {
        current = nullptr;
        skipping = true;
      } else {
        sections_.push_back({name, {}});
        current = &sections_.back();
        skipping = false;
      }
      continue;
    }
    // Pairs before the first header, and in skipped sections, are dropped.
    if (!current || skipping)
      continue;
    const int eq = int(line.indexOf(QLatin1Char('=')));
    // A line with no "=", or with "=" first, is dropped; only the first "=" splits, so "a=b=c"
    // gives the key "a" and the value "b=c".
    if (eq <= 0)
      continue;
    const QString key = Trim(line.left(eq));
    if (key.isEmpty())
      continue;
    // Keys compare without letter case, so a later "KEY" after "key" is dropped and the first
    // value wins.
    bool seen = false;
    for (const auto &pair : current->Values)
      if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
        seen = true;
    if (!seen)
      current->Values.emplace_back(key, Unquote(Trim(line.mid(eq + 1))));
  }
}

// Returns the first section whose name matches without letter case; Parse uses this to detect
// repeats.
const TIniFile::Section *TIniFile::Find(const QString &section) const {
  for (const auto &s : sections_)
    if (s.Name.compare(section, Qt::CaseInsensitive) == 0)
      return &s;
  return nullptr;
}

QStringList TIniFile::Sections() const {
  QStringList names;
  for (const auto &s : sections_)
    names << s.Name;
  return names;
}

// Returns def only when the section or the key is missing; a key with an empty value returns the
// empty text.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const Section *s = Find(section);
  if (!s)
    return def;
  for (const auto &pair : s->Values)
    if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
      return pair.second;
  return def;
}

// An unknown section gives an empty list.
QStringList TIniFile::Keys(const QString &section) const {
  QStringList keys;
  if (const Section *s = Find(section))
    for (const auto &pair : s->Values)
      keys << pair.first;
  return keys;
}

} // namespace Mavorin::Designtime
