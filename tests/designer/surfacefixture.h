#pragma once
// A view for the design surface tests: the view forwards its announcements to the surface, the
// way the view designer's form passes the view document's signals on; helpers add controls by
// role and drive the surface's canvas with QTest in design coordinates.
#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "designer/surface/designsurface.h"
#include "project/viewdesigner.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace Mavorin::Test {

using namespace Mavorin::Designtime;

class TTestView : public TViewDesigner {
public:
  TTestView(int width = 400, int height = 600)
      : TViewDesigner(nullptr, QStringLiteral("main"), width, height, false, false) {}
  TDesignSurface *Surface = nullptr;
  int Changes = 0;
  int Structure = 0; // controls placed, leaving or reordered
  void OnControlChanged(TDesignControl &control, const TControlChange &) override {
    ++Changes;
    if (Surface)
      Surface->ControlChanged(control);
  }
  void OnControlAdded(TDesignControl &) override {
    ++Structure;
    if (Surface)
      Surface->ModelChanged();
  }
  void OnControlAboutToBeRemoved(TDesignControl &control) override {
    ++Structure;
    if (Surface)
      Surface->ControlAboutToBeRemoved(&control);
  }
  void OnControlsReordered(TDesignControl *) override {
    ++Structure;
    if (Surface)
      Surface->ModelChanged();
  }

  // A control of `role` named `name` at `rect` (relative to `parent`, or top level).
  TDesignControl *Add(int role, const QString &name, const QRect &rect,
                      TDesignControl *parent = nullptr) {
    auto control = TRoleFactory::Create(role, this, QRect(0, 0, FrameWidth, FrameHeight));
    control->SetName(name);
    control->SetBounds(rect.left(), rect.top(), rect.width(), rect.height());
    TDesignControl *placed = parent ? static_cast<TContainerControl *>(parent)->AddChild(
                                          std::move(control))
                                    : AddControl(std::move(control));
    placed->RenderHtml();
    return placed;
  }
};

// Settings that do not depend on the configuration: white view, grey designer area.
inline TSurfaceSettings PlainSettings(bool snap = false) {
  TSurfaceSettings s;
  s.ViewColor = Qt::white;
  s.DesignerColor = QColor(0xf0, 0xf0, 0xf0);
  s.GuidesColor = QColor(0x00, 0x78, 0xd7);
  s.GridColor = QColor(0xe3, 0xe3, 0xe3);
  s.GridStyle = TSurfaceSettings::TGridStyle::Line;
  s.GridVisible = true;
  s.SnapToGrid = snap;
  s.RowSize = 8;
  s.ColumnSize = 8;
  s.SinglePenColor = QColor(0x00, 0x78, 0xd7);
  s.SingleBrushColor = QColor(0x87, 0xce, 0xeb);
  s.MultiPenColor = QColor(0x00, 0x66, 0xcc);
  s.MultiBrushColor = QColor(0x00, 0x78, 0xd7);
  return s;
}

// The surface over a view, shown offscreen, with input helpers in design coordinates.
class TSurfaceHarness {
public:
  explicit TSurfaceHarness(TTestView &view, bool snap = false) : view_(view), surface(&view) {
    view.Surface = &surface;
    surface.SetSettings(PlainSettings(snap));
    surface.resize(900, 700);
    surface.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&surface, Mavorin::Test::kHangGuardMs));
  }
  ~TSurfaceHarness() { view_.Surface = nullptr; }

  QWidget *Canvas() { return surface.Canvas(); }
  QPoint At(const QPoint &design) { return surface.CanvasPoint(design); }

  void Click(const QPoint &p, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Canvas(), button, mods, At(p));
  }
  // Press at `from`, move in a few steps to `to`, release there (unless `release` is false).
  void Drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = Qt::NoModifier,
            bool release = true) {
    QTest::mousePress(Canvas(), Qt::LeftButton, mods, At(from));
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
      QTest::mouseMove(Canvas(), At(from + (to - from) * i / steps));
    if (release)
      QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, At(to));
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Canvas(), static_cast<Qt::Key>(key), mods);
  }

private:
  TTestView &view_;

public:
  TDesignSurface surface;
};

inline QRect RectOf(const TDesignControl *c) {
  return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

inline QStringList Names(const QList<TDesignControl *> &controls) {
  QStringList names;
  for (const TDesignControl *c : controls)
    names.append(c ? c->Name() : QStringLiteral("(none)"));
  return names;
}

} // namespace Mavorin::Test
