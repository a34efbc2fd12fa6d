#include "ide/programoptionsform.h"

#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/optionsframe.h"
#include "designer/services/savednotice.h"
#include "ide/browserpanels.h"
#include "ide/programoptionspages.h"
#include "idecore/extassociation.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Designtime::guarded;
using Designtime::MainHost;
using Shared::ProgramConfig;
using Shared::Tr;

namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kAnchorRole = Qt::UserRole + 1;

// The size a new app gets when none is configured.
constexpr int kFallbackAppWidth = 380, kFallbackAppHeight = 420;

const char *const kPredefinedSizes[] = {"320x480",  "360x640",  "768x1024", "800x1280",
                                        "980x1280", "1280x600", "1920x900"};

// Restores the cursor however the save ends.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// A form row: the caption labels the control (its buddy) and names it for assistive tools.
void AddRow(QFormLayout *form, const char *caption, QWidget *control) {
  // Numbers and short lists keep their own width instead of spanning the page.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto *label = new QLabel(Tr(caption));
  label->setBuddy(control);
  control->setAccessibleName(Tr(caption).remove(QLatin1Char('&')));
  form->addRow(label, control);
}

QSpinBox *NewSpin(const char *name, int minimum, int maximum) {
  auto *spin = new QSpinBox;
  spin->setObjectName(QLatin1String(name));
  spin->setRange(minimum, maximum);
  spin->setMinimumWidth(110);
  return spin;
}

QCheckBox *NewCheck(const char *name, const char *caption) {
  auto *check = new QCheckBox(Tr(caption));
  check->setObjectName(QLatin1String(name));
  check->setAccessibleName(Tr(caption));
  return check;
}

QSlider *NewTrackBar(const char *name, int minimum, int maximum) {
  auto *slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QLatin1String(name));
  slider->setRange(minimum, maximum);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setMinimumWidth(220);
  return slider;
}

QPushButton *NewButton(const char *name, const char *caption, const char *hint) {
  auto *button = new QPushButton(Tr(caption));
  button->setObjectName(QLatin1String(name));
  if (hint) {
    button->setToolTip(Tr(hint));
    button->setAccessibleName(Tr(hint));
  } else {
    button->setAccessibleName(Tr(caption));
  }
  return button;
}

// A culture of the catalog by its language's own name ("español (España)").
QString CultureName(const QString &culture) {
  const QLocale locale(QString(culture).replace(QLatin1Char('-'), QLatin1Char('_')));
  if (locale.language() == QLocale::C)
    return culture;
  QString name = locale.nativeLanguageName();
  if (!name.isEmpty())
    name = name.left(1).toUpper() + name.mid(1);
  const QString territory = locale.nativeTerritoryName();
  if (!territory.isEmpty())
    name += QStringLiteral(" (") + territory + QLatin1Char(')');
  return name;
}

bool ContainsPath(const QListWidget *list, const QString &path) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace

// ---- creation ------------------------------------------------------------------------------

TProgramOptionsDockForm::TProgramOptionsDockForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(kPanelName));
  setWindowTitle(Tr("Program Options"));
  setFocusPolicy(Qt::StrongFocus);

  const Designtime::TOptionsFrame frame = Designtime::BuildOptionsFrame(this, 200);
  tree_ = frame.Tree;
  pages_ = frame.Pages;
  savedNotice_ = frame.Notice;

  BuildInterfacePage();
  BuildBehaviourPage();
  BuildDesignerPage();
  BuildEditorGeneralPage();
  BuildEditorGutterPage();
  pages_->addWidget(new QWidget(pages_)); // page 5: never shown
  BuildDebuggerPage();
  BuildTree();

  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this] { guarded([this] { SetOptionTab(); }); });

  installEventFilter(this);
  for (QWidget *child : findChildren<QWidget *>())
    child->installEventFilter(this);
}

TProgramOptionsDockForm::~TProgramOptionsDockForm() = default;

void TProgramOptionsDockForm::BuildTree() {
  const auto add = [this](QTreeWidgetItem *parent, const char *caption, int page,
                          const char *anchor) {
    auto *node = parent ? new QTreeWidgetItem(parent, QStringList{Tr(caption)})
                        : new QTreeWidgetItem(tree_, QStringList{Tr(caption)});
    node->setData(0, kPageRole, page);
    node->setData(0, kAnchorRole, QLatin1Char('#') + QLatin1String(anchor));
    node->setData(0, Qt::AccessibleTextRole, Tr(caption));
    return node;
  };
  add(nullptr, "Interface", pgInterface, "interface-options");
  add(nullptr, "Behaviour", pgBehaviour, "behaviour-options");
  add(nullptr, "Designer", pgDesigner, "designer-options");
  QTreeWidgetItem *editor = add(nullptr, "Editor", pgEditorGeneral, "editorgeneral-options");
  add(editor, "General", pgEditorGeneral, "editorgeneral-options");
  add(editor, "Gutter", pgEditorGutter, "editorgutter-options");
  add(nullptr, "Debugger", pgDebugger, "debugger-options");
}

QWidget *TProgramOptionsDockForm::AddScrollPage(const char *header, bool fill) {
  QWidget *body = Designtime::AddOptionsPage(pages_, Tr(header));
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  // The groups keep their heights; what is left stays below them.
  auto *groups = new QWidget(body);
  layout->addWidget(groups, fill ? 1 : 0);
  if (!fill)
    layout->addStretch(1);
  return groups;
}

void TProgramOptionsDockForm::BuildInterfacePage() {
  QWidget *body = AddScrollPage("Interface");
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);

  auto *language = new QGroupBox(Tr("Language"), body);
  auto *languageForm = new QFormLayout(language);
  cultureBox_ = new QComboBox(language);
  cultureBox_->setObjectName(QStringLiteral("CultureBox"));
  cultureBox_->setMinimumWidth(260);
  AddRow(languageForm, "Language", cultureBox_);
  layout->addWidget(language);

  auto *hints = new QGroupBox(Tr("Hints"), body);
  auto *hintsForm = new QFormLayout(hints);
  showHints_ = NewCheck("ShowHintsCheckBox", "Show hints");
  hintsForm->addRow(showHints_);
  hintDuration_ = NewTrackBar("HintDurationTrackback", 2, 30);
  hintDurationLabel_ = new QLabel(hints);
  hintDurationLabel_->setObjectName(QStringLiteral("HintDurationLabel"));
  auto *durationRow = new QHBoxLayout;
  durationRow->addWidget(hintDuration_, 1);
  durationRow->addWidget(hintDurationLabel_);
  auto *durationCaption = new QLabel(Tr("Hint duration"), hints);
  durationCaption->setBuddy(hintDuration_);
  hintDuration_->setAccessibleName(Tr("Hint duration"));
  hintsForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  hintDuration_->setMinimumWidth(320);
  hintsForm->addRow(durationCaption, durationRow);
  connect(hintDuration_, &QSlider::valueChanged, this, [this] { UpdateHintDurationLabel(); });
  layout->addWidget(hints);

  auto *theme = new QGroupBox(Tr("Theme"), body);
  auto *themeLayout = new QVBoxLayout(theme);
  lightTheme_ = new QRadioButton(Tr("Light theme"), theme);
  lightTheme_->setObjectName(QStringLiteral("LightThemeRadioButton"));
  lightTheme_->setAccessibleName(Tr("Light theme"));
  darkTheme_ = new QRadioButton(Tr("Dark theme"), theme);
  darkTheme_->setObjectName(QStringLiteral("DarkThemeRadioButton"));
  darkTheme_->setAccessibleName(Tr("Dark theme"));
  themeLayout->addWidget(lightTheme_);
  themeLayout->addWidget(darkTheme_);
  layout->addWidget(theme);
  UpdateHintDurationLabel();
}

void TProgramOptionsDockForm::BuildBehaviourPage() {
  QWidget *body = AddScrollPage("Behaviour");
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);

  auto *start = new QGroupBox(Tr("At start"), body);
  auto *startLayout = new QVBoxLayout(start);
  startWithLastApp_ = NewCheck("StartWithLastAppCheckBox", "Open the last opened app or file");
  startWithNewApp_ = NewCheck("StartWithNewAppCheckBox", "Create a new app");
  checkForUpdates_ = NewCheck("CheckForUpdatesCheckbox", "Look for new program releases");
  showWelcomePage_ = NewCheck("ShowWelcomePageCheckBox", "Always show the Welcome page");
  for (QWidget *w : {static_cast<QWidget *>(startWithLastApp_), static_cast<QWidget *>(startWithNewApp_),
                     static_cast<QWidget *>(checkForUpdates_), static_cast<QWidget *>(showWelcomePage_)})
    startLayout->addWidget(w);
  layout->addWidget(start);

  auto *size = new QGroupBox(Tr("New apps"), body);
  auto *sizeForm = new QFormLayout(size);
  appWidth_ = NewSpin("DefaultAppWidthEdit", 1, 9999);
  appHeight_ = NewSpin("DefaultAppHeightEdit", 1, 9999);
  predefinedSizes_ = new QComboBox(size);
  predefinedSizes_->setObjectName(QStringLiteral("PredefinedSizesComboBox"));
  predefinedSizes_->setMinimumWidth(140);
  AddRow(sizeForm, "App width", appWidth_);
  AddRow(sizeForm, "App height", appHeight_);
  AddRow(sizeForm, "Predefined", predefinedSizes_);
  connect(predefinedSizes_, &QComboBox::activated, this, [this](int index) {
    int width = -1, height = -1;
    Shared::TStrUtils::StrToResolution(predefinedSizes_->itemText(index), width, height);
    if (width > 0 && height > 0) {
      appWidth_->setValue(width);
      appHeight_->setValue(height);
    }
  });
  layout->addWidget(size);

  auto *history = new QGroupBox(Tr("History"), body);
  auto *historyForm = new QFormLayout(history);
  maxRecents_ = NewSpin("MaxRecentsAppsEdit", 1, 50);
  maxSearchs_ = NewSpin("MaxSearchsEdit", 1, 100);
  maxReplaces_ = NewSpin("MaxReplacesEdit", 1, 100);
  AddRow(historyForm, "Max recents files", maxRecents_);
  AddRow(historyForm, "Max editor searchs", maxSearchs_);
  AddRow(historyForm, "Max editor replaces", maxReplaces_);
  connect(maxRecents_, &QSpinBox::valueChanged, this, [this] {
    if (!loading_)
      RecentsHasChanged = true;
  });
  clearHistory_ = new QLabel(history);
  clearHistory_->setObjectName(QStringLiteral("ClearHistoryLabel"));
  clearHistory_->setText(
      mvr::format(QStringLiteral("<a href=\"clear\">%s</a>"), Tr("Clear history").toHtmlEscaped()));
  clearHistory_->setAccessibleName(Tr("Clear history"));
  clearHistory_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  clearHistory_->setFocusPolicy(Qt::StrongFocus);
  connect(clearHistory_, &QLabel::linkActivated, this, [this] { guarded([this] { ClearHistory(); }); });
  historyForm->addRow(clearHistory_);
  saveAppHistory_ = NewCheck("SaveAppHistoryCheckBox", "Create apps backups when save the apps");
  historyForm->addRow(saveAppHistory_);
  layout->addWidget(history);

  auto *compression = new QGroupBox(body);
  auto *compressionForm = new QFormLayout(compression);
  compressionForm->addRow(new QLabel(Tr("(from no compression to best compression)"), compression));
  iconsCompression_ = NewTrackBar("IconsCompressionTrackBar", 0, 9);
  splashCompression_ = NewTrackBar("SplashCompressionTrackBar", 0, 9);
  AddRow(compressionForm, "PNG compression level for app's icons", iconsCompression_);
  AddRow(compressionForm, "PNG compression level for app's splash", splashCompression_);
  layout->addWidget(compression);

  auto *association = new QGroupBox(Tr("File association"), body);
  auto *associationLayout = new QHBoxLayout(association);
  associate_ = NewButton("AssociateFileButton", "Associate .mvr files with the program", nullptr);
  deassociate_ =
      NewButton("DeassociateFileButton", "Deassociate .mvr files with the program", nullptr);
  associationLayout->addWidget(associate_);
  associationLayout->addWidget(deassociate_);
  associationLayout->addStretch();
  connect(associate_, &QPushButton::clicked, this, [this] {
    guarded([this] {
      TExtensionAssociation::AssociateFileExt(true);
      UpdateAssociationButtons();
    });
  });
  connect(deassociate_, &QPushButton::clicked, this, [this] {
    guarded([this] {
      TExtensionAssociation::DeassociateFileExt();
      UpdateAssociationButtons();
    });
  });
  layout->addWidget(association);
}

QTabWidget *TProgramOptionsDockForm::AddThemedPage(const char *header) {
  QWidget *body = AddScrollPage(header, true);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *tabs = new QTabWidget(body);
  tabs->setDocumentMode(true);
  layout->addWidget(tabs, 1);
  return tabs;
}

void TProgramOptionsDockForm::BuildDesignerPage() {
  QTabWidget *tabs = AddThemedPage("Designer");
  tabs->setObjectName(QStringLiteral("DesignerThemePages"));
  designer_ = new TDesignerOptionsPage(false, tabs);
  darkDesigner_ = new TDesignerOptionsPage(true, tabs);
  tabs->addTab(designer_, Tr("Light theme"));
  tabs->addTab(darkDesigner_, Tr("Dark theme"));
}

void TProgramOptionsDockForm::BuildEditorGeneralPage() {
  QTabWidget *tabs = AddThemedPage("Editor: General");
  tabs->setObjectName(QStringLiteral("EditorGeneralThemePages"));
  editorGeneral_ = new TEditorGeneralOptionsPage(false, tabs);
  darkEditorGeneral_ = new TEditorGeneralOptionsPage(true, tabs);
  tabs->addTab(editorGeneral_, Tr("Light theme"));
  tabs->addTab(darkEditorGeneral_, Tr("Dark theme"));
}

void TProgramOptionsDockForm::BuildEditorGutterPage() {
  QTabWidget *tabs = AddThemedPage("Editor: Gutter");
  tabs->setObjectName(QStringLiteral("EditorGutterThemePages"));
  editorGutter_ = new TEditorGutterOptionsPage(false, tabs);
  darkEditorGutter_ = new TEditorGutterOptionsPage(true, tabs);
  tabs->addTab(editorGutter_, Tr("Light theme"));
  tabs->addTab(darkEditorGutter_, Tr("Dark theme"));
}

void TProgramOptionsDockForm::BuildDebuggerPage() {
  QWidget *body = AddScrollPage("Debugger");
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);

  auto *server = new QGroupBox(Tr("Server"), body);
  auto *serverForm = new QFormLayout(server);
  serverPort_ = NewSpin("ServerPortEdit", 1, 9999);
  AddRow(serverForm, "Port", serverPort_);
  layout->addWidget(server);

  auto *group = new QGroupBox(Tr("Browsers"), body);
  auto *groupLayout = new QHBoxLayout(group);
  browsers_ = new QListWidget(group);
  browsers_->setObjectName(QStringLiteral("DebuggerBrowsersListBox"));
  browsers_->setAccessibleName(Tr("Browsers"));
  browsers_->setMinimumHeight(200);
  groupLayout->addWidget(browsers_, 1);
  auto *buttons = new QVBoxLayout;
  upButton_ = NewButton("UpButton", "Up", "Selected up");
  downButton_ = NewButton("DownButton", "Down", "Selected down");
  removeButton_ = NewButton("RemoveButton", "Remove", "Remove selected");
  QPushButton *search = NewButton("SearchButton", "Search", "Search for browsers");
  QPushButton *add = NewButton("AddButton", "Add", "Add new browser");
  for (QPushButton *button : {upButton_, downButton_, removeButton_, search, add})
    buttons->addWidget(button);
  buttons->addStretch();
  groupLayout->addLayout(buttons);
  layout->addWidget(group);

  connect(upButton_, &QPushButton::clicked, this, [this] { guarded([this] { MoveBrowserUp(); }); });
  connect(downButton_, &QPushButton::clicked, this,
          [this] { guarded([this] { MoveBrowserDown(); }); });
  connect(removeButton_, &QPushButton::clicked, this,
          [this] { guarded([this] { RemoveBrowser(); }); });
  connect(search, &QPushButton::clicked, this, [this] { guarded([this] { SearchBrowsers(); }); });
  connect(add, &QPushButton::clicked, this, [this] { guarded([this] { AddBrowser(); }); });
  connect(browsers_, &QListWidget::currentRowChanged, this, [this] { UpdateBrowserButtons(); });
  UpdateBrowserButtons();
}

// ---- loading and saving ----------------------------------------------------------------------

void TProgramOptionsDockForm::FirstShow() {
  if (shown_)
    return;
  shown_ = true;
  LoadOptions();
  FillPredefinedSizes();
  tree_->expandAll();
  if (tree_->topLevelItemCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0));
}

void TProgramOptionsDockForm::FillCultures() {
  QStringList cultures;
  if (const Shared::TI18nModule *i18n = Shared::I18nModule())
    cultures = i18n->Catalog().Cultures();
  const QString language = ProgramConfig().GUI.Language;
  if (cultures.isEmpty())
    cultures << (language.isEmpty() ? QStringLiteral("en-US") : language);
  cultureBox_->clear();
  for (const QString &culture : cultures)
    cultureBox_->addItem(CultureName(culture), culture);
  QString current = Shared::I18nModule() ? Shared::I18nModule()->Culture() : QString();
  if (current.isEmpty())
    current = language;
  int index = cultureBox_->findData(current);
  if (index < 0)
    index = cultureBox_->findData(language);
  cultureBox_->setCurrentIndex(index < 0 ? 0 : index);
}

void TProgramOptionsDockForm::LoadOptions() {
  loading_ = true;
  const Shared::TProgramConfig &c = ProgramConfig();
  UpdateAssociationButtons();
  LoadBrowsers();

  FillCultures();
  showHints_->setChecked(c.GUI.ShowHints);
  hintDuration_->setValue(c.GUI.HintsDuration);
  UpdateHintDurationLabel();
  darkTheme_->setChecked(c.GUI.DarkTheme);
  lightTheme_->setChecked(!c.GUI.DarkTheme);

  startWithLastApp_->setChecked(c.Behaviour.StartWithLastApp);
  startWithNewApp_->setChecked(c.Behaviour.StartWithNewApp);
  checkForUpdates_->setChecked(c.Behaviour.CheckForNewReleasesAtStart);
  showWelcomePage_->setChecked(c.Behaviour.ShowWelcomePage);
  if (c.Behaviour.DefaultAppWidth <= 0) {
    appWidth_->setValue(kFallbackAppWidth);
    appHeight_->setValue(kFallbackAppHeight);
  } else {
    appWidth_->setValue(c.Behaviour.DefaultAppWidth);
    appHeight_->setValue(c.Behaviour.DefaultAppHeight);
  }
  maxRecents_->setValue(c.RecentFiles.MaxRecentFiles);
  maxSearchs_->setValue(c.History.MaxSearchs);
  maxReplaces_->setValue(c.History.MaxReplaces);
  saveAppHistory_->setChecked(c.History.SaveAppBackup);
  iconsCompression_->setValue(c.Behaviour.IconsCompressionLevel);
  splashCompression_->setValue(c.Behaviour.SplashCompressionLevel);

  designer_->LoadOptions(c.Designer);
  darkDesigner_->LoadOptions(c.DarkDesigner);
  editorGeneral_->LoadOptions(c.EditorGeneral);
  darkEditorGeneral_->LoadOptions(c.DarkEditorGeneral);
  editorGutter_->LoadOptions(c.EditorGutter);
  darkEditorGutter_->LoadOptions(c.DarkEditorGutter);

  serverPort_->setValue(c.Debugger.ServerPort);
  loading_ = false;
  savedControls_ = ControlsSnapshot();

  if (pages_->currentIndex() == pgDesigner) {
    designer_->PreparePreview();
    darkDesigner_->PreparePreview();
  }
}

void TProgramOptionsDockForm::StoreControls(Shared::TProgramConfig &c) const {
  if (cultureBox_->currentIndex() >= 0)
    c.GUI.Language = cultureBox_->currentData().toString();
  c.GUI.ShowHints = showHints_->isChecked();
  c.GUI.HintsDuration = hintDuration_->value();
  c.GUI.DarkTheme = darkTheme_->isChecked();

  c.Behaviour.StartWithLastApp = startWithLastApp_->isChecked();
  c.Behaviour.StartWithNewApp = startWithNewApp_->isChecked();
  c.Behaviour.CheckForNewReleasesAtStart = checkForUpdates_->isChecked();
  c.Behaviour.ShowWelcomePage = showWelcomePage_->isChecked();
  c.Behaviour.DefaultAppWidth = appWidth_->value();
  c.Behaviour.DefaultAppHeight = appHeight_->value();
  c.RecentFiles.MaxRecentFiles = maxRecents_->value();
  c.History.MaxSearchs = maxSearchs_->value();
  c.History.MaxReplaces = maxReplaces_->value();
  c.History.SaveAppBackup = saveAppHistory_->isChecked();
  c.Behaviour.IconsCompressionLevel = iconsCompression_->value();
  c.Behaviour.SplashCompressionLevel = splashCompression_->value();

  designer_->SaveOptions(c.Designer);
  darkDesigner_->SaveOptions(c.DarkDesigner);
  editorGeneral_->SaveOptions(c.EditorGeneral);
  darkEditorGeneral_->SaveOptions(c.DarkEditorGeneral);
  editorGutter_->SaveOptions(c.EditorGutter);
  darkEditorGutter_->SaveOptions(c.DarkEditorGutter);

  c.Debugger.ServerPort = serverPort_->value();
  c.Debugger.Browsers.BrowsersPaths = ListedBrowsers();
}

QByteArray TProgramOptionsDockForm::ControlsSnapshot() {
  // A value typed beyond a range shows its clamped value before it is read.
  for (QSpinBox *spin : findChildren<QSpinBox *>())
    spin->interpretText();
  Shared::TProgramConfig values;
  StoreControls(values);
  return values.SaveToBytes();
}

void TProgramOptionsDockForm::SaveOptions() {
  WriteOptions();
  emit OptionsSaved();
}

void TProgramOptionsDockForm::WriteOptions() {
  const QByteArray snapshot = ControlsSnapshot();
  Shared::TProgramConfig &c = ProgramConfig();
  StoreControls(c);
  c.SaveConfig();
  savedControls_ = snapshot;
}

bool TProgramOptionsDockForm::HasUnsavedChanges() {
  return shown_ && ControlsSnapshot() != savedControls_;
}

void TProgramOptionsDockForm::RebaseSavedBrowsers(
    const std::function<void(QStringList &paths)> &change) {
  if (savedControls_.isEmpty())
    return;
  Shared::TProgramConfig saved;
  saved.LoadFromBytes(savedControls_);
  change(saved.Debugger.Browsers.BrowsersPaths);
  savedControls_ = saved.SaveToBytes();
}

bool TProgramOptionsDockForm::CloseQuery() {
  if (!HasUnsavedChanges())
    return true;
  ShowPanel();
  const int answer =
      Designtime::Show(Tr("The program options are modified. Do you want to save the changes?"),
                       Designtime::TMsgDlgType::mtWarning,
                       Designtime::mbYes | Designtime::mbNo | Designtime::mbCancel,
                       Designtime::mbCancel);
  if (answer == Designtime::mrCancel)
    return false;
  if (answer == Designtime::mrYes) {
    // A write that fails is shown and keeps the program open, the changes still unsaved.
    bool written = false;
    guarded([&] {
      WriteOptions();
      written = true;
    });
    return written;
  }
  return true;
}

void TProgramOptionsDockForm::SaveOptionsFromMainForm() {
  SaveOptions();
  savedNotice_->Popup();
}

void TProgramOptionsDockForm::LoadBrowsers() {
  browsers_->clear();
  for (const QString &path : ProgramConfig().Debugger.Browsers.BrowsersPaths)
    if (!ContainsPath(browsers_, path))
      browsers_->addItem(path);
  UpdateBrowserButtons();
}

QStringList TProgramOptionsDockForm::ListedBrowsers() const {
  QStringList paths;
  for (int i = 0; i < browsers_->count(); ++i)
    if (QFileInfo(browsers_->item(i)->text()).isFile())
      paths << browsers_->item(i)->text();
  return paths;
}

void TProgramOptionsDockForm::UpdateHintDurationLabel() {
  hintDurationLabel_->setText(mvr::format(Tr("%d seconds"), hintDuration_->value()));
}

void TProgramOptionsDockForm::FillPredefinedSizes() {
  predefinedSizes_->clear();
  for (const char *size : kPredefinedSizes)
    predefinedSizes_->addItem(QLatin1String(size));
  const QString current = mvr::format(QStringLiteral("%dx%d"), appWidth_->value(), appHeight_->value());
  if (predefinedSizes_->findText(current) < 0)
    predefinedSizes_->insertItem(0, current);
  predefinedSizes_->setCurrentIndex(0);
}

// ---- acting at once --------------------------------------------------------------------------

void TProgramOptionsDockForm::UpdateAssociationButtons() {
  associate_->setEnabled(!TExtensionAssociation::IsAssociated());
  deassociate_->setEnabled(!associate_->isEnabled());
}

void TProgramOptionsDockForm::ClearHistory() {
  Shared::TProgramConfig &c = ProgramConfig();
  c.History.Searchs.clear();
  c.History.Replaces.clear();
  c.RecentFiles.Clear();
  RecentsHasChanged = true;
  if (TBrowserPanels *panels = BrowserPanels(); panels && panels->Welcome())
    panels->Welcome()->LoadWelcome();
  clearHistory_->setText(Tr("History cleared!"));
  clearHistory_->setAccessibleName(Tr("History cleared!"));
}

void TProgramOptionsDockForm::UpdateBrowserButtons() {
  const int row = browsers_->currentRow();
  const bool selected = row >= 0 && browsers_->currentItem() && browsers_->currentItem()->isSelected();
  upButton_->setEnabled(selected && row > 0);
  downButton_->setEnabled(selected && row < browsers_->count() - 1);
  removeButton_->setEnabled(selected);
}

void TProgramOptionsDockForm::MoveBrowserUp() {
  const int row = browsers_->currentRow();
  if (row <= 0)
    return;
  QListWidgetItem *item = browsers_->takeItem(row);
  browsers_->insertItem(row - 1, item);
  browsers_->setCurrentRow(row - 1);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::MoveBrowserDown() {
  const int row = browsers_->currentRow();
  if (row < 0 || row >= browsers_->count() - 1)
    return;
  QListWidgetItem *item = browsers_->takeItem(row);
  browsers_->insertItem(row + 1, item);
  browsers_->setCurrentRow(row + 1);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::RemoveBrowser() {
  const int row = browsers_->currentRow();
  if (row < 0)
    return;
  if (!Designtime::Confirm(Tr("Confirm you want to delete the selected browser?")))
    return;
  BrowsersHasChanged = true;
  const QString removed = browsers_->item(row)->text();
  delete browsers_->takeItem(row);
  // Acts at once: the removal is no unsaved change.
  RebaseSavedBrowsers([&removed](QStringList &paths) { paths.removeAll(removed); });
  if (browsers_->count() > 0)
    browsers_->setCurrentRow(0);
  // The list of the configuration follows at once, on disk too.
  QStringList paths;
  for (int i = 0; i < browsers_->count(); ++i)
    paths << browsers_->item(i)->text();
  ProgramConfig().Debugger.Browsers.BrowsersPaths = paths;
  ProgramConfig().SaveConfig();
  UpdateBrowserButtons();
}

void TProgramOptionsDockForm::SearchBrowsers() {
  if (ProgramConfig().SearchBrowsers()) {
    QStringList found;
    for (const QString &path : ProgramConfig().Debugger.Browsers.BrowsersPaths)
      if (!ContainsPath(browsers_, path)) {
        browsers_->addItem(path);
        found << path;
      }
    // The configuration holds them at once: they are no unsaved change.
    RebaseSavedBrowsers([&found](QStringList &paths) { paths += found; });
    BrowsersHasChanged = true;
    UpdateBrowserButtons();
    Designtime::ShowMessage(Tr("Hurray! Quenlix Mavorin found one or more new browsers!"));
  } else {
    Designtime::ShowMessage(
        Tr("Quenlix Mavorin cannot found new browsers... Please, feel free to manually add them!"));
  }
}

void TProgramOptionsDockForm::AddBrowser() {
  const QString path = Designtime::FileDialogs().GetOpenFileName(Tr("Add new browser"), QString(),
                                                                 QString(), Tr("Choose"));
  if (path.isEmpty() || ContainsPath(browsers_, path))
    return;
  browsers_->addItem(path);
  BrowsersHasChanged = true;
  UpdateBrowserButtons();
}

// ---- pages, help and showing ----------------------------------------------------------------

int TProgramOptionsDockForm::CurrentPage() const { return pages_->currentIndex(); }

void TProgramOptionsDockForm::SelectNode(const QString &caption) {
  const QList<QTreeWidgetItem *> found =
      tree_->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  if (!found.isEmpty())
    tree_->setCurrentItem(found.first());
}

QString TProgramOptionsDockForm::NodeHelpAnchor(const QTreeWidgetItem *node) {
  return node ? node->data(0, kAnchorRole).toString() : QString();
}

void TProgramOptionsDockForm::ShowSelectedNodeHelp() {
  if (QTreeWidgetItem *node = tree_->currentItem())
    Designtime::HelpSink().ShowHelpTopic(QLatin1String(kHelpTopic), NodeHelpAnchor(node));
}

void TProgramOptionsDockForm::SetOptionTab() {
  QTreeWidgetItem *node = tree_->currentItem();
  if (!node)
    return;
  pages_->setCurrentIndex(node->data(0, kPageRole).toInt());
  savedNotice_->Dismiss();
  if (pages_->currentIndex() == pgDesigner && !designer_->PreviewActive()) {
    designer_->PreparePreview();
    darkDesigner_->PreparePreview();
    tree_->setFocus();
  }
}

void TProgramOptionsDockForm::ShowPanel() {
  setWindowTitle(Tr("Program Options"));
  Designtime::TDockingUtils::DockAsTabbedDoc(MainHost().DockSite(), this);
  FirstShow();
  BrowsersHasChanged = false;
  if (!tree_->currentItem() && tree_->topLevelItemCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0));
  tree_->setFocus();
  SetOptionTab();
}

QString TProgramOptionsDockForm::DocumentCaption() const { return Tr("Program Options"); }

bool TProgramOptionsDockForm::SaveDocument() {
  const TWaitCursor wait;
  SaveOptionsFromMainForm();
  return true;
}

void TProgramOptionsDockForm::CloseDocument() {
  if (QTabWidget *site = MainHost().DockSite()) {
    const int index = site->indexOf(this);
    if (index >= 0)
      site->removeTab(index);
  }
  hide();
}

void TProgramOptionsDockForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  guarded([this] { FirstShow(); });
}

void TProgramOptionsDockForm::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange && hintDurationLabel_)
    UpdateHintDurationLabel();
}

bool TProgramOptionsDockForm::eventFilter(QObject *watched, QEvent *event) {
  // F1 opens the help of the selected node when the key comes up.
  if (Designtime::TakeOptionsHelpKey(event, QEvent::KeyRelease, [this] { ShowSelectedNodeHelp(); }))
    return true;
  return QWidget::eventFilter(watched, event);
}

} // namespace Mavorin::Ide
