// Editor documents: new and opened files as document tabs, their registry, saving, the close
// questions, the compiled app's files and the main window's file commands routed to them.
#include "designer/commands/appcommands.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/documents/opendocuments.h"
#include "designer/commands/editorcommands.h"
#include "designer/commands/outputfiles.h"
#include "designer/fakemainhost.h"
#include "designer/editor/highlighters.h"
#include "designer/progress/openfilesprogressform.h"

#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::EFileError;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TFakeFileDialogs;
using Mavorin::Test::TFakeMainHost;
using Mavorin::Test::TRecordingHelp;
using Mavorin::Test::WriteBytes;

namespace {

class EditorDocs : public ::testing::Test {
protected:
  void SetUp() override {
    SetMainHost(&host);
    SetMessageService(&messages);
    SetFileDialogs(&dialogs);
    ProgramConfig().History.SaveAppBackup = false;
    ProgramConfig().RecentFiles.RecentOpenedFiles.clear();
    ProgramConfig().RecentFiles.FavoriteOpenedFiles.clear();
  }
  void TearDown() override {
    FreeCodeEditorsModule();
    FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMainHost(nullptr);
    SetMessageService(nullptr);
    SetFileDialogs(nullptr);
  }

  static TCodeEditorsModule &Docs() { return CodeEditorsModule(); }
  static TCodeEditorForm *Form(TCodeEditorModule *doc) { return doc->CodeEditorForm(); }
  // A user edit (typing), which marks the document modified.
  static void Type(TCodeEditorModule *doc, const QString &text) {
    Form(doc)->Editor()->insert(text);
  }
  QStringList Captions() const {
    QStringList captions;
    for (const auto &doc : CodeEditorsModule().EditorsList())
      captions << doc->Caption();
    return captions;
  }
  QStringList TabTexts() const {
    QStringList texts;
    for (int i = 0; i < host.site.count(); ++i)
      texts << host.site.tabText(i);
    return texts;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  QString Write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteBytes(path, bytes);
    return path;
  }
  void CloseTab(QWidget *panel) { emit host.site.tabCloseRequested(host.site.indexOf(panel)); }

  TempHome home;
  TFakeMainHost host;
  TScriptedMessages messages;
  TFakeFileDialogs dialogs;
  TRecordingHelp help;
};

const QByteArray kBom("\xEF\xBB\xBF");

// The bytes of a literal, zero bytes included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
  return QByteArray(literal, N - 1);
}

} // namespace

// ---- new documents --------------------------------------------------------------------------

TEST_F(EditorDocs, NewDocumentsAreNamedByTheirKindsOwnCounter) {
  struct Row {
    TCodeEditorModule *(TCodeEditorsModule::*create)();
    const char *caption;
    TEditorKind kind;
    const char *ext;
  };
  const Row rows[] = {
      {&TCodeEditorsModule::CreateNewJsEditor, "New JS file 1", TEditorKind::ekJs, "js"},
      {&TCodeEditorsModule::CreateNewCssEditor, "New CSS file 1", TEditorKind::ekCss, "css"},
      {&TCodeEditorsModule::CreateNewHtmlEditor, "New HTML file 1", TEditorKind::ekHtml, "html"},
      {&TCodeEditorsModule::CreateNewJsonEditor, "New JSON file 1", TEditorKind::ekJson, "json"},
      {&TCodeEditorsModule::CreateNewPhpEditor, "New PHP file 1", TEditorKind::ekPhp, "php"},
      {&TCodeEditorsModule::CreateNewXmlEditor, "New XML file 1", TEditorKind::ekXml, "xml"},
      {&TCodeEditorsModule::CreateNewBatchEditor, "New Batch file 1", TEditorKind::ekBatch, "bat"},
      {&TCodeEditorsModule::CreateNewShellEditor, "New Shell file 1", TEditorKind::ekShell, "sh"},
      {&TCodeEditorsModule::CreateNewTxtEditor, "New Text 1 file", TEditorKind::ekTxt, "txt"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.caption);
    TCodeEditorModule *doc = (Docs().*row.create)();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Caption(), row.caption);
    EXPECT_EQ(host.site.tabText(host.site.indexOf(doc->DockPanel())), row.caption);
    EXPECT_EQ(host.site.currentWidget(), doc->DockPanel());
    EXPECT_EQ(Form(doc)->EditorKind(), row.kind);
    EXPECT_EQ(Form(doc)->SaveDialogDefaultExt, row.ext);
    EXPECT_EQ(Form(doc)->SaveDialogFileName, row.caption);
    EXPECT_TRUE(Form(doc)->IsFileEditor);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Form(doc)->FilePath.isEmpty());
  }
  EXPECT_EQ(host.site.count(), 9);

  // Closed documents give no number back.
  Docs().CreateNewCssEditor()->ClosePanel();
  ASSERT_TRUE(Docs().CloseAll());
  EXPECT_EQ(host.site.count(), 0);
  EXPECT_EQ(Docs().CreateNewCssEditor()->Caption(), "New CSS file 3");
  EXPECT_EQ(Docs().CreateNewTxtEditor()->Caption(), "New Text 2 file");

  // An unknown kind makes nothing.
  const size_t before = Docs().EditorsList().size();
  EXPECT_EQ(Docs().CreateNewEditor(TEditorKind::ekUnknow), nullptr);
  EXPECT_EQ(Docs().EditorsList().size(), before);

  // The New commands of the main window.
  InstallAppCommands();
  ASSERT_TRUE(host.Run("NewJsFileAction"));
  ASSERT_TRUE(host.Run("NewShellFileAction"));
  EXPECT_EQ(Captions().mid(int(before)), (QStringList{"New JS file 2", "New Shell file 2"}));
}

// ---- file kinds -----------------------------------------------------------------------------

TEST_F(EditorDocs, AcceptedExtensionsAndTheKindOfAnOpenedFile) {
  const struct {
    const char *path;
    bool accepted;
  } accepted[] = {
      {"/x/page.ht", true},   // ".ht" occurs in ".htm"
      {"/x/page.HTML", true}, // compared lower-cased
      {"/x/App.MVR", true},   {"/x/run.cmd", true},    {"/x/noext", false},
      {"/x.d/noext", false},  {"/x/server.log", false}, {"/x/archive.tar.gz", false},
  };
  for (const auto &row : accepted)
    EXPECT_EQ(THighlightersModule::IsAcceptedFileExt(row.path), row.accepted) << row.path;

  TempDir dir;
  const struct {
    const char *name;
    TEditorKind kind;
    bool image;
  } opened[] = {
      {"run.cmd", TEditorKind::ekBatch, true}, {"Main.JS", TEditorKind::ekJs, true},
      {"setup.sh", TEditorKind::ekShell, true}, {"schema.xsd", TEditorKind::ekXml, true},
      {"notes.txt", TEditorKind::ekTxt, false}, {"server.log", TEditorKind::ekUnknow, false},
  };
  for (const auto &row : opened) {
    SCOPED_TRACE(row.name);
    TCodeEditorModule *doc = Docs().OpenFile(Write(dir.File(row.name), "x\r\n"));
    EXPECT_EQ(Form(doc)->EditorKind(), row.kind);
    EXPECT_EQ(doc->Caption(), row.name);
    EXPECT_EQ(Form(doc)->FilePath, dir.File(row.name));
    if (!row.image) {
      EXPECT_TRUE(doc->DockPanel()->windowIcon().isNull());
      EXPECT_EQ(Form(doc)->Editor()->lexer(), nullptr);
    }
  }
}

// ---- opening --------------------------------------------------------------------------------

TEST_F(EditorDocs, OpeningTheSamePathShowsTheFirstDocument) {
  TempDir dir;
  const QString lower = Write(dir.File("a.js"), "var a;\r\n");
  const QString upper = Write(dir.File("A.js"), "var b;\r\n");
  TCodeEditorModule *first = Docs().OpenFile(lower);
  EXPECT_EQ(Form(first)->Text().trimmed(), "var a;");
  EXPECT_FALSE(first->IsModified());
  EXPECT_TRUE(Form(first)->IsFileEditor);
  EXPECT_FALSE(Form(first)->IsAppFileEditor);
  Docs().CreateNewTxtEditor();
  ASSERT_NE(host.site.currentWidget(), first->DockPanel());

  EXPECT_EQ(Docs().OpenFile(lower), first);
  EXPECT_EQ(host.site.currentWidget(), first->DockPanel());
  EXPECT_EQ(Docs().EditorsList().size(), 2u);

  // Another letter case is another path.
  TCodeEditorModule *second = Docs().OpenFile(upper);
  EXPECT_NE(second, first);
  EXPECT_EQ(Form(second)->Text().trimmed(), "var b;");
  EXPECT_EQ(TabTexts(), (QStringList{"a.js", "New Text 1 file", "A.js"}));
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.mid(0, 2), (QStringList{upper, lower}));
}

TEST_F(EditorDocs, AFileThatCannotBeReadLeavesNoDocument) {
  TempDir dir;
  const QString missing = dir.File("missing.js");
  EXPECT_THROW(Docs().OpenFile(missing), EFileError);
  EXPECT_TRUE(Docs().EditorsList().empty());
  EXPECT_EQ(host.site.count(), 0);
  EXPECT_EQ(Docs().CurrentEditor(), nullptr);
  EXPECT_FALSE(ProgramConfig().RecentFiles.RecentOpenedFiles.contains(missing));

  // Opening a list: the failure is reported and the next file still opens.
  const QString good = Write(dir.File("good.css"), "a{}\r\n");
  OpenAppOrFile({missing, good});
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(Captions(), QStringList{"good.css"});
  // A second try of the missing file still leaves nothing behind.
  OpenAppOrFile({missing});
  EXPECT_EQ(Captions(), QStringList{"good.css"});
  EXPECT_EQ(host.site.count(), 1);
}

// A file holding a NUL is no text the editor can hold (all behind the NUL would be lost on the
// next save): it is refused by name and left as it was, however it is encoded and opened.
TEST_F(EditorDocs, AFileHoldingANulIsRefusedByNameAndLeftUntouched) {
  TempDir dir;
  struct TCase {
    const char *name;
    QByteArray bytes;
  };
  const QList<TCase> cases = {
      {"plain.js", Bytes("var a = 1;\r\n\0\0var b = 2; // the rest of the file\r\n")},
      {"marked.txt", kBom + Bytes("before\0after\r\n")},
      // UTF-16 holds zero bytes in every ASCII character: only a NUL character counts.
      {"wide.txt", Bytes("\xFF\xFEh\0i\0\0\0!\0")},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(dir.File(c.name), c.bytes);
    try {
      Docs().OpenFile(path);
      ADD_FAILURE() << "opened";
    } catch (const EFileError &e) {
      EXPECT_TRUE(e.What().contains(QDir::toNativeSeparators(path))) << e.What().toStdString();
    }
    EXPECT_TRUE(Docs().EditorsList().empty());
    EXPECT_FALSE(ProgramConfig().RecentFiles.RecentOpenedFiles.contains(path));
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
  // Through the Open command: the error dialog names the file, nothing opens, nothing is written.
  const QString path = dir.File("plain.js");
  OpenAppOrFile({path});
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(messages.Shown[0].Text.contains(QDir::toNativeSeparators(path)));
  EXPECT_EQ(host.site.count(), 0);
  EXPECT_EQ(ReadBytes(path), cases[0].bytes);

  // A UTF-16 file without a NUL character opens.
  const QString wide = Write(dir.File("fine.txt"), Bytes("\xFF\xFEh\0i\0"));
  EXPECT_EQ(Form(Docs().OpenFile(wide))->Text(), "hi");

  // The editor's own Open keeps its text and file when the chosen file holds a NUL.
  TCodeEditorModule *doc = Docs().OpenFile(Write(dir.File("kept.js"), "kept\r\n"));
  dialogs.openAnswers << path;
  messages.Shown.clear();
  Form(doc)->Action("OpenFileAction")->trigger();
  EXPECT_EQ(Form(doc)->Text(), "kept\r\n");
  EXPECT_EQ(Form(doc)->FilePath, dir.File("kept.js"));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
}

// Bytes that are not UTF-8, behind a UTF-8 byte-order mark or without one, are read as
// Windows-1252 and saved as UTF-8: their bytes change, so the messages panel says so when the file
// opens (and only then). Valid UTF-8 opens without a word. A save after a typed character writes
// the text read, as UTF-8 with a mark.
TEST_F(EditorDocs, AFileReadAsWindows1252IsNamedInTheMessagesPanel) {
  TempDir dir;
  struct TCase {
    const char *name;
    QByteArray bytes;
    QString text;
    bool noticed;
    QByteArray saved; // after typing "x" at the start
  };
  const QList<TCase> cases = {
      {"marked-invalid.js", kBom + QByteArray("var s = \"bad \xE9\";\r\n"),
       QString::fromUtf8("var s = \"bad \u00E9\";\r\n"), true,
       kBom + QByteArray("xvar s = \"bad \xC3\xA9\";\r\n")},
      {"marked-valid.js", kBom + QByteArray("caf\xC3\xA9\r\n"), QString::fromUtf8("caf\u00E9\r\n"),
       false, kBom + QByteArray("xcaf\xC3\xA9\r\n")},
      {"unmarked-invalid.txt", QByteArray("caf\xE9 \x80\r\n"),
       QString::fromUtf8("caf\u00E9 \u20AC\r\n"), true,
       kBom + QByteArray("xcaf\xC3\xA9 \xE2\x82\xAC\r\n")},
      {"unmarked-valid.txt", QByteArray("caf\xC3\xA9\r\n"), QString::fromUtf8("caf\u00E9\r\n"),
       false, kBom + QByteArray("xcaf\xC3\xA9\r\n")},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    host.infos.clear();
    const QString path = Write(dir.File(c.name), c.bytes);
    TCodeEditorModule *doc = Docs().OpenFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Form(doc)->Text(), c.text);
    const QStringList expected =
        c.noticed ? QStringList{QDir::toNativeSeparators(path) +
                                " is not UTF-8 text: read as Windows-1252; saving writes UTF-8"}
                  : QStringList{};
    EXPECT_EQ(host.infos, expected);
    Form(doc)->Editor()->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
    Type(doc, "x");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(ReadBytes(path), c.saved);
    EXPECT_EQ(host.infos, expected) << "said once, when the file opened";
  }
  // The compiled files of an app are read the same way.
  host.infos.clear();
  const QString compiled = Write(dir.File("out/app.js"), "// \xA9 2021\r\n");
  Docs().OpenAppJsFile(compiled, 0, 0);
  EXPECT_EQ(host.infos.size(), 1);
}

// Pasted text holding a NUL keeps everything around it: the NUL is left out, and said so in
// words that fit the count; text without a NUL pastes as it is, without a word.
TEST_F(EditorDocs, PastedTextKeepsWhatFollowsANul) {
  TempDir dir;
  const QString path = Write(dir.File("a.js"), "");
  TCodeEditorModule *doc = Docs().OpenFile(path);
  const struct {
    QByteArray Pasted;
    const char *Text;
    const char *Info; // nullptr: nothing said
  } cases[] = {
      {Bytes("one\0two"), "onetwo",
       "The pasted text held one NUL character; it was left out."},
      {Bytes("\0three\0"), "onetwothree",
       "The pasted text held 2 NUL characters; they were left out."},
      {"!", "onetwothree!", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    host.infos.clear();
    QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
    Form(doc)->Editor()->paste();
    EXPECT_EQ(Form(doc)->Text(), c.Text);
    EXPECT_TRUE(doc->IsModified());
    if (c.Info)
      EXPECT_EQ(host.infos, QStringList{c.Info});
    else
      EXPECT_TRUE(host.infos.isEmpty());
  }
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(ReadBytes(path), kBom + QByteArray("onetwothree!\r\n"));
}

// ---- saving ---------------------------------------------------------------------------------

// The document keeps its own modified state from the view's reports and announces each change
// of it: the first edit, not every keystroke; the write that clears it; the view's own Open of a
// file, which loads text the document has not saved yet.
TEST_F(EditorDocs, TheDocumentOwnsItsModifiedStateAndAnnouncesEachChange) {
  TempDir dir;
  const QString path = Write(dir.File("a.js"), "a");
  const QString other = Write(dir.File("b.js"), "b");
  TCodeEditorModule *doc = Docs().OpenFile(path);
  QList<bool> heard;
  QObject::connect(doc, &TCodeEditorModule::modifiedChanged, doc,
                   [&](bool modified) { heard << modified; });
  EXPECT_FALSE(doc->IsModified());
  Type(doc, "x");
  Type(doc, "y");
  EXPECT_EQ(heard, QList<bool>{true});
  EXPECT_TRUE(doc->DocumentIsModified());
  ASSERT_TRUE(doc->Save());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(heard, (QList<bool>{true, false}));
  EXPECT_FALSE(doc->DocumentIsModified());

  dialogs.openAnswers = {other};
  Form(doc)->OpenFile();
  EXPECT_EQ(Form(doc)->Text(), "b");
  EXPECT_EQ(heard, (QList<bool>{true, false, true}));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->DocumentFilePath(), other);
}


// A compiled-file document shows the view's own Save and Load from file: the document's state,
// its tab and the view's commands go by one modified state whichever of them saved or loaded.
TEST_F(EditorDocs, TheViewsOwnSaveAndLoadKeepTheDocumentsState) {
  TempDir dir;
  const QString js = Write(dir.File("compiled/www/app/scripts/app.js"), "a;");
  const QString other = Write(dir.File("other.js"), "b;");
  TCodeEditorModule *doc = Docs().OpenAppJsFile(js, 0, 0);
  TCodeEditorForm *view = Form(doc);
  QAction *save = view->Action("SaveAction");
  ASSERT_TRUE(save->isVisible());
  QList<bool> heard;
  QObject::connect(doc, &TCodeEditorModule::modifiedChanged, doc,
                   [&](bool modified) { heard << modified; });
  const auto state = [&] {
    return std::tuple{doc->IsModified(), view->IsModified(), save->isEnabled()};
  };
  using S = std::tuple<bool, bool, bool>;
  EXPECT_EQ(state(), S(false, false, false));

  Type(doc, "x");
  EXPECT_EQ(state(), S(true, true, true)) << "typed";
  save->trigger();
  EXPECT_EQ(ReadBytes(js), "\xEF\xBB\xBFxa;\r\n");
  EXPECT_EQ(state(), S(false, false, false)) << "saved by the view";
  EXPECT_EQ(heard, (QList<bool>{true, false}));

  // Loading another file keeps the compiled file's path: the loaded text is not in it yet.
  dialogs.openAnswers = {other};
  view->Action("OpenFileAction")->trigger();
  EXPECT_EQ(view->Text(), "b;");
  EXPECT_EQ(doc->DocumentFilePath(), js);
  EXPECT_EQ(state(), S(true, true, true)) << "loaded by the view";
  // The view's Open asks over the unsaved text before it replaces it.
  messages.Answers = {mrCancel};
  dialogs.openAnswers = {js};
  view->OpenFile();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "The file is modified. Do you want to save the changes?");
  EXPECT_EQ(view->Text(), "b;");
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(state(), S(false, false, false)) << "saved by the document";
  EXPECT_EQ(heard, (QList<bool>{true, false, true, false}));
}

TEST_F(EditorDocs, SaveWritesUtf8WithBomAndCrLfWhateverWasRead) {
  TempDir dir;
  // Windows-1252 without a byte-order mark, LF line ends.
  const QString path = Write(dir.File("cafe.txt"), QByteArray("caf\xE9\nsecond\n"));
  TCodeEditorModule *doc = Docs().OpenFile(path);
  ASSERT_EQ(Form(doc)->Text().left(4), QString::fromUtf8("caf\xC3\xA9"));
  Type(doc, " ");
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->Save());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(ReadBytes(path), kBom + QByteArray(" caf\xC3\xA9\r\nsecond\r\n"));

  // Save writes also when nothing changed, here over a file deleted meanwhile, and reading back
  // gives the same text.
  const QString text = Form(doc)->Text();
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(ReadBytes(path), kBom + QByteArray(" caf\xC3\xA9\r\nsecond\r\n"));
  Form(doc)->LoadFromFile(path);
  EXPECT_EQ(Form(doc)->Text().remove('\r'), QString(text).remove('\r'));
}

// A full disk (a file-size limit here) cuts the write short: the file on disk stays as it was,
// below and above the 16 KiB a buffered writer holds back, and the document stays modified.
TEST_F(EditorDocs, AShortWriteKeepsTheFileAndTheDocumentModified) {
  for (const int size : {9000, 40000}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const QString path = Write(dir.File("a.js"), "a\r\n");
    TCodeEditorModule *doc = Docs().OpenFile(path);
    Type(doc, QString(size, QLatin1Char('b')));
    {
      Mavorin::Test::FileSizeLimit limit(4096);
      EXPECT_THROW(doc->Save(), EFileError);
    }
    EXPECT_EQ(ReadBytes(path), "a\r\n");
    EXPECT_EQ(Mavorin::Test::HiddenFilesBelow(dir.Path()), QStringList());
    EXPECT_TRUE(doc->IsModified());
    messages.Answers = {mrNo};
    EXPECT_TRUE(doc->ClosePanel());
  }
}

TEST_F(EditorDocs, AFailedWriteKeepsTheDocumentModifiedAndIsReported) {
  TempDir dir;
  TCodeEditorModule *doc = Docs().OpenFile(Write(dir.File("a.js"), "a\r\n"));
  Type(doc, "b");
  // A path below a plain file cannot be written.
  WriteBytes(dir.File("blocker"), "file");
  Form(doc)->FilePath = dir.File("blocker/a.js");
  EXPECT_THROW(doc->Save(), EFileError);
  EXPECT_TRUE(doc->IsModified());

  // Through the Save command: the error dialog, the document still modified and savable.
  InstallAppCommands();
  ASSERT_EQ(Docs().CurrentEditor(), doc);
  ASSERT_TRUE(host.Run("SaveAction"));
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(host.Enabled("SaveAction"));

  // A failed Save as keeps the old path as well.
  dialogs.saveAnswers << dir.File("blocker/b.js");
  EXPECT_THROW(doc->SaveAs(), EFileError);
  EXPECT_EQ(Form(doc)->FilePath, dir.File("blocker/a.js"));
  EXPECT_EQ(doc->Caption(), "a.js");

  // Closing its tab and answering Yes: the write fails, the tab stays.
  messages.Shown.clear();
  messages.Answers = {mrYes};
  CloseTab(doc->DockPanel());
  ASSERT_EQ(Docs().EditorsList().size(), 1u);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[1].Type, TMsgDlgType::mtError);
}

TEST_F(EditorDocs, SavingAnUntitledDocumentAsksForTheFile) {
  TempDir dir;
  TCodeEditorModule *doc = Docs().CreateNewJsEditor();
  Type(doc, "let a = 1;");
  EXPECT_FALSE(doc->Save()) << "cancelled dialog";
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(dialogs.proposals, QStringList{"New JS file 1"});
  EXPECT_EQ(dialogs.saveFilters, QStringList{"Javascript files (*.js)"});

  dialogs.saveAnswers << dir.File("first.js");
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(dialogs.acceptLabels, (QStringList{"Save to file", "Save to file"}));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Form(doc)->FilePath, dir.File("first.js"));
  EXPECT_EQ(doc->Caption(), "first.js");
  EXPECT_EQ(TabTexts(), QStringList{"first.js"});
  EXPECT_EQ(ReadBytes(dir.File("first.js")), kBom + "let a = 1;\r\n");
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.value(0), dir.File("first.js"));

  // Save as moves the document to the other file.
  dialogs.saveAnswers << dir.File("second.js");
  ASSERT_TRUE(doc->SaveAs());
  EXPECT_EQ(Form(doc)->FilePath, dir.File("second.js"));
  EXPECT_EQ(TabTexts(), QStringList{"second.js"});
  EXPECT_TRUE(QFileInfo::exists(dir.File("second.js")));
  EXPECT_FALSE(doc->SaveAs()) << "cancelled";
  EXPECT_EQ(Form(doc)->FilePath, dir.File("second.js"));

  // Save all: a cancelled dialog skips that document, the next is still saved.
  TCodeEditorModule *untitled = Docs().CreateNewCssEditor();
  Type(untitled, "a{}");
  TCodeEditorModule *opened = Docs().OpenFile(Write(dir.File("c.txt"), "c"));
  Type(opened, "x");
  Docs().SaveAll();
  EXPECT_TRUE(untitled->IsModified());
  EXPECT_FALSE(opened->IsModified());
  EXPECT_EQ(ReadBytes(dir.File("c.txt")), kBom + "xc\r\n");
}

// A byte-order mark before "#!" and a CR after the interpreter's name break a shell script.
TEST_F(EditorDocs, ShellScriptsAreWrittenWithoutMarkAndWithLfOtherScriptsKeepBoth) {
  TempDir dir;
  struct Row {
    const char *name;
    QByteArray read, written;
  } rows[] = {
      {"run.sh", kBom + "#!/bin/sh\r\necho hi\r\n", "# x\n#!/bin/sh\necho hi\n"},
      {"RUN.SH", "#!/bin/sh\necho hi", "# x\n#!/bin/sh\necho hi\n"},
      {"run.bat", "@echo off\necho hi\n", kBom + "# x\r\n@echo off\r\necho hi\r\n"},
      {"run.cmd", kBom + "@echo off\r\n", kBom + "# x\r\n@echo off\r\n"},
      {"notes.txt", "a\n", kBom + "# x\r\na\r\n"},
  };
  for (const Row &row : rows) {
    const QString path = Write(dir.File(row.name), row.read);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    TCodeEditorModule *doc = Docs().OpenFile(path);
    ASSERT_NE(doc, nullptr) << row.name;
    Form(doc)->Editor()->setCursorPosition(0, 0);
    Type(doc, "# x\n");
    ASSERT_TRUE(doc->Save()) << row.name;
    EXPECT_EQ(ReadBytes(path), row.written) << row.name;
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ExeOwner) << row.name << " stays runnable";
  }
  // A new shell file saved for the first time.
  TCodeEditorModule *fresh = Docs().CreateNewShellEditor();
  Type(fresh, "#!/bin/sh\r\nexit 0");
  dialogs.saveAnswers << dir.File("new.sh");
  ASSERT_TRUE(fresh->Save());
  EXPECT_EQ(ReadBytes(dir.File("new.sh")), QByteArray("#!/bin/sh\nexit 0\n"));
}

// ---- closing --------------------------------------------------------------------------------

TEST_F(EditorDocs, ClosingAModifiedTabAsksFirst) {
  TempDir dir;
  TCodeEditorModule *doc = Docs().CreateNewHtmlEditor();
  Type(doc, "<p>");
  messages.Answers = {mrCancel};
  CloseTab(doc->DockPanel());
  ASSERT_EQ(Docs().EditorsList().size(), 1u);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "The file is modified. Do you want to save the changes?");
  EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);

  // Yes without a path and the save dialog cancelled: still open.
  messages.Answers = {mrYes};
  CloseTab(doc->DockPanel());
  ASSERT_EQ(Docs().EditorsList().size(), 1u);

  // Yes and a file chosen: written, closed.
  messages.Answers = {mrYes};
  dialogs.saveAnswers << dir.File("page.html");
  CloseTab(doc->DockPanel());
  EXPECT_TRUE(Docs().EditorsList().empty());
  EXPECT_EQ(host.site.count(), 0);
  EXPECT_EQ(ReadBytes(dir.File("page.html")), kBom + "<p>\r\n");

  // No closes without writing; a clean document closes without a question.
  const QString path = Write(dir.File("keep.js"), "old");
  TCodeEditorModule *edited = Docs().OpenFile(path);
  Type(edited, "new ");
  TCodeEditorModule *clean = Docs().CreateNewTxtEditor();
  messages.Shown.clear();
  messages.Answers = {mrNo};
  CloseTab(edited->DockPanel());
  CloseTab(clean->DockPanel());
  EXPECT_EQ(messages.Shown.size(), 1);
  EXPECT_TRUE(Docs().EditorsList().empty());
  EXPECT_EQ(ReadBytes(path), "old");
}

// "The file is modified" names no file: the document asked about is the one in front while it
// asks, whichever tab was in front before (Close others, the close button of a tab behind); once
// Close others has closed the others, the kept document is in front again.
TEST_F(EditorDocs, TheQuestionOfADocumentComesWithItsTabInFront) {
  InstallAppCommands();
  const struct {
    const char *Name;
    bool CloseOthers; // else the close button of the tab of the second document
    QList<int> Answers;
    int Left;
  } rows[] = {
      {"close others, No to each", true, {mrNo, mrNo}, 1},
      {"close others, Cancel at the first", true, {mrCancel}, 3},
      {"the close button of a tab behind", false, {mrNo}, 2},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    TCodeEditorModule *kept = Docs().CreateNewJsEditor();
    TCodeEditorModule *css = Docs().CreateNewCssEditor();
    TCodeEditorModule *txt = Docs().CreateNewTxtEditor();
    Type(css, "a");
    Type(txt, "b");
    QWidget *const keptPanel = kept->DockPanel();
    const QList<QWidget *> asked = row.CloseOthers
                                       ? QList<QWidget *>{txt->DockPanel(), css->DockPanel()}
                                       : QList<QWidget *>{css->DockPanel()};
    host.site.setCurrentWidget(keptPanel);
    QList<QWidget *> fronts;
    messages.Shown.clear();
    messages.OnShow = [&] { fronts << host.site.currentWidget(); };
    messages.Answers = row.Answers;
    if (row.CloseOthers)
      ASSERT_TRUE(host.Run("CloseOthersAction"));
    else
      CloseTab(css->DockPanel());
    messages.OnShow = nullptr;
    for (const auto &shown : messages.Shown)
      EXPECT_EQ(shown.Text, "The file is modified. Do you want to save the changes?");
    EXPECT_EQ(fronts, asked.mid(0, row.Answers.size()));
    EXPECT_EQ(Docs().EditorsList().size(), size_t(row.Left));
    if (row.Left == 1) {
      EXPECT_EQ(host.site.currentWidget(), keptPanel);
    }
    messages.Answers = {mrNoToAll};
    ASSERT_TRUE(Docs().CloseAll());
  }
}

// Two documents of one name (two notes.txt of two folders): Close all names each with its folder;
// a document whose name no other has is named as ever.
TEST_F(EditorDocs, CloseAllTellsTwoFilesOfOneNameApartByTheirFolders) {
  TempDir dir;
  const QString one = Write(dir.File("one/notes.txt"), "1"),
                two = Write(dir.File("two/notes.txt"), "2"),
                other = Write(dir.File("two/other.txt"), "3");
  for (const QString &path : {one, two, other})
    Type(Docs().OpenFile(path), "x");
  messages.Answers = {mrNo, mrNo, mrNo};
  ASSERT_TRUE(Docs().CloseAll());
  const QString question = "%1 is modified. Do you want to save the changes?";
  EXPECT_EQ(
      Texts(),
      (QStringList{question.arg("other.txt"),
                   question.arg("notes.txt (" + QDir::toNativeSeparators(dir.File("two")) + ")"),
                   question.arg("notes.txt (" + QDir::toNativeSeparators(dir.File("one")) + ")")}));
}

TEST_F(EditorDocs, CloseAllAsksFromTheLastDocumentWithScriptedAnswers) {
  TempDir dir;
  const QString question = "%1 is modified. Do you want to save the changes?";
  {
    SCOPED_TRACE("one document: no No to all");
    Type(Docs().CreateNewJsEditor(), "a");
    messages.Answers = {mrNo};
    EXPECT_TRUE(Docs().CloseAll());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Text, question.arg("New JS file 1"));
    EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
    EXPECT_TRUE(Docs().EditorsList().empty());
  }
  {
    SCOPED_TRACE("several: No to all closes the rest unasked");
    messages.Shown.clear();
    for (int i = 0; i < 3; ++i)
      Type(Docs().CreateNewCssEditor(), "b");
    Docs().CreateNewTxtEditor(); // clean: closes without a question
    messages.Answers = {mrNoToAll};
    EXPECT_TRUE(Docs().CloseAll());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Text, question.arg("New CSS file 3"));
    EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel | mbNoToAll);
    EXPECT_TRUE(Docs().EditorsList().empty());
    EXPECT_EQ(host.site.count(), 0);
  }
  {
    SCOPED_TRACE("Cancel stops the walk");
    messages.Shown.clear();
    Type(Docs().CreateNewXmlEditor(), "c");
    Type(Docs().CreateNewXmlEditor(), "d");
    messages.Answers = {mrCancel};
    EXPECT_FALSE(Docs().CloseAll());
    EXPECT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(Captions(), (QStringList{"New XML file 1", "New XML file 2"}));
  }
  {
    SCOPED_TRACE("Yes without a path and the save dialog cancelled stops before anything closed");
    messages.Shown.clear();
    messages.Answers = {mrNo, mrYes};
    EXPECT_FALSE(Docs().CloseAll());
    EXPECT_EQ(messages.Shown.size(), 2);
    EXPECT_EQ(Captions(), (QStringList{"New XML file 1", "New XML file 2"}));
    for (const auto &document : Docs().EditorsList())
      EXPECT_TRUE(document->IsModified()) << "the one answered No keeps its text too";
  }
  {
    SCOPED_TRACE("Yes with a path writes and closes");
    messages.Shown.clear();
    while (!Docs().EditorsList().empty())
      Docs().EditorsList().back()->CloseDocument(); // closes without a question
    ASSERT_TRUE(Docs().CloseAll());
    EXPECT_TRUE(messages.Shown.isEmpty());
    const QString path = Write(dir.File("a.json"), "{}");
    Type(Docs().OpenFile(path), " ");
    messages.Answers = {mrYes};
    EXPECT_TRUE(Docs().CloseAll());
    EXPECT_EQ(ReadBytes(path), kBom + " {}\r\n");
    EXPECT_TRUE(Docs().EditorsList().empty());
  }
}

// ---- files changed outside ------------------------------------------------------------------

namespace {

// A script opened and typed into, with the file as it was read and the text the editor holds.
const QByteArray kRead = "start();\r\n";
const QByteArray kTyped = kBom + "typed();start();\r\n";
const QByteArray kAppended = "start();\r\nfunction later() {}\r\n";

void AppendOutside(const QString &path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("function later() {}\r\n");
}

} // namespace

// Before a document writes its file it compares the file with what it last read or wrote there
// (identity and bytes): a file changed outside is written over only when the user says Yes, No
// reads it back, Cancel leaves the file and the text as they are. A file deleted outside is
// written again, one only touched or untouched is written without a question.
TEST_F(EditorDocs, SavingOverAFileChangedOutsideAsksFirst) {
  const struct {
    const char *what;
    std::function<void(const QString &)> change;
    bool asks;
  } changes[] = {
      {"appended outside", AppendOutside, true},
      {"replaced outside by another file",
       [](const QString &path) {
         QFile::remove(path);
         WriteBytes(path, "other();\r\n");
       },
       true},
      // The same size and the old modification time put back: the change time and the bytes
      // still tell.
      {"rewritten in place with its time put back",
       [](const QString &path) {
         QFile file(path);
         const QDateTime modified = QFileInfo(path).lastModified();
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.write("stop();!\r\n");
         ASSERT_TRUE(file.flush());
         file.setFileTime(modified, QFileDevice::FileModificationTime);
       },
       true},
      {"touched with the same bytes",
       [](const QString &path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                          QFileDevice::FileModificationTime);
       },
       false},
      {"deleted outside", [](const QString &path) { QFile::remove(path); }, false},
      {"unchanged", [](const QString &) {}, false},
  };
  for (const auto &change : changes) {
    for (const int answer : {mrYes, mrNo, mrCancel}) {
      SCOPED_TRACE(std::string(change.what) + ", answer " + std::to_string(answer));
      TempDir dir;
      const QString path = Write(dir.File("app.js"), kRead);
      TCodeEditorModule *doc = Docs().OpenFile(path);
      Form(doc)->Editor()->setCursorPosition(0, 0);
      Type(doc, "typed();");
      change.change(path);
      const QByteArray outside = QFileInfo::exists(path) ? ReadBytes(path) : QByteArray();
      messages.Shown.clear();
      messages.Answers = {answer};

      const bool saved = doc->Save();
      if (!change.asks) {
        EXPECT_TRUE(messages.Shown.isEmpty());
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadBytes(path), kTyped);
        EXPECT_FALSE(doc->IsModified());
      } else {
        ASSERT_EQ(messages.Shown.size(), 1);
        EXPECT_TRUE(messages.Shown[0].Text.startsWith(
            path + " has been changed outside the program since it was last opened or saved"))
            << messages.Shown[0].Text.toStdString();
        EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);
        EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
        EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
        EXPECT_EQ(saved, answer == mrYes);
        EXPECT_EQ(ReadBytes(path), answer == mrYes ? kTyped : outside);
        EXPECT_EQ(Form(doc)->Text().toUtf8(), answer == mrNo ? outside : kTyped.mid(3));
        EXPECT_EQ(doc->IsModified(), answer == mrCancel);
      }
      // What was written or read back is what the next save compares with.
      messages.Shown.clear();
      Type(doc, "again();");
      EXPECT_EQ(doc->Save(), !change.asks || answer != mrCancel);
      EXPECT_EQ(messages.Shown.size(), change.asks && answer == mrCancel ? 1 : 0);
      messages.Answers = {mrNo};
      ASSERT_TRUE(doc->ClosePanel());
    }
  }
}

// Every road that writes a document goes through the same question: Yes writes (a closing
// document then closes), No reads the file back and keeps the document open, Cancel keeps the
// document open and modified and the file as it was changed.
TEST_F(EditorDocs, EveryWriteOfADocumentAsksAboutAFileChangedOutside) {
  InstallAppCommands();
  const struct {
    const char *what;
    bool compiled; // a compiled-file document saved by its view
    bool closes;   // the road closes the document after writing
    std::function<void(TCodeEditorModule *, const QString &path)> run;
  } roads[] = {
      {"Save command", false, false,
       [this](TCodeEditorModule *, const QString &) { ASSERT_TRUE(host.Run("SaveAction")); }},
      {"Save all command", false, false,
       [this](TCodeEditorModule *, const QString &) { ASSERT_TRUE(host.Run("SaveAllAction")); }},
      {"Save as to its own file", false, false,
       [this](TCodeEditorModule *doc, const QString &path) {
         dialogs.saveAnswers << path;
         doc->SaveAs();
       }},
      {"closing its tab", false, true,
       [this](TCodeEditorModule *doc, const QString &) {
         messages.Answers.prepend(mrYes);
         CloseTab(doc->DockPanel());
       }},
      {"Close all", false, true,
       [this](TCodeEditorModule *, const QString &) {
         messages.Answers.prepend(mrYes);
         Docs().CloseAll();
       }},
      {"the view's own Save", true, false,
       [](TCodeEditorModule *doc, const QString &) {
         doc->CodeEditorForm()->Action("SaveAction")->trigger();
       }},
  };
  for (const auto &road : roads) {
    for (const int answer : {mrYes, mrNo, mrCancel}) {
      SCOPED_TRACE(std::string(road.what) + ", answer " + std::to_string(answer));
      TempDir dir;
      const QString path = Write(dir.File("www/app/scripts/app.js"), kRead);
      TCodeEditorModule *doc =
          road.compiled ? Docs().OpenAppJsFile(path, 1, 1) : Docs().OpenFile(path);
      Form(doc)->Editor()->setCursorPosition(0, 0);
      Type(doc, "typed();");
      AppendOutside(path);
      messages.Shown.clear();
      messages.Answers = {answer};

      road.run(doc, path);
      ASSERT_FALSE(messages.Shown.isEmpty());
      EXPECT_TRUE(messages.Shown.last().Text.startsWith(path + " has been changed outside"))
          << messages.Shown.last().Text.toStdString();
      EXPECT_EQ(ReadBytes(path), answer == mrYes ? kTyped : kAppended);
      const bool open = !(road.closes && answer == mrYes);
      ASSERT_EQ(Docs().EditorsList().size(), open ? 1u : 0u);
      if (!open)
        continue;
      EXPECT_EQ(Form(doc)->FilePath, path);
      EXPECT_EQ(Form(doc)->Text().toUtf8(), answer == mrNo ? kAppended : kTyped.mid(3));
      EXPECT_EQ(doc->IsModified(), answer == mrCancel);
      messages.Answers = {mrNo};
      if (road.compiled)
        doc->CloseDocument();
      else
        ASSERT_TRUE(doc->ClosePanel());
      ASSERT_TRUE(Docs().EditorsList().empty());
    }
  }
}

// ---- compiled app files ---------------------------------------------------------------------

TEST_F(EditorDocs, CompiledFilesCloseWithTheirAppAndNeverWithCloseAll) {
  TempDir dir;
  InstallAppCommands();
  TAppModule *app = AppsModule().CreateApp(360, 640);
  dialogs.saveAnswers << dir.File("Shop/Shop.mvr");
  QDir().mkpath(dir.File("Shop"));
  ASSERT_TRUE(app->Save());
  EXPECT_FALSE(host.Enabled("OpenAppJsFileAction")) << "not compiled yet";
  const QString out = app->GetOutputDir();
  const QString js = Write(TProgramPaths::GetAppJSFilePath(out), "var app;\r\nvar b;\r\n");
  const QString fixed = Write(TProgramPaths::GetAppFixedCSSFilePath(out), ".a{}\r\n");
  const QString shared = Write(TProgramPaths::GetAppSharedCSSFilePath(out), ".s{}\r\n");
  EXPECT_FALSE(host.Enabled("OpenAppJsFileAction")) << "the rules do not ask the disk again";
  TAppOutputFiles::Refresh(); // as the end of a compile does
  EXPECT_TRUE(host.Enabled("OpenAppJsFileAction"));
  EXPECT_TRUE(host.Enabled("OpenAppFixedFCssFileAction"));
  EXPECT_TRUE(host.Enabled("OpenAppSharedCssStyleAction"));
  EXPECT_FALSE(host.Enabled("OpenAppScaledFCssFileAction"));

  // The user's own document on app.js, opened first from the Open command.
  TCodeEditorModule *own = Docs().OpenFile(js);
  Type(own, "// mine\r\n");
  AppsModule().SetCurrentApp(app);

  ASSERT_TRUE(host.Run("OpenAppFixedFCssFileAction"));
  ASSERT_TRUE(host.Run("OpenAppSharedCssStyleAction"));
  ASSERT_EQ(Docs().EditorsList().size(), 3u);
  TCodeEditorModule *fixedDoc = Docs().EditorsList()[1].get();
  EXPECT_EQ(fixedDoc->Caption(), "Compiled app fixed.css");
  EXPECT_FALSE(Form(fixedDoc)->IsFileEditor);
  EXPECT_TRUE(Form(fixedDoc)->IsAppFileEditor);
  EXPECT_EQ(Form(fixedDoc)->EditorKind(), TEditorKind::ekCss);
  QTabWidget *appSite = app->DockForm()->AppDockSite();
  EXPECT_GE(appSite->indexOf(fixedDoc->DockPanel()), 0) << "docked in the app's own dock host";
  EXPECT_LT(host.site.indexOf(fixedDoc->DockPanel()), 0);
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.count(fixed), 0);
  // Entering it leaves the app current.
  appSite->setCurrentWidget(fixedDoc->DockPanel());
  EXPECT_EQ(AppsModule().CurrentApp(), app);
  EXPECT_EQ(Docs().OpenAppCssFile(fixed), fixedDoc) << "shown, not opened twice";
  Type(fixedDoc, "/* x */");

  // app.js is already open (the user's document): shown, with the caret moved.
  EXPECT_EQ(Docs().OpenAppJsFile(js, 2, 3), own);
  int line = 0, column = 0;
  Form(own)->Editor()->getCursorPosition(&line, &column);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 2);

  // Close all leaves the compiled-file documents alone.
  messages.Answers = {mrNo};
  AppsModule().SetCurrentApp(app);
  Type(own, " ");
  ASSERT_TRUE(Docs().CloseAll());
  EXPECT_EQ(messages.Shown.size(), 1) << Texts().join('\n').toStdString();
  EXPECT_EQ(Captions(), (QStringList{"Compiled app fixed.css", "Compiled app shared.css"}));

  // The user's document on a compiled file stays when the app closes; the compiled-file
  // documents go without a question, modified or not.
  own = Docs().OpenFile(js);
  Type(own, "// mine\r\n");
  messages.Shown.clear();
  ASSERT_TRUE(app->Close());
  EXPECT_TRUE(messages.Shown.isEmpty()) << Texts().join('\n').toStdString();
  ASSERT_EQ(Captions(), QStringList{"app.js"});
  EXPECT_TRUE(own->IsModified());
  EXPECT_EQ(ReadBytes(fixed), ".a{}\r\n");
}

TEST_F(EditorDocs, OpenAppJsFileMakesACompiledDocument) {
  TempDir dir;
  const QString js = Write(dir.File("compiled/www/app/scripts/app.js"), "a;\r\nb;\r\nc;\r\n");
  TCodeEditorModule *doc = Docs().OpenAppJsFile(js, 3, 2);
  EXPECT_EQ(doc->Caption(), "Compiled app.js");
  EXPECT_EQ(Form(doc)->EditorKind(), TEditorKind::ekJs);
  EXPECT_TRUE(Form(doc)->IsAppFileEditor);
  int line = 0, column = 0;
  Form(doc)->Editor()->getCursorPosition(&line, &column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(Docs().CurrentEditor(), nullptr) << "a compiled-file document is never current";
  EXPECT_THROW(Docs().OpenAppJsFile(dir.File("none.js"), 0, 0), EFileError);
  EXPECT_EQ(Docs().EditorsList().size(), 1u);
}

// ---- current editor and the main window's commands ----------------------------------------

TEST_F(EditorDocs, TheActiveTabDecidesTheCurrentEditorAndTheCommands) {
  InstallAppCommands();
  EXPECT_FALSE(host.Enabled("SaveAction"));
  EXPECT_FALSE(host.Enabled("CloseAction"));
  EXPECT_FALSE(host.Enabled("CloseAllAction"));

  TCodeEditorModule *js = Docs().CreateNewJsEditor();
  EXPECT_EQ(Docs().CurrentEditor(), js);
  EXPECT_TRUE(host.Enabled("SaveAction")) << "untitled";
  EXPECT_TRUE(host.Enabled("SaveAsAction"));
  EXPECT_FALSE(host.Enabled("CloseOthersAction"));

  TAppModule *app = AppsModule().CreateApp(360, 640);
  EXPECT_EQ(Docs().CurrentEditor(), nullptr) << "an app's tab is active";
  EXPECT_EQ(AppsModule().CurrentApp(), app);

  TCodeEditorModule *css = Docs().CreateNewCssEditor();
  EXPECT_EQ(Docs().CurrentEditor(), css);
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
  host.site.setCurrentWidget(js->DockPanel());
  EXPECT_EQ(Docs().CurrentEditor(), js);
  EXPECT_TRUE(host.Enabled("CloseOthersAction"));

  // A program panel entered: nothing is current.
  QWidget program;
  host.site.addTab(&program, "Welcome");
  host.site.setCurrentWidget(&program);
  EXPECT_EQ(Docs().CurrentEditor(), nullptr);
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
  EXPECT_FALSE(host.Enabled("SaveAction"));
  host.site.removeTab(host.site.indexOf(&program));

  // F1 in a document opens its help page.
  Form(js)->OnHelpKey();
  EXPECT_EQ(help.Topics, QStringList{"file-editor.html"});

  // Close others keeps the current document (and the app); Close closes it.
  host.site.setCurrentWidget(js->DockPanel());
  Type(css, "x");
  messages.Answers = {mrNo};
  ASSERT_TRUE(host.Run("CloseOthersAction"));
  EXPECT_EQ(Captions(), QStringList{"New JS file 1"});
  EXPECT_EQ(AppsModule().AppsList().size(), 1u);
  ASSERT_EQ(Docs().CurrentEditor(), js);
  ASSERT_TRUE(host.Run("CloseAction"));
  EXPECT_TRUE(Docs().EditorsList().empty());
  EXPECT_EQ(Docs().CurrentEditor(), nullptr);
  EXPECT_EQ(AppsModule().CurrentApp(), app) << "the app's tab is active again";

  // Close all: the apps first, then the documents.
  Type(Docs().CreateNewTxtEditor(), "t");
  messages.Shown.clear();
  messages.Answers = {mrNo};
  ASSERT_TRUE(host.Run("CloseAllAction"));
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_TRUE(Docs().EditorsList().empty());
  EXPECT_EQ(messages.Shown.size(), 1);

  // The window's close query asks the documents too; Cancel refuses.
  Type(Docs().CreateNewTxtEditor(), "t");
  messages.Answers = {mrCancel};
  EXPECT_FALSE(host.CanClose());
  messages.Answers = {mrNo};
  EXPECT_TRUE(host.CanClose());
}

// ---- every kind of document ------------------------------------------------------------------

TEST_F(EditorDocs, SaveAllAndCloseAllOverAnAppAndTwoEditorDocuments) {
  InstallAppCommands();
  TempDir dir;
  QDir().mkpath(dir.File("apps"));
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->SetIsModified(true);
  TCodeEditorModule *untitled = Docs().CreateNewJsEditor();
  Type(untitled, "var a;");
  const QString cssPath = Write(dir.File("style.css"), kBom + ".a{}\r\n");
  TCodeEditorModule *opened = Docs().OpenFile(cssPath);
  Type(opened, "/* b */");
  ASSERT_EQ(OpenDocuments(), (std::vector<IDocument *>{app, untitled, opened}));
  EXPECT_EQ(OpenDocuments()[0]->DocumentCaption(), "New App 1");
  EXPECT_EQ(CurrentDocument(), opened);
  EXPECT_EQ(CurrentDocument()->DocumentFilePath(), cssPath);

  // Save all: the app, then the documents in order; the two without a file ask for one.
  dialogs.saveAnswers << dir.File("apps/Shop.mvr") << dir.File("a.js");
  ASSERT_TRUE(host.Run("SaveAllAction"));
  EXPECT_EQ(dialogs.acceptLabels, (QStringList{"Save app", "Save to file"}));
  EXPECT_TRUE(QFileInfo::exists(dir.File("apps/Shop/Shop.mvr")));
  EXPECT_EQ(ReadBytes(dir.File("a.js")), kBom + "var a;\r\n");
  EXPECT_EQ(ReadBytes(cssPath), kBom + "/* b */.a{}\r\n");
  for (IDocument *document : OpenDocuments())
    EXPECT_FALSE(document->DocumentIsModified()) << document->DocumentCaption().toStdString();
  EXPECT_FALSE(host.Enabled("SaveAction"));

  // The main window's close: Cancel on the app keeps everything and asks no document.
  app->SetIsModified(true);
  Type(untitled, "x");
  Type(opened, "y");
  messages.Shown.clear();
  messages.Answers = {mrCancel};
  EXPECT_FALSE(host.CanClose());
  EXPECT_EQ(Texts(), QStringList{"New App 1 is modified. Do you want to save the changes?"});
  EXPECT_EQ(OpenDocuments().size(), 3u);

  // Close all: Yes saves the app; the documents are asked from the last, and No to all closes
  // the other one unasked and unsaved.
  messages.Shown.clear();
  messages.Answers = {mrYes, mrNoToAll};
  ASSERT_TRUE(host.Run("CloseAllAction"));
  EXPECT_EQ(Texts(), (QStringList{"New App 1 is modified. Do you want to save the changes?",
                                  "style.css is modified. Do you want to save the changes?"}));
  EXPECT_EQ(messages.Shown[0].Buttons & mbNoToAll, 0) << "one app";
  EXPECT_NE(messages.Shown[1].Buttons & mbNoToAll, 0) << "two documents";
  EXPECT_TRUE(OpenDocuments().empty());
  EXPECT_EQ(ReadBytes(dir.File("a.js")), kBom + "var a;\r\n");
  EXPECT_EQ(ReadBytes(cssPath), kBom + "/* b */.a{}\r\n");
  EXPECT_FALSE(host.Enabled("CloseAllAction"));
  TAppModule *reopened = AppsModule().OpenApp(dir.File("apps/Shop/Shop.mvr"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->DocumentIsModified()) << "the saved app opens as it was saved";
}

TEST_F(EditorDocs, OpenCommandRecentsAndHandedOverPaths) {
  TempDir dir;
  InstallAppCommands();
  EXPECT_FALSE(host.Enabled("RecentFilesAction"));
  const QString js = Write(dir.File("one.js"), "1");
  const QString txt = Write(dir.File("two.txt"), "2");
  dialogs.openManyAnswers << QStringList{js, txt};
  ASSERT_TRUE(host.Run("OpenAction"));
  EXPECT_EQ(Captions(), (QStringList{"one.js", "two.txt"}));
  ASSERT_EQ(dialogs.openFilters.size(), 1);
  const QString filter = dialogs.openFilters[0];
  EXPECT_TRUE(filter.startsWith("App files (*.mvr)")) << filter.toStdString();
  for (const char *pattern : {"*.js", "*.css", "*.htm", "*.json", "*.php", "*.xslt", "*.txt",
                              "*.cmd", "*.sh"})
    EXPECT_TRUE(filter.contains(pattern)) << pattern;

  // The Recents submenu lists the existing files; a missing one is left out.
  ProgramConfig().RecentFiles.FavoriteOpenedFiles = {dir.File("gone.js")};
  UpdateRecentFilesToolbarItems();
  QStringList items;
  for (QAction *item : host.recents.actions())
    items << (item->isSeparator() ? QString("-") : item->text());
  EXPECT_EQ(items, (QStringList{txt, js, "-"}));
  EXPECT_TRUE(host.Enabled("RecentFilesAction"));
  // The command opens the first favourite: missing here.
  ASSERT_TRUE(host.Run("RecentFilesAction"));
  EXPECT_EQ(Texts(), QStringList{QString("Missing \"%1\"").arg(dir.File("gone.js"))});
  // A folder or a pipe where a recent file was is named as the open names it, not as missing.
  for (const auto &k : Mavorin::Test::kFolderAndPipe) {
    SCOPED_TRACE(k.Kind);
    const QString path = dir.File(k.Pipe ? "pipe.js" : "folder.js");
    ASSERT_TRUE(Mavorin::Test::MakeNonFile(k, path));
    ProgramConfig().RecentFiles.FavoriteOpenedFiles = {path};
    messages.Shown.clear();
    ASSERT_TRUE(host.Run("RecentFilesAction"));
    EXPECT_EQ(Texts(), QStringList{"Cannot open file \"" + path + "\". " + k.Reason});
    EXPECT_EQ(Captions(), (QStringList{"one.js", "two.txt"}));
  }
  ProgramConfig().RecentFiles.FavoriteOpenedFiles.clear();
  // A recent item opens (shows) its file.
  ASSERT_TRUE(Docs().CloseAll());
  host.recents.actions().first()->trigger();
  EXPECT_EQ(Captions(), QStringList{"two.txt"});

  // Project files by their extension in any letter case go to the apps.
  messages.Shown.clear();
  OpenAppOrFile({dir.File("Missing.MVR")});
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_TRUE(messages.Shown[0].Text.contains("Missing.MVR"));
  EXPECT_EQ(Docs().EditorsList().size(), 1u);

  // A second start hands over paths: handled files open, others are ignored.
  const QString css = Write(dir.File("three.css"), "3");
  const QString log = Write(dir.File("four.log"), "4");
  ASSERT_TRUE(host.openPathsHandler);
  host.openPathsHandler({css, log});
  EXPECT_EQ(Captions(), (QStringList{"two.txt", "three.css"}));
}

TEST_F(EditorDocs, DroppedFilesOpenUpToAHundredHandledOnes) {
  TempDir dir;
  QDir().mkpath(dir.File("folder.js"));
  const QString log = Write(dir.File("server.log"), "x");
  OpenDroppedFiles({dir.File("folder.js"), log, dir.File("missing.css")});
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(messages.Shown[0].Buttons, mbOK);
  EXPECT_EQ(messages.Shown[0].Text,
            "You drop here unsupported files!\n\nWe can handle: .mvr .txt .js .css .htm .html "
            ".json .xml .php .xsd .xsl .xslt .dtd .bat .cmd .sh");
  EXPECT_TRUE(Docs().EditorsList().empty());

  QStringList dropped{log};
  for (int i = 0; i < 150; ++i)
    dropped << Write(dir.File(QString("f%1.txt").arg(i, 3, 10, QChar('0'))), "t");
  messages.Shown.clear();
  OpenDroppedFiles(dropped);
  EXPECT_TRUE(messages.Shown.isEmpty());
  ASSERT_EQ(Docs().EditorsList().size(), 100u);
  EXPECT_EQ(Docs().EditorsList().front()->Caption(), "f000.txt");
  EXPECT_EQ(Docs().EditorsList().back()->Caption(), "f099.txt");
}

TEST_F(EditorDocs, MoreThanTenFilesShowAProgressWindowThatCancelsTheRest) {
  TempDir dir;
  QStringList paths;
  for (int i = 0; i < 11; ++i)
    paths << Write(dir.File(QString("f%1.js").arg(i)), "f");

  // Ten files: no window.
  bool seen = false;
  QTimer::singleShot(0, [&] { seen = OpenFilesProgressForm() != nullptr; });
  OpenAppOrFile(paths.mid(0, 10));
  QCoreApplication::processEvents();
  EXPECT_FALSE(seen);
  EXPECT_EQ(Docs().EditorsList().size(), 10u);
  ASSERT_TRUE(Docs().CloseAll());

  // Eleven: the window shows; Cancel lets the file being opened finish and stops there.
  QString position;
  bool visible = false;
  QTimer::singleShot(0, [&] {
    TOpenFilesProgressForm *form = OpenFilesProgressForm();
    ASSERT_NE(form, nullptr);
    visible = form->isVisible();
    position = form->PositionLabel->text();
    form->CancelButton->click();
  });
  OpenAppOrFile(paths);
  EXPECT_TRUE(visible);
  EXPECT_EQ(position, "f0.js - 0 / 11");
  EXPECT_EQ(Captions(), QStringList{"f0.js"});
  EXPECT_EQ(OpenFilesProgressForm(), nullptr);
}
