/*
 * Builds the web browser dock panel on the shared browser panel, passing nulls where the welcome
 * panel passes its Home strings.
 */
#include "ide/programwebbrowserform.h"

namespace Mavorin::Ide {

TProgramWebBrowserDockForm::TProgramWebBrowserDockForm(QWidget *parent)
    : TProgramBrowserPanel(IdeCore::TBridgeHost::WebBrowser,
                           QStringLiteral("ProgramWebBrowserDockPanel"), "Web Browser", nullptr,
                           nullptr, parent) {}

} // namespace Mavorin::Ide
