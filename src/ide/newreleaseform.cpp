/*
 * Checks a server for a newer release and offers to download its installer. TReleaseChecker
 * fetches a release date text and emits either whether it is newer than the program's build date
 * or a failure message. The startup check runs one checker after a delay, unless the mouse moves
 * sideways over the document area first, and logs the outcome; the menu command runs one shared
 * checker with a wait cursor and message boxes. On a newer release either path shows
 * TNewVersionInfoForm, which loads the change history, then streams the installer into a file the
 * user picks and, when accepted, hands that path to ShellExplore.
 */
#include "ide/newreleaseform.h"

#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "idecore/releasecheck.h"
#include "idecore/rtfreader.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programinfo.h"
#include "shared/sysutils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Shared::ProgramConfig;
using Shared::Tr;

namespace {

// Every request gives up after 60 seconds in which no data moves, and then ends with an error
// reply.
constexpr int kTransferTimeoutMs = 60000;

// Start and LoadHistory check this URL's validity and report RefusedAddress when it is invalid.
QNetworkRequest RequestFor(const char *path) {
  QNetworkRequest request(IdeCore::UpdateServerUrl(path));
  request.setTransferTimeout(kTransferTimeoutMs);
  return request;
}

// The reason a request cannot be made: the server address is not allowed.
QString RefusedAddress() { return Tr("The update server address is not allowed."); }

} // namespace

TReleaseChecker::TReleaseChecker(QObject *parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {}

bool TReleaseChecker::Start() {
  // Only one request runs at a time: a second Start while a reply is pending is refused with false
  // and emits nothing.
  if (reply_)
    return false;
  const QNetworkRequest request = RequestFor(IdeCore::kVersionTextPath);
  if (!request.url().isValid()) {
    // The failure is posted to the event loop rather than emitted here, so it reaches the slots
    // after Start has returned true, as a network failure would.
    QTimer::singleShot(0, this, [this] { emit failed(RefusedAddress()); });
    return true;
  }
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::finished, this, [this] {
    // reply_ is cleared before any signal so that a slot may start a new check; deleteLater keeps
    // the reply readable until this handler ends.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
      emit failed(reply->errorString());
      return;
    }
    const IdeCore::TReleaseDate date =
        IdeCore::ParseReleaseDate(QString::fromUtf8(reply->readAll()));
    // A text that does not parse as a release date is a failure carrying the parser's message;
    // otherwise finished carries whether that date is newer than the build date.
    if (date.Kind == IdeCore::TReleaseDate::Invalid)
      emit failed(date.Error);
    else
      emit finished(IdeCore::IsNewRelease(date, Shared::ProgramBuildDate()));
  });
  return true;
}

TNewVersionInfoForm::TNewVersionInfoForm(QWidget *parent)
    : TToolDialog(ProgramConfig().NewVersionInfoForm.Position,
                  QStringLiteral("ide-new-releases.html"), parent),
      network_(new QNetworkAccessManager(this)) {
  setObjectName(QStringLiteral("NewVersionInfoForm"));
  setWindowTitle(Tr("New release found!"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(560, 460);
  auto *layout = new QVBoxLayout(this);
  auto *caption = new QLabel(Tr("Latest changes"), this);
  caption->setObjectName(QStringLiteral("LatestChangesLabel"));
  layout->addWidget(caption);
  HistoryRichEdit = new QTextEdit(this);
  HistoryRichEdit->setObjectName(QStringLiteral("HistoryRichEdit"));
  HistoryRichEdit->setReadOnly(true);
  HistoryRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HistoryRichEdit->setAccessibleName(Tr("Latest changes"));
  HistoryRichEdit->setPlainText(
      QStringLiteral("\n") + Tr("A new product release has been found and the program is getting "
                               "the latest changes now..."));
  caption->setBuddy(HistoryRichEdit);
  layout->addWidget(HistoryRichEdit, 1);
  DownloadProgressBar = new QProgressBar(this);
  DownloadProgressBar->setObjectName(QStringLiteral("DownloadProgressBar"));
  DownloadProgressBar->setAccessibleName(Tr("Download progress"));
  DownloadProgressBar->setVisible(false);
  layout->addWidget(DownloadProgressBar);
  layout->addWidget(MakeTipPanel(
      Tr("A new release of Quenlix Mavorin has been found. You can read about the program history "
         "with the last release changes. After read the last changes you can proceed to download "
         "and install the new product release.")));
  layout->addLayout(MakeToolButtons());
  OkButton->setText(Tr("Download the latest release"));
  // The download button stays off until the history has been shown.
  OkButton->setEnabled(false);
  // Loading starts half a second after construction, by which time the caller has the dialog
  // running in exec.
  QTimer::singleShot(500, this, [this] { LoadHistory(); });
}

TNewVersionInfoForm::~TNewVersionInfoForm() {
  if (download_) {
    // Signals are cut before the abort so the reply's finished cannot reach DownloadFinished on a
    // form being destroyed; the uncommitted save file goes with file_.
    download_->disconnect(this);
    download_->abort();
  }
}

QString TNewVersionInfoForm::TransferError(const char *firstSentence,
                                           const QString &message) const {
  return QStringLiteral("\n") + Tr(firstSentence) + QStringLiteral("\n\n") +
         Tr("Please, check if your computer is connected to Internet.") + QStringLiteral("\n\n") +
         Tr("Error message:") + QStringLiteral("\n\n") + message;
}

void TNewVersionInfoForm::LoadHistory() {
  const QNetworkRequest request = RequestFor(IdeCore::kReleaseHistoryPath);
  const auto fail = [this](const QString &message) {
    Designtime::ShowError(TransferError(
        "Sorry, an error occurs and the program cannot retrieve the latest changes.", message));
    emit historyLoaded();
    // The base reject is called directly, so the dialog closes rejected and ShowNewReleaseInfo
    // does nothing more.
    TToolDialog::reject();
  };
  if (!request.url().isValid()) {
    fail(RefusedAddress());
    return;
  }
  QNetworkReply *reply = network_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply, fail] {
    reply->deleteLater();
    Designtime::guarded([&] {
      if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
      }
      HistoryRichEdit->setHtml(IdeCore::RtfToHtml(reply->readAll()));
      OkButton->setEnabled(true);
      emit historyLoaded();
    });
  });
}

void TNewVersionInfoForm::OkClicked() {
  if (download_)
    return;
  const QString path = Designtime::FileDialogs().GetSaveFileName(
      Tr("Save the new release"),
      Shared::TSysUtils::GetUserDesktopDirPath() + QStringLiteral("/Mavorin32.exe"),
      Tr("Executable files (*.exe)"), QStringLiteral("exe"), Tr("Save the new release"));
  if (path.isEmpty())
    return;
  // The installer goes to a temporary file beside the chosen one, renamed over it once complete:
  // a failed or cancelled download leaves the chosen file as it was.
  file_ = std::make_unique<QSaveFile>(path);
  if (!file_->open(QIODevice::WriteOnly)) {
    const QString reason = file_->errorString();
    file_.reset();
    Designtime::ShowError(TransferError("Sorry, an error occurs while download the new release.",
                                        reason));
    return;
  }
  cancelled_ = false;
  OkButton->setEnabled(false);
  // A 0..0 range shows a busy bar until the server states the total size.
  DownloadProgressBar->setRange(0, 0);
  DownloadProgressBar->setValue(0);
  DownloadProgressBar->setVisible(true);
  download_ = network_->get(RequestFor(IdeCore::kInstallerPath));
  connect(download_, &QNetworkReply::readyRead, this, [this] {
    // Each chunk is written as it arrives; a failed write aborts the transfer, which then finishes
    // with an error, and the temporary file is discarded.
    if (file_ && file_->write(download_->readAll()) < 0)
      download_->abort();
  });
  connect(download_, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
    if (total > 0) {
      DownloadProgressBar->setRange(0, 1000);
      // Progress is kept in thousandths: 250 000 of 1 000 000 bytes gives 250 on the 0..1000 bar,
      // and done times 1000 stays in 64 bits.
      DownloadProgressBar->setValue(int(done * 1000 / total));
    }
  });
  connect(download_, &QNetworkReply::finished, this,
          [this] { Designtime::guarded([this] { DownloadFinished(); }); });
}

void TNewVersionInfoForm::DownloadFinished() {
  QNetworkReply *reply = download_;
  download_ = nullptr;
  reply->deleteLater();
  DownloadProgressBar->setVisible(false);
  OkButton->setEnabled(true);
  bool saved = false;
  QString error = reply->errorString();
  if (!cancelled_ && reply->error() == QNetworkReply::NoError) {
    // Bytes not yet taken by readyRead are written before commit moves the temporary file onto the
    // chosen path.
    file_->write(reply->readAll());
    saved = file_->commit();
    if (!saved)
      error = file_->errorString();
  } else {
    // On a cancel or an error, cancelWriting makes commit discard the temporary file, so the
    // chosen path keeps whatever it held.
    file_->cancelWriting();
    file_->commit(); // removes the temporary file
  }
  const QString path = file_->fileName();
  file_.reset();
  if (saved) {
    downloadedPath_ = path;
    emit downloadEnded();
    // Only a committed file accepts the dialog, which ShowNewReleaseInfo takes as the sign to
    // report success.
    accept();
    return;
  }
  // A cancel shows no error because reject has told the user already; the dialog stays open with
  // the button enabled for another try.
  if (!cancelled_)
    Designtime::ShowError(
        TransferError("Sorry, an error occurs while download the new release.", error));
  emit downloadEnded();
}

void TNewVersionInfoForm::reject() {
  if (download_) {
    // Cancel stops the download; the dialog stays open for another try.
    cancelled_ = true;
    download_->abort();
    Designtime::ShowMessage(Tr("The download has been cancelled."));
    DownloadProgressBar->setVisible(false);
    return;
  }
  TToolDialog::reject();
}

void TNewVersionInfoForm::closeEvent(QCloseEvent *event) {
  // The window's close button is ignored while downloading; Cancel is the way to stop.
  if (download_)
    event->ignore();
  else
    TToolDialog::closeEvent(event);
}

void ShowNewReleaseInfo() {
  QWidget *owner = QApplication::activeWindow();
  // The form lives on the stack for the modal exec; only an accepted dialog, meaning a saved
  // installer, leads to the message and to ShellExplore of its path.
  const Designtime::TReactivateOwner reactivate(owner);
  TNewVersionInfoForm form(owner);
  if (form.exec() != QDialog::Accepted)
    return;
  Designtime::ShowMessage(Tr("Ok! You can launch the downloaded release installer later!"));
  Designtime::TShellUtils::ShellExplore(form.DownloadedReleasePath());
}

TStartupReleaseCheck::TStartupReleaseCheck(QWidget *documentArea, int delayMs)
    : QObject(documentArea), area_(documentArea), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(delayMs);
  connect(timer_, &QTimer::timeout, this, [this] { Run(); });
  // Mouse moves reach the application's filters also over widgets that do not track the mouse.
  qApp->installEventFilter(this);
  timer_->start();
}

bool TStartupReleaseCheck::IsWaiting() const { return timer_->isActive(); }

void TStartupReleaseCheck::Stop() {
  qApp->removeEventFilter(this);
  timer_->stop();
}

bool TStartupReleaseCheck::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees every widget's mouse moves, but only moves over the document area or a widget
  // inside it count.
  if (event->type() == QEvent::MouseMove && area_ && watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(watched);
    if (widget == area_ || area_->isAncestorOf(widget)) {
      const int x = qRound(static_cast<QMouseEvent *>(event)->globalPosition().x());
      // The first counted move records its screen x, and later moves at that x are ignored; a move
      // at another x cancels the check for good, so it never runs.
      if (firstX_ < 0 || x == firstX_) {
        firstX_ = x;
      } else {
        Stop();
        deleteLater();
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void TStartupReleaseCheck::Run() {
  // Stop comes first so that no late mouse move can delete this object while the check runs.
  Stop();
  Designtime::MainHost().LogInfo(Tr("Searching for new releases..."));
  auto *checker = new TReleaseChecker(this);
  // A failure ends the startup check quietly, with nothing logged.
  connect(checker, &TReleaseChecker::failed, this, [this] { deleteLater(); });
  connect(checker, &TReleaseChecker::finished, this, [this](bool newRelease) {
    Designtime::guarded([newRelease] {
      if (newRelease) {
        Designtime::MainHost().LogInfo(Tr("A new product release has been found!"));
        ShowNewReleaseInfo();
      } else {
        Designtime::MainHost().LogInfo(Tr("Congrats! You are using the latest release!"));
      }
    });
    // This object goes once the result has been handled, and the checker goes with it as its
    // child.
    deleteLater();
  });
  checker->Start();
}

void InstallReleaseCheckCommand() {
  // One checker is shared by every use of the command; the QPointer is null until first use and
  // again if the checker is deleted.
  static QPointer<TReleaseChecker> checker;
  Designtime::RegisterMainCommand("CheckForUpdatesAction", [] {
    if (!checker)
      checker = new TReleaseChecker(qApp);
    if (checker->IsRunning())
      return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Earlier connections are dropped so that each run has exactly one pair of result handlers.
    checker->disconnect();
    QObject::connect(checker, &TReleaseChecker::failed, checker, [](const QString &message) {
      // Both outcomes restore the wait cursor set above before showing anything.
      QApplication::restoreOverrideCursor();
      Designtime::ShowError(
          QStringLiteral("\n") +
          Tr("Sorry, an error occurs and the program cannot search for new releases.") +
          QStringLiteral("\n\n") + Tr("Please, check if your computer is connected to Internet.") +
          QStringLiteral("\n\n") + Tr("Error message:") + QStringLiteral("\n\n") + message);
    });
    QObject::connect(checker, &TReleaseChecker::finished, checker, [](bool newRelease) {
      QApplication::restoreOverrideCursor();
      Designtime::guarded([newRelease] {
        if (newRelease)
          ShowNewReleaseInfo();
        else
          Designtime::ShowMessage(
              Tr("Congratulations! You are using the latest version of the product."));
      });
    });
    checker->Start();
  });
}

} // namespace Mavorin::Ide
