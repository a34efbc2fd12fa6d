#include "designer/inspectors/inspectoritems.h"

#include "controls/valuelists.h"

#include <QComboBox>
#include <QLineEdit>

namespace Mavorin::Designtime {

QWidget *TInspectorItemClass::CreateEditor(QWidget *parent, TPropertyHost &host,
                                           const TPropertyInfo &info) const {
  (void)host;
  auto *edit = new QLineEdit(parent);
  edit->setFrame(false);
  edit->setAccessibleName(info.Name);
  return edit;
}

void TInspectorItemClass::SetEditorText(QWidget *editor, const QString &text) const {
  if (auto *edit = qobject_cast<QLineEdit *>(editor))
    edit->setText(text);
}

QString TInspectorItemClass::EditorText(QWidget *editor) const {
  auto *edit = qobject_cast<QLineEdit *>(editor);
  return edit ? edit->text() : QString();
}

QString TInspectorItemClass::DisplayText(const TPropertyHost &host,
                                         const TPropertyInfo &info) const {
  return host.GetPropText(info.Name);
}

namespace {

// A drop-down of fixed or offered values; `editable` lets a typed value through.
class TComboItem : public TInspectorItemClass {
public:
  QWidget *CreateEditor(QWidget *parent, TPropertyHost &host,
                        const TPropertyInfo &info) const override {
    auto *combo = new QComboBox(parent);
    combo->setAccessibleName(info.Name);
    combo->setEditable(Editable());
    combo->addItems(Values(host, info));
    return combo;
  }
  void SetEditorText(QWidget *editor, const QString &text) const override {
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
      return;
    const int index = combo->findText(text, Qt::MatchFixedString);
    if (index >= 0)
      combo->setCurrentIndex(index);
    else if (combo->isEditable())
      combo->setEditText(text);
  }
  QString EditorText(QWidget *editor) const override {
    auto *combo = qobject_cast<QComboBox *>(editor);
    return combo ? combo->currentText() : QString();
  }

protected:
  virtual bool Editable() const = 0;
  virtual QStringList Values(TPropertyHost &host, const TPropertyInfo &info) const = 0;
};

class TBooleanItem : public TComboItem {
protected:
  bool Editable() const override { return false; }
  QStringList Values(TPropertyHost &, const TPropertyInfo &) const override {
    return {QStringLiteral("False"), QStringLiteral("True")};
  }
};

// A value list: its lines are offered, a typed value is accepted.
class TStringListItem : public TComboItem {
protected:
  bool Editable() const override { return true; }
  QStringList Values(TPropertyHost &host, const TPropertyInfo &info) const override {
    const TStringsProperty *list = host.GetPropList(info.Name);
    return list ? list->Lines() : QStringList();
  }
};

} // namespace

void TInspectorItemRegistry::Register(const QString &typeName,
                                      std::unique_ptr<TInspectorItemClass> itemClass) {
  classes_[typeName] = std::move(itemClass);
}

const TInspectorItemClass &TInspectorItemRegistry::Find(const QString &typeName) const {
  const auto it = classes_.find(typeName);
  return it != classes_.end() ? *it->second : text_;
}

TInspectorItemRegistry &InspectorItems() {
  static TInspectorItemRegistry registry;
  return registry;
}

void RegisterInspectorItemClasses() {
  TInspectorItemRegistry &items = InspectorItems();
  items.Register(PropTypeName(TPropType::Boolean), std::make_unique<TBooleanItem>());
  items.Register(PropTypeName(TPropType::ValueList), std::make_unique<TStringListItem>());
}

} // namespace Mavorin::Designtime
