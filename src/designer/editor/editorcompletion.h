#pragma once
// The code editor's completion: the code list over the text, the member hint under the list and
// the parameter hint under the caret, with their catalogue. The editor view hands it its keys
// and caret moves; the windows never take the focus.
#include <QObject>
#include <QStringList>
#include <functional>

class QFont;
class QKeyEvent;
class QTimer;
class QWidget;
class QsciScintilla;

namespace Mavorin::Designtime {

class TCompletionPopup;
class THintWindow;

class TEditorCompletion : public QObject {
  Q_OBJECT
public:
  // The windows belong to `view` (the editor view around `editor`).
  TEditorCompletion(QsciScintilla *editor, QWidget *view);
  ~TEditorCompletion() override;

  // Installs a fresh catalogue; until then no proposal opens.
  void Prepare(const QStringList &controlsItemList, const QStringList &controlsInsertList,
               const QStringList &controlsHintsItemList, const QStringList &controlsHintsInsertList,
               const QStringList &codeCompletionParamsItemList,
               const QStringList &codeCompletionParamsInsertList);
  // Installs `make`, which calls Prepare when the catalogue is first needed (the code list or the
  // parameter hint asked for), in place of the catalogue installed until now.
  void PrepareLater(std::function<void()> make);
  // A catalogue is installed or waits to be made.
  bool HasCatalogue() const;
  // The list's colours and font after the editor's settings.
  void ApplySettings(const QFont &editorFont, bool dark);

  // The code list for the token left of the caret; the parameter hint of the call the caret is in.
  void ShowCodeCompletion();
  void ShowParamsHint();
  // The list or the parameter hint is shown.
  bool IsShowing() const;
  // Escape closes the list, else the parameter hint; false when neither was shown.
  bool CloseOnEscape();
  // The list's navigation and accepting keys while it is shown; true when the key was taken.
  bool HandleKey(QKeyEvent *event);
  // The editor moved its caret / typed a character / lost the focus.
  void CaretMoved();
  void CharAdded(int ch);
  void EditorLeft();
  // One of the completion's windows.
  bool IsOwnWindow(const QWidget *window) const;

  TCompletionPopup *Popup() const { return popup_; }
  THintWindow *MemberHint() const { return memberHint_; }
  THintWindow *ParamsHint() const { return paramsHint_; }
  // The signatures and current parameter the parameter hint shows (empty when it is hidden).
  QStringList ParamsHintItems() const { return paramsItems_; }
  int ParamsHintIndex() const { return paramsIndex_; }
  // A "(" was typed and the parameter hint is still to be looked up.
  bool ParamsHintPending() const;

private:
  void AcceptCompletion();
  void CloseCompletion(bool storeSize);
  void RefilterCompletion();
  void UpdateMemberHint();
  void HideParamsHint();
  void PlacePopup(QWidget *popup, int bytePos, int below);
  // Makes the catalogue that waits for its first use.
  void MakeWaitingCatalogue();

  QsciScintilla *editor_;
  TCompletionPopup *popup_ = nullptr;
  THintWindow *memberHint_ = nullptr;
  THintWindow *paramsHint_ = nullptr;
  QTimer *paramsTimer_ = nullptr;
  QString paramsToken_;
  QStringList paramsItems_;
  int paramsIndex_ = 0;
  int completionStart_ = -1; // byte position where the completed token starts
  QStringList hintItems_, hintInserts_, paramsItemList_, paramsInsertList_;
  std::function<void()> waiting_;
};

} // namespace Mavorin::Designtime
