#include "designer/progress/appcompileprogressform.h"

#include "shared/i18n.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TAppCompileProgressForm::TAppCompileProgressForm(QWidget *parent)
    : TProgressFormBase(parent, Tr("Compile"), Tr("Compile app..."), TProgressPlace::InsideOwner) {
  setObjectName(QStringLiteral("AppCompileProgressForm"));
  CancelButton->setText(Tr("Cancel"));
  ProgressBar->setRange(0, 0); // running without a known end
  // Long status texts (file paths) are cut, not wrapped: the window keeps its size.
  ProgressLabel->setMinimumWidth(360);
  setFixedSize(420, std::max(111, sizeHint().height()));
}

void TAppCompileProgressForm::SetStatusText(const QString &text) {
  if (IsCancelled())
    return;
  const QFontMetrics metrics(ProgressLabel->font());
  ProgressLabel->setText(metrics.elidedText(text, Qt::ElideMiddle, ProgressLabel->width()));
}

} // namespace Mavorin::Designtime
