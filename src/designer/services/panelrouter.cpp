/*
 * Runs a panel's enter hook when the application's focus moves into that panel. Registered panels
 * and their hooks are kept in a list. Each focus change finds the innermost registered panel that
 * holds the new focus widget. The hook runs only when that panel differs from the one entered
 * last.
 */
#include "designer/services/panelrouter.h"

#include "designer/services/ideservices.h"

#include <QApplication>
#include <QTabWidget>
#include <QWidget>

namespace Mavorin::Designtime {

TPanelRouter &TPanelRouter::Instance() {
  // Parented to the application object, so qApp must already exist when this runs first.
  static TPanelRouter *router = new TPanelRouter(qApp);
  return *router;
}

TPanelRouter::TPanelRouter(QObject *parent) : QObject(parent) {
  connect(qApp, &QApplication::focusChanged, this, &TPanelRouter::OnFocusChanged);
}

TPanelRouter::~TPanelRouter() = default;

void TPanelRouter::Register(QWidget *panel, std::function<void()> onEnter) {
  if (!panel)
    return;
  for (TEntry &e : entries_) {
    if (e.panel == panel) {
      e.onEnter = std::move(onEnter);
      return;
    }
  }
  entries_.push_back({panel, std::move(onEnter)});
  connect(panel, &QObject::destroyed, this, [this, panel] { Unregister(panel); });
}

void TPanelRouter::Unregister(QWidget *panel) {
  // Besides the panel asked for, this also drops any entry whose panel has already been deleted.
  std::erase_if(entries_, [panel](const TEntry &e) { return e.panel.isNull() || e.panel == panel; });
}

void TPanelRouter::WatchTabs(QTabWidget *tabs) {
  if (!tabs)
    return;
  connect(tabs, &QTabWidget::currentChanged, this, [tabs](int index) {
    if (QWidget *page = tabs->widget(index)) {
      QWidget *focus = page->focusProxy() ? page->focusProxy() : page;
      // The focus moves only when it is not already inside the new page, so a widget clicked
      // within the page keeps it.
      if (!page->isAncestorOf(QApplication::focusWidget()))
        focus->setFocus(Qt::TabFocusReason);
    }
  });
}

void TPanelRouter::SetLoadingCheck(std::function<bool()> isLoading) {
  isLoading_ = std::move(isLoading);
}

void TPanelRouter::OnFocusChanged(QWidget *, QWidget *now) {
  if (!now || (isLoading_ && isLoading_()))
    return;
  // The innermost registered panel holding the focus widget.
  const TEntry *found = nullptr;
  for (const TEntry &e : entries_) {
    if (e.panel.isNull() || !(e.panel == now || e.panel->isAncestorOf(now)))
      continue;
    // An entry replaces the one found when it lies inside it. With a panel nested in another, the
    // inner one wins whatever the order of registration.
    if (!found || found->panel->isAncestorOf(e.panel))
      found = &e;
  }
  if (!found || found->panel == current_)
    return;
  // Recorded before the hook runs, so further focus moves within the same panel fire nothing.
  current_ = found->panel;
  if (found->onEnter) {
    // The entry pointed to by found lives in entries_, which the hook may resize, so the hook is
    // copied out first.
    const auto hook = found->onEnter; // the hook may register or unregister panels
    guarded(hook);
  }
}

} // namespace Mavorin::Designtime
