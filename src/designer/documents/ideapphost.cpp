#include "designer/documents/ideapphost.h"

#include "designer/progress/appopenprogressform.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QApplication>
#include <QFileInfo>
#include <QTabWidget>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

void TIdeAppHost::ShowError(const QString &message) { Designtime::ShowError(message); }

void TIdeAppHost::ShowWarning(const QString &message) { Designtime::ShowWarning(message); }

// What reading or writing the app's files ran into is no line of a compile: it goes with the
// other notices of files opened, and the next compile does not take it away.
void TIdeAppHost::ReportProblem(const QString &message) { MainHost().LogInfo(message); }

bool TIdeAppHost::ConfirmWriteOver(const QString &question) {
  return Show(question, TMsgDlgType::mtWarning, mbYes | mbCancel, mbCancel) == mrYes;
}

bool TIdeAppHost::ExecuteSaveDialog(QString &fileName) {
  // An empty name keeps the dialog's name of its last use.
  const QString proposed = fileName.isEmpty() ? lastFileName_ : fileName;
  QString chosen = FileDialogs().GetSaveFileName(Tr("Save app"), proposed,
                                                 Tr("App files") + QStringLiteral(" (*.mvr)"),
                                                 QStringLiteral("mvr"), Tr("Save app"));
  if (chosen.isEmpty())
    return false;
  if (QFileInfo(chosen).suffix().isEmpty())
    chosen += QStringLiteral(".mvr");
  lastFileName_ = chosen;
  fileName = chosen;
  return true;
}

std::unique_ptr<IAppOpenProgress> TIdeAppHost::CreateOpenProgress() {
  QWidget *parent = nullptr;
  if (QTabWidget *site = MainHost().DockSite())
    parent = site->window();
  return std::make_unique<TAppOpenProgressForm>(parent);
}

void TIdeAppHost::ProcessMessages() {
  // The load asks after every view; the window is kept alive (progress, Cancel) ten times a
  // second. Each round repaints whatever changed, and a repaint of the main window is a whole
  // frame: once per view it cost as much as the reading itself.
  if (processed_.isValid() && processed_.elapsed() < kProcessMessagesIntervalMs)
    return;
  QCoreApplication::processEvents();
  processed_.start();
}

void TIdeAppHost::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TIdeAppHost::EndWait() { QApplication::restoreOverrideCursor(); }

} // namespace Mavorin::Designtime
