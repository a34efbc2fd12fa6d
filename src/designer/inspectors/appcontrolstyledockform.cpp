/*
 * Shows the normal, hover and focus styles of the inspected object in three property inspectors,
 * each on a tab of one tab widget. UpdateData asks the design control, view or app for its style
 * description and hands each state to its inspector. ClearData empties all three, hides the tabs
 * and restores the plain caption. The caption names the object only while the tabs are shown, and
 * each committed style value repaints a design control's preview.
 */
#include "designer/inspectors/appcontrolstyledockform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::Tr;

TAppControlStyleDockForm::TAppControlStyleDockForm(TAppModule &app, QWidget *parent)
    : TInspectorDockForm(app, EmptyCaption(), parent) {
  setObjectName(QStringLiteral("AppControlStyleDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->setDocumentMode(true);
  // The three states stay in sight however narrow the panel: their tabs give up letters rather
  // than go behind scroll arrows.
  pages_->setUsesScrollButtons(false);
  pages_->setElideMode(Qt::ElideRight);
  const char *const tabs[] = {"Style", "Hover", "Focus"};
  const char *const names[] = {"NormalStyleInspector", "HoverStyleInspector",
                               "FocusStyleInspector"};
  // Index i ties tab, object name and inspector together (0 normal, 1 hover, 2 focus), the order
  // that Inspector(state) and UpdateData's states array rely on.
  for (int i = 0; i < 3; ++i) {
    inspectors_[i] = new TPropertyInspector(pages_);
    inspectors_[i]->setObjectName(QString::fromLatin1(names[i]));
    inspectors_[i]->View()->setAccessibleName(Tr(tabs[i]));
    pages_->addTab(inspectors_[i], Tr(tabs[i]));
    TPropertyInspector *inspector = inspectors_[i];
    connect(inspector, &TPropertyInspector::valueError, this,
            [this, inspector](const QString &message) { ShowRefusal(inspector, message); });
    // A committed style value repaints the control's design-time preview.
    connect(inspectors_[i], &TPropertyInspector::valueChanged, this, [this] {
      guarded([this] {
        if (auto *design = dynamic_cast<TDesignControl *>(current_))
          design->RenderHtml();
      });
    });
  }
  pages_->hide();
  layout->addWidget(pages_);
  // Called last because it shows the object already inspected at once, through UpdateData, which
  // needs the tabs and all three inspectors built.
  FollowApp();
}

// The empty panel's caption reads the same in every interface language (its "Style" tab is
// translated).
QString TAppControlStyleDockForm::EmptyCaption() { return QStringLiteral("Style"); }

void TAppControlStyleDockForm::UpdateCaption() {
  if (current_ && !pages_->isHidden())
    SetCaption(mvr::format(Tr("%s Style"), InspectedName(current_)));
}

void TAppControlStyleDockForm::RefreshValues() {
  for (TPropertyInspector *inspector : inspectors_)
    inspector->RefreshValues();
}

void TAppControlStyleDockForm::ClearData() {
  for (TPropertyInspector *inspector : inspectors_)
    inspector->Clear();
  pages_->hide();
  SetCaption(EmptyCaption());
}

void TAppControlStyleDockForm::UpdateData(TPropertyHost *control) {
  // A repeat of the shown object is skipped, but the same object left hidden (cleared, or with an
  // empty normal inspector) is filled again on the next call.
  if (control == current_ && (control == nullptr || !pages_->isHidden()))
    return;
  // ClearData leaves current_ alone and it is set afterwards, so a null control or a missing app
  // keeps the panel empty yet remembers the object asked for.
  ClearData();
  current_ = control;
  if (!control || !app_)
    return;
  TStyleInspectorDescription styles;
  if (auto *design = dynamic_cast<TDesignControl *>(control))
    design->FillStyleInspectors(styles);
  else if (auto *view = dynamic_cast<TAppViewDesignerModule *>(control))
    view->FillStyleInspectors(styles);
  else if (control == app_)
    app_->FillStyleInspectors(styles);
  if (!styles.NormalStyle)
    return;
  TInspectorDescription description;
  description.Categories = styles.Groups;
  // All three states share one description that carries only the style groups as its categories.
  TControlStyle *states[] = {styles.NormalStyle, styles.HoverStyle, styles.FocusStyle};
  for (int i = 0; i < 3; ++i)
    inspectors_[i]->SetObject(states[i], description);
  // Only the normal inspector is checked: when it shows no property, the whole panel stays empty
  // whatever hover or focus hold.
  if (inspectors_[0]->IsEmpty()) {
    ClearData();
    return;
  }
  pages_->setCurrentIndex(0);
  pages_->show();
  UpdateCaption();
}

void TAppControlStyleDockForm::keyPressEvent(QKeyEvent *event) {
  // The help key gets here because the base class accepts its shortcut override while an object is
  // inspected; help is shown for that object.
  if (current_ && TCommandActions::IsHelpKey(*event)) {
    guarded([this] { AppsModule().ShowControlHelpFromStyleInspector(current_); });
    return;
  }
  QWidget::keyPressEvent(event);
}

} // namespace Mavorin::Designtime
