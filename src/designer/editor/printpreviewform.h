#pragma once
// The print preview of the code editor's text: pages one at a time, page keys, zoom levels in a
// pop-up menu, printing what it shows. Escape released anywhere in it closes it.
#include <QDialog>

class QAction;
class QActionGroup;
class QMenu;
class QPrintPreviewWidget;
class QPrinter;
class QStatusBar;

namespace Mavorin::Designtime {

struct TPrintJob;

class TPrintPreviewForm : public QDialog {
  Q_OBJECT
public:
  // Previews `job` (which must outlive the form) at 100 % on its first page.
  explicit TPrintPreviewForm(TPrintJob &job, QWidget *parent = nullptr);
  ~TPrintPreviewForm() override;

  QPrintPreviewWidget *EditorPrintPreview() const { return preview_; }
  QMenu *PopupMenu() const { return popup_; }
  // The form's commands by name ("NextPageAction", "Zoom100" for the zoom items ...).
  QAction *Action(const QString &name) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Paint(QPrinter *printer);
  void ShowPageInfo();
  void Zoom(int tag);
  void GoTo(int page);

  TPrintJob &job_;
  QPrintPreviewWidget *preview_ = nullptr;
  QMenu *popup_ = nullptr;
  QActionGroup *zoomGroup_ = nullptr;
  QStatusBar *status_ = nullptr;
};

} // namespace Mavorin::Designtime
