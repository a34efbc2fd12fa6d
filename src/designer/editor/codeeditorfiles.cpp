// The code editor view's text in files and for its host: loading, writing, the text handed on,
// and its own Open and Save commands.
#include "designer/editor/codeeditorform.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/scintillaedit.h"
#include "designer/editor/scintillatext.h"
#include "designer/services/ideservices.h"
#include "idecore/editortext.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFileInfo>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

void TCodeEditorForm::LoadFromFile(const QString &path) {
  // A file holding a NUL is refused before the text changes.
  const IdeCore::TEditorFileText file = IdeCore::ReadEditorFile(path);
  SetTextSilently(file.Text);
  diskPath_ = path;
  diskVersion_ = file.Disk;
  const QString notice = IdeCore::EncodingNotice(path, file.Encoding);
  if (!notice.isEmpty())
    MainHost().LogInfo(notice);
}

QString TCodeEditorForm::StoredText() const {
  // One read of the component's bytes; the trim looks at the line ends and changes the text only
  // where blanks end a line.
  const QByteArrayView bytes = TextBytes(editor_);
  const QString text = QString::fromUtf8(bytes);
  return ProgramConfig().EditorGeneral.TrimTrailingSpaces && IdeCore::HasTrailingBlanks(bytes)
             ? IdeCore::TrimmedLineEnds(text)
             : text;
}

bool TCodeEditorForm::MayWriteOver(const QString &path) {
  if (path != diskPath_ || !diskVersion_.IsKnown() ||
      Shared::ChangeSince(path, diskVersion_) != Shared::TFileChange::Changed)
    return true;
  const int answer =
      Show(mvr::format(Tr("%s has been changed outside the program since it was last opened or "
                          "saved here.\n\n"
                          "Yes: write the editor's text over it (the changes made outside are "
                          "lost).\n"
                          "No: reload the file into the editor (the changes made here are lost).\n"
                          "Cancel: leave the file and the editor as they are."),
                       QDir::toNativeSeparators(path)),
           TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
  if (answer == mrYes)
    return true;
  // A read-only text is not read back either: the file and the text stay as they are.
  if (answer == mrNo && !IsReadOnly()) {
    // Throws when the file cannot be read: the text stays as it was.
    LoadFromFile(path);
    // The text is that file's now; loaded for another path than its own it is an edit of that one.
    if (path == FilePath) {
      if (OnTextSaved)
        OnTextSaved();
    } else if (OnEditorChange) {
      OnEditorChange();
    }
    UpdateActions();
  }
  return false;
}

bool TCodeEditorForm::SaveToFile(const QString &path) {
  if (!MayWriteOver(path))
    return false;
  if (ProgramConfig().EditorGeneral.TrimTrailingSpaces)
    TrimTrailingSpaces();
  Shared::TextWriteOptions options;
  // A shell runs a script only without a byte-order mark before "#!" and without a CR after
  // each line.
  if (QFileInfo(path).suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0) {
    options.bom = false;
    options.lineEnd = QStringLiteral("\n");
  }
  Shared::WriteTextFile(path, editor_->text(), options, &diskVersion_);
  diskPath_ = path;
  // The whole text is in a file now.
  editor_->setModified(false);
  if (OnTextSaved)
    OnTextSaved();
  return true;
}

void TCodeEditorForm::OpenFile() {
  // A read-only text takes no file either.
  if (IsReadOnly())
    return;
  // Loading replaces the text: unsaved changes are offered for saving first.
  if (IsModified()) {
    const int answer = Show(Tr("The file is modified. Do you want to save the changes?"),
                            TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
    if (answer == mrCancel || (answer == mrYes && !Save()))
      return;
  }
  const QString path = FileDialogs().GetOpenFileName(Tr("Load Javascript file into the editor"),
                                                     QString(),
                                                     THighlightersModule::DialogFileTypes(kind_),
                                                     Tr("Load from file"));
  if (path.isEmpty())
    return;
  // A file that cannot be read leaves the text, its file and its state as they were.
  LoadFromFile(path);
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  // The loaded text is in none of the host's files yet: the host takes it as an edit.
  if (OnEditorChange)
    OnEditorChange();
  UpdateActions();
}

bool TCodeEditorForm::Save() {
  if (!FilePath.isEmpty()) {
    const bool written = SaveToFile(FilePath);
    UpdateActions();
    return written;
  }
  const QString path = FileDialogs().GetSaveFileName(Tr("Save the editor contents into a file"),
                                                     SaveDialogFileName,
                                                     THighlightersModule::DialogFileTypes(kind_),
                                                     SaveDialogDefaultExt, Tr("Save to file"));
  if (path.isEmpty() || !SaveToFile(path))
    return false;
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  UpdateActions();
  return true;
}

} // namespace Mavorin::Designtime
