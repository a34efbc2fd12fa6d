#pragma once
// The document of one view, dialog or frame of an open app: the project layer's view data, its
// tab in the app's document area, and the design surface inside that tab. The surface widget is
// created the first time the tab is shown, so opening a large app builds no widgets for views
// nobody looks at. The document also publishes the view's own properties and events for the
// inspectors and the events editor.
#include "controls/controlnames.h"
#include "controls/inspectors.h"
#include "controls/properties.h"
#include "project/viewdesigner.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Mavorin::Designtime {

class TAppModule;
class TAppViewDesignerModule;

// The widget that paints and edits a view. The IDE's design surface plugs in here.
QWidget *CreateDesignSurfaceWidget(TAppViewDesignerModule &view, QWidget *parent);

// The tab page of a view document; it creates the surface on its first show.
class TViewDesignerPanel : public QWidget {
  Q_OBJECT
public:
  explicit TViewDesignerPanel(TAppViewDesignerModule &view);
  QWidget *Surface() const { return surface_; }
  TAppViewDesignerModule &View() const { return view_; }
  void EnsureSurface();

protected:
  void showEvent(QShowEvent *event) override;

private:
  TAppViewDesignerModule &view_;
  QPointer<QWidget> surface_;
};

class TAppViewDesignerModule : public QObject, public TViewDesigner, public TPropertyHost {
  Q_OBJECT
  MAVORIN_PROPERTIES
public:
  TAppViewDesignerModule(TAppData *app, const QString &name, int width, int height, bool isFrame,
                         bool isDialog);
  ~TAppViewDesignerModule() override;

  // The owning app document (nullptr while the view belongs to no document).
  TAppModule *AppModule() const;

  // The tab page; always there, in the app's document area only while docked.
  TViewDesignerPanel *DockPanel() const { return panel_; }
  // The design surface; nullptr until the tab was first shown.
  QWidget *DesignerForm() const { return panel_ ? panel_->Surface() : nullptr; }
  // "<app name> <view name> Designer" (or "<view name> Designer" without an app).
  QString Caption() const;

  // The control with exactly this name anywhere on the view (containers searched depth first).
  TDesignControl *GetControlByName(const QString &name) const;
  // Every control name, depth first, a container before its children.
  QStringList GetControlsNames() const;

  void SetFrameWidth(int value);
  void SetFrameHeight(int value);
  // Renames the view: an identifier no other designer of the app has (exact comparison);
  // EPropertyError otherwise.
  void SetViewName(const QString &name);
  QString ViewName() const { return Name; }

  // The view in the inspectors: "Designtime" with the kind's properties; the view's own style
  // groups (none for a frame).
  void FillPropsInspectors(TInspectorDescription &inspector) const;
  void FillStyleInspectors(TStyleInspectorDescription &styles);

  // The tab became the active document / was closed (the view stays in the app).
  void DockPanelEnter();
  void DockPanelClose();
  bool SurfaceActivated() const { return surfaceActivated_; }

  // IControlOwner
  void ControlChanged(TDesignControl &control, const TControlChange &change) override;

  // The deleted controls, newest first (for Undo).
  TControlsUndoList &ControlsUndoList() { return undo_; }

signals:
  // Every edit of a control of this view, once (see IControlOwner::ControlChanged).
  void controlChanged(TDesignControl *control, const Mavorin::Designtime::TControlChange &change);
  // The view's size changed.
  void modelChanged();

private:
  QPointer<TViewDesignerPanel> panel_;
  bool surfaceActivated_ = false;
  TControlsUndoList undo_;
};

} // namespace Mavorin::Designtime
