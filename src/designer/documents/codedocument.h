#pragma once
// A document of an app's document area that edits the text of one object in the code editor: the
// events editor of a control, view, dialog or the app, or the editor of one long text property.
// The app document opens them (ShowControlCode / ShowControlProp), keeps them in its lists and
// closes them when their object goes. The editors themselves live in the code documents room,
// which defines the two factories below.
#include "controls/controlowner.h"
#include "designer/services/controlsutils.h"

#include <QString>
#include <QWidget>

namespace Mavorin::Designtime {

class TAppModule;
class TAppViewDesignerModule;
class TPropertyHost;

class TAppCodeDocument : public QWidget {
  Q_OBJECT
public:
  TAppCodeDocument(TAppModule &app, TPropertyHost *control, const QString &propName);

  // The edited object: a control, a view document or the app document.
  TPropertyHost *Control() const { return control_; }
  // The edited property; empty for an events editor.
  QString PropName() const { return propName_; }
  TAppModule *AppModuleRef() const { return app_; }
  // The app's current view when the document was opened.
  TAppViewDesignerModule *AppViewRef = nullptr;
  // The caption names the app before the object (a property editor whose control was renamed).
  bool CaptionNamesApp = false;

  // The caption of its tab.
  virtual QString Caption() const = 0;
  // Brought to the front again: shows the current text and focuses the editor.
  virtual void BringToFront() = 0;
  // Its tab was entered: the app becomes the current one, out of the design view (the app
  // document, which listens to documentEntered, sees to it).
  virtual void Entered();

signals:
  void documentEntered();
  // The tab was closed: the app document takes it out of its lists.
  void documentClosed(Mavorin::Designtime::TAppCodeDocument *document);

protected:
  // Closing the tab takes the document out of the app's lists (documentClosed); it is freed later.
  void closeEvent(QCloseEvent *event) override;

private:
  TAppModule *app_;
  TPropertyHost *control_;
  QString propName_;
};

// Made by the code documents room.
TAppCodeDocument *CreateControlEventsDocument(TAppModule &app, TPropertyHost *control);
TAppCodeDocument *CreateControlPropsDocument(TAppModule &app, TPropertyHost *control,
                                             const QString &propName, TEditorKind kind);

} // namespace Mavorin::Designtime
