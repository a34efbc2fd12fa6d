#pragma once
// Ends a main window made by a test as the program ends: the documents go first (the file editor
// documents, then the apps), the window is hidden while whole so that the focus moves before it
// goes, and the services it was given are taken back.
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/services/ideservices.h"
#include "ide/mainform.h"
#include "shared/programconfig.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace Mavorin::Test {

inline void EndMainForm(std::unique_ptr<Ide::TMvIdeMainForm> &form) {
  Designtime::FreeCodeEditorsModule();
  Designtime::FreeAppsModule();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (form) {
    form->hide();
    QCoreApplication::processEvents();
  }
  form.reset();
  Designtime::SetMainHost(nullptr);
  Designtime::SetMessageService(nullptr);
  Designtime::SetFileDialogs(nullptr);
  Shared::ProgramConfig().ResetToDefaults();
}

} // namespace Mavorin::Test
