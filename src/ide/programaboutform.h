#pragma once
// The about page panel. The page asks (10001) for the version, the release date, the theme and
// the operating system.
#include "ide/programbrowserpanel.h"

namespace Mavorin::Ide {

class TProgramAboutDockForm : public TProgramBrowserPanel {
  Q_OBJECT
public:
  explicit TProgramAboutDockForm(QWidget *parent = nullptr);

  // Loads the about page of the interface language again.
  void LoadAboutInfo();
  static QUrl AboutUrl();

  IdeCore::TBridgeFacts Facts() const override;

protected:
  void GoHome() override { LoadAboutInfo(); }
};

} // namespace Mavorin::Ide
