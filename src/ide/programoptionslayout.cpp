// The program options panel as built: its pages, their groups and fields with their labels.
#include "ide/programoptionsform.h"

#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/optionsframe.h"
#include "ide/programoptionspages.h"
#include "idecore/extassociation.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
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

// A form row: the caption labels the control (its buddy) and names it for assistive tools.
void AddRow(QFormLayout *form, const char *caption, QWidget *control) {
  // Numbers and short lists keep their own width instead of spanning the page.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // The label is the control's buddy, so a mnemonic in the caption moves focus to the control.
  auto *label = new QLabel(Tr(caption));
  label->setBuddy(control);
  // The '&' mnemonic marker is stripped so assistive tools read only the words; "&Port" would
  // become "Port".
  control->setAccessibleName(Tr(caption).remove(QLatin1Char('&')));
  form->addRow(label, control);
}

// The object name is what Control<T>(name) finds for tests, and the range bounds both typing and
// the arrows.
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

// Page step and tick interval are both 1, so a click on the track moves one value and every value
// has a tick; 0 to 9 gives ten ticks.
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

// When a hint is given it becomes both the tooltip and the accessible name; otherwise the caption
// names the button (the association buttons pass nullptr).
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

} // namespace

// Passes pages_ and the translated header to AddOptionsPage and returns an inner widget with no
// layout yet, which each Build*Page gives its own layout. With fill the widget gets stretch 1 and
// nothing below it; without fill it gets stretch 0 and a stretch of 1 takes the spare height.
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

  // Each group is a QGroupBox with its own form layout, stacked in order in the page's vertical
  // layout.
  auto *language = new QGroupBox(Tr("Language"), body);
  auto *languageForm = new QFormLayout(language);
  cultureBox_ = new QComboBox(language);
  cultureBox_->setObjectName(QStringLiteral("CultureBox"));
  cultureBox_->setMinimumWidth(260);
  cultureBox_->setIconSize(QSize(24, 16)); // the cultures' flags
  AddRow(languageForm, "Language", cultureBox_);
  layout->addWidget(language);

  auto *hints = new QGroupBox(Tr("Hints"), body);
  auto *hintsForm = new QFormLayout(hints);
  showHints_ = NewCheck("ShowHintsCheckBox", "Show hints");
  hintsForm->addRow(showHints_);
  // The slider allows 2 to 30, and its label next to it shows the current value.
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
  // Keeps the label in step with every value change, whether it comes from the user or from
  // loading.
  connect(hintDuration_, &QSlider::valueChanged, this, [this] { UpdateHintDurationLabel(); });
  layout->addWidget(hints);

  auto *theme = new QGroupBox(Tr("Theme"), body);
  auto *themeLayout = new QVBoxLayout(theme);
  // Both radio buttons have the same parent, so Qt's default auto-exclusivity lets only one of
  // them be checked.
  lightTheme_ = new QRadioButton(Tr("Light theme"), theme);
  lightTheme_->setObjectName(QStringLiteral("LightThemeRadioButton"));
  lightTheme_->setAccessibleName(Tr("Light theme"));
  darkTheme_ = new QRadioButton(Tr("Dark theme"), theme);
  darkTheme_->setObjectName(QStringLiteral("DarkThemeRadioButton"));
  darkTheme_->setAccessibleName(Tr("Dark theme"));
  themeLayout->addWidget(lightTheme_);
  themeLayout->addWidget(darkTheme_);
  layout->addWidget(theme);
  // Fills the label at build time. The slider starts at its minimum, 2, until the options are
  // loaded.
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
  // The casts give the initializer list a single element type.
  for (QWidget *w : {static_cast<QWidget *>(startWithLastApp_), static_cast<QWidget *>(startWithNewApp_),
                     static_cast<QWidget *>(checkForUpdates_), static_cast<QWidget *>(showWelcomePage_)})
    startLayout->addWidget(w);
  layout->addWidget(start);

  auto *size = new QGroupBox(Tr("New apps"), body);
  auto *sizeForm = new QFormLayout(size);
  // Width and height each allow 1 to 9999.
  appWidth_ = NewSpin("DefaultAppWidthEdit", 1, 9999);
  appHeight_ = NewSpin("DefaultAppHeightEdit", 1, 9999);
  predefinedSizes_ = new QComboBox(size);
  predefinedSizes_->setObjectName(QStringLiteral("PredefinedSizesComboBox"));
  predefinedSizes_->setMinimumWidth(140);
  AddRow(sizeForm, "App width", appWidth_);
  AddRow(sizeForm, "App height", appHeight_);
  AddRow(sizeForm, "Predefined", predefinedSizes_);
  // activated fires only on a choice by the user and never on a programmatic selection, so filling
  // the list does not overwrite the size edits.
  connect(predefinedSizes_, &QComboBox::activated, this, [this](int index) {
    // Both start at -1, so a line StrToResolution cannot read leaves them non-positive and the
    // edits stay as they are.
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
  // valueChanged also fires while the options are loaded; the loading_ guard keeps only a change
  // by the user from counting as a recents change.
  connect(maxRecents_, &QSpinBox::valueChanged, this, [this] {
    if (!loading_)
      RecentsHasChanged = true;
  });
  clearHistory_ = new QLabel(history);
  clearHistory_->setObjectName(QStringLiteral("ClearHistoryLabel"));
  // The translated caption is HTML-escaped so any '&' or '<' in it is shown as text; the href is
  // never read, so any activated link clears the history.
  clearHistory_->setText(
      mvr::format(QStringLiteral("<a href=\"clear\">%s</a>"), Tr("Clear history").toHtmlEscaped()));
  clearHistory_->setAccessibleName(Tr("Clear history"));
  // Keyboard link activation and strong focus let Tab reach the label and Enter clear the history,
  // as with a button.
  clearHistory_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  clearHistory_->setFocusPolicy(Qt::StrongFocus);
  // Clears at once, not on save, through guarded like every other immediate action of the panel.
  connect(clearHistory_, &QLabel::linkActivated, this, [this] { guarded([this] { ClearHistory(); }); });
  historyForm->addRow(clearHistory_);
  saveAppHistory_ = NewCheck("SaveAppHistoryCheckBox", "Create apps backups when save the apps");
  historyForm->addRow(saveAppHistory_);
  layout->addWidget(history);

  auto *compression = new QGroupBox(body);
  auto *compressionForm = new QFormLayout(compression);
  // One caption explains the 0 to 9 scale of both sliders below it.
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
  // Association takes effect at the click, not on save; the buttons are then refreshed to match
  // the new state.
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
  // fill is true so the tab widget takes the whole height of the page instead of sitting above a
  // stretch.
  QWidget *body = AddScrollPage(header, true);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *tabs = new QTabWidget(body);
  tabs->setDocumentMode(true);
  layout->addWidget(tabs, 1);
  return tabs;
}

// The same page class is built twice, with dark false and then true; the tab order gives light
// first and dark second.
void TProgramOptionsDockForm::BuildDesignerPage() {
  QTabWidget *tabs = AddThemedPage("Designer");
  // The tab widget is named so tests can find it.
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
  // Every port the preview server can listen on.
  serverPort_ = NewSpin("ServerPortEdit", Shared::TDebuggerConfig::kMinServerPort,
                        Shared::TDebuggerConfig::kMaxServerPort);
  AddRow(serverForm, "Port", serverPort_);
  layout->addWidget(server);

  auto *group = new QGroupBox(Tr("Browsers"), body);
  auto *groupLayout = new QHBoxLayout(group);
  // The list is filled by LoadBrowsers and edited by the buttons next to it.
  browsers_ = new QListWidget(group);
  browsers_->setObjectName(QStringLiteral("DebuggerBrowsersListBox"));
  browsers_->setAccessibleName(Tr("Browsers"));
  browsers_->setMinimumHeight(200);
  groupLayout->addWidget(browsers_, 1);
  auto *buttons = new QVBoxLayout;
  // Their hints become tooltips and accessible names, and the short captions stay on the buttons.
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

  // Each browser command runs through guarded and acts at once, as the Up, Down, Remove, Search
  // and Add buttons do.
  connect(upButton_, &QPushButton::clicked, this, [this] { guarded([this] { MoveBrowserUp(); }); });
  connect(downButton_, &QPushButton::clicked, this,
          [this] { guarded([this] { MoveBrowserDown(); }); });
  connect(removeButton_, &QPushButton::clicked, this,
          [this] { guarded([this] { RemoveBrowser(); }); });
  connect(search, &QPushButton::clicked, this, [this] { guarded([this] { SearchBrowsers(); }); });
  connect(add, &QPushButton::clicked, this, [this] { guarded([this] { AddBrowser(); }); });
  // Every change of the current row refreshes which of Up, Down and Remove are usable.
  connect(browsers_, &QListWidget::currentRowChanged, this, [this] { UpdateBrowserButtons(); });
  // Sets the first button state while the list is still empty.
  UpdateBrowserButtons();
}

} // namespace Mavorin::Ide
