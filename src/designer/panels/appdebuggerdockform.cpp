/*
 * Builds the device preview panel: a tool bar with a size box, a device-name box and the
 * command-table buttons, above a scroll area holding a framed, grip-resizable panel that contains
 * the browser form. Every programmatic size change goes through UpdateBrowserSize, which clamps
 * the size, writes its "WxH" text and resizes the panel. The panel's Resized signal then reaches
 * BrowserPanelResize, which grows the scroll content and stores the content size in the program
 * configuration. Zoom is stored after each zoom command and put back after every completed
 * navigation. Signal handlers run inside guarded(...).
 */
#include "designer/panels/appdebuggerdockform.h"

#include "designer/browser/browserform.h"
#include "designer/services/commandactions.h"
#include "designer/services/iconfonts.h"
#include "designer/services/ideservices.h"
#include "idecore/devicepresets.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSizeGrip>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

// Where the browser panel sits in its scroll box.
constexpr int kPanelOffset = 4;
// The size of a first start, and the least stored width that counts as a stored size.
constexpr int kDefaultWidth = 360;
constexpr int kDefaultHeight = 640;
// A stored width of 100 or less, including 0 when nothing was ever stored, makes the constructor
// start at 360x640 instead.
constexpr int kLeastStoredWidth = 100;
// Handed to SteppedZoomFactor as is for zoom in and negated for zoom out.
constexpr double kZoomStep = 0.1;

} // namespace

// ---- TResizablePanel ---------------------------------------------------------------------------

TResizablePanel::TResizablePanel(QWidget *parent) : QFrame(parent) {
  // A sub-window: the grip resizes this panel, not the window it is in.
  setWindowFlags(Qt::SubWindow);
  // The frame's width is what OuterSize and ContentSize add and subtract on each side.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(3);
  grip_ = new QSizeGrip(this);
  grip_->setToolTip(QString());
}

// Adds the frame on both sides: a content size of 360x640 with a frame width of 3 gives 366x646.
QSize TResizablePanel::OuterSize(const QSize &content) const {
  const int frame = frameWidth();
  return content + QSize(2 * frame, 2 * frame);
}

// The inverse of OuterSize, read from the panel's current size, so it also reflects a size set
// with the grip.
QSize TResizablePanel::ContentSize() const {
  const int frame = frameWidth();
  return size() - QSize(2 * frame, 2 * frame);
}

void TResizablePanel::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  const QSize hint = grip_->sizeHint();
  // The grip is not in the panel's layout, so it is placed by hand at the lower right corner, at
  // its hinted size, on every resize.
  grip_->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(),
                     hint.height());
  // The browser form is created after the grip and would otherwise cover it.
  grip_->raise();
  // Connected to BrowserPanelResize, so grip drags and UpdateBrowserSize both reach the scroll
  // content and the stored size.
  emit Resized();
}

// ---- TAppDebuggerDockForm ----------------------------------------------------------------------

TAppDebuggerDockForm::TAppDebuggerDockForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AppDebuggerDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ActionToolBar1 = new QToolBar(this);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  // Icons from the program's icon font; their captions where the font is missing.
  const bool icons = TIconFonts::Available(TIconSet::Solid);
  ActionToolBar1->setToolButtonStyle(icons ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
  ActionToolBar1->setIconSize(QSize(16, 16));
  SizesListComboBox = new QComboBox(this);
  SizesListComboBox->setObjectName(QStringLiteral("SizesListComboBox"));
  // Editable with NoInsert: typed text is never added to the list; Enter is applied by eventFilter
  // instead.
  SizesListComboBox->setEditable(true);
  SizesListComboBox->setInsertPolicy(QComboBox::NoInsert);
  SizesListComboBox->setMinimumContentsLength(9);
  ScreenNamesComboBox = new QComboBox(this);
  ScreenNamesComboBox->setObjectName(QStringLiteral("ScreenNamesComboBox"));
  ScreenNamesComboBox->setEditable(true);
  ScreenNamesComboBox->setInsertPolicy(QComboBox::NoInsert);
  ScreenNamesComboBox->setMinimumContentsLength(14);
  ActionToolBar1->addWidget(SizesListComboBox);
  ActionToolBar1->addWidget(ScreenNamesComboBox);
  ActionToolBar1->addSeparator();

  // The panel's commands are rows of the command table: its tool bar and its pop-up menu.
  commands_ = new TCommandActions(IdeCore::TCommandContext::DevicePreview, this,
                                  Qt::WidgetWithChildrenShortcut);
  // The colours are captured once, so the icons keep the palette of construction time.
  const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
  const QColor disabled = palette().color(QPalette::Disabled, QPalette::WindowText);
  if (icons)
    commands_->SetIcons([text, disabled](const IdeCore::TCommandInfo &row) {
      return TIconFonts::Icon(TIconSet::Solid, row.Image.Glyph, text, disabled);
    });
  const auto action = [this](const char *id) { return commands_->Action(QLatin1String(id)); };
  GoBackAction = action("GoBackAction");
  GoHomeAction = action("GoHomeAction");
  GoForwardAction = action("GoForwardAction");
  RotateAction = action("RotateAction");
  ZoomInAction = action("ZoomInAction");
  ZoomOutAction = action("ZoomOutAction");
  ZoomResetAction = action("ZoomResetAction");
  DevConsoleAction = action("DevConsoleAction");
  // Filled after the two boxes and the separator, so the command buttons follow them.
  commands_->Fill(ActionToolBar1, IdeCore::TCommandBar::DevicePreviewToolBar);
  layout->addWidget(ActionToolBar1);

  PanelBrowserScrollBox = new QScrollArea(this);
  PanelBrowserScrollBox->setObjectName(QStringLiteral("PanelBrowserScrollBox"));
  PanelBrowserScrollBox->setFrameShape(QFrame::NoFrame);
  // The scroll content keeps the size BrowserPanelResize gives it, so a preview larger than the
  // visible area scrolls instead of being squeezed.
  PanelBrowserScrollBox->setWidgetResizable(false);
  // The content has no layout; the browser panel sits at a fixed offset inside it.
  scrollContent_ = new QWidget;
  PanelBrowserScrollBox->setWidget(scrollContent_);
  layout->addWidget(PanelBrowserScrollBox, 1);

  // The panel's pop-up menu: Go back, Go forward, a separator and Index.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  addActions(commands_->Menu(IdeCore::TCommandBar::DevicePreviewMenu)->actions());

  browserPanel_ = new TResizablePanel(scrollContent_);
  browserPanel_->setObjectName(QStringLiteral("BrowserPanel"));
  browserPanel_->move(kPanelOffset, kPanelOffset);
  // Connected before the first UpdateBrowserSize, so the starting size also grows the scroll
  // content and is stored.
  connect(browserPanel_, &TResizablePanel::Resized, this,
          [this] { guarded([this] { BrowserPanelResize(); }); });

  const auto &debugger = ProgramConfig().Debugger;
  // Example: BrowserWidth 0 gives UpdateBrowserSize(360, 640); a stored 414x896 is passed on as
  // is, and both are then held within limits.
  if (debugger.BrowserWidth <= kLeastStoredWidth)
    UpdateBrowserSize(kDefaultWidth, kDefaultHeight);
  else
    UpdateBrowserSize(debugger.BrowserWidth, debugger.BrowserHeight);

  browserForm_ = new TBrowserForm(browserPanel_);
  browserForm_->SetAllowDebug(true);
  auto *panelLayout = new QVBoxLayout(browserPanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // The browser form's size hint must not shrink or grow the panel away from the preview size.
  panelLayout->setSizeConstraint(QLayout::SetNoConstraint); // the user's size holds
  panelLayout->addWidget(browserForm_);
  browserForm_->show();
  connect(browserForm_, &TBrowserForm::NavigationCompleted, this,
          [this](bool) { guarded([this] { NavigationCompleted(); }); });
  connect(browserForm_, &TBrowserForm::HistoryChanged, this, [this] { UpdateHistoryActions(); });
  // Back and Forward get an enabled test; commands_->Update(), called on HistoryChanged and after
  // each navigation, re-evaluates it.
  commands_->Register(QStringLiteral("GoBackAction"), [this] { browserForm_->GoBack(); },
                      [this] { return browserForm_->CanGoBack(); });
  commands_->Register(QStringLiteral("GoForwardAction"), [this] { browserForm_->GoForward(); },
                      [this] { return browserForm_->CanGoForward(); });
  commands_->Register(QStringLiteral("GoHomeAction"), [this] { GoHomeActionExecute(); });
  commands_->Register(QStringLiteral("RotateAction"), [this] { RotateActionExecute(); });
  commands_->Register(QStringLiteral("ZoomInAction"), [this] { ZoomInActionExecute(); });
  commands_->Register(QStringLiteral("ZoomOutAction"), [this] { ZoomOutActionExecute(); });
  commands_->Register(QStringLiteral("ZoomResetAction"), [this] { ZoomResetActionExecute(); });
  commands_->Register(QStringLiteral("DevConsoleAction"), [this] { DevConsoleActionExecute(); });
  UpdateHistoryActions();

  FillSizesList();
  FillScreenNamesList();
  // The fill functions clear the boxes, which also empties an editable box's text, so the size
  // text is written afterwards.
  SizesListComboBox->setEditText(
      mvr::format(QStringLiteral("%dx%d"), browserPanel_->ContentSize().width(),
                  browserPanel_->ContentSize().height()));

  // activated fires only on a user's choice, not on setCurrentIndex, so the handlers never start
  // each other.
  connect(SizesListComboBox, qOverload<int>(&QComboBox::activated), this,
          [this](int) { guarded([this] { SizesListComboBoxSelect(); }); });
  connect(ScreenNamesComboBox, qOverload<int>(&QComboBox::activated), this,
          [this](int) { guarded([this] { ScreenNamesComboBoxSelect(); }); });
  // Enter in either box applies its text (the boxes add nothing to their lists). The key reaches
  // the box that has the focus, which hands it to its line edit without passing that one's
  // filters: both are watched.
  for (QComboBox *box : {SizesListComboBox, ScreenNamesComboBox}) {
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }
}

TAppDebuggerDockForm::~TAppDebuggerDockForm() {
  AppModuleRef = nullptr;
}

// Return or Enter in either box or its line edit runs that box's apply handler and is consumed, so
// the combo box never handles the key itself; other keys pass on.
bool TAppDebuggerDockForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == SizesListComboBox || watched == SizesListComboBox->lineEdit()) {
        guarded([this] { SizesListComboBoxSelect(); });
        return true;
      }
      if (watched == ScreenNamesComboBox || watched == ScreenNamesComboBox->lineEdit()) {
        guarded([this] { ScreenNamesComboBoxSelect(); });
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString TAppDebuggerDockForm::AppIndexUrl(quint16 port) {
  return mvr::format(QStringLiteral("http://127.0.0.1:%d"),
                     port ? int(port) : ProgramConfig().Debugger.PreviewPort());
}

void TAppDebuggerDockForm::UpdateBrowserSize(int width, int height) {
  // A stored size or an app's size the panel cannot show is held within its limits.
  const QSize held = IdeCore::HeldPreviewSize(QSize(width, height));
  width = held.width();
  height = held.height();
  // The panel goes back to its offset each time, so it always starts at the scroll content's top
  // left.
  browserPanel_->move(kPanelOffset, kPanelOffset);
  // The box shows the held size, not the one requested.
  SizesListComboBox->setEditText(mvr::format(QStringLiteral("%dx%d"), width, height));
  // Widget sizes are in device-independent pixels, which are CSS pixels at zoom 1: the screen's
  // scale is applied by the window system.
  browserPanel_->resize(browserPanel_->OuterSize(QSize(width, height)));
}

// Sizes the scroll content to the panel plus the offset as a right and bottom margin: a panel at
// 4,4 of 366x646 gives 374x654. The stored size is the content size, without the frame.
void TAppDebuggerDockForm::BrowserPanelResize() {
  const QSize content = browserPanel_->ContentSize();
  scrollContent_->resize(browserPanel_->x() + browserPanel_->width() + kPanelOffset,
                         browserPanel_->y() + browserPanel_->height() + kPanelOffset);
  auto &debugger = ProgramConfig().Debugger;
  debugger.BrowserWidth = content.width();
  debugger.BrowserHeight = content.height();
}

void TAppDebuggerDockForm::SizesListComboBoxSelect() {
  // A text that is no size the panel can show changes nothing, the device list included.
  const std::optional<QSize> size = IdeCore::PreviewSizeOfText(SizesListComboBox->currentText());
  if (!size)
    return;
  // Index 0 is "Custom size", since the typed size belongs to no listed device.
  ScreenNamesComboBox->setCurrentIndex(0);
  UpdateBrowserSize(size->width(), size->height());
}

// A name ScreenSizeOfName gives no size text for changes nothing; otherwise the size box takes
// that text before it is applied.
void TAppDebuggerDockForm::ScreenNamesComboBoxSelect() {
  const QString text = IdeCore::ScreenSizeOfName(ScreenNamesComboBox->currentText());
  if (text.isEmpty())
    return;
  SizesListComboBox->setEditText(text);
  if (const std::optional<QSize> size = IdeCore::PreviewSizeOfText(text))
    UpdateBrowserSize(size->width(), size->height());
}

// Swaps the size in the size box's text, not the grip-set panel size: "360x640" becomes
// UpdateBrowserSize(640, 360). The device box is left as it is.
void TAppDebuggerDockForm::RotateActionExecute() {
  if (const std::optional<QSize> size =
          IdeCore::PreviewSizeOfText(SizesListComboBox->currentText()))
    UpdateBrowserSize(size->height(), size->width());
}

void TAppDebuggerDockForm::FillSizesList() {
  SizesListComboBox->clear();
  SizesListComboBox->addItems(IdeCore::DistinctScreenSizes());
  // Every size shows without scrolling the drop-down.
  SizesListComboBox->setMaxVisibleItems(SizesListComboBox->count());
}

void TAppDebuggerDockForm::FillScreenNamesList() {
  ScreenNamesComboBox->clear();
  // "Custom size" stays first; SizesListComboBoxSelect goes back to it.
  ScreenNamesComboBox->addItem(Tr("Custom size"));
  ScreenNamesComboBox->addItems(IdeCore::ScreenNames());
  ScreenNamesComboBox->setCurrentIndex(0);
  ScreenNamesComboBox->setMaxVisibleItems(ScreenNamesComboBox->count() / 2);
}

void TAppDebuggerDockForm::NavigateToAppIndex(quint16 port) {
  // Kept for Home; later runs on other ports replace it.
  appPort_ = port;
  browserForm_->NavigateInNewPage(QUrl(AppIndexUrl(port)));
}

void TAppDebuggerDockForm::GoHomeActionExecute() {
  // Before any NavigateToAppIndex, appPort_ is 0 and the configured port is used.
  browserForm_->NavigateInNewPage(QUrl(AppIndexUrl(appPort_)));
}

void TAppDebuggerDockForm::NavigationCompleted() {
  // Each new page starts at the top left of the form and at the stored zoom, sanitized before use.
  if (QWidget *view = browserForm_->WebView())
    view->move(0, 0);
  SetZoom(IdeCore::SanitizedZoomFactor(ProgramConfig().Debugger.ZoomFactor));
  UpdateHistoryActions();
}

double TAppDebuggerDockForm::ZoomFactor() const {
  QWebEngineView *view = browserForm_->WebView();
  // Without a web view the factor reads 1.0, which zoom in and out then step from.
  return view ? view->zoomFactor() : 1.0;
}

void TAppDebuggerDockForm::SetZoom(double factor) {
  if (QWebEngineView *view = browserForm_->WebView())
    view->setZoomFactor(factor);
}

void TAppDebuggerDockForm::ZoomInActionExecute() {
  SetZoom(IdeCore::SteppedZoomFactor(ZoomFactor(), kZoomStep));
  // What is stored is read back from the view after the change, so it is 1.0 when there is no web
  // view yet.
  ProgramConfig().Debugger.ZoomFactor = IdeCore::SanitizedZoomFactor(ZoomFactor());
}

void TAppDebuggerDockForm::ZoomOutActionExecute() {
  SetZoom(IdeCore::SteppedZoomFactor(ZoomFactor(), -kZoomStep));
  ProgramConfig().Debugger.ZoomFactor = IdeCore::SanitizedZoomFactor(ZoomFactor());
}

void TAppDebuggerDockForm::ZoomResetActionExecute() {
  SetZoom(1.0);
  ProgramConfig().Debugger.ZoomFactor = IdeCore::SanitizedZoomFactor(ZoomFactor());
}

void TAppDebuggerDockForm::DevConsoleActionExecute() {
  // Before the first navigation the command does nothing.
  if (browserForm_->FirstNavigationDone())
    browserForm_->OpenDevTools();
}

void TAppDebuggerDockForm::UpdateHistoryActions() {
  commands_->Update();
}

} // namespace Mavorin::Designtime
