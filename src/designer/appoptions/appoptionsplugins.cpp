// The App plugins page of the app options panel: the plug-ins the app includes and their details.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/appplugins.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::AppPluginsModule;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::Tr;

// Lays out a stretching checkable plug-in list, a read-only details form and a button row. The
// list reflects IncludedAppPlugins, and the selected row drives the details.
void TAppOptionsDockForm::BuildPluginsPage() {
  QWidget *body = AddPage("App plugins", "App plugins");
  auto *layout = new QVBoxLayout(body);
  auto *list = new QListWidget(body);
  list->setObjectName(QStringLiteral("AppPluginsCheckListBox"));
  list->setAccessibleName(Tr("App plugins"));
  layout->addWidget(list, 1);
  auto *form = new QFormLayout;
  layout->addLayout(form);
  auto *vendor = new QLineEdit(body);
  vendor->setObjectName(QStringLiteral("AppPluginVendorEdit"));
  vendor->setReadOnly(true);
  form->addRow(Buddy("Plugin vendor", vendor), vendor);
  auto *name = new QLineEdit(body);
  name->setObjectName(QStringLiteral("AppPluginNameEdit"));
  name->setReadOnly(true);
  form->addRow(Buddy("Plugin name", name), name);
  auto *memo = new QPlainTextEdit(body);
  memo->setObjectName(QStringLiteral("AppPluginDescriptionMemo"));
  memo->setReadOnly(true);
  form->addRow(Buddy("Plugin description", memo), memo);
  auto *buttons = new QHBoxLayout;
  // Created without a caption; ShowPluginDetails sets its text to the vendor URL or to a
  // placeholder.
  auto *url = new QPushButton(body);
  url->setObjectName(QStringLiteral("AppPluginVendorUrlButton"));
  url->setAccessibleName(Tr("Plugin vendor URL"));
  auto *help = new QPushButton(Tr("Plugin help"), body);
  help->setObjectName(QStringLiteral("AppPluginHelpButton"));
  buttons->addWidget(url);
  buttons->addWidget(help);
  buttons->addStretch();
  layout->addLayout(buttons);

  // The first lambda reads the stored plug-in IDs, the second rebuilds the list from them, and the
  // third writes the checked IDs back through EditOptions.
  Bind(
      list, [this] { return QVariant(app_->IncludedAppPlugins); },
      [list](const QVariant &value) {
        const QStringList included = value.toStringList();
        list->clear();
        if (!AppPluginsModule)
          return;
        for (const auto &plugin : AppPluginsModule->Plugins) {
          // The "Vendor - Name" text is the key later passed to GetPluginFromVendorAndName, so
          // this format and that lookup must agree.
          auto *item = new QListWidgetItem(
              mvr::format(QStringLiteral("%s - %s"), plugin->Vendor, plugin->Name), list);
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          // An item is checked when its plug-in's ID is in the stored list. A stored ID with no
          // matching plug-in gets no item, so the next commit drops it.
          item->setCheckState(included.contains(plugin->ID) ? Qt::Checked : Qt::Unchecked);
        }
        // Making row 0 current emits currentRowChanged, which fills the details for the first
        // plug-in.
        if (list->count() > 0)
          list->setCurrentRow(0);
      },
      [this, list] {
        // The ID list is rebuilt from scratch in list order. A checked item whose text no longer
        // resolves to a plug-in is skipped.
        QStringList ids;
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->checkState() == Qt::Checked && AppPluginsModule)
            if (TAppPlugin *plugin =
                    AppPluginsModule->GetPluginFromVendorAndName(list->item(i)->text()))
              ids << plugin->ID;
        EditOptions([&] { app_->IncludedAppPlugins = ids; });
      });
  // itemChanged also fires when a check box is toggled. It marks the plug-ins modified only while
  // loading_ is false.
  connect(list, &QListWidget::itemChanged, this, [this] {
    if (!loading_)
      ModifiedAppPlugins = true;
  });
  connect(list, &QListWidget::currentRowChanged, this,
          [this] { guarded([this] { ShowPluginDetails(); }); });

  // Both buttons use this. It returns nullptr when no row is current or there is no plug-ins
  // module, so the click does nothing. It throws when the row's text no longer resolves.
  const auto selectedPlugin = [list]() -> TAppPlugin * {
    QListWidgetItem *item = list->currentItem();
    if (!item || !AppPluginsModule)
      return nullptr;
    TAppPlugin *plugin = AppPluginsModule->GetPluginFromVendorAndName(item->text());
    if (!plugin)
      throw Mavorin::Shared::EMavorinError(Tr("Cannot localte the specified app plugin"));
    return plugin;
  };
  connect(url, &QPushButton::clicked, this, [selectedPlugin] {
    guarded([&] {
      // Only a vendor URL that VendorUrlIsWeb accepts is opened.
      if (TAppPlugin *plugin = selectedPlugin(); plugin && plugin->VendorUrlIsWeb())
        TShellUtils::ShellOpen(plugin->VendorUrl);
    });
  });
  connect(help, &QPushButton::clicked, this, [selectedPlugin] {
    guarded([&] {
      if (TAppPlugin *plugin = selectedPlugin())
        HelpSink().ShowAppPluginHelp(AppPluginsModule->GetPluginHelpIndexPath(plugin->ID));
    });
  });
}

void TAppOptionsDockForm::ShowPluginDetails() {
  auto *list = Control<QListWidget>("AppPluginsCheckListBox");
  auto *memo = Control<QPlainTextEdit>("AppPluginDescriptionMemo");
  auto *url = Control<QPushButton>("AppPluginVendorUrlButton");
  auto *help = Control<QPushButton>("AppPluginHelpButton");
  QListWidgetItem *item = list->currentItem();
  // With no current row or no module, all fields are cleared and both buttons disabled.
  if (!item || !AppPluginsModule) {
    memo->clear();
    Control<QLineEdit>("AppPluginVendorEdit")->clear();
    Control<QLineEdit>("AppPluginNameEdit")->clear();
    url->setText(Tr("No vendor URL has been provided"));
    url->setEnabled(false);
    help->setEnabled(false);
    return;
  }
  const TAppPlugin *plugin = AppPluginsModule->GetPluginFromVendorAndName(item->text());
  if (!plugin)
    throw Mavorin::Shared::EMavorinError(Tr("Cannot locate the specified app plugin"));
  // The memo gets a blank line, the header, a blank line and the description, then two blanks,
  // "Control: name", a blank and the description for each component. One component gives 9 lines.
  QStringList lines{QString(), mvr::format(Tr("App plugin: %s %s"), plugin->Vendor, plugin->Name),
                    QString(), plugin->Description};
  for (const auto &component : plugin->Components)
    lines << QString() << QString() << mvr::format(Tr("Control: %s"), component->Name) << QString()
          << component->Description;
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  Control<QLineEdit>("AppPluginVendorEdit")->setText(plugin->Vendor);
  Control<QLineEdit>("AppPluginNameEdit")->setText(plugin->Name);
  // The help button's enabled state follows the vendor URL too, not the help index.
  const bool hasUrl = !plugin->VendorUrl.isEmpty();
  url->setText(hasUrl ? plugin->VendorUrl : Tr("No vendor URL has been provided"));
  url->setEnabled(hasUrl);
  help->setEnabled(hasUrl);
}

} // namespace Mavorin::Designtime
