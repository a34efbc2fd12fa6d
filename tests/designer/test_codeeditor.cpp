// The code editor view: loading is no edit, the keys it owns, the search and replace bar with its
// prompt, full screen, the completion list and parameter hint, and the matching-bracket marks.
#include "designer/editor/codeeditorform.h"
#include "designer/editor/completionpopup.h"
#include "designer/editor/confirmreplaceform.h"
#include "designer/editor/scintillaedit.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "idecore/commandtable.h"
#include "fakemainhost.h"
#include "shared/textfile.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Sci = QsciScintillaBase;

namespace {

// A shown top-level window holding one editor view, as a host embeds it.
struct EditorFixture : ::testing::Test {
  QWidget window;
  QVBoxLayout *layout = nullptr;
  TCodeEditorForm *view = nullptr;
  int changes = 0;

  void SetUp() override {
    ProgramConfig() = Mavorin::Shared::TProgramConfig();
    window.resize(800, 500);
    layout = new QVBoxLayout(&window);
    layout->addWidget(new QWidget(&window)); // something before the view in the host
    view = new TCodeEditorForm(&window);
    layout->addWidget(view);
    view->OnEditorChange = [this] { ++changes; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, Mavorin::Test::kHangGuardMs));
    view->Editor()->setFocus();
  }
  void TearDown() override { TConfirmReplaceForm::SetAnswerHook(nullptr); }

  QsciScintilla *Ed() { return view->Editor(); }
  void Click(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Ed();
    QTest::keyClick(target, Qt::Key(key), mods);
  }
  void TypeText(const QString &text) {
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Ed();
    QTest::keyClicks(target, text);
  }
  void CaretAt(int bytePos) { Ed()->SendScintilla(Sci::SCI_GOTOPOS, bytePos); }
};

} // namespace

TEST_F(EditorFixture, LoadingIsNoEditTypingIs) {
  view->SetTextSilently("var a = 1;\n");
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(Ed()->isUndoAvailable());
  EXPECT_FALSE(view->Action("UndoAction")->isEnabled());
  // Replacing the text again from code: still no edit, and nothing to undo back to.
  view->SetTextSilently("other");
  EXPECT_FALSE(Ed()->isUndoAvailable());
  EXPECT_EQ(changes, 0);

  CaretAt(0);
  TypeText("x");
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(view->Text(), "xother");
  EXPECT_TRUE(view->Action("UndoAction")->isEnabled());
  Click(Qt::Key_Z, Qt::ControlModifier); // undo is an edit too
  EXPECT_EQ(view->Text(), "other");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditorFixture, ActionTableAndBars) {
  const QStringList expected{"OpenFileAction", "SaveAction", "EditorWordwrapAction",
                             "ShowCodeCompletionAction", "IconPickerAction", "CopyAction",
                             "CutAction", "PasteAction", "SelectAllAction", "UndoAction",
                             "RedoAction", "FullscreenAction", "SearchAction", "ReplaceAction",
                             "PrevResultAction", "NextResultAction"};
  QStringList bar;
  for (QAction *a : view->ActionToolBar->actions())
    bar << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
  EXPECT_EQ(bar.join(','),
            "OpenFileAction,SaveAction,|,EditorWordwrapAction,ShowCodeCompletionAction,"
            "IconPickerAction,|,CopyAction,CutAction,PasteAction,SelectAllAction,|,UndoAction,"
            "RedoAction,|,FullscreenAction,|,SearchAction,ReplaceAction,PrevResultAction,"
            "NextResultAction,|,ExportToHTMLAction,ExportToPDFAction");
  QStringList menu;
  for (QAction *a : view->PopupActionBar->actions())
    menu << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
  EXPECT_EQ(menu.join(','),
            "EditorWordwrapAction,ShowCodeCompletionAction,IconPickerAction,|,CopyAction,"
            "CutAction,PasteAction,SelectAllAction,|,UndoAction,RedoAction,|,FullscreenAction,|,"
            "SearchAction,ReplaceAction,NextResultAction,PrevResultAction,|,PrintAction,"
            "PrintPreviewAction,PrintConfigAction,ExportToHTMLAction,ExportToRTFAction,ExportToPDFAction,"
            "ExportToTEXAction");
  for (const QString &name : expected)
    ASSERT_NE(view->Action(name), nullptr) << name.toStdString();
  EXPECT_EQ(view->Action("Nothing"), nullptr);
  EXPECT_EQ(view->Action("ReplaceAction")->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+R"), QKeySequence("Ctrl+H")}));

  // Enabling rules.
  view->SetTextSilently("");
  EXPECT_FALSE(view->Action("SelectAllAction")->isEnabled());
  EXPECT_FALSE(view->Action("CopyAction")->isEnabled());
  EXPECT_FALSE(view->Action("NextResultAction")->isEnabled());
  EXPECT_TRUE(view->Action("SaveAction")->isEnabled()); // no file yet
  view->SetTextSilently("abc");
  Ed()->selectAll(true);
  EXPECT_TRUE(view->Action("CopyAction")->isEnabled());
  EXPECT_FALSE(view->Action("ShowCodeCompletionAction")->isEnabled()); // no catalogue

  // File documents hide three commands; word wrap is stored at once.
  view->HideDocumentActions();
  EXPECT_FALSE(view->Action("SaveAction")->isVisible());
  EXPECT_FALSE(view->Action("IconPickerAction")->isVisible());
  EXPECT_FALSE(view->Action("ShowCodeCompletionAction")->isVisible());
  view->Action("EditorWordwrapAction")->trigger();
  EXPECT_TRUE(ProgramConfig().EditorGeneral.Wordwrap);
  EXPECT_EQ(Ed()->wrapMode(), QsciScintilla::WrapWord);
}

// The main window registers its commands application-wide; the editor's own keys win while it
// has the focus, other keys still reach the main window.
TEST_F(EditorFixture, OwnedKeysBeatApplicationShortcuts) {
  int appSearch = 0, appSave = 0, appRun = 0;
  auto appAction = [this](const QKeySequence &key, int *count) {
    auto *a = new QAction(&window);
    a->setShortcut(key);
    a->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(a, &QAction::triggered, [count] { ++*count; });
    window.addAction(a);
  };
  appAction(QKeySequence("Ctrl+F"), &appSearch);
  appAction(QKeySequence("Ctrl+S"), &appSave);
  appAction(QKeySequence("F9"), &appRun);
  TScriptedMessages messages;
  SetMessageService(&messages);

  view->SetTextSilently("abc");
  Ed()->setFocus();
  Click(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(appSearch, 0);
  EXPECT_TRUE(view->SearchPanel->isVisible());
  EXPECT_FALSE(view->IsReplaceMode());

  Ed()->setFocus();
  Click(Qt::Key_F9);
  EXPECT_EQ(appRun, 1);

  // The view's own Save while it is shown and usable ...
  view->FilePath.clear();
  Click(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(appSave, 0);
  // ... and the main window's Save once a document hid it.
  view->HideDocumentActions();
  Click(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(appSave, 1);
  SetMessageService(nullptr);
}

// Each editing key the menu shows does what its row says, in the editor with the focus: those
// the component knows (undo, copy ...) and the one it does not (Redo's Ctrl+Shift+Z); Ctrl+Y,
// the component's own redo, still works.
TEST_F(EditorFixture, EditingKeysShownInTheMenuWork) {
  // Each row starts from "ab" with the caret at its end.
  const auto typeX = [this] { TypeText("x"); };
  const auto typeXUndo = [this] {
    TypeText("x");
    Click(Qt::Key_Z, Qt::ControlModifier);
  };
  const struct {
    const char *row; // null: a key of the component only
    QKeySequence key;
    std::function<void()> prepare;
    QString after, selected, clipboard;
  } rows[] = {
      {"UndoAction", QKeySequence("Ctrl+Z"), typeX, "ab", "", "-"},
      {"RedoAction", QKeySequence("Ctrl+Shift+Z"), typeXUndo, "abx", "", "-"},
      {nullptr, QKeySequence("Ctrl+Y"), typeXUndo, "abx", "", "-"},
      {"SelectAllAction", QKeySequence("Ctrl+A"), [] {}, "ab", "ab", "-"},
      {"CopyAction", QKeySequence("Ctrl+C"), [this] { Ed()->selectAll(true); }, "ab", "ab", "ab"},
      {"CutAction", QKeySequence("Ctrl+X"), [this] { Ed()->selectAll(true); }, "", "", "ab"},
      {"PasteAction", QKeySequence("Ctrl+V"),
       [] { QApplication::clipboard()->setText("cd"); }, "abcd", "", "cd"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.key.toString().toStdString());
    if (row.row) {
      EXPECT_TRUE(view->Action(row.row)->shortcuts().contains(row.key)) << "the key shown";
    }
    QApplication::clipboard()->setText("-");
    view->SetTextSilently("ab");
    Ed()->setFocus();
    Ed()->SendScintilla(Sci::SCI_DOCUMENTEND);
    row.prepare();
    const QKeyCombination key = row.key[0];
    QTest::keyClick(Ed(), key.key(), key.keyboardModifiers());
    EXPECT_EQ(view->Text(), row.after);
    EXPECT_EQ(Ed()->selectedText(), row.selected);
    EXPECT_EQ(QApplication::clipboard()->text(), row.clipboard);
  }
}

// The key of the table's Help row opens the host's help once, on the press, before the main
// window's program help; a host without help of its own leaves the key to the window.
TEST_F(EditorFixture, HelpKeyOpensTheHostsHelpBeforeTheWindowsHelp) {
  const Mavorin::IdeCore::TCommandInfo *row = Mavorin::IdeCore::FindCommand(
      Mavorin::IdeCore::TCommandContext::MainWindow, TCommandActions::HelpCommandId());
  ASSERT_NE(row, nullptr);
  const QKeyCombination key =
      QKeySequence::fromString(row->Shortcuts.Texts().value(0), QKeySequence::PortableText)[0];
  int programHelp = 0;
  QAction help("Program help", &window);
  help.setShortcut(QKeySequence(key));
  help.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&help, &QAction::triggered, [&] { ++programHelp; });
  window.addAction(&help);

  int hostHelp = 0;
  view->OnHelpKey = [&] { ++hostHelp; };
  Ed()->setFocus();
  QTest::keyPress(Ed(), key.key(), key.keyboardModifiers());
  EXPECT_EQ(hostHelp, 1) << "the press opens the help";
  QTest::keyRelease(Ed(), key.key(), key.keyboardModifiers());
  EXPECT_EQ(hostHelp, 1) << "the release opens nothing more";
  EXPECT_EQ(programHelp, 0);
  EXPECT_EQ(view->Text(), "");

  // The search box of the view is no editor: the key stays the window's there.
  view->ShowSearchBar(false);
  QTest::keyClick(view->SearchComboBox, key.key(), key.keyboardModifiers());
  EXPECT_EQ(programHelp, 1);
  view->HideSearchBar();

  view->OnHelpKey = nullptr;
  Ed()->setFocus();
  QTest::keyClick(Ed(), key.key(), key.keyboardModifiers());
  EXPECT_EQ(programHelp, 2);
  EXPECT_EQ(hostHelp, 1);
}

TEST_F(EditorFixture, SearchBarModesAndEscape) {
  view->SetTextSilently("one two one");
  Ed()->SendScintilla(Sci::SCI_SETSEL, 4, 7);
  Click(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(view->SearchComboBox->currentText(), "two"); // the selection is the search text
  EXPECT_TRUE(view->SearchButton->isVisible());
  EXPECT_FALSE(view->ReplaceComboBox->isVisible());
  EXPECT_TRUE(view->SearchComboBox->lineEdit()->hasFocus());

  Click(Qt::Key_R, Qt::ControlModifier); // switches the mode from the box
  EXPECT_TRUE(view->ReplaceComboBox->isVisible());
  EXPECT_FALSE(view->PrevSearchResultButton->isVisible());
  EXPECT_EQ(view->ReplaceButton->text(), "Replace");

  Click(Qt::Key_Escape);
  EXPECT_FALSE(view->SearchPanel->isVisible());
  EXPECT_TRUE(Ed()->hasFocus());

  // Escape in the editor hides the bar too.
  Click(Qt::Key_F, Qt::ControlModifier);
  Ed()->setFocus();
  Click(Qt::Key_Escape);
  EXPECT_FALSE(view->SearchPanel->isVisible());
}

// Replace has two keys in the table: each opens the replace mode from the editor and switches the
// bar to it from the search box, before a window's shortcut on the same key.
TEST_F(EditorFixture, EachReplaceKeyOpensTheReplaceMode) {
  int windowKeys = 0;
  QAction windowAction("Elsewhere", &window);
  windowAction.setShortcuts({QKeySequence("Ctrl+R"), QKeySequence("Ctrl+H")});
  windowAction.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&windowAction, &QAction::triggered, [&] { ++windowKeys; });
  window.addAction(&windowAction);
  view->SetTextSilently("one two one");
  for (const Qt::Key key : {Qt::Key_R, Qt::Key_H}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    view->HideSearchBar();
    Ed()->setFocus();
    Click(key, Qt::ControlModifier);
    EXPECT_TRUE(view->SearchPanel->isVisible());
    EXPECT_TRUE(view->IsReplaceMode());
    EXPECT_TRUE(view->ReplaceComboBox->isVisible());

    Click(Qt::Key_F, Qt::ControlModifier); // from the box: back to search ...
    EXPECT_FALSE(view->IsReplaceMode());
    Click(key, Qt::ControlModifier); // ... and to replace again
    EXPECT_TRUE(view->IsReplaceMode());
  }
  EXPECT_EQ(windowKeys, 0);
  EXPECT_EQ(view->Text(), "one two one");
}

TEST_F(EditorFixture, SearchStepsWrapAndHistory) {
  ProgramConfig().History.Searchs = QStringList{"old"};
  view->SetTextSilently("alpha beta\nalpha");
  Click(Qt::Key_F, Qt::ControlModifier);
  TypeText("alpha");
  Click(Qt::Key_Return); // from the start
  EXPECT_EQ(Ed()->selectedText(), "alpha");
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
  EXPECT_EQ(ProgramConfig().History.Searchs, (QStringList{"alpha", "old"}));
  // The replace box's text is remembered by every step, a plain search step too.
  view->ReplaceComboBox->setEditText("omega");
  Click(Qt::Key_F3);
  EXPECT_EQ(ProgramConfig().History.Replaces, QStringList{"omega"});
  view->ReplaceComboBox->setEditText(" ");
  CaretAt(0);
  Click(Qt::Key_F3);
  EXPECT_EQ(ProgramConfig().History.Replaces, QStringList{"omega"}) << "blank texts are not kept";
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
  Click(Qt::Key_F3);
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 11);
  // No further match: the caret goes to the start and the box turns red ...
  Click(Qt::Key_F3);
  EXPECT_TRUE(view->SearchBoxShowsNoMatch());
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
  // ... and the next step finds the first one again.
  Ed()->setFocus();
  Click(Qt::Key_F3);
  EXPECT_FALSE(view->SearchBoxShowsNoMatch());
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
  // Backwards from there: nothing before, so the caret goes to the end.
  Click(Qt::Key_F2);
  EXPECT_TRUE(view->SearchBoxShowsNoMatch());
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCURRENTPOS), Ed()->length());

  // The toggles are stored at once.
  view->UseMatchCaseButton->click();
  EXPECT_TRUE(ProgramConfig().EditorGeneral.UseInSearchMatchCase);
}

// Typing the replace like a user: "a" -> "aa", Yes to all, ends with every "a" doubled once.
TEST_F(EditorFixture, ReplaceThroughTheBarWithPrompt) {
  QStringList asked;
  QList<QRect> placed;
  TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &form) {
    asked << form.ConfirmLabel->text();
    placed << form.geometry();
    return int(mrYesToAll);
  });
  view->SetTextSilently("a a a");
  Click(Qt::Key_R, Qt::ControlModifier);
  TypeText("a");
  Click(Qt::Key_Tab);
  EXPECT_TRUE(view->ReplaceComboBox->lineEdit()->hasFocus());
  TypeText("aa");
  Click(Qt::Key_Return);
  EXPECT_EQ(view->Text(), "aa aa aa");
  EXPECT_EQ(asked, QStringList{"Replace this occurrence of \"a\"?"});
  EXPECT_TRUE(view->IsModified());
  // One undo step takes the whole replace back.
  Ed()->undo();
  EXPECT_EQ(view->Text(), "a a a");

  // Enter runs the step when it comes up: the prompt that opens never sees the key going down
  // again, and the key's repeats do nothing.
  asked.clear();
  view->ReplaceComboBox->lineEdit()->setFocus();
  QWidget *box = view->ReplaceComboBox->lineEdit();
  QTest::keyPress(box, Qt::Key_Return);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(box, &repeat);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(view->Text(), "a a a");
  QTest::keyRelease(box, Qt::Key_Return);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(view->Text(), "aa aa aa");
  Ed()->undo();

  // Replacing by the same text asks nothing.
  asked.clear();
  view->SetTextSilently("b b");
  view->SearchComboBox->setEditText("b");
  view->ReplaceComboBox->setEditText("b");
  view->ReplaceButton->click();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(view->Text(), "b b");

  // Cancel stops at once.
  TConfirmReplaceForm::SetAnswerHook([](TConfirmReplaceForm &) { return int(mrCancel); });
  view->SearchComboBox->setEditText("b");
  view->ReplaceComboBox->setEditText("c");
  view->ReplaceButton->click();
  EXPECT_EQ(view->Text(), "b b");
}

// Replace all tells the editor component of one change, however many matches it replaces: the
// component pays a pass over its whole text for every change (a big file froze for minutes, and
// its Undo as long). The text, the selection of the last match and one Undo step stay as they were.
TEST_F(EditorFixture, ReplaceAllIsOneChangeOfTheComponent) {
  QString text;
  for (int i = 0; i < 300; ++i) // characters of two, three and four UTF-8 bytes before each match
    text += QStringLiteral("\u00e9\u20ac\U0001F600 foo%1;\n").arg(i % 10);
  view->SetTextSilently(text);
  ProgramConfig().EditorGeneral.UseInSearchRegExp = true;
  int prompts = 0;
  TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &) {
    return int(++prompts == 1 ? mrNo : mrYesToAll);
  });
  int insertions = 0;
  QObject::connect(Ed(), &QsciScintillaBase::SCN_MODIFIED, Ed(),
                   [&](int, int type, const char *, int, int, int, int, int, int, int) {
                     if (type & Sci::SC_MOD_INSERTTEXT)
                       ++insertions;
                   });
  view->ShowSearchBar(true);
  view->SearchComboBox->setEditText("foo(\\d)");
  view->ReplaceComboBox->setEditText("\\1bar");
  view->ReplaceButton->click();

  QString want = text;
  want.replace(QRegularExpression("foo(\\d)"), "\\1bar");
  want.replace(0, QStringLiteral("\u00e9\u20ac\U0001F600 0bar").size(),
               QStringLiteral("\u00e9\u20ac\U0001F600 foo0"));
  EXPECT_EQ(view->Text(), want);
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(insertions, 1);
  // The last match is selected, in the component's bytes.
  const QString last = QStringLiteral("9bar");
  const qsizetype lastAt = want.lastIndexOf(last);
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), want.left(lastAt).toUtf8().size());
  EXPECT_EQ(Ed()->selectedText(), last);
  // One Undo takes it all back.
  Ed()->setFocus();
  Click(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(view->Text(), text);
  EXPECT_FALSE(Ed()->isUndoAvailable());
}

TEST_F(EditorFixture, FullscreenComesBackIntoTheSameHost) {
  const int index = layout->indexOf(view);
  Ed()->setFocus();
  Click(Qt::Key_F11);
  EXPECT_TRUE(view->isWindow());
  EXPECT_TRUE(view->IsFullscreen());
  EXPECT_TRUE(view->Action("FullscreenAction")->isChecked());
  QTest::keyClick(Ed(), Qt::Key_Escape);
  EXPECT_FALSE(view->IsFullscreen());
  EXPECT_EQ(view->parentWidget(), &window);
  EXPECT_EQ(layout->indexOf(view), index);
  EXPECT_FALSE(view->Action("FullscreenAction")->isChecked());

  // A host closed while its view is in full screen takes the view with it.
  auto *host = new QWidget(&window);
  auto *inner = new TCodeEditorForm(host);
  QPointer<TCodeEditorForm> watch(inner);
  inner->ToggleFullscreen();
  EXPECT_TRUE(inner->isWindow());
  delete host;
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, Mavorin::Test::kHangGuardMs));
}

// Documents sit in the main window's tabs: full screen gives the tab back where it was.
TEST_F(EditorFixture, FullscreenFromATabComesBackAsTheSameTab) {
  auto *tabs = new QTabWidget(&window);
  layout->addWidget(tabs);
  tabs->addTab(new QWidget, "first");
  auto *doc = new TCodeEditorForm;
  tabs->addTab(doc, "New JS file 1");
  tabs->addTab(new QWidget, "last");
  tabs->setCurrentWidget(doc);
  doc->Editor()->setFocus();
  doc->ToggleFullscreen();
  EXPECT_TRUE(doc->isWindow());
  EXPECT_EQ(tabs->count(), 2);
  doc->ToggleFullscreen();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->widget(1), doc);
  EXPECT_EQ(tabs->tabText(1), "New JS file 1");
  EXPECT_EQ(tabs->currentWidget(), doc);
}

TEST_F(EditorFixture, ConfirmReplaceDialog) {
  TConfirmReplaceForm form;
  form.PrepareShow(QRect(100, 100, 900, 600), 200, 150, 166, "abc");
  EXPECT_EQ(form.ConfirmLabel->text(), "Replace this occurrence of \"abc\"?");
  EXPECT_EQ(form.pos(), QPoint(200, 170)); // below the match in the upper part
  EXPECT_EQ(form.NoButton->text(), "&No");
  EXPECT_TRUE(form.CancelButton->isDefault());
  // Alt+A answers Yes to all; Escape cancels.
  form.open();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, Mavorin::Test::kHangGuardMs));
  QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
  // The mnemonic clicks the button as a user would (a short press animation first).
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, Mavorin::Test::kHangGuardMs));
  EXPECT_EQ(form.result(), int(mrYesToAll));
  form.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, Mavorin::Test::kHangGuardMs));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), int(QDialog::Rejected));
}

TEST_F(EditorFixture, CompletionListFiltersInsertsAndKeepsItsSize) {
  view->SetEditorKind(TEditorKind::ekJs);
  ProgramConfig().EditorCodeCompletion.CodeCompletionListWidth = 300;
  ProgramConfig().EditorCodeCompletion.CodeCompletionListHeight = 900;
  view->PrepareJavascriptAutoCompletion(
      {"\\color{$000000E1}app views", "\\color{$FF0000}views.main", "views.main.show",
       "app.alert"},
      {"", "views.main", "views.main.show", "app.alert"}, {"views.main.show"},
      {"Shows the view."}, {"views.main.show", "app.alert"},
      {"\"modal: boolean\"", "\"text: string\"~\"text: string\", \"title: string\""});
  EXPECT_TRUE(view->Action("ShowCodeCompletionAction")->isEnabled());
  view->SetTextSilently("");
  Ed()->setFocus();
  TypeText("views.main.s");
  Click(Qt::Key_Space, Qt::ControlModifier);
  TCompletionPopup *popup = view->CompletionPopup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->VisibleCount(), 1);
  EXPECT_EQ(popup->height(), 700); // capped, and the cap is stored
  EXPECT_EQ(ProgramConfig().EditorCodeCompletion.CodeCompletionListHeight, 700);
  EXPECT_TRUE(view->MemberHint()->isVisible());
  EXPECT_EQ(view->MemberHint()->Text(), "Shows the view.");
  popup->resize(320, 240); // the user drags its size
  Click(Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(view->Text(), "views.main.show");
  EXPECT_EQ(ProgramConfig().EditorCodeCompletion.CodeCompletionListWidth, 320);
  EXPECT_EQ(ProgramConfig().EditorCodeCompletion.CodeCompletionListHeight, 240);

  // Typing narrows the open list; a token nothing matches closes it.
  view->SetTextSilently("");
  Ed()->setFocus();
  Click(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(popup->VisibleCount(), 6); // everything, the two empty entries included
  TypeText("app");
  EXPECT_EQ(popup->VisibleCount(), 1);
  TypeText("z");
  EXPECT_FALSE(popup->isVisible());

  // The parameter hint: alternatives split at "~", the parameter under the caret.
  view->SetTextSilently("app.alert(1, ");
  Ed()->SendScintilla(Sci::SCI_DOCUMENTEND);
  Click(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(view->ParamsHint()->isVisible());
  EXPECT_EQ(view->ParamsHintItems().size(), 2);
  EXPECT_EQ(view->ParamsHintIndex(), 1);
  EXPECT_TRUE(view->ParamsHint()->Text().contains("<b>title: string</b>"));
  Click(Qt::Key_Escape);
  EXPECT_FALSE(view->ParamsHint()->isVisible());

  // Typing "(" after a known call opens the hint a moment later; an unknown call shows none.
  view->SetTextSilently("");
  Ed()->setFocus();
  TypeText("app.alert(");
  EXPECT_TRUE(view->ParamsHintPending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->ParamsHint()->isVisible(); },
                              Mavorin::Test::kHangGuardMs));
  EXPECT_EQ(view->ParamsHintIndex(), 0);
  Click(Qt::Key_Escape);
  TypeText("x); nothing(");
  EXPECT_TRUE(view->ParamsHintPending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->ParamsHintPending(); },
                              Mavorin::Test::kHangGuardMs));
  EXPECT_FALSE(view->ParamsHint()->isVisible());
}

TEST_F(EditorFixture, BracketMarksOnlyOnOperators) {
  view->SetEditorKind(TEditorKind::ekJs);
  view->SetTextSilently("f(\"(\") + a<b");
  CaretAt(1); // before the call's "("
  EXPECT_EQ(view->BracketMarks(), (QList<int>{1, 5}));
  CaretAt(3); // before the "(" inside the string
  EXPECT_TRUE(view->BracketMarks().isEmpty());
  CaretAt(11); // next to "<": no angle pairs in JavaScript
  EXPECT_TRUE(view->BracketMarks().isEmpty());
  Ed()->SendScintilla(Sci::SCI_SETSEL, 0, 2); // a selection: no marks
  EXPECT_TRUE(view->BracketMarks().isEmpty());
  // The marks are indicators on the text.
  CaretAt(6); // after the closing ")"
  EXPECT_EQ(view->BracketMarks(), (QList<int>{5, 1}));
  EXPECT_NE(Ed()->SendScintilla(Sci::SCI_INDICATORALLONFOR, 5), 0);

  view->SetEditorKind(TEditorKind::ekHtml);
  view->SetTextSilently("<div></div>");
  CaretAt(0);
  EXPECT_EQ(view->BracketMarks(), (QList<int>{0, 4}));

  view->SetEditorKind(TEditorKind::ekTxt); // no lexer, no marks
  view->SetTextSilently("(a)");
  CaretAt(0);
  EXPECT_TRUE(view->BracketMarks().isEmpty());
}

// The partner is looked for as far as it lies, no further: the text beyond is neither read nor
// styled, however long; a partner far away and one before the bracket are found all the same,
// brackets of another style (in strings, in comments) not counted on the way.
TEST_F(EditorFixture, BracketMarksLookOnlyAsFarAsThePartner) {
  view->SetEditorKind(TEditorKind::ekHtml);
  QString page;
  for (int i = 0; i < 20000; ++i)
    page += QString("<p>Line %1 of a long page</p>\n").arg(i);
  view->SetTextSilently("<div>" + page);
  CaretAt(0);
  EXPECT_EQ(view->BracketMarks(), (QList<int>{0, 4}));
  const long length = Ed()->SendScintilla(Sci::SCI_GETLENGTH);
  EXPECT_LT(Ed()->SendScintilla(Sci::SCI_GETENDSTYLED), 64 * 1024)
      << "styled " << Ed()->SendScintilla(Sci::SCI_GETENDSTYLED) << " of " << length;

  view->SetEditorKind(TEditorKind::ekJs);
  QString body;
  for (int i = 0; i < 5000; ++i)
    body += QString("  f(a[%1], \"}\", '{'); // { }\n").arg(i);
  const QString code = "function g() {\n" + body + "}\n";
  view->SetTextSilently(code);
  const int open = code.indexOf('{'), close = code.lastIndexOf('}');
  CaretAt(open);
  EXPECT_EQ(view->BracketMarks(), (QList<int>{open, close}));
  CaretAt(close + 1);
  EXPECT_EQ(view->BracketMarks(), (QList<int>{close, open}));
  // Without its partner, a bracket alone is marked.
  view->SetTextSilently("(" + body);
  CaretAt(0);
  EXPECT_EQ(view->BracketMarks(), (QList<int>{0}));
}

// A text another editor stored replaces only the part that differs: the text before it keeps its
// styles (nothing to style again), the undo history starts there, no edit is reported, and the
// caret stays on its line.
TEST_F(EditorFixture, ATakenTextReplacesOnlyWhatDiffers) {
  view->SetEditorKind(TEditorKind::ekJs);
  QString code;
  for (int i = 0; i < 5000; ++i)
    code += QString("var value%1 = compute(%1);\n").arg(i);
  view->SetTextSilently(code);
  Ed()->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
  TypeText("x");
  CaretAt(100);
  int line = 0, index = 0;
  Ed()->getCursorPosition(&line, &index);
  const QString stored = view->Text() + "f();\n";
  Ed()->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
  const int reported = changes;
  view->TakeText(stored);
  EXPECT_TRUE(view->Text() == stored);
  EXPECT_EQ(changes, reported);
  EXPECT_FALSE(Ed()->isUndoAvailable());
  EXPECT_FALSE(view->IsModified());
  int lineNow = 0, indexNow = 0;
  Ed()->getCursorPosition(&lineNow, &indexNow);
  EXPECT_EQ(lineNow, line);
  EXPECT_GE(Ed()->SendScintilla(Sci::SCI_GETENDSTYLED), Utf8Length(code) - 64)
      << "the text before the change was styled again";
  // Whole characters change, whatever bytes they share.
  const struct {
    const char *Now, *Then;
  } cases[] = {
      {"caf\u00e9", "caf\u00e8"},         {"a\u00e9b", "a\u00e8\u00e9b"},
      {"x\U0001F600y", "x\U0001F601y"}, {"", "abc"},
      {"abc", ""},                        {"same", "same"},
      {"ab\r\ncd", "ab\ncd"},
  };
  for (const auto &c : cases) {
    view->SetTextSilently(QString::fromUtf8(c.Now));
    view->TakeText(QString::fromUtf8(c.Then));
    EXPECT_EQ(view->Text(), QString::fromUtf8(c.Then)) << c.Now;
  }
  // An editor that takes no edits shows the stored text all the same, and still takes none.
  Ed()->setReadOnly(true);
  view->TakeText("shown while read-only");
  EXPECT_EQ(view->Text(), "shown while read-only");
  EXPECT_TRUE(Ed()->isReadOnly());
}

TEST_F(EditorFixture, DarkThemeColoursFromTheDarkSet) {
  ProgramConfig().GUI.DarkTheme = true;
  TCodeEditorForm dark;
  dark.SetEditorKind(TEditorKind::ekJs);
  // Paper of the dark set (#1c2a35) under every style, the dark token colours on it.
  const long back = dark.Editor()->SendScintilla(Sci::SCI_STYLEGETBACK, 0);
  EXPECT_EQ(back, 0x352a1c);
  const long keyword = dark.Editor()->SendScintilla(Sci::SCI_STYLEGETFORE, 5);
  EXPECT_EQ(keyword, 0xff9797); // #9797ff, as Scintilla stores it (red low)
  ProgramConfig().GUI.DarkTheme = false;
}

// A view no document hosts offers its Save (tied to a file) only while the text differs from what
// was last loaded or written: not after a silent fill or a load, after typing, not after the save
// or after undoing back to the saved text.
TEST_F(EditorFixture, SaveFollowsTheTextsSavedState) {
  QTemporaryDir dir;
  const QString path = dir.filePath("state.js");
  Mavorin::Shared::WriteTextFile(path, "loaded");
  view->FilePath = path;
  QAction *save = view->Action("SaveAction");
  const auto state = [&] { return std::pair{view->IsModified(), save->isEnabled()}; };
  using S = std::pair<bool, bool>;

  view->SetTextSilently("filled");
  EXPECT_EQ(state(), S(false, false)) << "filled from code";
  CaretAt(0);
  TypeText("x");
  EXPECT_EQ(state(), S(true, true)) << "typed";
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(state(), S(false, false)) << "saved";
  EXPECT_EQ(Mavorin::Shared::ReadTextFile(path), "xfilled\r\n");
  TypeText("y");
  EXPECT_EQ(state(), S(true, true)) << "typed after the save";
  Ed()->undo();
  EXPECT_EQ(state(), S(false, false)) << "undone back to the saved text";
  TypeText("y");
  view->LoadFromFile(path);
  EXPECT_EQ(state(), S(false, false)) << "loaded from a file";
  // Without a file there is always something to save to.
  view->FilePath.clear();
  view->UpdateActions();
  EXPECT_EQ(state(), S(false, true)) << "no file";
}

// The view's own Open replaces the text: unsaved changes are offered first, and a file that cannot
// be read changes nothing.
TEST_F(EditorFixture, OpenOverModifiedTextAsksFirst) {
  QTemporaryDir dir;
  const QString other = dir.filePath("other.js");
  Mavorin::Shared::WriteTextFile(other, "other");
  const QString mine = dir.filePath("mine.js");
  Mavorin::Test::TFakeFileDialogs dialogs;
  TScriptedMessages messages;
  SetFileDialogs(&dialogs);
  SetMessageService(&messages);
  view->IsFileEditor = true;
  view->FilePath = mine;
  // Text the user typed: the view's text is not in its file.
  const auto typeMine = [&] {
    view->SetTextSilently("");
    view->InsertAtCaret("mine");
    ASSERT_TRUE(view->IsModified());
  };

  struct Case {
    int answer;
    QString textAfter;
    bool savedMine;
  } cases[] = {
      {mrCancel, "mine", false},
      {mrNo, "other\r\n", false},
      {mrYes, "other\r\n", true},
  };
  for (const auto &c : cases) {
    typeMine();
    view->FilePath = mine;
    QFile::remove(mine);
    messages.Shown.clear();
    messages.Answers = {c.answer};
    dialogs.openAnswers = {other};
    view->OpenFile();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Text, "The file is modified. Do you want to save the changes?");
    EXPECT_EQ(view->Text(), c.textAfter) << c.answer;
    EXPECT_EQ(QFile::exists(mine), c.savedMine) << c.answer;
  }
  // The open dialog was shown after No and after Yes; the save dialog names its button too.
  view->FilePath.clear();
  view->Save();
  EXPECT_EQ(dialogs.acceptLabels, (QStringList{"Load from file", "Load from file", "Save to file"}));

  // A missing file: the error goes to the caller, the text and its file stay.
  view->SetTextSilently("kept");
  view->FilePath = mine;
  ASSERT_FALSE(view->IsModified()) << "text put in from code";
  dialogs.openAnswers = {dir.filePath("missing.js")};
  EXPECT_THROW(view->OpenFile(), Mavorin::Shared::EFileError);
  EXPECT_EQ(view->Text(), "kept");
  EXPECT_EQ(view->FilePath, mine);
  EXPECT_FALSE(view->IsModified());
  SetFileDialogs(nullptr);
  SetMessageService(nullptr);
}

// Caret keys move the caret; they never select, whatever selection mode the settings name.
TEST_F(EditorFixture, CaretKeysDoNotSelect) {
  for (int mode : {0, 1, 2}) {
    ProgramConfig().EditorGeneral.SelectionMode = mode;
    TCodeEditorForm form;
    form.SetTextSilently("caf\u00E9\r\nnext");
    // Documents choose the flavour after loading the text.
    form.SetEditorKind(TEditorKind::ekJs);
    form.show();
    form.Editor()->setFocus();
    QTest::keyClick(form.Editor(), Qt::Key_End);
    QTest::keyClick(form.Editor(), Qt::Key_Space);
    QTest::keyClick(form.Editor(), Qt::Key_Down);
    QTest::keyClick(form.Editor(), Qt::Key_Backspace);
    EXPECT_FALSE(form.Editor()->hasSelectedText()) << mode;
    EXPECT_EQ(form.Text(), "caf\u00E9 \r\nnex") << mode;
  }
}

// The options of the light set reach the editor component, in both themes.
TEST_F(EditorFixture, ColumnSwitchAndDragAndDropFollowTheSettings) {
  for (bool dark : {false, true})
    for (bool on : {false, true}) {
      ProgramConfig().GUI.DarkTheme = dark;
      ProgramConfig().EditorGeneral.SwitchToColumnMode = on;
      ProgramConfig().EditorGeneral.DragDropEditing = on;
      ProgramConfig().DarkEditorGeneral.SwitchToColumnMode = !on;
      ProgramConfig().DarkEditorGeneral.DragDropEditing = !on;
      TCodeEditorForm form;
      EXPECT_EQ(form.Editor()->SendScintilla(Sci::SCI_GETMOUSESELECTIONRECTANGULARSWITCH) != 0, on)
          << dark << on;
      EXPECT_EQ(form.Editor()->viewport()->acceptDrops(), on) << dark << on;
      EXPECT_EQ(form.Editor()->acceptDrops(), on) << dark << on;
    }
}

// Without drag-and-drop editing a drag that starts inside the selection selects anew; with it
// the press keeps the selection to drag it.
TEST_F(EditorFixture, APressInTheSelectionDragsItOnlyWithDragAndDropEditing) {
  for (bool dragDrop : {false, true}) {
    ProgramConfig().EditorGeneral.DragDropEditing = dragDrop;
    TCodeEditorForm form;
    form.resize(600, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, Mavorin::Test::kHangGuardMs));
    form.SetTextSilently("abcdef\nabcdef\nabcdef\n");
    QsciScintilla *ed = form.Editor();
    auto at = [ed](int pos) {
      return QPoint(int(ed->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, pos)) + 1,
                    int(ed->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, pos)) + 3);
    };
    ed->SendScintilla(Sci::SCI_SETSEL, 0, 4);
    QTest::mousePress(ed->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
    QMouseEvent move(QEvent::MouseMove, at(16), ed->viewport()->mapToGlobal(at(16)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &move);
    QTest::mouseRelease(ed->viewport(), Qt::LeftButton, Qt::NoModifier, at(16));
    EXPECT_EQ(ed->selectedText(), dragDrop ? QString("abcd") : QString("cdef\nabcdef\nab"))
        << dragDrop;
    EXPECT_EQ(form.Text(), "abcdef\nabcdef\nabcdef\n");
    QTest::qWait(QApplication::doubleClickInterval() + 10); // the next press is no double click
  }
}

// ---- Settings of the program options, as saving them reconfigures an open view ----------------

// Group undo on: a run of typing is one undo step; off: every key is its own step.
TEST_F(EditorFixture, GroupUndoDecidesTheUndoSteps) {
  for (bool group : {true, false}) {
    ProgramConfig().EditorGeneral.GroupUndo = group;
    view->ApplySettings();
    view->SetTextSilently("x");
    CaretAt(1);
    TypeText("abc");
    Click(Qt::Key_Backspace);
    ASSERT_EQ(view->Text(), "xab");
    Ed()->undo();
    EXPECT_EQ(view->Text(), "xabc") << group; // the deletion is a step of its own either way
    Ed()->undo();
    EXPECT_EQ(view->Text(), group ? "x" : "xab") << group;
    // Keys that do not edit leave the history alone: what was undone can be redone.
    Click(Qt::Key_End);
    Ed()->redo();
    EXPECT_EQ(view->Text(), "xabc") << group;
  }
}

// Trimming on: saving drops the spaces and tabs at the line ends from the file and the text
// shown, as one step that undo brings back; off: the text is written as it is.
TEST_F(EditorFixture, TrimTrailingSpacesOnSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("trim.js");
  const QString text = "a = 1;  \r\n\t\r\n  b(); \t\r\nc";
  for (bool trim : {true, false}) {
    ProgramConfig().EditorGeneral.TrimTrailingSpaces = trim;
    view->SetTextSilently(text);
    CaretAt(2);
    TypeText("1");
    ASSERT_TRUE(view->IsModified());
    const QString typed = view->Text();
    changes = 0;
    view->FilePath = path;
    ASSERT_TRUE(view->Save());
    const QString expected = trim ? QString("a 1= 1;\r\n\r\n  b();\r\nc") : typed;
    EXPECT_EQ(view->Text(), expected) << trim;
    EXPECT_EQ(Mavorin::Shared::ReadTextFile(path), expected + "\r\n") << trim;
    EXPECT_FALSE(view->IsModified());
    EXPECT_EQ(changes, 0); // trimming is no edit of the user's
    if (trim) {
      Ed()->undo();
      EXPECT_EQ(view->Text(), typed);
    }
  }
}

// The component's keys for the commands over many lines (block indent and unindent across a
// selection, upper and lower case) and the trim of Save: each gives the text and the selection
// the component's own command gives, as ONE change of the component (the component pays a pass
// over its whole text for each: a change a line froze a big file), reported as the user's edit
// (the trim is none), and one Undo brings the text back byte for byte.
TEST_F(EditorFixture, CommandsOverManyLinesAreOneChangeAndOneUndoStep) {
  int insertions = 0, deletions = 0;
  QObject::connect(Ed(), &QsciScintillaBase::SCN_MODIFIED, Ed(),
                   [&](int, int type, const char *, int, int, int, int, int, int, int) {
                     insertions += (type & Sci::SC_MOD_INSERTTEXT) ? 1 : 0;
                     deletions += (type & Sci::SC_MOD_DELETETEXT) ? 1 : 0;
                   });
  QTemporaryDir dir;
  const struct {
    const char *Name;
    QString In;
    int Anchor, Caret; // bytes
    int Key;           // 0: Save
    Qt::KeyboardModifiers Mods;
    int ComponentCommand;
    QString Out;
  } cases[] = {
      {"indent, selection of CR LF lines", "a\r\nb\r\n c\r\nd", 3, 10, Qt::Key_Tab, Qt::NoModifier,
       Sci::SCI_TAB, "a\r\n  b\r\n   c\r\nd"},
      {"indent, whole LF text upwards", "x\n\ny", 4, 0, Qt::Key_Tab, Qt::NoModifier, Sci::SCI_TAB,
       "  x\n\n  y"},
      {"unindent, whole text", "  a\r\n    b\r\nc \r\n", 0, 16, Qt::Key_Backtab, Qt::ShiftModifier,
       Sci::SCI_BACKTAB, "a\r\n  b\r\nc \r\n"},
      {"upper case, selection", "ab\r\ncd", 1, 5, Qt::Key_U,
       Qt::ControlModifier | Qt::ShiftModifier, Sci::SCI_UPPERCASE, "aB\r\nCd"},
      {"lower case, whole text", "AB\rCD", 5, 0, Qt::Key_U, Qt::ControlModifier,
       Sci::SCI_LOWERCASE, "ab\rcd"},
      {"trim on save, CR LF", "a;  \r\n\t\r\n  b \t\r\nc ", 3, 3, 0, Qt::NoModifier, 0,
       "a;\r\n\r\n  b\r\nc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    long wantAnchor = -1, wantCaret = -1;
    if (c.ComponentCommand) {
      // What the component's own command gives.
      view->SetTextSilently(c.In);
      Ed()->SendScintilla(Sci::SCI_SETSEL, c.Anchor, c.Caret);
      Ed()->SendScintilla(c.ComponentCommand);
      ASSERT_EQ(view->Text(), c.Out);
      wantAnchor = Ed()->SendScintilla(Sci::SCI_GETANCHOR);
      wantCaret = Ed()->SendScintilla(Sci::SCI_GETCURRENTPOS);
    } else {
      wantAnchor = wantCaret = 2; // the caret stood in the blanks of the first line: its end
    }
    view->SetTextSilently(c.In);
    Ed()->SendScintilla(Sci::SCI_SETSEL, c.Anchor, c.Caret);
    insertions = deletions = changes = 0;
    if (c.Key) {
      Ed()->setFocus();
      QTest::keyClick(Ed(), Qt::Key(c.Key), c.Mods);
    } else {
      ProgramConfig().EditorGeneral.TrimTrailingSpaces = true;
      ASSERT_TRUE(view->SaveToFile(dir.filePath("trim.js")));
      EXPECT_EQ(Mavorin::Shared::ReadTextFile(dir.filePath("trim.js")), c.Out + "\r\n");
    }
    EXPECT_EQ(view->Text(), c.Out);
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(changes > 0, c.Key != 0); // the user's edit; the trim is none
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETANCHOR), wantAnchor);
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCURRENTPOS), wantCaret);
    Ed()->setFocus();
    Click(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Text().toUtf8(), c.In.toUtf8());
    EXPECT_FALSE(Ed()->isUndoAvailable());
  }
}

// A regular expression in a CR LF, LF or CR text sees each line without its line end: Find next
// and previous select the matches expected, Replace (answered Yes, then No to the rest) and
// Replace all (Yes to all) give the text expected, the line ends kept byte for byte.
TEST_F(EditorFixture, RegularExpressionsSeeEachLineWithoutItsLineEnd) {
  ProgramConfig().EditorGeneral.UseInSearchRegExp = true;
  const struct {
    const char *Find, *Replace;
    QStringList Lines;
    QList<int> Matches;      // (line, column) pairs of every match, in order
    QStringList ReplacedOne; // after Replace answered Yes once, then No to the rest
    QStringList Replaced;    // after Replace all
  } cases[] = {
      {";$", ";;", {"a;", "b;", "c"}, {0, 1, 1, 1}, {"a;;", "b;", "c"}, {"a;;", "b;;", "c"}},
      {"\\s+$", "", {"a  ", "\t", "b"}, {0, 1, 1, 0}, {"a", "\t", "b"}, {"a", "", "b"}},
      {".$", "X", {"ab", "", "cd"}, {0, 1, 2, 1}, {"aX", "", "cd"}, {"aX", "", "cX"}},
      {"^", "// ", {"a", "", "b"}, {0, 0, 1, 0, 2, 0}, {"// a", "", "b"}, {"// a", "// ", "// b"}},
      {"$", "!", {"a", "", "b"}, {0, 1, 1, 0, 2, 1}, {"a!", "", "b"}, {"a!", "!", "b!"}},
  };
  int answers = 0;
  TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &) {
    return int(answers++ == 0 ? mrYes : mrNo);
  });
  view->ShowSearchBar(true);
  for (const char *eol : {"\r\n", "\n", "\r"}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 with line ends %2")
                       .arg(c.Find, QString(eol).toUtf8().toHex())
                       .toStdString());
      const QString text = c.Lines.join(QLatin1String(eol));
      view->SearchComboBox->setEditText(c.Find);
      view->ReplaceComboBox->setEditText(c.Replace);
      // Find next from the start, then previous from the end: each run starts with a step that
      // finds nothing past the caret's end of the text and puts the caret at the other end.
      view->SetTextSilently(text);
      QList<int> found;
      CaretAt(Ed()->length());
      EXPECT_FALSE(view->SearchNext(false, false));
      for (int i = 0; i < c.Matches.size() / 2; ++i) {
        ASSERT_TRUE(view->SearchNext(false, false)) << i;
        int line = 0, index = 0;
        Ed()->lineIndexFromPosition(int(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART)), &line,
                                    &index);
        found << line << index;
      }
      EXPECT_EQ(found, c.Matches);
      found.clear();
      view->ShowSearchBar(true); // the steps start afresh
      CaretAt(0);
      EXPECT_FALSE(view->SearchNext(false, true));
      for (int i = 0; i < c.Matches.size() / 2; ++i) {
        ASSERT_TRUE(view->SearchNext(false, true)) << i;
        int line = 0, index = 0;
        Ed()->lineIndexFromPosition(int(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART)), &line,
                                    &index);
        found.prepend(index);
        found.prepend(line);
      }
      EXPECT_EQ(found, c.Matches);
      // Replace with the prompt: Yes to the first match, No to the others.
      answers = 0;
      CaretAt(0);
      view->SearchNext(true, false);
      EXPECT_EQ(view->Text().toUtf8(), c.ReplacedOne.join(QLatin1String(eol)).toUtf8());
      // Replace all.
      view->SetTextSilently(text);
      answers = 1;
      TConfirmReplaceForm::SetAnswerHook([](TConfirmReplaceForm &) { return int(mrYesToAll); });
      view->ReplaceButton->click();
      EXPECT_EQ(view->Text().toUtf8(), c.Replaced.join(QLatin1String(eol)).toUtf8());
      TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &) {
        return int(answers++ == 0 ? mrYes : mrNo);
      });
    }
  }
}

// An empty match (^, $) right at a caret the user put there is where the caret already stands:
// the first step moves on, as the steps after a step do. A search from the start of the text
// (Enter) and the step after one that found nothing start at the end the bar put the caret at,
// and meet an empty match there.
TEST_F(EditorFixture, EmptyMatchAtTheCaretIsSteppedOver) {
  ProgramConfig().EditorGeneral.UseInSearchRegExp = true;
  const QString text = "ab\ncd\nef";
  const struct {
    const char *find;
    int caret;
    bool backwards;
    QList<int> starts; // the selection's start after each step
  } cases[] = {
      {"$", 2, false, {5, 8}},   // at the end of "ab": the ends of "cd", then "ef"
      {"^", 3, false, {6, 0}},   // at the start of "cd": "ef", then none, then from the top
      {"^", 6, true, {3, 0}},    // at the start of "ef", backwards
      {"$", 5, true, {2, 8}},    // at the end of "cd", backwards: "ab", then none, the end
      {"^", 4, false, {6}},      // inside a line: the next line's start
      {"b|$", 1, false, {1, 2}}, // a match that is not empty is selected from the caret on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 from %2%3")
                     .arg(c.find)
                     .arg(c.caret)
                     .arg(c.backwards ? " backwards" : "")
                     .toStdString());
    view->SetTextSilently(text);
    view->ShowSearchBar(false);
    view->SearchComboBox->setEditText(c.find);
    CaretAt(c.caret);
    QList<int> starts;
    for (int i = 0; i < c.starts.size(); ++i) {
      if (!view->SearchNext(false, c.backwards))
        view->SearchNext(false, c.backwards); // found nothing: the next step starts over
      starts << int(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART));
    }
    EXPECT_EQ(starts, c.starts);
  }
  // Enter in the search box searches from the start of the text: ^ there is the first match.
  view->SetTextSilently(text);
  view->ShowSearchBar(false);
  view->SearchComboBox->setEditText("^");
  CaretAt(4);
  view->SearchComboBox->lineEdit()->setFocus();
  Click(Qt::Key_Return);
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
  Click(Qt::Key_F3);
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 3);
}

// The gutter's numbers: first line 0 or 1, leading zeros to the gutter's digits (the digit
// count, or more when the lines need them and the gutter sizes itself), or none at all.
TEST_F(EditorFixture, GutterNumbersFollowTheSettings) {
  struct Case {
    bool zeroStart, leadingZeros, autosize, lineNumbers;
    int digitCount;
    const char *first, *tenth, *last;
  } cases[] = {
      {false, false, true, true, 2, "1", "10", "120"},
      {true, false, true, true, 2, "0", "9", "119"},
      {false, true, true, true, 2, "001", "010", "120"},
      {false, true, false, true, 2, "01", "10", "120"},
      {true, true, true, true, 4, "0000", "0009", "0119"},
      {false, false, true, false, 2, "", "", ""},
  };
  QStringList lines;
  for (int i = 0; i < 120; ++i)
    lines << QString("line %1").arg(i);
  view->SetTextSilently(lines.join("\n"));
  int narrow = 0;
  for (const Case &c : cases) {
    auto &g = ProgramConfig().EditorGutter;
    g.ZeroStart = c.zeroStart;
    g.LeadingZeros = c.leadingZeros;
    g.Autosize = c.autosize;
    g.LineNumbers = c.lineNumbers;
    g.DigitCount = c.digitCount;
    view->ApplySettings();
    EXPECT_EQ(view->GutterLineText(0), c.first);
    EXPECT_EQ(view->GutterLineText(9), c.tenth);
    EXPECT_EQ(view->GutterLineText(119), c.last);
    EXPECT_GT(view->GutterWidth(), 0);
    if (!c.autosize)
      narrow = view->GutterWidth();
  }
  // Two digits without sizing to the lines: narrower than three.
  ProgramConfig().EditorGutter.ResetToDefaults();
  view->ApplySettings();
  EXPECT_LT(narrow, view->GutterWidth());
  // A hidden gutter takes no room and shows nothing.
  ProgramConfig().EditorGutter.Visible = false;
  view->ApplySettings();
  EXPECT_EQ(view->GutterWidth(), 0);
  EXPECT_EQ(Ed()->marginWidth(0), 0);
  EXPECT_EQ(view->GutterLineText(0), "");
}

// A text put in from code is no edit, and its signals are held meanwhile: the gutter is sized to
// its lines all the same, grown for a long file and narrowed again for a short text.
TEST_F(EditorFixture, TheGutterFitsATextPutInFromCode) {
  ProgramConfig().EditorGutter.Autosize = true;
  view->ApplySettings();
  view->SetTextSilently("a\nb");
  const int narrow = view->GutterWidth();
  QString many;
  for (int i = 0; i < 100000; ++i)
    many += "x\n";
  view->SetTextSilently(many);
  EXPECT_GT(view->GutterWidth(), narrow);
  view->TakeText("a\nb");
  EXPECT_EQ(view->GutterWidth(), narrow);
  view->TakeText(many);
  EXPECT_GT(view->GutterWidth(), narrow);
}

// The gutter paints its gradient from the start colour at the left to the end colour at its
// edge, and its border in the middle of the room right of the numbers or at the edge.
TEST_F(EditorFixture, GutterGradientAndBorder) {
  view->SetTextSilently("a\nb\nc");
  const QColor green(0, 255, 0);
  for (bool dark : {false, true})
    for (int style : {0, 1, 2}) {
      // The theme's own gutter set; the other one is set to tell them apart.
      ProgramConfig().GUI.DarkTheme = dark;
      auto &g = dark ? ProgramConfig().DarkEditorGutter : ProgramConfig().EditorGutter;
      auto &other = dark ? ProgramConfig().EditorGutter : ProgramConfig().DarkEditorGutter;
      g.GradientStartColor = 0x0000ff; // red (colours keep red in the low byte)
      g.GradientEndColor = 0xff0000;   // blue
      g.BorderColor = 0x00ff00;        // green
      g.LineNumbers = false;
      g.BorderStyle = style;
      other.BorderStyle = 2 - style;
      other.GradientStartColor = other.GradientEndColor = 0x00ffff; // yellow
      view->ApplySettings();
      const QImage image = Ed()->viewport()->grab().toImage();
      const int width = view->GutterWidth();
      ASSERT_GT(width, 10);
      const QColor left = image.pixelColor(0, 4);
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(style));
      EXPECT_GT(left.red(), 230);
      EXPECT_LT(left.blue(), 30);
      const QColor nearEdge = image.pixelColor(width - 5, 4);
      EXPECT_GT(nearEdge.blue(), 150);
      EXPECT_LT(nearEdge.red(), 100);
      EXPECT_EQ(image.pixelColor(width - 3, 4) == green, style == 1);
      EXPECT_EQ(image.pixelColor(width - 1, 4) == green, style == 2);
      // The text beside the gutter keeps the editor's paper.
      const QColor paper = dark ? QColor(0x1c, 0x2a, 0x35) : QColor(Qt::white);
      EXPECT_EQ(image.pixelColor(width + 1, 4), paper);
    }
  ProgramConfig().GUI.DarkTheme = false;
}

// Insert switches overwrite mode; the caret takes the overwrite shape while it is on.
TEST_F(EditorFixture, OverwriteModeHasItsOwnCaret) {
  struct Case {
    int insertCaret, overwriteCaret;
    long insertStyle, overwriteStyle;
    long insertWidth, overwriteWidth;
  } cases[] = {
      {0, 3, Sci::CARETSTYLE_LINE, Sci::CARETSTYLE_BLOCK, 1, 1},
      {3, 4, Sci::CARETSTYLE_BLOCK, Sci::CARETSTYLE_LINE, 1, 2},
  };
  for (const Case &c : cases) {
    ProgramConfig().EditorGeneral.InsertCaret = c.insertCaret;
    ProgramConfig().EditorGeneral.OverwriteCaret = c.overwriteCaret;
    view->ApplySettings();
    view->SetTextSilently("abc");
    CaretAt(0);
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETSTYLE), c.insertStyle);
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETWIDTH), c.insertWidth);
    Click(Qt::Key_Insert);
    EXPECT_TRUE(view->IsOverwriteMode());
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETSTYLE), c.overwriteStyle);
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETWIDTH), c.overwriteWidth);
    TypeText("X");
    EXPECT_EQ(view->Text(), "Xbc");
    CaretAt(3); // at the line end a character is added
    TypeText("d");
    EXPECT_EQ(view->Text(), "Xbcd");
    CaretAt(1);
    Click(Qt::Key_Insert);
    EXPECT_FALSE(view->IsOverwriteMode());
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETSTYLE), c.insertStyle);
    TypeText("Y");
    EXPECT_EQ(view->Text(), "XYbcd");
  }
}

namespace {

// The pixels of the editor's viewport that differ between two pictures: their bounding rectangle.
QRect ChangedPixels(const QImage &a, const QImage &b) {
  QRect changed;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        changed |= QRect(x, y, 1, 1);
  return changed;
}

} // namespace

// Every caret shape, in insert and in overwrite mode, covers its own part of the cell of the
// character after the caret: the component draws the vertical lines and the block, the view draws
// the horizontal line and the half block with the component's caret hidden. The caret is what
// changes on the viewport when the editor takes the focus.
TEST_F(EditorFixture, EachCaretShapeCoversItsRectangleInBothModes) {
  QLineEdit elsewhere(&window);
  layout->addWidget(&elsewhere);
  view->SetTextSilently("abc\n");
  auto *edit = static_cast<TScintillaEdit *>(Ed());
  enum TExpect { VerticalLine, WideVerticalLine, Block, HorizontalLine, HalfBlock };
  const struct {
    int Shape;
    TExpect Expect;
  } shapes[] = {{0, VerticalLine}, {1, HorizontalLine}, {2, HalfBlock}, {3, Block},
                {4, WideVerticalLine}};
  for (const bool overwrite : {false, true}) {
    for (const auto &c : shapes) {
      SCOPED_TRACE(testing::Message() << "shape " << c.Shape << (overwrite ? " overwrite" : " insert"));
      // The other mode has another shape, so the mode's own one is seen.
      ProgramConfig().EditorGeneral.InsertCaret = overwrite ? (c.Shape + 1) % 5 : c.Shape;
      ProgramConfig().EditorGeneral.OverwriteCaret = overwrite ? c.Shape : (c.Shape + 1) % 5;
      view->ApplySettings();
      Ed()->setCaretLineVisible(false); // the caret's line shows only with the focus
      Ed()->SendScintilla(Sci::SCI_SETCARETPERIOD, 0L); // steady, no blink phases
      if (view->IsOverwriteMode() != overwrite) {
        Ed()->setFocus();
        Click(Qt::Key_Insert);
      }
      ASSERT_EQ(view->IsOverwriteMode(), overwrite);
      const bool own = c.Expect == HorizontalLine || c.Expect == HalfBlock;
      EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETCARETSTYLE) == Sci::CARETSTYLE_INVISIBLE, own);
      CaretAt(1); // before "b"
      const long pos = 1;
      const int x = int(Ed()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, pos));
      const int y = int(Ed()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, pos));
      const int w = int(Ed()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, pos + 1)) - x;
      const int h = int(Ed()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0L));
      ASSERT_GT(w, 2);

      elsewhere.setFocus();
      QApplication::processEvents();
      const QImage off = Ed()->viewport()->grab().toImage();
      Ed()->setFocus();
      QApplication::processEvents();
      const QImage on = Ed()->viewport()->grab().toImage();
      const QRect caret = ChangedPixels(off, on);
      ASSERT_FALSE(caret.isEmpty()) << "no caret drawn";
      EXPECT_EQ(caret.top() >= y && caret.bottom() <= y + h - 1, true)
          << "within the line: " << caret.top() << ".." << caret.bottom();
      switch (c.Expect) {
      case VerticalLine:
      case WideVerticalLine:
        EXPECT_EQ(caret.width(), c.Expect == VerticalLine ? 1 : 2);
        EXPECT_NEAR(caret.left(), x, 2);
        EXPECT_GE(caret.height(), h - 1);
        break;
      case Block:
        EXPECT_NEAR(caret.left(), x, 1);
        EXPECT_NEAR(caret.width(), w, 1);
        EXPECT_GE(caret.height(), h - 1);
        break;
      case HorizontalLine:
      case HalfBlock:
        EXPECT_EQ(caret, edit->OwnCaretRect());
        EXPECT_EQ(caret.left(), x);
        EXPECT_EQ(caret.width(), w);
        EXPECT_EQ(caret.bottom(), y + h - 1);
        if (c.Expect == HalfBlock) {
          EXPECT_EQ(caret.height(), h / 2);
        } else {
          EXPECT_GE(caret.height(), 2);
          EXPECT_LE(caret.height(), h / 4);
        }
        break;
      }
    }
  }
}

// The caret drawn by the view blinks with the component's period, shows at once after a move
// and not at all without the focus.
TEST_F(EditorFixture, TheViewsOwnCaretBlinksLikeTheComponents) {
  QLineEdit elsewhere(&window);
  layout->addWidget(&elsewhere);
  view->SetTextSilently("abc\n");
  ProgramConfig().EditorGeneral.InsertCaret = 1;
  view->ApplySettings();
  auto *edit = static_cast<TScintillaEdit *>(Ed());
  Ed()->SendScintilla(Sci::SCI_SETCARETPERIOD, 40L);
  Ed()->setFocus();
  CaretAt(1);
  QApplication::processEvents();
  bool seenOn = false, seenOff = false;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        (edit->OwnCaretRect().isEmpty() ? seenOff : seenOn) = true;
        return seenOn && seenOff;
      },
      Mavorin::Test::kHangGuardMs))
      << "on " << seenOn << ", off " << seenOff;
  // With a period longer than any wait of the test, a move in the off phase shows it again, at
  // its new place.
  Ed()->SendScintilla(Sci::SCI_SETCARETPERIOD, 10L * Mavorin::Test::kHangGuardMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->OwnCaretRect().isEmpty(); },
                              Mavorin::Test::kHangGuardMs))
      << "never in the off phase";
  CaretAt(2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->OwnCaretRect().isEmpty(); },
                              Mavorin::Test::kHangGuardMs));
  const QRect moved = edit->OwnCaretRect();
  ASSERT_FALSE(moved.isEmpty());
  EXPECT_EQ(moved.left(), int(Ed()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, 2L)));
  elsewhere.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(edit->OwnCaretRect().isEmpty());
}

// Overwriting replaces one character whatever the selection mode, also for characters typed
// with Shift (the line selection mode widens selections made with Shift to whole lines).
TEST_F(EditorFixture, OverwriteReplacesOneCharacterInEverySelectionMode) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ProgramConfig().EditorGeneral.SelectionMode = mode;
    view->ApplySettings();
    view->SetTextSilently("line one\nline two\nline three\n");
    CaretAt(9); // "|line two"
    Click(Qt::Key_Insert);
    ASSERT_TRUE(view->IsOverwriteMode());
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Ed();
    QTest::keyClick(target, 'V', Qt::ShiftModifier);
    QTest::keyClick(target, 'A', Qt::ShiftModifier);
    TypeText("r");
    EXPECT_EQ(view->Text(), "line one\nVAre two\nline three\n");
    EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONEMPTY), 1);
    Click(Qt::Key_Insert);
  }
  // A capital typed over a line selection takes its place and leaves nothing selected.
  ProgramConfig().EditorGeneral.SelectionMode = 1;
  view->ApplySettings();
  view->SetTextSilently("line one\nline two\nline three\n");
  CaretAt(9);
  Click(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(Ed()->selectedText(), "line two\n");
  QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : Ed();
  QTest::keyClick(target, 'X', Qt::ShiftModifier);
  QTest::keyClick(target, 'Y', Qt::ShiftModifier);
  EXPECT_EQ(view->Text(), "line one\nXYline three\n");
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETSELECTIONEMPTY), 1);
  ProgramConfig().EditorGeneral.SelectionMode = 0;
}

// Dragging the vertical scroll bar shows the line that will be on top; letting go hides it.
TEST_F(EditorFixture, ScrollHintNamesTheTopLineWhileDragging) {
  QStringList lines;
  for (int i = 0; i < 300; ++i)
    lines << QString::number(i);
  view->SetTextSilently(lines.join("\n"));
  QScrollBar *bar = Ed()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  EXPECT_FALSE(view->ScrollHint()->isVisible());
  bar->setSliderDown(true);
  bar->setSliderPosition(49);
  EXPECT_TRUE(view->ScrollHint()->isVisible());
  EXPECT_EQ(view->ScrollHint()->Text(), "Top line: 50");
  EXPECT_EQ(Ed()->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 49);
  ProgramConfig().EditorGutter.ZeroStart = true; // the hint counts as the gutter does
  bar->setSliderPosition(99);
  EXPECT_EQ(view->ScrollHint()->Text(), "Top line: 99");
  bar->setSliderDown(false);
  EXPECT_FALSE(view->ScrollHint()->isVisible());
}

// Line selection: a selection made with the mouse or with Shift and the caret keys covers whole
// lines, from the line it started on, whichever way it grows; plain caret keys still select
// nothing (the caret-keys test above).
TEST_F(EditorFixture, LineSelectionModeSelectsWholeLines) {
  ProgramConfig().EditorGeneral.SelectionMode = 1;
  view->ApplySettings();
  view->SetTextSilently("first\nsecond\nthird\nfourth");
  QsciScintilla *ed = Ed();
  auto at = [ed](int pos) {
    return QPoint(int(ed->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, pos)) + 1,
                  int(ed->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, pos)) + 3);
  };
  auto drag = [&](int from, int to) {
    QTest::mousePress(ed->viewport(), Qt::LeftButton, Qt::NoModifier, at(from));
    QMouseEvent move(QEvent::MouseMove, at(to), ed->viewport()->mapToGlobal(at(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &move);
    QTest::mouseRelease(ed->viewport(), Qt::LeftButton, Qt::NoModifier, at(to));
    QTest::qWait(QApplication::doubleClickInterval() + 10);
  };
  drag(8, 15); // "se|cond" to "th|ird"
  EXPECT_EQ(ed->selectedText(), "second\nthird\n");
  drag(15, 2); // upwards from "third" into "first"
  EXPECT_EQ(ed->selectedText(), "first\nsecond\nthird\n");

  // Shift and the caret keys grow the selection by lines, from the line it started on.
  CaretAt(9);
  Click(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(ed->selectedText(), "second\n");
  Click(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(ed->selectedText(), "second\nthird\n");
  Click(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(ed->selectedText(), "second\nthird\nfourth");
  Click(Qt::Key_Up, Qt::ShiftModifier);
  Click(Qt::Key_Up, Qt::ShiftModifier);
  Click(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(ed->selectedText(), "first\nsecond\n");

  // A search selects only its match.
  view->ShowSearchBar(false);
  view->SearchComboBox->setEditText("ir");
  CaretAt(0);
  ASSERT_TRUE(view->SearchNext(false, false));
  EXPECT_EQ(ed->selectedText(), "ir");
  ASSERT_TRUE(view->SearchNext(false, false));
  EXPECT_EQ(ed->SendScintilla(Sci::SCI_GETSELECTIONSTART), 15); // "th|ird"
  view->HideSearchBar();

  // Normal selection is left as made.
  ProgramConfig().EditorGeneral.SelectionMode = 0;
  view->ApplySettings();
  drag(8, 15);
  EXPECT_EQ(ed->selectedText(), "cond\nth");
}

// The view's keys are the command table's: every shortcut of its rows (a second one too) finds
// its row, and a key runs its row only through the row's rule; a command that may not run leaves
// its key to the window (Ctrl+S is the window's Save until the view's Save may run).
TEST_F(EditorFixture, KeysRunTheTableRowsThroughTheirRules) {
  auto *commands = qobject_cast<TCommandActions *>(view->Action("SaveAction")->parent());
  ASSERT_NE(commands, nullptr);
  int keys = 0;
  for (const Mavorin::IdeCore::TCommandInfo &row : Mavorin::IdeCore::CommandTable()) {
    if (row.Context != Mavorin::IdeCore::TCommandContext::CodeEditor)
      continue;
    for (const QString &text : row.Shortcuts.Texts()) {
      const QKeyCombination key = QKeySequence::fromString(text, QKeySequence::PortableText)[0];
      const QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
      EXPECT_EQ(commands->IdForKey(press), row.IdText()) << row.Id << " " << text.toStdString();
      EXPECT_EQ(TCommandActions::IdForKey(Mavorin::IdeCore::TCommandContext::CodeEditor, press),
                row.IdText())
          << row.Id << " " << text.toStdString();
      ++keys;
    }
  }
  EXPECT_GT(keys, 10);
  EXPECT_EQ(commands->IdForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier)), "");
  EXPECT_EQ(commands->IdForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier)),
            "");

  QTemporaryDir dir;
  const QString path = dir.filePath("keys.js");
  int windowSaves = 0;
  QAction save("Save", &window);
  save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(&save, &QAction::triggered, [&] { ++windowSaves; });
  window.addAction(&save);
  view->FilePath = path;
  view->SetTextSilently("a");
  Ed()->setFocus();
  Click(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(windowSaves, 1) << "nothing to save in the view";
  EXPECT_FALSE(QFile::exists(path));
  CaretAt(0);
  TypeText("b");
  Click(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(windowSaves, 1);
  EXPECT_EQ(Mavorin::Shared::ReadTextFile(path), "ba\r\n");
  EXPECT_FALSE(view->IsModified());
}
