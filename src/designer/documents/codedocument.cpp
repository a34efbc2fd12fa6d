/*
 * Stores the app, edited object and property name given at construction, and reports tab entry and
 * tab close through signals.
 */
#include "designer/documents/codedocument.h"

#include <QCloseEvent>

namespace Mavorin::Designtime {

TAppCodeDocument::TAppCodeDocument(TAppModule &app, TPropertyHost *control, const QString &propName)
    : app_(&app), control_(control), propName_(propName) {}

void TAppCodeDocument::Entered() {
  emit documentEntered();
}

void TAppCodeDocument::closeEvent(QCloseEvent *event) {
  // The close is always accepted; this base class never refuses it.
  event->accept();
  emit documentClosed(this);
}

} // namespace Mavorin::Designtime
