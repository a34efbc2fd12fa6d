#pragma once
// The array editor: a memo with one item per line. The caller sets the memo's text, shows the
// dialog, and on OK reads the text back as edited (what to do with blank lines is the caller's
// choice).
#include "designer/itemeditors/positioneddialog.h"

class QPlainTextEdit;

namespace Mavorin::Designtime {

class TArrayPropertyForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TArrayPropertyForm(QWidget *parent = nullptr);
  QPlainTextEdit *ArrayItemsMemo;

protected:
  void showEvent(QShowEvent *event) override;
};

} // namespace Mavorin::Designtime
