#pragma once
// The code editor's text as the search bar reaches it.
#include "designer/editor/editorsearchbar.h"

#include <memory>

class QsciScintilla;
class QWidget;

namespace Mavorin::Designtime {

// `view` is the widget whose screen rectangle the search bar keeps its dialogs clear of.
std::unique_ptr<ISearchTarget> MakeEditorSearchTarget(QsciScintilla *editor, QWidget *view);

} // namespace Mavorin::Designtime
