// The code editor view's text in files and for its host: loading, writing, the text handed on,
// and its own Open and Save commands.
#include "designer/editor/codeeditorform.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/scintillaedit.h"
#include "designer/services/ideservices.h"
#include "idecore/editortext.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QFileInfo>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

void TCodeEditorForm::LoadFromFile(const QString &path) {
  // A file holding a NUL is refused before the text changes.
  const IdeCore::TEditorFileText file = IdeCore::ReadEditorFile(path);
  SetTextSilently(file.Text);
  const QString notice = IdeCore::EncodingNotice(path, file.Encoding);
  if (!notice.isEmpty())
    MainHost().LogInfo(notice);
}

QString TCodeEditorForm::StoredText() const {
  const QString text = Text();
  return ProgramConfig().EditorGeneral.TrimTrailingSpaces ? IdeCore::TrimmedLineEnds(text) : text;
}

void TCodeEditorForm::SaveToFile(const QString &path) {
  if (ProgramConfig().EditorGeneral.TrimTrailingSpaces)
    TrimTrailingSpaces();
  Shared::TextWriteOptions options;
  // A shell runs a script only without a byte-order mark before "#!" and without a CR after
  // each line.
  if (QFileInfo(path).suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0) {
    options.bom = false;
    options.lineEnd = QStringLiteral("\n");
  }
  Shared::WriteTextFile(path, editor_->text(), options);
  // The whole text is in a file now.
  editor_->setModified(false);
  if (OnTextSaved)
    OnTextSaved();
}

void TCodeEditorForm::OpenFile() {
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
    SaveToFile(FilePath);
    UpdateActions();
    return true;
  }
  const QString path = FileDialogs().GetSaveFileName(Tr("Save the editor contents into a file"),
                                                     SaveDialogFileName,
                                                     THighlightersModule::DialogFileTypes(kind_),
                                                     SaveDialogDefaultExt, Tr("Save to file"));
  if (path.isEmpty())
    return false;
  SaveToFile(path);
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  UpdateActions();
  return true;
}

} // namespace Mavorin::Designtime
