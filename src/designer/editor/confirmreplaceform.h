#pragma once
// The question asked for every match of a replace in the code editor: Yes, No, Cancel or Yes to
// all, placed next to the match. One instance serves every editor of the process.
#include <QDialog>
#include <QRect>
#include <functional>

class QLabel;
class QPushButton;

namespace Mavorin::Designtime {

class TConfirmReplaceForm : public QDialog {
  Q_OBJECT
public:
  explicit TConfirmReplaceForm(QWidget *parent = nullptr);

  QLabel *ConfirmLabel;
  QLabel *DialogIcon;
  QPushButton *YesButton;
  QPushButton *NoButton;
  QPushButton *CancelButton;
  QPushButton *YesAllButton;

  // Sets the question for `replaceText` and places the dialog: `editorRect` is the editor in
  // screen coordinates, `x`/`y1` the match's top left and `y2` the bottom of its line.
  void PrepareShow(const QRect &editorRect, int x, int y1, int y2, const QString &replaceText);
  // Shows the dialog modally; a TModalResult (mrYes, mrNo, mrYesToAll, anything else cancels).
  int Ask();

  // Tests answer the dialog without showing it (null: the dialog is shown).
  static void SetAnswerHook(std::function<int(TConfirmReplaceForm &)> hook);

protected:
  void showEvent(QShowEvent *event) override;
};

// The process's one dialog, made on first use.
TConfirmReplaceForm &ConfirmReplaceForm();

} // namespace Mavorin::Designtime
