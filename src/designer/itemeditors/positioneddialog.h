#pragma once
// A modal dialog that remembers its window position in the configuration: on show it takes the
// saved position (when one was saved: width not 0; state 2 maximizes), on close, whatever the
// result, it stores top, left, width, height and state. Top and left are the frame's (the title
// bar's corner), width and height the inside's, of its normal place whatever its state. It also
// builds the Help / OK / Cancel row and the grey tip text the editor dialogs share, and lays out a
// dialog whose rows can need more than a small screen holds: its rows in a body that scrolls, its
// buttons below it.
#include "shared/programconfig.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace Mavorin::Designtime {

class TPositionedDialog : public QDialog {
  Q_OBJECT
public:
  TPositionedDialog(Mavorin::Shared::TFormPosition &position, const QString &helpTopic,
                    QWidget *parent = nullptr);

  QPushButton *HelpButton = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;
  // The body that holds the rows of a dialog laid out by LayOutBody (else none).
  QScrollArea *Body = nullptr;

  void done(int result) override;
  void setVisible(bool visible) override;
  // Runs the dialog; when it closes its owner window gets the keyboard back.
  int exec() override;

public slots:
  void HelpButtonClick();

protected:
  // A wrapped tip text in the palette's placeholder colour.
  QLabel *MakeTip(const QString &text);
  // The Help, OK (default) and Cancel row; OK runs OkClicked().
  QLayout *MakeButtonRow(const QString &okCaption);
  // Lays the dialog out: `rows` in the Body, `buttons` (its button row) below it. Where the screen
  // has room for the rows the body is as large as they are and shows no scroll bar, and the dialog
  // looks and sizes as it would with the rows above the buttons. On a screen too small for them
  // (the dialog fitted into it takes less than its minimum) the body alone is made smaller and
  // scrolls: every row keeps its own size and the buttons stay in view. A field that takes the
  // focus is scrolled into view; the keys reach the fields and the dialog as they would without
  // the body (Tab, Enter).
  void LayOutBody(QLayout *rows, QLayout *buttons);
  virtual void OkClicked() { accept(); }

private:
  // The inside's height the rows need at `width` (0 when they need no more than their minimum).
  int HeightOfRows(int width) const;

  Mavorin::Shared::TFormPosition &position_;
  QString helpTopic_;
  bool positioned_ = false;
};

} // namespace Mavorin::Designtime
