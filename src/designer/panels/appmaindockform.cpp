/*
 * Hosts one app document: a main window embedded as a widget, with a tab area in the middle for
 * view designers, code documents and seven document panels, and seven tool panels docked around
 * it. The constructor builds the panels from the two name tables, applies the built-in
 * arrangement, puts the list, tools, controls and inspector forms into them, and then restores the
 * arrangement saved in an XML file as base64 of saveState. Document panels are pages kept hidden
 * under this window until shown as tabs. Floated tool panels are hidden while the host is hidden
 * and shown again, owned by the top window, when it reappears.
 */
#include "designer/panels/appmaindockform.h"

#include "designer/services/dockingutils.h"
#include "designer/services/documentarea.h"
#include "designer/services/normalplace.h"
#include "designer/services/scrollingpage.h"

#include "designer/apptext/applanguagesdockform.h"
#include "designer/apptext/appsearchdockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QDockWidget>
#include <QFile>
#include <QHideEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <utility>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// Written as the file's Version attribute and passed to saveState and restoreState; a file of
// another version is ignored.
constexpr int kLayoutVersion = 1;

// Name is the widget's object name and its key in the maps; Caption is the untranslated text
// handed to Tr.
struct TPanelDef {
  const char *Name;
  const char *Caption;
};

const TPanelDef kToolPanels[] = {
    {"AppToolsDockPanel", "Tools"},          {"AppViewsListDockPanel", "Views"},
    {"AppDialogsListDockPanel", "Dialogs"},  {"AppViewControlsDockPanel", "Controls"},
    {"AppFramesListDockPanel", "Frames"},    {"AppControlPropsDockPanel", "Properties"},
    {"AppControlStyleDockPanel", "Style"},
};

const TPanelDef kDocumentPanels[] = {
    {"AppDebuggerDockPanel", "Debugger"},       {"AppSearchDockPanel", "App Search"},
    {"AppLanguagesDockPanel", "App languages"}, {"AppResourcesDockPanel", "App resources"},
    {"AppFunctionsDockPanel", "App Functions"}, {"AppFilesDockPanel", "App Files"},
    {"AppOptionsDockPanel", "Options"},
};

// The document panels closed before the layout is saved, in this order.
const char *const kClosedBeforeSave[] = {"AppFilesDockPanel",     "AppOptionsDockPanel",
                                         "AppFunctionsDockPanel", "AppLanguagesDockPanel",
                                         "AppResourcesDockPanel", "AppSearchDockPanel",
                                         "AppDebuggerDockPanel"};

} // namespace

// Built once, in table order.
const QStringList &TAppMainDockForm::ToolPanelNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const TPanelDef &def : kToolPanels)
      list << QString::fromLatin1(def.Name);
    return list;
  }();
  return names;
}

const QStringList &TAppMainDockForm::DocumentPanelNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const TPanelDef &def : kDocumentPanels)
      list << QString::fromLatin1(def.Name);
    return list;
  }();
  return names;
}

TAppDockHost *CreateAppDockHost(TAppModule &app, QWidget *parent) {
  return new TAppMainDockForm(app, parent);
}

TAppMainDockForm *TAppMainDockForm::Of(const TAppModule *app) {
  // A null app, or a dock form of another type, gives nullptr.
  return app ? qobject_cast<TAppMainDockForm *>(app->DockForm()) : nullptr;
}

TAppMainDockForm::TAppMainDockForm(TAppModule &app, QWidget *parent)
    : TAppDockHost(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppMainDockForm"));
  // A main window used as a child widget rather than a window of its own.
  setWindowFlags(Qt::Widget);
  setDockNestingEnabled(true);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                 QMainWindow::AllowTabbedDocks);

  site_ = new TDocumentArea(this);
  site_->setObjectName(QStringLiteral("AppDockSite"));
  site_->setDocumentMode(true);
  site_->setTabsClosable(true);
  site_->setMovable(true);
  setCentralWidget(site_);
  connect(site_, &QTabWidget::currentChanged, this,
          [this](int index) { guarded([&] { CurrentTabChanged(index); }); });
  connect(site_, &QTabWidget::tabCloseRequested, this,
          [this](int index) { guarded([&] { TabCloseRequested(index); }); });

  for (const TPanelDef &def : kToolPanels) {
    auto *dock = new QDockWidget(Tr(def.Caption), this);
    dock->setObjectName(QString::fromLatin1(def.Name));
    // Movable and floatable but without DockWidgetClosable, so the user cannot close a tool panel.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Place adds the panel's form to this zero-margin layout.
    auto *content = new QWidget(dock);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    dock->setWidget(content);
    TNormalPlace::Of(dock); // followed while it floats
    tools_.insert(dock->objectName(), dock);
  }
  for (const TPanelDef &def : kDocumentPanels) {
    // Parented to this window and hidden; DockAsTabbedDoc moves it into the tab area when shown.
    auto *page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(def.Name));
    // What the panel holds beyond the room the document area gives it scrolls.
    MakeScrollingBody(page);
    page->hide();
    documents_.insert(page->objectName(), page);
    documentCaptions_.insert(page->objectName(), Tr(def.Caption));
  }
  ApplyDesignLayout();

  // Created without a parent; Place's addWidget reparents each form into its dock.
  viewsList_ = new TAppViewsListDockForm(app, TViewKind::Views);
  framesList_ = new TAppViewsListDockForm(app, TViewKind::Frames);
  dialogsList_ = new TAppViewsListDockForm(app, TViewKind::Dialogs);
  Place("AppViewsListDockPanel", viewsList_);
  Place("AppFramesListDockPanel", framesList_);
  Place("AppDialogsListDockPanel", dialogsList_);
  toolsForm_ = new TAppToolsDockForm(app);
  Place("AppToolsDockPanel", toolsForm_);
  controlsForm_ = new TAppControlsDockForm(app);
  Place("AppViewControlsDockPanel", controlsForm_);
  searchForm_ = new TAppSearchDockForm(app);
  DocumentPanelBody(QStringLiteral("AppSearchDockPanel"))->layout()->addWidget(searchForm_);
  languagesForm_ = new TAppLanguagesDockForm(app);
  DocumentPanelBody(QStringLiteral("AppLanguagesDockPanel"))->layout()->addWidget(languagesForm_);
  propsForm_ = new TAppControlPropsDockForm(app);
  Place("AppControlPropsDockPanel", propsForm_);
  styleForm_ = new TAppControlStyleDockForm(app);
  Place("AppControlStyleDockPanel", styleForm_);
  // The inspectors name the object they show in their panel's caption.
  const auto followCaption = [this](const char *panel, const QString &caption) {
    if (QDockWidget *dock = ToolPanel(QString::fromLatin1(panel)))
      dock->setWindowTitle(caption);
  };
  followCaption("AppControlPropsDockPanel", propsForm_->Caption());
  followCaption("AppControlStyleDockPanel", styleForm_->Caption());
  connect(propsForm_, &TAppControlPropsDockForm::captionChanged, this,
          [followCaption](const QString &c) { followCaption("AppControlPropsDockPanel", c); });
  connect(styleForm_, &TAppControlStyleDockForm::captionChanged, this,
          [followCaption](const QString &c) { followCaption("AppControlStyleDockPanel", c); });
  connect(&app, &TAppModule::captionsChanged, this,
          [this] { guarded([this] { UpdateCaptions(); }); });

  // The built-in arrangement is in place; a remembered one goes over it.
  LoadLayout();
}

TAppMainDockForm::~TAppMainDockForm() {
  AppModuleRef = nullptr;
  // Tabs that go away while the children are deleted must call no handler of a half-destroyed
  // object.
  site_->blockSignals(true);
}

void TAppMainDockForm::hideEvent(QHideEvent *event) {
  TAppDockHost::hideEvent(event);
  // A floated panel is a window of its own, which the tab going away leaves on screen. (A hide of
  // the whole program window by the window manager leaves them to it.)
  if (event->spontaneous())
    return;
  // Only a hide that is not spontaneous gets here: floating panels that are visible are hidden and
  // remembered for showEvent.
  for (QDockWidget *dock : std::as_const(tools_))
    if (dock->isFloating() && dock->isVisible()) {
      floatsAway_.append(dock);
      dock->hide();
    }
}

void TAppMainDockForm::showEvent(QShowEvent *event) {
  TAppDockHost::showEvent(event);
  // Owners are set first, so the panels shown below open already owned by the top window.
  OwnFloats();
  // The list is emptied; QPointer skips panels deleted meanwhile, and a panel docked since stays
  // as it is.
  const QList<QPointer<QDockWidget>> away = std::exchange(floatsAway_, {});
  for (const QPointer<QDockWidget> &dock : away)
    if (dock && dock->isFloating())
      dock->show();
}

// Makes the top window the transient parent of each floating panel that has its own window; a top
// window without a native window yet changes nothing.
void TAppMainDockForm::OwnFloats() {
  QWidget *top = window();
  QWindow *owner = top->windowHandle();
  if (!owner)
    return;
  for (QDockWidget *dock : std::as_const(tools_)) {
    QWindow *own = dock->isFloating() ? dock->windowHandle() : nullptr;
    if (!own || own->transientParent() == owner)
      continue;
    // The window system reads the owner as the window is shown.
    const bool shown = dock->isVisible();
    if (shown)
      dock->hide();
    own->setTransientParent(owner);
    if (shown)
      dock->show();
  }
}

void TAppMainDockForm::Place(const char *panel, QWidget *form) {
  // addWidget reparents the form into the dock's content widget.
  ToolPanel(QString::fromLatin1(panel))->widget()->layout()->addWidget(form);
}

TAppViewsListDockForm *TAppMainDockForm::ListForm(TViewKind kind) const {
  switch (kind) {
  case TViewKind::Views:
    return viewsList_;
  case TViewKind::Dialogs:
    return dialogsList_;
  case TViewKind::Frames:
    return framesList_;
  }
  // Reached for values outside the three kinds.
  return nullptr;
}

QStringList TAppMainDockForm::ListedViewNames(TViewKind kind) const {
  const TAppViewsListDockForm *list = ListForm(kind);
  return list ? list->Names() : QStringList();
}

QString TAppMainDockForm::SelectedViewName(TViewKind kind) const {
  const TAppViewsListDockForm *list = ListForm(kind);
  return list ? list->SelectedName() : QString();
}

bool TAppMainDockForm::IsViewListFiltered(TViewKind kind) const {
  const TAppViewsListDockForm *list = ListForm(kind);
  // A filter of only spaces counts as no filter.
  return list && !list->FilterText().trimmed().isEmpty();
}

void TAppMainDockForm::DetachDocument() {
  // Saved first, while the panels still stand as the user left them; then every form loses its
  // reference to the app.
  SaveLayout();
  AppModuleRef = nullptr;
  for (TAppViewsListDockForm *list : {viewsList_.data(), dialogsList_.data(), framesList_.data()})
    if (list)
      list->AppModuleRef = nullptr;
  if (toolsForm_)
    toolsForm_->AppModuleRef = nullptr;
  if (controlsForm_)
    controlsForm_->AppModuleRef = nullptr;
  if (propsForm_)
    propsForm_->Detach();
  if (styleForm_)
    styleForm_->Detach();
}

void TAppMainDockForm::UpdateCaptions() {
  const TAppModule *app = AppModuleRef;
  if (!app)
    return;
  // Each view designer open as a tab gets its module's caption; views not open are skipped.
  for (const auto &view : app->ViewsList) {
    auto *module = static_cast<TAppViewDesignerModule *>(view.get());
    const int index = site_->indexOf(module->DockPanel());
    if (index >= 0)
      site_->setTabText(index, module->Caption());
  }
  const struct {
    const char *Panel, *Caption;
  } captions[] = {
      {"AppFilesDockPanel", "%s Files"},         {"AppSearchDockPanel", "%s Search"},
      {"AppOptionsDockPanel", "%s Options"},     {"AppFunctionsDockPanel", "%s Functions"},
      {"AppResourcesDockPanel", "%s Resources"}, {"AppLanguagesDockPanel", "%s Languages"}};
  for (const auto &c : captions)
    SetDocumentPanelCaption(QString::fromLatin1(c.Panel), mvr::format(Tr(c.Caption), app->AppName));
}

QDockWidget *TAppMainDockForm::ToolPanel(const QString &name) const {
  return tools_.value(name, nullptr);
}

QWidget *TAppMainDockForm::DocumentPanel(const QString &name) const {
  return documents_.value(name, nullptr);
}

void TAppMainDockForm::ShowDocumentPanel(const QString &name) {
  // Unknown names are ignored.
  if (QWidget *page = DocumentPanel(name))
    DockAsTabbedDoc(page, documentCaptions_.value(name));
}

void TAppMainDockForm::CloseDocumentPanel(const QString &name) {
  QWidget *page = DocumentPanel(name);
  const int index = page ? site_->indexOf(page) : -1;
  if (index < 0)
    return;
  // removeTab does not delete the page; it is parked hidden under this window so ShowDocumentPanel
  // can bring it back.
  site_->removeTab(index);
  page->hide();
  page->setParent(this);
  page->hide();
}

bool TAppMainDockForm::IsDocumentPanelShowing(const QString &name) const {
  QWidget *page = DocumentPanel(name);
  return page && site_->indexOf(page) >= 0;
}

// The caption is kept for the next time the panel is shown and applied now if its tab is open;
// names of no document panel are ignored.
void TAppMainDockForm::SetDocumentPanelCaption(const QString &name, const QString &caption) {
  if (!documents_.contains(name))
    return;
  documentCaptions_[name] = caption;
  const int index = site_->indexOf(documents_.value(name));
  if (index >= 0)
    site_->setTabText(index, caption);
}

QString TAppMainDockForm::DocumentPanelCaption(const QString &name) const {
  return documentCaptions_.value(name);
}

void TAppMainDockForm::DockAsTabbedDoc(QWidget *page, const QString &caption) {
  if (!page)
    return;
  int index = site_->indexOf(page);
  // A page gets a tab only once; an open page just takes the new caption. Either way it becomes
  // the current tab.
  if (index < 0)
    index = site_->addTab(page, MainHost().ActionImage(0), caption);
  else
    site_->setTabText(index, caption);
  page->show();
  site_->setCurrentIndex(index);
}

bool TAppMainDockForm::IsDocked(const QWidget *page) const {
  // indexOf takes a non-const pointer.
  return page && site_->indexOf(const_cast<QWidget *>(page)) >= 0;
}

void TAppMainDockForm::ApplyDesignLayout() {
  // Every tool panel is docked and taken out first, so the arrangement is built from nothing,
  // whatever was restored before.
  for (QDockWidget *dock : tools_) {
    if (dock->isFloating())
      dock->setFloating(false);
    removeDockWidget(dock);
  }
  auto tool = [this](const char *name) { return tools_.value(QString::fromLatin1(name)); };
  QDockWidget *tools = tool("AppToolsDockPanel");
  QDockWidget *props = tool("AppControlPropsDockPanel");
  QDockWidget *style = tool("AppControlStyleDockPanel");
  QDockWidget *views = tool("AppViewsListDockPanel");
  QDockWidget *dialogs = tool("AppDialogsListDockPanel");
  QDockWidget *controls = tool("AppViewControlsDockPanel");
  QDockWidget *frames = tool("AppFramesListDockPanel");
  // Tools on the left; on the right Properties, Views and Controls side by side, then Style under
  // Properties, Dialogs under Views and Frames under Controls.
  addDockWidget(Qt::LeftDockWidgetArea, tools);
  addDockWidget(Qt::RightDockWidgetArea, props);
  splitDockWidget(props, views, Qt::Horizontal);
  splitDockWidget(views, controls, Qt::Horizontal);
  splitDockWidget(props, style, Qt::Vertical);
  splitDockWidget(views, dialogs, Qt::Vertical);
  splitDockWidget(controls, frames, Qt::Vertical);
  for (QDockWidget *dock : tools_)
    dock->show();
  // Starting widths in pixels; each vertical pair then shares its height equally.
  resizeDocks({tools, props, views, controls}, {130, 232, 118, 126}, Qt::Horizontal);
  resizeDocks({props, style}, {1, 1}, Qt::Vertical);
  resizeDocks({views, dialogs}, {1, 1}, Qt::Vertical);
  resizeDocks({controls, frames}, {1, 1}, Qt::Vertical);
}

QString TAppMainDockForm::LayoutFilePath() {
  return Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile();
}

// Writes an AppLayout element with the Version attribute and a State element holding the base64
// state.
QByteArray TAppMainDockForm::LayoutFileBytes(const QByteArray &state) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("AppLayout"));
  xml.writeAttribute(QStringLiteral("Version"), QString::number(kLayoutVersion));
  xml.writeTextElement(QStringLiteral("State"), QString::fromLatin1(state.toBase64()));
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

// Returns an empty array for a wrong root element or version, an XML error, invalid base64 or no
// State element; other child elements are skipped.
QByteArray TAppMainDockForm::StateOfLayoutFile(const QByteArray &bytes) {
  QXmlStreamReader xml(bytes);
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("AppLayout") ||
      xml.attributes().value(QLatin1String("Version")) != QString::number(kLayoutVersion))
    return {};
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("State")) {
      const QString text = xml.readElementText();
      if (xml.hasError())
        return {};
      auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
      return decoded ? *decoded : QByteArray();
    }
    xml.skipCurrentElement();
  }
  return {};
}

bool TAppMainDockForm::LoadLayout() {
  QFile file(LayoutFilePath());
  if (!Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return false;
  const QByteArray state = StateOfLayoutFile(file.readAll());
  // A missing file or an unusable state changes nothing and keeps the built-in arrangement.
  if (state.isEmpty())
    return false;
  if (!restoreState(state, kLayoutVersion)) {
    // The built-in arrangement is put back when the state is rejected.
    ApplyDesignLayout();
    return false;
  }
  // A stored layout never hides or closes a tool panel. A floated one opens within the screen and
  // waits for the host to be shown in the main window, which then owns it.
  for (QDockWidget *dock : std::as_const(tools_)) {
    if (dock->isFloating())
      TDockingUtils::FitFloatOnScreen(dock);
    // While the host is not visible, a floated panel is hidden and queued once for showEvent.
    if (dock->isFloating() && !isVisible()) {
      dock->hide();
      if (!floatsAway_.contains(dock))
        floatsAway_.append(dock);
    } else if (dock->isHidden()) {
      dock->show();
    }
  }
  return true;
}

void TAppMainDockForm::SaveLayout() {
  // The open document panels are closed as a side effect, in the table's order; callers find them
  // closed.
  for (const char *name : kClosedBeforeSave)
    CloseDocumentPanel(QString::fromLatin1(name));
  // A floated panel maximized or full screen is stored at its normal place.
  for (QDockWidget *dock : std::as_const(tools_))
    if (dock->isFloating())
      TNormalPlace::PutBackToNormal(dock);
  try {
    Shared::WriteFileBytes(LayoutFilePath(), LayoutFileBytes(saveState(kLayoutVersion)));
  } catch (const std::exception &) {
    // The arrangement is a convenience; a configuration folder that cannot be written loses it.
  }
}

void TAppMainDockForm::CurrentTabChanged(int index) {
  QWidget *page = index >= 0 ? site_->widget(index) : nullptr;
  // Choosing the tab already entered does nothing, so no page is entered twice in a row.
  if (page == enteredPage_.data())
    return;
  // Remembered even with no app, so a later return to this page is not taken as a new entry.
  enteredPage_ = page;
  if (!AppModuleRef || !page)
    return;
  // A view designer, a code document or a document panel each get their own entry call; other
  // pages get none.
  if (auto *designer = qobject_cast<TViewDesignerPanel *>(page)) {
    designer->View().DockPanelEnter();
    return;
  }
  if (auto *code = qobject_cast<TAppCodeDocument *>(page)) {
    code->Entered();
    return;
  }
  const QString name = page ? page->objectName() : QString();
  if (documents_.contains(name) && documents_.value(name) == page) {
    AppModuleRef->DocumentPanelEntered(name);
    // The languages panel also reloads its data on each entry.
    if (name == QLatin1String("AppLanguagesDockPanel") && languagesForm_)
      languagesForm_->RefreshAppLanguageData();
  }
}

void TAppMainDockForm::TabCloseRequested(int index) {
  QWidget *page = site_->widget(index);
  if (!page)
    return;
  // A view designer's tab is removed and the view is told; the page itself is not closed.
  if (auto *designer = qobject_cast<TViewDesignerPanel *>(page)) {
    site_->removeTab(index);
    designer->hide();
    designer->View().DockPanelClose();
    return;
  }
  const QString name = page->objectName();
  if (documents_.value(name) == page) {
    CloseDocumentPanel(name);
    // Closing the debugger panel also stops the running app, but only when it is this app,
    // compared by GUID text.
    if (name == QLatin1String("AppDebuggerDockPanel") && AppModuleRef &&
        MainHost().RunningAppID() == AppModuleRef->GUIDText())
      MainHost().StopApp();
    return;
  }
  // Any other page is asked to close and keeps its tab when it refuses.
  if (page->close())
    site_->removeTab(site_->indexOf(page));
}

} // namespace Mavorin::Designtime
