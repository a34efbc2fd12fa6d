/*
 * Implements the container, a design control that owns an ordered list of child controls and tells
 * its owner when children are added, about to be removed or reordered. The property table adds
 * Hidden, Title, Classes and eight event properties to the base table, and saving and loading
 * reach each event's code by name as "EventOn" plus the event. LoadFromXML reads only the
 * container's own element; the view reader creates the children. SaveToXML writes the visual
 * children and the kept unread elements back inside a Controls element. Hover and focus styles are
 * created only when first asked for writing, so saving reads them through StyleOrEmpty and does
 * not create them.
 */
#include "controls/containercontrol.h"
#include "controls/controlowner.h"

#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <algorithm>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;

namespace {

// The container's events, in element order.
const char *const kEvents[] = {"Click",     "DblClick",   "MouseUp",    "MouseDown",
                               "MouseMove", "MouseEnter", "MouseLeave", "ContextMenu"};

} // namespace

// Built once, on the first call, with the base control's table passed as its base; the builder's
// entries add to that table.
const TPropertyTable &TContainerControl::StaticPropertyTable() {
  static const TPropertyTable table(&TDesignControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TContainerControl> b;
    b.Scalar<bool>("Hidden", TPropType::Boolean, &TContainerControl::Hidden,
                   &TContainerControl::SetHidden);
    b.Text("Title", TPropType::Translatable, &TContainerControl::Title,
           &TContainerControl::SetTitle);
    b.Text("Classes", TPropType::Translatable, &TContainerControl::Classes,
           &TContainerControl::SetClasses);
    b.Event("Click", &TContainerControl::FEventOnClick);
    b.Event("DblClick", &TContainerControl::FEventOnDblClick);
    b.Event("MouseUp", &TContainerControl::FEventOnMouseUp);
    b.Event("MouseDown", &TContainerControl::FEventOnMouseDown);
    b.Event("MouseMove", &TContainerControl::FEventOnMouseMove);
    b.Event("MouseEnter", &TContainerControl::FEventOnMouseEnter);
    b.Event("MouseLeave", &TContainerControl::FEventOnMouseLeave);
    b.Event("ContextMenu", &TContainerControl::FEventOnContextMenu);
    return b.Take();
  }());
  return table;
}

// The look set here describes the preview: no caption, a 10-point font and a one-pixel grey bevel
// on every side. InitBounds is used instead of SetBounds, so building a container sends no
// Geometry change. WatchStyle makes edits to the normal style report themselves as the property
// "NormalStyle".
TContainerControl::TContainerControl(IControlOwner *owner, const QRect &viewRect)
    : TDesignControl(owner, viewRect) {
  SetRole(ContainerRole);
  TPreviewLook &look = Look();
  look.FontSize = 10;
  look.Caption.clear();
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = QColor(0x99, 0x99, 0x99);
  look.BevelHighlightColor = QColor(0x99, 0x99, 0x99);
  InitBounds(10, 10, 200, 200);
  WatchStyle(normalStyle_, "NormalStyle");
}

TContainerControl::~TContainerControl() {
  // Children leave the name scope before the container does.
  while (!children_.empty())
    children_.pop_back();
}

TDesignControl *TContainerControl::AddChild(std::unique_ptr<TDesignControl> child) {
  // A null child is refused without any call to the owner.
  if (!child)
    return nullptr;
  // The parent is set before the owner hears ControlAdded, so listeners see a child that is
  // already attached.
  child->SetParent(this);
  children_.push_back(std::move(child));
  TDesignControl *added = children_.back().get();
  if (IControlOwner *owner = Owner())
    owner->ControlAdded(*added);
  return added;
}

std::unique_ptr<TDesignControl> TContainerControl::RemoveChild(TDesignControl *child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto &c) { return c.get() == child; });
  // A pointer that is not a child returns nullptr, and the owner is not told anything.
  if (it == children_.end())
    return nullptr;
  if (IControlOwner *owner = Owner())
    owner->ControlAboutToBeRemoved(*child);
  // The listeners may have changed the list; look the child up again.
  it = std::find_if(children_.begin(), children_.end(),
                    [child](const auto &c) { return c.get() == child; });
  // If a listener already took the child out, the caller gets nullptr even though the notification
  // was sent.
  if (it == children_.end())
    return nullptr;
  // Ownership passes to the caller, and the parent is cleared so the detached child no longer
  // points at this container.
  std::unique_ptr<TDesignControl> result = std::move(*it);
  children_.erase(it);
  result->SetParent(nullptr);
  return result;
}

// Visits in pre-order, and the recursion depth equals the nesting depth. fn must not add or remove
// children of a container being walked, because its vector is being iterated.
void ForEachNested(TDesignControl &control, const std::function<void(TDesignControl &)> &fn) {
  fn(control);
  if (auto container = dynamic_cast<TContainerControl *>(&control))
    for (const auto &child : container->Children())
      ForEachNested(*child, fn);
}

// Example with [A,B,C,D]: moving A to 2 rotates [0,3) left by one, giving B,C,A,D. Moving D to 1
// rotates [1,4) right by one, giving A,D,B,C. An index of -5 becomes 0, and 99 becomes 3.
bool MoveInVector(std::vector<std::unique_ptr<TDesignControl>> &list, TDesignControl *item,
                  int index, bool *moved) {
  if (moved)
    *moved = false;
  auto it =
      std::find_if(list.begin(), list.end(), [item](const auto &c) { return c.get() == item; });
  if (it == list.end())
    return false;
  const int from = static_cast<int>(it - list.begin());
  // The list is known to be non-empty here because the item was found, so the upper bound is at
  // least 0, as std::clamp needs.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else if (to < from)
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  if (moved)
    *moved = from != to;
  return true;
}

bool TContainerControl::MoveControl(TDesignControl *child, int index) {
  bool moved = false;
  if (!MoveInVector(children_, child, index, &moved))
    return false;
  // Moving a child to its current place still returns true, but the owner is not told.
  if (moved)
    if (IControlOwner *owner = Owner())
      owner->ControlsReordered(this);
  return true;
}

void TContainerControl::RenderHtml() {}

pugi::xml_node TContainerControl::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node element = Xml::AddElement(parent, QStringLiteral("Control"));
  WriteIdentityXML(element);
  // Optional values are written only when they differ from the default, so their absence reads
  // back as the default in LoadFromXML.
  if (hidden_)
    Xml::SetBool(element, QStringLiteral("Hidden"), true);
  if (Locked())
    Xml::SetBool(element, QStringLiteral("Locked"), true);
  if (!classes_.isEmpty())
    Xml::SetText(element, QStringLiteral("Classes"), classes_);
  if (!title_.isEmpty())
    Xml::SetText(element, QStringLiteral("Title"), title_);
  const QString normal = normalStyle_.GetAsString();
  if (!normal.isEmpty())
    Xml::SetText(element, QStringLiteral("NormalStyle"), normal);
  const QString hover = StyleOrEmpty(hoverStyle_).GetAsString();
  if (!hover.isEmpty())
    Xml::SetText(element, QStringLiteral("HoverStyle"), hover);
  const QString focus = StyleOrEmpty(focusStyle_).GetAsString();
  if (!focus.isEmpty())
    Xml::SetText(element, QStringLiteral("FocusStyle"), focus);
  // Each non-empty event's code goes into a CDATA element named after the event plus "Event", for
  // example "ClickEvent".
  for (const char *event : kEvents) {
    const QString code = GetPropText(QStringLiteral("EventOn") + QLatin1String(event));
    if (!code.isEmpty())
      Xml::SetCData(element, QLatin1String(event) + QStringLiteral("Event"), code);
  }
  WriteLanguagesXML(element);
  // Non-visual children are skipped, so a container holding only non-visual children writes an
  // empty Controls element.
  if (!children_.empty() || !kept_.IsEmpty()) {
    pugi::xml_node controls = Xml::AddElement(element, QStringLiteral("Controls"));
    for (const auto &child : children_)
      if (child->IsVisual())
        child->WriteElement(controls);
    kept_.WriteInto(controls);
  }
  return element;
}

void TContainerControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  // TQuiet silences change notifications for the whole read.
  TQuiet quiet(*this);
  // When withName is false, the name and geometry are left as they are. When it is true, 200 by
  // 200 is the size used where the element gives none.
  if (withName)
    ReadIdentityXML(node, 200, 200);
  // Every value is assigned, and missing ones fall back to their defaults. Loading over an
  // existing container therefore replaces what it held.
  hidden_ = Xml::ReadBool(node, QStringLiteral("Hidden"), false);
  SetLocked(Xml::ReadBool(node, QStringLiteral("Locked"), false));
  title_ = Xml::ReadText(node, QStringLiteral("Title"), QString());
  classes_ = Xml::ReadText(node, QStringLiteral("Classes"), QString());
  normalStyle_.SetFromString(Xml::ReadText(node, QStringLiteral("NormalStyle"), QString()));
  // A hover or focus style is created only for non-empty text, or is cleared if it already exists.
  ReadStyle(hoverStyle_, "HoverStyle",
            Xml::ReadText(node, QStringLiteral("HoverStyle"), QString()));
  ReadStyle(focusStyle_, "FocusStyle",
            Xml::ReadText(node, QStringLiteral("FocusStyle"), QString()));
  for (const char *event : kEvents)
    SetPropText(QStringLiteral("EventOn") + QLatin1String(event),
                Xml::ReadCData(node, QLatin1String(event) + QStringLiteral("Event"), QString()));
  ReadTranslationsXML(node);
}

void TContainerControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  // The Runtime category comes before the base's Designtime category.
  inspector.AddCategory(QStringLiteral("Runtime"),
                        {QStringLiteral("Title"), QStringLiteral("Classes"),
                         QStringLiteral("Hidden"), QStringLiteral("Name")},
                        this);
  TDesignControl::FillPropsInspectors(inspector);
}

void TContainerControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  // The inspector needs writable styles. The non-const HoverStyle and FocusStyle create the
  // optional styles, so opening the style inspector makes them exist.
  auto *self = const_cast<TContainerControl *>(this);
  styles.NormalStyle = &self->normalStyle_;
  styles.HoverStyle = &self->HoverStyle();
  styles.FocusStyle = &self->FocusStyle();
  styles.AddGroup(TStyleGroup::Animation);
  styles.AddGroup(TStyleGroup::Color);
  styles.AddGroup(TStyleGroup::Interface);
  styles.AddGroup(TStyleGroup::Font);
  styles.AddGroup(TStyleGroup::Background);
  styles.AddGroup(TStyleGroup::Border);
  styles.AddGroup(TStyleGroup::BoxFull);
  styles.AddGroup(TStyleGroup::Layout, QStringLiteral("LineHeight"));
}

void TContainerControl::GetTranslatableProps(QStringList &properties) const {
  // Replaces the caller's list instead of appending to it.
  properties = {QStringLiteral("title")};
}

QString TContainerControl::GetTranslatablePropValue(const QString &propName) const {
  // The title is returned as a double-quoted JavaScript string literal, so the title Main becomes
  // "Main" with its quotes. Any other name yields an empty string.
  return propName == QLatin1String("title")
             ? QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(title_) + QLatin1Char('"')
             : QString();
}

} // namespace Mavorin::Designtime
