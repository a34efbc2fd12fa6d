/*
 * Drives the code list, the member hint and the parameter hint over a QScintilla editor. The
 * editor view feeds key presses, typed characters, caret moves and focus loss into it, and these
 * open, refilter, accept or close the windows. Signals from the popup and a single-shot timer come
 * back through guarded callbacks. The catalogue is either installed directly by Prepare or
 * deferred by PrepareLater and then built by MakeWaitingCatalogue when the list or the parameter
 * hint first needs it. All positions are Scintilla byte offsets, and completionStart_ marks where
 * the token being completed begins.
 */
#include "designer/editor/editorcompletion.h"

#include "designer/editor/completionpopup.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/ideservices.h"
#include "idecore/editortext.h"
#include "shared/programconfig.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Sci = QsciScintillaBase;

namespace {
// The upper bound on the list height, applied both when the list opens and when its size is saved.
constexpr int kMaxCompletionHeight = 700;
} // namespace

TEditorCompletion::TEditorCompletion(QsciScintilla *editor, QWidget *view)
    : QObject(view), editor_(editor) {
  popup_ = new TCompletionPopup(view);
  popup_->hide();
  memberHint_ = new THintWindow(view);
  memberHint_->setObjectName(QStringLiteral("EditorHintCompletion"));
  memberHint_->hide();
  paramsHint_ = new THintWindow(view);
  paramsHint_->setObjectName(QStringLiteral("EditorParamsCompletion"));
  paramsHint_->setMinimumWidth(262);
  paramsHint_->hide();
  // Typing "(" starts this 500 ms single-shot timer, and ShowParamsHint runs only when it fires;
  // HideParamsHint stops it.
  paramsTimer_ = new QTimer(this);
  paramsTimer_->setSingleShot(true);
  paramsTimer_->setInterval(500);
  connect(paramsTimer_, &QTimer::timeout, this, [this] { guarded([this] { ShowParamsHint(); }); });
  connect(popup_, &TCompletionPopup::CurrentChanged, this,
          [this] { guarded([this] { UpdateMemberHint(); }); });
  connect(popup_, &TCompletionPopup::Chosen, this,
          [this] { guarded([this] { AcceptCompletion(); }); });
}

// The timer is a child of this object; stopping it first keeps a pending timeout from firing
// during destruction.
TEditorCompletion::~TEditorCompletion() { paramsTimer_->stop(); }

void TEditorCompletion::Prepare(const QStringList &controlsItemList,
                                const QStringList &controlsInsertList,
                                const QStringList &controlsHintsItemList,
                                const QStringList &controlsHintsInsertList,
                                const QStringList &codeCompletionParamsItemList,
                                const QStringList &codeCompletionParamsInsertList) {
  // Any open list is closed without saving its size, and the parameter hint and any deferred maker
  // are dropped, so the old catalogue leaves nothing behind.
  CloseCompletion(false);
  HideParamsHint();
  waiting_ = nullptr;
  QStringList items = controlsItemList;
  QStringList inserts = controlsInsertList;
  // Two empty entries are added to both lists, so the popup is never empty after Prepare, even for
  // an empty catalogue; AcceptCompletion ignores their empty insert texts.
  items << QString() << QString();
  inserts << QString() << QString();
  popup_->SetItems(items, inserts);
  hintItems_ = controlsHintsItemList;
  hintInserts_ = controlsHintsInsertList;
  paramsItemList_ = codeCompletionParamsItemList;
  paramsInsertList_ = codeCompletionParamsInsertList;
}

void TEditorCompletion::PrepareLater(std::function<void()> make) {
  // The current catalogue is cleared first; the maker is stored after Prepare because Prepare
  // resets waiting_.
  Prepare({}, {}, {}, {}, {}, {});
  waiting_ = std::move(make);
}

void TEditorCompletion::MakeWaitingCatalogue() {
  if (!waiting_)
    return;
  // Taken first: a catalogue that fails to be made leaves the editor without proposals, and the
  // failure is not met again at every key.
  const std::function<void()> make = std::move(waiting_);
  // A moved-from std::function is valid but in an unspecified state, so it is cleared explicitly
  // before make runs.
  waiting_ = nullptr;
  make();
}

// True while a maker waits, even before any catalogue exists.
bool TEditorCompletion::HasCatalogue() const { return waiting_ || !popup_->IsEmpty(); }

void TEditorCompletion::ApplySettings(const QFont &editorFont, bool dark) {
  // The code list: the dark set's own colours.
  if (dark)
    popup_->SetColors(QColor(0x49, 0x54, 0x5c), Qt::white);
  QFont listFont = editorFont;
  // The list font is two points larger than the editor's: with a 10-point editor the list uses 12
  // points.
  listFont.setPointSize(editorFont.pointSize() + 2);
  popup_->List()->setFont(listFont);
}

bool TEditorCompletion::IsShowing() const { return popup_->isVisible() || paramsHint_->isVisible(); }

bool TEditorCompletion::IsOwnWindow(const QWidget *window) const {
  return window == popup_ || window == memberHint_ || window == paramsHint_;
}

bool TEditorCompletion::CloseOnEscape() {
  if (popup_->isVisible()) {
    CloseCompletion(true);
    return true;
  }
  if (paramsHint_->isVisible()) {
    HideParamsHint();
    return true;
  }
  return false;
}

void TEditorCompletion::CaretMoved() {
  if (popup_->isVisible())
    RefilterCompletion();
  if (paramsHint_->isVisible())
    ShowParamsHint();
}

void TEditorCompletion::CharAdded(int ch) {
  if (popup_->isVisible())
    RefilterCompletion();
  // A "(" arms the timer only when a parameter catalogue exists or waits to be made.
  if (ch == '(' && (waiting_ || !paramsItemList_.isEmpty()))
    paramsTimer_->start();
}

void TEditorCompletion::EditorLeft() {
  if (popup_->isVisible())
    CloseCompletion(true);
  HideParamsHint();
}

bool TEditorCompletion::HandleKey(QKeyEvent *e) {
  // With Ctrl or Alt held, or with no list shown, the key goes to the editor untouched.
  if (!popup_->isVisible() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  switch (e->key()) {
  case Qt::Key_Up: popup_->Move(-1); return true;
  case Qt::Key_Down: popup_->Move(1); return true;
  case Qt::Key_PageUp: popup_->Move(-popup_->PageSize()); return true;
  case Qt::Key_PageDown: popup_->Move(popup_->PageSize()); return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab: AcceptCompletion(); return true;
  default: break;
  }
  // An end-of-token character completes with the selected item and is then typed.
  const QString text = e->text();
  // For "(", ")", "[", "]" or a space, and only with a non-empty insert text, the completion is
  // applied first; false is then returned so the editor still types the character after the
  // inserted text.
  if (text.size() == 1 && QStringLiteral("()[] ").contains(text.at(0)) && !popup_->CurrentInsert().isEmpty())
    AcceptCompletion();
  return false;
}

void TEditorCompletion::PlacePopup(QWidget *popup, int bytePos, int below) {
  // Scintilla gives the byte position's point in viewport coordinates, and the window goes one
  // text line plus `below` pixels under it: y 40, line height 16 and below 2 give 58.
  const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, bytePos));
  const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, bytePos));
  const int h = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
  QPoint p = editor_->viewport()->mapToGlobal(QPoint(x, y + h + below));
  if (QScreen *screen = editor_->screen()) {
    const QRect area = screen->availableGeometry();
    // A window that would pass the screen's bottom is put above the line instead, with its bottom
    // `below` pixels over the line's top. Past the right edge it is shifted left, but never beyond
    // the screen's left edge.
    if (p.y() + popup->height() > area.bottom())
      p.setY(editor_->viewport()->mapToGlobal(QPoint(x, y)).y() - popup->height() - below);
    if (p.x() + popup->width() > area.right())
      p.setX(std::max(area.left(), area.right() - popup->width()));
  }
  popup->move(p);
}

void TEditorCompletion::ShowCodeCompletion() {
  MakeWaitingCatalogue();
  if (popup_->IsEmpty())
    return;
  int column = 0;
  const QString line = CaretLineText(editor_, &column);
  const QString token = IdeCore::CompletionToken(line, column);
  // The token length is counted in UTF-8 bytes because Scintilla positions are bytes: with the
  // caret at byte 20 and the token "Bü" (3 bytes), the start is 17.
  completionStart_ = CaretByte(editor_) - Utf8Length(token);
  if (!popup_->Filter(token))
    return;
  Shared::TEditorCodeCompletionConfig &cc = ProgramConfig().EditorCodeCompletion;
  // A stored height above 700 is clamped in the config itself; the resize then keeps the list at
  // least 120 by 80 pixels.
  if (cc.CodeCompletionListHeight > kMaxCompletionHeight)
    cc.CodeCompletionListHeight = kMaxCompletionHeight;
  popup_->resize(std::max(120, cc.CodeCompletionListWidth),
                 std::max(80, cc.CodeCompletionListHeight));
  PlacePopup(popup_, completionStart_, 2);
  popup_->show();
  popup_->raise();
  // The member hint is placed after the list is shown, because it reads the list's geometry and
  // hides itself while the list is not visible.
  UpdateMemberHint();
}

void TEditorCompletion::RefilterCompletion() {
  const int caret = CaretByte(editor_);
  // A caret left of the token's start means the token was deleted or left behind, so the list
  // closes and saves its size.
  if (caret < completionStart_) {
    CloseCompletion(true);
    return;
  }
  int column = 0;
  const QString line = CaretLineText(editor_, &column);
  const QString token = IdeCore::CompletionToken(line, column);
  // The list also closes when the token at the caret no longer starts at completionStart_, for
  // example when the caret moved into another word, or when no item matches the token.
  if (caret - Utf8Length(token) != completionStart_ || !popup_->Filter(token))
    CloseCompletion(true);
}

void TEditorCompletion::AcceptCompletion() {
  const QString insert = popup_->CurrentInsert();
  const int caret = CaretByte(editor_);
  // Nothing is inserted for an empty insert text (such as the padding entries), an unset start, a
  // caret before the start or a read-only editor.
  CloseCompletion(true);
  if (insert.isEmpty() || completionStart_ < 0 || caret < completionStart_ ||
      editor_->isReadOnly())
    return;
  // The token from its start to the caret is selected and replaced, and then the parameter hint is
  // tried for the new text.
  editor_->SendScintilla(Sci::SCI_SETSEL, completionStart_, caret);
  ReplaceSelection(editor_, insert);
  ShowParamsHint();
}

void TEditorCompletion::CloseCompletion(bool storeSize) {
  // The size the user gave the list is kept only when the list was showing and the caller asks for
  // it; Prepare passes false.
  if (popup_->isVisible() && storeSize) {
    Shared::TEditorCodeCompletionConfig &cc = ProgramConfig().EditorCodeCompletion;
    cc.CodeCompletionListWidth = popup_->width();
    cc.CodeCompletionListHeight = std::min(popup_->height(), kMaxCompletionHeight);
  }
  popup_->hide();
  memberHint_->hide();
}

void TEditorCompletion::UpdateMemberHint() {
  memberHint_->SetText(QString());
  const QString item = popup_->CurrentItem();
  qsizetype at = -1;
  // The hint is found by a case-insensitive match of the display text against the hint names, and
  // the first match wins.
  for (qsizetype i = 0; i < hintItems_.size(); ++i)
    if (hintItems_.at(i).compare(item, Qt::CaseInsensitive) == 0) {
      at = i;
      break;
    }
  if (item.isEmpty() || at < 0 || at >= hintInserts_.size() || !popup_->isVisible()) {
    memberHint_->hide();
    return;
  }
  // The text is escaped because the window takes rich text; the hint sits 5 pixels right of and 10
  // pixels below the list's frame.
  memberHint_->SetText(hintInserts_.at(at).toHtmlEscaped());
  const QRect g = popup_->frameGeometry();
  memberHint_->move(g.left() + 5, g.bottom() + 10);
  memberHint_->show();
}

void TEditorCompletion::ShowParamsHint() {
  MakeWaitingCatalogue();
  if (paramsItemList_.isEmpty()) {
    HideParamsHint();
    return;
  }
  int column = 0;
  const QString line = CaretLineText(editor_, &column);
  // The scan starts one column right of the caret, and a call name counts only when it matches a
  // parameter catalogue name, ignoring case.
  const IdeCore::TParamScan scan = IdeCore::ScanParamHint(
      line, column + 1, [this](const QString &name) {
        for (const QString &n : paramsItemList_)
          if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        return false;
      });
  if (!scan.Found) {
    HideParamsHint();
    return;
  }
  // Signatures are looked up again only when the call name changes or none were found before; an
  // unknown name leaves paramsItems_ empty and the hint hidden.
  if (scan.Name != paramsToken_ || paramsItems_.isEmpty()) {
    paramsToken_ = scan.Name;
    paramsItems_.clear();
    for (qsizetype i = 0; i < paramsItemList_.size(); ++i)
      if (paramsItemList_.at(i).compare(scan.Name, Qt::CaseInsensitive) == 0) {
        paramsItems_ = IdeCore::SplitSignature(i < paramsInsertList_.size() ? paramsInsertList_.at(i)
                                                                            : QString());
        break;
      }
  }
  // The comma count selects the current parameter: after "Foo(a, b, " it is 2, so the third
  // parameter is shown bold.
  paramsIndex_ = scan.Commas;
  if (paramsItems_.isEmpty()) {
    paramsHint_->hide();
    return;
  }
  QStringList lines;
  for (const QString &signature : paramsItems_) {
    QStringList params = IdeCore::SplitParameters(signature);
    for (int i = 0; i < params.size(); ++i) {
      // Each parameter is escaped before the bold tag is added, so only the tag is markup.
      params[i] = params.at(i).toHtmlEscaped();
      if (i == paramsIndex_)
        params[i] = QStringLiteral("<b>%1</b>").arg(params.at(i));
    }
    lines << params.join(QStringLiteral(", "));
  }
  paramsHint_->SetText(lines.join(QStringLiteral("<br>")));
  PlacePopup(paramsHint_, CaretByte(editor_), 2);
  paramsHint_->show();
  paramsHint_->raise();
}

bool TEditorCompletion::ParamsHintPending() const { return paramsTimer_->isActive(); }

void TEditorCompletion::HideParamsHint() {
  // The cached call name and signatures are reset, so the next ShowParamsHint looks them up again.
  paramsTimer_->stop();
  paramsHint_->hide();
  paramsItems_.clear();
  paramsToken_.clear();
}

} // namespace Mavorin::Designtime
