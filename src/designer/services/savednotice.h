#pragma once
// The "Options saved" notice of the options panels: a small banner that slides in over 200 ms
// after a save and slides out over 300 ms once a second passed or the mouse entered it.
#include <QLabel>

class QPropertyAnimation;
class QTimer;

namespace Mavorin::Designtime {

class TSavedNotice : public QLabel {
  Q_OBJECT
public:
  explicit TSavedNotice(QWidget *parent = nullptr);

  // Slides the notice in and starts the hiding timer.
  void Popup();
  // Hides the notice at once (another page was chosen) and stops the timer.
  void Dismiss();
  bool TimerActive() const;

  static constexpr int kSlideInMs = 200;
  static constexpr int kShownMs = 1000;
  static constexpr int kSlideOutMs = 300;

protected:
  void enterEvent(QEnterEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void SlideOut();

  QTimer *timer_;
  QPropertyAnimation *animation_;
  bool slidingOut_ = false;
};

} // namespace Mavorin::Designtime
