/*
 * Runs the code minimizer over the app's output folder on a worker thread and shows the outcome in
 * the dialog. OkClicked clears the output, marks the dialog busy and starts a thread that stores
 * its result in result_. The thread's finished signal is delivered in the dialog's thread and
 * calls Finished. Finished joins and deletes the worker, clears the busy state, and then either
 * shows the failure or accepts the dialog. worker_ is non-null only while a run is in progress,
 * and the destructor waits for it, so result_ is never written after the dialog is gone.
 */
#include "ide/codeminimizerform.h"

#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Shared::ProgramConfig;
using Shared::Tr;

TCodeMinimizerForm::TCodeMinimizerForm(const QString &outputDir, QWidget *parent)
    : TToolDialog(ProgramConfig().CodeMinimizerForm.Position,
                        QStringLiteral("dialog-code-minimizer.html"), parent),
      outputDir_(outputDir) {
  setObjectName(QStringLiteral("CodeMinimizerForm"));
  setWindowTitle(Tr("Code minimizer tool"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(520, 260);

  auto *layout = new QVBoxLayout(this);
  auto *caption = new QLabel(Tr("Code minimizer tool"), this);
  caption->setObjectName(QStringLiteral("UpdateInfoLabel"));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  layout->addWidget(caption);
  OutputMemo = new QPlainTextEdit(this);
  OutputMemo->setObjectName(QStringLiteral("OutputMemo"));
  OutputMemo->setReadOnly(true);
  OutputMemo->setAccessibleName(Tr("Minimizer output"));
  OutputMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  caption->setBuddy(OutputMemo);
  layout->addWidget(OutputMemo, 1);

  layout->addWidget(MakeTipPanel(Tr("Click the OK button to minimize the JS and CSS code of your "
                                    "app to optimize your HTTP server requests and to obtain a "
                                    "non friendly readable code.")));
  layout->addLayout(MakeToolButtons());
  OkButton->setFocus();
}

TCodeMinimizerForm::~TCodeMinimizerForm() {
  // The worker never outlives the dialog it reports to.
  if (worker_) {
    // Disconnecting first stops finished from calling Finished on a dialog being destroyed; wait()
    // then blocks until the minimizer returns.
    worker_->disconnect(this);
    worker_->wait();
    delete worker_;
  }
}

void TCodeMinimizerForm::OkClicked() {
  // A second OK during a run is ignored, so at most one worker exists at a time.
  if (IsBusy())
    return;
  OutputMemo->clear();
  SetBusy(true);
  result_ = {};
  // The thread gets its own copy of the folder; the only member it writes is result_, which the
  // dialog reads after finished.
  const QString outputDir = outputDir_;
  worker_ = QThread::create([this, outputDir] { result_ = IdeCore::MinimizeAppOutput(outputDir); });
  connect(worker_, &QThread::finished, this, [this] { Designtime::guarded([this] { Finished(); }); });
  worker_->start();
}

void TCodeMinimizerForm::Finished() {
  // finished is emitted from the thread itself, so wait() makes sure the thread has fully returned
  // before the thread object is deleted.
  worker_->wait();
  delete worker_;
  worker_ = nullptr;
  SetBusy(false);
  if (result_.Failed()) {
    // These three texts are shown as written.
    OutputMemo->setPlainText(mvr::format("Error in \"%s\"", QFileInfo(result_.FailedFile).fileName()) +
                             QStringLiteral("\n\n") + result_.Output);
    // OK stays disabled after a failure, leaving the dialog open on the error.
    OkButton->setEnabled(false);
    resize(width(), 400);
    FormTipText->setText(QStringLiteral(
        "An error occur while minimizing the app code. Please, take a look above at the error "
        "message in order to find the problem and a possible solution."));
    emit runFinished();
    return;
  }
  // On success the dialog is accepted; in both outcomes runFinished is emitted last.
  accept();
  emit runFinished();
}

} // namespace Mavorin::Ide
