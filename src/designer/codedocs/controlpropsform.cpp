#include "designer/codedocs/controlpropsform.h"

#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// The published property of exactly this name (letter case significant); empty when none.
bool HasExactProperty(const TPropertyHost *control, const QString &propName) {
  return control->HasProperty(propName) && control->Info(propName).Name == propName;
}

} // namespace

TControlPropsForm::TControlPropsForm(TAppModule &app, TPropertyHost *control,
                                     const QString &propName, TEditorKind kind, QWidget *parent)
    : QWidget(parent), app_(app), control_(control), propName_(propName), kind_(kind) {
  setObjectName(QStringLiteral("ControlPropsForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  editor_ = new TCodeEditorForm(this);
  editor_->OnEditorChange = [this] { EditorChange(); };
  editor_->OnHelpKey = [this] {
    // A plug-in control's help is its plug-in's page, whose anchors have no '#'.
    const bool plugin = dynamic_cast<const TPluginControl *>(control_) != nullptr;
    AppsModule().ShowControlHelp(control_,
                                 plugin ? TControlsUtils::GetAppPluginHelpVariableAnchor(propName_)
                                        : TControlsUtils::GetControlHelpVariableAnchor(propName_));
  };
  editor_->Action(QStringLiteral("ShowCodeCompletionAction"))->setVisible(false);
  editor_->Action(QStringLiteral("IconPickerAction"))
      ->setVisible(kind == TEditorKind::ekJs || kind == TEditorKind::ekHtml);
  editor_->SetEditorKind(kind);
  layout->addWidget(editor_);
  editor_->SetTextSilently(PropertyText(control_, propName_));
}

QString TControlPropsForm::PropertyText(const TPropertyHost *control, const QString &propName) {
  if (auto *plugin = dynamic_cast<const TPluginControl *>(control))
    return plugin->GetCompPropValue(propName);
  return HasExactProperty(control, propName) ? control->GetPropText(propName) : QString();
}

void TControlPropsForm::EditorChange() {
  if (!app_.CurrentView())
    return;
  const QString text = editor_->StoredText();
  // The object announces the change: its own view and the app are marked from there.
  const QScopedValueRollback<bool> writing(writing_, true);
  if (auto *plugin = dynamic_cast<TPluginControl *>(control_))
    plugin->SetCompPropValue(propName_, text);
  else if (HasExactProperty(control_, propName_))
    control_->SetPropText(propName_, text);
}

void TControlPropsForm::TakeStoredValue() {
  if (writing_)
    return;
  const QString text = PropertyText(control_, propName_);
  if (text == editor_->StoredText())
    return;
  QsciScintilla *editor = editor_->Editor();
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  editor_->SetTextSilently(text);
  // The caret stays on its line where the new text still has it.
  line = qMin(line, qMax(0, editor->lines() - 1));
  editor->setCursorPosition(line, qMin(index, editor->lineLength(line)));
}

TControlPropsModule::TControlPropsModule(TAppModule &app, TPropertyHost *control,
                                         const QString &propName, TEditorKind kind)
    : TAppCodeDocument(app, control, propName) {
  setObjectName(QStringLiteral("ControlPropsModule"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  form_ = new TControlPropsForm(app, control, propName, kind, this);
  layout->addWidget(form_);
}

QString TControlPropsModule::Caption() const {
  QString name;
  if (dynamic_cast<TAppModule *>(Control()) == AppModuleRef())
    name = AppModuleRef()->AppName;
  else if (auto *view = dynamic_cast<TAppViewDesignerModule *>(Control()))
    name = view->Name;
  else if (auto *c = dynamic_cast<TDesignControl *>(Control()))
    name = c->Name();
  if (CaptionNamesApp)
    return mvr::format(Tr("%s %s %s Property"), AppModuleRef()->AppName, name, PropName());
  return mvr::format("%s %s Property", name, PropName());
}

void TControlPropsModule::ObjectChanged(const TControlChange &change) {
  if (change.Kind == TControlChange::TKind::Property &&
      change.Name.compare(PropName(), Qt::CaseInsensitive) == 0)
    form_->TakeStoredValue();
}

void TControlPropsModule::BringToFront() {
  form_->CodeEditorForm()->Editor()->setFocus();
}

TAppCodeDocument *CreateControlPropsDocument(TAppModule &app, TPropertyHost *control,
                                             const QString &propName, TEditorKind kind) {
  return new TControlPropsModule(app, control, propName, kind);
}

} // namespace Mavorin::Designtime
