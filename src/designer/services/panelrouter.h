#pragma once
// Tells a panel that the user entered it: when the keyboard focus moves into a registered panel
// other than the one entered last, that panel's enter hook runs once. Changing the current tab of
// a watched tab widget gives the new page the focus, so choosing a tab counts as entering it.
// While an app loads (the loading check answers true) focus moves are ignored.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

namespace Mavorin::Designtime {

class TPanelRouter : public QObject {
  Q_OBJECT
public:
  // The process's router (created on first use, needs the application object).
  static TPanelRouter &Instance();

  // Registers a panel (its whole widget tree counts); registering again replaces the hook. The
  // registration ends when the panel is destroyed.
  void Register(QWidget *panel, std::function<void()> onEnter);
  void Unregister(QWidget *panel);
  void WatchTabs(QTabWidget *tabs);
  void SetLoadingCheck(std::function<bool()> isLoading);
  // Forgets the panel entered last, so the next focus move into any panel fires.
  void Reset() { current_ = nullptr; }

  explicit TPanelRouter(QObject *parent = nullptr);
  ~TPanelRouter() override;

private:
  void OnFocusChanged(QWidget *old, QWidget *now);
  struct TEntry {
    QPointer<QWidget> panel;
    std::function<void()> onEnter;
  };
  std::vector<TEntry> entries_;
  QPointer<QWidget> current_;
  std::function<bool()> isLoading_;
};

} // namespace Mavorin::Designtime
