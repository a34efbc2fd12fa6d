#pragma once
// The main window's commands for editor documents (New file kinds, Open, Recents, the compiled
// app's files) and the one way every file reaches the IDE: project files open as apps, every
// other file as an editor document.
#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

// Registers the commands with the main window (MainHost()). InstallAppCommands calls it.
void InstallEditorCommands();

// Opens each path in order: ".mvr" (any letter case) as an app, anything else as an editor
// document. A path that fails is reported and the next one follows. More than ten paths show the
// "Open files" progress window, whose Cancel stops before the next path. Then the Recents submenu
// is rebuilt.
void OpenAppOrFile(const QStringList &paths);
// The Open dialog (several files), then the paths chosen.
void OpenAppOrFile();
// The file types of the Open dialog: apps first, then every kind of editor document.
QString OpenDialogFileTypes();
// A project file by its extension, in any letter case.
bool IsAppFilePath(const QString &path);

// Files dropped on the main window: the first 100 handled files (by extension) open; when none
// is handled, an information box lists what is.
void OpenDroppedFiles(const QStringList &paths);

// Rebuilds the Recents submenu from the configuration's recent and favourite lists (files that
// still exist; a separator between the two lists).
void UpdateRecentFilesToolbarItems();
// The first favourite, else the first recent file; "" when both lists are empty.
QString FirstRecentOrFavorite();

} // namespace Mavorin::Designtime
