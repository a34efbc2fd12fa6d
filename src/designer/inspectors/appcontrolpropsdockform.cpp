#include "designer/inspectors/appcontrolpropsdockform.h"

#include "controls/controlnames.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/inspectors/propertyinspector.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/format.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::Tr;

TAppControlPropsDockForm::TAppControlPropsDockForm(TAppModule &app, QWidget *parent)
    : TInspectorDockForm(app, Tr("Properties"), parent) {
  setObjectName(QStringLiteral("AppControlPropsDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  inspector_ = new TPropertyInspector(this);
  inspector_->hide();
  layout->addWidget(inspector_);

  connect(inspector_, &TPropertyInspector::valueChanging, this,
          [this](const QString &name, const QString &value, bool *allow) {
            if (!guarded([&] { ValueChanging(name, value, allow); }))
              *allow = false;
          });
  connect(inspector_, &TPropertyInspector::valueChanged, this,
          [this](const QString &name) { guarded([&] { ValueChanged(name); }); });
  connect(inspector_, &TPropertyInspector::itemSelected, this,
          [this](const QString &name) { guarded([&] { ItemSelected(name); }); });
  connect(inspector_, &TPropertyInspector::valueError, this,
          [](const QString &message) { ShowError(message); });

  FollowApp();
}

void TAppControlPropsDockForm::RefreshValues() { inspector_->RefreshValues(); }

void TAppControlPropsDockForm::UpdateCaption() {
  if (current_ && !inspector_->isHidden())
    SetCaption(mvr::format(Tr("%s Properties"), InspectedName(current_)));
}

void TAppControlPropsDockForm::ClearData() {
  inspector_->hide();
  inspector_->Clear();
  SetCaption(Tr("Properties"));
}

void TAppControlPropsDockForm::UpdateData(TPropertyHost *control, bool force) {
  if (control == current_ && !force && (control == nullptr || !inspector_->IsEmpty()))
    return;
  ClearData();
  current_ = control;
  if (!control || !app_)
    return;
  TInspectorDescription description;
  if (auto *design = dynamic_cast<TDesignControl *>(control))
    design->FillPropsInspectors(description);
  else if (auto *view = dynamic_cast<TAppViewDesignerModule *>(control))
    view->FillPropsInspectors(description);
  else if (control == app_)
    app_->FillPropsInspectors(description);
  inspector_->SetObject(control, description);
  if (inspector_->IsEmpty()) {
    ClearData();
    return;
  }
  inspector_->show();
  UpdateCaption();
}

QString TAppControlPropsDockForm::CheckAppName(const QString &name) {
  if (name.trimmed().size() < 3)
    return mvr::format(Tr("\"%s\" is not a valid app name."), name);
  return QString();
}

QString TAppControlPropsDockForm::CheckName(const TAppModule &app, const QString &name) {
  if (!TNameScope::IsValidIdentifier(name))
    return mvr::format(Tr("\"%s\" is not a valid identifier."), name);
  if (app.ViewExists(name))
    return mvr::format(Tr("A view with name \"%s\" already exists in the app."), name);
  if (app.CurrentView() && app.CurrentView()->GetControlByName(name))
    return mvr::format(QStringLiteral("A control with name \"%s\" already exists in the current "
                                      "app view."),
                       name);
  return QString();
}

void TAppControlPropsDockForm::ValueChanging(const QString &name, const QString &newValue,
                                             bool *allow) {
  renamedViewFrom_.clear();
  if (!app_)
    return;
  QString message;
  if (name.compare(QLatin1String("AppName"), Qt::CaseInsensitive) == 0 && current_ == app_)
    message = CheckAppName(newValue);
  else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 &&
           newValue != InspectedName(current_))
    message = CheckName(*app_, newValue);
  if (!message.isEmpty()) {
    *allow = false;
    ShowError(message);
    return;
  }
  if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
    if (auto *view = dynamic_cast<TAppViewDesignerModule *>(current_))
      renamedViewFrom_ = view->ViewName();
}

void TAppControlPropsDockForm::ValueChanged(const QString &name) {
  (void)name;
  if (!app_)
    return;
  auto *view = dynamic_cast<TAppViewDesignerModule *>(current_);
  if (view && !renamedViewFrom_.isEmpty() && renamedViewFrom_ != view->ViewName()) {
    const QString oldName = renamedViewFrom_;
    renamedViewFrom_.clear();
    // The new name is stored: the view file follows it inside the views folder.
    const QString dir = app_->ProjectViewsDirPath;
    if (!dir.isEmpty()) {
      const QString from = QDir(dir).filePath(oldName + QStringLiteral(".xml"));
      const QString to = QDir(dir).filePath(view->ViewName() + QStringLiteral(".xml"));
      if (QFile::exists(from) && !QFile::rename(from, to))
        ShowError(mvr::format(Tr("Cannot move the file \"%s\"."), from));
    }
    app_->RemoveAllViewCache(oldName);
    if (!app_->FilePath.isEmpty())
      app_->Save();
  }
  UpdateCaption();
}

void TAppControlPropsDockForm::ItemSelected(const QString &name) {
  (void)name;
  RemoveShownControlCache();
}

void TAppControlPropsDockForm::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1 && current_) {
    const QString property = inspector_->CurrentProperty();
    if (!property.isEmpty()) {
      guarded([&] {
        AppsModule().ShowControlHelp(current_,
                                     TControlsUtils::GetControlHelpVariableAnchor(property));
      });
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

} // namespace Mavorin::Designtime
