#pragma once
// The program messages panel: a read-only tree with the "Information" and "Compilation" groups.
// Info lines carry no time; compiler and error lines start with the time "hh:nn:ss:zzz" and " :: ".
// Its context menu copies the report to the clipboard or saves it to a file (UTF-16 LE with a BOM).
#include <QDateTime>
#include <QWidget>
#include <functional>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {
class TCommandActions;
}

namespace Mavorin::Ide {

class TProgramMessagesDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TProgramMessagesDockForm(QWidget *parent = nullptr);

  void Info(const QString &msg);
  void Error(const QString &msg);
  void Compiler(const QString &msg);
  // Removes the "Compilation" group with its lines (and collapses the others).
  void ResetCompilation();
  void ExpandAll();

  // The report of both commands (lines joined with CR LF).
  QString ReportText() const;
  static QByteArray ReportBytes(const QString &report); // UTF-16 LE with a BOM
  void CopyMessages();
  // Asks for a file, writes the report and opens it; false when cancelled or not written.
  bool SaveMessages();

  QTreeWidget *Tree() const { return tree_; }
  QAction *CopyMessagesAction() const { return copyAction_; }
  QAction *SaveMessagesAction() const { return saveAction_; }
  // The clock of the time stamps (tests fix it).
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
  QTreeWidgetItem *Group(const QString &caption);
  QString Stamped(const QString &msg) const;
  QTreeWidget *tree_;
  Designtime::TCommandActions *commands_;
  QAction *copyAction_;
  QAction *saveAction_;
  std::function<QDateTime()> clock_;
};

} // namespace Mavorin::Ide
