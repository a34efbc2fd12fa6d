#pragma once
// The base of the IDE's progress windows ("Open app", "Compile"): a text, a progress bar and a
// Cancel button in a window without title-bar buttons, centred on its owner. Escape and the
// window manager's close do nothing: the window is left only through Cancel or the end of the
// work. Cancel disables itself, sets Cancelled() and shows "Cancelling..." in the caption, the
// button and the text.
//
// One placed inside its owner (TProgressPlace::InsideOwner) is no window of its own but a framed
// panel above the owner's other controls, its caption on its first row, centred on the owner as
// it is resized: the window system gives it no buttons, and every window the program opens while
// it is up (a question, a message) comes above it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace Mavorin::Designtime {

enum class TProgressPlace { OwnWindow, InsideOwner };

class TProgressFormBase : public QDialog {
  Q_OBJECT
public:
  // Plain text (never markup): it may name the user's files and views.
  QLabel *ProgressLabel;
  QProgressBar *ProgressBar;
  QPushButton *CancelButton;

  bool IsCancelled() const { return cancelled_; }
  // Shows the window centred on its parent (or the screen) and above it.
  void ShowCentred();
  void setVisible(bool visible) override;

signals:
  // Cancel was pressed (once).
  void CancelRequested();

public slots:
  void CancelButtonClick();
  void reject() override; // Escape does not close the window

protected:
  TProgressFormBase(QWidget *parent, const QString &caption, const QString &text,
                    TProgressPlace place = TProgressPlace::OwnWindow);
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  // Called by CancelButtonClick after the common texts are set (more labels to change).
  virtual void ShowCancelling(const QString &) {}
  // Where more widgets go: between the text row and the progress bar.
  QLayout *TextRow() const { return textRow_; }
  // A second plain text at the right end of the text row, "0/0" at first.
  QLabel *AddPositionLabel();

private:
  bool Inside() const { return captionLabel_ != nullptr; }
  // Inside its owner: centred on it, within it where it is large enough.
  void Centre();

  QLayout *textRow_;
  QLabel *captionLabel_ = nullptr;
  bool cancelled_ = false;
};

} // namespace Mavorin::Designtime
