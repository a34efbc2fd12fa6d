/*
 * Sets up the multi-file open window: fixed size, a Cancel button, and a position label beside the
 * text that also shows the cancelling text.
 */
#include "designer/progress/openfilesprogressform.h"

#include "shared/i18n.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TOpenFilesProgressForm::TOpenFilesProgressForm(QWidget *parent)
    : TProgressFormBase(parent, Tr("Open files"), Tr("Opening files...")) {
  setObjectName(QStringLiteral("OpenFilesProgressForm"));
  setFixedSize(386, 111);
  CancelButton->setText(Tr("Cancel"));
  PositionLabel = AddPositionLabel();
}

void TOpenFilesProgressForm::ShowCancelling(const QString &text) { PositionLabel->setText(text); }

} // namespace Mavorin::Designtime
