#include "designer/apptext/appsearchdockform.h"

#include "controls/codecompletion.h"
#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/codeeditorform.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/commandactions.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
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
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace Mavorin::Designtime {

using Shared::ProgramConfig;
using Shared::Tr;

namespace {

constexpr const char *kHelpTopic = "app-search.html";

bool FunctionExists(const TAppModule &app, const QString &name) {
  return std::any_of(app.AppFunctions.begin(), app.AppFunctions.end(),
                     [&](const auto &function) { return function->Name == name; });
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
  auto *searchRow = new QHBoxLayout(searchPanel);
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
  connect(&app, &TAppModule::appChanged, this,
          [this](const TControlChange &change) { FollowFunctions(change); });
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

  search_ = std::make_unique<TAppTextSearch>(CollectTextSearchSources(*app, app->GUIDText()),
                                             query, UseMatchCaseButton->isChecked(),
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
  QStringList lines;
  for (size_t i = results_.size(); i < found.size(); ++i) {
    results_.push_back(found[i]);
    lines << found[i].Line;
  }
  if (!lines.isEmpty())
    ResultsListBox->addItems(lines);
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
    ResultsLabel->setText(mvr::format(Tr("Search results (%d matched found)"),
                                      int(results_.size())));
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
  editor_->Editor()->setReadOnly(true);
  ShowMessage(message);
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
  editor_->Editor()->setReadOnly(false);
  const QString guid = app->GUIDText();
  QString code;
  switch (match.Kind) {
  case TTextSearchKind::AppEvent:
    code = AppsModule().GetAppEventCode(guid, match.AppEventName);
    break;
  case TTextSearchKind::UserFunction:
    if (!FunctionExists(*app, match.UserFunctionName)) {
      editor_->SetTextSilently(QString());
      ResultGone(Tr("Sorry, but this result is no more available, since the function do not "
                    "exists anymore!"));
      return;
    }
    code = AppsModule().GetUserFunctionCode(guid, match.UserFunctionName);
    break;
  default: {
    TAppViewDesignerModule *view = app->GetViewByName(match.ViewName);
    if (!view) {
      editor_->SetTextSilently(QString());
      ResultGone(Tr("Sorry, but this result is no more available, since the view do not exists "
                    "anymore!"));
      return;
    }
    if (match.Kind == TTextSearchKind::ViewEvent) {
      code = AppsModule().GetAppViewEventCode(guid, match.ViewName, match.ViewEventName);
      break;
    }
    TDesignControl *control = view->GetControlByName(match.ControlName);
    if (!control) {
      editor_->SetTextSilently(QString());
      ResultGone(Tr("Sorry, but this result is no more available, since the control do not "
                    "exists anymore!"));
      return;
    }
    if (match.Kind == TTextSearchKind::ControlEvent)
      code = AppsModule().GetControlEventCode(guid, match.ViewName, match.ControlName,
                                              match.ControlEventName);
    else if (auto *plugin = dynamic_cast<TPluginControl *>(control))
      code = plugin->GetCompEventCode(match.ControlEventName);
    break;
  }
  }
  editor_->SetTextSilently(code);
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
  TAppModule *app = app_.data();
  if (!app || shown_ < 0 || shown_ >= int(results_.size()) || editor_->Editor()->isReadOnly())
    return;
  const TTextSearchResultData &match = results_[shown_];
  const QString guid = app->GUIDText();
  const QString text = editor_->StoredText();
  switch (match.Kind) {
  case TTextSearchKind::AppEvent:
    AppsModule().SetAppEventCode(guid, match.AppEventName, text);
    return;
  case TTextSearchKind::UserFunction:
    if (!FunctionExists(*app, match.UserFunctionName)) {
      ResultGone(Tr("Sorry, but this search result is no more available, because the function "
                    "do not exists anymore!"));
      return;
    }
    AppsModule().SetUserFunctionCode(guid, match.UserFunctionName, text);
    return;
  default:
    break;
  }
  TAppViewDesignerModule *view = app->GetViewByName(match.ViewName);
  if (!view) {
    ResultGone(Tr("Sorry, but this search result is no more available, because the app view do "
                  "not exists anymore!"));
    return;
  }
  if (match.Kind == TTextSearchKind::ViewEvent) {
    AppsModule().SetAppViewEventCode(guid, match.ViewName, match.ViewEventName, text);
    return;
  }
  TDesignControl *control = view->GetControlByName(match.ControlName);
  if (!control) {
    ResultGone(Tr("Sorry, but this search result is no more available, because the control do "
                  "not exists anymore!"));
    return;
  }
  if (match.Kind == TTextSearchKind::ControlEvent)
    AppsModule().SetControlEventCode(guid, match.ViewName, match.ControlName,
                                     match.ControlEventName, text);
  else if (auto *plugin = dynamic_cast<TPluginControl *>(control))
    plugin->SetCompEventCode(match.ControlEventName, text);
}

void TAppSearchDockForm::FollowFunctions(const TControlChange &change) {
  TAppModule *app = app_.data();
  if (!app || change.Kind != TControlChange::TKind::Data ||
      change.Name != TAppModule::AppDataPartName(TAppDataPart::Functions) || shown_ < 0 ||
      shown_ >= int(results_.size()) || results_[shown_].Kind != TTextSearchKind::UserFunction)
    return;
  const QString name = results_[shown_].UserFunctionName;
  if (FunctionExists(*app, name))
    return;
  if (!change.OldName.isEmpty() && change.OldName == name && FunctionExists(*app, change.Item)) {
    // Renamed: its matches follow it (the list keeps the line of the search).
    for (TTextSearchResultData &match : results_)
      if (match.Kind == TTextSearchKind::UserFunction && match.UserFunctionName == name)
        match.UserFunctionName = change.Item;
    return;
  }
  editor_->Editor()->setReadOnly(true);
  SearchResultLabel->setText(
      mvr::format(Tr("The \"%s\" function was removed: this result is no more available."),
                  name));
}

} // namespace Mavorin::Designtime
