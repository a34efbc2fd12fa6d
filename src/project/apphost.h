#pragma once
// What the app's persistence needs of the program around it: the message and file dialogs, the
// open progress window, and a way to keep the window alive during long loops. The IDE implements
// it with its dialogs; tests and tools use their own.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Mavorin::Designtime {

// The "Open app" progress window of a project load. Created hidden; shown only for larger
// projects.
class IAppOpenProgress {
public:
  virtual ~IAppOpenProgress() = default;
  virtual void SetCaption(const QString &caption) = 0; // "Open %s"
  virtual void SetMaximum(int maximum) = 0;
  virtual void Show() = 0;
  virtual void Step() = 0;                               // one step forward
  virtual void SetProgressText(const QString &text) = 0; // "Loading views..."
  virtual void SetPositionText(const QString &text) = 0; // "%s - %d / %d"
  // True once the user asked to cancel.
  virtual bool Cancelled() const = 0;
};

class IAppHost {
public:
  virtual ~IAppHost() = default;

  virtual void ShowError(const QString &message) = 0;
  virtual void ShowWarning(const QString &message) = 0;
  // A problem found while reading or writing the project's files that does not stop the load or
  // the save (an entry skipped, a view file that could not be read or was left as it is).
  virtual void ReportProblem(const QString &message) = 0;

  // The question before a save writes over files changed outside the program since the app read
  // or wrote them (`question` names them): true writes over them, false writes nothing.
  virtual bool ConfirmWriteOver(const QString &question) = 0;

  // The save dialog of apps ("Save app", *.mvr, overwrite prompt). `fileName` holds the proposed
  // name on entry; an empty `fileName` keeps the dialog's name of its last use. Returns false when
  // the user cancels; otherwise `fileName` is the chosen full path.
  virtual bool ExecuteSaveDialog(QString &fileName) = 0;

  // The progress window of a project load (never null).
  virtual std::unique_ptr<IAppOpenProgress> CreateOpenProgress() = 0;
  // Lets the window process pending events (repaint, the Cancel button).
  virtual void ProcessMessages() {}
  // Hourglass cursor on and off around a save.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// What a progress window was told during a load.
struct TOpenProgressRecord {
  QString Caption, ProgressText, PositionText;
  int Maximum = 0;
  int Steps = 0;
  bool Shown = false;
  int CancelAtStep = -1; // Cancelled() turns true once Steps reaches it (-1: never)
};

// A progress window that only records into a TOpenProgressRecord (tools and tests).
class TSilentOpenProgress : public IAppOpenProgress {
public:
  explicit TSilentOpenProgress(TOpenProgressRecord &record) : r_(record) {}
  void SetCaption(const QString &caption) override { r_.Caption = caption; }
  void SetMaximum(int maximum) override { r_.Maximum = maximum; }
  void Show() override { r_.Shown = true; }
  void Step() override { ++r_.Steps; }
  void SetProgressText(const QString &text) override { r_.ProgressText = text; }
  void SetPositionText(const QString &text) override { r_.PositionText = text; }
  bool Cancelled() const override { return r_.CancelAtStep >= 0 && r_.Steps >= r_.CancelAtStep; }

private:
  TOpenProgressRecord &r_;
};

// A host without a window: dialogs cancel, messages are collected.
class TSilentAppHost : public IAppHost {
public:
  QStringList Errors, Warnings, Problems;
  // The questions about files changed outside, and the answers to the next ones in order (no
  // entry: write nothing).
  QStringList WriteOverQuestions;
  QList<bool> WriteOverAnswers;
  // Answer of the next save dialogs, in order; an empty entry or no entry cancels.
  QStringList SaveDialogAnswers;
  QString LastSaveDialogProposal;

  void ShowError(const QString &message) override { Errors.append(message); }
  void ShowWarning(const QString &message) override { Warnings.append(message); }
  void ReportProblem(const QString &message) override { Problems.append(message); }
  bool ConfirmWriteOver(const QString &question) override {
    WriteOverQuestions.append(question);
    return !WriteOverAnswers.isEmpty() && WriteOverAnswers.takeFirst();
  }
  bool ExecuteSaveDialog(QString &fileName) override {
    LastSaveDialogProposal = fileName;
    if (SaveDialogAnswers.isEmpty())
      return false;
    fileName = SaveDialogAnswers.takeFirst();
    return !fileName.isEmpty();
  }
  // What the progress window of the last load was told; set CancelAtStep before a load to
  // press Cancel.
  TOpenProgressRecord Progress;

  std::unique_ptr<IAppOpenProgress> CreateOpenProgress() override {
    const int cancelAt = Progress.CancelAtStep;
    Progress = TOpenProgressRecord();
    Progress.CancelAtStep = cancelAt;
    return std::make_unique<TSilentOpenProgress>(Progress);
  }
};

} // namespace Mavorin::Designtime
