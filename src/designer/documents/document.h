#pragma once
// What the File commands and the main window's close ask of an open document (an app, an editor
// document), so that no command has to know which kind of document it holds.
#include <QString>
#include <functional>
#include <vector>

namespace Mavorin::Designtime {

// What the unsaved-changes questions of a close of several documents agreed. Every question is
// asked before any document closes, so that a Cancel at the last one still finds every document
// as it was: Yes saves at once, No and No to all only note that the changes go with the close.
struct TCloseAnswers {
  // An answer stopped the close (Cancel, a save that failed or was cancelled, a busy document
  // that holds changes): nothing closes.
  bool Stopped = false;
  // A document stays open while the others close (one busy without changes).
  bool KeepsSome = false;
  // Closes one document the answers let go, without a question; nothing when it is gone already.
  std::vector<std::function<void()>> Closes;

  // Takes the answers about other documents in after these.
  void Add(TCloseAnswers &&more) {
    Stopped = Stopped || more.Stopped;
    KeepsSome = KeepsSome || more.KeepsSome;
    for (auto &close : more.Closes)
      Closes.push_back(std::move(close));
  }
  // Closes every document the answers let go, in the order they were asked about.
  void CloseAgreed() const {
    for (const auto &close : Closes)
      close();
  }
};

// The answer to one document's question in a close of several.
enum class TSaveAnswer {
  Saved,   // Yes, and the document was saved
  No,      // its changes go with the close
  NoToAll, // its changes and those of every document not asked about yet go with the close
  Stop,    // Cancel, or a save that failed or was cancelled: nothing closes
};
// Asks whether to save the changes of the document `caption` (with the buttons given) and, on
// Yes, saves it with `save` (false, or an error it throws, which is shown: not saved).
TSaveAnswer AskToSaveChanges(const QString &caption, int buttons, const std::function<bool()> &save);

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
