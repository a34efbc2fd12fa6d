#pragma once
// The controls of installed plug-ins' components: TPluginVisualControl (role 20000) and
// TPluginNonVisualControl (role 20001). A control names its component by the component's ID
// and reads everything kind-specific (properties, defaults, events, look, completion file) from
// the plug-in registry each time it is needed; it keeps its property values and event code.
//
// A control whose component is not installed (an orphan) keeps the Properties, Events and
// Languages elements it was read with and writes them back unchanged; it previews as a
// placeholder tile with its name and the missing ID, and it can be deleted.
#include "controls/controlbase.h"
#include "controls/controlstyle.h"

#include <memory>

namespace Mavorin::Shared {
class TAppPluginComponent;
}

namespace Mavorin::Designtime {

class TPluginControl : public TDesignControl {
public:
  ~TPluginControl() override;

  QString ID() const { return id_; }
  // The component, looked up in the registry now; nullptr when not installed.
  const Shared::TAppPluginComponent *Component() const;
  bool IsOrphan() const { return Component() == nullptr; }

  // "Name" renames, "Top"/"Left"/"Width"/"Height" set the geometry (text that is no integer
  // keeps the value), "Locked" the lock flag, "Classes" (visual only) the classes; any other
  // name is stored as a component property value. A change is announced to the owner (the
  // property's name; geometry as Geometry); the same value announces nothing.
  void SetCompPropValue(const QString &name, const QString &value);
  // The stored value, else the component property's default, else "".
  QString GetCompPropValue(const QString &name) const;
  void GetCompEventsNames(QStringList &eventsNames) const;
  QString GetCompEventCode(const QString &name) const;
  // A changed code is announced as Property "EventOn" + name.
  void SetCompEventCode(const QString &name, const QString &value);

  void RenderHtml() override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void GetTranslatableProps(QStringList &properties) const override;
  QString GetTranslatablePropValue(const QString &propInsertName) const override;
  bool HasEvents() const override;
  QString CodeCompletionFilePath() const override;

protected:
  TPluginControl(IControlOwner *owner, const QRect &viewRect, const QString &id, int role);

  virtual bool IsVisualClass() const = 0;
  // Visual class: Classes and the three styles.
  virtual void WriteVisualXML(pugi::xml_node element) const { (void)element; }
  virtual void ReadVisualXML(const pugi::xml_node &element) { (void)element; }
  virtual void SetClassesText(const QString &value) { (void)value; }
  virtual QString ClassesText() const { return QString(); }

private:
  const Shared::TAppPluginComponent &ComponentOrThrow() const;
  void ApplyLook(const Shared::TAppPluginComponent &component);
  void ApplyOrphanLook();

  QString id_;
  TStringDictionary properties_;
  TStringDictionary events_;
  // The elements an orphan was read with, written back unchanged.
  std::unique_ptr<pugi::xml_document> orphanXml_;
};

class TPluginVisualControl : public TPluginControl {
public:
  static constexpr int ControlRole = Shared::Roles::PluginVisual;
  // Throws EControlError when `id` is not empty and no installed component has it.
  TPluginVisualControl(IControlOwner *owner, const QRect &viewRect, const QString &id);

  QString Classes() const { return classes_; }
  void SetClasses(const QString &v) { classes_ = v; }
  TControlStyle &NormalStyle() { return normalStyle_; }
  TControlStyle &HoverStyle() { return MakeStyle(hoverStyle_, "HoverStyle"); }
  TControlStyle &FocusStyle() { return MakeStyle(focusStyle_, "FocusStyle"); }
  const TControlStyle &NormalStyle() const { return normalStyle_; }
  const TControlStyle &HoverStyle() const { return StyleOrEmpty(hoverStyle_); }
  const TControlStyle &FocusStyle() const { return StyleOrEmpty(focusStyle_); }

  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;

protected:
  bool IsVisualClass() const override { return true; }
  void WriteVisualXML(pugi::xml_node element) const override;
  void ReadVisualXML(const pugi::xml_node &element) override;
  void SetClassesText(const QString &value) override { classes_ = value; }
  QString ClassesText() const override { return classes_; }

private:
  QString classes_;
  TControlStyle normalStyle_;
  std::unique_ptr<TControlStyle> hoverStyle_; // made when first asked for writing
  std::unique_ptr<TControlStyle> focusStyle_;
};

class TPluginNonVisualControl : public TPluginControl {
public:
  static constexpr int ControlRole = Shared::Roles::PluginNonVisual;
  TPluginNonVisualControl(IControlOwner *owner, const QRect &viewRect, const QString &id);
  bool IsVisual() const override { return false; }

protected:
  bool IsVisualClass() const override { return false; }
};

} // namespace Mavorin::Designtime
