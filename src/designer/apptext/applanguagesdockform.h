#pragma once
// The app's languages panel: the app's translation languages (code and name) and, for the one
// chosen, the translated texts of the controls of every view, dialog and frame ("Interface"),
// of the string resources ("Resources") and of the sidebar ("Sidebar"). Every edit goes
// straight into the app: the controls' texts through the controls, the rest as app data; the
// language's generated-code cache file is deleted with each edit. The translation editor holds
// the control whose text it shows (TBoundText), whatever it is called meanwhile.
#include "designer/apptext/applanguagedialog.h"
#include "designer/documents/boundtext.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QsciScintilla;
class QTabWidget;
class QToolButton;

namespace Mavorin::Designtime {

class TCommandActions;

class TAppModule;
class TDesignControl;

class TAppLanguagesDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppLanguagesDockForm(TAppModule &app, QWidget *parent = nullptr);

  // Fills the panel again from the app, the languages list included (each time the panel is
  // entered). Filling is no edit.
  void RefreshAppLanguageData();
  QString CurrentLanguage() const { return currentLanguage_; }

  // The language commands; the dialog is asked through `AskLanguage` (tests replace it): it
  // gets the caption and the code and name to show and returns false on Cancel.
  void NewLanguage();
  void EditLanguage();
  void RemoveLanguage();
  std::function<bool(const QString &caption, QString &code, QString &name)> AskLanguage;

  QComboBox *LanguagesComboBox = nullptr;
  QAction *NewLanguageAction = nullptr;
  QAction *EditLanguageAction = nullptr;
  QAction *RemoveLanguageAction = nullptr;
  QTabWidget *PageControl = nullptr;
  QListWidget *ViewsListBox = nullptr;
  QListWidget *DialogsListBox = nullptr;
  QListWidget *FramesListBox = nullptr;
  QListWidget *ControlsListBox = nullptr;
  QListWidget *PropertiesListBox = nullptr;
  QLabel *OriginalLabel = nullptr;
  QLabel *TranslationLabel = nullptr;
  QsciScintilla *OriginalEditor = nullptr;
  QsciScintilla *TranslationEditor = nullptr;
  QListWidget *ResourcesListBox = nullptr;
  QsciScintilla *ResOriginalEditor = nullptr;
  QsciScintilla *ResTranslationEditor = nullptr;
  QLineEdit *ViewsFilterEdit = nullptr;
  QLineEdit *DialogsFilterEdit = nullptr;
  QLineEdit *FramesFilterEdit = nullptr;
  QLineEdit *ControlsFilterEdit = nullptr;
  QLineEdit *ControlPropsFilterEdit = nullptr;
  QLineEdit *FilterEdit = nullptr; // resources
  QLineEdit *SidebarOriginalHeaderEdit = nullptr;
  QLineEdit *SidebarOriginalImageUrlEdit = nullptr;
  QLineEdit *SidebarOriginalItemsEdit = nullptr;
  QLineEdit *SidebarTranslationHeaderEdit = nullptr;
  QLineEdit *SidebarTranslationImageUrlEdit = nullptr;
  QLineEdit *SidebarTranslationItemsEdit = nullptr;

  // Selects a view, dialog or frame by name and fills its controls (tests and clicks).
  void SelectDocument(const QString &name);
  void SelectControl(int row);
  void SelectProperty(int row);
  void SelectResource(int row);
  void SaveSidebarTranslation();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // A filter edit over a list: its hint, a clear button while it holds text, Escape empties it.
  QLineEdit *MakeFilter(const char *hint, const char *objectName, QWidget *parent);
  QWidget *BuildInterfacePage();
  QWidget *BuildResourcesPage();
  QWidget *BuildSidebarPage();
  QsciScintilla *MakeEditor(QWidget *parent, bool readOnly, const QString &name);
  void FillLanguagesComboBox();
  void RefreshData();
  void ClearLanguageData();
  void RefreshInterfaceData();
  void RefreshResourcesData();
  void RefreshSidebarData();
  void RefreshTranslationLabels();
  void UpdateActions();
  TCommandActions *commands_ = nullptr;
  QString SelectedDocument() const;
  TDesignControl *SelectedControl() const;
  void TranslationChanged();
  // The shown control's translation (or the original it reads as) was given elsewhere, or its
  // original text: the editors show it.
  void TakeStoredTranslation();
  void TakeOriginal();
  // The shown control was removed (the label says so and the editor takes no keys) or is back.
  void ShownControlGone();
  void ShownControlBack();
  void ResTranslationChanged();
  void EditSidebarItems(bool translation);
  bool AskCodeAndName(const QString &caption, QString &code, QString &name);

  // Empties the interface (resources) editors and forgets the row they showed.
  void ClearInterfaceEditors();
  void ClearResourceEditors();

  QPointer<TAppModule> app_;
  QString currentLanguage_;
  // The translation the editors show, of the control they show whatever it is called by then
  // and whatever row is current: an edit is stored there. Unbound while they show nothing.
  TBoundText translation_;
  QString shownControlName_;
  QString shownResource_;
  // Filling the panel is no edit: the change handlers ignore text set while this is set.
  int filling_ = 0;
};

} // namespace Mavorin::Designtime
