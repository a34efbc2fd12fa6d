#pragma once
// The association of project files (*.mvr) with the IDE through the freedesktop entries of the
// user: a MIME type package (application/x-quenlix-mavorin with the *.mvr glob), a desktop entry
// that starts the program with the file, and the default application in mimeapps.list, which is
// only added when no handler is named there yet (a choice the user made is never replaced).
#include <QString>

namespace Mavorin::Ide {

class TExtensionAssociation {
public:
  static constexpr const char *kMimeType = "application/x-quenlix-mavorin";
  static constexpr const char *kDesktopFile = "quenlix-mavorin.desktop";

  // Writes the entries; without force nothing happens when IsAssociated. Then the desktop's
  // MIME and desktop-entry caches are refreshed when their tools exist. False when a file could
  // not be written.
  static bool AssociateFileExt(bool force);
  // Removes our MIME package, our desktop entry and our default in mimeapps.list.
  static bool DeassociateFileExt();
  // Our MIME package and our desktop entry exist.
  static bool IsAssociated();

  // Where the files go (user data and configuration folders).
  static QString MimePackagePath();
  static QString DesktopFilePath();
  static QString MimeAppsListPath();
  // The program the desktop entry starts (the running program by default; tests set it).
  static void SetProgramPath(const QString &path);
  // The Exec line of the desktop entry: the program path quoted as desktop entries quote, then %f.
  static QString ExecLine(const QString &programPath);
};

} // namespace Mavorin::Ide
