/*
 * Builds the frame shared by the options panels and adds pages to it, and handles the help key
 * inside them. BuildOptionsFrame splits the panel into the page tree and a right column, where the
 * saved notice sits right-aligned above a stack of pages. AddOptionsPage appends one scrolling
 * page to that stack and hands back an empty body for the caller to fill. TakeOptionsHelpKey is
 * meant to be called from a panel's event filter.
 */
#include "designer/services/optionsframe.h"

#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "designer/services/savednotice.h"
#include "shared/i18n.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::Tr;

TOptionsFrame BuildOptionsFrame(QWidget *panel, int treeWidth) {
  TOptionsFrame frame;
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *splitter = new QSplitter(panel);
  layout->addWidget(splitter);

  frame.Tree = new QTreeWidget(splitter);
  frame.Tree->setObjectName(QStringLiteral("OptionsTreeView"));
  frame.Tree->setAccessibleName(Tr("Option pages"));
  frame.Tree->setHeaderHidden(true);
  frame.Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  frame.Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  frame.Tree->setMinimumWidth(170);

  auto *right = new QWidget(splitter);
  auto *rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  frame.Notice = new TSavedNotice(right);
  auto *noticeRow = new QHBoxLayout;
  noticeRow->addStretch();
  noticeRow->addWidget(frame.Notice);
  rightLayout->addLayout(noticeRow);
  frame.Pages = new QStackedWidget(right);
  frame.Pages->setObjectName(QStringLiteral("OptionsPageControl"));
  rightLayout->addWidget(frame.Pages, 1);
  splitter->addWidget(frame.Tree);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  // The splitter shares its real width in the ratio of these two sizes (a treeWidth of 200 gives
  // 200:700), and the stretch factor above sends any later growth to the pages.
  splitter->setSizes({treeWidth, 700});
  return frame;
}

QWidget *AddOptionsPage(QStackedWidget *pages, const QString &header) {
  auto *scroll = new QScrollArea(pages);
  // With a resizable widget the page takes the viewport's width, so only its height scrolls.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *page = new QWidget(scroll);
  auto *pageLayout = new QVBoxLayout(page);
  auto *title = new QLabel(header, page);
  QFont font = title->font();
  // A title one and a half sizes up: a 10-point font becomes 14 points.
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  title->setFont(font);
  pageLayout->addWidget(title);
  auto *body = new QWidget(page);
  pageLayout->addWidget(body, 1);
  scroll->setWidget(page);
  // Pages are numbered by the order in which they are added, and that number is what the stack
  // shows.
  pages->addWidget(scroll);
  return body;
}

bool TakeOptionsHelpKey(QEvent *event, QEvent::Type actOn, const std::function<void()> &showHelp) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  if (!TCommandActions::IsHelpKey(*key))
    return false;
  // Taking the key on ShortcutOverride as well as on press and release keeps any shortcut bound to
  // it from firing.
  event->accept();
  // The help runs once per press, on the one phase asked for.
  if (type == actOn && !key->isAutoRepeat())
    guarded(showHelp);
  return true;
}

} // namespace Mavorin::Designtime
