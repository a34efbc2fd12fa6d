#pragma once
// The options panel of one app: a tree of option pages on the left and one page at a time on the
// right, bound to the app's general settings and its output-target option records. It lives in
// the app's "AppOptionsDockPanel" and is a document of its own while it shows, so File > Save
// saves the app together with the panel's edits.
#include "designer/documents/document.h"
#include "designer/services/controlsutils.h"
#include "designer/services/pendingedits.h"
#include "designer/services/savednotice.h"
#include "project/appdata.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QsciScintilla;
class QPushButton;
class QSpinBox;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {

class TAppModule;

class TAppOptionsDockForm : public QWidget, public IDocument {
  Q_OBJECT
public:
  explicit TAppOptionsDockForm(TAppModule &app, QWidget *parent = nullptr);
  ~TAppOptionsDockForm() override;

  // The panel of `app` inside its options dock panel, made on first use (nullptr without a dock
  // host).
  static TAppOptionsDockForm *Of(TAppModule *app);
  // Shows the app's options panel at its current page (the first page the first time).
  static void ShowAppOptions(TAppModule *app);

  TAppModule *AppModuleRef() const { return app_; }
  // The check marks of the plug-in list changed since the last save.
  bool ModifiedAppPlugins = false;

  // Copies the app's values into every control; the panel then holds no edits.
  void LoadOptions();
  // The app's values changed: each control whose value the app no longer holds as the control
  // last took or wrote it takes the new value, and an edit of the panel on it gives way to that
  // later one. Nothing is written. Runs on every announced edit or update of the app and when the
  // panel shows again.
  void FollowApp();
  // Writes back the controls changed since the last load (each change announced by the app).
  void SaveOptions();
  // SaveOptions, then the "Options saved" notice.
  void SaveOptionsFromMainForm();
  // SaveOptions, and the app's tool palette made again when its plug-ins changed.
  void StoreEdits();
  // The panel came into view: the first time it fills the theme lists and loads; afterwards it
  // loads again unless it holds edits.
  void PanelShown();
  // True while a control was changed since the last load or save.
  bool HasEdits() const;

  // The page shown (the tree's selection) and the help anchor of a page.
  int CurrentPage() const;
  void SetCurrentPage(int page);
  static QString PageHelpAnchor(int page);
  void ShowCurrentPageHelp();

  // Named controls for tests and the accelerators (nullptr for an unknown name).
  template <class T> T *Control(const char *name) const {
    return findChild<T *>(QString::fromLatin1(name));
  }
  TSavedNotice *SavedNotice() const { return savedNotice_; }
  // Appends an argument macro to the build program edit of `tag` (0 before, 1 after); `item` is
  // the menu item's tag (0 app path, 1 output folder, 2 and 3 the same quoted).
  void AppendBuildArgument(int tag, int item);
  // Copies the Android (or Electron Windows) signing edits of one group into the other.
  void CopySigning(const char *fromGroup, const char *toGroup, bool electron);
  // Picks a screen preset by its line in the presets list (0 "Custom size").
  void SelectScreenPreset(int line);

  // IDocument: the app's document, whose save also writes the panel's edits.
  QString DocumentCaption() const override;
  QString DocumentFilePath() const override;
  bool DocumentIsModified() const override { return true; }
  bool SaveDocument() override;
  void SaveDocumentAs() override;
  bool DocumentCloseQuery() override;
  void CloseDocument() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  using TValue = std::function<QVariant()>;
  using TShow = std::function<void(const QVariant &)>;
  struct TBinding {
    // The app's value the control stands for, as the app holds it now.
    TValue Value;
    // Fills the control with such a value.
    TShow Show;
    std::function<void()> Save;
    bool Changed = false;
    // The option group of the page the control sits on (its node in the page tree).
    QString Group;
    // The app's value when the control last took it or wrote it.
    QVariant Taken;
  };
  // Binds a control: `value` reads what it stands for, `show` fills it with that, `save` writes
  // it back; its edits mark the binding.
  void Bind(QWidget *control, TValue value, TShow show, std::function<void()> save);
  // Sets an app property through the property table; app data through EditAppData.
  void SetAppProp(const char *name, const QVariant &value);
  // Writes app data; the app announces the edit as one of the option group being saved.
  void EditOptions(const std::function<void()> &edit);

  // The bound controls the pages are built from (appoptionsfields.cpp).
  //
  // A label with the control as its buddy, the label's text also the control's accessible name.
  static QLabel *Buddy(const char *caption, QWidget *control);
  template <class T> using TField = std::function<T &(TAppData &)>;
  // The value of a field of the app data.
  template <class T> TValue ValueOf(TField<T> field) {
    return [this, field] { return QVariant::fromValue(field(*app_)); };
  }
  // How a path edit is browsed.
  enum class TBrowse { None, Picture, KeyStore, Certificate, Folder };
  // Controls bound to a field of the app data (written back through EditAppData).
  QCheckBox *AddCheck(QLayout *into, QWidget *parent, const char *name, const char *caption,
                      TField<bool> field, bool negated = false);
  QLineEdit *AddText(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                     TField<QString> field, TBrowse browse = TBrowse::None);
  QSpinBox *AddSpin(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                    TField<qint32> field, int minimum = -2147483647, int maximum = 2147483647);
  // A code editor highlighted as `kind`; `prop` names the app property it edits, else it edits
  // app data.
  QsciScintilla *AddCode(QLayout *into, QWidget *parent, const char *name, const char *caption,
                         TEditorKind kind, TField<QString> field, const char *prop = nullptr);
  // A list whose stored value is its line text: absent values select no line (or the first
  // when `firstWhenAbsent`); no line saves the empty text.
  QComboBox *AddChoice(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                       const QStringList &lines, TField<QString> field,
                       bool firstWhenAbsent = false);
  // A list whose stored value is a line position plus `offset`; a value with no line keeps the
  // stored value at save.
  QComboBox *AddCoded(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                      const QStringList &lines, TField<qint32> field, int offset = 0);
  QComboBox *AddCoded(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                      const QStringList &lines, std::function<int(TAppData &)> get,
                      std::function<void(TAppData &, int)> set);
  struct TRadio {
    const char *Name;
    const char *Caption;
  };
  // Two radio buttons in a group: `get` answers 0 (first), 1 (second) or -1 (neither checked);
  // `set` is told whether the first is checked.
  void AddRadioPair(QLayout *into, QWidget *parent, const char *group, TRadio first, TRadio second,
                    std::function<int()> get, std::function<void(bool first)> set);
  // A code editor in its own group.
  QWidget *AddCodeGroup(QLayout *into, QWidget *parent, const char *group, const char *name,
                        const char *caption, TEditorKind kind, TField<QString> field);
  QComboBox *AddCombo(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                      const QStringList &lines);
  QPushButton *AddColor(QFormLayout *form, QWidget *parent, const char *name, const char *caption,
                        TField<QString> field);

  // The frame (appoptionsform.cpp) builds the pages, each in its own file: appoptionsinterface,
  // appoptionsinformation, appoptionsplugins, appoptionssidebar, appoptionsmetatags (with the
  // custom style), appoptionsbuild, appoptionsweb (WebApp and Web Extension) and
  // appoptionscordova (the Apache Cordova pages).
  void BuildPages();
  void BuildCordovaGeneralPage(QTreeWidgetItem *parent);
  void BuildCordovaConfigurationPage(QTreeWidgetItem *parent);
  void BuildCordovaScriptPages(QTreeWidgetItem *parent);
  void BuildCordovaToolsPathsPage(QTreeWidgetItem *parent);
  void BuildCordovaSplashPage(QTreeWidgetItem *parent);
  void BuildCordovaAndroidPage(QTreeWidgetItem *parent);
  void BuildCordovaIOSPage(QTreeWidgetItem *parent);
  void BuildCordovaElectronPage(QTreeWidgetItem *parent);
  void BuildCordovaWindowsPage(QTreeWidgetItem *parent);
  void BuildCordovaPhonegapPage(QTreeWidgetItem *parent);
  // A page with its tree node (under `parentNode` when given; none when `node` is null) and its
  // header; returns the page's body.
  // A page whose body is a tab widget of sub-pages.
  QTabWidget *AddTabsPage(const char *node, const char *header, QTreeWidgetItem *parentNode);
  QWidget *AddPage(const char *node, const char *header, QTreeWidgetItem *parentNode = nullptr);
  void BuildInterfacePage();
  void BuildInformationPage();
  void BuildPluginsPage();
  void BuildSidebarPage();
  void BuildMetatagsPage();
  void BuildStylePage();
  void BuildBuildProgramsPage();
  void BuildWebAppPage();
  void BuildWebExtensionPage();

  void UpdateIconPreview();
  // Asks for a PNG picture: its path relative to the project folder, empty when cancelled.
  QString PickPicture();
  void ShowPluginDetails();
  void FillThemes();
  QString ProjectFolder() const;

  QPointer<TAppModule> app_;
  QTreeWidget *tree_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  TSavedNotice *savedNotice_ = nullptr;
  std::vector<TBinding> bindings_;
  // The option group of the page being built, and of the binding being saved.
  QString buildingGroup_;
  QString savingGroup_;
  bool loading_ = false;
  bool saving_ = false;
  bool loaded_ = false;
  // The edits the panel holds are stored before a command saves, closes, compiles or runs the
  // app, and before the app asks whether to save as it closes.
  TPendingEdits pending_{this, [this] { return app_ && HasEdits(); },
                         [this] {
                           StoreEdits();
                           return true;
                         },
                         TPendingEdits::TKind::HeldUntilSaved};
};

} // namespace Mavorin::Designtime
