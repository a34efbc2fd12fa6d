#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/editor/highlighters.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/ideservices.h"
#include "designer/services/optionsframe.h"
#include "designer/services/qtservices.h"
#include "designer/services/savednotice.h"
#include "idecore/devicepresets.h"
#include "shared/appplugins.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::AppPluginsModule;
using Mavorin::Shared::TAppPlugin;
using Mavorin::Shared::TGraphicUtils;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;
using Mavorin::Shared::TSysUtils;

namespace {

const char *const kPanelName = "AppOptionsDockPanel";

const char *const kHelpAnchors[] = {"interface-options",
                                    "information-options",
                                    "appplugins-options",
                                    "sidebar-options",
                                    "metatags-options",
                                    "style-options",
                                    "buildprograms-options",
                                    "webapp-options",
                                    "webextension-options",
                                    "cordovageneral-options",
                                    "cordovaconfiguration-options",
                                    "cordovabatchfiles-options",
                                    "cordovashellfiles-options",
                                    "cordovatoolspaths-options",
                                    "cordovasplashscreens-options",
                                    "cordovaandroid-options",
                                    "cordovaios-options",
                                    "cordovaelectron-options",
                                    "cordovawindows-options",
                                    "cordovaphonegap-options"};

const char *const kSidebarKinds[] = {"none",    "primary", "secondary", "success", "danger",
                                     "warning", "info",    "light",     "dark",    "link"};
const char *const kSidebarAligns[] = {"left", "center", "right"};
const char *const kSidebarDirs[] = {"left", "right"};
const char *const kPwaDisplays[] = {"Full screen", "Standalone", "Minimal UI", "Browser"};
const char *const kPwaOrientations[] = {
    "Any",      "Natural",          "Landscape",         "Lanscape primary", "Landscape secondary",
    "Portrait", "Portrait primary", "Portrait secondary"};

// The first character upper-cased, the rest kept.
QString Capitalised(const QString &text) {
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// A label with the control as its buddy, the label's text also the control's accessible name.
QLabel *Buddy(const char *caption, QWidget *control) {
  auto *label = new QLabel(Tr(caption));
  label->setBuddy(control);
  control->setAccessibleName(Tr(caption).remove(QLatin1Char('&')));
  return label;
}

template <size_t N> QStringList Translated(const char *const (&lines)[N]) {
  QStringList list;
  for (const char *line : lines)
    list << Tr(line);
  return list;
}

template <size_t N> void AddLines(QComboBox *combo, const char *const (&lines)[N], bool translate) {
  for (const char *line : lines)
    combo->addItem(translate ? Tr(line) : QString::fromLatin1(line), QString::fromLatin1(line));
}

// A line of a value list: the line whose data equals `value`, none when absent.
void SelectData(QComboBox *combo, const QString &value) {
  combo->setCurrentIndex(combo->findData(value));
}

QColor ToQColor(Mavorin::Shared::TColor color) {
  return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

Mavorin::Shared::TColor FromQColor(const QColor &color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// A colour button keeps its colour as "#rrggbb" in the property "htmlColor".
void SetButtonColor(QPushButton *button, const QString &html) {
  button->setProperty("htmlColor", html);
  button->setText(html);
  const QColor color = ToQColor(TGraphicUtils::HtmlToColor(html, 0xffffff));
  button->setStyleSheet(
      mvr::format(QStringLiteral("background-color: %s; color: %s;"), color.name(),
                  color.lightness() < 128 ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
}

} // namespace

// ---- creation -------------------------------------------------------------------------------

TAppOptionsDockForm::TAppOptionsDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), app_(&app) {
  setObjectName(QStringLiteral("AppOptionsDockForm"));
  setFocusPolicy(Qt::StrongFocus);
  BuildPages();
  installEventFilter(this);
  for (QWidget *child : findChildren<QWidget *>())
    child->installEventFilter(this);
}

TAppOptionsDockForm::~TAppOptionsDockForm() = default;

TAppOptionsDockForm *TAppOptionsDockForm::Of(TAppModule *app) {
  TAppDockHost *host = app ? app->DockForm() : nullptr;
  QWidget *panel = host ? host->DocumentPanel(QString::fromLatin1(kPanelName)) : nullptr;
  if (!panel)
    return nullptr;
  if (auto *form = panel->findChild<TAppOptionsDockForm *>(QString(), Qt::FindDirectChildrenOnly))
    return form;
  auto *form = new TAppOptionsDockForm(*app, panel);
  if (panel->layout())
    panel->layout()->addWidget(form);
  return form;
}

void TAppOptionsDockForm::ShowAppOptions(TAppModule *app) {
  TAppOptionsDockForm *form = Of(app);
  if (!form)
    return;
  app->DockForm()->ShowDocumentPanel(QString::fromLatin1(kPanelName));
  form->show();
  form->PanelShown();
  if (!form->tree_->currentItem())
    form->SetCurrentPage(0);
  form->tree_->setFocus();
  form->SetCurrentPage(form->CurrentPage());
}

void TAppOptionsDockForm::BuildPages() {
  const TOptionsFrame frame = BuildOptionsFrame(this, 190);
  tree_ = frame.Tree;
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  pages_ = frame.Pages;
  savedNotice_ = frame.Notice;

  BuildInterfacePage();
  BuildInformationPage();
  BuildPluginsPage();
  BuildSidebarPage();
  BuildMetatagsPage();
  BuildStylePage();
  BuildBuildProgramsPage();
  BuildWebAppPage();
  BuildWebExtensionPage();
  auto *cordova = new QTreeWidgetItem(tree_, QStringList{Tr("Apache Cordova")});
  cordova->setData(0, Qt::UserRole, pages_->count());
  BuildCordovaGeneralPage(cordova);
  BuildCordovaConfigurationPage(cordova);
  BuildCordovaScriptPages(cordova);
  BuildCordovaToolsPathsPage(cordova);
  BuildCordovaSplashPage(cordova);
  BuildCordovaAndroidPage(cordova);
  BuildCordovaIOSPage(cordova);
  BuildCordovaElectronPage(cordova);
  BuildCordovaWindowsPage(cordova);
  BuildCordovaPhonegapPage(cordova);

  tree_->expandAll();
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    guarded([&] {
      if (!item)
        return;
      pages_->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
      savedNotice_->Dismiss();
    });
  });
}

QTabWidget *TAppOptionsDockForm::AddTabsPage(const char *node, const char *header,
                                             QTreeWidgetItem *parentNode) {
  QWidget *body = AddPage(node, header, parentNode);
  auto *layout = new QVBoxLayout(body);
  auto *tabs = new QTabWidget(body);
  layout->addWidget(tabs, 1);
  return tabs;
}

QWidget *TAppOptionsDockForm::AddPage(const char *node, const char *header,
                                      QTreeWidgetItem *parentNode) {
  const int index = pages_->count();
  if (node) {
    auto *item = parentNode ? new QTreeWidgetItem(parentNode, QStringList{Tr(node)})
                            : new QTreeWidgetItem(tree_, QStringList{Tr(node)});
    item->setData(0, Qt::UserRole, index);
  }

  return AddOptionsPage(pages_, Tr(header));
}

// ---- bindings -------------------------------------------------------------------------------

void TAppOptionsDockForm::Bind(QWidget *control, std::function<void()> load,
                               std::function<void()> save) {
  const size_t index = bindings_.size();
  bindings_.push_back({std::move(load), std::move(save), false});
  const auto mark = [this, index] {
    if (!loading_)
      bindings_[index].Changed = true;
  };
  if (auto *edit = qobject_cast<QLineEdit *>(control))
    connect(edit, &QLineEdit::textChanged, this, mark);
  else if (auto *spin = qobject_cast<QSpinBox *>(control))
    connect(spin, &QSpinBox::valueChanged, this, mark);
  else if (auto *check = qobject_cast<QAbstractButton *>(control); check && check->isCheckable())
    connect(check, &QAbstractButton::toggled, this, mark);
  else if (auto *combo = qobject_cast<QComboBox *>(control))
    connect(combo, &QComboBox::currentIndexChanged, this, mark);
  else if (auto *list = qobject_cast<QListWidget *>(control)) {
    connect(list, &QListWidget::itemSelectionChanged, this, mark);
    connect(list, &QListWidget::itemChanged, this, mark);
  } else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
    connect(text, &QPlainTextEdit::textChanged, this, mark);
  else if (auto *code = qobject_cast<QsciScintilla *>(control))
    connect(code, &QsciScintilla::textChanged, this, mark);
  // Colour buttons mark their binding when a colour is picked.
}

void TAppOptionsDockForm::SetAppProp(const char *name, const QVariant &value) {
  app_->SetPropValue(QString::fromLatin1(name), value);
}

void TAppOptionsDockForm::EditOptions(const std::function<void()> &edit) {
  app_->EditAppData(TAppDataPart::Options, [&] {
    edit();
    return true;
  });
}

bool TAppOptionsDockForm::HasEdits() const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [](const TBinding &binding) { return binding.Changed; });
}

void TAppOptionsDockForm::LoadOptions() {
  if (!app_)
    return;
  loading_ = true;
  for (TBinding &binding : bindings_) {
    binding.Load();
    binding.Changed = false;
  }
  loading_ = false;
  loaded_ = true;
  ModifiedAppPlugins = false;
  UpdateIconPreview();
  ShowPluginDetails();
}

void TAppOptionsDockForm::SaveOptions() {
  if (!app_)
    return;
  for (TBinding &binding : bindings_)
    if (binding.Changed) {
      binding.Save();
      binding.Changed = false;
    }
}

void TAppOptionsDockForm::SaveOptionsFromMainForm() {
  SaveOptions();
  savedNotice_->Popup();
}

void TAppOptionsDockForm::PanelShown() {
  if (!loaded_) {
    FillThemes();
    LoadOptions();
    if (!tree_->currentItem())
      SetCurrentPage(0);
  } else if (!HasEdits()) {
    LoadOptions();
  }
}

// ---- pages and help -------------------------------------------------------------------------

int TAppOptionsDockForm::CurrentPage() const {
  return pages_->currentIndex();
}

void TAppOptionsDockForm::SetCurrentPage(int page) {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == page) {
      tree_->setCurrentItem(*it);
      return;
    }
}

QString TAppOptionsDockForm::PageHelpAnchor(int page) {
  if (page < 0 || page >= int(std::size(kHelpAnchors)))
    return {};
  return QLatin1Char('#') + QString::fromLatin1(kHelpAnchors[page]);
}

void TAppOptionsDockForm::ShowCurrentPageHelp() {
  if (tree_->currentItem())
    HelpSink().ShowHelpTopic(QStringLiteral("app-options.html"), PageHelpAnchor(CurrentPage()));
}

bool TAppOptionsDockForm::eventFilter(QObject *watched, QEvent *event) {
  if (TakeOptionsHelpKey(event, QEvent::KeyPress, [this] { ShowCurrentPageHelp(); }))
    return true;
  return QWidget::eventFilter(watched, event);
}

// ---- document -------------------------------------------------------------------------------

QString TAppOptionsDockForm::DocumentCaption() const {
  return app_ ? app_->DocumentCaption() : QString();
}

QString TAppOptionsDockForm::DocumentFilePath() const {
  return app_ ? app_->DocumentFilePath() : QString();
}

bool TAppOptionsDockForm::SaveDocument() {
  if (!app_)
    return false;
  QPointer<TAppModule> app = app_;
  if (!app->Save())
    return false;
  SaveOptionsFromMainForm();
  if (ModifiedAppPlugins) {
    if (TAppMainDockForm *host = TAppMainDockForm::Of(app); host && host->ToolsForm())
      host->ToolsForm()->ResetAppControls();
    ModifiedAppPlugins = false;
  }
  return app->Save();
}

void TAppOptionsDockForm::SaveDocumentAs() {
  if (app_)
    app_->SaveDocumentAs();
}

bool TAppOptionsDockForm::DocumentCloseQuery() {
  return app_ && app_->DocumentCloseQuery();
}

void TAppOptionsDockForm::CloseDocument() {
  if (app_)
    app_->CloseDocument();
}

QString TAppOptionsDockForm::ProjectFolder() const {
  if (!app_ || app_->FilePath.isEmpty() || !QFileInfo::exists(app_->FilePath))
    return {};
  return QFileInfo(app_->FilePath).absolutePath();
}

// ---- page 0: Interface ----------------------------------------------------------------------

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
  Bind(
      iconEdit,
      [this, iconEdit] {
        iconEdit->setText(app_->Icon);
        iconEdit->setEnabled(!ProjectFolder().isEmpty());
      },
      [this, iconEdit] { EditOptions([&] { app_->Icon = iconEdit->text(); }); });
  connect(iconEdit, &QLineEdit::textChanged, this, [this] { UpdateIconPreview(); });
  connect(browse, &QToolButton::clicked, this, [this, iconEdit] {
    guarded([&] {
      const QString folder = ProjectFolder();
      const QString file = FileDialogs().GetOpenFileName(
          Tr("Choose an image file"), folder, Tr("PNG images (*.png)") + QStringLiteral(" (*.png)"),
          QString());
      if (!file.isEmpty())
        iconEdit->setText(folder.isEmpty() ? file : QDir(folder).relativeFilePath(file));
    });
  });

  auto *form = new QFormLayout;
  layout->addLayout(form);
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
  Bind(
      maxWidth, [this, maxWidth] { maxWidth->setValue(app_->MaxWidth); },
      [this, maxWidth] { SetAppProp("MaxWidth", maxWidth->value()); });
  Bind(
      maxHeight, [this, maxHeight] { maxHeight->setValue(app_->MaxHeight); },
      [this, maxHeight] { SetAppProp("MaxHeight", maxHeight->value()); });

  auto *scale = new QCheckBox(Tr("Autoscale app size"), body);
  scale->setObjectName(QStringLiteral("AutoScaleAppCheckBox"));
  auto *zoom = new QCheckBox(Tr("Allow user zoom"), body);
  zoom->setObjectName(QStringLiteral("AllowUserZoomCheckBox"));
  form->addRow(scale);
  form->addRow(zoom);
  Bind(
      scale, [this, scale] { scale->setChecked(app_->Scale); },
      [this, scale] { SetAppProp("Scale", scale->isChecked()); });
  Bind(
      zoom, [this, zoom] { zoom->setChecked(app_->AllowZoom); },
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
  screens->setMaxVisibleItems(screens->count() / 2);
  sizeForm->addRow(Buddy("Screen preset", screens), screens);
  layout->addWidget(sizeBox);
  Bind(
      width, [this, width] { width->setValue(app_->Width); },
      [this, width] { app_->SetWidth(width->value()); });
  Bind(
      height, [this, height] { height->setValue(app_->Height); },
      [this, height] { app_->SetHeight(height->value()); });
  connect(screens, &QComboBox::activated, this,
          [this](int line) { guarded([&] { SelectScreenPreset(line); }); });

  AddRadioPair(
      layout, body, "Text direction", {"LeftToRightRadioButton", "Left to right"},
      {"RightToLeftRadioButton", "Right to left"},
      [this] {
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
  Bind(
      included,
      [this, included] {
        included->clearSelection();
        for (const QString &piece : app_->Themes.split(QLatin1Char(','))) {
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
      defaultTheme,
      [this, defaultTheme] {
        defaultTheme->clearSelection();
        defaultTheme->setCurrentRow(-1);
        for (int i = 0; i < defaultTheme->count(); ++i)
          if (defaultTheme->item(i)->text().compare(app_->Theme.Value(), Qt::CaseInsensitive) == 0)
            defaultTheme->setCurrentRow(i);
      },
      [this, defaultTheme] {
        const QList<QListWidgetItem *> selected = defaultTheme->selectedItems();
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
  if (size.isEmpty())
    return;
  int width = 0;
  int height = 0;
  TStrUtils::StrToResolution(size, width, height);
  Control<QSpinBox>("AppWidthEdit")->setValue(width);
  Control<QSpinBox>("AppHeightEdit")->setValue(height);
}

void TAppOptionsDockForm::UpdateIconPreview() {
  auto *edit = Control<QLineEdit>("AppIconEdit");
  auto *image = Control<QLabel>("AppIconImage");
  const QString folder = ProjectFolder();
  QString path = folder.isEmpty() || edit->text().isEmpty()
                     ? QString()
                     : TSysUtils::ExpandFileNameRelBaseDir(edit->text(), folder);
  if (path.isEmpty() || !QFileInfo(path).isFile())
    path = TProgramPaths::GetAppDefaultIconPath();
  const QPixmap pixmap(path);
  image->setPixmap(pixmap.isNull()
                       ? QPixmap()
                       : pixmap.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- page 1: Information --------------------------------------------------------------------

void TAppOptionsDockForm::BuildInformationPage() {
  QWidget *body = AddPage("Information", "Information options");
  auto *form = new QFormLayout(body);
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
    const auto field = text.Field;
    const char *prop = text.Prop;
    Bind(
        edit, [this, edit, field] { edit->setText(app_.data()->*field); },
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
  build->setRange(0, 2147483647);
  auto *autoIncrement = new QCheckBox(Tr("Autoincrement"), body);
  autoIncrement->setObjectName(QStringLiteral("AutoIncrementAppBuildNumberCheckBox"));
  auto *buildRow = new QHBoxLayout;
  buildRow->addWidget(build);
  buildRow->addWidget(autoIncrement);
  buildRow->addStretch();
  form->addRow(Buddy("App build number", build), buildRow);
  Bind(
      build, [this, build] { build->setValue(app_->BuildNumber); },
      [this, build] { EditOptions([&] { app_->BuildNumber = build->value(); }); });
  Bind(
      autoIncrement, [this, autoIncrement] { autoIncrement->setChecked(app_->AutoincrementBuild); },
      [this, autoIncrement] {
        EditOptions([&] { app_->AutoincrementBuild = autoIncrement->isChecked(); });
      });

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

// ---- page 2: App plugins --------------------------------------------------------------------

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
  auto *url = new QPushButton(body);
  url->setObjectName(QStringLiteral("AppPluginVendorUrlButton"));
  url->setAccessibleName(Tr("Plugin vendor URL"));
  auto *help = new QPushButton(Tr("Plugin help"), body);
  help->setObjectName(QStringLiteral("AppPluginHelpButton"));
  buttons->addWidget(url);
  buttons->addWidget(help);
  buttons->addStretch();
  layout->addLayout(buttons);

  Bind(
      list,
      [this, list] {
        list->clear();
        if (!AppPluginsModule)
          return;
        for (const auto &plugin : AppPluginsModule->Plugins) {
          auto *item = new QListWidgetItem(
              mvr::format(QStringLiteral("%s - %s"), plugin->Vendor, plugin->Name), list);
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(app_->IncludedAppPlugins.contains(plugin->ID) ? Qt::Checked
                                                                            : Qt::Unchecked);
        }
        if (list->count() > 0)
          list->setCurrentRow(0);
      },
      [this, list] {
        QStringList ids;
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->checkState() == Qt::Checked && AppPluginsModule)
            if (TAppPlugin *plugin =
                    AppPluginsModule->GetPluginFromVendorAndName(list->item(i)->text()))
              ids << plugin->ID;
        EditOptions([&] { app_->IncludedAppPlugins = ids; });
      });
  connect(list, &QListWidget::itemChanged, this, [this] {
    if (!loading_)
      ModifiedAppPlugins = true;
  });
  connect(list, &QListWidget::currentRowChanged, this,
          [this] { guarded([this] { ShowPluginDetails(); }); });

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
  QStringList lines{QString(), mvr::format(Tr("App plugin: %s %s"), plugin->Vendor, plugin->Name),
                    QString(), plugin->Description};
  for (const auto &component : plugin->Components)
    lines << QString() << QString() << mvr::format(Tr("Control: %s"), component->Name) << QString()
          << component->Description;
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  Control<QLineEdit>("AppPluginVendorEdit")->setText(plugin->Vendor);
  Control<QLineEdit>("AppPluginNameEdit")->setText(plugin->Name);
  const bool hasUrl = !plugin->VendorUrl.isEmpty();
  url->setText(hasUrl ? plugin->VendorUrl : Tr("No vendor URL has been provided"));
  url->setEnabled(hasUrl);
  help->setEnabled(hasUrl);
}

// ---- page 3: Sidebar ------------------------------------------------------------------------

void TAppOptionsDockForm::BuildSidebarPage() {
  QWidget *body = AddPage("Sidebar", "Sidebar options");
  auto *form = new QFormLayout(body);
  const auto text = [&](const char *name, const char *caption, const char *prop,
                        QString TAppData::*field) {
    auto *edit = new QLineEdit(body);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(Buddy(caption, edit), edit);
    Bind(
        edit, [this, edit, field] { edit->setText(app_.data()->*field); },
        [this, edit, prop] { SetAppProp(prop, edit->text()); });
    return edit;
  };
  text("SidebarHeaderTextEdit", "Text", "SidebarHeader", &TAppData::SidebarHeader);
  text("SidebarImageUrlEdit", "Image URL", "SidebarImageUrl", &TAppData::SidebarImageUrl);
  const auto list = [&](const char *name, const char *caption, const char *prop, QComboBox *combo,
                        const std::function<QString()> &value) {
    combo->setObjectName(QString::fromLatin1(name));
    form->addRow(Buddy(caption, combo), combo);
    Bind(
        combo, [combo, value] { SelectData(combo, value()); },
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
  items->setReadOnly(true);
  auto *edit = new QPushButton(Tr("Edit"), body);
  edit->setObjectName(QStringLiteral("SidebarItemsEditButton"));
  edit->setAccessibleName(Tr("Edit sidebar items"));
  auto *itemsRow = new QHBoxLayout;
  itemsRow->addWidget(items, 1);
  itemsRow->addWidget(edit);
  form->addRow(Buddy("Items", items), itemsRow);
  Bind(
      items, [this, items] { items->setText(app_->SidebarItems); },
      [this, items] { SetAppProp("SidebarItems", items->text()); });
  connect(edit, &QPushButton::clicked, this, [this, items] {
    guarded([&] {
      TSidebarItemsForm dialog(window());
      dialog.ParseJson(items->text());
      if (dialog.exec() == QDialog::Accepted)
        items->setText(dialog.FJsonString);
    });
  });

  auto *dir = new QComboBox(body);
  AddLines(dir, kSidebarDirs, false);
  list("SidebarDirComboBox", "Sidebar direction", "SidebarDirection", dir,
       [this] { return app_->SidebarDirection.Value(); });
}

// ---- pages 4 and 5: Metatags, Custom Style --------------------------------------------------

void TAppOptionsDockForm::BuildMetatagsPage() {
  QWidget *body = AddPage("Metatags", "Metatags options");
  auto *layout = new QVBoxLayout(body);
  AddCheck(layout, body, "AppInfoMetaCheckBox",
           "Include app's author and description into HTML metada (recommended)",
           [](TAppData &a) -> bool & { return a.IncludeAppInfoMetaTags; });
  layout->setStretchFactor(
      AddCode(
          layout, body, "CustomMetadataEditor", "Custom meta tags", TEditorKind::ekHtml,
          [](TAppData &a) -> QString & { return a.Metatags; }, "Metatags"),
      1);
}

void TAppOptionsDockForm::BuildStylePage() {
  QWidget *body = AddPage("Custom Style", "Style options");
  auto *layout = new QVBoxLayout(body);
  layout->setStretchFactor(
      AddCode(
          layout, body, "AppInlineCSSEditor", "Custom style", TEditorKind::ekCss,
          [](TAppData &a) -> QString & { return a.Style; }, "Style"),
      1);
}

// ---- page 6: Build programs -----------------------------------------------------------------

void TAppOptionsDockForm::BuildBuildProgramsPage() {
  QWidget *body = AddPage("Build programs", "Build options");
  auto *form = new QFormLayout(body);
  const char *const captions[] = {"Execute this program before build",
                                  "Execute this program after build"};
  const char *const names[] = {"BeforeBuildProgramEdit", "AfterBuildProgramEdit"};
  const char *const dialogLabels[] = {"Before build program:", "After build program:"};
  QString TAppData::*const fields[] = {&TAppData::BeforeBuildExec, &TAppData::AfterBuildExec};
  for (int tag = 0; tag < 2; ++tag) {
    auto *edit = new QLineEdit(body);
    edit->setObjectName(QString::fromLatin1(names[tag]));
    auto *browse = new QToolButton(body);
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(Tr("Choose a program executable file"));
    browse->setToolTip(Tr("Choose a program executable file"));
    auto *arguments = new QToolButton(body);
    arguments->setObjectName(
        QString::fromLatin1(tag == 0 ? "BeforeBuildArgumentsButton" : "AfterBuildArgumentsButton"));
    arguments->setText(Tr("Arguments"));
    arguments->setAccessibleName(Tr("Arguments"));
    arguments->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(arguments);
    const char *const items[] = {"App file path", "Output directory"};
    for (int item = 0; item < 4; ++item) {
      if (item == 2)
        menu->addSeparator();
      const QString caption = Tr(items[item % 2]);
      QAction *action = menu->addAction(item < 2 ? caption : QStringLiteral("\"%1\"").arg(caption));
      connect(action, &QAction::triggered, this,
              [this, tag, item] { guarded([&] { AppendBuildArgument(tag, item); }); });
    }
    arguments->setMenu(menu);
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    row->addWidget(arguments);
    auto *label = Buddy(captions[tag], edit);
    label->setWordWrap(true);
    form->addRow(label, row);
    const auto field = fields[tag];
    Bind(
        edit, [this, edit, field] { edit->setText(app_.data()->*field); },
        [this, edit, field] { EditOptions([&] { app_.data()->*field = edit->text(); }); });
    const char *dialogLabel = dialogLabels[tag];
    connect(browse, &QToolButton::clicked, this, [edit, dialogLabel] {
      guarded([&] {
        const QString file =
            FileDialogs().GetOpenFileName(Tr("Choose a program executable file"), QString(),
                                          Tr("All files") + QStringLiteral(" (*)"), Tr("Choose"));
        Q_UNUSED(dialogLabel);
        if (!file.isEmpty())
          edit->setText(file);
      });
    });
  }
}

void TAppOptionsDockForm::AppendBuildArgument(int tag, int item) {
  auto *edit = Control<QLineEdit>(tag == 0 ? "BeforeBuildProgramEdit" : "AfterBuildProgramEdit");
  if (!edit || item < 0 || item > 3)
    return;
  const QString macro =
      item % 2 == 0 ? QStringLiteral("$APP_PATH$") : QStringLiteral("$OUTPUT_DIR$");
  edit->setText(edit->text() + QLatin1Char(' ') +
                (item < 2 ? macro : QStringLiteral("\"%1\"").arg(macro)));
  edit->setFocus();
  edit->setCursorPosition(int(edit->text().size()));
}

// ---- pages 7 and 8: WebApp, Web Extension ---------------------------------------------------

void TAppOptionsDockForm::BuildWebAppPage() {
  QWidget *body = AddPage("WebApp", "WebApp options");
  auto *layout = new QVBoxLayout(body);
  AddCheck(layout, body, "WebAppManifestCheckBox", "Create a manifest file ",
           [](TAppData &a) -> bool & { return a.WebappOptions.CreateWebappManifest; });
  AddCheck(layout, body, "WebappFullscreenCheckBox", "Run at full screen",
           [](TAppData &a) -> bool & { return a.WebappOptions.WebappFullscreen; });

  auto *pwa = new QGroupBox(Tr("Progressive WebApp"), body);
  auto *pwaLayout = new QVBoxLayout(pwa);
  AddCheck(pwaLayout, pwa, "PWAManifestCheckBox", "Create a manifest file",
           [](TAppData &a) -> bool & { return a.ProWebAppOptions.CreateWebappManifest; });
  auto *form = new QFormLayout;
  pwaLayout->addLayout(form);
  AddCoded(form, pwa, "PWADisplayComboBox", "Display", Translated(kPwaDisplays),
           [](TAppData &a) -> qint32 & { return a.ProWebAppOptions.DisplayMode; });
  AddCoded(form, pwa, "PWAOrientationComboBox", "Orientation", Translated(kPwaOrientations),
           [](TAppData &a) -> qint32 & { return a.ProWebAppOptions.OrientationMode; });
  AddColor(form, pwa, "PWAThemeColorComboBox", "Theme color",
           [](TAppData &a) -> QString & { return a.ProWebAppOptions.ThemeColor; });
  AddColor(form, pwa, "PWABgColorComboBox", "Background color",
           [](TAppData &a) -> QString & { return a.ProWebAppOptions.BgColor; });
  layout->addWidget(pwa);
  layout->addStretch();
}

void TAppOptionsDockForm::BuildWebExtensionPage() {
  QWidget *body = AddPage("Web Extension", "Web Extension options");
  auto *layout = new QVBoxLayout(body);
  AddCheck(layout, body, "CreateWebExtManifestCheckBox", "Create a manifest file",
           [](TAppData &a) -> bool & { return a.WebExtOptions.CreateWebExtManifest; });
  layout->addStretch();
}

// ---- bound controls -------------------------------------------------------------------------

QCheckBox *TAppOptionsDockForm::AddCheck(QLayout *into, QWidget *parent, const char *name,
                                         const char *caption, TField<bool> field, bool negated) {
  auto *box = new QCheckBox(Tr(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  into->addWidget(box);
  Bind(
      box, [this, box, field, negated] { box->setChecked(field(*app_) != negated); },
      [this, box, field, negated] {
        EditOptions([&] { field(*app_) = box->isChecked() != negated; });
      });
  return box;
}

QLineEdit *TAppOptionsDockForm::AddText(QFormLayout *form, QWidget *parent, const char *name,
                                        const char *caption, TField<QString> field,
                                        TBrowse browse) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  QToolButton *button = browse == TBrowse::None ? nullptr : new QToolButton(parent);
  Bind(
      edit,
      [this, edit, field, browse, button] {
        edit->setText(field(*app_));
        edit->setCursorPosition(0);
        // Paths relative to the project file need a saved app.
        if (browse != TBrowse::None && browse != TBrowse::Folder) {
          edit->setEnabled(!ProjectFolder().isEmpty());
          button->setEnabled(edit->isEnabled());
        }
      },
      [this, edit, field] { EditOptions([&] { field(*app_) = edit->text(); }); });
  if (!button) {
    form->addRow(Buddy(caption, edit), edit);
    return edit;
  }
  button->setText(QStringLiteral("..."));
  button->setAccessibleName(mvr::format(Tr("Browse: %s"), Tr(caption)));
  button->setToolTip(button->accessibleName());
  auto *row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(button);
  form->addRow(Buddy(caption, edit), row);
  connect(button, &QToolButton::clicked, this, [this, edit, browse] {
    guarded([&] {
      if (browse == TBrowse::Folder) {
        const QString folder = FileDialogs().GetExistingDirectory(
            Tr("Choose a directory"), TSysUtils::GetUserDesktopDirPath());
        if (!folder.isEmpty())
          edit->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
        return;
      }
      QString title = Tr("Choose an image file");
      QString filter = Tr("PNG images (*.png)") + QStringLiteral(" (*.png)");
      if (browse == TBrowse::KeyStore) {
        title = Tr("Choose the location of our Keystore file");
        filter = Tr("Key Store files") + QStringLiteral(" (*.jks);;") + Tr("All files") +
                 QStringLiteral(" (*)");
      } else if (browse == TBrowse::Certificate) {
        title = Tr("Choose the location of the certificate (PFX) file");
        filter = Tr("Certificate files") + QStringLiteral(" (*.pfx);;") + Tr("All files") +
                 QStringLiteral(" (*)");
      }
      const QString folder = ProjectFolder();
      const QString file = FileDialogs().GetOpenFileName(
          title, folder, filter, browse == TBrowse::Picture ? QString() : Tr("Choose"));
      if (!file.isEmpty())
        edit->setText(folder.isEmpty() ? file : QDir(folder).relativeFilePath(file));
    });
  });
  return edit;
}

QSpinBox *TAppOptionsDockForm::AddSpin(QFormLayout *form, QWidget *parent, const char *name,
                                       const char *caption, TField<qint32> field, int minimum,
                                       int maximum) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(minimum, maximum);
  form->addRow(Buddy(caption, spin), spin);
  Bind(
      spin, [this, spin, field] { spin->setValue(field(*app_)); },
      [this, spin, field] { EditOptions([&] { field(*app_) = spin->value(); }); });
  return spin;
}

QsciScintilla *TAppOptionsDockForm::AddCode(QLayout *into, QWidget *parent, const char *name,
                                            const char *caption, TEditorKind kind,
                                            TField<QString> field, const char *prop) {
  // Highlighted by the theme's colour set, read when the panel is made.
  auto *editor = THighlightersModule::CreateCodeField(
      kind, Mavorin::Shared::ProgramConfig().GUI.DarkTheme, parent);
  editor->setObjectName(QString::fromLatin1(name));
  into->addWidget(Buddy(caption, editor));
  into->addWidget(editor);
  Bind(
      editor, [this, editor, field] { editor->setText(field(*app_)); },
      [this, editor, field, prop] {
        if (prop)
          SetAppProp(prop, editor->text());
        else
          EditOptions([&] { field(*app_) = editor->text(); });
      });
  return editor;
}

void TAppOptionsDockForm::AddRadioPair(QLayout *into, QWidget *parent, const char *group,
                                       TRadio first, TRadio second, std::function<int()> get,
                                       std::function<void(bool first)> set) {
  auto *box = new QGroupBox(Tr(group), parent);
  auto *boxLayout = new QHBoxLayout(box);
  auto *one = new QRadioButton(Tr(first.Caption), box);
  one->setObjectName(QString::fromLatin1(first.Name));
  auto *two = new QRadioButton(Tr(second.Caption), box);
  two->setObjectName(QString::fromLatin1(second.Name));
  boxLayout->addWidget(one);
  boxLayout->addWidget(two);
  boxLayout->addStretch();
  into->addWidget(box);
  Bind(
      one,
      [one, two, get] {
        // Neither is checked for a value of neither kind.
        const int checked = get();
        one->setAutoExclusive(false);
        two->setAutoExclusive(false);
        one->setChecked(checked == 0);
        two->setChecked(checked == 1);
        one->setAutoExclusive(true);
        two->setAutoExclusive(true);
      },
      [one, set] { set(one->isChecked()); });
}

QWidget *TAppOptionsDockForm::AddCodeGroup(QLayout *into, QWidget *parent, const char *group,
                                           const char *name, const char *caption,
                                           TEditorKind kind, TField<QString> field) {
  auto *box = new QGroupBox(Tr(group), parent);
  AddCode(new QVBoxLayout(box), box, name, caption, kind, std::move(field));
  into->addWidget(box);
  return box;
}

QComboBox *TAppOptionsDockForm::AddCombo(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItems(lines);
  form->addRow(Buddy(caption, combo), combo);
  return combo;
}

QComboBox *TAppOptionsDockForm::AddChoice(QFormLayout *form, QWidget *parent, const char *name,
                                          const char *caption, const QStringList &lines,
                                          TField<QString> field, bool firstWhenAbsent) {
  QComboBox *combo = AddCombo(form, parent, name, caption, lines);
  Bind(
      combo,
      [this, combo, field, firstWhenAbsent] {
        const int line = combo->findText(field(*app_));
        combo->setCurrentIndex(line < 0 && firstWhenAbsent ? 0 : line);
      },
      [this, combo, field] { EditOptions([&] { field(*app_) = combo->currentText(); }); });
  return combo;
}

QComboBox *TAppOptionsDockForm::AddCoded(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines,
                                         std::function<int(TAppData &)> get,
                                         std::function<void(TAppData &, int)> set) {
  QComboBox *combo = AddCombo(form, parent, name, caption, lines);
  Bind(
      combo,
      [this, combo, get] {
        const int line = get(*app_);
        combo->setCurrentIndex(line >= 0 && line < combo->count() ? line : -1);
      },
      [this, combo, set] {
        if (combo->currentIndex() >= 0)
          EditOptions([&] { set(*app_, combo->currentIndex()); });
      });
  return combo;
}

QComboBox *TAppOptionsDockForm::AddCoded(QFormLayout *form, QWidget *parent, const char *name,
                                         const char *caption, const QStringList &lines,
                                         TField<qint32> field, int offset) {
  return AddCoded(
      form, parent, name, caption, lines,
      [field, offset](TAppData &a) { return field(a) - offset; },
      [field, offset](TAppData &a, int line) { field(a) = line + offset; });
}

QPushButton *TAppOptionsDockForm::AddColor(QFormLayout *form, QWidget *parent, const char *name,
                                           const char *caption, TField<QString> field) {
  auto *button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  form->addRow(Buddy(caption, button), button);
  const size_t index = bindings_.size();
  Bind(
      button,
      [this, button, field] {
        SetButtonColor(
            button, TGraphicUtils::ColorToHtml(TGraphicUtils::HtmlToColor(field(*app_), 0xffffff)));
      },
      [this, button, field] {
        EditOptions([&] { field(*app_) = button->property("htmlColor").toString(); });
      });
  connect(button, &QPushButton::clicked, this, [this, button, index, caption] {
    guarded([&] {
      const QColor current =
          ToQColor(TGraphicUtils::HtmlToColor(button->property("htmlColor").toString(), 0));
      const QColor picked = QColorDialog::getColor(current, window(), Tr(caption));
      if (!picked.isValid())
        return;
      SetButtonColor(button, TGraphicUtils::ColorToHtml(FromQColor(picked)));
      bindings_[index].Changed = true;
    });
  });
  return button;
}

} // namespace Mavorin::Designtime
