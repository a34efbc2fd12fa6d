#pragma once
// Command-line switches of MavorinCLI: "-" or "/" followed by the word, in any letter case
// ("-debug", "/Debug", "-MINIMIZE"); "--debug" is not a switch.
#include <QString>
#include <QStringList>

namespace Mavorin::Command {

// arguments as the process got them: the program path first, it is never a switch.
inline bool HasSwitch(const QStringList &arguments, const QString &word) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a.size() == word.size() + 1 && (a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/')) &&
        a.mid(1).compare(word, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

} // namespace Mavorin::Command
