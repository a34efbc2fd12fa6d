/*
 * Fills a read-only tree of captioned top-level groups with message lines and turns it into a
 * report. Info adds plain lines to the Information group, while Error and Compiler add
 * time-stamped lines to the Compilation group, which ResetCompilation removes whole. ReportText
 * walks the tree into CR LF lines between a header and a footer. CopyMessages puts that text on
 * the clipboard, and SaveMessages writes it through ReportBytes. Both commands come from the
 * command table and are reached through the tree's custom context menu.
 */
#include "ide/messagespanel.h"

#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/textfile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using namespace Mavorin::Designtime;
using Mavorin::Shared::Tr;

TProgramMessagesDockForm::TProgramMessagesDockForm(QWidget *parent)
    : QWidget(parent), tree_(new QTreeWidget(this)), clock_([] { return QDateTime::currentDateTime(); }) {
  setObjectName(QStringLiteral("ProgramMessagesDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  tree_->setObjectName(QStringLiteral("MessagesTreeView"));
  tree_->setHeaderHidden(true);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setRootIsDecorated(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setUniformRowHeights(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Selecting a row expands it, so picking a group shows its lines without clicking its arrow.
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    for (QTreeWidgetItem *item : tree_->selectedItems())
      item->setExpanded(true);
  });

  // The pop-up menu's commands are rows of the command table.
  commands_ = new TCommandActions(IdeCore::TCommandContext::MessagesPanel, this,
                                  Qt::WidgetWithChildrenShortcut);
  commands_->Register(QStringLiteral("CopyMessagesAction"), [this] { CopyMessages(); });
  commands_->Register(QStringLiteral("SaveMessagesAction"), [this] { SaveMessages(); });
  commands_->Update();
  copyAction_ = commands_->Action(QStringLiteral("CopyMessagesAction"));
  saveAction_ = commands_->Action(QStringLiteral("SaveMessagesAction"));

  auto showMenu = [this](const QPoint &globalPos) {
    QMenu menu(this);
    // The menu is built anew on each request from the MessagesMenu rows of the table and lives
    // only until exec returns.
    commands_->Fill(&menu, IdeCore::TCommandBar::MessagesMenu);
    menu.exec(globalPos);
  };
  connect(tree_, &QWidget::customContextMenuRequested, this,
          [this, showMenu](const QPoint &pos) { showMenu(tree_->viewport()->mapToGlobal(pos)); });
  // The keyboard's menu key and Shift+F10 reach the same menu through the custom context menu
  // request, and its items carry accelerators.
}

// Finds a group by its exact caption text, scanning the top-level items in order, and appends a
// new one at the end when none matches.
QTreeWidgetItem *TProgramMessagesDockForm::Group(const QString &caption) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->text(0) == caption)
      return tree_->topLevelItem(i);
  auto *group = new QTreeWidgetItem(tree_, {caption});
  return group;
}

QString TProgramMessagesDockForm::Stamped(const QString &msg) const {
  // Prefixes the clock's time of day and drops the date, e.g. a message "done" at 14:03:07.045
  // becomes "14:03:07:045 :: done".
  return mvr::format("%s :: %s", clock_().time().toString(QStringLiteral("hh:mm:ss:zzz")), msg);
}

void TProgramMessagesDockForm::Info(const QString &msg) {
  QTreeWidgetItem *group = Group(Tr("Information"));
  new QTreeWidgetItem(group, {msg});
  group->setExpanded(true);
}

void TProgramMessagesDockForm::Error(const QString &msg) {
  QTreeWidgetItem *group = Group(Tr("Compilation"));
  new QTreeWidgetItem(group, {Stamped(msg)});
  group->setExpanded(true);
}

void TProgramMessagesDockForm::Compiler(const QString &msg) {
  QTreeWidgetItem *group = Group(Tr("Compilation"));
  auto *line = new QTreeWidgetItem(group, {Stamped(msg)});
  if (!group->isExpanded())
    group->setExpanded(true);
  // Scrolls the newest compiler line to the top of the view so the output stays in sight while it
  // arrives.
  tree_->scrollToItem(line, QAbstractItemView::PositionAtTop);
}

void TProgramMessagesDockForm::ResetCompilation() {
  const QString caption = Tr("Compilation");
  // All groups are collapsed first; then only the first group captioned Compilation is removed,
  // and its child lines are deleted with it.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    tree_->topLevelItem(i)->setExpanded(false);
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    if (tree_->topLevelItem(i)->text(0) == caption) {
      delete tree_->takeTopLevelItem(i);
      break;
    }
  }
}

void TProgramMessagesDockForm::ExpandAll() { tree_->expandAll(); }

QString TProgramMessagesDockForm::ReportText() const {
  const QString rule(80, QLatin1Char('-'));
  const QDateTime now = clock_();
  const QLocale locale;
  QStringList lines;
  lines << QString() << rule << QString();
  lines << Tr("Quenlix Mavorin compilation messages");
  // The date is in the locale's short format and the time in its long one, joined by a space.
  lines << mvr::format(Tr("Generated: %s"), locale.toString(now.date(), QLocale::ShortFormat) +
                                               QLatin1Char(' ') +
                                               locale.toString(now.time(), QLocale::LongFormat));
  lines << QString() << rule << QString() << QString();
  // Each item becomes one line indented by one tab per level: a group caption sits at the margin
  // and its lines sit behind one tab.
  std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int level) {
    lines << QString(level, QLatin1Char('\t')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
      walk(item->child(i), level + 1);
  };
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    walk(tree_->topLevelItem(i), 0);
  lines << QString() << rule << QString();
  lines << mvr::format(Tr("Copyright (c) %d Quenlix. Quenlix Mavorin"), now.date().year());
  lines << QString();
  lines << mvr::format(Tr("More information at %s"), Mavorin::Shared::kMakerUrl);
  lines << QString() << rule << QString();
  // CR LF joins every line, including the blank ones that frame the header and the footer.
  return lines.join(QStringLiteral("\r\n"));
}

QByteArray TProgramMessagesDockForm::ReportBytes(const QString &report) {
  // Each UTF-16 code unit is written low byte first after the two-byte mark, e.g. 'A' (0x0041)
  // gives 0x41 then 0x00; surrogate pairs pass through as two units.
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : report) {
    const char16_t u = c.unicode();
    bytes.append(static_cast<char>(u & 0xFF));
    bytes.append(static_cast<char>(u >> 8));
  }
  return bytes;
}

void TProgramMessagesDockForm::CopyMessages() {
  QApplication::clipboard()->setText(ReportText());
}

bool TProgramMessagesDockForm::SaveMessages() {
  const QString path = FileDialogs().GetSaveFileName(
      Tr("Choose the location to the messages file"), QStringLiteral("Messages"),
      Tr("Text files") + QStringLiteral(" (*.txt)"), QStringLiteral("txt"), Tr("Save messages"));
  // An empty path means the save dialog was cancelled.
  if (path.isEmpty())
    return false;
  try {
    Mavorin::Shared::WriteFileBytes(path, ReportBytes(ReportText()));
  } catch (const Mavorin::Shared::EFileError &e) {
    // A write failure is shown to the user, and the file is not opened.
    ShowError(e.Translated());
    return false;
  }
  TShellUtils::ShellOpen(path);
  return true;
}

} // namespace Mavorin::Ide
