#include "designer/documents/opendocuments.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/ideservices.h"

#include <QPointer>
#include <QTabWidget>
#include <algorithm>

namespace Mavorin::Designtime {

namespace {

// One kind of document: its open documents (those the File commands close) and its registry's
// Save all and Close all.
struct TDocumentKind {
  std::vector<IDocument *> (*Documents)();
  void (*SaveAll)();
  TCloseAnswers (*AskToCloseAll)(bool everyOneMust);
};

std::vector<IDocument *> Apps() {
  std::vector<IDocument *> documents;
  for (const auto &app : AppsModule().AppsList())
    documents.push_back(app.get());
  return documents;
}

std::vector<IDocument *> FileEditors() {
  std::vector<IDocument *> documents;
  for (const auto &editor : CodeEditorsModule().EditorsList())
    if (editor->CodeEditorForm()->IsFileEditor)
      documents.push_back(editor.get());
  return documents;
}

const TDocumentKind kKinds[] = {
    {&Apps, [] { AppsModule().SaveAll(); },
     [](bool everyOneMust) { return AppsModule().AskToCloseAll(everyOneMust); }},
    {&FileEditors, [] { CodeEditorsModule().SaveAll(); },
     [](bool) { return CodeEditorsModule().AskToCloseAll(); }},
};

bool Contains(const std::vector<IDocument *> &documents, const IDocument *document) {
  return std::find(documents.begin(), documents.end(), document) != documents.end();
}

// The document a showing document panel of the app holds (its options panel, whose save also
// writes its edits), else nullptr.
IDocument *ShowingPanelDocument(const TAppModule &app) {
  const TAppDockHost *host = app.DockForm();
  const QString name = QStringLiteral("AppOptionsDockPanel");
  if (!host || !host->IsDocumentPanelShowing(name))
    return nullptr;
  for (QObject *child : host->DocumentPanelBody(name)->children())
    if (auto *document = dynamic_cast<IDocument *>(child))
      return document;
  return nullptr;
}

} // namespace

IDocument *CurrentDocument() {
  if (TAppModule *app = AppsModule().CurrentApp()) {
    if (IDocument *panel = ShowingPanelDocument(*app))
      return panel;
    return app;
  }
  return CodeEditorsModule().CurrentEditor();
}

IDocument *ShowingProgramDocument() {
  QTabWidget *site = MainHost().DockSite();
  return site ? dynamic_cast<IDocument *>(site->currentWidget()) : nullptr;
}

std::vector<IDocument *> OpenDocuments() {
  std::vector<IDocument *> documents;
  for (const TDocumentKind &kind : kKinds) {
    const std::vector<IDocument *> ofKind = kind.Documents();
    documents.insert(documents.end(), ofKind.begin(), ofKind.end());
  }
  return documents;
}

std::vector<IDocument *> OtherDocuments(const IDocument *document) {
  // The options panel stands for its own app, whichever app is current now (Close others goes on
  // asking about the others while another app may come to the front).
  if (document)
    for (const auto &app : AppsModule().AppsList())
      if (document != app.get() && document == ShowingPanelDocument(*app)) {
        document = app.get();
        break;
      }
  for (const TDocumentKind &kind : kKinds) {
    std::vector<IDocument *> documents = kind.Documents();
    if (!Contains(documents, document))
      continue;
    documents.erase(std::find(documents.begin(), documents.end(), document));
    return documents;
  }
  return {};
}

void SaveAllDocuments() {
  for (const TDocumentKind &kind : kKinds)
    kind.SaveAll();
}

TCloseAnswers AskToCloseAllDocuments(bool everyOneMust) {
  TCloseAnswers answers;
  for (const TDocumentKind &kind : kKinds) {
    answers.Add(kind.AskToCloseAll(everyOneMust));
    if (answers.Stopped)
      break;
  }
  return answers;
}

bool CloseAllDocuments() {
  const TCloseAnswers answers = AskToCloseAllDocuments(false);
  if (!answers.Stopped)
    answers.CloseAgreed();
  return !answers.Stopped && !answers.KeepsSome;
}

void CloseOtherDocuments(const IDocument *keep) {
  const std::vector<IDocument *> others = OtherDocuments(keep);
  // Each question brings its document's tab forward; once the others are closed, the tab that was
  // in front (the kept document's) is again.
  QTabWidget *site = MainHost().DockSite();
  const QPointer<QWidget> front = site ? site->currentWidget() : nullptr;
  std::vector<IDocument *> agreed;
  for (auto it = others.rbegin(); it != others.rend(); ++it) {
    // One may have gone while another was asked about, and closing one may close others with it.
    if (!Contains(OpenDocuments(), *it))
      continue;
    if (!(*it)->DocumentCloseQuery())
      return;
    agreed.push_back(*it);
  }
  for (IDocument *document : agreed)
    if (Contains(OpenDocuments(), document))
      document->CloseDocument();
  if (site && front && site->indexOf(front) >= 0)
    site->setCurrentWidget(front);
}

} // namespace Mavorin::Designtime
