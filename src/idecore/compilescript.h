#pragma once
// The shell script Tools > Create app BAT writes: it runs the command-line compiler on one app.
// A POSIX sh script (no byte-order mark, LF line ends, the run bit set); paths are single-quoted
// so no character of them is read by the shell.
#include <QString>

namespace Mavorin::IdeCore {

struct TCompileScriptOptions {
  QString ProjectPath;  // the app's project file
  QString CompilerPath; // MavorinCLI in the program folder
  bool Debug = false;    // adds the "/debug" switch
  bool Minimize = false; // adds the "/minimize" switch
  bool Pause = true;     // waits for Enter after the compile
};

// A text in single quotation marks for sh: every ' becomes '\'' ("it's" -> 'it'\''s').
QString ShellQuote(const QString &text);
// The script's text (comment lines through the translator), every line ended by LF.
QString CompileScriptText(const TCompileScriptOptions &options);
// Writes the script to `path` (replacing it) and makes it executable by whoever may read it;
// throws Shared::EFileError when it cannot be written.
void WriteCompileScript(const QString &path, const TCompileScriptOptions &options);

} // namespace Mavorin::IdeCore
