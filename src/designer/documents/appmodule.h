#pragma once
// One open app as a document of the IDE: the project data and its persistence (TAppData), its
// tab in the main window's document area with the app's own dock host, the three levels of the
// modified state, its views, dialogs and frames (names, the current view, removal, order), the
// compiler cache files that edits make stale, look-ups for the panels, and the app's own
// properties for the inspectors.
#include "controls/inspectors.h"
#include "controls/properties.h"
#include "designer/documents/document.h"
#include "project/appdata.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "designer/panels/appmaindockform.h"
#include "designer/panels/appcontrolsdockform.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/panels/appviewslistdockform.h"

namespace Mavorin::Designtime {

class TAppMainDockForm;
class TAppViewDesignerModule;
class TAppViewsListDockForm;
class TAppControlsDockForm;
class TAppToolsDockForm;
class TDesignControl;

// The app's tab in the main window's document area. Closing it asks about unsaved changes.
class TAppDocumentPanel : public QWidget {
  Q_OBJECT
public:
  explicit TAppDocumentPanel(class TAppModule *app);
  TAppModule *App() const { return app_; }
  void Detach() { app_ = nullptr; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  TAppModule *app_;
};

class TAppModule : public QObject, public TAppData, public TPropertyHost, public IDocument {
  Q_OBJECT
  MAVORIN_PROPERTIES
public:
  explicit TAppModule(IAppHost *host = nullptr);
  ~TAppModule() override;

  // ---- document ----
  // The run-time identity ("{...}" form of GUID).
  QString GUIDText() const;
  TAppDocumentPanel *DockPanel() const { return dockPanel_; }
  TAppMainDockForm *DockForm() const { return dockForm_; }
  bool InDesignView = true;
  bool InTextSearch = false;

  // The document tab was entered / is asked to close / closes. DockPanelClose removes the app
  // from the open apps, which deletes it.
  void DockPanelEnter();
  bool DockPanelCloseQuery();
  void DockPanelClose();
  // Asks (close query) and closes; true when the app is gone. Never touch the object after true.
  bool Close();
  // Closes without asking (a failed load, answers already given). The app is gone afterwards.
  void CloseWithoutQuery();
  // Shows the document tab in the main window.
  void ShowDockPanel();

  // IDocument: the app's name and project file; Save, Save as, the tab's close query and close.
  QString DocumentCaption() const override { return AppName; }
  QString DocumentFilePath() const override { return FilePath; }
  bool DocumentIsModified() const override { return IsModified; }
  bool SaveDocument() override { return Save(); }
  void SaveDocumentAs() override { SaveAs(); }
  bool DocumentCloseQuery() override { return DockPanelCloseQuery(); }
  void CloseDocument() override { DockPanelClose(); }

  // ---- modified state, size and name ----
  void SetIsModified(bool value);
  void SetViewModifiedState(const QString &viewName, bool value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetAppName(const QString &value);
  // Captions of the document tab, the designer tabs and the six named panels.
  void UpdateCaptions();

  // ---- views ----
  TViewDesigner *CreateNewView(bool isFrame, bool isDialog) override;
  TAppViewDesignerModule *CurrentView() const { return currentView_; }
  void SetCurrentView(const QString &name, bool updateDocks);
  TAppViewDesignerModule *GetViewByName(const QString &name) const;
  TDesignControl *GetControlByName(const QString &viewName, const QString &controlName) const;
  void GetAppViewControlsNames(const QString &viewName, QStringList &list) const;
  void GetFrameSize(const QString &frameName, int &width, int &height) const;
  void GetFramesNames(QStringList &list) const;
  void RemoveSelectedView();
  void RemoveSelectedDialog();
  void RemoveSelectedFrame();
  void RemoveViewByName(const QString &name);
  // Moves a view one place among the views (dialogs and frames keep their places).
  bool CanMoveViewUp() const;
  bool CanMoveViewDown() const;
  void MoveSelectedViewUp();
  void MoveSelectedViewDown();

  // The three list panels.
  TAppViewsListDockForm *ViewsListForm() const { return viewsList_; }
  TAppViewsListDockForm *DialogsListForm() const { return dialogsList_; }
  TAppViewsListDockForm *FramesListForm() const { return framesList_; }
  void UpdateViewLists();
  // The Tools and Controls panels.
  TAppToolsDockForm *ToolsForm() const { return toolsForm_; }
  TAppControlsDockForm *ControlsForm() const { return controlsForm_; }

  // A designer tab was entered / closed.
  void ViewPanelEntered(TAppViewDesignerModule *view);
  void ViewPanelClosed(TAppViewDesignerModule *view);
  // A document panel of the dock host was entered ("AppOptionsDockPanel" ...).
  void DocumentPanelEntered(const QString &panelName);

  // ---- cache ----
  void RemoveViewCache(const QString &viewName);
  void RemoveControlCache(const QString &viewName, const QString &controlName);
  void RemoveFunctionCache(const QString &funcName);
  void RemoveAllViewCache(const QString &viewName);
  void RemoveEveryViewCache();
  QString GetCacheDir() const { return CacheDirPath; }
  QString GetOutputDir() const;

  // ---- misc ----
  void ShowAppOptionsHelp(const QString &optionName);
  QString GetTranslationLanguageCodeFromName(const QString &name) const;
  static QString GetEditableProps() { return QStringLiteral("Style,Metatags"); }

  // ---- inspectors ----
  void FillPropsInspectors(TInspectorDescription &inspector) const;
  void FillStyleInspectors(TStyleInspectorDescription &styles);
  // What the property and style docks show: the app, a view or a control (nullptr: nothing).
  TPropertyHost *InspectedObject() const { return inspected_; }
  void ShowInInspectors(TPropertyHost *object);
  void ClearInspectors();

signals:
  void inspectedObjectChanged(Mavorin::Designtime::TPropertyHost *object);
  void viewsChanged();
  void currentViewChanged(Mavorin::Designtime::TAppViewDesignerModule *view);

protected:
  std::unique_ptr<TViewDesigner> CreateViewDesigner(const QString &name, int width, int height,
                                                    bool isFrame, bool isDialog) override;
  void SetCurrentView(TViewDesigner *view) override;

private:
  void DeleteCacheFile(const QString &fileName);
  void DockView(TAppViewDesignerModule *view);
  TAppViewsListDockForm *ListOf(const TViewDesigner &view) const;
  void RemoveSelectedOfKind(TAppViewsListDockForm *list, const char *question);
  void MoveSelectedView(int direction);

  QPointer<TAppDocumentPanel> dockPanel_;
  // Widgets live in the main window; it may free them before the document on shut-down.
  QPointer<TAppMainDockForm> dockForm_;
  QPointer<TAppViewsListDockForm> viewsList_;
  QPointer<TAppViewsListDockForm> dialogsList_;
  QPointer<TAppViewsListDockForm> framesList_;
  QPointer<TAppToolsDockForm> toolsForm_;
  QPointer<TAppControlsDockForm> controlsForm_;
  TAppViewDesignerModule *currentView_ = nullptr;
  TPropertyHost *inspected_ = nullptr;
  qint64 viewsCreationCount_ = 0;
  qint64 framesCreationCount_ = 0;
  qint64 dialogsCreationCount_ = 0;
  bool closing_ = false;
};

} // namespace Mavorin::Designtime
