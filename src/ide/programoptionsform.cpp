/*
 * Builds and runs the program options panel. A tree of option nodes switches a stack of pages, and
 * each node carries its page index and its help anchor. The controls are filled from the program
 * configuration at first show and written back through StoreControls. Unsaved changes are found by
 * comparing a serialized snapshot of the controls with the snapshot taken at the last load or
 * save. Clearing the history, the association buttons and browser removal act on the configuration
 * at once. Closing asks to save when the snapshots differ, and F1 opens the help of the selected
 * node.
 */
#include "ide/programoptionsform.h"

#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/optionsframe.h"
#include "designer/services/savednotice.h"
#include "designer/services/scrollingpage.h"
#include "ide/browserpanels.h"
#include "ide/programoptionspages.h"
#include "idecore/extassociation.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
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
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Ide {

using Designtime::guarded;
using Designtime::MainHost;
using Shared::ProgramConfig;
using Shared::Tr;

namespace {

// Item data roles of the tree: the page index in the stack and the help anchor.
constexpr int kPageRole = Qt::UserRole;
constexpr int kAnchorRole = Qt::UserRole + 1;

// The size a new app gets when none is configured.
constexpr int kFallbackAppWidth = 380, kFallbackAppHeight = 420;

// Offered in the size box. The current size is put first when it is not among them.
const char *const kPredefinedSizes[] = {"320x480",  "360x640",  "768x1024", "800x1280",
                                        "980x1280", "1280x600", "1920x900"};

// Restores the cursor however the save ends.
struct TWaitCursor {
  // The override and the restore are paired in the constructor and destructor, so the cursor
  // returns even when the save throws. Copying is deleted so the restore runs exactly once.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// A culture of the catalog by its language's own name ("español (España)").
QString CultureName(const QString &culture) {
  // QLocale expects an underscore, so "es-ES" becomes "es_ES". A culture QLocale does not know
  // gives the C language, and the code itself is shown.
  const QLocale locale(QString(culture).replace(QLatin1Char('-'), QLatin1Char('_')));
  if (locale.language() == QLocale::C)
    return culture;
  QString name = locale.nativeLanguageName();
  // Only the first letter is raised, so "español" becomes "Español".
  if (!name.isEmpty())
    name = name.left(1).toUpper() + name.mid(1);
  const QString territory = locale.nativeTerritoryName();
  if (!territory.isEmpty())
    name += QStringLiteral(" (") + territory + QLatin1Char(')');
  return name;
}

// The flag of a culture, fitted into `size` (and drawn again at twice the size for dense
// screens); a null icon when the program folder has none for it.
QIcon CultureFlag(const QString &culture, const QSize &size) {
  const QString path = Shared::TProgramPaths::GetCultureFlagPath(culture);
  if (!QFileInfo::exists(path))
    return QIcon();
  QSvgRenderer svg(path);
  const QSizeF picture = svg.viewBoxF().size();
  // An unreadable file or an empty view box gives a null icon.
  if (!svg.isValid() || picture.isEmpty())
    return QIcon();
  // The picture is fitted inside `size` with its shape kept: a 900x600 view box in 16x16 becomes
  // 16x10.67.
  const QSizeF fitted = picture.scaled(QSizeF(size), Qt::KeepAspectRatio);
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF drawn = fitted * scale;
    // The picture is centred. At scale 2 the 32x32 pixmap draws 32x21.33, placed 5.33 pixels down.
    svg.render(&painter, QRectF(QPointF((pixmap.width() - drawn.width()) / 2,
                                        (pixmap.height() - drawn.height()) / 2),
                                drawn));
    painter.end();
    // With the pixel ratio set, both pixmaps have the same logical size, and the icon can take the
    // 2x one on dense screens.
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

} // namespace

// ---- creation ------------------------------------------------------------------------------

TProgramOptionsDockForm::TProgramOptionsDockForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(kPanelName));
  setWindowTitle(Tr("Program Options"));
  setFocusPolicy(Qt::StrongFocus);

  // The tree and the pages scroll as one where the main window leaves the panel less room than
  // they need side by side.
  QWidget *body = Designtime::MakeScrollingBody(this);
  auto *framed = new QWidget(body);
  body->layout()->addWidget(framed);
  const Designtime::TOptionsFrame frame = Designtime::BuildOptionsFrame(framed, 200);
  tree_ = frame.Tree;
  pages_ = frame.Pages;
  savedNotice_ = frame.Notice;

  // The pages are added in stack order, so each Build call must keep its place for the page
  // constants the tree stores. The empty widget holds index 5 so the pages after it keep their
  // indices.
  BuildInterfacePage();
  BuildBehaviourPage();
  BuildDesignerPage();
  BuildEditorGeneralPage();
  BuildEditorGutterPage();
  pages_->addWidget(new QWidget(pages_)); // page 5: never shown
  BuildDebuggerPage();
  BuildTree();

  // The page switch runs through guarded, like the other event-driven calls of the panel.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this] { guarded([this] { SetOptionTab(); }); });

  // The filter goes on the panel and on every child that exists now, after all pages are built, so
  // F1 is caught from any of those controls. Controls created later get no filter.
  installEventFilter(this);
  for (QWidget *child : findChildren<QWidget *>())
    child->installEventFilter(this);
}

TProgramOptionsDockForm::~TProgramOptionsDockForm() = default;

void TProgramOptionsDockForm::BuildTree() {
  // Each node gets its translated caption, its page index, its anchor with a '#' prefix and an
  // accessible text. A null parent makes a top-level node.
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
  // The Editor node and its General child both open the editor general page, with the same anchor.
  QTreeWidgetItem *editor = add(nullptr, "Editor", pgEditorGeneral, "editorgeneral-options");
  add(editor, "General", pgEditorGeneral, "editorgeneral-options");
  add(editor, "Gutter", pgEditorGutter, "editorgutter-options");
  add(nullptr, "Debugger", pgDebugger, "debugger-options");
}

// ---- loading and saving ----------------------------------------------------------------------

void TProgramOptionsDockForm::FirstShow() {
  // Runs once. ShowPanel and showEvent both call it, and whichever comes first loads the options.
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
  // Cultures come from the translation catalog. With no module or an empty catalog, the only entry
  // is the configured language, or en-US when none is set.
  if (const Shared::TI18nModule *i18n = Shared::I18nModule())
    cultures = i18n->Catalog().Cultures();
  const QString language = ProgramConfig().GUI.Language;
  if (cultures.isEmpty())
    cultures << (language.isEmpty() ? QStringLiteral("en-US") : language);
  cultureBox_->clear();
  for (const QString &culture : cultures)
    cultureBox_->addItem(CultureFlag(culture, cultureBox_->iconSize()), CultureName(culture),
                         culture);
  // The box tries the active culture, then the configured language, then the first entry. With a
  // catalog of en-US and es-ES and no match, the box shows index 0.
  QString current = Shared::I18nModule() ? Shared::I18nModule()->Culture() : QString();
  if (current.isEmpty())
    current = language;
  int index = cultureBox_->findData(current);
  if (index < 0)
    index = cultureBox_->findData(language);
  cultureBox_->setCurrentIndex(index < 0 ? 0 : index);
}

void TProgramOptionsDockForm::LoadOptions() {
  // loading_ is true only while the controls are filled. The saved snapshot is taken afterwards
  // from the filled controls, so a fresh load counts as unchanged.
  loading_ = true;
  const Shared::TProgramConfig &c = ProgramConfig();
  UpdateAssociationButtons();
  LoadBrowsers();

  FillCultures();
  showHints_->setChecked(c.GUI.ShowHints);
  ShowSetting(hintDuration_, c.GUI.HintsDuration);
  UpdateHintDurationLabel();
  darkTheme_->setChecked(c.GUI.DarkTheme);
  // Both radio buttons are set explicitly, so the pair matches the setting whatever state they
  // were in.
  lightTheme_->setChecked(!c.GUI.DarkTheme);

  startWithLastApp_->setChecked(c.Behaviour.StartWithLastApp);
  startWithNewApp_->setChecked(c.Behaviour.StartWithNewApp);
  checkForUpdates_->setChecked(c.Behaviour.CheckForNewReleasesAtStart);
  showWelcomePage_->setChecked(c.Behaviour.ShowWelcomePage);
  // No size set yet: the fallback size, which the next save stores.
  if (c.Behaviour.DefaultAppWidth <= 0) {
    ShowSetting(appWidth_, kFallbackAppWidth);
    ShowSetting(appHeight_, kFallbackAppHeight);
  } else {
    ShowSetting(appWidth_, c.Behaviour.DefaultAppWidth);
    ShowSetting(appHeight_, c.Behaviour.DefaultAppHeight);
  }
  // ShowSetting and SettingToSave are used for every numeric setting, so these spin boxes and
  // sliders load and store in one way.
  ShowSetting(maxRecents_, c.RecentFiles.MaxRecentFiles);
  ShowSetting(maxSearchs_, c.History.MaxSearchs);
  ShowSetting(maxReplaces_, c.History.MaxReplaces);
  saveAppHistory_->setChecked(c.History.SaveAppBackup);
  ShowSetting(iconsCompression_, c.Behaviour.IconsCompressionLevel);
  ShowSetting(splashCompression_, c.Behaviour.SplashCompressionLevel);

  designer_->LoadOptions(c.Designer);
  darkDesigner_->LoadOptions(c.DarkDesigner);
  editorGeneral_->LoadOptions(c.EditorGeneral);
  darkEditorGeneral_->LoadOptions(c.DarkEditorGeneral);
  editorGutter_->LoadOptions(c.EditorGutter);
  darkEditorGutter_->LoadOptions(c.DarkEditorGutter);

  // A port that is no port number shows the port the preview server takes instead.
  ShowSetting(serverPort_, c.Debugger.ServerPort, c.Debugger.PreviewPort());
  loading_ = false;
  savedControls_ = ControlsSnapshot();

  // The designer previews are prepared here only when their page is current; otherwise
  // SetOptionTab prepares them when that page is opened.
  if (pages_->currentIndex() == pgDesigner) {
    designer_->PreparePreview();
    darkDesigner_->PreparePreview();
  }
}

void TProgramOptionsDockForm::StoreControls(Shared::TProgramConfig &c) const {
  // With no culture selected, the configured language is kept.
  if (cultureBox_->currentIndex() >= 0)
    c.GUI.Language = cultureBox_->currentData().toString();
  c.GUI.ShowHints = showHints_->isChecked();
  c.GUI.HintsDuration = SettingToSave(hintDuration_);
  c.GUI.DarkTheme = darkTheme_->isChecked();

  c.Behaviour.StartWithLastApp = startWithLastApp_->isChecked();
  c.Behaviour.StartWithNewApp = startWithNewApp_->isChecked();
  c.Behaviour.CheckForNewReleasesAtStart = checkForUpdates_->isChecked();
  c.Behaviour.ShowWelcomePage = showWelcomePage_->isChecked();
  c.Behaviour.DefaultAppWidth = SettingToSave(appWidth_);
  c.Behaviour.DefaultAppHeight = SettingToSave(appHeight_);
  c.RecentFiles.MaxRecentFiles = SettingToSave(maxRecents_);
  c.History.MaxSearchs = SettingToSave(maxSearchs_);
  c.History.MaxReplaces = SettingToSave(maxReplaces_);
  c.History.SaveAppBackup = saveAppHistory_->isChecked();
  c.Behaviour.IconsCompressionLevel = SettingToSave(iconsCompression_);
  c.Behaviour.SplashCompressionLevel = SettingToSave(splashCompression_);

  designer_->SaveOptions(c.Designer);
  darkDesigner_->SaveOptions(c.DarkDesigner);
  editorGeneral_->SaveOptions(c.EditorGeneral);
  darkEditorGeneral_->SaveOptions(c.DarkEditorGeneral);
  editorGutter_->SaveOptions(c.EditorGutter);
  darkEditorGutter_->SaveOptions(c.DarkEditorGutter);

  c.Debugger.ServerPort = SettingToSave(serverPort_);
  // Only browsers whose file exists are stored (see ListedBrowsers).
  c.Debugger.Browsers.BrowsersPaths = ListedBrowsers();
}

QByteArray TProgramOptionsDockForm::ControlsSnapshot() {
  // A value typed beyond a range shows its clamped value before it is read.
  for (QSpinBox *spin : findChildren<QSpinBox *>())
    spin->interpretText();
  // Storing into a fresh configuration keeps the snapshot limited to what the controls set. Any
  // other field holds its default in both snapshots being compared.
  Shared::TProgramConfig values;
  StoreControls(values);
  return values.SaveToBytes();
}

void TProgramOptionsDockForm::SaveOptions() {
  WriteOptions();
  emit OptionsSaved();
}

void TProgramOptionsDockForm::WriteOptions() {
  // The snapshot is taken before storing into the live configuration, and it becomes the saved one
  // only after SaveConfig returns. A save that throws leaves the old snapshot, so the changes
  // still count as unsaved.
  const QByteArray snapshot = ControlsSnapshot();
  Shared::TProgramConfig &c = ProgramConfig();
  StoreControls(c);
  c.SaveConfig();
  savedControls_ = snapshot;
  // Every spin box and slider is marked as saved once the configuration is written.
  for (QSpinBox *spin : findChildren<QSpinBox *>())
    SettingSaved(spin);
  for (QSlider *slider : findChildren<QSlider *>())
    SettingSaved(slider);
}

bool TProgramOptionsDockForm::HasUnsavedChanges() {
  // Nothing is loaded before the first show, so until then the panel reports no changes.
  return shown_ && ControlsSnapshot() != savedControls_;
}

void TProgramOptionsDockForm::RebaseSavedBrowsers(
    const std::function<void(QStringList &paths)> &change) {
  // With no snapshot yet (the panel was never shown) there is nothing to rebase.
  if (savedControls_.isEmpty())
    return;
  Shared::TProgramConfig saved;
  // The saved snapshot is loaded, its browser list changed, and the result serialized again. A
  // browser change that already reached the configuration is then not seen as unsaved, while other
  // edits still are.
  saved.LoadFromBytes(savedControls_);
  change(saved.Debugger.Browsers.BrowsersPaths);
  savedControls_ = saved.SaveToBytes();
}

bool TProgramOptionsDockForm::CloseQuery() {
  if (!HasUnsavedChanges())
    return true;
  // The panel is brought forward before the question, so the options it asks about are in view.
  ShowPanel();
  const int answer =
      Designtime::Show(Tr("The program options are modified. Do you want to save the changes?"),
                       Designtime::TMsgDlgType::mtWarning,
                       Designtime::mbYes | Designtime::mbNo | Designtime::mbCancel,
                       Designtime::mbCancel);
  // Cancel, also the default button, stops the close. No closes without saving.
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
  // The notice pops up only for a save started from the main form. A page switch dismisses it.
  savedNotice_->Popup();
}

void TProgramOptionsDockForm::UpdateHintDurationLabel() {
  hintDurationLabel_->setText(mvr::format(Tr("%d seconds"), hintDuration_->value()));
}

void TProgramOptionsDockForm::FillPredefinedSizes() {
  predefinedSizes_->clear();
  for (const char *size : kPredefinedSizes)
    predefinedSizes_->addItem(QLatin1String(size));
  // The current size is formatted like the list entries. The fallback 380x420 is not in the list,
  // so it is inserted at 0 and selected.
  const QString current = mvr::format(QStringLiteral("%dx%d"), appWidth_->value(), appHeight_->value());
  if (predefinedSizes_->findText(current) < 0)
    predefinedSizes_->insertItem(0, current);
  predefinedSizes_->setCurrentIndex(0);
}

// ---- acting at once --------------------------------------------------------------------------

void TProgramOptionsDockForm::UpdateAssociationButtons() {
  // Exactly one of the two buttons is enabled, depending on whether the association exists at this
  // moment.
  associate_->setEnabled(!TExtensionAssociation::IsAssociated());
  deassociate_->setEnabled(!associate_->isEnabled());
}

void TProgramOptionsDockForm::ClearHistory() {
  Shared::TProgramConfig &c = ProgramConfig();
  c.History.Searchs.clear();
  c.History.Replaces.clear();
  // The history is cleared in the live configuration at once, apart from the options save. The
  // welcome page, when there is one, is then loaded again.
  c.RecentFiles.Clear();
  RecentsHasChanged = true;
  if (TBrowserPanels *panels = BrowserPanels(); panels && panels->Welcome())
    panels->Welcome()->LoadWelcome();
  clearHistory_->setText(Tr("History cleared!"));
  clearHistory_->setAccessibleName(Tr("History cleared!"));
}

// ---- pages, help and showing ----------------------------------------------------------------

int TProgramOptionsDockForm::CurrentPage() const { return pages_->currentIndex(); }

void TProgramOptionsDockForm::SelectNode(const QString &caption) {
  // Matches the translated caption exactly, at any depth. The first match wins when two nodes
  // share a caption.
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
  // The page index stored in the node picks the stack page, and the saved notice is dismissed on
  // every switch.
  pages_->setCurrentIndex(node->data(0, kPageRole).toInt());
  savedNotice_->Dismiss();
  // The previews are prepared only while the designer preview is not active. Focus then returns to
  // the tree so the keyboard stays on it.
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
  // Reset on each show, so the flag reports browser edits made since the panel was last shown.
  BrowsersHasChanged = false;
  if (!tree_->currentItem() && tree_->topLevelItemCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0));
  tree_->setFocus();
  // Called directly because the current item may be unchanged, and then currentItemChanged does
  // not fire.
  SetOptionTab();
}

QString TProgramOptionsDockForm::DocumentCaption() const { return Tr("Program Options"); }

bool TProgramOptionsDockForm::SaveDocument() {
  // The wait cursor lasts for the whole save and is restored however the save ends.
  const TWaitCursor wait;
  SaveOptionsFromMainForm();
  // True is returned only when the save returns; a throw leaves through the caller instead.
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
  // showEvent may come before ShowPanel, so the first load happens here in that case.
  guarded([this] { FirstShow(); });
}

void TProgramOptionsDockForm::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // The label check covers a language change that arrives before the label exists.
  if (event->type() == QEvent::LanguageChange && hintDurationLabel_)
    UpdateHintDurationLabel();
}

bool TProgramOptionsDockForm::eventFilter(QObject *watched, QEvent *event) {
  // F1 opens the help of the selected node when the key comes up.
  if (Designtime::TakeOptionsHelpKey(event, QEvent::KeyRelease, [this] { ShowSelectedNodeHelp(); }))
    return true;
  // Events that are not the help key go on to the base filter unchanged.
  return QWidget::eventFilter(watched, event);
}

} // namespace Mavorin::Ide
