#include "designer/itemeditors/positioneddialog.h"

#include "designer/services/qtservices.h"

#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/normalplace.h"
#include "shared/i18n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TPositionedDialog::TPositionedDialog(Mavorin::Shared::TFormPosition &position,
                                     const QString &helpTopic, QWidget *parent)
    : QDialog(parent), position_(position), helpTopic_(helpTopic) {
  setSizeGripEnabled(true);
}

void TPositionedDialog::setVisible(bool visible) {
  // Placed before its window is made: the window manager puts the frame at the stored corner. A
  // window already made would take the corner as its inside's, a title bar lower than the frame.
  if (visible && !positioned_) {
    positioned_ = true;
    if (position_.Width != 0) {
      // At its stored normal place, fitted into the screen (then maximized when stored so).
      TNormalPlace::Restore(this, position_);
    } else {
      // Never stored: it opens centred, no larger than the screen.
      TNormalPlace::Of(this);
      TDockingUtils::FitOnScreen(this, true);
    }
  }
  QDialog::setVisible(visible);
}

int TPositionedDialog::exec() {
  TReactivateOwner reactivate(parentWidget());
  return QDialog::exec();
}

void TPositionedDialog::done(int result) {
  // Its normal place whatever its state.
  TNormalPlace::Store(this, position_);
  QDialog::done(result);
}

void TPositionedDialog::HelpButtonClick() {
  guarded([this] { HelpSink().ShowHelpTopic(helpTopic_); });
}

QLabel *TPositionedDialog::MakeTip(const QString &text) {
  auto *tip = new QLabel(text, this);
  tip->setWordWrap(true);
  tip->setForegroundRole(QPalette::PlaceholderText);
  return tip;
}

QLayout *TPositionedDialog::MakeButtonRow(const QString &okCaption) {
  HelpButton = new QPushButton(Tr("Help"), this);
  HelpButton->setAutoDefault(false);
  OkButton = new QPushButton(okCaption, this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(Tr("Cancel"), this);
  CancelButton->setAutoDefault(false);
  connect(HelpButton, &QPushButton::clicked, this, &TPositionedDialog::HelpButtonClick);
  connect(OkButton, &QPushButton::clicked, this, [this] { guarded([this] { OkClicked(); }); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto *row = new QHBoxLayout;
  row->addWidget(HelpButton);
  row->addStretch(1);
  row->addWidget(OkButton);
  row->addWidget(CancelButton);
  return row;
}

} // namespace Mavorin::Designtime
