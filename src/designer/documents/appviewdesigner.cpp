/*
 * Implements the view designer document and its design page. The page builds its design surface
 * only when first shown or entered. A static property table exposes the view's fields to the
 * inspector through member pointers. The setters check names and keep the frame size in step, and
 * the control hooks turn edits into signals. Signals are held back while quiet, reading or being
 * destroyed, and controls added inside a batch are collected into one signal. The constructor
 * connects those signals to MarkEdited and MarkAdded, which mark the view and its app modified and
 * drop the app's affected cache entries.
 */
#include "designer/documents/appviewdesigner.h"

#include "controls/containercontrol.h"
#include "project/appdata.h"
#include "project/apptranslations.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QDir>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using V = TAppViewDesignerModule;
using Mavorin::Shared::Tr;

// The layout starts empty: the design surface is added to it later by EnsureSurface, so a page
// that is never shown never builds one.
TViewDesignerPanel::TViewDesignerPanel(TAppViewDesignerModule &view) : view_(view) {
  setObjectName(QStringLiteral("ViewDesignerPanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

// Called from showEvent and from DockPanelEnter; the early return keeps a second surface from
// being added to the layout.
void TViewDesignerPanel::EnsureSurface() {
  if (surface_)
    return;
  surface_ = CreateDesignSurfaceWidget(view_, this);
  layout()->addWidget(surface_);
}

void TViewDesignerPanel::showEvent(QShowEvent *event) {
  // The surface is created before the base show handling, so it is already in the layout when the
  // page first appears.
  EnsureSurface();
  QWidget::showEvent(event);
}

// ---- properties -----------------------------------------------------------------------------

namespace {

// Get and Set cast the host to TAppViewDesignerModule, so the property only works on such hosts.
// Set writes the field directly and announces nothing itself.
TPropertyInfo TextProp(const char *name, TPropType type, QString TViewDesigner::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = type;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const V &>(h).*field); };
  i.Set = [field](TPropertyHost &h, const QVariant &v) { static_cast<V &>(h).*field = v.toString(); };
  return i;
}

// `L` must offer Value and SetValue and convert to TStringsProperty, because List hands the field
// itself to whoever edits the value list.
template <class L> TPropertyInfo ListProp(const char *name, L TViewDesigner::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::ValueList;
  i.Get = [field](const TPropertyHost &h) {
    return QVariant((static_cast<const V &>(h).*field).Value());
  };
  i.Set = [field](TPropertyHost &h, const QVariant &v) {
    (static_cast<V &>(h).*field).SetValue(v.toString());
  };
  i.List = [field](TPropertyHost &h) -> TStringsProperty * { return &(static_cast<V &>(h).*field); };
  return i;
}

// Reads the field directly but writes through `setter`. For FrameWidth that is SetFrameWidth,
// which also resizes LayoutRect and announces the change.
TPropertyInfo IntProp(const char *name, int TViewDesigner::*field, void (V::*setter)(int)) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::Integer;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const V &>(h).*field); };
  i.Set = [setter](TPropertyHost &h, const QVariant &v) { (static_cast<V &>(h).*setter)(v.toInt()); };
  return i;
}

} // namespace

const TPropertyTable &V::StaticPropertyTable() {
  // A function-local static, so the table is built once, on the first call, and shared by every
  // view.
  static const TPropertyTable table(nullptr, [] {
    std::vector<TPropertyInfo> props;
    TPropertyInfo name;
    name.Name = QStringLiteral("Name");
    name.Type = TPropType::String;
    name.Get = [](const TPropertyHost &h) { return QVariant(static_cast<const V &>(h).Name); };
    name.Set = [](TPropertyHost &h, const QVariant &v) {
      static_cast<V &>(h).SetViewName(v.toString());
    };
    props.push_back(std::move(name));
    props.push_back(TextProp("Classes", TPropType::String, &TViewDesigner::Classes));
    props.push_back(IntProp("FrameWidth", &TViewDesigner::FrameWidth, &V::SetFrameWidth));
    props.push_back(IntProp("FrameHeight", &TViewDesigner::FrameHeight, &V::SetFrameHeight));
    props.push_back(ListProp("Size", &TViewDesigner::Size));
    props.push_back(ListProp("InAnimation", &TViewDesigner::InAnimation));
    props.push_back(ListProp("OutAnimation", &TViewDesigner::OutAnimation));
    props.push_back(TextProp("TransitionName", TPropType::String, &TViewDesigner::TransitionName));
    props.push_back(ListProp("TransitionMode", &TViewDesigner::TransitionMode));
    // The inspector's order; the view file keeps its own order.
    static const char *const events[] = {"Show",      "Hide",       "Click",     "DblClick",
                                         "SwipeRight", "SwipeLeft", "MouseUp",   "MouseMove",
                                         "MouseDown",  "MouseEnter", "MouseLeave", "ContextMenu"};
    // Each inspector event is matched to its ViewEvents entry by property name: "Show" becomes
    // "EventOnShow". An event with no matching entry adds no property.
    for (const char *event : events) {
      const QString property = QStringLiteral("EventOn") + QString::fromLatin1(event);
      for (const auto &entry : TViewDesigner::ViewEvents())
        if (property == QLatin1String(entry.Property))
          props.push_back(TextProp(entry.Property, TPropType::String, entry.Member));
    }
    return props;
  }());
  return table;
}

// ---- the document ---------------------------------------------------------------------------

TAppViewDesignerModule::TAppViewDesignerModule(TAppData *app, const QString &name, int width,
                                               int height, bool isFrame, bool isDialog)
    : TViewDesigner(app, name, width, height, isFrame, isDialog) {
  // The page is created hidden and without a parent; the view owns it and deletes it in the
  // destructor.
  panel_ = new TViewDesignerPanel(*this);
  panel_->hide();

  // Styles and value lists edited directly (by a panel holding them) are edits of the view too.
  WatchStylesAndLists(*this, NormalStyle, HoverStyle, FocusStyle, [this](const QString &property) {
    // A style or list edit is announced as a property change named after the edited property, so
    // MarkEdited removes the view's cache for it.
    AnnounceViewChange(TControlChange::Property(property));
  });

  // The one slot that turns the announcements into marks and cache deletions.
  connect(this, &V::controlChanged, this,
          [this](TDesignControl *control, const TControlChange &change) {
            // The change is passed by address and is only valid during this call; MarkEdited does
            // not keep it.
            MarkEdited(control, &change);
          });
  connect(this, &V::controlAdded, this,
          [this](TDesignControl *control) { MarkEdited(control, nullptr); });
  connect(this, &V::controlsAdded, this,
          [this](const QList<TDesignControl *> &controls) { MarkAdded(controls); });
  connect(this, &V::controlAboutToBeRemoved, this,
          [this](TDesignControl *control) { MarkEdited(control, nullptr); });
  // No control and no change: MarkEdited falls through to its last branch and drops only this
  // view's cache.
  connect(this, &V::controlsReordered, this, [this] { MarkEdited(nullptr, nullptr); });
  connect(this, &V::viewChanged, this,
          [this](const TControlChange &change) { MarkEdited(nullptr, &change); });
}

TAppViewDesignerModule::~TAppViewDesignerModule() {
  // Set first: AnnounceViewChange, EndAddBatch, MarkEdited and MarkAdded all check it, so the
  // leaving announcements below mark nothing and clear no cache.
  destroying_ = true;
  // The page may sit in a tab widget; deleting it takes its tab away. The surface paints the
  // controls, so it goes before them.
  delete panel_.data();
  // Whoever still holds a control of the view lets it go before the controls are freed.
  for (const auto &control : Controls())
    AnnounceLeaving(*control);
  // Runs only after every top-level control has been announced as leaving, so no holder keeps a
  // freed control.
  ClearControls();
}

QString TAppViewDesignerModule::Caption() const {
  // The same words in every interface language: the tab names the view like the code does.
  if (AppModuleRef)
    return mvr::format(QStringLiteral("%s %s Designer"), AppModuleRef->AppName, Name);
  return mvr::format(QStringLiteral("%s Designer"), Name);
}

namespace {

// Depth-first search that tests each control before its children. It returns the first exact,
// case-sensitive match in view order.
TDesignControl *FindExact(const std::vector<std::unique_ptr<TDesignControl>> &controls,
                          const QString &name) {
  for (const auto &control : controls) {
    if (control->Name() == name)
      return control.get();
    if (auto container = dynamic_cast<const TContainerControl *>(control.get()))
      if (TDesignControl *found = FindExact(container->Children(), name))
        return found;
  }
  return nullptr;
}

// Same order as FindExact: each control's name, then its children's names, then the next
// sibling's.
void CollectNames(const std::vector<std::unique_ptr<TDesignControl>> &controls,
                  QStringList &names) {
  for (const auto &control : controls) {
    names.append(control->Name());
    if (auto container = dynamic_cast<const TContainerControl *>(control.get()))
      CollectNames(container->Children(), names);
  }
}

} // namespace

TDesignControl *TAppViewDesignerModule::GetControlByName(const QString &name) const {
  return FindExact(Controls(), name);
}

QStringList TAppViewDesignerModule::GetControlsNames() const {
  QStringList names;
  CollectNames(Controls(), names);
  return names;
}

// Setting the same value returns early, so it neither announces a change nor marks the view
// modified.
void TAppViewDesignerModule::SetFrameWidth(int value) {
  if (value == FrameWidth)
    return;
  FrameWidth = value;
  LayoutRect.setWidth(value);
  AnnounceViewChange(TControlChange::Property(QStringLiteral("FrameWidth")));
}

void TAppViewDesignerModule::SetFrameHeight(int value) {
  if (value == FrameHeight)
    return;
  FrameHeight = value;
  LayoutRect.setHeight(value);
  AnnounceViewChange(TControlChange::Property(QStringLiteral("FrameHeight")));
}

// Checks run in order: valid identifier, then reserved name (for a dialog, also an app page
// control's name), then a duplicate. Each failure throws EPropertyError and leaves Name unchanged.
void TAppViewDesignerModule::SetViewName(const QString &name) {
  if (name == Name)
    return;
  if (!TNameScope::IsValidIdentifier(name))
    throw EPropertyError(mvr::format(Tr("'%s' is not a valid component name"), name));
  if (Shared::TStrUtils::IsReservedName(name, NamePlace()) ||
      (IsDialog && AppModuleRef && AppModuleRef->PageControlExists(name)))
    throw EPropertyError(mvr::format(Tr("\"%s\" is a reserved name."), name));
  // Clashes with the view's own names are skipped while reading, but the app-wide view name check
  // always applies.
  if ((AppModuleRef && AppModuleRef->ViewNameTaken(name, this)) ||
      (!Reading() && Names().Find(name)))
    throw EPropertyError(mvr::format(Tr("A component named %s already exists"), name));
  // The old name travels in the Rename change, so MarkEdited can remove the caches filed under it.
  const QString old = Name;
  Name = name;
  AnnounceViewChange(TControlChange::Rename(old));
}

// True for the control being removed and for any descendant of it: removing a panel makes its
// child buttons leave too.
bool TAppViewDesignerModule::IsLeaving(const TDesignControl *control) const {
  if (leaving_.isEmpty())
    return false;
  for (const TDesignControl *c = control; c; c = c->Parent())
    if (leaving_.contains(c))
      return true;
  return false;
}

void TAppViewDesignerModule::AnnounceLeaving(TDesignControl &control) {
  // Pushed before the signal so that slots can ask IsLeaving. The scope guard pops it even when a
  // slot throws, and nested removals stack.
  leaving_.append(&control);
  const auto done = qScopeGuard([this, &control] { leaving_.removeOne(&control); });
  emit controlAboutToBeRemoved(&control);
}

void TAppViewDesignerModule::AnnounceSelection(const QList<TDesignControl *> &selection) {
  emit selectionChanged(selection);
}

// ---- announcements --------------------------------------------------------------------------

void TAppViewDesignerModule::ApplyPropertyChange(const TPropertyInfo &info,
                                                 const std::function<void()> &apply) {
  // The name is captured before `apply` runs, so a rename can be announced with the name it
  // replaced.
  const QString old = Name;
  {
    // While quiet_ is raised, the setters' own announcements are silent. The rollback restores it
    // even if `apply` throws, and then nothing is announced.
    const QScopedValueRollback<int> quiet(quiet_, quiet_ + 1);
    apply();
  }
  // Exactly one announcement per inspector edit: a Rename for "Name", otherwise a Property change
  // named after the property.
  AnnounceViewChange(info.Name == QLatin1String("Name") ? TControlChange::Rename(old)
                                                        : TControlChange::Property(info.Name));
}

void TAppViewDesignerModule::AnnounceViewChange(const TControlChange &change) {
  // Nothing is emitted while quiet, while the view is being read, or during destruction.
  if (quiet_ == 0 && !Reading() && !destroying_)
    emit viewChanged(change);
}

void TAppViewDesignerModule::OnControlChanged(TDesignControl &control,
                                              const TControlChange &change) {
  emit controlChanged(&control, change);
}

void TAppViewDesignerModule::OnControlAdded(TDesignControl &control) {
  // While batching_ is positive, additions are collected and emitted together by EndAddBatch.
  if (batching_ > 0)
    batched_.append(&control);
  else
    emit controlAdded(&control);
}

void TAppViewDesignerModule::EndAddBatch() {
  // Only the outermost EndAddBatch emits: with two nested batches, the first end leaves batching_
  // at 1 and returns. An empty batch emits nothing.
  if (--batching_ > 0 || batched_.isEmpty())
    return;
  QList<TDesignControl *> added;
  // The swap empties batched_ before emitting, so a slot that adds controls starts a fresh list.
  added.swap(batched_);
  if (!destroying_)
    emit controlsAdded(added);
}

void TAppViewDesignerModule::OnControlAboutToBeRemoved(TDesignControl &control) {
  // A control placed and taken away again inside a batch is no news when the batch ends.
  if (!batched_.isEmpty())
    batched_.removeIf([&control](const TDesignControl *c) {
      // Walks up from each batched control, dropping the removed control and every batched
      // descendant of it.
      for (; c; c = c->Parent())
        if (c == &control)
          return true;
      return false;
    });
  AnnounceLeaving(control);
}

void TAppViewDesignerModule::OnControlsReordered(TDesignControl *parent) {
  emit controlsReordered(parent);
}

void TAppViewDesignerModule::OnModifiedChanged() {
  emit modifiedChanged(IsModified());
}

// Drops cache by kind of change: a control's entries, a view rename, a frame resize, or else only
// this view's own cache.
void TAppViewDesignerModule::MarkEdited(TDesignControl *control, const TControlChange *change) {
  if (destroying_)
    return;
  SetIsModified(true);
  // A renamed view's entries and its controls' carry its name.
  if (!control && change && change->IsRename())
    MarkCodeCompletionStale();
  TAppData *app = AppModuleRef;
  if (!app)
    return;
  app->SetIsModified(true);
  if (control) {
    // Every control nested under the edited one is cleared too, under the view's current name.
    ForEachNested(*control, [&](TDesignControl &c) { app->RemoveControlCache(Name, c.Name()); });
    if (change && change->IsRename())
      app->RemoveControlCache(Name, change->OldName);
    // A stored translation is part of its language's script.
    if (change && change->Kind == TControlChange::TKind::Translation &&
        Shared::TStrUtils::IsLanguageCode(change->Language))
      app->RemoveLanguageCache(change->Language);
  } else if (change && change->IsRename()) {
    // A renamed view drops everything filed under its old name, plus any view cache already filed
    // under the new one.
    app->RemoveAllViewCache(change->OldName);
    app->RemoveViewCache(Name);
  } else if (change && IsFrame &&
             (change->Name == QLatin1String("FrameWidth") ||
              change->Name == QLatin1String("FrameHeight"))) {
    // The frame's generated style sheets, its controls' among them, carry its size.
    app->RemoveAllViewCache(Name);
  } else {
    app->RemoveViewCache(Name);
  }
}

// Marks the view and its app modified once for the whole batch, then drops the view's cache.
void TAppViewDesignerModule::MarkAdded(const QList<TDesignControl *> &controls) {
  if (destroying_ || controls.isEmpty())
    return;
  SetIsModified(true);
  TAppData *app = AppModuleRef;
  if (!app)
    return;
  app->SetIsModified(true);
  app->RemoveViewCache(Name);
  // Stale files of a pasted name (a control of that name was deleted before): one look at the
  // cache folder instead of a few per control.
  const QString cacheDir = app->GetCacheDir();
  if (cacheDir.isEmpty())
    return;
  QSet<QString> cached;
  const QString prefix = Name + QLatin1Char('_');
  // One listing of the cache folder, filtered by the view prefix. View "Main" and control
  // "Button1" look for "Main_Button1_control.js", "Main_Button1_scaled.css" and
  // "Main_Button1_fixed.css".
  for (const QString &file : QDir(cacheDir).entryList({prefix + QLatin1Char('*')}, QDir::Files))
    cached.insert(file);
  if (cached.isEmpty())
    return;
  for (TDesignControl *control : controls)
    ForEachNested(*control, [&](TDesignControl &c) {
      const QString stem = prefix + c.Name();
      if (cached.contains(stem + QStringLiteral("_control.js")) ||
          cached.contains(stem + QStringLiteral("_scaled.css")) ||
          cached.contains(stem + QStringLiteral("_fixed.css")))
        app->RemoveControlCache(Name, c.Name());
    });
}

void TAppViewDesignerModule::FillPropsInspectors(TInspectorDescription &inspector) const {
  QStringList names;
  // IsFrame is checked first, so a view that is both a frame and a dialog gets the frame list.
  if (IsFrame)
    names = {"Name", "FrameWidth", "FrameHeight"};
  else if (IsDialog)
    names = {"Name", "Size", "Classes"};
  else
    names = {"Name", "Classes", "InAnimation", "OutAnimation", "TransitionName", "TransitionMode"};
  inspector.AddCategory(QStringLiteral("Designtime"), names, this);
}

void TAppViewDesignerModule::FillStyleInspectors(TStyleInspectorDescription &styles) {
  // Frames get no style inspector: the three style pointers stay unset and no groups are added.
  if (IsFrame)
    return;
  styles.NormalStyle = &NormalStyle;
  styles.HoverStyle = &HoverStyle;
  styles.FocusStyle = &FocusStyle;
  styles.Groups.push_back({QStringLiteral("Color"), {"Color", "Opacity"}});
  styles.Groups.push_back({QStringLiteral("Interface"), {"Cursor"}});
  styles.Groups.push_back(
      {QStringLiteral("Font"), {"Font", "FontFamily", "FontSize", "FontStyle", "FontWeight"}});
  styles.Groups.push_back({QStringLiteral("Text"), {"TextAlign"}});
  styles.Groups.push_back({QStringLiteral("Background"),
                           {"Background", "BackgroundColor", "BackgroundClip", "BackgroundSize",
                            "BackgroundImage", "BackgroundRepeat", "BackgroundOrigin",
                            "BackgroundPosition", "BackgroundAttachment"}});
  // The view's border list: the side properties first, the shorthand and the box effects last.
  QStringList border = StyleGroupProperties(TStyleGroup::Border);
  // The three entries are removed and appended again, which moves them to the end in this order:
  // Border, BoxShadow, BoxDecorationBreak.
  border.removeAll(QStringLiteral("Border"));
  border.removeAll(QStringLiteral("BoxDecorationBreak"));
  border.removeAll(QStringLiteral("BoxShadow"));
  border << QStringLiteral("Border") << QStringLiteral("BoxShadow")
         << QStringLiteral("BoxDecorationBreak");
  styles.Groups.push_back({QStringLiteral("Border"), border});
  styles.Groups.push_back({QStringLiteral("Box"),
                           {"Overflow", "OverflowX", "OverflowY", "Padding", "PaddingTop",
                            "PaddingRight", "PaddingBottom", "PaddingLeft"}});
  styles.Groups.push_back({QStringLiteral("Layout"),
                           {"Margin", "MarginTop", "MarginRight", "MarginBottom", "MarginLeft",
                            "MaxHeight", "MaxWidth", "MinHeight", "MinWidth"}});
}

void TAppViewDesignerModule::DockPanelEnter() {
  // The surface is ensured only on the first enter, but panelEntered is emitted on every enter.
  if (!surfaceActivated_ && panel_) {
    panel_->EnsureSurface();
    surfaceActivated_ = true;
  }
  emit panelEntered();
}

void TAppViewDesignerModule::DockPanelClose() {
  emit panelClosed();
}

} // namespace Mavorin::Designtime
