#pragma once
// The app files panel: the app's own scripts, styles, images, other files and folders that the
// compiler copies into the output, each with the path the app reaches it by, and the commands
// that add, edit, order, open and remove them. Every edit goes through the app document's
// EditAppData.
#include "designer/itemeditors/positioneddialog.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QLineEdit;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {

class TAppModule;
class TCommandActions;

// The tabs of the panel, in their order.
enum class TAppFilesTab { Scripts, Styles, Images, Others, Folders };

// Asks for a script's or style's path or address, its query and its flags. OK is enabled while
// the path is app-relative, an address or an existing file (a relative path read against
// BaseDir).
class TAppFilePickerForm : public TPositionedDialog {
  Q_OBJECT
public:
  TAppFilePickerForm(bool isJavaScript, const QString &baseDir, QWidget *parent = nullptr);
  bool IsJavaScript() const { return isJavaScript_; }

  QLineEdit *FilePathEdit = nullptr;
  QLineEdit *FileQueryEdit = nullptr;
  QCheckBox *ContentScriptCheckBox = nullptr;
  QCheckBox *BackgroundScriptCheckBox = nullptr;
  // The browse button's open dialog.
  QString DialogTitle, DialogFilter;

private:
  void UpdateOk();
  void Browse();
  bool isJavaScript_;
  QString baseDir_;
};

class TAppFilesDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppFilesDockForm(TAppModule &app, QWidget *parent = nullptr);

  static TAppFilesDockForm *ShowFor(TAppModule &app);
  static TAppFilesDockForm *Of(const TAppModule &app);

  // The app path of a path on a tab: app-relative paths and addresses (scripts and styles
  // only) stay as they are, else "app/<folder>/<file name>".
  static QString AppPathOf(TAppFilesTab tab, const QString &path);

  QPointer<TAppModule> AppModuleRef;
  QTabBar *FilesTabs = nullptr;
  QTreeWidget *FilesListView = nullptr;
  QAction *AddFileAction = nullptr;
  // The same command as the list's pop-up menu shows it.
  QAction *AddFileMenuAction = nullptr;
  QAction *EditFilePropsAction = nullptr;
  QAction *EditFileAction = nullptr;
  QAction *CopyAppPathAction = nullptr;
  QAction *OpenFileAction = nullptr;
  QAction *ExploreFolderAction = nullptr;
  QAction *MoveUpAction = nullptr;
  QAction *MoveDownAction = nullptr;
  QAction *DeleteAction = nullptr;

  TAppFilesTab Tab() const;
  void SetTab(TAppFilesTab tab);
  void RefreshFilesList();
  void AddFile();
  void EditFileProps();
  void EditFileContents();
  void CopyAppPath();
  void OpenSelected();
  void ExploreSelected();
  void MoveSelected(int direction);
  void DeleteSelected();
  // Adds a script or style as the picker's OK does; false (with a warning) for a duplicate.
  bool AddPicked(const QString &path, const QString &query, bool isContent, bool isBackground);

protected:
  void showEvent(QShowEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;

private:
  QString ProjectDir() const;
  QString Relative(const QString &path) const;
  QString Expanded(const QString &path) const;
  // The stored form of a script's or style's caption: as typed when app-relative or an
  // address, else relative to the project folder.
  QString StoredPath(const QString &caption) const;
  bool HasAppPath(const QString &appPath, const QTreeWidgetItem *except = nullptr) const;
  QTreeWidgetItem *AddRow(const QString &caption, const QString &appPath, const QString &query,
                          bool isContent, bool isBackground);
  QTreeWidgetItem *SingleSelected() const;
  void RebuildFileDefinitions();
  void AddPaths(const QStringList &paths);
  void UpdateActions();
  void FitColumns();
  void Edit(const std::function<bool()> &edit);

  TCommandActions *commands_ = nullptr;
};

} // namespace Mavorin::Designtime
