#pragma once
// The app commands of the main window (File: new app, save, save as, save all, close, close
// others, close all; App: new, remove and move views, dialogs and frames, open app folder), the
// start document and the project paths handed over by a second start of the program.
#include <QStringList>

namespace Mavorin::Designtime {

// Registers the commands with the main window (MainHost()) and its start and hand-over handlers.
// Call once, after the main window installed itself as the host.
void InstallAppCommands();

// The start document: the first argument when it ends with ".mvr" or is a handled file (opened
// once the event loop runs, so the window shows first); else the last app when the configuration
// asks for it; else a new app when the configuration asks for one. False when none of these
// applied.
bool OpenStartDocument(const QStringList &arguments);
// Opens the paths of a hand-over: ".mvr" as apps, the other handled file kinds as documents.
void OpenHandedOverPaths(const QStringList &paths);

} // namespace Mavorin::Designtime
