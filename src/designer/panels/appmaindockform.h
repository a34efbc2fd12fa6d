#pragma once
// The dock host of one open app: a main window nested in the app's document tab, which scrolls it
// where the tab is smaller than the panels need. Its seven tool panels (Tools, Views, Dialogs,
// Controls, Frames, Properties, Style) are dock widgets that can be moved and floated but not
// closed; its document area is a tab widget that holds the view designers, the editors of the app
// and the seven document panels (Debugger, search, languages, resources, functions, files,
// options), which stay out of it until their command shows them.
// The arrangement is remembered for all apps in AppLayout.xml. It is the app document's own view:
// it makes the panels inside it and follows the document's captions.
#include "designer/apptext/applanguagesdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/documents/appdockhost.h"
#include "designer/inspectors/appcontrolpropsdockform.h"
#include "designer/inspectors/appcontrolstyledockform.h"
#include "designer/panels/appcontrolsdockform.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/panels/appviewslistdockform.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class QDockWidget;
class QTabWidget;

namespace Mavorin::Designtime {

class TAppModule;

class TAppMainDockForm : public TAppDockHost {
  Q_OBJECT
public:
  // The host of `app` with its panels: Tools, Views, Dialogs, Frames and Controls.
  explicit TAppMainDockForm(TAppModule &app, QWidget *parent = nullptr);
  ~TAppMainDockForm() override;

  // The app (nullptr once the document went).
  TAppModule *AppModuleRef = nullptr;
  // The dock host of an app (nullptr when the main window freed it).
  static TAppMainDockForm *Of(const TAppModule *app);

  // The panels inside (nullptr once freed).
  TAppViewsListDockForm *ViewsListForm() const { return viewsList_; }
  TAppViewsListDockForm *DialogsListForm() const { return dialogsList_; }
  TAppViewsListDockForm *FramesListForm() const { return framesList_; }
  TAppViewsListDockForm *ListForm(TViewKind kind) const;
  TAppToolsDockForm *ToolsForm() const { return toolsForm_; }
  TAppControlsDockForm *ControlsForm() const { return controlsForm_; }
  TAppSearchDockForm *SearchForm() const { return searchForm_; }
  TAppLanguagesDockForm *LanguagesForm() const { return languagesForm_; }
  TAppControlPropsDockForm *PropsForm() const { return propsForm_; }
  TAppControlStyleDockForm *StyleForm() const { return styleForm_; }

  // TAppDockHost
  QTabWidget *AppDockSite() const override { return site_; }
  void DockAsTabbedDoc(QWidget *page, const QString &caption) override;
  bool IsDocked(const QWidget *page) const override;
  QDockWidget *ToolPanel(const QString &name) const override;
  QWidget *DocumentPanel(const QString &name) const override;
  void ShowDocumentPanel(const QString &name) override;
  void CloseDocumentPanel(const QString &name) override;
  bool IsDocumentPanelShowing(const QString &name) const override;
  void SetDocumentPanelCaption(const QString &name, const QString &caption) override;
  QString DocumentPanelCaption(const QString &name) const override;
  QStringList ListedViewNames(TViewKind kind) const override;
  QString SelectedViewName(TViewKind kind) const override;
  bool IsViewListFiltered(TViewKind kind) const override;
  void DetachDocument() override;

  // Tool panels in the order of ToolPanelNames(); document panels in DocumentPanelNames().
  static const QStringList &ToolPanelNames();
  static const QStringList &DocumentPanelNames();

  // The built-in arrangement: Tools left, the document area, then the columns Properties over
  // Style, Views over Dialogs, Controls over Frames.
  void ApplyDesignLayout();
  // Reads AppLayout.xml over the current arrangement; false (and nothing changed) when the file
  // is missing or not a valid layout.
  bool LoadLayout();
  // Closes the document panels and writes AppLayout.xml.
  void SaveLayout();

  static QString LayoutFilePath();
  // The file's bytes for a state / the state in a file's bytes (empty when not valid).
  static QByteArray LayoutFileBytes(const QByteArray &state);
  static QByteArray StateOfLayoutFile(const QByteArray &bytes);

protected:
  // An app's floated panels show only while its app is in front: they leave with its tab and come
  // back with it, as they were (their typed text too).
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // A floated panel is a window of its own, owned by the window the host is in: that one keeps it
  // above itself and takes it along when minimized. A panel floated while the host was not in the
  // main window yet (an arrangement read as its app opened) is given the main window.
  void OwnFloats();
  // A tab whose page becomes the current one is entered; a shift of the current page's index (a
  // tab closed or moved before it) enters nothing.
  void CurrentTabChanged(int index);
  void TabCloseRequested(int index);
  // The designers' tab captions and the six named document panels' captions ("<app> Files" ...).
  void UpdateCaptions();
  void Place(const char *panel, QWidget *form);

  QTabWidget *site_;
  // The page of the document area entered last (nullptr while none is shown).
  QPointer<QWidget> enteredPage_;
  QMap<QString, QDockWidget *> tools_;
  // The floated panels hidden while another app is in front.
  QList<QPointer<QDockWidget>> floatsAway_;
  QMap<QString, QWidget *> documents_;
  QMap<QString, QString> documentCaptions_;
  QPointer<TAppViewsListDockForm> viewsList_;
  QPointer<TAppViewsListDockForm> dialogsList_;
  QPointer<TAppViewsListDockForm> framesList_;
  QPointer<TAppToolsDockForm> toolsForm_;
  QPointer<TAppControlsDockForm> controlsForm_;
  QPointer<TAppSearchDockForm> searchForm_;
  QPointer<TAppLanguagesDockForm> languagesForm_;
  QPointer<TAppControlPropsDockForm> propsForm_;
  QPointer<TAppControlStyleDockForm> styleForm_;
};

} // namespace Mavorin::Designtime
