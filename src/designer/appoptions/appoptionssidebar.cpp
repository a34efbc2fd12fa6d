// The Sidebar page of the app options panel: the sidebar's header, items and direction.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// Each name is both the shown text and the stored data of its combo line.
const char *const kSidebarKinds[] = {"none",    "primary", "secondary", "success", "danger",
                                     "warning", "info",    "light",     "dark",    "link"};
const char *const kSidebarAligns[] = {"left", "center", "right"};
const char *const kSidebarDirs[] = {"left", "right"};

// Each line's data is the untranslated name; Tr applies only to the display text when translate is
// set. Every call here passes false, so display and data match.
template <size_t N> void AddLines(QComboBox *combo, const char *const (&lines)[N], bool translate) {
  for (const char *line : lines)
    combo->addItem(translate ? Tr(line) : QString::fromLatin1(line), QString::fromLatin1(line));
}

// A line of a value list: the line whose data equals `value`, none when absent.
void SelectData(QComboBox *combo, const QString &value) {
  // findData returns -1 for a value not in the list, and index -1 leaves no line selected rather
  // than keeping the previous one.
  combo->setCurrentIndex(combo->findData(value));
}

} // namespace

void TAppOptionsDockForm::BuildSidebarPage() {
  QWidget *body = AddPage("Sidebar", "Sidebar options");
  auto *form = new QFormLayout(body);
  // Adds a line edit bound to a QString field of TAppData through a pointer to member. It shows
  // that field of app_ and commits the text through SetAppProp under the property name prop.
  const auto text = [&](const char *name, const char *caption, const char *prop,
                        QString TAppData::*field) {
    auto *edit = new QLineEdit(body);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(Buddy(caption, edit), edit);
    Bind(
        edit, [this, field] { return QVariant(app_.data()->*field); },
        [edit](const QVariant &value) { edit->setText(value.toString()); },
        [this, edit, prop] { SetAppProp(prop, edit->text()); });
    return edit;
  };
  text("SidebarHeaderTextEdit", "Text", "SidebarHeader", &TAppData::SidebarHeader);
  text("SidebarImageUrlEdit", "Image URL", "SidebarImageUrl", &TAppData::SidebarImageUrl);
  // Adds a combo whose shown line is picked by matching data against value(). It commits
  // currentData, so the stored value is always the untranslated name, never the caption.
  const auto list = [&](const char *name, const char *caption, const char *prop, QComboBox *combo,
                        const std::function<QString()> &value) {
    combo->setObjectName(QString::fromLatin1(name));
    form->addRow(Buddy(caption, combo), combo);
    Bind(
        combo, [value] { return QVariant(value()); },
        [combo](const QVariant &shown) { SelectData(combo, shown.toString()); },
        [this, combo, prop] { SetAppProp(prop, combo->currentData().toString()); });
  };
  auto *kind = new QComboBox(body);
  AddLines(kind, kSidebarKinds, false);
  list("SidebarHeaderKindComboBox", "Kind", "SidebarHeaderKind", kind,
       [this] { return app_->SidebarHeaderKind.Value(); });
  auto *align = new QComboBox(body);
  AddLines(align, kSidebarAligns, false);
  list("SidebarAlignComboBox", "Align", "SidebarHeaderAlign", align,
       [this] { return app_->SidebarHeaderAlign.Value(); });

  auto *items = new QLineEdit(body);
  items->setObjectName(QStringLiteral("SidebarItemsEdit"));
  // Read-only because the items are JSON text that is changed only through the Edit button's
  // dialog.
  items->setReadOnly(true);
  auto *edit = new QPushButton(Tr("Edit"), body);
  edit->setObjectName(QStringLiteral("SidebarItemsEditButton"));
  edit->setAccessibleName(Tr("Edit sidebar items"));
  auto *itemsRow = new QHBoxLayout;
  itemsRow->addWidget(items, 1);
  itemsRow->addWidget(edit);
  form->addRow(Buddy("Items", items), itemsRow);
  Bind(
      items, [this] { return QVariant(app_->SidebarItems); },
      [items](const QVariant &value) { items->setText(value.toString()); },
      [this, items] { SetAppProp("SidebarItems", items->text()); });
  // The dialog parses the current JSON. Only on Accepted does its FJsonString replace the edit's
  // text; cancelling leaves it as it was.
  connect(edit, &QPushButton::clicked, this, [this, items] {
    guarded([&] {
      TSidebarItemsForm dialog(window());
      dialog.ParseJson(items->text());
      if (dialog.exec() == QDialog::Accepted)
        items->setText(dialog.FJsonString);
    });
  });

  // Added last so the direction combo sits below the items row in the form.
  auto *dir = new QComboBox(body);
  AddLines(dir, kSidebarDirs, false);
  list("SidebarDirComboBox", "Sidebar direction", "SidebarDirection", dir,
       [this] { return app_->SidebarDirection.Value(); });
}

} // namespace Mavorin::Designtime
