#pragma once
// The base of the IDE's progress windows ("Open app", "Compile"): a text, a progress bar and a
// Cancel button in a window without title-bar buttons, centred on its owner. Escape and the
// window manager's close do nothing: the window is left only through Cancel or the end of the
// work. Cancel disables itself, sets Cancelled() and shows "Cancelling..." in the caption, the
// button and the text.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace Mavorin::Designtime {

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

signals:
  // Cancel was pressed (once).
  void CancelRequested();

public slots:
  void CancelButtonClick();
  void reject() override; // Escape does not close the window

protected:
  TProgressFormBase(QWidget *parent, const QString &caption, const QString &text);
  void closeEvent(QCloseEvent *event) override;
  // Called by CancelButtonClick after the common texts are set (more labels to change).
  virtual void ShowCancelling(const QString &) {}
  // Where more widgets go: between the text row and the progress bar.
  QLayout *TextRow() const { return textRow_; }
  // A second plain text at the right end of the text row, "0/0" at first.
  QLabel *AddPositionLabel();

private:
  QLayout *textRow_;
  bool cancelled_ = false;
};

} // namespace Mavorin::Designtime
