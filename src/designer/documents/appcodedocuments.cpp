/*
 * Keeps the app's open events editors and property editors in two lists of QPointer, so a document
 * destroyed elsewhere drops out of Events() and Properties() by itself. The Show methods reuse an
 * open document for the same object (and property name), or else create one, record it, connect
 * its signals and dock it as a tab. Close picks documents with a predicate and takes them out of
 * the lists, the tab and the widget tree before freeing them later. The CloseOf methods only
 * supply that predicate.
 */
#include "designer/documents/appcodedocuments.h"

#include "designer/documents/appdockhost.h"
#include "designer/documents/appviewdesigner.h"

#include <QTabWidget>

namespace Mavorin::Designtime {

TAppCodeDocuments::TAppCodeDocuments(TAppModule &app, std::function<TAppDockHost *()> dockHost)
    : app_(app), dockHost_(std::move(dockHost)) {}

void TAppCodeDocuments::ShowEvents(TPropertyHost *control, TAppViewDesignerModule *view) {
  if (!control)
    return;
  for (TAppCodeDocument *document : Events())
    if (document->Control() == control) {
      Dock(document);
      document->BringToFront();
      return;
    }
  TAppCodeDocument *document = CreateControlEventsDocument(app_, control);
  // Records the view that was current at opening; CloseOfView uses it to close the document along
  // with that view.
  document->AppViewRef = view;
  events_.append(document);
  Adopt(document);
  Dock(document);
  document->BringToFront();
}

void TAppCodeDocuments::ShowProperty(TPropertyHost *control, const QString &propName,
                                     TEditorKind kind, TAppViewDesignerModule *view) {
  if (!control)
    return;
  for (TAppCodeDocument *document : Properties())
    if (document->Control() == control && document->PropName() == propName) {
      Dock(document);
      document->BringToFront();
      return;
    }
  TAppCodeDocument *document = CreateControlPropsDocument(app_, control, propName, kind);
  document->AppViewRef = view;
  properties_.append(document);
  Adopt(document);
  Dock(document);
  document->BringToFront();
}

namespace {

// Skips pointers that QPointer set to null once their document was destroyed.
QList<TAppCodeDocument *> Alive(const QList<QPointer<TAppCodeDocument>> &documents) {
  QList<TAppCodeDocument *> list;
  for (const auto &document : documents)
    if (document)
      list.append(document);
  return list;
}

} // namespace

QList<TAppCodeDocument *> TAppCodeDocuments::Events() const { return Alive(events_); }

QList<TAppCodeDocument *> TAppCodeDocuments::Properties() const { return Alive(properties_); }

void TAppCodeDocuments::Adopt(TAppCodeDocument *document) {
  connect(document, &TAppCodeDocument::documentEntered, this, [this] { emit documentEntered(); });
  connect(document, &TAppCodeDocument::documentClosed, this,
          [this](TAppCodeDocument *closed) { Closed(closed); });
}

void TAppCodeDocuments::Dock(TAppCodeDocument *document) {
  if (TAppDockHost *host = dockHost_())
    host->DockAsTabbedDoc(document, document->Caption());
}

void TAppCodeDocuments::Closed(TAppCodeDocument *document) {
  events_.removeAll(document);
  properties_.removeAll(document);
  // deleteLater instead of delete, because this runs inside the closing document's own signal, and
  // deleting now would free the sender while its signal runs.
  document->deleteLater();
}

void TAppCodeDocuments::Close(const std::function<bool(const TAppCodeDocument &)> &which) {
  // The picks are gathered first, so the lists are not changed while they are walked.
  QList<TAppCodeDocument *> going;
  for (TAppCodeDocument *document : Events() + Properties())
    if (which(*document))
      going.append(document);
  for (TAppCodeDocument *document : going) {
    events_.removeAll(document);
    properties_.removeAll(document);
    if (TAppDockHost *host = dockHost_()) {
      const int index = host->AppDockSite()->indexOf(document);
      if (index >= 0)
        host->AppDockSite()->removeTab(index);
    }
    // Hiding and unparenting make the document vanish at once, even when no dock host remained to
    // remove its tab.
    document->hide();
    document->setParent(nullptr);
    document->deleteLater();
  }
}

void TAppCodeDocuments::CloseAll() {
  Close([](const TAppCodeDocument &) { return true; });
}

void TAppCodeDocuments::CloseOfView(TAppViewDesignerModule *view) {
  Close([view](const TAppCodeDocument &document) {
    // A document goes with the view in three cases: it was opened while the view was current, it
    // edits the view itself, or its control lies in the view.
    auto *control = dynamic_cast<const TDesignControl *>(document.Control());
    return document.AppViewRef == view || document.Control() == view ||
           (control && view->HoldsControl(control));
  });
}

void TAppCodeDocuments::CloseOfControl(TDesignControl *control) {
  Close([control](const TAppCodeDocument &document) {
    // Walks up from the document's control through its parents, so documents of controls nested
    // inside the removed one close too.
    for (auto *c = dynamic_cast<TDesignControl *>(document.Control()); c; c = c->Parent())
      if (c == control)
        return true;
    return false;
  });
}

void TAppCodeDocuments::ObjectChanged(TPropertyHost *object, const TControlChange &change) {
  // Only renames of design controls count. Only the first matching property editor is flagged.
  if (!change.IsRename() || !dynamic_cast<TDesignControl *>(object))
    return;
  for (TAppCodeDocument *document : Properties())
    if (document->Control() == object) {
      document->CaptionNamesApp = true;
      return;
    }
}

void TAppCodeDocuments::UpdateCaptions() {
  TAppDockHost *host = dockHost_();
  if (!host)
    return;
  // Only docked documents get new tab text; an undocked one shows its caption when it is docked
  // again.
  for (TAppCodeDocument *document : Events() + Properties()) {
    const int index = host->AppDockSite()->indexOf(document);
    if (index >= 0)
      host->AppDockSite()->setTabText(index, document->Caption());
  }
}

} // namespace Mavorin::Designtime
