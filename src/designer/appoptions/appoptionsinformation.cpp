// The Information page of the app options panel: the app's identity, version and author.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "shared/i18n.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

void TAppOptionsDockForm::BuildInformationPage() {
  QWidget *body = AddPage("Information", "Information options");
  auto *form = new QFormLayout(body);
  // A text with a Prop is saved through the app's property table under that name, otherwise by
  // assigning the member inside EditOptions; Version and the author fields take the second way.
  struct TText {
    const char *Name;
    const char *Caption;
    QString TAppData::*Field;
    const char *Prop; // the app property, else app data
  };
  const TText texts[] = {
      {"AppIDEdit", "App ID", &TAppData::ID, "ID"},
      {"AppNameEdit", "App name", &TAppData::AppName, "AppName"},
      {"AppDescriptionEdit", "App description", &TAppData::Description, "Description"},
      {"AppVersionEdit", "App version", &TAppData::Version, nullptr},
      {"AppShortNameEdit", "App short name", &TAppData::ShortName, "ShortName"},
  };
  const auto addText = [&](const TText &text) {
    auto *edit = new QLineEdit(body);
    edit->setObjectName(QString::fromLatin1(text.Name));
    form->addRow(Buddy(text.Caption, edit), edit);
    // Field and Prop are copied into the lambdas, because the texts and more arrays are local and
    // gone once the page is built, while the bindings live on.
    const auto field = text.Field;
    const char *prop = text.Prop;
    Bind(
        edit, [this, field] { return QVariant(app_.data()->*field); },
        [edit](const QVariant &value) { edit->setText(value.toString()); },
        [this, edit, field, prop] {
          if (prop)
            SetAppProp(prop, edit->text());
          else
            EditOptions([&] { app_.data()->*field = edit->text(); });
        });
  };
  for (const TText &text : texts)
    addText(text);

  auto *build = new QSpinBox(body);
  build->setObjectName(QStringLiteral("MavorinNumberEdit"));
  // The build number can't be negative in the control.
  build->setRange(0, 2147483647);
  auto *autoIncrement = new QCheckBox(Tr("Autoincrement"), body);
  autoIncrement->setObjectName(QStringLiteral("AutoIncrementAppBuildNumberCheckBox"));
  auto *buildRow = new QHBoxLayout;
  buildRow->addWidget(build);
  buildRow->addWidget(autoIncrement);
  buildRow->addStretch();
  form->addRow(Buddy("App build number", build), buildRow);
  // The build number and its autoincrement flag are written as app data. A compile that raises
  // BuildNumber reaches the spin box through FollowApp.
  Bind(
      build, [this] { return QVariant(app_->BuildNumber); },
      [build](const QVariant &value) { build->setValue(value.toInt()); },
      [this, build] { EditOptions([&] { app_->BuildNumber = build->value(); }); });
  Bind(
      autoIncrement, [this] { return QVariant(app_->AutoincrementBuild); },
      [autoIncrement](const QVariant &value) { autoIncrement->setChecked(value.toBool()); },
      [this, autoIncrement] {
        EditOptions([&] { app_->AutoincrementBuild = autoIncrement->isChecked(); });
      });

  // Added after the build row, so these texts follow it in the form.
  const TText more[] = {
      {"AppLanguageCodeEdit", "App language code", &TAppData::Language, "Language"},
      {"AppLanguageNameEdit", "App language name", &TAppData::LanguageName, "LanguageName"},
      {"AuthorNameEdit", "Author name", &TAppData::AuthorName, nullptr},
      {"AuthorEmailEdit", "Author E-Mail", &TAppData::AuthorEmail, nullptr},
      {"AuthorUrlEdit", "Author website URL", &TAppData::AuthorUrl, nullptr},
  };
  for (const TText &text : more)
    addText(text);
}

} // namespace Mavorin::Designtime
