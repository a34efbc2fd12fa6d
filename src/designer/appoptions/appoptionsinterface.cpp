// The Interface page of the app options panel: icon, size, zoom, text direction and themes.
#include "designer/appoptions/appoptionsform.h"

#include "controls/ctl_image.h"
#include "designer/documents/appmodule.h"
#include "designer/services/ideservices.h"
#include "idecore/devicepresets.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;
using Mavorin::Shared::TSysUtils;

namespace {

// The first character upper-cased, the rest kept.
QString Capitalised(const QString &text) {
  // For example, "dark" gives "Dark", and an empty text stays empty.
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

void TAppOptionsDockForm::BuildInterfacePage() {
  QWidget *body = AddPage("Interface", "Interface options");
  auto *layout = new QVBoxLayout(body);

  auto *iconBox = new QGroupBox(Tr("Icon"), body);
  auto *iconLayout = new QGridLayout(iconBox);
  auto *iconEdit = new QLineEdit(iconBox);
  iconEdit->setObjectName(QStringLiteral("AppIconEdit"));
  auto *browse = new QToolButton(iconBox);
  browse->setObjectName(QStringLiteral("AppIconBrowseButton"));
  browse->setText(QStringLiteral("..."));
  browse->setAccessibleName(Tr("Choose an image file"));
  browse->setToolTip(Tr("Choose an image file"));
  auto *image = new QLabel(iconBox);
  image->setObjectName(QStringLiteral("AppIconImage"));
  image->setFixedSize(128, 128);
  image->setAlignment(Qt::AlignCenter);
  image->setAccessibleName(Tr("Icon preview"));
  iconLayout->addWidget(Buddy("File path", iconEdit), 0, 0);
  iconLayout->addWidget(iconEdit, 0, 1);
  iconLayout->addWidget(browse, 0, 2);
  iconLayout->addWidget(image, 1, 1, Qt::AlignLeft);
  layout->addWidget(iconBox);
  // Show also disables the edit when the project has no folder on disk, since PickPicture and
  // UpdateIconPreview resolve the path against that folder.
  Bind(
      iconEdit, [this] { return QVariant(app_->Icon); },
      [this, iconEdit](const QVariant &value) {
        iconEdit->setText(value.toString());
        iconEdit->setEnabled(!ProjectFolder().isEmpty());
      },
      [this, iconEdit] { EditOptions([&] { app_->Icon = iconEdit->text(); }); });
  // The preview follows every text change, including Show's fills during a load, which loading_
  // does not block.
  connect(iconEdit, &QLineEdit::textChanged, this, [this] { UpdateIconPreview(); });
  connect(browse, &QToolButton::clicked, this, [this, iconEdit] {
    guarded([&] {
      // A cancelled pick returns empty and leaves the text. A picked file sets the text, which
      // marks the binding and refreshes the preview.
      const QString file = PickPicture();
      if (!file.isEmpty())
        iconEdit->setText(file);
    });
  });

  auto *form = new QFormLayout;
  layout->addLayout(form);
  // Every spin box of the page accepts values from -1000000 to 1000000.
  const auto spin = [body](const char *name) {
    auto *box = new QSpinBox(body);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(-1000000, 1000000);
    return box;
  };
  auto *maxWidth = spin("AppMaxWidthEdit");
  auto *maxHeight = spin("AppMaxHeightEdit");
  auto *maxRow = new QHBoxLayout;
  maxRow->addWidget(maxWidth);
  maxRow->addWidget(Buddy("Max height", maxHeight));
  maxRow->addWidget(maxHeight);
  maxRow->addStretch();
  form->addRow(Buddy("Max width", maxWidth), maxRow);
  // The maximum size, Scale and Theme go through the property table, AllowZoom and Themes through
  // EditOptions, and the app size through SetWidth and SetHeight.
  Bind(
      maxWidth, [this] { return QVariant(app_->MaxWidth); },
      [maxWidth](const QVariant &value) { maxWidth->setValue(value.toInt()); },
      [this, maxWidth] { SetAppProp("MaxWidth", maxWidth->value()); });
  Bind(
      maxHeight, [this] { return QVariant(app_->MaxHeight); },
      [maxHeight](const QVariant &value) { maxHeight->setValue(value.toInt()); },
      [this, maxHeight] { SetAppProp("MaxHeight", maxHeight->value()); });

  auto *scale = new QCheckBox(Tr("Autoscale app size"), body);
  scale->setObjectName(QStringLiteral("AutoScaleAppCheckBox"));
  auto *zoom = new QCheckBox(Tr("Allow user zoom"), body);
  zoom->setObjectName(QStringLiteral("AllowUserZoomCheckBox"));
  form->addRow(scale);
  form->addRow(zoom);
  Bind(
      scale, [this] { return QVariant(app_->Scale); },
      [scale](const QVariant &value) { scale->setChecked(value.toBool()); },
      [this, scale] { SetAppProp("Scale", scale->isChecked()); });
  Bind(
      zoom, [this] { return QVariant(app_->AllowZoom); },
      [zoom](const QVariant &value) { zoom->setChecked(value.toBool()); },
      [this, zoom] { EditOptions([&] { app_->AllowZoom = zoom->isChecked(); }); });

  auto *sizeBox = new QGroupBox(Tr("App size"), body);
  auto *sizeForm = new QFormLayout(sizeBox);
  auto *width = spin("AppWidthEdit");
  auto *height = spin("AppHeightEdit");
  auto *sizeRow = new QHBoxLayout;
  sizeRow->addWidget(width);
  sizeRow->addWidget(Buddy("Height", height));
  sizeRow->addWidget(height);
  sizeRow->addStretch();
  sizeForm->addRow(Buddy("Width", width), sizeRow);
  auto *screens = new QComboBox(sizeBox);
  screens->setObjectName(QStringLiteral("ScreenNamesComboBox"));
  screens->addItem(Tr("Custom size"));
  screens->addItems(Mavorin::IdeCore::ScreenNames());
  // The drop-down shows half the lines at a time.
  screens->setMaxVisibleItems(screens->count() / 2);
  sizeForm->addRow(Buddy("Screen preset", screens), screens);
  layout->addWidget(sizeBox);
  Bind(
      width, [this] { return QVariant(app_->Width); },
      [width](const QVariant &value) { width->setValue(value.toInt()); },
      [this, width] { app_->SetWidth(width->value()); });
  Bind(
      height, [this] { return QVariant(app_->Height); },
      [height](const QVariant &value) { height->setValue(value.toInt()); },
      [this, height] { app_->SetHeight(height->value()); });
  // activated fires only on a user's choice. The preset sets the spin boxes, which marks the width
  // and height bindings; the combo itself is unbound, so its line is never saved.
  connect(screens, &QComboBox::activated, this,
          [this](int line) { guarded([&] { SelectScreenPreset(line); }); });

  AddRadioPair(
      layout, body, "Text direction", {"LeftToRightRadioButton", "Left to right"},
      {"RightToLeftRadioButton", "Right to left"},
      [this] {
        // "ltr" checks the first button, "rtl" the second, and any other value checks neither.
        const QString value = app_->TextDirection.Value();
        return value == QLatin1String("ltr") ? 0 : value == QLatin1String("rtl") ? 1 : -1;
      },
      [this](bool first) {
        SetAppProp("TextDirection", first ? QStringLiteral("ltr") : QStringLiteral("rtl"));
      });

  auto *themesBox = new QGroupBox(Tr("Themes"), body);
  auto *themesLayout = new QGridLayout(themesBox);
  auto *included = new QListWidget(themesBox);
  included->setObjectName(QStringLiteral("IncludedThemesListBox"));
  included->setSelectionMode(QAbstractItemView::MultiSelection);
  auto *defaultTheme = new QListWidget(themesBox);
  defaultTheme->setObjectName(QStringLiteral("DefaultThemeListBox"));
  themesLayout->addWidget(Buddy("Included", included), 0, 0);
  themesLayout->addWidget(Buddy("Default", defaultTheme), 0, 1);
  themesLayout->addWidget(included, 1, 0);
  themesLayout->addWidget(defaultTheme, 1, 1);
  layout->addWidget(themesBox);
  // Themes are stored as a comma list: "dark, light" selects the lines "Dark" and "Light". A name
  // with no line is dropped, so a save writes only themes found in the folder, joined without
  // spaces.
  Bind(
      included, [this] { return QVariant(app_->Themes); },
      [included](const QVariant &value) {
        included->clearSelection();
        for (const QString &piece : value.toString().split(QLatin1Char(','))) {
          const QString name = Capitalised(piece.trimmed());
          if (name.isEmpty())
            continue;
          for (int i = 0; i < included->count(); ++i)
            if (included->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
              included->item(i)->setSelected(true);
        }
      },
      [this, included] {
        QStringList names;
        for (int i = 0; i < included->count(); ++i)
          if (included->item(i)->isSelected())
            names << included->item(i)->text();
        EditOptions([&] { app_->Themes = names.join(QLatin1Char(',')); });
      });
  Bind(
      defaultTheme, [this] { return QVariant(app_->Theme.Value()); },
      [defaultTheme](const QVariant &value) {
        defaultTheme->clearSelection();
        // Clearing the current row first means a value matching no line leaves nothing selected.
        defaultTheme->setCurrentRow(-1);
        for (int i = 0; i < defaultTheme->count(); ++i)
          if (defaultTheme->item(i)->text().compare(value.toString(), Qt::CaseInsensitive) == 0)
            defaultTheme->setCurrentRow(i);
      },
      [this, defaultTheme] {
        const QList<QListWidgetItem *> selected = defaultTheme->selectedItems();
        // With no line selected, the save writes "Default".
        SetAppProp("Theme",
                   selected.isEmpty() ? QStringLiteral("Default") : selected.first()->text());
      });
  layout->addStretch();
}

void TAppOptionsDockForm::FillThemes() {
  auto *included = Control<QListWidget>("IncludedThemesListBox");
  auto *defaultTheme = Control<QListWidget>("DefaultThemeListBox");
  included->clear();
  defaultTheme->clear();
  // Each .css file in the user themes folder gives the same capitalised line in both lists.
  // Clearing the lists drops their selections, so this runs before a load.
  for (const QString &file : TSysUtils::GetDirectoryFiles(TProgramPaths::GetUserThemesDirPath(),
                                                          false, QStringLiteral("*.css"))) {
    const QString name = Capitalised(QFileInfo(file).completeBaseName());
    included->addItem(name);
    defaultTheme->addItem(name);
  }
}

void TAppOptionsDockForm::SelectScreenPreset(int line) {
  auto *screens = Control<QComboBox>("ScreenNamesComboBox");
  if (line <= 0 || line >= screens->count())
    return;
  screens->setCurrentIndex(line);
  const QString size = Mavorin::IdeCore::ScreenSizeOfName(screens->itemText(line));
  // A preset without a known size selects its line but leaves the spin boxes as they are.
  if (size.isEmpty())
    return;
  int width = 0;
  int height = 0;
  TStrUtils::StrToResolution(size, width, height);
  Control<QSpinBox>("AppWidthEdit")->setValue(width);
  Control<QSpinBox>("AppHeightEdit")->setValue(height);
}

QString TAppOptionsDockForm::PickPicture() {
  const QString folder = ProjectFolder();
  const QString file = FileDialogs().GetOpenFileName(Tr("Choose an image file"), folder,
                                                     Tr("PNG images (*.png)"), QString());
  // The path is made relative to the project folder when both are non-empty; with no folder the
  // picked path is returned unchanged.
  return file.isEmpty() || folder.isEmpty() ? file : QDir(folder).relativeFilePath(file);
}

void TAppOptionsDockForm::UpdateIconPreview() {
  auto *edit = Control<QLineEdit>("AppIconEdit");
  auto *image = Control<QLabel>("AppIconImage");
  const QString folder = ProjectFolder();
  // An empty text, a missing folder or a path that is not a file falls back to the default icon.
  QString path = folder.isEmpty() || edit->text().isEmpty()
                     ? QString()
                     : TSysUtils::ExpandFileNameRelBaseDir(edit->text(), folder);
  if (path.isEmpty() || !QFileInfo(path).isFile())
    path = TProgramPaths::GetAppDefaultIconPath();
  const QPixmap pixmap = QPixmap::fromImage(ReadPictureFile(path));
  // A picture that fails to read clears the label; otherwise it is scaled to fit 128 by 128 while
  // keeping its aspect ratio.
  image->setPixmap(pixmap.isNull()
                       ? QPixmap()
                       : pixmap.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace Mavorin::Designtime
