/*
 * A dialog around a QPrintPreviewWidget on the printer it is given. The widget asks for pages
 * whenever it rebuilds them, and the owner's paint function lays every page out on the printer the
 * widget hands over. Page, zoom, print and close commands come from the command table, and they
 * are added to the dialog so their keys work in the whole window. GoTo keeps the page inside the
 * page count and refreshes the title, and Zoom checks the matching zoom item and sets the widget's
 * zoom mode. An application-wide event filter, installed in the constructor and removed in the
 * destructor, closes the dialog when Escape is released.
 */
#include "designer/editor/printpreviewform.h"

#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <utility>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TPrintPreviewForm::TPrintPreviewForm(QPrinter &printer, TPaint paint, std::function<void()> print,
                                     QWidget *parent)
    : QDialog(parent), paint_(std::move(paint)), print_(std::move(print)) {
  setObjectName(QStringLiteral("PrintPreviewForm"));
  setWindowTitle(Tr("[App editor print preview]"));
  resize(900, 700);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  preview_ = new QPrintPreviewWidget(&printer, this);
  preview_->setObjectName(QStringLiteral("EditorPrintPreview"));
  layout->addWidget(preview_, 1);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);

  // The commands and their keys are the command table's; the keys act anywhere in the window.
  commands_ = new TCommandActions(IdeCore::TCommandContext::PrintPreview, this, Qt::WindowShortcut);
  // GoTo clamps the target, so Previous on page 1 or Next on the last page leaves the page where
  // it is.
  commands_->Register(QStringLiteral("FirstPageAction"), [this] { GoTo(1); });
  commands_->Register(QStringLiteral("PrevPageAction"),
                      [this] { GoTo(preview_->currentPage() - 1); });
  commands_->Register(QStringLiteral("NextPageAction"),
                      [this] { GoTo(preview_->currentPage() + 1); });
  commands_->Register(QStringLiteral("LastPageAction"), [this] { GoTo(preview_->pageCount()); });
  // -2 is the page-width tag of the zoom loop below, so this command fits the page to the window's
  // width.
  commands_->Register(QStringLiteral("ZoomInOutAction"), [this] { Zoom(-2); });
  commands_->Register(QStringLiteral("PrintAction"), [this] {
    if (print_)
      print_();
  });
  commands_->Register(QStringLiteral("CloseAction"), [this] { reject(); });

  // The zoom items are checked one at a time; each action keeps its zoom as its data.
  zoomGroup_ = new QActionGroup(this);
  // Positive tags are percentages that Zoom turns into factors (200 gives 2.0), and -2 and -1
  // choose Zoom's fit-to-width and whole-page branches.
  for (const auto &[id, tag] : {std::pair{"Zoom25", 25}, {"Zoom50", 50}, {"Zoom100", 100},
                                {"Zoom200", 200}, {"Zoom400", 400}, {"ZoomPageWidth", -2},
                                {"ZoomWholePage", -1}}) {
    const QString name = QLatin1String(id);
    // The init-capture copies the tag, so each action keeps its own zoom value.
    commands_->Register(name, [this, tag = tag] { Zoom(tag); });
    QAction *a = commands_->Action(name);
    a->setData(tag);
    zoomGroup_->addAction(a);
  }
  // With the window shortcut context, an action's key only works once the action is added to a
  // widget of the window.
  for (const QString &id : commands_->Ids())
    addAction(commands_->Action(id));
  commands_->Update();

  // The pop-up menu: the table's entries.
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu"));
  commands_->Fill(popup_, IdeCore::TCommandBar::PreviewMenu);

  // The preview rebuilds its pages through this signal, and paint_ lays out every page on the
  // printer it passes.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter *target) { guarded([this, target] { paint_(target); }); });
  connect(preview_, &QPrintPreviewWidget::previewChanged, this,
          [this] { guarded([this] { ShowPageInfo(); }); });
  // The pages are shown by a view inside the preview: the menu opens on it.
  for (QWidget *w : {static_cast<QWidget *>(preview_),
                     static_cast<QWidget *>(preview_->findChild<QGraphicsView *>())}) {
    // findChild gives null when the preview holds no graphics view, and that entry is skipped.
    if (!w)
      continue;
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint &pos) { popup_->popup(w->mapToGlobal(pos)); });
  }
  // Escape is seen before the controls, wherever the focus is in the window.
  qApp->installEventFilter(this);

  // The zoom is set first so the 100 % item is checked. updatePreview then paints the pages, which
  // gives GoTo a page count, since GoTo does nothing while there are no pages.
  Zoom(100);
  preview_->updatePreview();
  GoTo(1);
}

TPrintPreviewForm::~TPrintPreviewForm() {
  qApp->removeEventFilter(this);
}

QAction *TPrintPreviewForm::Action(const QString &name) const {
  return commands_->Action(name);
}

void TPrintPreviewForm::ShowPageInfo() {
  setWindowTitle(mvr::format(Tr("Quenlix Mavorin - Print preview - Showing page %d of %d"),
                             preview_->currentPage(), preview_->pageCount()));
}

void TPrintPreviewForm::GoTo(int page) {
  // std::clamp needs its lower bound not above its upper one, and this check keeps 1 ≤ pageCount.
  if (preview_->pageCount() < 1)
    return;
  preview_->setCurrentPage(std::clamp(page, 1, preview_->pageCount()));
  ShowPageInfo();
}

void TPrintPreviewForm::Zoom(int tag) {
  // The group is exclusive, so checking the matching item unchecks the one checked before.
  for (QAction *a : zoomGroup_->actions())
    if (a->data().toInt() == tag)
      a->setChecked(true);
  if (tag == -2) {
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  } else if (tag == -1) {
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  } else {
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(tag / 100.0);
  }
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees every object's events. It acts only for widgets in this window while the
  // dialog is shown, and returning true keeps the release from reaching the control.
  if (event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == this && isVisible()) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPrintPreviewForm::keyPressEvent(QKeyEvent *event) {
  // Escape closes on its release, not on its press.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace Mavorin::Designtime
