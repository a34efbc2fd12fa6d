#pragma once
// The document of one view, dialog or frame of an open app: the project layer's view data, its
// tab in the app's document area, the design surface inside that tab, and the announcements of
// every edit that the surface, the panels and the inspectors listen to. The surface widget is
// created the first time the tab is shown, so opening a large app builds no widgets for views
// nobody looks at. The document also publishes the view's own properties and events for the
// inspectors and the events editor.
#include "controls/controlnames.h"
#include "controls/inspectors.h"
#include "controls/properties.h"
#include "project/viewdesigner.h"

#include <QList>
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

// Every edit of the view is announced once by one of the signals below, and one slot of the
// document derives from the announcements what the edit made stale: the view and its app are
// marked modified, and the compiler cache files of this view that the edit concerns are deleted
// (a control's files with everything nested in it and the view's three files; the view's three
// for a structural edit or a view property; a rename also the old name's files; a frame's size
// every file of the frame). An edit to the value there is announces nothing and marks nothing.
class TAppViewDesignerModule : public QObject, public TViewDesigner, public TPropertyHost {
  Q_OBJECT
  MAVORIN_PROPERTIES
public:
  TAppViewDesignerModule(TAppData *app, const QString &name, int width, int height, bool isFrame,
                         bool isDialog);
  ~TAppViewDesignerModule() override;

  // The owning app document (nullptr while the view belongs to no document).
  TAppModule *AppModule() const { return appModule_; }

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

  // The view's size (announced as the property FrameWidth / FrameHeight).
  void SetFrameWidth(int value);
  void SetFrameHeight(int value);
  // Renames the view: an identifier no other designer of the app has (exact comparison);
  // EPropertyError otherwise.
  void SetViewName(const QString &name);
  QString ViewName() const { return Name; }

  // True while the control, or a container holding it, is announced as leaving the view
  // (controlAboutToBeRemoved runs): it is still on the view, yet no list shows it any more.
  bool IsLeaving(const TDesignControl *control) const;

  // The designer's selection changed (its surface tells); the controls tree follows it.
  void AnnounceSelection(const QList<TDesignControl *> &selection);

  // The view in the inspectors: "Designtime" with the kind's properties; the view's own style
  // groups (none for a frame).
  void FillPropsInspectors(TInspectorDescription &inspector) const;
  void FillStyleInspectors(TStyleInspectorDescription &styles);

  // The tab became the active document / was closed (the view stays in the app).
  void DockPanelEnter();
  void DockPanelClose();

  // The deleted controls, newest first (for Undo).
  TControlsUndoList &ControlsUndoList() { return undo_; }

  // Places several controls as one edit (a paste): while a batch lives, the controls placed on
  // the view or in its containers are collected instead of announced one by one, and when the
  // last batch ends one controlsAdded names them all, in the order they were placed. The marks,
  // the cache deletions, the surface and the trees then follow once.
  class TAddBatch {
  public:
    explicit TAddBatch(TAppViewDesignerModule &view) : view_(view) { ++view_.batching_; }
    ~TAddBatch() { view_.EndAddBatch(); }
    TAddBatch(const TAddBatch &) = delete;
    TAddBatch &operator=(const TAddBatch &) = delete;

  private:
    TAppViewDesignerModule &view_;
  };

signals:
  // A control of the view changed: a property, its geometry or a translation (see
  // IControlOwner::ControlChanged).
  void controlChanged(Mavorin::Designtime::TDesignControl *control,
                      const Mavorin::Designtime::TControlChange &change);
  // A control was placed on the view or in one of its containers.
  void controlAdded(Mavorin::Designtime::TDesignControl *control);
  // Several controls were placed as one edit (TAddBatch); controlAdded is not sent for them.
  void controlsAdded(const QList<Mavorin::Designtime::TDesignControl *> &controls);
  // A control, with everything nested in it, is about to leave the view (also when the view
  // document goes).
  void controlAboutToBeRemoved(Mavorin::Designtime::TDesignControl *control);
  // The z-order of the children of `parent` changed (nullptr: the view's own controls).
  void controlsReordered(Mavorin::Designtime::TDesignControl *parent);
  // A property of the view itself changed: its name (a rename), size, classes, animations,
  // styles or events.
  void viewChanged(const Mavorin::Designtime::TControlChange &change);
  // IsModified changed.
  void modifiedChanged(bool modified);
  // The designer's selection (in selection order).
  void selectionChanged(const QList<Mavorin::Designtime::TDesignControl *> &selection);
  // The view's tab was entered / closed.
  void panelEntered();
  void panelClosed();

protected:
  // SetPropValue/SetPropText: one announcement naming the property.
  void ApplyPropertyChange(const TPropertyInfo &info, const std::function<void()> &apply) override;
  void OnControlChanged(TDesignControl &control, const TControlChange &change) override;
  void OnControlAdded(TDesignControl &control) override;
  void OnControlAboutToBeRemoved(TDesignControl &control) override;
  void OnControlsReordered(TDesignControl *parent) override;
  void OnModifiedChanged() override;

private:
  friend class TAppModule;
  // Announces a change of the view's own properties, unless a wider edit announces itself.
  void AnnounceViewChange(const TControlChange &change);
  // The marks and cache deletions of one edit: of `control` (a control's own edit, or the
  // control placed or leaving), or of the view itself (`control` nullptr; `change` nullptr for a
  // new z-order).
  void MarkEdited(TDesignControl *control, const TControlChange *change);
  // The marks and cache deletions of controls placed as one edit.
  void MarkAdded(const QList<TDesignControl *> &controls);
  void EndAddBatch();
  // Announces that `control` leaves, marking it leaving while the announcement runs.
  void AnnounceLeaving(TDesignControl &control);

  TAppModule *appModule_ = nullptr;
  QPointer<TViewDesignerPanel> panel_;
  bool surfaceActivated_ = false;
  bool destroying_ = false;
  int quiet_ = 0;
  int batching_ = 0;
  QList<TDesignControl *> batched_;
  // The controls whose leaving is being announced (a removal inside an announcement adds one).
  QList<const TDesignControl *> leaving_;
  TControlsUndoList undo_;
};

} // namespace Mavorin::Designtime
