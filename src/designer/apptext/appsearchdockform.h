#pragma once
// The app's search panel: searches a text in all the app's JavaScript (the app's events, the
// user functions and the events of its views, dialogs, frames and controls), lists the matches
// and shows the chosen one in a code editor whose edits go straight back into the app. The
// editor holds the match's object (TBoundText), whatever it is called meanwhile: it shows what
// another editor stores there, and says so and takes no keys while the object is removed.
//
// The search runs in steps from the event loop, so the window stays responsive and the search
// can be cancelled; the first match joins the list at once, later ones a few times a second.
// While it runs the app is marked busy (InTextSearch) and refuses to close.
#include "designer/documents/boundtext.h"
#include "project/appsearch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace Mavorin::Designtime {

class TAppModule;
class TCodeEditorForm;
class TDesignControl;
struct TControlChange;

class TAppSearchDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppSearchDockForm(TAppModule &app, QWidget *parent = nullptr);
  ~TAppSearchDockForm() override;

  // Parts (tests and the panel's host look at them).
  QLabel *SearchLabel = nullptr;
  QComboBox *SearchComboBox = nullptr;
  QToolButton *UseMatchCaseButton = nullptr;
  QToolButton *UseWholeWordsButton = nullptr;
  QPushButton *SearchButton = nullptr;
  QLabel *SearchResultLabel = nullptr;
  QLabel *ResultsLabel = nullptr;
  QListWidget *ResultsListBox = nullptr;
  TCodeEditorForm *CodeEditor() const { return editor_; }

  // The search button / Enter in the search box: starts a search, or asks the running one to
  // stop (it stops at its next step and keeps what it found).
  void SearchButtonClick();
  bool IsSearching() const { return search_ != nullptr; }
  // Shows match `row` in the result editor (showing never writes back).
  void ShowResult(int row);
  const std::vector<TTextSearchResultData> &Results() const { return results_; }
  // How many sources a step looks at; the steps of one pass of the event loop take about
  // kSliceMs, and new matches join the list every kListEveryMs (the first one at once).
  static constexpr int kStepSize = 25;
  static constexpr int kSliceMs = 25;
  static constexpr int kListEveryMs = 250;
  // Runs the running search's next steps now: the event loop runs them one pass after the other.
  void RunStep();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void StartSearch(const QString &query);
  // Lists the matches the search found since the last call.
  void ListNewMatches();
  void EndSearch(bool cancelled);
  void ClearResults();
  void WriteBack();
  void ShowHelp();
  // A match whose object went: one message, then the editor stays read-only until another
  // match is shown.
  void ResultGone(const QString &message);
  // The shown match's object was removed (the label says so and the editor takes no keys) or is
  // back (Undo): its text is shown and edited again.
  void ObjectGone();
  void ObjectBack();
  // The shown object's name as it is called now.
  QString ShownObjectName() const;
  // An object of the app was renamed: the list and the label name it as it is called now.
  void FollowRenames();
  // Whether a match lies in one of the controls or in a control nested in them.
  bool HoldsMatchOf(const QList<TDesignControl *> &controls) const;

  QPointer<TAppModule> app_;
  TCodeEditorForm *editor_ = nullptr;
  std::unique_ptr<TAppTextSearch> search_;
  QTimer *stepTimer_ = nullptr;
  QElapsedTimer sinceListed_;
  bool cancelSearch_ = false;
  // An object was renamed while the search ran: the matches it lists later name it anew.
  bool renamedMeanwhile_ = false;
  // Clears the app's InTextSearch flag when the search ends or the form goes.
  std::shared_ptr<void> busy_;
  std::vector<TTextSearchResultData> results_;
  // The match the editor shows (edits are written back into it) and the current row before the
  // last mouse press on the list.
  int shown_ = -1;
  int rowBeforePress_ = -1;
  // The text of the shown match, and its object's name as last seen.
  TBoundText text_;
  QString shownName_;
};

} // namespace Mavorin::Designtime
