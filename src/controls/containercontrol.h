#pragma once
// The container (role 1001): the one control that holds other controls.
#include "controls/controlbase.h"
#include "controls/controlstyle.h"
#include "controls/keptelements.h"

#include <functional>
#include <memory>
#include <vector>

namespace Mavorin::Designtime {

// Moves `item` to position `index` (clamped to the list) keeping the order of the others;
// false when it is not in the list. `moved` (optional) tells whether its place changed.
bool MoveInVector(std::vector<std::unique_ptr<TDesignControl>> &list, TDesignControl *item,
                  int index, bool *moved = nullptr);

// Calls `fn` for `control`, then, depth first, for every control nested in it.
void ForEachNested(TDesignControl &control, const std::function<void(TDesignControl &)> &fn);

class TContainerControl : public TDesignControl {
  MAVORIN_PROPERTIES // + Hidden, Title, Classes, the eight EventOn... events
      public : static constexpr int ContainerRole = Shared::Roles::Container;

  TContainerControl(IControlOwner *owner, const QRect &viewRect = QRect());
  ~TContainerControl() override;

  bool Hidden() const { return hidden_; }
  void SetHidden(bool v) { hidden_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString &v) { title_ = v; }
  QString Classes() const { return classes_; }
  void SetClasses(const QString &v) { classes_ = v; }

  TControlStyle &NormalStyle() { return normalStyle_; }
  TControlStyle &HoverStyle() { return MakeStyle(hoverStyle_, "HoverStyle"); }
  TControlStyle &FocusStyle() { return MakeStyle(focusStyle_, "FocusStyle"); }
  const TControlStyle &NormalStyle() const { return normalStyle_; }
  const TControlStyle &HoverStyle() const { return StyleOrEmpty(hoverStyle_); }
  const TControlStyle &FocusStyle() const { return StyleOrEmpty(focusStyle_); }

  // Children in z-order; the container owns them.
  const std::vector<std::unique_ptr<TDesignControl>> &Children() const { return children_; }
  // Takes ownership and sets the child's parent; returns the child. Announced to the owner
  // (ControlAdded).
  TDesignControl *AddChild(std::unique_ptr<TDesignControl> child);
  // Gives a child back to the caller (nullptr when it is no child); the owner hears
  // ControlAboutToBeRemoved first.
  std::unique_ptr<TDesignControl> RemoveChild(TDesignControl *child);
  // Moves a child to `index` of the z-order (clamped to the list); the order is also the save
  // order. False when it is no child. A change of place is announced (ControlsReordered).
  bool MoveControl(TDesignControl *child, int index);
  // The elements among the children's that the view reader kept unread; written back with them.
  TKeptElements &Kept() { return kept_; }
  const TKeptElements &Kept() const { return kept_; }

  // The preview: a framed panel without caption.
  void RenderHtml() override;
  // Appends the container's element and, in a Controls element, its visual children and its
  // kept elements.
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  // Reads the container's own element; creates no children.
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;
  // "Runtime" (Title, Classes, Hidden, Name), then "Designtime".
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  // Animation, Color, Interface, Font, Background, Border, Box (full), Layout + LineHeight.
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
  // "title".
  void GetTranslatableProps(QStringList &properties) const override;
  QString GetTranslatablePropValue(const QString &propName) const override;

protected:
  // Controls: the view reader creates the children from it.
  QStringList ElementsReadElsewhere() const override {
    return {QStringLiteral("Languages"), QStringLiteral("Controls")};
  }

private:
  QString FEventOnClick, FEventOnDblClick, FEventOnMouseUp, FEventOnMouseDown, FEventOnMouseMove,
      FEventOnMouseEnter, FEventOnMouseLeave, FEventOnContextMenu;
  bool hidden_ = false;
  QString title_;
  QString classes_;
  TControlStyle normalStyle_;
  std::unique_ptr<TControlStyle> hoverStyle_; // made when first asked for writing
  std::unique_ptr<TControlStyle> focusStyle_;
  std::vector<std::unique_ptr<TDesignControl>> children_;
  TKeptElements kept_;
};

} // namespace Mavorin::Designtime
