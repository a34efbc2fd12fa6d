#pragma once
// Helpers for the tests of the view designer: open a view's designer and place controls on it
// the way a view file would.
#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "support/testsupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace Mavorin::Test {

// The designer of a view of `app`, made current and shown.
inline Designtime::TViewDesignerForm *OpenDesigner(Designtime::TAppModule *app,
                                                   const QString &viewName) {
  app->SetCurrentView(viewName, true);
  Designtime::TAppViewDesignerModule *view = app->GetViewByName(viewName);
  view->DockPanel()->EnsureSurface();
  auto *form = qobject_cast<Designtime::TViewDesignerForm *>(view->DesignerForm());
  EXPECT_TRUE(form);
  EXPECT_TRUE(form && QTest::qWaitForWindowExposed(form->Surface()->Canvas(), Mavorin::Test::kHangGuardMs));
  return form;
}

// A control of `role` named `name` at `rect` (relative to `parent`, or on the view), rendered.
inline Designtime::TDesignControl *AddControl(Designtime::TViewDesignerForm *form, int role,
                                              const QString &name, const QRect &rect,
                                              Designtime::TDesignControl *parent = nullptr) {
  Designtime::TAppViewDesignerModule &view = form->View();
  auto control = Designtime::TRoleFactory::Create(role, &view,
                                                  QRect(0, 0, view.FrameWidth, view.FrameHeight));
  control->SetName(name);
  control->SetBounds(rect.left(), rect.top(), rect.width(), rect.height());
  Designtime::TDesignControl *placed =
      parent ? static_cast<Designtime::TContainerControl *>(parent)->AddChild(std::move(control))
             : view.AddControl(std::move(control));
  placed->RenderHtml();
  return placed;
}

} // namespace Mavorin::Test
