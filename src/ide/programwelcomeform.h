#pragma once
// The welcome page panel. The page asks (10001) for the version, the theme and the run count.
#include "ide/programbrowserpanel.h"

namespace Mavorin::Ide {

class TProgramWelcomeDockForm : public TProgramBrowserPanel {
  Q_OBJECT
public:
  explicit TProgramWelcomeDockForm(QWidget *parent = nullptr);

  // Loads the welcome page of the interface language again (language and theme may have
  // changed).
  void LoadWelcome();
  static QUrl WelcomeUrl();

protected:
  void GoHome() override { LoadWelcome(); }
};

} // namespace Mavorin::Ide
