#pragma once
// The dock host of one open app: a main window nested in the app's document tab. Its seven tool
// panels (Tools, Views, Dialogs, Controls, Frames, Properties, Style) are dock widgets that can be
// moved and floated but not closed; its document area is a tab widget that holds the view
// designers, the editors of the app and the seven document panels (Debugger, search, languages,
// resources, functions, files, options), which stay out of it until their command shows them.
// The arrangement is remembered for all apps in AppLayout.xml.
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QDockWidget;
class QTabWidget;

namespace Mavorin::Designtime {

class TAppModule;

class TAppMainDockForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TAppMainDockForm(QWidget *parent = nullptr);
  ~TAppMainDockForm() override;

  TAppModule *AppModuleRef = nullptr;

  // The document area.
  QTabWidget *AppDockSite() const { return site_; }

  // Tool panels by object name ("AppToolsDockPanel" ...), in the order of ToolPanelNames().
  QDockWidget *ToolPanel(const QString &name) const;
  static const QStringList &ToolPanelNames();
  // Document panels by object name ("AppDebuggerDockPanel" ...); each is an empty page with a
  // vertical layout that the panel's form fills.
  QWidget *DocumentPanel(const QString &name) const;
  static const QStringList &DocumentPanelNames();
  // Shows a document panel as a tab of the document area (adding it when it is not there).
  void ShowDocumentPanel(const QString &name);
  void CloseDocumentPanel(const QString &name);
  bool IsDocumentPanelShowing(const QString &name) const;
  // Sets a document panel's tab caption (also while it is hidden).
  void SetDocumentPanelCaption(const QString &name, const QString &caption);
  QString DocumentPanelCaption(const QString &name) const;

  // Docks a page as a tab of the document area / shows it when it is there already.
  void DockAsTabbedDoc(QWidget *page, const QString &caption);
  bool IsDocked(const QWidget *page) const;

  // The built-in arrangement: Tools left, the document area, then the columns Properties over
  // Style, Views over Dialogs, Controls over Frames.
  void ApplyDesignLayout();
  // Reads AppLayout.xml over the current arrangement; false (and nothing changed) when the file
  // is missing or not a valid layout.
  bool LoadLayout();
  // Closes the document panels and writes AppLayout.xml.
  void SaveLayout();

  static QString LayoutFilePath();
  // The file's bytes for a state / the state in a file's bytes (empty when not valid).
  static QByteArray LayoutFileBytes(const QByteArray &state);
  static QByteArray StateOfLayoutFile(const QByteArray &bytes);

private:
  void CurrentTabChanged(int index);
  void TabCloseRequested(int index);

  QTabWidget *site_;
  QMap<QString, QDockWidget *> tools_;
  QMap<QString, QWidget *> documents_;
  QMap<QString, QString> documentCaptions_;
};

} // namespace Mavorin::Designtime
