/*
 * Hosts a command toolbar above a design surface for one view designer module, and connects the
 * surface's gestures to the app's inspectors, event code and control insertion. The view's change
 * signals flow back into surface repaints. Commands are registered by name with enable predicates
 * in a command table, which UpdateActions refreshes after selection changes, command runs and
 * arming. Insertion takes two steps: Arm stores a role and component id and arms the surface, then
 * the surface's InsertionRequested leads to InsertArmedControl, which disarms, validates, names,
 * sizes and adds the control. The app's inspected object drives the surface selection through
 * FollowInspected, and key events on the canvas are filtered so the table's keys reach the
 * designer before the main window's shortcuts.
 */
#include "designer/surface/viewdesignerform.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "controls/rolefactory.h"
#include "controls/visualcontrol.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/commandactions.h"
#include "designer/services/controlsutils.h"
#include "designer/surface/designsurface.h"
#include "designer/itemeditors/frameviewform.h"
#include "designer/itemeditors/tabindexorderform.h"
#include "designer/services/iconfonts.h"
#include "designer/services/ideservices.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::TControlTypes;
using Mavorin::Shared::Tr;
namespace Roles = Mavorin::Shared::Roles;

namespace {

// The items of the pop-up menu that name the long properties of what it was opened for.
constexpr int kPropertyItemTag = 666;

// Decided by the control's dynamic type; the pop-up menu uses it to offer no property items for a
// selected container.
bool IsContainer(const TDesignControl *control) {
  return dynamic_cast<const TContainerControl *>(control) != nullptr;
}

} // namespace

// ---- the surface seam -----------------------------------------------------------------------

QWidget *CreateDesignSurfaceWidget(TAppViewDesignerModule &view, QWidget *parent) {
  // Callers get a plain QWidget parented to the given widget, so they need not know the form's own
  // type.
  return new TViewDesignerForm(view, parent);
}

// ---- creation -------------------------------------------------------------------------------

TViewDesignerForm::TViewDesignerForm(TAppViewDesignerModule &view, QWidget *parent)
    : QWidget(parent), view_(view), names_(view.NameScope(), view.ControlNamePlace()) {
  setObjectName(QStringLiteral("ViewDesignerForm"));
  names_.SetOwner(&view_);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("DesignerTopActionToolBar"));
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setFixedHeight(26);
  // Icon-only buttons are used only when the solid icon font is present; without it the buttons
  // show their text, so the commands stay readable.
  toolBar_->setToolButtonStyle(TIconFonts::Available(TIconSet::Solid) ? Qt::ToolButtonIconOnly
                                                                      : Qt::ToolButtonTextOnly);
  layout->addWidget(toolBar_);

  surface_ = new TDesignSurface(&view, this);
  surface_->setObjectName(QStringLiteral("DesignerScrollBox"));
  layout->addWidget(surface_, 1);
  // Focus given to the form goes to the canvas, which is the widget whose key events eventFilter
  // handles.
  setFocusProxy(surface_->Canvas());

  // A single locked control neither moves nor resizes; with several selected the lock does not
  // hold them back.
  auto lockVeto = [](const QList<TDesignControl *> &controls, const QList<QRect> &) {
    // Worked cases: one locked control gives false and the gesture is refused; two selected
    // controls, one of them locked, give true and both move.
    return !(controls.size() == 1 && controls.first()->Locked());
  };
  surface_->SetOnMoveSelection(lockVeto);
  surface_->SetOnResizeSelection(lockVeto);

  connect(surface_, &TDesignSurface::InsertionRequested, this,
          [this](const QRect &rect) { guarded([&] { InsertArmedControl(rect); }); });
  connect(surface_, &TDesignSurface::GestureEnded, this,
          [this](const QPoint &point, bool atPoint) {
            // When the gesture has no point, nullptr is passed, and ShowSelection decides from
            // whether the view itself is selected.
            guarded([&] { ShowSelection(atPoint ? &point : nullptr); });
          });
  connect(surface_, &TDesignSurface::SelectionChanged, this, [this] {
    guarded([this] {
      UpdateActions();
      view_.AnnounceSelection(surface_->Selection());
    });
  });
  connect(surface_, &TDesignSurface::DoubleClicked, this,
          [this](TDesignControl *, const QPoint &point) {
            // The second argument marks a double click, so with several controls selected no event
            // code opens.
            guarded([&] { ShowSelectionEvents(surface_->ViewArea().contains(point), true); });
          });
  connect(surface_, &TDesignSurface::ContextMenuRequested, this,
          [this](const QPoint &globalPos, const QPoint &designPoint) {
            guarded([&] { ShowPopup(globalPos, designPoint); });
          });
  // The surface repaints from the view's announcements only.
  connect(&view, &TAppViewDesignerModule::controlChanged, surface_,
          [this](TDesignControl *control) {
            // An announcement without a control is ignored.
            if (control)
              surface_->ControlChanged(*control);
          });
  connect(&view, &TAppViewDesignerModule::controlAdded, surface_,
          [this] { surface_->ModelChanged(); });
  connect(&view, &TAppViewDesignerModule::controlsAdded, surface_,
          [this] { surface_->ModelChanged(); });
  connect(&view, &TAppViewDesignerModule::controlAboutToBeRemoved, surface_,
          [this](TDesignControl *control) { surface_->ControlAboutToBeRemoved(control); });
  connect(&view, &TAppViewDesignerModule::controlsReordered, surface_,
          [this] { surface_->ModelChanged(); });
  connect(&view, &TAppViewDesignerModule::viewChanged, surface_,
          [this](const TControlChange &change) {
            // Only the frame size changes the surface's layout; other view property changes cause
            // no model rebuild.
            if (change.Name == QLatin1String("FrameWidth") ||
                change.Name == QLatin1String("FrameHeight"))
              surface_->ModelChanged();
          });

  // The filter sees the canvas's key events; eventFilter passes events from any other object on
  // unchanged.
  surface_->Canvas()->installEventFilter(this);
  // CreateActions has to run before UpdateActions, because commands_ is created there.
  CreateActions();
  UpdateActions();

  // The selection the app announces (a click in a list, an app opened or switched to) is the
  // surface's too; the controls tree follows the surface.
  if (TAppModule *app = AppModule()) {
    connect(app, &TAppModule::inspectedObjectChanged, this,
            [this](TPropertyHost *object) { guarded([&] { FollowInspected(object); }); });
    // Applies the app's current inspected object once, so a newly created form matches the app's
    // selection straight away.
    FollowInspected(app->InspectedObject());
  }
}

void TViewDesignerForm::FollowInspected(TPropertyHost *object) {
  // The view itself being inspected selects the view on the surface.
  if (object == static_cast<TPropertyHost *>(&view_)) {
    surface_->SelectView();
    return;
  }
  auto *control = dynamic_cast<TDesignControl *>(object);
  // Only controls this view holds are followed, and the surface is left alone when the control is
  // already selected.
  if (control && view_.HoldsControl(control)) {
    if (!surface_->IsSelected(control))
      surface_->SelectControl(control);
    return;
  }
  // Anything else clears the selection: null, the app, or a control of another view.
  surface_->ClearSelection();
}

TViewDesignerForm::~TViewDesignerForm() {
  // The menu deletes itself on close, so only a menu that is still open is deleted here.
  if (popup_)
    delete popup_.data();
}

TAppModule *TViewDesignerForm::AppModule() const { return view_.AppModule(); }

// Valid only after CreateActions has built the command table.
QAction *TViewDesignerForm::Action(const QString &name) const { return commands_->Action(name); }

void TViewDesignerForm::CreateActions() {
  commands_ = new TCommandActions(IdeCore::TCommandContext::Designer, this, Qt::WidgetShortcut);
  commands_->SetIcons([this](const IdeCore::TCommandInfo &row) {
    // A disabled command is drawn faded towards the bar's own colour, so it reads as off in
    // both themes.
    const QColor ink = palette().color(QPalette::ButtonText);
    const QColor paper = palette().color(QPalette::Button);
    // The faded colour is 35% ink and 65% paper per channel; for example, ink 0 and paper 240 give
    // (0*35 + 240*65)/100 = 156.
    const QColor faded((ink.red() * 35 + paper.red() * 65) / 100,
                       (ink.green() * 35 + paper.green() * 65) / 100,
                       (ink.blue() * 35 + paper.blue() * 65) / 100);
    return TIconFonts::Icon(TIconSet::Solid, row.Image.Glyph, ink, faded);
  });
  // Every command run refreshes the enable states, since commands change the selection, the undo
  // list or the armed kind.
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });

  // The predicates recount the selection each time the table is updated, not once at registration.
  auto count = [this] { return surface_->Selection().size(); };
  auto one = [count] { return count() >= 1; };
  auto two = [count] { return count() >= 2; };
  auto exactlyOne = [count] { return count() == 1; };

  // Registered without a predicate, so Select All is never disabled by this form.
  commands_->Register(QStringLiteral("SelectAllAction"), [this] { SelectAll(); });
  // The clipboard family and Undo.
  commands_->Register(QStringLiteral("RemoveSelectedAction"), [this] { RemoveSelectedControls(); },
                      one);
  commands_->Register(QStringLiteral("CopyToClipboardAction"),
                      [this] { CopySelectionToClipboard(); }, one);
  // Paste is on while the clipboard holds text: with none it would do nothing.
  commands_->Register(QStringLiteral("PasteFromClipboardAction"), [this] { PasteFromClipboard(); },
                      [] {
                        const QClipboard *clipboard = QGuiApplication::clipboard();
                        // The clipboard or its data may be absent; either case counts as no text,
                        // and Paste is disabled.
                        const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
                        return data && data->hasText();
                      });
  commands_->Register(QStringLiteral("CutToClipboardAction"), [this] { CutSelectionToClipboard(); },
                      one);
  commands_->Register(QStringLiteral("UndoAction"), [this] { UndoActionExecute(); },
                      [this] { return view_.ControlsUndoList().CanUndo(); });
  commands_->Register(QStringLiteral("TabIndexOrderAction"), [this] { EditTabIndexOrder(); },
                      [this] {
                        // The whole tab-indexed list is built on each update, only to learn
                        // whether any control has a tab index.
                        TTabIndexedControls controls;
                        FillTabIndexedControls(controls);
                        return controls.Count() > 0;
                      });
  commands_->Register(QStringLiteral("RemoveInsertAction"), [this] { Disarm(); },
                      [this] { return IsArmed(); });
  // Of these align commands, only AlignToGrid works with a single selected control; all the others
  // need at least two.
  const struct {
    const char *Name;
    TAlignCommand Command;
    bool OneIsEnough;
  } aligns[] = {
      {"AlignLeftAction", TAlignCommand::Lefts, false},
      {"AlignRightAction", TAlignCommand::Rights, false},
      {"VerticalCentersAction", TAlignCommand::VerticalCentres, false},
      {"TopEdgesAction", TAlignCommand::Tops, false},
      {"BottomEdgesAction", TAlignCommand::Bottoms, false},
      {"HorizontalCentersAction", TAlignCommand::HorizontalCentres, false},
      {"AlignToGridAction", TAlignCommand::ToGrid, true},
      {"SameWidthAction", TAlignCommand::SameWidth, false},
      {"SameHeightAction", TAlignCommand::SameHeight, false},
      {"SameSizeAction", TAlignCommand::SameSize, false},
  };
  for (const auto &a : aligns) {
    // The command is captured as a plain int, and Align converts it back to TAlignCommand.
    const int command = int(a.Command);
    commands_->Register(QString::fromLatin1(a.Name), [this, command] { Align(command); },
                        a.OneIsEnough ? std::function<bool()>(one) : std::function<bool()>(two));
  }
  // Z-order commands need exactly one selected control; with two or more they are disabled.
  commands_->Register(QStringLiteral("BringToFrontAction"), [this] { ZOrder(true); }, exactlyOne);
  commands_->Register(QStringLiteral("SendToBackAction"), [this] { ZOrder(false); }, exactlyOne);
  commands_->Register(QStringLiteral("LockSelectedAction"), [this] { SetSelectionLocked(true); },
                      one);
  commands_->Register(QStringLiteral("UnlockSelectedAction"),
                      [this] { SetSelectionLocked(false); }, one);
  // Events has no predicate; it reads where the pointer is only when it runs.
  commands_->Register(QStringLiteral("EventsAction"),
                      [this] { ShowSelectionEvents(PointerInsideView()); });

  // The registered commands are placed on the toolbar following the designer toolbar's layout in
  // the command table.
  commands_->Fill(toolBar_, IdeCore::TCommandBar::DesignerToolBar);
}

void TViewDesignerForm::UpdateActions() { commands_->Update(); }

// ---- the armed kind -------------------------------------------------------------------------

void TViewDesignerForm::Arm(int role, const QString &compId) {
  // Role 0 means nothing is armed; any other role arms the surface for a drawn insertion.
  toInsert_.ID = role;
  toInsert_.CompID = compId;
  if (role != 0)
    surface_->ArmInsertion();
  else
    surface_->DisarmInsertion();
  UpdateActions();
  // Emitted on every call, including the Disarm that each insertion performs.
  emit insertionChanged();
}

void TViewDesignerForm::Disarm() { Arm(0); }

// ---- insertion ------------------------------------------------------------------------------

QSize TViewDesignerForm::DefaultControlSize(const TDesignControl &control) const {
  // Roles not listed below, and text inputs apart, keep the 200×200 default.
  const int role = control.Role();
  QSize size(200, 200);
  switch (role) {
  case Roles::Checkbox: case Roles::Switch: case Roles::Radio: case Roles::Label:
    size = {200, 20}; break;
  case Roles::Navbar: size = {320, 60}; break;
  case Roles::AudioPlayer: size = {250, 40}; break;
  case Roles::VideoPlayer: case Roles::Carousel: case Roles::IFrame: case Roles::Table:
    size = {250, 250}; break;
  case Roles::MultiSelect: size = {200, 250}; break;
  case Roles::Progress: size = {250, 20}; break;
  case Roles::Range: size = {200, 20}; break;
  case Roles::File: case Roles::Select: size = {200, 32}; break;
  case Roles::Frame: {
    int width = 200, height = 200;
    // A frame starts from 200×200, and the app may replace that with the size of the view named in
    // its FrameView property; with no app it stays 200×200.
    if (const TAppModule *app = AppModule())
      app->GetFrameSize(control.GetPropText(QStringLiteral("FrameView")), width, height);
    size = {width, height};
    break;
  }
  case Roles::Dropdown: case Roles::Push: size = {140, 32}; break;
  case Roles::ImagePush: size = {80, 75}; break;
  case Roles::Comment: size = {500, 225}; break;
  case Roles::Http: case Roles::Timer: case Roles::Websocket: size = {200, 40}; break;
  default:
    if (TControlTypes::IsTextInputControl(role))
      size = {200, 32};
    break;
  }
  // For plugin controls the role size is only the starting value the plugins module may replace;
  // without a plugins module it stays as it is.
  if (auto plugin = dynamic_cast<const TPluginControl *>(&control)) {
    int width = size.width(), height = size.height();
    if (Shared::AppPluginsModule)
      Shared::AppPluginsModule->GetPluginComponentDimensions(plugin->ID(), width, height);
    size = {width, height};
  }
  return size;
}

void TViewDesignerForm::InitialiseNewControl(TDesignControl &control, const QString &name) {
  control.SetName(name);
  const int role = control.Role();
  // Writes a property only when the control has it, so roles lacking Text or Value are left
  // untouched.
  auto set = [&control](const char *property, const QString &value) {
    if (control.HasProperty(QString::fromLatin1(property)))
      control.SetPropValue(QString::fromLatin1(property), value);
  };
  switch (role) {
  case Roles::Image: case Roles::ImagePush:
    control.SetCaption(QStringLiteral(" "));
    break;
  case Roles::Figure:
    set("Caption", name);
    control.SetCaption(QStringLiteral(" "));
    break;
  case Roles::Label: case Roles::Push: case Roles::Dropdown: case Roles::Checkbox:
  case Roles::Switch: case Roles::Radio:
    control.SetCaption(name);
    set("Text", name);
    break;
  case Roles::Textarea:
    control.SetCaption(name);
    set("Value", name);
    break;
  default:
    control.SetCaption(name);
    break;
  }
  // Text inputs get the name as value unless their role sets another: a NumberInput gets "0", a
  // ColorInput "#ffffff", a PhoneInput an empty value, a DateInput today's date in yyyy-MM-dd
  // form, and a TimeInput the current time as HH:mm.
  if (TControlTypes::IsTextInputControl(role)) {
    QString value = name;
    switch (role) {
    case Roles::NumberInput: value = QStringLiteral("0"); break;
    case Roles::ColorInput: value = QStringLiteral("#ffffff"); break;
    case Roles::PhoneInput: value.clear(); break;
    case Roles::DateInput: value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); break;
    case Roles::TimeInput: value = QTime::currentTime().toString(QStringLiteral("HH:mm")); break;
    default: break;
    }
    set("Value", value);
  }
}

// An empty result means the insertion is allowed; views that are not frames never refuse.
QString TViewDesignerForm::FrameRefusal(int role, const QString &compId) const {
  if (!view_.IsFrame)
    return QString();
  if (TControlTypes::IsNonInsideFrameControl(role))
    return Tr("Frames and non visuals controls cannot be inserted inside app frames views.");
  // The plugin check runs only for a component id, and only when the plugins module is loaded.
  if (!compId.isEmpty() && Shared::AppPluginsModule &&
      !Shared::AppPluginsModule->PluginComponentIsVisual(compId))
    return Tr("Non visuals plugin controls cannot be inserted inside app frames views.");
  return QString();
}

TDesignControl *TViewDesignerForm::InsertArmedControl(const QRect &designRect) {
  // Copied before Disarm, because Disarm goes through Arm(0) and resets toInsert_.ID to 0.
  const TControlToInsert armed = toInsert_;
  Disarm();
  // Nothing was armed, so the gesture inserts nothing.
  if (armed.ID == 0)
    return nullptr;

  // Frames show other views; inside a frame (at any depth) there is no place for a frame or for
  // anything without a place on the page.
  if (const QString refusal = FrameRefusal(armed.ID, armed.CompID); !refusal.isEmpty()) {
    ShowMessage(refusal);
    return nullptr;
  }

  QString frameView;
  if (armed.ID == Roles::Frame) {
    QStringList frames;
    if (const TAppModule *app = AppModule())
      app->GetFramesNames(frames);
    if (frames.isEmpty()) {
      ShowMessage(Tr("There is no frames in this app. You can create one from the Menu -> App -> "
                     "New frame"));
      return nullptr;
    }
    // A FramePicker set on the form replaces the dialog; an empty choice means the pick was
    // cancelled and nothing is inserted.
    frameView = FramePicker ? FramePicker(frames) : TFrameViewForm::Pick(frames, QString(), this);
    if (frameView.isEmpty())
      return nullptr;
  }

  std::unique_ptr<TDesignControl> control = TRoleFactory::Create(
      armed.ID, &view_, QRect(0, 0, view_.FrameWidth, view_.FrameHeight), armed.CompID);
  if (!control)
    return nullptr;

  QString insertName;
  // A plugin component's insert name becomes the base of the generated name; other controls pass
  // an empty one.
  if (auto plugin = dynamic_cast<TPluginControl *>(control.get()))
    if (Shared::AppPluginsModule)
      if (const auto *component = Shared::AppPluginsModule->GetPluginComponentByID(plugin->ID()))
        insertName = component->InsertName;
  const QString name = names_.GetNewNameByRole(armed.ID, insertName);
  // An empty generated name aborts the insertion, and the control is destroyed with its
  // unique_ptr.
  if (name.isEmpty())
    return nullptr;
  if (view_.IsReservedControlName(name, armed.ID)) {
    ShowMessage(mvr::format(Tr("\"%s\" is a reserved name."), name));
    return nullptr;
  }
  InitialiseNewControl(*control, name);
  if (!frameView.isEmpty())
    control->SetPropValue(QStringLiteral("FrameView"), frameView);

  // The target: the one selected container, for a control that has a place on the page.
  TContainerControl *target = nullptr;
  const QList<TDesignControl *> selection = surface_->Selection();
  // Only a visual control goes into the one selected control, and only when that control is a
  // container; otherwise the target stays null and the control goes onto the view.
  if (selection.size() == 1 && control->IsVisual())
    target = dynamic_cast<TContainerControl *>(selection.first());

  const QPoint topLeft = TDesignSurface::MapToParent(target, designRect.topLeft());
  QSize size = designRect.size();
  // A click without a drag gives a zero width or height, and the role's default size is used; a
  // click with a Push armed gives 140×32.
  if (size.width() == 0 || size.height() == 0)
    size = DefaultControlSize(*control);
  control->SetBounds(topLeft.x(), topLeft.y(), size.width(), size.height());
  control->RenderHtml();

  // The view announces the new control: the surface, the controls tree, the marks and the
  // cache follow.
  TDesignControl *placed =
      target ? target->AddChild(std::move(control)) : view_.AddControl(std::move(control));
  surface_->JoinSelection({placed});
  UpdateActions();
  return placed;
}

// ---- after a gesture -------------------------------------------------------------------------

void TViewDesignerForm::ShowSelection(const QPoint *designPoint) {
  UpdateActions();
  TAppModule *app = AppModule();
  if (!app)
    return;
  const QList<TDesignControl *> selection = surface_->Selection();
  if (!selection.isEmpty()) {
    // The inspectors show the first selected control, even when several are selected.
    app->ShowInInspectors(selection.first());
    // The controls tree selects the node again (its filter may have moved it).
    view_.AnnounceSelection(selection);
    return;
  }
  // With a point, the test is whether the point lies in the view area; without one, it is whether
  // the view is selected.
  const bool inView =
      designPoint ? surface_->ViewArea().contains(*designPoint) : surface_->IsViewSelected();
  if (!inView) {
    app->ShowInInspectors(app);
  } else if (designPoint) {
    surface_->SelectView();
    // A click on empty space inside the view selects the view and makes it the app's current view.
    app->SetCurrentView(view_.Name, true);
  } else {
    app->ShowInInspectors(&view_);
  }
}

void TViewDesignerForm::SelectControl(const QString &name) {
  // A name that is not found changes nothing.
  TDesignControl *control = view_.GetControlByName(name);
  if (!control)
    return;
  surface_->SelectControl(control);
  if (TAppModule *app = AppModule())
    app->ShowInInspectors(control);
}

// ---- commands -------------------------------------------------------------------------------

// The edits below go through the model; the view announces what changed, which marks the view
// and the app and deletes the stale cache files. An edit that changes nothing marks nothing.
void TViewDesignerForm::Align(int command) { surface_->AlignSelection(TAlignCommand(command)); }

void TViewDesignerForm::ZOrder(bool front) {
  if (front)
    surface_->BringToFront();
  else
    surface_->SendToBack();
}

// Locking reaches nested controls at every depth, not just the selected ones.
void TViewDesignerForm::SetSelectionLocked(bool locked) {
  for (TDesignControl *control : surface_->Selection())
    ForEachNested(*control, [locked](TDesignControl &c) { c.SetLocked(locked); });
}

// One selected container gives its direct children; an empty container, any other selection, or no
// selection gives all the view's top-level controls.
void TViewDesignerForm::SelectAll() {
  const QList<TDesignControl *> selection = surface_->Selection();
  QList<TDesignControl *> all;
  if (selection.size() == 1)
    if (auto container = dynamic_cast<TContainerControl *>(selection.first()))
      for (const auto &child : container->Children())
        all.append(child.get());
  if (all.isEmpty())
    for (const auto &control : view_.Controls())
      all.append(control.get());
  surface_->SetSelection(all);
  // Passing nullptr makes ShowSelection decide from the view-selected state, not from a point.
  ShowSelection(nullptr);
}

void TViewDesignerForm::ShowSelectionEvents(bool pointInsideView, bool fromDoubleClick) {
  TAppModule *app = AppModule();
  if (!app)
    return;
  const QList<TDesignControl *> selection = surface_->Selection();
  // One selected control opens its event code, or shows a message when it has no events.
  if (selection.size() == 1) {
    if (TControlsUtils::IsControlWithoutEvents(selection.first()))
      ShowMessage(Tr("This control do not have events."));
    else
      app->ShowControlCode(selection.first());
    return;
  }
  if (selection.size() > 1) {
    // A double click is on one control of several: it opens none of their events (F12 and the
    // Events command open each one's).
    if (fromDoubleClick)
      return;
    for (TDesignControl *control : selection)
      if (!TControlsUtils::IsControlWithoutEvents(control))
        app->ShowControlCode(control);
    return;
  }
  // With nothing selected, a pointer outside the view opens the app's events; inside, the app's
  // current view is used, not necessarily this form's view.
  if (!pointInsideView) {
    app->ShowControlCode(app); // the app's events
    return;
  }
  TAppViewDesignerModule *view = app->CurrentView();
  if (view && view->IsFrame)
    ShowMessage(Tr("App frames do not have events. You can use the Frame control events instead."));
  else if (view)
    app->ShowControlCode(view);
}

void TViewDesignerForm::ShowContextHelp(bool pointInsideView) {
  const QList<TDesignControl *> selection = surface_->Selection();
  // Help for the first selected control wins; otherwise the topic follows the view's kind, and a
  // pointer outside the view always gives app-view.html.
  if (!selection.isEmpty()) {
    AppsModule().ShowControlHelp(selection.first(), QString());
    return;
  }
  QString topic = QStringLiteral("app-view.html");
  if (pointInsideView) {
    if (view_.IsDialog)
      topic = QStringLiteral("app-dialog.html");
    else if (view_.IsFrame)
      topic = QStringLiteral("app-frame.html");
  }
  HelpSink().ShowHelpTopic(topic);
}

bool TViewDesignerForm::PointerInsideView() const {
  // Reads the cursor position rather than an event, so it also works for commands run from keys.
  const QPoint canvasPoint = surface_->Canvas()->mapFromGlobal(QCursor::pos());
  return surface_->ViewArea().contains(surface_->DesignPoint(canvasPoint));
}

// ---- tab index order ------------------------------------------------------------------------

namespace {

constexpr QLatin1String kTabIndex("TabIndex");

bool HasTabIndex(const TDesignControl &control) {
  // Only visual controls that have a TabIndex property take part in the tab order.
  return dynamic_cast<const TVisualControl *>(&control) && control.HasProperty(kTabIndex);
}

} // namespace

void TViewDesignerForm::FillTabIndexedControls(TTabIndexedControls &list) const {
  // Cleared first, then filled from nested controls at every depth, then sorted.
  list.Clear();
  for (const auto &control : view_.Controls())
    ForEachNested(*control, [&list](TDesignControl &c) {
      if (HasTabIndex(c))
        list.Add(c.Name(), c.GetPropValue(kTabIndex).toLongLong(), c.Role());
    });
  list.Sort();
}

void TViewDesignerForm::EditTabIndexOrder() {
  TTabIndexedControls controls;
  FillTabIndexedControls(controls);
  TTabIndexOrderForm form(this);
  form.SetControls(controls);
  if (form.exec() != QDialog::Accepted)
    return;
  const QStringList names = form.ControlNames();
  // The form's order sets the values: [A, B] gives A=1 and B=2, or 0 for every control when the
  // reset option was chosen.
  for (int i = 0; i < names.size(); ++i) {
    // A value that does not change announces nothing; the others mark the view and delete the
    // control's stale files.
    TDesignControl *control = view_.GetControlByName(names[i]);
    if (control && HasTabIndex(*control))
      control->SetPropValue(kTabIndex, form.ResetTabIndexOrder() ? 0 : i + 1);
  }
}

// ---- pop-up menu ----------------------------------------------------------------------------

void TViewDesignerForm::ShowPopup(const QPoint &globalPos, const QPoint &designPoint) {
  // Only one pop-up exists at a time; the previous one is deleted before a new one is built.
  if (popup_)
    delete popup_.data();
  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("DesignerPopupActionBar"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  popup_ = menu;

  // The long properties of the one selected control, or of the app outside the view area.
  QString props;
  const QList<TDesignControl *> selection = surface_->Selection();
  TPropertyHost *object = nullptr;
  // Property items appear for a single control that is neither a container nor a plugin control; a
  // selection of several gives none.
  if (selection.size() == 1) {
    if (!IsContainer(selection.first()) &&
        !dynamic_cast<const TPluginControl *>(selection.first())) {
      props = selection.first()->GetEditableProps();
      object = selection.first();
    }
  } else if (selection.isEmpty() && !surface_->ViewArea().contains(designPoint)) {
    props = TAppModule::GetEditableProps();
    object = AppModule();
  }
  // The list is comma separated, with empty pieces skipped and names trimmed: "Items, Columns"
  // gives two items.
  const QStringList names = props.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString &name : names) {
    QAction *item = menu->addAction(
        TIconFonts::Icon(TIconSet::Solid, u'\uf1c9', QColor(200, 30, 30)), name.trimmed());
    item->setData(kPropertyItemTag);
    const QString propName = name.trimmed();
    // The object is captured when the menu is built, while the app is fetched again when an item
    // is chosen.
    connect(item, &QAction::triggered, this, [this, object, propName] {
      guarded([&] {
        if (TAppModule *app = AppModule())
          app->ShowControlProp(object, propName,
                               TControlsUtils::GetEditorKindFromControlProp(propName));
      });
    });
  }
  if (!names.isEmpty())
    menu->addSeparator()->setData(kPropertyItemTag);

  // The command items come after the property items and their separator.
  commands_->Fill(menu, IdeCore::TCommandBar::DesignerMenu);
  // The enable states are refreshed just before the menu shows, since the selection may have
  // changed since the last update.
  UpdateActions();
  menu->popup(globalPos);
}

// ---- keys -----------------------------------------------------------------------------------

bool TViewDesignerForm::eventFilter(QObject *watched, QEvent *event) {
  // Only the canvas's events are handled; everything else goes to the base filter.
  if (watched != surface_->Canvas())
    return QWidget::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return QWidget::eventFilter(watched, event);
  auto *key = static_cast<QKeyEvent *>(event);
  // The keys of the table's commands (Del, Ctrl+C, F12 ...) and the help command's key, which
  // shows the help of the selection here.
  const QString command = commands_->IdForKey(*key);
  const bool help = command.isEmpty() && TCommandActions::IsHelpKey(*key);
  // A command that is not built leaves its key to the rest of the window.
  if ((command.isEmpty() && !help) || (!command.isEmpty() && !commands_->IsRegistered(command)))
    return QWidget::eventFilter(watched, event);
  if (type == QEvent::ShortcutOverride) {
    // The focused designer takes these keys before the main window's shortcuts.
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress) {
    if (!command.isEmpty())
      commands_->Run(command); // only while it is enabled
    // The key press is consumed even when the command is disabled, so it never reaches other
    // widgets.
    return true;
  }
  // Help acts on the key's release, since presses return above; auto-repeated releases are
  // skipped, so holding the key shows help once.
  if (help && !key->isAutoRepeat())
    guarded([&] { ShowContextHelp(PointerInsideView()); });
  return true;
}

} // namespace Mavorin::Designtime
