#pragma once
// What the help, welcome, about and web browser panels share: a tool bar (icons only) with
// Go back, the panel's home command and Go forward over one TBrowserForm, the tab caption, and
// the bridge answers of the panel's kind.
#include "designer/browser/browserform.h"
#include "idecore/bridgeanswers.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QToolBar;

namespace Mavorin::Designtime {
class TCommandActions;
}

namespace Mavorin::Ide {

class TProgramBrowserPanel : public QWidget {
  Q_OBJECT
public:
  // `homeCaption`/`homeHint` empty: no home command. The caption is the English tab caption.
  TProgramBrowserPanel(IdeCore::TBridgeHost host, const QString &panelName, const char *caption,
                       const char *homeCaption, const char *homeHint, QWidget *parent = nullptr);
  ~TProgramBrowserPanel() override;

  Designtime::TBrowserForm *BrowserForm() const { return browser_; }
  QToolBar *ToolBar() const { return toolBar_; }
  QAction *GoBackAction() const { return goBack_; }
  QAction *GoForwardAction() const { return goForward_; }
  QAction *GoHomeAction() const { return goHome_; } // null for the web browser

  // The translated tab caption.
  QString Caption() const;
  void SetCaption(const char *caption);
  // True while the panel is a tab of the document area (or, without one, a visible window).
  bool IsShowing() const;
  // Adds the panel as a tab of the document area when absent and makes it current.
  void ShowPanel();
  // Takes the panel out of the document area (it stays alive for the next show).
  void ClosePanel();
  // Shows `url` in the panel's browser.
  void Load(const QUrl &url);

  // What the panel's answers are made of, gathered now.
  virtual IdeCore::TBridgeFacts Facts() const;

protected:
  // The home command.
  virtual void GoHome() {}

private:
  void HandleMessage(const QString &message);
  void UpdateHistoryActions();

  IdeCore::TBridgeHost host_;
  const char *caption_;
  Designtime::TBrowserForm *browser_ = nullptr;
  QToolBar *toolBar_ = nullptr;
  Designtime::TCommandActions *commands_ = nullptr;
  QAction *goBack_ = nullptr;
  QAction *goForward_ = nullptr;
  QAction *goHome_ = nullptr;
};

} // namespace Mavorin::Ide
