#pragma once
// The item classes of the property inspector: one class per property type edits the value of a
// row. The registry is keyed by the type's name (PropTypeName); a type without a class of its
// own is edited as plain text. Classes are registered explicitly at start-up
// (RegisterInspectorItemClasses); a later registration for the same type replaces the former.
#include "controls/properties.h"

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

namespace Mavorin::Designtime {

class TInspectorItemClass {
public:
  virtual ~TInspectorItemClass() = default;
  // The cell editor of `info` on `host` (a line edit here).
  virtual QWidget *CreateEditor(QWidget *parent, TPropertyHost &host,
                                const TPropertyInfo &info) const;
  virtual void SetEditorText(QWidget *editor, const QString &text) const;
  virtual QString EditorText(QWidget *editor) const;
  // The text shown in the cell.
  virtual QString DisplayText(const TPropertyHost &host, const TPropertyInfo &info) const;
};

class TInspectorItemRegistry {
public:
  void Register(const QString &typeName, std::unique_ptr<TInspectorItemClass> itemClass);
  // The class registered for the type's name; the plain text class when none is.
  const TInspectorItemClass &Find(const QString &typeName) const;
  bool Has(const QString &typeName) const { return classes_.count(typeName) != 0; }

private:
  std::map<QString, std::unique_ptr<TInspectorItemClass>> classes_;
  TInspectorItemClass text_;
};

TInspectorItemRegistry &InspectorItems();
// Registers the built-in item classes (idempotent).
void RegisterInspectorItemClasses();

} // namespace Mavorin::Designtime
