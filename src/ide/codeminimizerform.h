#pragma once
// Tools > Minimize app code: the "Code minimizer tool" dialog. OK minimizes the JavaScript and
// CSS files of the current app's compiled output in place (on a worker thread, so the window
// stays responsive); the first failure shows the file and the minimizer's report and leaves the
// dialog open, success closes it with OK.
#include "ide/tooldialog.h"

#include "idecore/appminimizer.h"

class QLabel;
class QPlainTextEdit;
class QThread;

namespace Mavorin::Ide {

class TCodeMinimizerForm : public TToolDialog {
  Q_OBJECT
public:
  // `outputDir` is the current app's output folder.
  explicit TCodeMinimizerForm(const QString &outputDir, QWidget *parent = nullptr);
  ~TCodeMinimizerForm() override;

  QPlainTextEdit *OutputMemo = nullptr;

signals:
  // The run ended (success or failure), after the dialog showed its outcome.
  void runFinished();

protected:
  void OkClicked() override;

private:
  void Finished();
  QString outputDir_;
  QThread *worker_ = nullptr;          // the running minimizer; null at rest
  IdeCore::TAppMinimizeResult result_; // written by the worker, read once it finished
};

} // namespace Mavorin::Ide
