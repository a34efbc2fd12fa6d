#pragma once
// A modal dialog that remembers its window position in the configuration: on show it takes the
// saved position (when one was saved: width not 0; state 2 maximizes), on close, whatever the
// result, it stores top, left, width, height and state. Top and left are the frame's (the title
// bar's corner), width and height the inside's, of its normal place whatever its state. It also builds the Help / OK / Cancel
// row and the grey tip text the editor dialogs share.
#include "shared/programconfig.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace Mavorin::Designtime {

class TPositionedDialog : public QDialog {
  Q_OBJECT
public:
  TPositionedDialog(Mavorin::Shared::TFormPosition &position, const QString &helpTopic,
                    QWidget *parent = nullptr);

  QPushButton *HelpButton = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *CancelButton = nullptr;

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
  virtual void OkClicked() { accept(); }

private:
  Mavorin::Shared::TFormPosition &position_;
  QString helpTopic_;
  bool positioned_ = false;
};

} // namespace Mavorin::Designtime
