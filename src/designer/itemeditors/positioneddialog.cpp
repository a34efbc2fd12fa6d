#include "designer/itemeditors/positioneddialog.h"

#include "designer/services/qtservices.h"

#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/normalplace.h"
#include "shared/i18n.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// The body of a dialog: its rows in a frameless area that scrolls them. It asks the dialog's layout
// for what its rows ask (their preferred and minimum size, their least height at a width), so that
// the dialog has the size, the minimum and the look it would have with the rows in its own layout;
// only a dialog given less than that minimum (fitted into a small screen) makes it smaller, and
// being the largest row of the dialog's layout it is the one made smaller, the button row keeping
// its size. It takes no focus and no keys: the arrows and page keys reach the dialog as before.
class TDialogBody : public QScrollArea {
public:
  TDialogBody(QLayout *rows, QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("DialogBody"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    // Made inside the dialog's window before the rows are put in it, so that the rows, made
    // before, keep their place in the dialog's Tab order.
    auto *inside = new QWidget(this);
    inside->setObjectName(QStringLiteral("DialogRows"));
    setWidget(inside);
    rows->setContentsMargins(0, 0, 0, 0);
    inside->setLayout(rows);
    // Laid out once now, so that a later change of the rows (before the dialog is shown too) is
    // told to the body (a layout request of its rows' widget), and by it to the dialog's layout.
    rows->activate();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
      if (now && widget()->isAncestorOf(now))
        ensureWidgetVisible(now);
    });
  }

  QSize sizeHint() const override { return Framed(widget()->sizeHint()); }
  QSize minimumSizeHint() const override { return Framed(widget()->minimumSizeHint()); }
  // The least height the rows take at a width (a wrapped text takes more lines when narrower):
  // the dialog's layout gives the body no less where it can.
  bool hasHeightForWidth() const override { return widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    const int frame = 2 * frameWidth();
    return widget()->layout()->totalMinimumHeightForWidth(width - frame) + frame;
  }

protected:
  void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The rows ask for another size: so does the body, of the dialog's layout.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
      updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }

private:
  QSize Framed(const QSize &size) const {
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
  }
};

} // namespace

TPositionedDialog::TPositionedDialog(Mavorin::Shared::TFormPosition &position,
                                     const QString &helpTopic, QWidget *parent)
    : QDialog(parent), position_(position), helpTopic_(helpTopic) {
  setSizeGripEnabled(true);
}

void TPositionedDialog::setVisible(bool visible) {
  // Placed before its window is made: the window manager puts the frame at the stored corner. A
  // window already made would take the corner as its inside's, a title bar lower than the frame.
  // Stored or not, it is made at least as tall as its rows need at its width: a wrapped text takes
  // more lines than the minimum height tells, and a smaller size would make the body scroll (the
  // rows squeezed, without one) on a screen with room for them.
  if (visible && !positioned_) {
    positioned_ = true;
    if (position_.Width != 0) {
      // At its stored normal place, fitted into the screen (then maximized when stored so).
      Shared::TFormPosition place = position_;
      place.Height = std::max(place.Height, HeightOfRows(place.Width));
      TNormalPlace::Restore(this, place);
    } else {
      // Never stored: it opens centred, no larger than the screen.
      if (testAttribute(Qt::WA_Resized))
        resize(width(), std::max(height(), HeightOfRows(width())));
      TNormalPlace::Of(this);
      TDockingUtils::FitOnScreen(this, true);
    }
  }
  QDialog::setVisible(visible);
}

int TPositionedDialog::HeightOfRows(int width) const {
  ensurePolished();
  // A window is no narrower than its minimum.
  width = std::max(width, minimumSizeHint().width());
  return layout() && hasHeightForWidth() ? layout()->totalMinimumHeightForWidth(width) : 0;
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

void TPositionedDialog::LayOutBody(QLayout *rows, QLayout *buttons) {
  Body = new TDialogBody(rows, this);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Body, 1);
  layout->addLayout(buttons);
}

} // namespace Mavorin::Designtime
