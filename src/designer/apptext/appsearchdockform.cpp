#include "designer/apptext/appsearchdockform.h"

#include "controls/codecompletion.h"
#include "controls/containercontrol.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/codeeditorform.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/commandactions.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/wraplayout.h"
#include "idecore/editortext.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Shared::ProgramConfig;
using Shared::Tr;

namespace {

constexpr const char *kHelpTopic = "app-search.html";

// An event's name in a match ("EventOnClick"; a plug-in control's event as it is) as the object's
// events are named ("Click").
QString EventName(const QString &matched, TTextSearchKind kind) {
  static const QLatin1String prefix("EventOn");
  return kind != TTextSearchKind::PluginEvent && matched.startsWith(prefix)
             ? matched.mid(prefix.size())
             : matched;
}

QToolButton *OptionButton(const char *text, const char *hint, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setText(Tr(text));
  button->setToolTip(Tr(hint));
  button->setAccessibleName(Tr(text));
  button->setCheckable(true);
  button->setAutoRaise(true);
  return button;
}

} // namespace

TAppSearchDockForm::TAppSearchDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), app_(&app) {
  setObjectName(QStringLiteral("AppSearchDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto *searchPanel = new QWidget(this);
  searchPanel->setObjectName(QStringLiteral("SearchPanel"));
  // One row where the panel is wide enough, else the box, the options and the button go on in
  // lines of their own: the panel never asks for the width of the whole row.
  auto *searchRow = new TWrapLayout(searchPanel);
  SearchLabel = new QLabel(Tr("Search text"), searchPanel);
  SearchComboBox = new QComboBox(searchPanel);
  SearchComboBox->setObjectName(QStringLiteral("SearchComboBox"));
  SearchComboBox->setEditable(true);
  SearchComboBox->setInsertPolicy(QComboBox::NoInsert);
  SearchComboBox->setMaxVisibleItems(12);
  SearchComboBox->setToolTip(Tr("Write here what you search and then press ENTER"));
  SearchComboBox->setAccessibleName(Tr("Search text"));
  SearchComboBox->addItems(ProgramConfig().History.Searchs);
  SearchComboBox->setCurrentIndex(-1);
  SearchComboBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  SearchComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // As wide as a few words whatever the history holds (a long search typed once would widen the
  // panel for good).
  SearchComboBox->setMinimumContentsLength(16);
  SearchComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SearchLabel->setBuddy(SearchComboBox);
  UseMatchCaseButton = OptionButton("Match case", "Check this button to use match case in your search",
                                    searchPanel);
  UseMatchCaseButton->setObjectName(QStringLiteral("UseMatchCaseButton"));
  UseWholeWordsButton = OptionButton(
      "Whole words", "Check this button to find whole words in your search", searchPanel);
  UseWholeWordsButton->setObjectName(QStringLiteral("UseWholeWordsButton"));
  SearchButton = new QPushButton(Tr("Search"), searchPanel);
  SearchButton->setObjectName(QStringLiteral("SearchButton"));
  SearchButton->setToolTip(Tr("Press here to start and cancel the search"));
  SearchButton->setAccessibleName(Tr("Search"));
  searchRow->addWidget(SearchLabel);
  searchRow->addWidget(SearchComboBox, 1);
  searchRow->EndGroup();
  searchRow->addWidget(UseMatchCaseButton);
  searchRow->addWidget(UseWholeWordsButton);
  searchRow->addWidget(SearchButton);
  layout->addWidget(searchPanel);

  auto *splitter = new QSplitter(Qt::Vertical, this);
  auto *editorPanel = new QWidget(splitter);
  editorPanel->setObjectName(QStringLiteral("EditorPanel"));
  auto *editorLayout = new QVBoxLayout(editorPanel);
  editorLayout->setContentsMargins(10, 0, 10, 0);
  SearchResultLabel = new QLabel(Tr("Search result editor"), editorPanel);
  SearchResultLabel->setObjectName(QStringLiteral("SearchResultLabel"));
  SearchResultLabel->setTextFormat(Qt::PlainText); // it quotes the searched text and names
  editor_ = new TCodeEditorForm(editorPanel);
  editor_->setObjectName(QStringLiteral("SearchResultEditor"));
  editor_->SetEditorKind(TEditorKind::ekJs);
  editor_->Editor()->setAccessibleName(Tr("Search result editor"));
  SearchResultLabel->setBuddy(editor_->Editor());
  editorLayout->addWidget(SearchResultLabel);
  editorLayout->addWidget(editor_, 1);
  editor_->OnEditorChange = [this] { WriteBack(); };
  editor_->OnHelpKey = [this] { ShowHelp(); };

  auto *resultsPanel = new QWidget(splitter);
  resultsPanel->setObjectName(QStringLiteral("ResultsPanel"));
  auto *resultsLayout = new QVBoxLayout(resultsPanel);
  ResultsLabel = new QLabel(Tr("Search results"), resultsPanel);
  ResultsLabel->setObjectName(QStringLiteral("ResultsLabel"));
  ResultsListBox = new QListWidget(resultsPanel);
  ResultsListBox->setObjectName(QStringLiteral("ResultsListBox"));
  ResultsListBox->setAccessibleName(Tr("Search results"));
  ResultsLabel->setBuddy(ResultsListBox);
  resultsLayout->addWidget(ResultsLabel);
  resultsLayout->addWidget(ResultsListBox, 1);
  splitter->addWidget(editorPanel);
  splitter->addWidget(resultsPanel);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);

  // The box has the focus and hands keys to its line edit without passing that one's filters:
  // both are watched.
  SearchComboBox->installEventFilter(this);
  SearchComboBox->lineEdit()->installEventFilter(this);
  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(SearchComboBox->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { SearchButtonClick(); });
  // The editor follows the current match however it moves (mouse, keys); a click on the match
  // already shown loads it again.
  connect(ResultsListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != shown_)
      ShowResult(row);
  });
  connect(ResultsListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    const int row = ResultsListBox->row(item);
    if (row == rowBeforePress_)
      ShowResult(row);
  });
  ResultsListBox->viewport()->installEventFilter(this);
  // One step whenever the event loop is idle: between steps the window paints (the matches
  // found so far show) and takes clicks and keys (Cancel among them).
  stepTimer_ = new QTimer(this);
  stepTimer_->setInterval(0);
  connect(stepTimer_, &QTimer::timeout, this, [this] { RunStep(); });
  // The editor follows the shown match's object: its text stored elsewhere, its name, its
  // removal and its return.
  connect(&text_, &TBoundText::changedElsewhere, this,
          [this] { editor_->TakeText(text_.Take()); });
  connect(&text_, &TBoundText::objectChanged, this,
          [this] { shownName_ = ShownObjectName(); });
  connect(&text_, &TBoundText::gone, this, [this] { ObjectGone(); });
  connect(&text_, &TBoundText::back, this, [this] { ObjectBack(); });
  // The list and the label name each match's objects as they are called now: a control or a
  // view renamed (the captions follow those) or a function renamed.
  connect(&app, &TAppModule::captionsChanged, this, [this] { FollowRenames(); });
  connect(&app, &TAppModule::appChanged, this, [this](const TControlChange &change) {
    if (change.Kind == TControlChange::TKind::Data && !change.OldName.isEmpty() &&
        change.Name == TAppModule::AppDataPartName(TAppDataPart::Functions))
      FollowRenames();
  });
  // A removed control brought back by Undo may come back under another name (its old one taken
  // meanwhile): the rows of its matches name it as it is called now.
  connect(&app, &TAppModule::controlsPlaced, this,
          [this](const QList<TDesignControl *> &controls) {
            if (HoldsMatchOf(controls))
              FollowRenames();
          });
}

TAppSearchDockForm::~TAppSearchDockForm() {
  search_.reset();
  busy_.reset();
}

void TAppSearchDockForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  SearchComboBox->setFocus();
}

void TAppSearchDockForm::keyPressEvent(QKeyEvent *event) {
  if (TCommandActions::IsHelpKey(*event)) {
    ShowHelp();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TAppSearchDockForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ResultsListBox->viewport() && event->type() == QEvent::MouseButtonPress)
    rowBeforePress_ = ResultsListBox->currentRow();
  // The up and down keys drop the history list of the search box.
  if ((watched == SearchComboBox || watched == SearchComboBox->lineEdit()) &&
      event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && SearchComboBox->count() > 0) {
      SearchComboBox->showPopup();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TAppSearchDockForm::ShowHelp() { HelpSink().ShowHelpTopic(QString::fromLatin1(kHelpTopic)); }

void TAppSearchDockForm::SearchButtonClick() {
  if (search_) {
    cancelSearch_ = true;
    SearchButton->setEnabled(false);
    return;
  }
  const QString query = SearchComboBox->currentText().trimmed();
  if (query.isEmpty()) {
    SearchComboBox->setFocus();
    return;
  }
  StartSearch(query);
}

void TAppSearchDockForm::ClearResults() {
  text_.Unbind();
  editor_->SetTextSilently(QString());
  ResultsListBox->clear();
  results_.clear();
  shown_ = -1;
}

void TAppSearchDockForm::StartSearch(const QString &query) {
  TAppModule *app = app_.data();
  if (!app)
    return;
  ClearResults();
  // The search needs no completion: the result editor gathers the app's catalogue (every control
  // of every view) when the completion is first asked for there.
  editor_->PrepareJavascriptAutoCompletionLater(app->CodeCompletionWhenAsked());
  editor_->SearchComboBox->setCurrentText(query);
  QStringList &history = ProgramConfig().History.Searchs;
  if (!history.contains(query, Qt::CaseInsensitive)) {
    history.prepend(query);
    SearchComboBox->insertItem(0, query);
    SearchComboBox->setCurrentText(query);
  }

  renamedMeanwhile_ = false;
  search_ = std::make_unique<TAppTextSearch>(CollectTextSearchSources(*app, app->GUIDText()), query,
                                             UseMatchCaseButton->isChecked(),
                                             UseWholeWordsButton->isChecked());
  cancelSearch_ = false;
  SearchButton->setText(Tr("Cancel"));
  ResultsLabel->setText(Tr("Search results"));
  SearchResultLabel->setText(Tr("Search result editor"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  app->InTextSearch = true;
  QPointer<TAppModule> guarded = app_;
  busy_ = std::shared_ptr<void>(nullptr, [guarded](void *) {
    QApplication::restoreOverrideCursor();
    if (guarded)
      guarded->InTextSearch = false;
  });
  stepTimer_->start();
}

void TAppSearchDockForm::RunStep() {
  if (!search_) {
    stepTimer_->stop();
    return;
  }
  if (cancelSearch_) {
    EndSearch(true);
    return;
  }
  // Steps for a slice of time: the window answers between slices. The first match is listed at
  // once, later ones together every kListEveryMs: each change of the list lays out all its lines
  // again and repaints the window, which per step made the search quadratic in its matches.
  QElapsedTimer slice;
  slice.start();
  bool finished = false;
  do {
    finished = search_->Step(kStepSize);
  } while (!finished && slice.elapsed() < kSliceMs &&
           !(results_.empty() && !search_->Results().empty()));
  if (finished || results_.empty() || sinceListed_.elapsed() >= kListEveryMs)
    ListNewMatches();
  if (finished)
    EndSearch(false);
}

void TAppSearchDockForm::ListNewMatches() {
  sinceListed_.start();
  const std::vector<TTextSearchResultData> &found = search_->Results();
  const size_t from = results_.size();
  results_.insert(results_.end(), found.begin() + from, found.end());
  // The search found them under the names its objects had when it started.
  if (renamedMeanwhile_ && app_ && from < results_.size())
    Designtime::FollowRenames(results_, from, TTextSearchObjects(*app_));
  QStringList lines;
  for (size_t i = from; i < results_.size(); ++i)
    lines << results_[i].Line;
  if (!lines.isEmpty())
    ResultsListBox->addItems(lines);
}

void TAppSearchDockForm::FollowRenames() {
  TAppModule *app = app_.data();
  if (!app)
    return;
  if (search_)
    renamedMeanwhile_ = true;
  if (results_.empty())
    return;
  for (size_t row : Designtime::FollowRenames(results_, 0, TTextSearchObjects(*app))) {
    if (QListWidgetItem *item = ResultsListBox->item(int(row)))
      item->setText(results_[row].Line);
    if (int(row) == shown_ && !text_.IsGone())
      SearchResultLabel->setText(mvr::format(Tr("Editing %s"), results_[row].Line));
  }
}

bool TAppSearchDockForm::HoldsMatchOf(const QList<TDesignControl *> &controls) const {
  if (results_.empty())
    return false;
  QSet<quint64> identities;
  for (TDesignControl *control : controls)
    ForEachNested(*control, [&](TDesignControl &c) { identities.insert(c.Identity()); });
  for (const TTextSearchResultData &match : results_)
    if (match.ControlIdentity != 0 && identities.contains(match.ControlIdentity))
      return true;
  return false;
}

void TAppSearchDockForm::EndSearch(bool cancelled) {
  stepTimer_->stop();
  ListNewMatches();
  search_.reset();
  cancelSearch_ = false;
  busy_.reset();
  SearchButton->setEnabled(true);
  SearchButton->setText(Tr("Search"));
  SearchLabel->setText(Tr("Search text"));
  SearchResultLabel->setText(Tr("Search result editor"));
  if (cancelled)
    ShowMessage(Tr("The search has been cancelled!"));
  if (!results_.empty()) {
    ResultsLabel->setText(
        mvr::format(Tr("Search results (%d matched found)"), int(results_.size())));
    ResultsListBox->setCurrentRow(0);
    if (shown_ != 0)
      ShowResult(0);
    return;
  }
  if (!cancelled)
    ShowMessage(Tr("No results found! Please, try with other search text or modify the search "
                   "filters."));
  SearchComboBox->lineEdit()->selectAll();
  SearchComboBox->setFocus();
}

void TAppSearchDockForm::ResultGone(const QString &message) {
  text_.Unbind();
  editor_->SetReadOnly(true);
  ShowMessage(message);
}

QString TAppSearchDockForm::ShownObjectName() const {
  if (const TAppFunctionDefinition *function = text_.Function())
    return function->Name;
  TPropertyHost *object = text_.Object();
  if (auto *control = dynamic_cast<const TDesignControl *>(object))
    return control->Name();
  if (auto *view = dynamic_cast<const TAppViewDesignerModule *>(object))
    return view->Name;
  return shownName_;
}

void TAppSearchDockForm::ObjectGone() {
  editor_->SetReadOnly(true);
  if (shown_ < 0 || shown_ >= int(results_.size()))
    return;
  QString text;
  switch (results_[shown_].Kind) {
  case TTextSearchKind::UserFunction:
    text = Tr("The \"%s\" function was removed: this result is no more available.");
    break;
  case TTextSearchKind::ViewEvent:
    text = Tr("The \"%s\" view was removed: this result is no more available.");
    break;
  case TTextSearchKind::ControlEvent:
  case TTextSearchKind::PluginEvent:
    text = Tr("The \"%s\" control was removed: this result is no more available.");
    break;
  case TTextSearchKind::AppEvent:
    return; // the app goes with its panel
  }
  SearchResultLabel->setText(mvr::format(text, shownName_));
}

void TAppSearchDockForm::ObjectBack() {
  if (shown_ < 0 || shown_ >= int(results_.size()))
    return;
  // Under the name it has now, which a later removal names too.
  shownName_ = ShownObjectName();
  SearchResultLabel->setText(mvr::format(Tr("Editing %s"), results_[shown_].Line));
  editor_->SetReadOnly(false);
  editor_->TakeText(text_.Take());
}

void TAppSearchDockForm::ShowResult(int row) {
  TAppModule *app = app_.data();
  if (!app || row < 0 || row >= int(results_.size()))
    return;
  shown_ = row;
  const TTextSearchResultData &match = results_[row];
  SearchResultLabel->setText(mvr::format(Tr("Editing %s"), match.Line));
  editor_->SearchComboBox->setCurrentText(SearchComboBox->currentText());
  editor_->SetEditorKind(match.EditorFlavor == TSearchEditorFlavor::sefHtml ? TEditorKind::ekHtml
                                                                            : TEditorKind::ekJs);
  editor_->SetReadOnly(false);
  // The match's object, found by its identity: a rename or a name another object took over
  // meanwhile changes nothing.
  const auto gone = [this](const QString &message) {
    editor_->SetTextSilently(QString());
    ResultGone(message);
  };
  const TTextSearchObjects objects(*app);
  switch (match.Kind) {
  case TTextSearchKind::AppEvent:
    text_.BindEvent(*app, app, EventName(match.AppEventName, match.Kind));
    break;
  case TTextSearchKind::UserFunction: {
    const TAppFunctionDefinition *function = objects.Function(match.FunctionIdentity);
    if (!function) {
      gone(Tr("Sorry, but this result is no more available, since the function do not exists "
              "anymore!"));
      return;
    }
    text_.BindFunction(*app, *function);
    break;
  }
  default: {
    auto *view = static_cast<TAppViewDesignerModule *>(objects.View(match.ViewIdentity));
    if (!view) {
      gone(Tr("Sorry, but this result is no more available, since the view do not exists "
              "anymore!"));
      return;
    }
    if (match.Kind == TTextSearchKind::ViewEvent) {
      text_.BindEvent(*app, view, EventName(match.ViewEventName, match.Kind));
      break;
    }
    TDesignControl *control = objects.Control(match.ControlIdentity);
    if (!control) {
      gone(Tr("Sorry, but this result is no more available, since the control do not exists "
              "anymore!"));
      return;
    }
    text_.BindEvent(*app, control, EventName(match.ControlEventName, match.Kind));
    break;
  }
  }
  shownName_ = ShownObjectName();
  editor_->SetTextSilently(text_.Take());
  QsciScintilla *editor = editor_->Editor();
  editor->setCursorPosition(0, 0);
  // The first match selected, found as the search found it (the same rule of whole words).
  IdeCore::TSearchOptions options;
  options.MatchCase = match.CaseSensitive;
  options.WholeWord = match.WholeWords;
  const QString text = editor_->Text();
  if (const auto m = IdeCore::FindMatch(text, match.SearchQuery, 0, options)) {
    const int from = Utf8Length(QStringView(text).left(m->Start));
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, from,
                          from + Utf8Length(QStringView(text).mid(m->Start, m->Length)));
  }
}

void TAppSearchDockForm::WriteBack() {
  if (!app_ || shown_ < 0 || shown_ >= int(results_.size()) || editor_->IsReadOnly())
    return;
  if (text_.Write(editor_->StoredText()) || !text_.IsGone())
    return;
  // Gone without a word (a removal every other road announces): said at the first keystroke.
  switch (results_[shown_].Kind) {
  case TTextSearchKind::UserFunction:
    ResultGone(Tr("Sorry, but this search result is no more available, because the function "
                  "do not exists anymore!"));
    break;
  case TTextSearchKind::ViewEvent:
    ResultGone(Tr("Sorry, but this search result is no more available, because the app view do "
                  "not exists anymore!"));
    break;
  default:
    ResultGone(Tr("Sorry, but this search result is no more available, because the control do "
                  "not exists anymore!"));
    break;
  }
}

} // namespace Mavorin::Designtime
