#pragma once
// The print preview of the code editor's text: pages one at a time, page keys, zoom levels in a
// pop-up menu, printing what it shows. Escape released anywhere in it closes it.
//
// It knows nothing of what it shows: its owner gives the printer the pages are laid out for,
// what paints them and what prints them (printutils.h builds it so).
#include <QDialog>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QPrintPreviewWidget;
class QPrinter;
class QStatusBar;

namespace Mavorin::Designtime {

class TCommandActions;

class TPrintPreviewForm : public QDialog {
  Q_OBJECT
public:
  // Paints every page on the printer it is given (the preview's own stand-in for `printer`).
  using TPaint = std::function<void(QPrinter *)>;

  // Previews the pages `paint` paints for `printer` (which must outlive the form) at 100 % on
  // the first page; its Print command calls `print`.
  TPrintPreviewForm(QPrinter &printer, TPaint paint, std::function<void()> print,
                    QWidget *parent = nullptr);
  ~TPrintPreviewForm() override;

  QPrintPreviewWidget *EditorPrintPreview() const { return preview_; }
  QMenu *PopupMenu() const { return popup_; }
  // The form's commands by name ("NextPageAction", "Zoom100" for the zoom items ...).
  QAction *Action(const QString &name) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void ShowPageInfo();
  void Zoom(int tag);
  void GoTo(int page);

  TPaint paint_;
  std::function<void()> print_;
  QPrintPreviewWidget *preview_ = nullptr;
  TCommandActions *commands_ = nullptr;
  QMenu *popup_ = nullptr;
  QActionGroup *zoomGroup_ = nullptr;
  QStatusBar *status_ = nullptr;
};

} // namespace Mavorin::Designtime
