#pragma once
// The open documents of every kind (the apps, the file editor documents), for the File commands
// and the main window's close. The kinds are known here only.
#include "designer/documents/document.h"

#include <vector>

namespace Mavorin::Designtime {

// The current app (its options panel while that shows: saving it saves the app with the
// panel's edits), else the current file editor document; nullptr when neither is.
IDocument *CurrentDocument();
// The program panel that is a document of its own (the program options) while it is the current
// tab of the document area; nullptr otherwise.
IDocument *ShowingProgramDocument();
// The apps, then the file editor documents, each kind in opening order. A compiled app file's
// document belongs to its app and is not listed.
std::vector<IDocument *> OpenDocuments();
// The other open documents of the same kind as `document` (an options panel counts as its app),
// in opening order.
std::vector<IDocument *> OtherDocuments(const IDocument *document);

// Save all: every app, then every editor document; one that cannot be written is reported and
// the others are still saved.
void SaveAllDocuments();
// Close all: the apps, then the file editor documents, each kind walked from the last with its
// unsaved-changes questions, every question asked before any document closes; false when one
// stays open (an answer that stops the close leaves them all open).
bool CloseAllDocuments();
// The questions of Close all, closing nothing; with `everyOneMust` (the main window's close) a
// document that cannot close stops the close too.
TCloseAnswers AskToCloseAllDocuments(bool everyOneMust);
// Close others: the other documents of the kind of `keep`, from the last to the first, each
// asked about unsaved changes before any of them closes; a refusal (Cancel, a failed save, a
// busy app) stops the walk and every one stays open.
void CloseOtherDocuments(const IDocument *keep);

} // namespace Mavorin::Designtime
