/*
 * Builds and runs the replace-confirmation dialog that every editor shares. The constructor lays
 * out an icon, a word-wrapped question and four buttons, and each button ends the dialog with its
 * own modal result. PrepareShow fills in the question and moves the dialog beside the match, and
 * Ask returns the answer. A static hook lets Ask answer without the modal loop. A guarded pointer
 * holds the single instance that ConfirmReplaceForm makes.
 */
#include "designer/editor/confirmreplaceform.h"

#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "idecore/editortext.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// A function-local static, so the hook exists on first use whatever the static initialisation
// order; an empty function means Ask shows the dialog.
std::function<int(TConfirmReplaceForm &)> &Hook() {
  static std::function<int(TConfirmReplaceForm &)> hook;
  return hook;
}

// QPointer turns null if the dialog is destroyed, so ConfirmReplaceForm then makes a new one
// rather than returning a dangling reference.
QPointer<TConfirmReplaceForm> gForm;

} // namespace

TConfirmReplaceForm::TConfirmReplaceForm(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ConfirmReplaceForm"));
  setWindowTitle(Tr("Confirm replace"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  DialogIcon = new QLabel(this);
  DialogIcon->setObjectName(QStringLiteral("DialogIcon"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  DialogIcon->setPixmap(
      style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
  DialogIcon->setAlignment(Qt::AlignTop);
  top->addWidget(DialogIcon);
  ConfirmLabel = new QLabel(this);
  ConfirmLabel->setObjectName(QStringLiteral("ConfirmLabel"));
  ConfirmLabel->setWordWrap(true);
  ConfirmLabel->setTextFormat(Qt::PlainText);
  ConfirmLabel->setMinimumWidth(280);
  top->addWidget(ConfirmLabel, 1);
  layout->addLayout(top);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  // Each button closes the dialog through done() with its own result, which exec() then returns.
  auto make = [this, buttons](const char *name, const QString &caption, int result) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  YesButton = make("YesButton", Tr("Yes"), mrYes);
  NoButton = make("NoButton", Tr("&No"), mrNo);
  CancelButton = make("CancelButton", Tr("Cancel"), mrCancel);
  YesAllButton = make("YesAllButton", Tr("Yes to &all"), mrYesToAll);
  // Cancel is marked as the default button, and showEvent moves the focus to Yes each time the
  // dialog appears.
  CancelButton->setDefault(true);
  layout->addLayout(buttons);
  adjustSize();
}

void TConfirmReplaceForm::PrepareShow(const QRect &editorRect, int x, int y1, int y2,
                                      const QString &replaceText) {
  ConfirmLabel->setText(mvr::format(Tr("Replace this occurrence of \"%s\"?"), replaceText));
  // The dialog is resized to the new text before it is placed, because the position is computed
  // from its frame size.
  adjustSize();
  move(IdeCore::ConfirmReplacePosition(editorRect, frameGeometry().size(), x, y1, y2));
}

int TConfirmReplaceForm::Ask() {
  // When a hook is set, its result is returned unchanged and the dialog is never shown.
  if (Hook())
    return Hook()(*this);
  // The window that was active before the dialog opened is handed to a guard that lives until Ask
  // returns.
  const TReactivateOwner reactivate(QApplication::activeWindow());
  const int r = exec();
  // Closing the window or pressing Escape gives Rejected, which is mapped to mrCancel so callers
  // see a single cancel value.
  return r == QDialog::Rejected ? int(mrCancel) : r;
}

void TConfirmReplaceForm::SetAnswerHook(std::function<int(TConfirmReplaceForm &)> hook) {
  Hook() = std::move(hook);
}

void TConfirmReplaceForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  YesButton->setFocus();
}

TConfirmReplaceForm &ConfirmReplaceForm() {
  if (!gForm) {
    gForm = new TConfirmReplaceForm;
    // Freed with the application, before the window system goes away.
    qAddPostRoutine([] { delete gForm.data(); });
  }
  return *gForm;
}

} // namespace Mavorin::Designtime
