/*
 * Wraps a QScintilla editor in a widget that reports user edits through callbacks and loads, saves
 * and opens text files. Every text change not made silently sets IsModified and then calls
 * OnEditorChange inside guarded. SetTextSilently keeps both from happening by blocking the
 * editor's signals and raising silent_. File paths come from FileDialogs, and when IsFileEditor is
 * set, opening or saving under a new path updates FilePath and calls OnFilePathChanged.
 */
#include "designer/codeeditorform.h"

#include "designer/ideservices.h"
#include "shared/textfile.h"
#include "shared/i18n.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TCodeEditorForm::TCodeEditorForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CodeEditorForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  editor_ = new QsciScintilla(this);
  editor_->setObjectName(QStringLiteral("Editor"));
  editor_->setUtf8(true);
  editor_->setFrameStyle(0);
  layout->addWidget(editor_);
  connect(editor_, &QsciScintilla::textChanged, this, [this] {
    // While silent_ is raised a change neither marks the editor modified nor reaches
    // OnEditorChange.
    if (silent_)
      return;
    guarded([this] {
      IsModified = true;
      if (OnEditorChange)
        OnEditorChange();
    });
  });
}

TCodeEditorForm::~TCodeEditorForm() = default;

void TCodeEditorForm::SetEditorKind(TEditorKind kind) { kind_ = kind; }

void TCodeEditorForm::SetTextSilently(const QString &text) {
  // The previous flag is restored rather than cleared, so a silent load nested inside another
  // leaves the outer one silent.
  const bool was = silent_;
  silent_ = true;
  {
    const QSignalBlocker blocker(editor_);
    editor_->setText(text);
    // Emptying the undo buffer makes the loaded text the start of the history, and
    // setModified(false) makes it the editor's unmodified baseline.
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor_->setModified(false);
  }
  silent_ = was;
}

QString TCodeEditorForm::Text() const { return editor_->text(); }

void TCodeEditorForm::LoadFromFile(const QString &path) {
  // The load is silent, so it neither sets IsModified nor calls OnEditorChange; OpenFile calls
  // OnEditorChange itself once the text is in.
  SetTextSilently(Shared::ReadTextFile(path));
}

void TCodeEditorForm::SaveToFile(const QString &path) const {
  Shared::WriteTextFile(path, editor_->text());
}

void TCodeEditorForm::OpenFile() {
  const QString path = FileDialogs().GetOpenFileName(Tr("Load Javascript file into the editor"),
                                                     QString(), QString());
  // A cancelled dialog gives an empty path and leaves text and FilePath as they were.
  if (path.isEmpty())
    return;
  // A file editor takes the opened file as its path and counts as modified; any other editor only
  // loads the text, which is then reported as an edit.
  if (IsFileEditor) {
    IsModified = true;
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  LoadFromFile(path);
  if (OnEditorChange)
    OnEditorChange();
}

bool TCodeEditorForm::Save() {
  // With a known path Save writes without asking. Otherwise the chosen path is written, but only a
  // file editor keeps it, so any other editor asks again on each Save.
  if (!FilePath.isEmpty()) {
    SaveToFile(FilePath);
    IsModified = false;
    return true;
  }
  const QString path = FileDialogs().GetSaveFileName(Tr("Save the editor contents into a file"),
                                                     SaveDialogFileName, QString(),
                                                     SaveDialogDefaultExt);
  // Save returns false only when the save dialog is cancelled.
  if (path.isEmpty())
    return false;
  SaveToFile(path);
  IsModified = false;
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  return true;
}

void TCodeEditorForm::HideDocumentActions() {}

QAction *TCodeEditorForm::Action(const QString &) const { return nullptr; }

void TCodeEditorForm::PrepareJavascriptAutoCompletion(const QStringList &, const QStringList &,
                                                      const QStringList &, const QStringList &,
                                                      const QStringList &, const QStringList &) {}

} // namespace Mavorin::Designtime
