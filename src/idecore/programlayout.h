#pragma once
// ProgramLayout.xml: the main window's dock arrangement (QMainWindow::saveState, base64) and the
// program panels open as documents, in tab order, with the active one.
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ProgramLayout Version="1">
//     <State>AAAA/wAAAAD9...</State>
//     <Documents Active="ProgramWelcomeDockPanel">
//       <Document>ProgramWelcomeDockPanel</Document>
//     </Documents>
//   </ProgramLayout>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Mavorin::Ide {

struct TProgramLayout {
  QByteArray State;
  QStringList Documents;
  QString Active;

  // The file in the user configuration folder.
  static QString FilePath();
  // Written atomically; false (and *error) when the file cannot be written.
  bool Save(const QString &path, QString *error = nullptr) const;
  // False for a missing, unreadable or damaged file (the layout is then left empty).
  bool Load(const QString &path);
};

} // namespace Mavorin::Ide
