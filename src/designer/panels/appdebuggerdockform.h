#pragma once
// The device preview panel of an app: the running app in an embedded browser sized like a chosen
// device, loaded from the IDE's preview server on the loopback address. The user picks one of the
// preset devices or types a size (CSS pixels), rotates the device, zooms, goes back and forward,
// returns to the app's start page and opens the developer tools. Size and zoom are kept in the
// program configuration (Debugger.BrowserWidth/BrowserHeight/ZoomFactor, CSS pixels).
#include <QFrame>
#include <QWidget>

class QAction;
class QComboBox;
class QScrollArea;
class QSizeGrip;
class QToolBar;

namespace Mavorin::Designtime {

class TAppModule;
class TBrowserForm;
class TCommandActions;

// A framed panel the user resizes with the grip in its lower right corner.
class TResizablePanel : public QFrame {
  Q_OBJECT
public:
  explicit TResizablePanel(QWidget *parent = nullptr);
  // The panel's size for a content size, and the content size of the panel's size.
  QSize OuterSize(const QSize &content) const;
  QSize ContentSize() const;

signals:
  void Resized();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QSizeGrip *grip_;
};

class TAppDebuggerDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppDebuggerDockForm(QWidget *parent = nullptr);
  ~TAppDebuggerDockForm() override;

  TAppModule *AppModuleRef = nullptr;

  // Shows and applies a preview size in CSS pixels.
  void UpdateBrowserSize(int width, int height);
  // Loads the app's start page from the preview server listening on `port`; Home goes back to
  // it on that port, whatever the options say meanwhile.
  void NavigateToAppIndex(quint16 port);
  // The address the preview loads: "http://127.0.0.1:<port>"; without a port the configured one
  // (Debugger.PreviewPort()).
  static QString AppIndexUrl(quint16 port = 0);

  QToolBar *ActionToolBar1;
  QScrollArea *PanelBrowserScrollBox;
  QComboBox *SizesListComboBox;
  QComboBox *ScreenNamesComboBox;
  TCommandActions *commands_;
  QAction *GoBackAction;
  QAction *GoHomeAction;
  QAction *GoForwardAction;
  QAction *RotateAction;
  QAction *ZoomInAction;
  QAction *ZoomOutAction;
  QAction *ZoomResetAction;
  QAction *DevConsoleAction;

  TResizablePanel *BrowserPanel() const { return browserPanel_; }
  TBrowserForm *BrowserForm() const { return browserForm_; }

  // Handlers (public so that the keyboard paths and tests reach them).
  void SizesListComboBoxSelect();
  void ScreenNamesComboBoxSelect();
  void RotateActionExecute();
  void ZoomInActionExecute();
  void ZoomOutActionExecute();
  void ZoomResetActionExecute();
  void GoHomeActionExecute();
  void DevConsoleActionExecute();
  // The zoom factor of the browser (1.0 before it has a page).
  double ZoomFactor() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BrowserPanelResize();
  void NavigationCompleted();
  void UpdateHistoryActions();
  void SetZoom(double factor);
  void FillSizesList();
  void FillScreenNamesList();

  TResizablePanel *browserPanel_ = nullptr;
  TBrowserForm *browserForm_ = nullptr;
  QWidget *scrollContent_ = nullptr;
  bool applyingSize_ = false;
  quint16 appPort_ = 0; // the port of the run shown last; 0 before any
};

} // namespace Mavorin::Designtime
