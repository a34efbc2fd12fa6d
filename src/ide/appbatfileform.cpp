/*
 * Builds the batch compiler dialog and carries out its OK. The constructor sets three check boxes
 * from the configuration's BatFile options. OkClicked stores their states back, asks for a target
 * path, writes the compile script there and opens it in the file manager. Because the options
 * reach the configuration before the save dialog opens, the configuration keeps the last choice
 * even when no file is written. Once the options are stored, a scoped guard closes the dialog with
 * OK on every way out of OkClicked.
 */
#include "ide/appbatfileform.h"

#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "idecore/compilescript.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Designtime::FileDialogs;
using Designtime::TShellUtils;
using Shared::ProgramConfig;
using Shared::TProgramPaths;
using Shared::Tr;

namespace {

// The hourglass while the file is written, restored also when writing throws.
struct TWaitCursor {
  // Paired with the destructor, so each override cursor pushed here is popped exactly once, even
  // when the guarded scope ends by an exception.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TAppBatFileForm::TAppBatFileForm(const QString &projectPath, QWidget *parent)
    : TToolDialog(ProgramConfig().AppBatFileForm.Position, QStringLiteral("cli-compiler.html"),
                        parent),
      projectPath_(projectPath) {
  setObjectName(QStringLiteral("AppBatFileForm"));
  setWindowTitle(Tr("Batch compiler"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setSizeGripEnabled(false);
  resize(460, 300);

  auto *layout = new QVBoxLayout(this);
  auto *group = new QGroupBox(Tr("Options"), this);
  group->setObjectName(QStringLiteral("BatchCompilerGroupBox"));
  auto *groupLayout = new QVBoxLayout(group);
  // Each check box gets its translated caption as both its text and its accessible name. It is
  // parented to the group, added to the group's layout and given an object name equal to the
  // member it is stored in.
  const auto check = [&](QCheckBox *&box, const char *name, const char *caption, bool checked) {
    box = new QCheckBox(Tr(caption), group);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(Tr(caption));
    box->setChecked(checked);
    groupLayout->addWidget(box);
  };
  // A reference into the configuration, so the initial check states are the last saved choice.
  const auto &options = ProgramConfig().BatFile;
  check(IncludeDebugCheckbox, "IncludeDebugCheckbox", "Include debug related stuff",
        options.IncludeDebug);
  check(IncludeMinimizeCheckBox, "IncludeMinimizeCheckBox", "Minimize the CSS and JS code",
        options.IncludeMinimize);
  check(IncludePauseCheckbox, "IncludePauseCheckbox", "Pause process after compile",
        options.IncludePause);
  layout->addWidget(group);

  layout->addWidget(MakeTipPanel(Tr("Click the OK button to create a BAT file ready to be used "
                                    "to compile the current app using the Quenlix Mavorin "
                                    "command line compiler.")));
  layout->addStretch(1);
  layout->addLayout(MakeToolButtons());
  IncludeDebugCheckbox->setFocus();
}

// The name keeps everything before the last dot and sits in the project's absolute folder:
// "/p/My.app.proj" gives "/p/My.app.sh", and a relative path is resolved against the current
// directory.
QString TAppBatFileForm::ProposedScriptPath(const QString &projectPath) {
  const QFileInfo project(projectPath);
  return project.absolutePath() + QLatin1Char('/') + project.completeBaseName() +
         QStringLiteral(".sh");
}

void TAppBatFileForm::OkClicked() {
  // Stored before the save dialog, so a cancelled save still remembers the options.
  auto &options = ProgramConfig().BatFile;
  options.IncludeDebug = IncludeDebugCheckbox->isChecked();
  options.IncludeMinimize = IncludeMinimizeCheckBox->isChecked();
  options.IncludePause = IncludePauseCheckbox->isChecked();
  // The dialog closes with OK also when the file dialog is cancelled or the write fails (the
  // failure is reported by the caller's guard).
  struct TCloseWithOk {
    QDialog *Dialog;
    ~TCloseWithOk() { Dialog->accept(); }
  } close{this};
  const QString path = FileDialogs().GetSaveFileName(
      Tr("Save BAT file"), ProposedScriptPath(projectPath_), Tr("Shell scripts (*.sh)"),
      QStringLiteral("sh"), Tr("Save BAT file"));
  // An empty path means the save dialog gave no file; nothing is written and the guard still
  // accepts.
  if (path.isEmpty())
    return;
  {
    // The inner scope ends the wait cursor before the file manager opens.
    const TWaitCursor wait;
    // The script receives the project file, the command-line compiler's path and the three options
    // just stored.
    IdeCore::WriteCompileScript(path, {projectPath_, TProgramPaths::GetProgramCLIPath(),
                                       options.IncludeDebug, options.IncludeMinimize,
                                       options.IncludePause});
  }
  // Reached only when writing returned normally; on an exception the guard still accepts, but the
  // file manager is not opened.
  TShellUtils::ShellExplore(path);
}

} // namespace Mavorin::Ide
