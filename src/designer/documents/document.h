#pragma once
// What the File commands and the main window's close ask of an open document (an app, an editor
// document), so that no command has to know which kind of document it holds.
#include <QString>

namespace Mavorin::Designtime {

class IDocument {
public:
  virtual ~IDocument() = default;

  // The caption of its tab.
  virtual QString DocumentCaption() const = 0;
  // The file it is saved in; empty while it has none.
  virtual QString DocumentFilePath() const = 0;
  virtual bool DocumentIsModified() const = 0;
  // Saves where it is, asking for a file when it has none; false when it was not saved (the
  // dialog was cancelled). A failed write throws.
  virtual bool SaveDocument() = 0;
  // Asks for a new file and saves there (nothing when the dialog is cancelled).
  virtual void SaveDocumentAs() = 0;
  // Asked before it closes on its own: a modified document asks whether to save (and saves on
  // Yes); false keeps it open.
  virtual bool DocumentCloseQuery() = 0;
  // Closes without a question; the document is gone afterwards.
  virtual void CloseDocument() = 0;
};

} // namespace Mavorin::Designtime
