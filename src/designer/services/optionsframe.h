#pragma once
// What the options panels (an app's options, the program options) are built on: a tree of pages
// at the left, and at the right the "Options saved" notice over the pages, which show one at a
// time (the tree chooses; the pages have no tabs of their own). F1 inside a panel opens the help
// of its page before the main window's help shortcut can.
#include <QEvent>
#include <QString>
#include <functional>

class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace Mavorin::Designtime {

class TSavedNotice;

struct TOptionsFrame {
  QTreeWidget *Tree = nullptr;
  QStackedWidget *Pages = nullptr;
  TSavedNotice *Notice = nullptr;
};

// Lays the frame out in `panel` (which must have no layout yet); `treeWidth` is the tree's
// starting width.
TOptionsFrame BuildOptionsFrame(QWidget *panel, int treeWidth);
// Adds a scrolling page under a bold header; returns its body, which takes the page's height.
QWidget *AddOptionsPage(QStackedWidget *pages, const QString &header);
// For a panel's event filter: true when `event` is F1 without modifiers, which it takes (the
// main window's shortcut does not see it); `showHelp` runs on the event of type `actOn`
// (KeyPress or KeyRelease), not for a repeated key.
bool TakeOptionsHelpKey(QEvent *event, QEvent::Type actOn, const std::function<void()> &showHelp);

} // namespace Mavorin::Designtime
