#pragma once
// The files a second start hands over wait while the IDE asks something: while a modal dialog,
// message box or question is open (the command that asked goes on with the app it was started
// on, and the app shown behind its dialog stays the one the dialog is about), and while earlier
// handed-over files are being opened. They are opened, in the order they came, once the last of
// those has closed and the code that opened it has gone on; a nested event loop of a dialog never
// opens them.
//
// Each hand-over is answered once: taken when its files were opened, refused when they never will
// be, because the window closed first (a close that asked while they waited, and every hand-over
// after it). A refused second start opens its own window.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

namespace Mavorin::Ide {

class THandOverQueue : public QObject {
  Q_OBJECT
public:
  // The answer to one hand-over: true once its files were opened, false when they are refused.
  using TAnswer = std::function<void(bool taken)>;

  // `open` opens the paths of one hand-over.
  explicit THandOverQueue(std::function<void(const QStringList &paths)> open,
                          QObject *parent = nullptr);
  // What still waits is refused.
  ~THandOverQueue() override;

  // Opens the paths now when nothing is asked, else once the IDE asks nothing any more; refused
  // at once once the window closed.
  void Add(const QStringList &paths, TAnswer answer = {});
  // The paths waiting, in the order they came.
  QStringList Waiting() const;
  // The window closed: nothing is opened into it any more. What waits is refused, and so is
  // every later hand-over.
  void Close();
  // While held (the window's close asks its questions and closes the documents) nothing opens,
  // whether a dialog is open or not: what comes waits for the end of the hold, and is refused
  // when the window closed meanwhile.
  void Hold();
  void Release();
  bool IsClosed() const { return closed_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct THandOver {
    QStringList Paths;
    TAnswer Answer;
  };
  void OpenWhenFree();
  // Looks again once the event loop has taken over from the code that showed the dialog.
  void LookAgainLater();
  void Watch(QWidget *modal);
  void RefuseWaiting();

  std::function<void(const QStringList &)> open_;
  QList<THandOver> waiting_;
  QPointer<QWidget> watched_;
  bool opening_ = false;
  bool closed_ = false;
  int holds_ = 0;
};

} // namespace Mavorin::Ide
