#pragma once
// Tools > Create app BAT: the "Batch compiler" dialog. Its three options (debug, minimize, pause)
// are remembered in the configuration; OK asks for a file and writes a shell script that compiles
// the current app with the command-line compiler, then shows the script in the file manager.
#include "ide/tooldialog.h"

class QCheckBox;

namespace Mavorin::Ide {

class TAppBatFileForm : public TToolDialog {
  Q_OBJECT
public:
  // `projectPath` is the current app's project file.
  explicit TAppBatFileForm(const QString &projectPath, QWidget *parent = nullptr);

  QCheckBox *IncludeDebugCheckbox = nullptr;
  QCheckBox *IncludeMinimizeCheckBox = nullptr;
  QCheckBox *IncludePauseCheckbox = nullptr;

  // The file name the save dialog proposes: the project's, with ".sh" for its extension.
  static QString ProposedScriptPath(const QString &projectPath);

protected:
  void OkClicked() override;

private:
  QString projectPath_;
};

} // namespace Mavorin::Ide
