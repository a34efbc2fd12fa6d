#pragma once
// The modal dialog in which the user picks one of the app's frames for a Frame control (when a
// Frame control is inserted and when its FrameView property is edited).
#include "designer/itemeditors/positioneddialog.h"

#include <QStringList>

class QListWidget;

namespace Mavorin::Designtime {

class TFrameViewForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TFrameViewForm(QWidget *parent = nullptr);

  QListWidget *FramesNamesListBox() const { return list_; }
  // Fills the list and selects the first name.
  void SetFrames(const QStringList &names);
  // The selected name (empty when none).
  QString SelectedFrame() const;

  // Runs the dialog: the chosen frame, or an empty text on Cancel. `current` (may be empty) is
  // selected when it is listed, else the first name.
  static QString Pick(const QStringList &names, const QString &current = QString(),
                      QWidget *parent = nullptr);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void UpdateOk();
  QListWidget *list_;
};

} // namespace Mavorin::Designtime
