#pragma once
// The IDE's side of an app's persistence: errors and warnings in the message dialogs, load
// problems as error lines of the messages panel, the "Save app" dialog, the "Open app" progress
// window and the wait cursor.
#include "project/apphost.h"

#include <QElapsedTimer>

namespace Mavorin::Designtime {

class TIdeAppHost : public IAppHost {
public:
  void ShowError(const QString &message) override;
  void ShowWarning(const QString &message) override;
  void ReportProblem(const QString &message) override;
  bool ConfirmWriteOver(const QString &question) override;
  bool ExecuteSaveDialog(QString &fileName) override;
  std::unique_ptr<IAppOpenProgress> CreateOpenProgress() override;
  void ProcessMessages() override;
  void BeginWait() override;
  void EndWait() override;

private:
  static constexpr int kProcessMessagesIntervalMs = 100;
  QElapsedTimer processed_;
  QString lastFileName_ = QStringLiteral("MyApp.mvr");
};

} // namespace Mavorin::Designtime
