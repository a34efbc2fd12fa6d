/*
 * Edits the JavaScript code of the events of a control, a view or an app: a tab bar below the code
 * editor holds one tab per event name, and the editor shows the code of the current tab through
 * text_, which is bound to that event. Switching tabs binds text_ to the new event and loads its
 * code with SetTextSilently, and each edit in the editor is written back through text_. Tab images
 * are then refreshed from the stored code. An event without code shows a template comment that is
 * not stored until the user types. TControlEventsModule places one form in an app code document
 * and reloads the current tab when the document is brought to the front.
 */
#include "designer/codedocs/controleventsform.h"

#include "controls/nonvisualcontrol.h"
#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/iconfonts.h"
#include "designer/services/ideservices.h"
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Shared::Tr;

namespace {

// Event property names start with this prefix; its length is cut off to get the shown name, so
// "EventOnClick" is shown as "Click".
const QLatin1String kEventPrefix("EventOn");

// Plug-in controls give their event names and code through their own methods instead of event
// properties; every other host yields nullptr here.
const TPluginControl *AsPlugin(const TPropertyHost *control) {
  return dynamic_cast<const TPluginControl *>(control);
}

// The property of an event: "EventOn" followed by the name (letter case significant).
QString EventProperty(const TPropertyHost *control, const QString &name) {
  // The leading characters are dropped by the prefix's length without checking them, and the first
  // match wins; an empty result means the host has no event of that name.
  for (const QString &property : control->EventPropNames())
    if (property.mid(kEventPrefix.size()) == name)
      return property;
  return QString();
}

// "script_code" (no code) / "script_code_red" (code).
QIcon EventImage(bool hasCode) {
  // Red marks an event that has code and grey one without; both use the same solid glyph.
  return TIconFonts::Icon(TIconSet::Solid, u'\uf1c9',
                          hasCode ? QColor(200, 30, 30) : QColor(110, 110, 110));
}

} // namespace

// ---- the form -------------------------------------------------------------------------------

TControlEventsForm::TControlEventsForm(TAppModule &app, TPropertyHost *control, QWidget *parent)
    : QWidget(parent), app_(app), control_(control) {
  setObjectName(QStringLiteral("ControlEventsForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  editor_ = new TCodeEditorForm(this);
  editor_->SetEditorKind(TEditorKind::ekJs);
  editor_->OnEditorChange = [this] { EditorChange(); };
  editor_->OnHelpKey = [this] { ShowHelp(); };
  layout->addWidget(editor_, 1);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("EventsTabs"));
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(true);
  tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(tabs_);
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu"));

  // Tab i and menu item i share the index, so a menu item selects its tab by that index. Each
  // tab's data caches whether its event had code, which UpdateTabImages compares against.
  const QStringList names = EventNames(control_);
  for (int i = 0; i < names.size(); ++i) {
    const bool hasCode = EventHasCode(names[i]);
    tabs_->addTab(EventImage(hasCode), names[i]);
    tabs_->setTabData(i, hasCode);
    QAction *item = popup_->addAction(names[i]);
    item->setData(i);
    connect(item, &QAction::triggered, this, [this, i] { guarded([&] { SelectEvent(i); }); });
  }
  // Menu icons are rebuilt from the stored code each time the menu opens, since only tab images
  // are kept current while typing.
  connect(popup_, &QMenu::aboutToShow, this, [this] {
    for (QAction *item : popup_->actions())
      item->setIcon(EventImage(EventHasCode(item->text())));
  });
  connect(tabs_, &QTabBar::customContextMenuRequested, this,
          [this](const QPoint &pos) { popup_->popup(tabs_->mapToGlobal(pos)); });
  // Set before currentChanged is connected, so the first tab's code is loaded only once, by the
  // SetCurrentTabCode call at the end of the constructor.
  tabs_->setCurrentIndex(0);
  connect(tabs_, &QTabBar::currentChanged, this, [this] { guarded([&] { SetCurrentTabCode(); }); });
  // When the bound code changes from outside this editor, the editor takes the stored text again,
  // with the template added if that text is blank.
  connect(&text_, &TBoundText::changedElsewhere, this, [this] { TakeStoredCode(); });
  // A change to any event property of the object refreshes the tab images, not only a change to
  // the bound event.
  connect(&text_, &TBoundText::objectChanged, this, [this](const TControlChange &change) {
    if (change.Kind == TControlChange::TKind::Property && change.Name.startsWith(kEventPrefix))
      UpdateTabImages();
  });
  // The document closes with its object; meanwhile it takes no keys.
  connect(&text_, &TBoundText::gone, this, [this] { editor_->SetReadOnly(true); });
  SetCurrentTabCode();
}

QStringList TControlEventsForm::EventNames(const TPropertyHost *control) {
  QStringList names;
  if (const TPluginControl *plugin = AsPlugin(control)) {
    plugin->GetCompEventsNames(names);
    return names;
  }
  for (const QString &property : control->EventPropNames())
    names.append(property.mid(kEventPrefix.size()));
  return names;
}

QString TControlEventsForm::EventCode(const TPropertyHost *control, const QString &name) {
  if (const TPluginControl *plugin = AsPlugin(control))
    return plugin->GetCompEventCode(name);
  const QString property = EventProperty(control, name);
  return property.isEmpty() ? QString() : control->GetPropValue(property).toString();
}

bool TControlEventsForm::EventHasCode(const QString &name) const {
  return !EventCode(control_, name).isEmpty();
}

// Builds the template: an empty line, one line naming the event and the object (only for an app, a
// view or dialog, or a design control, tried in that order), two hint lines and two empty lines,
// joined with LF. For event "Click" on a native visual control named "Button1", the second line
// ends with: "Click" event of the "Button1" visual native control.
QString TControlEventsForm::DefaultEventComment(const TPropertyHost *control, const QString &name) {
  const char *line = nullptr;
  QString objectName;
  if (auto *app = dynamic_cast<const TAppModule *>(control)) {
    line = "// Place here the Javascript code to be executed in the \"%s\" event of the \"%s\" app";
    objectName = app->AppName;
  } else if (auto *view = dynamic_cast<const TAppViewDesignerModule *>(control)) {
    line = view->IsDialog ? "// Place here the Javascript code to be executed in the \"%s\" event "
                            "of the \"%s\" app dialog"
                          : "// Place here the Javascript code to be executed in the \"%s\" event "
                            "of the \"%s\" app view";
    objectName = view->Name;
  } else if (auto *c = dynamic_cast<const TDesignControl *>(control)) {
    objectName = c->Name();
    const bool plugin = AsPlugin(control) != nullptr;
    // For plug-ins the role decides whether the control is non-visual; for native controls its
    // class decides.
    const bool nonVisual = plugin ? c->Role() == Shared::Roles::PluginNonVisual
                                  : dynamic_cast<const TNonVisualControl *>(c) != nullptr;
    if (plugin)
      line = nonVisual ? "// Place here the Javascript code to be executed in the \"%s\" event of "
                         "the \"%s\" non visual plugin control"
                       : "// Place here the Javascript code to be executed in the \"%s\" event of "
                         "the \"%s\" visual plugin control";
    else
      line = nonVisual ? "// Place here the Javascript code to be executed in the \"%s\" event of "
                         "the \"%s\" non visual native control"
                       : "// Place here the Javascript code to be executed in the \"%s\" event of "
                         "the \"%s\" visual native control";
  }
  QStringList lines{QString()};
  if (line)
    lines << mvr::format(Tr(line), name, objectName);
  lines << Tr("// Press the F1 key to get more information about this specific event")
        << Tr("// Press the CTRL + SPACE shortcut to show the Editor Quick Code List") << QString()
        << QString();
  return lines.join(QLatin1Char('\n'));
}

// A negative index means there are no tabs (a host without events), so nothing is bound and the
// editor keeps its text.
void TControlEventsForm::SetCurrentTabCode() {
  const int index = tabs_->currentIndex();
  if (index < 0)
    return;
  // The tab text is the event name, so the binding follows the name shown on the tab.
  text_.BindEvent(app_, control_, tabs_->tabText(index));
  editor_->SetTextSilently(ShownCode(text_.Take()));
  editor_->Editor()->setFocus();
}

// Code made only of whitespace still gets the template, appended after that whitespace.
QString TControlEventsForm::ShownCode(const QString &code) const {
  // The template is no edit: the event stays empty until the user types.
  const int index = tabs_->currentIndex();
  if (index < 0 || !code.trimmed().isEmpty())
    return code;
  return code + DefaultEventComment(control_, tabs_->tabText(index));
}

void TControlEventsForm::TakeStoredCode() { editor_->TakeText(ShownCode(text_.Take())); }

// Choosing the current tab again reloads its code explicitly, because setCurrentIndex with an
// unchanged index emits no currentChanged.
void TControlEventsForm::SelectEvent(int index) {
  if (index < 0 || index >= tabs_->count())
    return;
  if (tabs_->currentIndex() == index)
    SetCurrentTabCode();
  else
    tabs_->setCurrentIndex(index); // shows its code
}

void TControlEventsForm::EditorChange() {
  // A removed object takes no text, and its tabs have nothing left to show.
  if (!app_.CurrentView() || tabs_->currentIndex() < 0 || text_.IsGone())
    return;
  // The object announces the change: its own view and the app are marked from there.
  text_.Write(editor_->StoredText());
  UpdateTabImages();
}

void TControlEventsForm::UpdateTabImages() {
  // A tab's image is made again only when its event gains or loses its code (each key reaches
  // here).
  for (int i = 0; i < tabs_->count(); ++i) {
    const bool hasCode = EventHasCode(tabs_->tabText(i));
    if (tabs_->tabData(i) != QVariant(hasCode)) {
      tabs_->setTabData(i, hasCode);
      tabs_->setTabIcon(i, EventImage(hasCode));
    }
  }
}

void TControlEventsForm::ResetCodeCompletion() {
  // Gathered when the completion is first asked for: entering the editor stays quick in an app
  // of many controls.
  editor_->PrepareJavascriptAutoCompletionLater(app_.CodeCompletionWhenAsked());
}

// Plug-in controls and native controls use different help anchors for the same event name.
void TControlEventsForm::ShowHelp() {
  if (tabs_->currentIndex() < 0)
    return;
  const QString name = tabs_->tabText(tabs_->currentIndex());
  AppsModule().ShowCodeEditorControlHelp(
      control_, AsPlugin(control_) ? TControlsUtils::GetAppPluginHelpEventAnchor(name)
                                   : TControlsUtils::GetControlHelpEventAnchor(name));
}

// ---- the document ---------------------------------------------------------------------------

TControlEventsModule::TControlEventsModule(TAppModule &app, TPropertyHost *control)
    : TAppCodeDocument(app, control, QString()) {
  setObjectName(QStringLiteral("ControlEventsModule"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  form_ = new TControlEventsForm(app, control, this);
  layout->addWidget(form_);
}

// The app's own events read "<app> Events", and every other host reads "<app> <name> Events"; the
// name stays empty for a host that is neither a view nor a design control.
QString TControlEventsModule::Caption() const {
  TAppModule *app = AppModuleRef();
  if (dynamic_cast<TAppModule *>(Control()) == app)
    return mvr::format(Tr("%s Events"), app->AppName);
  QString name;
  if (auto *view = dynamic_cast<TAppViewDesignerModule *>(Control()))
    name = view->Name;
  else if (auto *c = dynamic_cast<TDesignControl *>(Control()))
    name = c->Name();
  return mvr::format(Tr("%s %s Events"), app->AppName, name);
}

// The editor shows the stored code of the current tab again each time the document comes forward.
void TControlEventsModule::BringToFront() {
  form_->SetCurrentTabCode();
}

// The base class's handling runs first; completion data is then only scheduled, not gathered, on
// each entry.
void TControlEventsModule::Entered() {
  TAppCodeDocument::Entered();
  form_->ResetCodeCompletion();
}

TAppCodeDocument *CreateControlEventsDocument(TAppModule &app, TPropertyHost *control) {
  return new TControlEventsModule(app, control);
}

} // namespace Mavorin::Designtime
