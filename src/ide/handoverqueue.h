#pragma once
// The files a second start hands over wait while the IDE asks something: while a modal dialog,
// message box or question is open (the command that asked goes on with the app it was started
// on, and the app shown behind its dialog stays the one the dialog is about), and while earlier
// handed-over files are being opened. They are opened, in the order they came, once the last of
// those has closed and the code that opened it has gone on; a nested event loop of a dialog never
// opens them.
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
  // `open` opens the paths of one hand-over.
  explicit THandOverQueue(std::function<void(const QStringList &paths)> open,
                          QObject *parent = nullptr);

  // Opens the paths now when nothing is asked, else once the IDE asks nothing any more.
  void Add(const QStringList &paths);
  // The paths waiting, in the order they came.
  QStringList Waiting() const;
  // Drops what waits (the window closed: nothing is opened into it any more).
  void Clear();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void OpenWhenFree();
  // Looks again once the event loop has taken over from the code that showed the dialog.
  void LookAgainLater();
  void Watch(QWidget *modal);

  std::function<void(const QStringList &)> open_;
  QList<QStringList> waiting_;
  QPointer<QWidget> watched_;
  bool opening_ = false;
};

} // namespace Mavorin::Ide
