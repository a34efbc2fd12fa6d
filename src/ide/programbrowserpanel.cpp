/*
 * Builds what every browser panel shares: a tool bar filled from the browser-panel command table,
 * with one TBrowserForm under it. Back, Forward and the optional Home action act on the browser.
 * Their enabled state comes from the command table's update, which runs whenever the browser's
 * history changes. Messages from allowed page hosts are first checked for a click, which focuses
 * the panel. Any other request is answered from Facts() only while the browser shows a page this
 * panel owns. The caption, showing and closing go through the main host's dock site when there is
 * one.
 */
#include "ide/programbrowserpanel.h"

#include "designer/services/commandactions.h"
#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programinfo.h"

#include <QAction>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Designtime::guarded;
using Designtime::MainHost;
using Shared::Tr;

TProgramBrowserPanel::TProgramBrowserPanel(IdeCore::TBridgeHost host, const QString &panelName,
                                           const char *caption, const char *homeCaption,
                                           const char *homeHint, QWidget *parent)
    : QWidget(parent), host_(host), caption_(caption) {
  setObjectName(panelName);
  setWindowTitle(Tr(caption));

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ActionToolBar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(16, 16));
  // Back, Home and Forward are rows of the command table; Home takes the name of the panel's own
  // start page, and a panel without one leaves it out.
  commands_ = new Designtime::TCommandActions(IdeCore::TCommandContext::BrowserPanel, this,
                                              Qt::WidgetWithChildrenShortcut);
  // The icon is chosen by the row's id: back and home get their own icons, and any other row gets
  // the forward arrow.
  commands_->SetIcons([this](const IdeCore::TCommandInfo &row) {
    const QString id = row.IdText();
    return style()->standardIcon(id == QLatin1String("GoBackAction")   ? QStyle::SP_ArrowBack
                                 : id == QLatin1String("GoHomeAction") ? QStyle::SP_DirHomeIcon
                                                                       : QStyle::SP_ArrowForward);
  });
  // Back and Forward are looked up before the bar is filled. Home is placed by Fill, then kept
  // only when homeCaption is not null; otherwise it is taken off the bar and goHome_ stays null.
  goBack_ = commands_->Action(QStringLiteral("GoBackAction"));
  goForward_ = commands_->Action(QStringLiteral("GoForwardAction"));
  commands_->Fill(toolBar_, IdeCore::TCommandBar::BrowserPanelToolBar);
  QAction *home = commands_->Action(QStringLiteral("GoHomeAction"));
  if (homeCaption) {
    goHome_ = home;
    goHome_->setText(Tr(homeCaption));
    goHome_->setToolTip(Tr(homeHint));
    goHome_->setStatusTip(Tr(homeHint));
  } else {
    toolBar_->removeAction(home);
  }

  browser_ = new Designtime::TBrowserForm(this);
  browser_->SetHostPanel(this);
  const QStringList hosts = IdeCore::PageHostsOf(host);
  // A kind with no allowed page hosts gets no message handler, so such a panel never answers its
  // pages.
  if (!hosts.isEmpty()) {
    browser_->SetAllowedPageHosts(hosts);
    browser_->SetMessageHandler([this](const QString &message) { HandleMessage(message); });
  }

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(browser_, 1);

  // Each registration gives the action its run and its enabled check. Home registers no enabled
  // check.
  commands_->Register(QStringLiteral("GoBackAction"), [this] { browser_->GoBack(); },
                      [this] { return browser_->CanGoBack(); });
  commands_->Register(QStringLiteral("GoForwardAction"), [this] { browser_->GoForward(); },
                      [this] { return browser_->CanGoForward(); });
  if (goHome_)
    commands_->Register(QStringLiteral("GoHomeAction"), [this] { GoHome(); });
  connect(browser_, &Designtime::TBrowserForm::HistoryChanged, this,
          [this] { UpdateHistoryActions(); });
  // Sets the enabled state once before any history change has happened.
  UpdateHistoryActions();
}

TProgramBrowserPanel::~TProgramBrowserPanel() = default;

// Translated at each call, so the caption follows a language change made after construction.
QString TProgramBrowserPanel::Caption() const { return Tr(caption_); }

void TProgramBrowserPanel::SetCaption(const char *caption) {
  caption_ = caption;
  setWindowTitle(Tr(caption));
  // The tab text changes only when the panel is already a tab of the dock site. Otherwise only the
  // window title changes.
  if (QTabWidget *tabs = MainHost().DockSite()) {
    const int index = tabs->indexOf(this);
    if (index >= 0)
      tabs->setTabText(index, Tr(caption));
  }
}

bool TProgramBrowserPanel::IsShowing() const {
  // indexOf takes a non-const pointer, hence the cast. Without a dock site, visibility decides
  // instead.
  if (QTabWidget *tabs = MainHost().DockSite())
    return tabs->indexOf(const_cast<TProgramBrowserPanel *>(this)) >= 0;
  return isVisible();
}

void TProgramBrowserPanel::ShowPanel() {
  // The title is set from the current translation before docking.
  setWindowTitle(Caption());
  Designtime::TDockingUtils::DockAsTabbedDoc(MainHost().DockSite(), this);
}

void TProgramBrowserPanel::ClosePanel() {
  // The panel is taken out of the tab widget and hidden, but not deleted.
  if (QTabWidget *tabs = MainHost().DockSite()) {
    const int index = tabs->indexOf(this);
    if (index >= 0)
      tabs->removeTab(index);
  }
  hide();
}

void TProgramBrowserPanel::Load(const QUrl &url) {
  // An empty URL, such as the one given for a refused help topic, is ignored.
  if (url.isEmpty())
    return;
  browser_->Navigate(url);
}

IdeCore::TBridgeFacts TProgramBrowserPanel::Facts() const {
  IdeCore::TBridgeFacts facts;
  facts.Version = QString::fromLatin1(Shared::kProgramVersion);
  // Read from the configuration at each call, so answers follow the current theme and run count.
  facts.DarkTheme = Shared::ProgramConfig().GUI.DarkTheme;
  facts.ExecCount = Shared::ProgramConfig().Behaviour.ExecCount;
  return facts;
}

void TProgramBrowserPanel::HandleMessage(const QString &message) {
  using TKind = IdeCore::TBridgeOutcome::TKind;
  // The click notification needs no facts; a request is answered only for the panel's own pages.
  const IdeCore::TBridgeOutcome click = IdeCore::answer(IdeCore::TBridgeHost::WebBrowser, message, {});
  // The click test uses the web-browser host and empty facts. Any other outcome falls through to
  // the panel's own answer.
  if (click.Kind == TKind::Click) {
    browser_->FocusHostPanel();
    return;
  }
  // A message from a page the panel does not own gets no answer, even when its host is allowed.
  if (!IdeCore::PanelOwnsPage(host_, browser_->Url()))
    return;
  const IdeCore::TBridgeOutcome outcome = IdeCore::answer(host_, message, Facts());
  // Only a reply is posted back; every other outcome sends nothing.
  if (outcome.Kind == TKind::Reply)
    browser_->PostWebMessageAsJson(outcome.Reply);
}

void TProgramBrowserPanel::UpdateHistoryActions() {
  commands_->Update();
}

} // namespace Mavorin::Ide
