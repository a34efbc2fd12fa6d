#pragma once
// One open app as a document of the IDE: the project data and its persistence (TAppData), its
// tab in the main window's document area with the app's own dock host, the modified state, the
// announcements of its own edits and the marks and cache deletions they derive, and what the
// inspectors show of it. Two parts it owns do the rest: its views, dialogs and frames
// (TAppViews: the current view, look-ups, removal, order, renames) and its code documents
// (TAppCodeDocuments); the app's property table is in appproperties.cpp. The panels listen to
// its signals; it keeps no pointer to a panel.
#include "controls/controlbase.h"
#include "controls/controlowner.h"
#include "controls/inspectors.h"
#include "controls/properties.h"
#include "designer/documents/appcodedocuments.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appviews.h"
#include "designer/documents/codedocument.h"
#include "designer/documents/document.h"
#include "designer/documents/guardedhost.h"
#include "project/appdata.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace Mavorin::Designtime {

class TAppViewDesignerModule;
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

// App data that is no table property, changed through EditAppData.
// Views: the list of views, dialogs and frames (one added, removed or moved; Item names it).
enum class TAppDataPart { Functions, Resources, Files, Translations, Options, Views };

// What one edit of app data changes, as its announcement names it (TControlChange::Data).
struct TAppDataEdit {
  TAppDataPart Part = TAppDataPart::Options;
  // The function or resource edited, or the option group; empty: the part as a whole.
  QString Item;
  // The language whose texts change: a translation language's code (the app's own for a
  // resource's value). A resource edit without one changes the texts of every language.
  QString Language;
  // A rename: the function's, resource's or translation language's name before it.
  QString OldName;
};

class TAppModule : public QObject,
                   public TAppData,
                   public TPropertyHost,
                   public IDocument,
                   private IAppViewsOwner {
  Q_OBJECT
  MAVORIN_PROPERTIES
public:
  explicit TAppModule(IAppHost *host = nullptr);
  ~TAppModule() override;

  // The completion of the app's code for an editor, gathered only when the editor first asks for
  // it (every control of every view is read then, under the wait cursor); empty once the app is
  // gone.
  std::function<TCodeCompletionLists()> CodeCompletionWhenAsked();

  // ---- document ----
  // The run-time identity ("{...}" form of GUID).
  QString GUIDText() const;
  TAppDocumentPanel *DockPanel() const { return dockPanel_; }
  // The app's own view: the dock host with its panels and document area (nullptr once the main
  // window freed it).
  TAppDockHost *DockForm() const { return dockForm_; }
  bool InDesignView = true;
  bool InTextSearch = false;
  // A compile of this app is under way: it reads the app's files meanwhile, so the app takes no
  // edit. Its view (the dock host: designers, editors, the search panel, the inspectors and the
  // other panels, floated ones included) takes no input until the compile ends, and then gets
  // back the focus it had.
  void SetCompiling(bool compiling);
  bool IsCompiling() const { return compiling_; }

  // The document tab was entered / is asked to close / closes. DockPanelClose takes the app out
  // of the open apps, which deletes it.
  void DockPanelEnter();
  bool DockPanelCloseQuery();
  void DockPanelClose();
  // Asks (close query) and closes; true when the app is gone. Never touch the object after true.
  bool Close();
  // Closes without asking (a failed load, answers already given). The app is gone afterwards.
  void CloseWithoutQuery();
  // Shows the document tab in the main window, adding it the first time.
  void ShowDockPanel();
  // The app as its questions and warnings name it: its name, or what the teller makes of it (the
  // open apps add its folder while another open app has the same name).
  QString NameToTell() const;
  void SetNameTeller(std::function<QString(const TAppModule &)> teller) {
    nameTeller_ = std::move(teller);
  }

  // IDocument: the app's name and project file; Save, Save as, the tab's close query and close.
  QString DocumentCaption() const override { return AppName; }
  QString DocumentFilePath() const override { return FilePath; }
  bool DocumentIsModified() const override { return IsModified(); }
  bool SaveDocument() override { return Save(); }
  void SaveDocumentAs() override { SaveAs(); }
  bool DocumentCloseQuery() override { return DockPanelCloseQuery(); }
  void CloseDocument() override { DockPanelClose(); }

  // ---- modified state, size and name ----
  // A new app's size and names (AppName and ShortName), before anyone looks: nothing announced,
  // nothing marked.
  void Initialise(int width, int height, const QString &name);
  // The app's own properties set directly (announced like an edit through the table).
  void SetWidth(int value);
  void SetHeight(int value);
  void SetAppName(const QString &value);
  // Captions of the document tab; the dock host follows for the designer tabs and the six named
  // panels (captionsChanged).
  void UpdateCaptions();
  // Changes app data that is no table property (functions, resources, files, translations,
  // option records): `edit` changes it and returns whether anything changed; a change is
  // announced (appChanged with a Data change naming the part and what in it changed) and the
  // marks and cache deletions follow from the announcement.
  void EditAppData(const TAppDataEdit &what, const std::function<bool()> &edit);
  void EditAppData(TAppDataPart part, const std::function<bool()> &edit) {
    EditAppData(TAppDataEdit{part, {}, {}, {}}, edit);
  }
  static QString AppDataPartName(TAppDataPart part);
  // A compile that counts (a successful one, not for debugging) raises the build number when the
  // app increments it. That is no edit: nothing is marked, the next save writes the number, and
  // what shows it follows (appUpdated). True when raised.
  bool RaiseBuildNumber();

  // ---- views (TAppViews says what each does) ----
  TAppViewDesignerModule *CurrentView() const { return views_.Current(); }
  void SetCurrentView(const QString &name, bool updateDocks) {
    views_.SetCurrentView(name, updateDocks);
  }
  TAppViewDesignerModule *GetViewByName(const QString &name) const {
    return views_.GetViewByName(name);
  }
  TDesignControl *GetControlByName(const QString &viewName, const QString &controlName) const {
    return views_.GetControlByName(viewName, controlName);
  }
  void GetAppViewControlsNames(const QString &viewName, QStringList &list) const {
    views_.GetAppViewControlsNames(viewName, list);
  }
  void GetFrameSize(const QString &frameName, int &width, int &height) const {
    views_.GetFrameSize(frameName, width, height);
  }
  void GetFramesNames(QStringList &list) const { views_.GetFramesNames(list); }
  QStringList ListedViewNames(TViewKind kind) const { return views_.ListedViewNames(kind); }
  QString SelectedViewName(TViewKind kind) const { return views_.SelectedViewName(kind); }
  void RemoveSelectedView() { views_.RemoveSelectedView(); }
  void RemoveSelectedDialog() { views_.RemoveSelectedDialog(); }
  void RemoveSelectedFrame() { views_.RemoveSelectedFrame(); }
  void RemoveViewByName(const QString &name) { views_.RemoveViewByName(name); }
  bool CanMoveViewUp() const { return views_.CanMoveViewUp(); }
  bool CanMoveViewDown() const { return views_.CanMoveViewDown(); }
  void MoveSelectedViewUp() { views_.MoveSelectedViewUp(); }
  void MoveSelectedViewDown() { views_.MoveSelectedViewDown(); }
  QString NewNameProblem(const QString &name, const TAppViewDesignerModule *within,
                         const TDesignControl *renamed) const {
    return views_.NewNameProblem(name, within, renamed);
  }
  // The lists of views show the app's views again (viewsChanged).
  void UpdateViewLists();

  // A designer tab was entered / closed.
  void ViewPanelEntered(TAppViewDesignerModule *view);
  void ViewPanelClosed(TAppViewDesignerModule *view);
  // A document panel of the dock host was entered ("AppOptionsDockPanel" ...).
  void DocumentPanelEntered(const QString &panelName);

  // ---- code documents (TAppCodeDocuments says what each does) ----
  void ShowControlCode(TPropertyHost *control) {
    codeDocuments_.ShowEvents(control, CurrentView());
  }
  void ShowControlProp(TPropertyHost *control, const QString &propName, TEditorKind kind) {
    codeDocuments_.ShowProperty(control, propName, kind, CurrentView());
  }
  QList<TAppCodeDocument *> ControlEventsModules() const { return codeDocuments_.Events(); }
  QList<TAppCodeDocument *> ControlPropsModules() const { return codeDocuments_.Properties(); }

  // ---- cache ----
  QString GetOutputDir() const;

  // ---- misc ----
  void ShowAppOptionsHelp(const QString &optionName);
  static QString GetEditableProps() { return QStringLiteral("Style,Metatags"); }

  // ---- inspectors ----
  void FillPropsInspectors(TInspectorDescription &inspector) const;
  void FillStyleInspectors(TStyleInspectorDescription &styles);
  // What the property and style docks show: the app, a view or a control (nullptr: nothing). A
  // guarded handle: a control or view removed clears it (inspectedObjectChanged with nullptr).
  TPropertyHost *InspectedObject() const { return inspected_.Get(); }
  // Shows another object in the inspectors. A cell of the app's panels still holding text typed
  // for the object shown stores it there first, as leaving the cell does; a value it refuses has
  // shown its message and goes with the cell.
  void ShowInInspectors(TPropertyHost *object);
  // Shows nothing, storing nothing: the app is closing, or failed to load.
  void ClearInspectors();

signals:
  void inspectedObjectChanged(Mavorin::Designtime::TPropertyHost *object);
  // Views, dialogs or frames were added, removed, reordered or renamed.
  void viewsChanged();
  void currentViewChanged(Mavorin::Designtime::TAppViewDesignerModule *view);
  // A designer tab of the app was closed (the view stays, and stays the current view when it
  // was; the lists and the controls panel let go of it then).
  void viewPanelClosed(Mavorin::Designtime::TAppViewDesignerModule *view);
  // The app's name or a view's name changed: the captions that show them follow.
  void captionsChanged();
  // Controls were placed on one of the app's views (inserted, pasted, or brought back by Undo,
  // which gives a control back its identity but maybe another name than it had).
  void controlsPlaced(const QList<Mavorin::Designtime::TDesignControl *> &controls);
  // An edit of the app itself: a property (name, size, style, events ...; through the table,
  // a setter, a style or a value list) or app data (EditAppData). Marks the app modified and
  // deletes the current view's three cache files (the size: every view's files), and for app
  // data the generated files of what changed: a function's script, the language scripts of a
  // resource's or a translation language's texts.
  void appChanged(const Mavorin::Designtime::TControlChange &change);
  // A value of the app changed without an edit (the build number a compile raised): what shows
  // it follows; nothing is marked and no cache file goes stale.
  void appUpdated();
  // IsModified changed.
  void modifiedChanged(bool modified);
  // For the open apps: the app's tab was entered / a designer tab of it was entered / the app
  // closes now (the receiver frees it).
  void entered();
  void designEntered();
  // A code document of the app was entered: the app becomes the current one.
  void codeDocumentEntered();
  void closing();

protected:
  std::unique_ptr<TViewDesigner> CreateViewDesigner(const QString &name, int width, int height,
                                                    bool isFrame, bool isDialog) override;
  void SetCurrentView(TViewDesigner *view) override;
  // A view added, removed or moved is announced (app data "Views"); the lists follow.
  void ViewsEdited(TViewsEdit edit, const QString &name, bool marks) override;
  void OnModifiedChanged() override;
  // SetPropValue/SetPropText: one announcement naming the property.
  void ApplyPropertyChange(const TPropertyInfo &info, const std::function<void()> &apply) override;

private:
  void AnnounceAppChange(const TControlChange &change);
  // The marks and cache deletions of an edit of the app.
  void MarkEdited(const TControlChange &change);
  // The generated files of the app data an edit changed.
  void RemoveDataCache(const TControlChange &change);

  // IAppViewsOwner: what the views ask of the document.
  TAppDockHost *ViewsDockHost() const override;
  void InspectView(TAppViewDesignerModule *view) override;
  void CurrentViewChanged(TAppViewDesignerModule *view) override;
  void ViewLeaving(TAppViewDesignerModule *view) override;
  void ViewListsChanged() override;
  void ViewRemoved(const QString &name) override;
  void ViewMoved(const QString &name) override;
  void ViewNameChanged() override;

  // The inspectors show `object`; what their cells held for the object before goes unstored.
  void Inspect(TPropertyHost *object);

  QPointer<TAppDocumentPanel> dockPanel_;
  // Widgets live in the main window; it may free them before the document on shut-down.
  QPointer<TAppDockHost> dockForm_;
  TGuardedHost inspected_;
  TAppViews views_{*this, *this};
  TAppCodeDocuments codeDocuments_{*this, [this] { return dockForm_.data(); }};
  bool closing_ = false;
  std::function<QString(const TAppModule &)> nameTeller_;
  bool compiling_ = false;
  QPointer<QWidget> focusBeforeCompile_, focusDuringCompile_;
  int quiet_ = 0;
  // The typed cells are being stored before the inspectors turn to another object.
  bool storingTyped_ = false;
};

} // namespace Mavorin::Designtime
