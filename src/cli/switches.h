#pragma once
// The command line of MavorinCLI. A switch is "-" or "/" followed by a word of letters, in any
// letter case ("-debug", "/Debug", "-MINIMIZE"), anywhere on the command line; "--help" and
// "--version" are accepted too. An argument written like a switch that names an existing file or
// folder ("/home" ...) is a path. The project path is the first argument that is not a switch.
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Mavorin::Command {

struct TCommandLine {
  QString AppPath; // empty when every argument is a switch
  bool Debug = false;
  bool Minimize = false;
  bool Help = false;    // /help, /h, --help
  bool Version = false; // /version, --version
  QStringList Unknown;  // the switches this program does not know, as given
};

// Whether `argument` is written as a switch and names nothing on disk.
inline bool IsSwitch(const QString &argument) {
  static const QRegularExpression form(QStringLiteral("^(--|-|/)[A-Za-z]+$"));
  return form.match(argument).hasMatch() && !QFileInfo::exists(argument);
}

// arguments as the process got them: the program path first, it is never a switch.
inline TCommandLine ParseCommandLine(const QStringList &arguments) {
  TCommandLine line;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (!IsSwitch(a)) {
      if (line.AppPath.isEmpty())
        line.AppPath = a;
      continue;
    }
    const bool gnu = a.startsWith(QLatin1String("--"));
    const QString word = a.mid(gnu ? 2 : 1).toLower();
    if (!gnu && word == QLatin1String("debug"))
      line.Debug = true;
    else if (!gnu && word == QLatin1String("minimize"))
      line.Minimize = true;
    else if (word == QLatin1String("help") || (!gnu && word == QLatin1String("h")))
      line.Help = true;
    else if (word == QLatin1String("version"))
      line.Version = true;
    else
      line.Unknown << a;
  }
  return line;
}

} // namespace Mavorin::Command
