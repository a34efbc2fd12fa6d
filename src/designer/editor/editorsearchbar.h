#pragma once
// The code editor's search-and-replace bar under the text: the search and replace boxes with
// their histories, the step buttons and the match case, whole words and regular expression
// toggles. It runs the search steps itself (IdeCore's FindMatch and ReplaceAll) and reaches the
// text only through ISearchTarget, which the editor view implements.
#include "idecore/editortext.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QPushButton;
class QToolButton;

namespace Mavorin::Designtime {

class TWrapLayout;

// What the bar needs of the text it searches. Text() is the text as read by Refresh() and as
// changed since by Replace() (a replacement lands in the editor at once); every offset counts
// characters of it.
class ISearchTarget : public IdeCore::ITextBuffer {
public:
  // Reads the editor's text afresh.
  virtual void Refresh() = 0;
  // The selected text; empty without a selection.
  virtual QString SelectedText() const = 0;
  virtual qsizetype SelectionStart() const = 0;
  virtual qsizetype SelectionEnd() const = 0;
  virtual void Select(qsizetype start, qsizetype length) = 0;
  // Scrolls the caret into view.
  virtual void ShowCaret() = 0;
  // A character's box on the screen: its top left, as high as a line.
  virtual QRect CharBox(qsizetype offset) const = 0;
  // The editor view on the screen (where the replace prompt goes).
  virtual QRect ScreenRect() const = 0;
  // Groups the replacements between the two calls into one undo step.
  virtual void BeginUndoStep() = 0;
  virtual void EndUndoStep() = 0;
  virtual void MoveCaretToStart() = 0;
  virtual void MoveCaretToEnd() = 0;
  virtual void FocusText() = 0;
  // False while the text is read-only: Replace then changes nothing and asks nothing.
  virtual bool TakesEdits() const = 0;
};

// The bar's widgets by the names hosts and tests know them; the editor view shows them as its own.
struct TSearchBarParts {
  QToolButton *HideSearchButton = nullptr;
  QComboBox *SearchComboBox = nullptr;
  QComboBox *ReplaceComboBox = nullptr;
  QPushButton *SearchButton = nullptr;
  QPushButton *ReplaceButton = nullptr;
  // The step buttons do nothing of their own: the view ties them to its result commands.
  QPushButton *PrevSearchResultButton = nullptr;
  QPushButton *NextSearchResultButton = nullptr;
  QPushButton *UseMatchCaseButton = nullptr;
  QPushButton *UseWholeWordsButton = nullptr;
  QPushButton *UseRegExpButton = nullptr;
  // Where the bar is too narrow for the three option buttons, this one holds them, each an entry
  // of its menu (checked as its button is); hidden otherwise.
  QPushButton *SearchOptionsButton = nullptr;
};

class TEditorSearchBar : public QWidget, public TSearchBarParts {
  Q_OBJECT
public:
  // Hidden at first; `target` outlives the bar.
  TEditorSearchBar(ISearchTarget &target, QWidget *parent);

  // Search mode (a selection becomes the search text) or replace mode.
  void ShowSearchBar(bool replaceMode);
  void HideSearchBar();
  bool IsReplaceMode() const;
  // One search step from the caret (replace mode: every further match, asking for each). False
  // when nothing was found: the caret goes to the other end and the search box turns red.
  bool SearchNext(bool replace, bool backwards);
  bool SearchBoxShowsNoMatch() const { return noMatch_; }

  // As narrow as its widest field or button, the options in their menu (its height is that of
  // the lines it takes at its width).
  QSize minimumSizeHint() const override;
  // The width the bar is given where it is and the most height it may take there: where the
  // option buttons would give it more lines than that, their menu's button holds them.
  void SetRoom(const QSize &room);

signals:
  // The search text, the mode or the text changed: the view's commands are evaluated again.
  void StateChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  bool HandleBoxKey(QComboBox *box, QKeyEvent *event);
  void RunBarStep(bool replace);
  void MarkNoMatch(bool noMatch);
  // The option buttons, or the one that holds them where the bar is too narrow for them.
  void FoldOptions();

  ISearchTarget &target_;
  TWrapLayout *row_ = nullptr;
  // None until the view tells it: the bar's own width, and any height.
  QSize room_;
  bool folding_ = false;
  bool foldAgain_ = false;
  bool noMatch_ = false;
  // Where the bar put the caret for the next step to start from (a search from the start of the
  // text, or from the other end after a step found nothing); -1 once a step ran from it.
  qsizetype searchStart_ = -1;
  // The matches of the line the last backward step looked over (the next one on it needs no new
  // look).
  IdeCore::TSearchMemo memo_;
  // The box where Enter went down: its step runs when the key comes up, so a prompt that opens
  // meanwhile never receives the same key (or its repeats).
  QComboBox *enterDownIn_ = nullptr;
};

} // namespace Mavorin::Designtime
