#include "designer/documents/codedocument.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"

#include <QCloseEvent>

namespace Mavorin::Designtime {

TAppCodeDocument::TAppCodeDocument(TAppModule &app, TPropertyHost *control, const QString &propName)
    : app_(&app), control_(control), propName_(propName) {}

void TAppCodeDocument::Entered() {
  AppsModule().SetCurrentApp(app_);
  app_->InDesignView = false;
}

void TAppCodeDocument::closeEvent(QCloseEvent *event) {
  event->accept();
  app_->CodeDocumentClosed(this);
}

} // namespace Mavorin::Designtime
