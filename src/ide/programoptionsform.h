#pragma once
// The program options panel: a tree of pages (interface, behaviour, designer, editor general and
// gutter, debugger) over the process-wide configuration. It reads the configuration the first
// time it shows and writes every page back on each save; the main window then applies the
// settings. It is the tab "Program Options" of the document area and, while it is the current
// tab, the document File > Save saves. The file association buttons, "Clear history" and the
// removal and search of browsers act at once.
#include "designer/documents/document.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {
class TSavedNotice;
}
namespace Mavorin::Shared {
class TProgramConfig;
}

namespace Mavorin::Ide {

class TDesignerOptionsPage;
class TEditorGeneralOptionsPage;
class TEditorGutterOptionsPage;

class TProgramOptionsDockForm : public QWidget, public Designtime::IDocument {
  Q_OBJECT
public:
  // The pages, by the index the tree's nodes carry.
  enum TPage {
    pgInterface = 0,
    pgBehaviour = 1,
    pgDesigner = 2,
    pgEditorGeneral = 3,
    pgEditorGutter = 4,
    pgUnused = 5, // no node leads here
    pgDebugger = 6,
  };
  static constexpr const char *kPanelName = "ProgramOptionsDockPanel";
  static constexpr const char *kHelpTopic = "ide-options.html";

  explicit TProgramOptionsDockForm(QWidget *parent = nullptr);
  ~TProgramOptionsDockForm() override;

  // The recent files limit changed or the history was cleared since the last save.
  bool RecentsHasChanged = false;
  // The browser list changed since the last save (or the last Program options command).
  bool BrowsersHasChanged = false;

  // The first show: loads the configuration, fills the predefined sizes and selects the first
  // node. Later calls do nothing.
  void FirstShow();
  // Copies the configuration into every control (the association buttons and the browser list
  // included); prepares the designer previews when the designer page is active.
  void LoadOptions();
  // Copies every control into the configuration, writes General.xml and announces OptionsSaved.
  void SaveOptions();
  // The controls differ from what they held when the options were last loaded or saved (what
  // acts at once, the browser removal and search, is no unsaved change). False before the first
  // show.
  bool HasUnsavedChanges();
  // At exit: unsaved changes are asked about as a modified document's are ("Yes" saves without
  // applying them to the closing windows, "No" drops them, "Cancel" keeps the program open); a
  // save that fails is shown and keeps the program open.
  bool CloseQuery();
  // SaveOptions, then the "Options saved" notice.
  void SaveOptionsFromMainForm();
  // Shows the page of the selected node, hides the notice and, on the designer page, prepares
  // the previews the first time.
  void SetOptionTab();
  // Program options command: shows the panel as a tab of the document area, clears
  // BrowsersHasChanged, selects the first page when none is, focuses the tree.
  void ShowPanel();

  // The page shown and the page and anchor of a tree node.
  int CurrentPage() const;
  void SelectNode(const QString &caption);
  static QString NodeHelpAnchor(const QTreeWidgetItem *node);
  // F1: the help topic at the selected node's anchor.
  void ShowSelectedNodeHelp();

  // The file association buttons follow whether .mvr files are associated now.
  void UpdateAssociationButtons();
  // Fills the predefined sizes with the size edits' value selected (inserted first when it is
  // none of the list's).
  void FillPredefinedSizes();
  // The browser commands (they act at once as the buttons do).
  void MoveBrowserUp();
  void MoveBrowserDown();
  void RemoveBrowser();
  void SearchBrowsers();
  void AddBrowser();
  void UpdateBrowserButtons();
  void ClearHistory();

  // Named controls for tests (nullptr for an unknown name).
  template <class T> T *Control(const char *name) const {
    return findChild<T *>(QString::fromLatin1(name));
  }
  QTreeWidget *Tree() const { return tree_; }
  Designtime::TSavedNotice *SavedNotice() const { return savedNotice_; }
  TDesignerOptionsPage *DesignerPage(bool dark) const { return dark ? darkDesigner_ : designer_; }

  // IDocument: the panel saves the program options; it has no file and closes with the program.
  QString DocumentCaption() const override;
  QString DocumentFilePath() const override { return {}; }
  bool DocumentIsModified() const override { return true; }
  bool SaveDocument() override;
  void SaveDocumentAs() override {}
  bool DocumentCloseQuery() override { return true; }
  void CloseDocument() override;

signals:
  // The configuration was written: the main window applies it.
  void OptionsSaved();

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildTree();
  // A page under its header; `fill`: the body takes the page's height (the themed pages).
  QWidget *AddScrollPage(const char *header, bool fill = false);
  void BuildInterfacePage();
  void BuildBehaviourPage();
  QTabWidget *AddThemedPage(const char *header);
  void BuildDesignerPage();
  void BuildEditorGeneralPage();
  void BuildEditorGutterPage();
  void BuildDebuggerPage();
  void UpdateHintDurationLabel();
  void FillCultures();
  void LoadBrowsers();
  // The listed browsers a save keeps (those whose file exists), in list order.
  QStringList ListedBrowsers() const;
  // Every setting of the map from the controls into `config`.
  void StoreControls(Shared::TProgramConfig &config) const;
  // What the controls hold, as the settings file would hold it.
  QByteArray ControlsSnapshot();
  // StoreControls into the configuration and General.xml written; throws Shared::EFileError.
  void WriteOptions();
  // The browser list of what counts as saved, changed by what acted at once.
  void RebaseSavedBrowsers(const std::function<void(QStringList &paths)> &change);

  QTreeWidget *tree_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  Designtime::TSavedNotice *savedNotice_ = nullptr;

  QComboBox *cultureBox_ = nullptr;
  QCheckBox *showHints_ = nullptr;
  QSlider *hintDuration_ = nullptr;
  QLabel *hintDurationLabel_ = nullptr;
  QRadioButton *lightTheme_ = nullptr;
  QRadioButton *darkTheme_ = nullptr;

  QCheckBox *startWithLastApp_ = nullptr;
  QCheckBox *startWithNewApp_ = nullptr;
  QCheckBox *checkForUpdates_ = nullptr;
  QCheckBox *showWelcomePage_ = nullptr;
  QSpinBox *appWidth_ = nullptr;
  QSpinBox *appHeight_ = nullptr;
  QComboBox *predefinedSizes_ = nullptr;
  QSpinBox *maxRecents_ = nullptr;
  QSpinBox *maxSearchs_ = nullptr;
  QSpinBox *maxReplaces_ = nullptr;
  QLabel *clearHistory_ = nullptr;
  QCheckBox *saveAppHistory_ = nullptr;
  QSlider *iconsCompression_ = nullptr;
  QSlider *splashCompression_ = nullptr;
  QPushButton *associate_ = nullptr;
  QPushButton *deassociate_ = nullptr;

  TDesignerOptionsPage *designer_ = nullptr;
  TDesignerOptionsPage *darkDesigner_ = nullptr;
  TEditorGeneralOptionsPage *editorGeneral_ = nullptr;
  TEditorGeneralOptionsPage *darkEditorGeneral_ = nullptr;
  TEditorGutterOptionsPage *editorGutter_ = nullptr;
  TEditorGutterOptionsPage *darkEditorGutter_ = nullptr;

  QSpinBox *serverPort_ = nullptr;
  QListWidget *browsers_ = nullptr;
  QPushButton *upButton_ = nullptr;
  QPushButton *downButton_ = nullptr;
  QPushButton *removeButton_ = nullptr;

  bool shown_ = false;
  bool loading_ = false;
  QByteArray savedControls_;
};

} // namespace Mavorin::Ide
