#include "designer/editor/editorsearchbar.h"

#include "designer/editor/confirmreplaceform.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "designer/services/wraplayout.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

// A button of the bar as wide as its caption asks, not the width the style gives every captioned
// button at the least (that of a dialog's OK): in a narrow column the bar takes fewer lines.
class TBarButton : public QPushButton {
public:
  TBarButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

  QSize sizeHint() const override {
    const QSize usual = QPushButton::sizeHint();
    if (text().isEmpty())
      return usual;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QStyle *s = style();
    int own = fontMetrics().horizontalAdvance(text()) +
              2 * s->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
              2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    if (menu())
      own += s->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return QSize(std::min(usual.width(), own), usual.height());
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

TEditorSearchBar::TEditorSearchBar(ISearchTarget &target, QWidget *parent)
    : QWidget(parent), target_(target) {
  setObjectName(QStringLiteral("SearchPanel"));
  // One row where the bar is wide enough, else the search box (with the hide button), the replace
  // box, the step buttons and the options go on in lines of their own, and where the bar is too
  // narrow for the option buttons, or their lines would take more height than the bar has (SetRoom),
  // one button holds them in its menu: the bar never asks for the width of the whole row.
  auto *row = new TWrapLayout(this);
  row_ = row;
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(4);
  HideSearchButton = new QToolButton(this);
  HideSearchButton->setObjectName(QStringLiteral("HideSearchButton"));
  HideSearchButton->setText(QStringLiteral("X"));
  HideSearchButton->setToolTip(Tr("Click here or press the Escape key to hide the search panel"));
  HideSearchButton->setAutoRaise(true);
  row->addWidget(HideSearchButton);
  auto makeBox = [this, row](const char *name, const char *hint, const QStringList &history) {
    auto *box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setToolTip(Tr(hint));
    box->addItems(history);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    row->addWidget(box, 1);
    return box;
  };
  SearchComboBox = makeBox("SearchComboBox", "Write here what you search and then press ENTER",
                           ProgramConfig().History.Searchs);
  row->EndGroup(); // the hide button and the search box: one group
  ReplaceComboBox = makeBox("ReplaceComboBox", "Write here your replace text and then press ENTER",
                            ProgramConfig().History.Replaces);
  row->EndGroup();
  auto makeButton = [this, row](const char *name, const QString &caption, const char *hint) {
    auto *b = new TBarButton(caption, this);
    b->setObjectName(QLatin1String(name));
    if (*hint)
      b->setToolTip(Tr(hint));
    row->addWidget(b);
    return b;
  };
  SearchButton = makeButton("SearchButton", QString(), "Click to search");
  ReplaceButton = makeButton("ReplaceButton", QString(), "Click to search and replace");
  PrevSearchResultButton = makeButton("PrevSearchResultButton", Tr("Prev."), "Previous search result");
  NextSearchResultButton = makeButton("NextSearchResultButton", Tr("Next"), "Next search result");
  row->EndGroup();
  UseMatchCaseButton = makeButton("UseMatchCaseButton", Tr("Match case"), "");
  UseWholeWordsButton = makeButton("UseWholeWordsButton", Tr("Whole words"),
                                   "Check this button to find whole words in your search");
  UseRegExpButton = makeButton("UseRegExpButton", Tr("Regular expression"),
                               "Check this button to use Regular Expressions in your search");
  SearchOptionsButton = makeButton("SearchOptionsButton", Tr("Options"), "The search options");
  SearchOptionsButton->setFocusPolicy(Qt::TabFocus);
  SearchOptionsButton->hide();
  auto *optionsMenu = new QMenu(SearchOptionsButton);
  SearchOptionsButton->setMenu(optionsMenu);
  const Shared::TEditorGeneralConfig &g = ProgramConfig().EditorGeneral;
  for (auto [button, value] : {std::pair{UseMatchCaseButton, g.UseInSearchMatchCase},
                               std::pair{UseWholeWordsButton, g.UseInSearchWholeWord},
                               std::pair{UseRegExpButton, g.UseInSearchRegExp}}) {
    button->setCheckable(true);
    button->setChecked(value);
    button->setFocusPolicy(Qt::TabFocus);
    // Its entry in the options' menu, checked as the button is.
    QAction *entry = optionsMenu->addAction(button->text());
    entry->setCheckable(true);
    entry->setChecked(value);
    entry->setToolTip(button->toolTip());
    connect(entry, &QAction::toggled, button, &QPushButton::setChecked);
    connect(button, &QPushButton::toggled, entry, &QAction::setChecked);
  }
  // Every click is stored at once; every search step reads the stored flags.
  connect(UseMatchCaseButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchMatchCase = on; });
  connect(UseWholeWordsButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchWholeWord = on; });
  connect(UseRegExpButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchRegExp = on; });
  connect(HideSearchButton, &QToolButton::clicked, this, [this] { guarded([this] { HideSearchBar(); }); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { guarded([this] { RunBarStep(false); }); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { guarded([this] { RunBarStep(true); }); });
  connect(SearchComboBox, &QComboBox::editTextChanged, this, [this] { emit StateChanged(); });
  QWidget::setTabOrder(SearchComboBox, ReplaceComboBox);
  hide();
}

QSize TEditorSearchBar::minimumSizeHint() const {
  QSize least = layout()->minimumSize();
  int widest = SearchOptionsButton->minimumSizeHint().width();
  for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w->isWindow() || w->isHidden() || w == UseMatchCaseButton ||
        w == UseWholeWordsButton || w == UseRegExpButton)
      continue;
    widest = std::max(widest, w->minimumSizeHint().expandedTo(w->minimumSize()).width());
  }
  // The hide button and the search box on one line.
  widest = std::max(widest, HideSearchButton->minimumSizeHint().width() + layout()->spacing() +
                                SearchComboBox->minimumSizeHint().width());
  const QMargins m = layout()->contentsMargins();
  least.setWidth(widest + m.left() + m.right());
  return least;
}

void TEditorSearchBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FoldOptions();
}

void TEditorSearchBar::SetRoom(const QSize &room) {
  if (room_ == room)
    return;
  room_ = room;
  FoldOptions();
}

void TEditorSearchBar::FoldOptions() {
  // Showing or hiding a part lays the view out at once, which resizes the bar and asks again: the
  // question is answered once the parts are as the last answer has them.
  if (folding_) {
    foldAgain_ = true;
    return;
  }
  folding_ = true;
  do {
    foldAgain_ = false;
    // The width the view gives the bar (its own before it was laid out there).
    const int width = room_.isValid() ? room_.width() : this->width();
    const QMargins m = layout()->contentsMargins();
    const QList<QWidget *> options = {UseMatchCaseButton, UseWholeWordsButton, UseRegExpButton};
    int widest = 0;
    for (QWidget *button : options)
      widest = std::max(widest, button->sizeHint().width());
    bool fold = width - m.left() - m.right() < widest;
    // Folded too where the lines the option buttons take leave the bar higher than its room.
    if (!fold && room_.isValid())
      fold = row_->HeightForWidth(width, options, {SearchOptionsButton}) > room_.height();
    if (SearchOptionsButton->isHidden() == !fold)
      continue;
    // The focus on an option that goes to the menu goes to the button that holds it.
    const bool focused = UseMatchCaseButton->hasFocus() || UseWholeWordsButton->hasFocus() ||
                         UseRegExpButton->hasFocus();
    SearchOptionsButton->setVisible(fold);
    for (QWidget *button : options)
      button->setVisible(!fold);
    if (focused && fold)
      SearchOptionsButton->setFocus();
    // Its lines changed: the view asks it its height anew.
    row_->invalidate();
    updateGeometry();
  } while (foldAgain_);
  folding_ = false;
}

void TEditorSearchBar::ShowSearchBar(bool replaceMode) {
  searchStart_ = -1;
  if (!replaceMode) {
    if (const QString selected = target_.SelectedText(); !selected.isEmpty())
      SearchComboBox->setEditText(selected);
  }
  SearchButton->setText(replaceMode ? QString() : Tr("Search"));
  ReplaceButton->setText(replaceMode ? Tr("Replace") : QString());
  SearchButton->setVisible(!replaceMode);
  PrevSearchResultButton->setVisible(!replaceMode);
  NextSearchResultButton->setVisible(!replaceMode);
  ReplaceButton->setVisible(replaceMode);
  ReplaceComboBox->setVisible(replaceMode);
  SearchComboBox->setVisible(true);
  // The mode's parts take lines of their own: the options fold for them or no more.
  FoldOptions();
  setVisible(true);
  SearchComboBox->setFocus();
  SearchComboBox->lineEdit()->selectAll();
  emit StateChanged();
}

void TEditorSearchBar::HideSearchBar() {
  SearchComboBox->hide();
  ReplaceComboBox->hide();
  hide();
  target_.FocusText();
}

bool TEditorSearchBar::IsReplaceMode() const { return !ReplaceComboBox->isHidden(); }

void TEditorSearchBar::RunBarStep(bool replace) {
  target_.MoveCaretToStart();
  searchStart_ = 0;
  SearchNext(replace, false);
}

void TEditorSearchBar::MarkNoMatch(bool noMatch) {
  noMatch_ = noMatch;
  SearchComboBox->setStyleSheet(
      noMatch ? QStringLiteral("QComboBox, QComboBox QLineEdit { background: #ff0000; color: #ffffff; }")
              : QString());
}

bool TEditorSearchBar::SearchNext(bool replace, bool backwards) {
  // A read-only text takes a replacement no more than a key: nothing is asked nor written.
  if (replace && !target_.TakesEdits())
    return false;
  const QString pattern = SearchComboBox->currentText();
  const QString replaceText = ReplaceComboBox->currentText();
  Shared::THistoryConfig &history = ProgramConfig().History;
  if (!pattern.trimmed().isEmpty() && !history.Searchs.contains(pattern))
    history.Searchs.prepend(pattern);
  if (!replaceText.trimmed().isEmpty() && !history.Replaces.contains(replaceText))
    history.Replaces.prepend(replaceText);
  MarkNoMatch(false);

  const Shared::TEditorGeneralConfig &g = ProgramConfig().EditorGeneral;
  IdeCore::TSearchOptions options;
  options.MatchCase = g.UseInSearchMatchCase;
  options.WholeWord = g.UseInSearchWholeWord;
  options.RegExp = g.UseInSearchRegExp;
  options.Backwards = backwards;

  target_.Refresh();
  const qsizetype from = backwards ? target_.SelectionStart() : target_.SelectionEnd();

  // Where the bar itself put the caret to start the steps from (the start of the text, or the
  // other end after a step found nothing): an empty match there is the first one met.
  const qsizetype searchStart = std::exchange(searchStart_, -1);

  bool found = false;
  if (!replace) {
    const QString text = target_.Text();
    std::optional<IdeCore::TTextMatch> m =
        IdeCore::FindMatch(text, pattern, from, options, QString(), &memo_);
    // An empty match (^, $) right at the caret is where the caret already stands, whether a step
    // selected it or the user put the caret there: the step goes on from the next character.
    if (m && m->Length == 0 && m->Start == from && from != searchStart &&
        target_.SelectionStart() == target_.SelectionEnd()) {
      const qsizetype next = backwards ? from - 1 : from + 1;
      m = next < 0 || next > text.size() ? std::nullopt
                                         : IdeCore::FindMatch(text, pattern, next, options,
                                                              QString(), &memo_);
    }
    if (m) {
      target_.Select(m->Start, m->Length);
      found = true;
    }
  } else {
    target_.BeginUndoStep();
    IdeCore::TReplaceResult r;
    try {
      r = IdeCore::ReplaceAll(
          target_, pattern, replaceText, from, options,
          [this](const IdeCore::TTextMatch &m, const QString &) {
            // Show the match, then ask next to it.
            target_.Select(m.Start, m.Length);
            target_.ShowCaret();
            const QRect box = target_.CharBox(m.Start);
            TConfirmReplaceForm &dlg = ConfirmReplaceForm();
            dlg.PrepareShow(target_.ScreenRect(), box.x(), box.y(), box.y() + box.height(),
                            SearchComboBox->currentText());
            const int answer = dlg.Ask();
            // The text turned read-only while the question was open (its object went).
            if (!target_.TakesEdits())
              return IdeCore::TReplaceAnswer::Cancel;
            switch (answer) {
            case mrYes: return IdeCore::TReplaceAnswer::Yes;
            case mrNo: return IdeCore::TReplaceAnswer::No;
            case mrYesToAll: return IdeCore::TReplaceAnswer::YesToAll;
            default: return IdeCore::TReplaceAnswer::Cancel;
            }
          });
    } catch (...) {
      target_.EndUndoStep();
      throw;
    }
    target_.EndUndoStep();
    found = r.Matches > 0 || r.Replaced > 0;
    if (found && r.LastStart >= 0)
      target_.Select(r.LastStart, r.LastLength);
  }
  if (found) {
    target_.ShowCaret();
    target_.FocusText();
  } else {
    // The next step in the same direction starts over from the other end.
    if (backwards)
      target_.MoveCaretToEnd();
    else
      target_.MoveCaretToStart();
    searchStart_ = backwards ? target_.Text().size() : 0;
    MarkNoMatch(true);
    if (SearchComboBox->isVisible() && SearchComboBox->isEnabled()) {
      SearchComboBox->setFocus();
      SearchComboBox->lineEdit()->selectAll();
    }
  }
  emit StateChanged();
  return found;
}

namespace {

// The code editor's Search or Replace command whose key (the command table's) `event` is: in a
// box of the bar it switches the bar to that mode. Empty for any other key.
QString ModeCommandOfKey(const QKeyEvent &event) {
  const QString id = TCommandActions::IdForKey(IdeCore::TCommandContext::CodeEditor, event);
  return id == QLatin1String("SearchAction") || id == QLatin1String("ReplaceAction") ? id
                                                                                      : QString();
}

} // namespace

bool TEditorSearchBar::eventFilter(QObject *watched, QEvent *event) {
  for (QComboBox *box : {SearchComboBox, ReplaceComboBox}) {
    if (watched != box && watched != box->lineEdit())
      continue;
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      auto *e = static_cast<QKeyEvent *>(event);
      const bool mine = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                        e->key() == Qt::Key_Escape || !ModeCommandOfKey(*e).isEmpty();
      if (!mine)
        return false;
      if (event->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
      }
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!e->isAutoRepeat())
          enterDownIn_ = box;
        return true;
      }
      bool handled = false;
      guarded([&] { handled = HandleBoxKey(box, e); });
      return handled;
    }
    if (event->type() == QEvent::KeyRelease) {
      auto *e = static_cast<QKeyEvent *>(event);
      if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || e->isAutoRepeat())
        return false;
      const bool wasDown = enterDownIn_ == box;
      enterDownIn_ = nullptr;
      if (wasDown)
        guarded([&] { HandleBoxKey(box, e); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TEditorSearchBar::HandleBoxKey(QComboBox *box, QKeyEvent *e) {
  switch (e->key()) {
  case Qt::Key_Escape:
    if (box->view() && box->view()->isVisible())
      return false; // the open drop-down list closes first
    HideSearchBar();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (box == SearchComboBox)
      RunBarStep(ReplaceComboBox->isVisible());
    else
      RunBarStep(true);
    return true;
  default: break;
  }
  const QString command = ModeCommandOfKey(*e);
  if (command.isEmpty())
    return false;
  ShowSearchBar(command == QLatin1String("ReplaceAction"));
  return true;
}

} // namespace Mavorin::Designtime
