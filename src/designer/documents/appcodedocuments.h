#pragma once
// The code documents of an app document: its open events editors and long-property editors, in
// opening order, as tabs of the app's document area. The app document owns one; a document goes
// with its tab, its object, the view it belongs to or the app.
#include "designer/documents/codedocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace Mavorin::Designtime {

class TAppDockHost;
class TAppModule;
class TAppViewDesignerModule;
class TDesignControl;

class TAppCodeDocuments : public QObject {
  Q_OBJECT
public:
  // `dockHost` gives the app's dock host (nullptr once the main window freed it).
  TAppCodeDocuments(TAppModule &app, std::function<TAppDockHost *()> dockHost);

  // Opens the events editor of a control, a view document or the app (nothing for nullptr), or
  // brings the open one to the front. `view`: the app's current view, which the document keeps.
  void ShowEvents(TPropertyHost *control, TAppViewDesignerModule *view);
  // Opens the editor of one long text property of an object, or brings the open one (same
  // object, same property name) to the front.
  void ShowProperty(TPropertyHost *control, const QString &propName, TEditorKind kind,
                    TAppViewDesignerModule *view);
  // The open events editors / property editors, in opening order.
  QList<TAppCodeDocument *> Events() const;
  QList<TAppCodeDocument *> Properties() const;

  // A document's tab was closed: it leaves the lists and is freed later.
  void Closed(TAppCodeDocument *document);
  // Closes and frees the documents `which` picks.
  void Close(const std::function<bool(const TAppCodeDocument &)> &which);
  void CloseAll();
  // The documents of a view that goes: its own, those of its controls and those opened while it
  // was current.
  void CloseOfView(TAppViewDesignerModule *view);
  // The documents of a control that goes and of everything nested in it.
  void CloseOfControl(TDesignControl *control);
  // The tabs show the documents' captions again (a name they show changed).
  void UpdateCaptions();
  // An object announced a change. After a control is renamed the first of its property editors
  // names the app in its caption too. (The documents follow their texts themselves, TBoundText.)
  void ObjectChanged(TPropertyHost *object, const TControlChange &change);

signals:
  // A document's tab was entered.
  void documentEntered();

private:
  void Adopt(TAppCodeDocument *document);
  void Dock(TAppCodeDocument *document);

  TAppModule &app_;
  std::function<TAppDockHost *()> dockHost_;
  QList<QPointer<TAppCodeDocument>> events_;
  QList<QPointer<TAppCodeDocument>> properties_;
};

} // namespace Mavorin::Designtime
