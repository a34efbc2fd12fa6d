#pragma once
// The app document's own view: the dock host in the app's tab, with the app's tool panels and
// its document area; the tab scrolls it where it is smaller than the panels need
// (ScrollingDockHost). The panels room makes it (CreateAppDockHost) and fills it with the panels;
// the document reaches it only through this class, so a document knows no panel.
#include "designer/services/scrollingpage.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QDockWidget;
class QTabWidget;

namespace Mavorin::Designtime {

class TAppModule;

// The three kinds of views of an app, each listed in a panel of its own.
enum class TViewKind { Views, Dialogs, Frames };

class TAppDockHost : public QMainWindow {
  Q_OBJECT
public:
  using QMainWindow::QMainWindow;

  // The document area: the designers' tabs, the app's editors and the document panels.
  virtual QTabWidget *AppDockSite() const = 0;
  // Docks a page as a tab of the document area / shows it when it is there already.
  virtual void DockAsTabbedDoc(QWidget *page, const QString &caption) = 0;
  virtual bool IsDocked(const QWidget *page) const = 0;

  // Tool panels by object name ("AppToolsDockPanel" ...).
  virtual QDockWidget *ToolPanel(const QString &name) const = 0;
  // Document panels by object name ("AppDebuggerDockPanel" ...): a page shown as a tab of the
  // document area on demand, which scrolls its body (DocumentPanelBody) within it.
  virtual QWidget *DocumentPanel(const QString &name) const = 0;
  // The body of a document panel: a vertical layout that the panel's form fills.
  QWidget *DocumentPanelBody(const QString &name) const {
    return ScrollingBody(DocumentPanel(name));
  }
  virtual void ShowDocumentPanel(const QString &name) = 0;
  virtual void CloseDocumentPanel(const QString &name) = 0;
  virtual bool IsDocumentPanelShowing(const QString &name) const = 0;
  // A document panel's tab caption (also while it is hidden).
  virtual void SetDocumentPanelCaption(const QString &name, const QString &caption) = 0;
  virtual QString DocumentPanelCaption(const QString &name) const = 0;

  // The list panel of a kind of view: the names it shows (its filter applied), the selected one
  // ("" when none) and whether its filter hides names.
  virtual QStringList ListedViewNames(TViewKind kind) const = 0;
  virtual QString SelectedViewName(TViewKind kind) const = 0;
  virtual bool IsViewListFiltered(TViewKind kind) const = 0;

  // The document goes: the layout is written (AppLayout.xml) and the host and its panels stop
  // reaching the document.
  virtual void DetachDocument() = 0;
};

// Makes the dock host of an app with its panels, inside `parent` (the area that scrolls it in the
// app's tab). Defined by the panels room.
TAppDockHost *CreateAppDockHost(TAppModule &app, QWidget *parent);

} // namespace Mavorin::Designtime
