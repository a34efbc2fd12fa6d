#pragma once
// The web browser panel: shows what other commands give it. Its pages get no answers; a click
// only brings the panel forward.
#include "ide/programbrowserpanel.h"

namespace Mavorin::Ide {

class TProgramWebBrowserDockForm : public TProgramBrowserPanel {
  Q_OBJECT
public:
  explicit TProgramWebBrowserDockForm(QWidget *parent = nullptr);
};

} // namespace Mavorin::Ide
