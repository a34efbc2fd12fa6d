/*
 * Builds the dialog that edits an array property as text: a bold caption, a hint, the memo taking
 * all spare height, a tip and the base dialog's button row, placed at the position kept in the
 * program configuration. Each time the dialog is shown, the memo takes the focus.
 */
#include "designer/itemeditors/arrayeditor.h"

#include "shared/i18n.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

TArrayPropertyForm::TArrayPropertyForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().ArrayPropertyForm.Position,
                        QStringLiteral("dialog-array-editor.html"), parent) {
  setObjectName(QStringLiteral("ArrayPropertyForm"));
  setWindowTitle(Tr("Array editor"));
  auto *title = new QLabel(Tr("Array items"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto *hint = new QLabel(Tr("One item per line"), this);
  hint->setForegroundRole(QPalette::PlaceholderText);
  ArrayItemsMemo = new QPlainTextEdit(this);
  ArrayItemsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // No wrapping, so each visible line is exactly one item.
  ArrayItemsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves the focus on instead of typing a tab character into an item.
  ArrayItemsMemo->setTabChangesFocus(true);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(hint);
  layout->addWidget(ArrayItemsMemo, 1);
  layout->addWidget(MakeTip(
      Tr("Establish the selected Array variable with one item per line in the above edit box.")));
  layout->addLayout(MakeButtonRow(Tr("OK")));
  resize(420, 400);
}

void TArrayPropertyForm::showEvent(QShowEvent *event) {
  TPositionedDialog::showEvent(event);
  ArrayItemsMemo->setFocus();
}

} // namespace Mavorin::Designtime
