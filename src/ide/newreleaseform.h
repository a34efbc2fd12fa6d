#pragma once
// Tools > Check for updates: asks the update server for the release date of its latest release
// (asynchronously) and, when it is newer than this build, shows the "New release found!" dialog:
// the release history, then the installer downloaded to a file the user picks. The installer is
// never started; the file manager shows it.
#include "ide/tooldialog.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTextEdit;
class QProgressBar;
class QSaveFile;
class QTimer;

namespace Mavorin::Ide {

// One asynchronous check of the server's version text.
class TReleaseChecker : public QObject {
  Q_OBJECT
public:
  explicit TReleaseChecker(QObject *parent = nullptr);
  // Starts the check; false while one runs.
  bool Start();
  bool IsRunning() const { return reply_ != nullptr; }

signals:
  void finished(bool newRelease);
  void failed(const QString &message);

private:
  QNetworkAccessManager *network_;
  QPointer<QNetworkReply> reply_;
};

class TNewVersionInfoForm : public TToolDialog {
  Q_OBJECT
public:
  explicit TNewVersionInfoForm(QWidget *parent = nullptr);
  ~TNewVersionInfoForm() override;

  // The release history with its formatting (paragraphs, bold, italic, lists).
  QTextEdit *HistoryRichEdit = nullptr;
  QProgressBar *DownloadProgressBar = nullptr;
  // The file the installer was saved to (after the dialog closed with OK).
  QString DownloadedReleasePath() const { return downloadedPath_; }
  bool IsDownloading() const { return download_ != nullptr; }

  void reject() override;

signals:
  // The history arrived or failed (then the dialog closed); a download ended or was cancelled.
  void historyLoaded();
  void downloadEnded();

protected:
  void OkClicked() override;
  void closeEvent(QCloseEvent *event) override;

private:
  void LoadHistory();
  void DownloadFinished();
  QString TransferError(const char *firstSentence, const QString &message) const;

  QNetworkAccessManager *network_;
  QPointer<QNetworkReply> download_;
  std::unique_ptr<QSaveFile> file_;
  QString downloadedPath_;
  bool cancelled_ = false;
};

// Shows the new-release dialog; once the installer was saved, says so and shows it in the file
// manager.
void ShowNewReleaseInfo();

// The release check at start: it runs `delayMs` after creation unless the mouse moved sideways
// over `documentArea` meanwhile. It logs its progress to the messages; a failure stays silent.
// It deletes itself when done or cancelled.
class TStartupReleaseCheck : public QObject {
  Q_OBJECT
public:
  TStartupReleaseCheck(QWidget *documentArea, int delayMs = 3000);
  bool IsWaiting() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Run();
  void Stop();
  QPointer<QWidget> area_;
  QTimer *timer_;
  int firstX_ = -1;
};

// Registers Tools > Check for updates.
void InstallReleaseCheckCommand();

} // namespace Mavorin::Ide
